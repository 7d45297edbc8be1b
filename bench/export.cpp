// Export of the item list of 50,000 items as the operator runs it from the grid's menu, to an
// Excel workbook and to CSV, each against a bare loop writing the same cells in the same run: a
// workbook written straight through libxlsxwriter from cells already in hand, and every shown
// cell's text written to a file. Best of three rounds each.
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
#include <string>
#include <vector>
#include <xlsxwriter.h>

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

// The workbook's cells as plain values, taken from the list before the clock starts.
struct BareCell {
  enum Kind { Empty, Number, Text } kind = Empty;
  double number = 0;
  std::string text;
};

std::vector<BareCell> cellsOf(const ui::GridView &v) {
  std::vector<BareCell> cells;
  const QList<ui::GridColumn *> shown = v.visibleColumns();
  cells.reserve(size_t(v.recordCount()) * size_t(shown.size()));
  const QDate epoch(1899, 12, 30);
  for (int o = 0; o < v.recordCount(); ++o) {
    const int record = v.record(o);
    for (const ui::GridColumn *c : shown) {
      const QVariant value = v.value(record, c);
      BareCell cell;
      if (value.isNull()) {
      } else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        const QDateTime moment = value.toDateTime();
        cell.kind = BareCell::Number;
        cell.number =
            double(epoch.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / 86400000.0;
      } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong ||
                 value.typeId() == QMetaType::Int) {
        cell.kind = BareCell::Number;
        cell.number = value.toDouble();
      } else {
        cell.kind = BareCell::Text;
        cell.text = v.displayText(record, c).toStdString();
      }
      cells.push_back(std::move(cell));
    }
  }
  return cells;
}

// The baseline of the workbook: the same cells written by libxlsxwriter alone (rows straight to
// disk, as the export does), one number format, the header row.
double bareWorkbook(const ui::GridView &v, const std::vector<BareCell> &cells,
                    const QString &path) {
  QElapsedTimer t;
  t.start();
  lxw_workbook_options options{};
  options.constant_memory = LXW_TRUE;
  const QByteArray file = QFile::encodeName(path);
  lxw_workbook *book = workbook_new_opt(file.constData(), &options);
  lxw_worksheet *sheet = workbook_add_worksheet(book, "Data");
  lxw_format *number = workbook_add_format(book);
  format_set_num_format(number, "#,##0.##");
  const QList<ui::GridColumn *> shown = v.visibleColumns();
  const auto columns = lxw_col_t(shown.size());
  for (lxw_col_t c = 0; c < columns; ++c)
    worksheet_write_string(sheet, 0, c, shown[c]->caption().toUtf8().constData(), nullptr);
  size_t i = 0;
  for (lxw_row_t row = 1; i < cells.size(); ++row)
    for (lxw_col_t c = 0; c < columns; ++c, ++i) {
      const BareCell &cell = cells[i];
      if (cell.kind == BareCell::Number)
        worksheet_write_number(sheet, row, c, cell.number, number);
      else if (cell.kind == BareCell::Text)
        worksheet_write_string(sheet, row, c, cell.text.c_str(), nullptr);
    }
  if (workbook_close(book) != LXW_NO_ERROR)
    return 0;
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
  // The list opens streamed: the export is timed on the whole list, as the operator exports it
  // once it is there.
  v.dataset()->waitUntilLoaded();
  QApplication::processEvents();
  const std::vector<BareCell> cells = cellsOf(v);
  QTemporaryDir dir;
  const QString xlsx = dir.filePath(QStringLiteral("barang.xlsx"));
  const QString csv = dir.filePath(QStringLiteral("barang.csv"));
  double best[4] = {1e18, 1e18, 1e18, 1e18};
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
    best[3] = std::min(best[3], bareWorkbook(v, cells, dir.filePath(QStringLiteral("bare.xlsx"))));
  }
  const int rows = v.recordCount(), columns = int(v.visibleColumns().size());
  std::printf("export to Excel of the item list, %d rows x %d columns: %.0f ms (%.2f x bare "
              "libxlsxwriter loop), %.1f MB\n",
              rows, columns, best[0], best[0] / best[3], QFileInfo(xlsx).size() / 1e6);
  std::printf("export to CSV of the item list, %d rows x %d columns: %.0f ms (%.2f x plain "
              "loop), %.1f MB\n",
              rows, columns, best[1], best[1] / best[2], QFileInfo(csv).size() / 1e6);
  std::printf("bare libxlsxwriter loop writing the same cells: %.0f ms\n", best[3]);
  std::printf("plain loop writing every shown cell's text: %.0f ms\n", best[2]);
  delete w;
  return 0;
}
