// The access windows on a fresh copy of the demo shop, with an Administrator (SITI) logged in, a
// tab host for the tabbed windows and the access windows registered; and what an operator sees
// at his next login.
#pragma once
#include "dataservices/udm.h"
#include "testdb.h"
#include "ui/tabhost.h"

#include <memory>

struct AccessFixture {
  testdb::Params params;
  std::unique_ptr<TDM> dm;
  std::unique_ptr<ui::TabHost> host;

  void start();
  void finish();
  QString admin(const QString &sql) const { return testdb::admin(params, sql).trimmed(); }
  // The window the registry opens for a command, as the tab host shows it.
  QWidget *open(const QString &name);
};

// Whether the operator, logging in now, has the menu item in his menu (the window's data module
// must be gone: the program has one).
bool seesMenuItem(const testdb::Params &p, const QString &operatorName, const QString &type,
                  const QString &item);
