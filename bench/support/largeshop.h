// The large shop of bench/gendata as the benchmarks over a data module reach it.
#pragma once
#include "db/connection.h"

#include <QStringList>

class TDM;

namespace bench {

// The value after `name` among the program's arguments, else the fallback.
QString argument(const QStringList &args, const QString &name, const QString &fallback);

struct LargeShop {
  QString socket, database;
  // --socket (default: the test server of scripts/test) and --database (tokoria_bench_besar).
  static LargeShop fromArguments(const QStringList &args);
  // The module's connection set to the shop, the operator ADMIN (Administrator) logged in; the
  // settings used.
  db::ConnectionSettings logIn(TDM &dm) const;
};

} // namespace bench
