// The main window and a data module over a copy of the demo shop, with an operator logged in:
// what the menu tests stand on.
#pragma once
#include "testdb.h"

#include <QString>
#include <memory>

class TDM;
class TFMAIN;

struct ShopFixture {
  testdb::Params db;
  std::unique_ptr<TFMAIN> main;
  TDM *dm = nullptr; // owned by the main window's tabs

  // The operator in status panels 1 and 2, a main window, and a data module on `db` as its first
  // tab (not yet connected); the module's report menu step is the main window's.
  void login(const QString &operatorName, const QString &type);
  void logout(); // the main window and the module go
  QString admin(const QString &sql) const { return testdb::admin(db, sql).trimmed(); }
};
