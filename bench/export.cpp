// Export of the item list of 50,000 items as the operator runs it from the grid's menu, to an
// Excel workbook and to CSV, against a plain loop writing every shown cell's text to a file in
// the same run. Best of three rounds each.
//
//   bench/gendata tokoria_bench_besar
//   build/bench/bench_export [--socket .run/testdb/mysqld.sock] [--database tokoria_bench_besar]
#include "dataservices/udm.h"
#include "masterdata/udata.h"
#include "support/largeshop.h"
#include "ui/gridexport.h"
#include "ui/gridview.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

double ms(const QElapsedTimer &t) {
  return t.nsecsElapsed() / 1e6;
}

// The baseline: every shown cell's text, one line per row, through one file.
double plainLoop(const ui::GridView &v, const QString &path) {
  QElapsedTimer t;
  t.start();
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return 0;
  const QList<ui::GridColumn *> shown = v.visibleColumns();
  QString line;
  for (int o = 0; o < v.recordCount(); ++o) {
    line.clear();
    const int record = v.record(o);
    for (const ui::GridColumn *c : shown) {
      line += v.displayText(record, c);
      line += QLatin1Char(';');
    }
    line += QLatin1Char('\n');
    f.write(line.toUtf8());
  }
  return ms(t);
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  const QStringList args = app.arguments();
  const bench::LargeShop shop = bench::LargeShop::fromArguments(args);

  TDM dm;
  shop.logIn(dm);

  TFBData *w = openDataList(QStringLiteral("FORMBARANG"), QStringLiteral("Daftar Barang"),
                            *dm.BARANG, QStringLiteral("ID"));
  const ui::GridView &v = *w->GD;
  QTemporaryDir dir;
  const QString xlsx = dir.filePath(QStringLiteral("barang.xlsx"));
  const QString csv = dir.filePath(QStringLiteral("barang.csv"));
  double best[3] = {1e18, 1e18, 1e18};
  for (int round = 0; round < 3; ++round) {
    ui::GridExport exp(v);
    exp.name = QStringLiteral("Daftar Barang");
    QElapsedTimer t;
    t.start();
    if (!exp.writeXlsx(xlsx))
      return std::fprintf(stderr, "the workbook was not written\n"), 2;
    best[0] = std::min(best[0], ms(t));
    t.start();
    if (!exp.writeCsv(csv))
      return std::fprintf(stderr, "the CSV file was not written\n"), 2;
    best[1] = std::min(best[1], ms(t));
    best[2] = std::min(best[2], plainLoop(v, dir.filePath(QStringLiteral("plain.txt"))));
  }
  const int rows = v.recordCount(), columns = int(v.visibleColumns().size());
  std::printf("export to Excel of the item list, %d rows x %d columns: %.0f ms (%.2f x plain "
              "loop), %.1f MB\n",
              rows, columns, best[0], best[0] / best[2], QFileInfo(xlsx).size() / 1e6);
  std::printf("export to CSV of the item list, %d rows x %d columns: %.0f ms (%.2f x plain "
              "loop), %.1f MB\n",
              rows, columns, best[1], best[1] / best[2], QFileInfo(csv).size() / 1e6);
  std::printf("plain loop writing every shown cell's text: %.0f ms\n", best[2]);
  delete w;
  return 0;
}
