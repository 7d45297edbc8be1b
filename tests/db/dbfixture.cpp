/*
 * Creates a fresh test database and sets a new, still unconnected connection to its host, port and
 * account.
 */
#include "dbfixture.h"

void DbFixture::start(const QString &suffix) {
  params = testdb::fresh(suffix);
  connection = std::make_unique<db::Connection>();
  db::ConnectionSettings s;
  s.host = params.host;
  s.port = params.port;
  s.database = params.database;
  s.user = params.user;
  s.password = params.password;
  connection->setSettings(s);
  connection->setRetryPolicy(50, 100);
}
