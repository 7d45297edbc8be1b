// The start page's dashboard on a year of business (bench/gendata's large database): the
// dashboard step as the operator starts it (six queries, the report laid out, the preview in the
// start page) against the six statements run bare through Connector/C in the same run, each
// result stored and read (AA and CC as statements of their own, as the dashboard would run six
// queries). Best of five rounds each.
//
//   bench/gendata tokoria_bench_besar
//   build/bench/bench_dashboard [--socket .run/testdb/mysqld.sock] [--database tokoria_bench_besar]
#include "support/baresql.h"

#include "dataservices/udm.h"
#include "support/largeshop.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/report/reportpreview.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <algorithm>
#include <cstdio>

namespace {

double ms(const QElapsedTimer &t) {
  return t.nsecsElapsed() / 1e6;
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
  dm.resize(1366, 700);
  dm.show();
  // Yesterday: the last day of the generated year.
  const QDate date = QDate::currentDate().addDays(-1);
  dm.TGLLAP->setEditValue(date);

  BareSql bare(socket.toStdString(), database.toStdString(), s.user.toUtf8().constData(),
               s.password.toUtf8().constData());
  const QString literal = QLatin1Char('\'') + date.toString(Qt::ISODate) + QLatin1Char('\'');
  // The six statements as six queries would run them: AA and CC are the sales statement of
  // A_PIUTANG with their own last select (the data module runs it once and sums AA in memory).
  const QString sales = dm.A_PIUTANG->sql();
  const QString with = sales.left(sales.lastIndexOf(QStringLiteral("\nselect ")) + 1);
  const QString sums = QStringLiteral(
      "sum(nilai) nilai, sum(kredit) kredit, sum(bayar) bayar, sum(tagihan) tagihan, sum(cash) "
      "cash, sum(tempo) tempo, sum(sisa) sisa");
  QStringList six;
  six << with + QStringLiteral("select bulan, %1 from laporansales group by bulan order by bulan")
                    .arg(sums)
      << with + QStringLiteral("select bulan, pegawai, concat(pegawai, ' / ', bulan) cap, %1 from "
                               "laporansales group by bulan, pegawai, cap order by bulan, pegawai")
                    .arg(sums);
  for (db::Dataset *q : dm.dashboardQueries())
    if (!q->isMemory())
      six << q->sql();
  std::vector<std::string> statements;
  for (const QString &sql : six)
    statements.push_back(
        QString(sql).replace(QStringLiteral(":TGL2"), literal, Qt::CaseInsensitive).toStdString());

  double step = 1e18, queries = 1e18, raw = 1e18;
  int rows = 0, pages = 0;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer t;
    t.start();
    dm.dashboardStep();
    step = std::min(step, ms(t));
    auto *preview = dm.P1->findChild<report::PreviewWidget *>();
    if (!preview || ui::StatusLine::instance().text(ui::StatusLine::MessagePanel) !=
                        QLatin1String("Dashboard Siap")) {
      std::fprintf(stderr, "the dashboard was not built\n");
      return 4;
    }
    pages = preview->pageCount();

    // The queries alone, as the step opens them.
    t.restart();
    rows = 0;
    for (db::Dataset *q : dm.dashboardQueries()) {
      if (!q->isMemory()) {
        q->close();
        q->open(); // A_PIUTANG fills AA and CC
      }
    }
    for (db::Dataset *q : dm.dashboardQueries())
      rows += q->rowCount();
    queries = std::min(queries, ms(t));

    t.restart();
    for (const std::string &sql : statements)
      bare.run(sql);
    raw = std::min(raw, ms(t));
  }
  std::printf("dashboard queries through the datasets, %d rows: %.0f ms (%.2f x bare)\n", rows,
              queries, queries / raw);
  std::printf("dashboard step (queries, report of %d pages, preview in the start page): %.0f ms "
              "(%.2f x bare)\n",
              pages, step, step / raw);
  std::printf("the six queries bare through Connector/C: %.0f ms\n", raw);
  const char *names[] = {"AA", "CC", "A_PIUTANG", "DATAPIUTANG", "DATAHUTANG", "DANAKAS"};
  for (size_t i = 0; i < statements.size() && i < 6; ++i) {
    QElapsedTimer t;
    t.start();
    bare.run(statements[i]);
    std::printf("  %s bare: %.0f ms\n", names[i], ms(t));
  }
  return 0;
}
