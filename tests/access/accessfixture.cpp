/*
 * Sets up and tears down the access-window tests around a fresh demo database with SITI logged in,
 * and checks menu items at a login of its own.
 */
#include "accessfixture.h"

#include "loggedin.h"
#include "shopfixture.h"

#include "access/accesswindows.h"
#include "dataservices/windowregistry.h"
#include "mainwindow/Umain.h"

#include <QAction>
#include <QCoreApplication>

void AccessFixture::start() {
  params = testdb::freshDemo();
  dm = loggedInModule(params, QStringLiteral("SITI"), QStringLiteral("Administrator"), {});
  host = std::make_unique<ui::TabHost>();
  host->resize(1366, 700);
  host->show();
  ui::setTabHost(host.get());
  windows::clear();
  registerAccessWindows();
}

void AccessFixture::finish() {
  // Windows close from last to first, and their deferred deletes run before the registry, tab host
  // and data module go.
  if (host)
    for (int i = host->count() - 1; i >= 0; --i)
      host->childWindow(i)->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  windows::clear();
  ui::setTabHost(nullptr);
  host.reset();
  dm.reset();
}

QWidget *AccessFixture::open(const QString &name) {
  const windows::Opener opener = windows::window(name);
  if (!opener)
    qFatal("no window %s", qPrintable(name));
  opener();
  return host->currentWindow();
}

bool seesMenuItem(const testdb::Params &p, const QString &operatorName, const QString &type,
                  const QString &item) {
  ShopFixture shop;
  shop.db = p;
  shop.login(operatorName, type);
  // The menus are rebuilt during masterDataStep, as at a real login, before the item is looked up.
  shop.dm->menuStep = [&shop] { shop.main->refreshMenus(); };
  shop.dm->masterDataStep();
  QAction *action = shop.main->menuItem(item);
  const bool seen = action && action->isVisible();
  shop.logout();
  return seen;
}
