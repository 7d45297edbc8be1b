// A connection to a private copy of the test database, for the dataset layer's tests.
#pragma once
#include "db/connection.h"
#include "testdb.h"

#include <memory>

struct DbFixture {
  testdb::Params params;
  std::unique_ptr<db::Connection> connection;

  // Connects over TCP (the way the product connects).
  void start(const QString &suffix = QString());
  // Runs statements as the administrator (tables a test needs, or a check behind the client's back).
  QString admin(const QString &sql) const { return testdb::admin(params, sql); }
};
