#include "shopfixture.h"

#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "mainwindow/Umain.h"
#include "masterdata/UBTransaksi.h"
#include "ui/tabhost.h"

#include <QAction>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// One registration per window: the main window's menus, the start page and the transaction lists
// find their windows in one registry, so a window registered once opens from each of them.
class TestWindowRegistry : public QObject {
  Q_OBJECT
  ShopFixture f;

private Q_SLOTS:
  void initTestCase() { f.db = testdb::freshDemo(); }
  void init() {
    f.login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    f.dm->tbutama->setEnabled(true);
  }
  void cleanup() {
    f.logout();
    windows::clear();
  }

  void aTransactionWindowOpensFromTheStartPageAndFromTheMenusList() {
    QStringList opened;
    windows::registerTransactionWindow(
        QStringLiteral("PB"), [&opened](const QString &code, const QVariant &number) {
          opened << code + (number.isNull() ? QStringLiteral(" baru") : u' ' + number.toString());
        });
    // The menus' transaction lists, as the program registers them.
    windows::registerTransactionListOpener(
        [](const windows::TransactionListRequest &r) -> QWidget * {
          return r.dataset ? openTransactionList(*r.dataset, r.title)
                           : openTransactionListByCode(r.code, r.title);
        });
    f.dm->BTPB->click();
    QCOMPARE(opened, QStringList{QStringLiteral("PB baru")});
    f.main->menuItem(QStringLiteral("ActBeli1"))->trigger();
    auto *list = qobject_cast<TFBTRANSAKSI *>(f.main->TabMDI->currentWindow());
    QVERIFY(list);
    QCOMPARE(list->code(), QStringLiteral("PB"));
    list->btbaru->click();
    QCOMPARE(opened, (QStringList{"PB baru", "PB baru"}));
  }
};

QTEST_MAIN(TestWindowRegistry)
#include "tst_windowregistry.moc"
