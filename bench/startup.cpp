// Start-up on large data: from the operator's admission to an enabled start page (the region
// files, the menus, the master-data lists: 50,000 items and their stock, 5,000 contacts), and
// then until the long lists have all their rows, against a plain Qt SQL read of every value of
// the same lists in the same run. Best of three rounds.
//
//   bench/gendata tokoria_bench_besar
//   build/bench/bench_startup [--socket .run/testdb/mysqld.sock] [--database tokoria_bench_besar]
#include "dataservices/udm.h"
#include "support/largeshop.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <cstdio>

namespace {

double ms(const QElapsedTimer &t) {
  return t.nsecsElapsed() / 1e6;
}

double rawFetch(const QString &sql) {
  QElapsedTimer t;
  t.start();
  QSqlQuery q(QSqlDatabase::database(QStringLiteral("raw")));
  q.setForwardOnly(true);
  q.exec(sql);
  const int n = q.record().count();
  std::vector<QVariant> values;
  while (q.next())
    for (int c = 0; c < n; ++c)
      values.push_back(q.value(c));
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
  const QString &socket = shop.socket, &database = shop.database;
  TDM::regionFolder = QDir(app.applicationDirPath()).filePath(QStringLiteral("../bin/data"));

  double ready = 1e18, whole = 1e18, raw = 1e18;
  QStringList lists;
  for (int round = 0; round < 3; ++round) {
    TDM dm;
    const db::ConnectionSettings s = shop.logIn(dm);
    ui::StatusLine::instance().setText(3, QStringLiteral("(developer)"));
    if (round == 0) {
      QSqlDatabase rawDb =
          QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("raw"));
      rawDb.setDatabaseName(database);
      rawDb.setUserName(s.user);
      rawDb.setPassword(s.password);
      rawDb.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + socket);
      if (!rawDb.open()) {
        std::fprintf(stderr, "Qt SQL cannot connect to %s\n", qPrintable(database));
        return 2;
      }
    }
    QElapsedTimer t;
    t.start();
    dm.masterDataStep();
    ready = std::min(ready, ms(t));
    const QList<db::Dataset *> longLists = {dm.BARANG, dm.stok, dm.KONTAK, dm.CUSTOMER,
                                            dm.SUPPLIER};
    for (db::Dataset *list : longLists)
      while (list->isLoading())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    whole = std::min(whole, ms(t));
    if (!dm.tbutama->isEnabled())
      std::fprintf(stderr, "the start page is not enabled\n");
    double r = 0;
    for (db::Dataset *list : longLists)
      r += rawFetch(list->sql());
    raw = std::min(raw, r);
    if (round == 0)
      for (db::Dataset *list : longLists)
        lists << QStringLiteral("%1 %2").arg(list->name()).arg(list->rowCount());
  }
  std::printf("start-up (%s): start page enabled %.0f ms (%.2f x raw), every long list whole "
              "%.0f ms (%.2f x raw); raw QSqlQuery fetch of the long lists %.0f ms\n",
              qPrintable(lists.join(QStringLiteral(", "))), ready, ready / raw, whole, whole / raw,
              raw);
  return 0;
}
