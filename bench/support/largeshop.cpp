/*
 * Takes the shop's socket and database from the arguments and points a data module's connection at
 * it as the tokoria account, with the client password read from the accounts file and the operator
 * ADMIN set.
 */
#include "support/largeshop.h"

#include "dataservices/udm.h"
#include "support/accounts.h"
#include "ui/statusline.h"

namespace bench {

QString argument(const QStringList &args, const QString &name, const QString &fallback) {
  const int i = args.indexOf(name);
  // A name given as the last argument has no value after it and yields the fallback.
  return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

LargeShop LargeShop::fromArguments(const QStringList &args) {
  // The environment variable replaces the built-in socket default, and --socket overrides both.
  return {argument(args, QStringLiteral("--socket"),
                   qEnvironmentVariable("TOKORIA_TEST_SOCKET",
                                        QStringLiteral(".run/testdb/mysqld.sock"))),
          argument(args, QStringLiteral("--database"), QStringLiteral("tokoria_bench_besar"))};
}

db::ConnectionSettings LargeShop::logIn(TDM &dm) const {
  db::ConnectionSettings s = dm.server.settings();
  s.socket = socket;
  s.database = database;
  s.user = QStringLiteral("tokoria");
  s.password = accountsBeside(socket).client;
  dm.server.setSettings(s);
  dm.server.setRetryPolicy(3, 100);
  ui::StatusLine::instance().setText(1, QStringLiteral("ADMIN"));
  ui::StatusLine::instance().setText(2, QStringLiteral("Administrator"));
  dm.DOPERATOR.setParam(QStringLiteral("OPR"), QStringLiteral("ADMIN"));
  return s;
}

} // namespace bench
