// A data module on a private copy of the test database, with known operators and supervisor codes,
// and a logged-in operator.
#pragma once
#include "dataservices/udm.h"
#include "testdb.h"

#include <memory>

struct DmFixture {
  testdb::Params params;
  std::unique_ptr<TDM> dm;

  // Creates the database and the data module (not yet connected); the operator
  // `operatorName` of type `type` is logged in.
  void start(const QString &operatorName = QStringLiteral("budi"),
             const QString &type = QStringLiteral("Administrator"));
  void login(const QString &operatorName, const QString &type);
  QString admin(const QString &sql) const { return testdb::admin(params, sql).trimmed(); }
};
