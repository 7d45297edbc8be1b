// The lists as the operator opens them from the main menu, on large data: the item list of
// 50,000 items with a saved layout (hidden and moved columns, widths, a footer count), and the
// sales list for the busiest month out of a year of business. Each is timed to its first paint and
// in total (the list idle, its search texts ready), against a plain QSqlQuery reading every value
// of the same rows in the same run. Best of three rounds each.
//
//   bench/gendata tokoria_bench_besar
//   build/bench/bench_lists [--socket .run/testdb/mysqld.sock] [--database tokoria_bench_besar]
#include "common/inifile.h"
#include "dataservices/udm.h"
#include "db/datasource.h"
#include "masterdata/UBTransaksi.h"
#include "masterdata/udata.h"
#include "support/largeshop.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridlayout.h"
#include "ui/gridview.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <algorithm>
#include <cstdio>

namespace {

double ms(const QElapsedTimer &t) {
  return t.nsecsElapsed() / 1e6;
}

// The baseline: the same statement through Qt SQL, every value read.
double rawFetch(const QString &sql, int *rows) {
  QElapsedTimer t;
  t.start();
  QSqlQuery q(QSqlDatabase::database(QStringLiteral("raw")));
  q.setForwardOnly(true);
  if (!q.exec(sql)) {
    std::fprintf(stderr, "raw fetch failed: %s\n", qPrintable(sql));
    std::exit(2);
  }
  const int n = q.record().count();
  std::vector<QVariant> values;
  int count = 0;
  while (q.next()) {
    for (int c = 0; c < n; ++c)
      values.push_back(q.value(c));
    ++count;
  }
  *rows = count;
  return ms(t);
}

// Lets the deferred work of a list (the rest of its rows, its search texts) run to the end.
void settle(db::Dataset *list = nullptr) {
  while (list && list->isLoading())
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}

struct Figure {
  double paint = 1e18, total = 1e18, raw = 1e18;
  int rows = 0;
  void print(const char *what) const {
    std::printf("%s, %d rows: first paint %.0f ms (%.2f x raw), total %.0f ms (%.2f x raw); raw "
                "QSqlQuery fetch %.0f ms\n",
                what, rows, paint, paint / raw, total, total / raw, raw);
  }
};

QString literal(const QDate &d) {
  return QLatin1Char('\'') + d.toString(Qt::ISODate) + QLatin1Char('\'');
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  const QStringList args = app.arguments();
  const bench::LargeShop shop = bench::LargeShop::fromArguments(args);
  const QString &socket = shop.socket, &database = shop.database;

  TDM dm;
  const db::ConnectionSettings s = shop.logIn(dm);
  {
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("raw"));
    raw.setDatabaseName(database);
    raw.setUserName(s.user);
    raw.setPassword(s.password);
    raw.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
    if (!raw.open()) {
      std::fprintf(stderr, "Qt SQL cannot connect to %s on %s\n", qPrintable(database),
                   qPrintable(socket));
      return 2;
    }
  }

  // --- the item list with a saved layout ---------------------------------------------------------
  db::Dataset &items = *dm.BARANG;
  const QString itemList = QStringLiteral("FORMBARANG");
  {
    TFBData *w =
        openDataList(itemList, QStringLiteral("Daftar Barang"), items, QStringLiteral("ID"));
    ui::GridView *v = w->GD;
    for (const char *hidden : {"idgol", "deskripsi", "gambar", "kd", "kg", "pembagi", "dibuat",
                               "aksesakhir", "volakses"})
      if (ui::GridColumn *c = v->columnByFieldName(QLatin1String(hidden)))
        c->setVisible(false);
    v->columnByFieldName(QStringLiteral("nama"))->setWidth(260);
    v->columnByFieldName(QStringLiteral("label"))->setWidth(300);
    v->moveColumn(v->columnByFieldName(QStringLiteral("merk")), 2);
    v->columnByFieldName(QStringLiteral("kode"))->setFooterSummary(ui::SummaryKind::Count);
    v->setFooterVisible(true);
    ui::saveGridLayout(v, itemList);
    ui::storeGridProperties(v, ui::gridPropertiesFile(itemList));
    delete w;
  }
  Figure itemFigure;
  for (int round = 0; round < 3; ++round) {
    items.close();
    QElapsedTimer t;
    t.start();
    TFBData *w =
        openDataList(itemList, QStringLiteral("Daftar Barang"), items, QStringLiteral("ID"));
    w->resize(1300, 700);
    w->show();
    w->grab();
    itemFigure.paint = std::min(itemFigure.paint, ms(t));
    settle(&items);
    itemFigure.total = std::min(itemFigure.total, ms(t));
    if (w->GD->recordCount() != items.rowCount() || !w->GD->findColumn(QStringLiteral("IDURUT")))
      std::fprintf(stderr, "the item list is not as saved\n");
    delete w;
    itemFigure.raw = std::min(itemFigure.raw, rawFetch(items.sql(), &itemFigure.rows));
  }
  itemFigure.print("item list with its saved layout");
  // --- the sales list of the busiest month
  // ---------------------------------------------------------
  db::Dataset &sales = *dm.PJ;
  const QDate thisMonth(QDate::currentDate().year(), QDate::currentDate().month(), 1);
  QDate from;
  {
    QSqlQuery q(QSqlDatabase::database(QStringLiteral("raw")));
    q.exec(QStringLiteral("select date_format(tanggal, '%Y-%m-01') from tr where kdtrans = 'PJ' "
                          "group by 1 order by count(*) desc limit 1"));
    from =
        q.next() ? QDate::fromString(q.value(0).toString(), Qt::ISODate) : thisMonth.addMonths(-1);
  }
  const QDate to = from.addMonths(1).addDays(-1);
  QString salesSql = sales.sql();
  salesSql.replace(QStringLiteral(":kode"), QStringLiteral("'PJ'"))
      .replace(QStringLiteral(":tgl1"), literal(from))
      .replace(QStringLiteral(":tgl2"), literal(to));
  Figure openFigure, monthFigure;
  for (int round = 0; round < 3; ++round) {
    sales.close();
    // Opening from the menu: this month so far.
    QElapsedTimer t;
    t.start();
    TFBTRANSAKSI *w = openTransactionList(sales, QStringLiteral("Penjualan"));
    w->resize(1300, 700);
    w->show();
    w->grab();
    openFigure.paint = std::min(openFigure.paint, ms(t));
    settle(&sales);
    openFigure.total = std::min(openFigure.total, ms(t));
    openFigure.rows = sales.rowCount();
    // The whole of the busiest month: the period typed, then Refresh.
    w->TGL1->setEditValue(from);
    w->TGL2->setEditValue(to);
    t.start();
    w->btrefresh->click();
    w->grab();
    monthFigure.paint = std::min(monthFigure.paint, ms(t));
    settle(&sales);
    monthFigure.total = std::min(monthFigure.total, ms(t));
    monthFigure.rows = sales.rowCount();
    delete w;
    int rows = 0;
    monthFigure.raw = std::min(monthFigure.raw, rawFetch(salesSql, &rows));
    if (rows != monthFigure.rows)
      std::fprintf(stderr, "the sales list has %d rows, the raw fetch %d\n", monthFigure.rows,
                   rows);
  }
  {
    QString openSql = sales.sql();
    openSql.replace(QStringLiteral(":kode"), QStringLiteral("'PJ'"))
        .replace(QStringLiteral(":tgl1"), literal(thisMonth))
        .replace(QStringLiteral(":tgl2"), literal(QDate::currentDate()));
    int rows = 0;
    for (int round = 0; round < 3; ++round)
      openFigure.raw = std::min(openFigure.raw, rawFetch(openSql, &rows));
  }
  openFigure.print("sales list opened from the menu (this month so far)");
  monthFigure.print(qPrintable(QStringLiteral("sales list for %1 (period changed, Refresh)")
                                   .arg(from.toString(QStringLiteral("MM/yyyy")))));
  for (const QString &f : {ui::gridLayoutFile(itemList), ui::gridPropertiesFile(itemList)})
    QFile::remove(f);
  return 0;
}
