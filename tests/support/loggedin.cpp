/*
 * Test helpers that bring up a data module logged in as a given operator and that type text into
 * whichever widget has focus. logIn writes the operator's name and type into status-line slots 1
 * and 2. It also closes the datasets that depend on the operator, so their next open reads the new
 * one. loggedInModule builds the module in this order: point at the test database, log in,
 * connect, open the operator, set the workstation, prepare the named lists, choose the cash
 * accounts.
 */
#include "loggedin.h"

#include "dataservices/udm.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QTest>

// The status line is reset first, so no slot keeps text from an earlier login.
void logIn(TDM &dm, const QString &operatorName, const QString &type) {
  ui::StatusLine::instance().reset();
  ui::StatusLine::instance().setText(1, operatorName);
  ui::StatusLine::instance().setText(2, type);
  dm.DOPERATOR.close();
  dm.DOPERATOR.setParam(QStringLiteral("OPR"), operatorName);
  if (db::Dataset *own = dm.dataset(QStringLiteral("REKKASOPR")))
    own->close();
}

// An unknown list name stops the whole run through qFatal. The caller owns the returned module.
std::unique_ptr<TDM> loggedInModule(const testdb::Params &params, const QString &operatorName,
                                    const QString &type, const QStringList &preparedLists) {
  auto dm = std::make_unique<TDM>();
  testdb::pointAt(dm->server, params);
  logIn(*dm, operatorName, type);
  dm->server.connect(); // the one-time step names the price levels
  dm->DOPERATOR.open();
  dm->setWorkstationCode(QStringLiteral("K01"));
  for (const QString &name : preparedLists)
    if (db::Dataset *ds = dm->dataset(name))
      dm->prepareDataset(*ds);
    else
      qFatal("the data module has no list %s", qPrintable(name));
  dm->chooseOperatorCashAccounts();
  return dm;
}

// Each key goes to the widget focused at that moment. Each character is sent as its Latin-1 value.
void typeKeys(const QString &text) {
  for (const QChar c : text)
    QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

void typeAndEnter(const QString &text) {
  typeKeys(text);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
}
