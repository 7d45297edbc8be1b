// A data module on a private copy of the test database, with known operators and supervisor codes,
// and a logged-in operator.
#pragma once
#include "dataservices/udm.h"
#include "testdb.h"

#include <QByteArray>

#include <initializer_list>
#include <memory>
#include <utility>

struct DmFixture {
  testdb::Params params;
  std::unique_ptr<TDM> dm;

  // Creates the database and the data module (not yet connected); the operator
  // `operatorName` of type `type` is logged in.
  void start(const QString &operatorName = QStringLiteral("budi"),
             const QString &type = QStringLiteral("Administrator"));
  // The same over a copy of the demo shop, with its own operators and codes (HAPUS, SETTING).
  void startDemo(const QString &operatorName, const QString &type);
  void login(const QString &operatorName, const QString &type);
  QString admin(const QString &sql) const { return testdb::admin(params, sql).trimmed(); }

private:
  void createModule(const QString &operatorName, const QString &type);
};

// Writes each text into a file of that name in `folder` (made when missing): region lists and
// the like.
void writeFiles(const QString &folder, std::initializer_list<std::pair<const char *, QByteArray>> files);

// The values of one field in every row the dataset shows, as text.
QStringList columnValues(const db::Dataset &ds, const char *field);
