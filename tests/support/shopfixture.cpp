/*
 * Tears down any earlier login, writes the operator into the status line, and makes a new main
 * window whose first tab is a new module pointed at `db`.
 */
#include "shopfixture.h"

#include "dataservices/udm.h"
#include "mainwindow/Umain.h"
#include "ui/statusline.h"

void ShopFixture::login(const QString &operatorName, const QString &type) {
  logout();
  ui::StatusLine &line = ui::StatusLine::instance();
  line.reset();
  line.setText(1, operatorName);
  line.setText(2, type);
  main = std::make_unique<TFMAIN>();
  dm = new TDM;
  testdb::pointAt(dm->server, db);
  dm->DOPERATOR.setParam(QStringLiteral("OPR"), operatorName);
  dm->reportMenuStep = [this] { main->getmenulaporan(); };
  main->attachTab(dm);
}

void ShopFixture::logout() {
  main.reset(); // the module goes with its tab
  delete DM();
  dm = nullptr;
}
