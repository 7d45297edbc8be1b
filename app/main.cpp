// Tokoria: the program entry.
#include "access/accesswindows.h"
#include "cashcredit/UHP.h"
#include "cashcredit/UKHP.h"
#include "cashcredit/UKas.h"
#include "cashcredit/UREKAPHP.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "mainwindow/USync.h"
#include "mainwindow/Umain.h"
#include "masterdata/UBTransaksi.h"
#include "masterdata/UEDATA.h"
#include "masterdata/UEREK.h"
#include "masterdata/udata.h"
#include "reports/UlHarian.h"
#include "start/preparation.h"
#include "start/startup.h"
#include "start/ulogin.h"
#include "stock/stockwindows.h"
#include "trade/UPOIN.h"
#include "trade/UTRetur.h"
#include "trade/Uharga.h"
#include "trade/Utrans2.h"

#include <QApplication>

namespace {

// Where the windows of every folder meet the main window's actions, the start page and the data
// module: each window registered once, in the one window registry.
void connectWindows() {
  windows::registerWindow(QStringLiteral("ACEdituser"), [] { TFLogin::editOwnLogin(); });
  windows::registerWindow(QStringLiteral("acOperator"), [] { openOperators(); });
  windows::registerWindow(QStringLiteral("acUPoin"), [] { openPointsByBrand(); });
  windows::registerWindow(QStringLiteral("acPenggabunganKode"), [] { openMergeCodes(); });
  windows::registerWindow(QStringLiteral("acSync"), [] { openDatabaseSync(); });
  windows::registerConnectionPage([](const windows::ConnectionPageValues &v) {
    openConnectionPage(v.server, v.port, v.database, v.file);
  });
  registerReceivablesRecap();
  windows::registerWindow(QStringLiteral("TFHarga"), [] { openPriceListChange(); });
  windows::registerDataListOpener([](const windows::DataListRequest &r) -> QWidget * {
    return openDataList(r.listName, r.title, *r.dataset, r.keyColumn);
  });
  windows::registerTransactionListOpener([](const windows::TransactionListRequest &r) -> QWidget * {
    return r.dataset ? openTransactionList(*r.dataset, r.title)
                     : openTransactionListByCode(r.code, r.title);
  });
  windows::registerQueryListOpener([](const windows::QueryListRequest &r) -> QWidget * {
    return openQueryList(r.listName, r.title, r.sql, TFBData::Tabbed, FMAIN(), r.reportId);
  });
  windows::registerAccountListOpener([](const windows::AccountListRequest &r) {
    openAccountEditor(FMAIN(), {r.name, r.caption, r.classNumber, r.subclassCondition});
  });
  registerStockWindows();  // transfers, counts, stock per location, racks
  registerAccessWindows(); // templates and operators, accounts and cash reports per operator
  registerDailyCashReport(); // the daily cash book and the deposit vouchers
  startup::onDataModuleCreated([](TDM &dm) {
    dm.menuStep = [] {
      if (TFMAIN *main = FMAIN())
        main->refreshMenus();
    };
    dm.reportMenuStep = [] {
      if (TFMAIN *main = FMAIN())
        main->getmenulaporan();
    };
    dm.registerEditor(
        [](db::Dataset &ds) { return openEditorForDataset(ds) == QDialog::Accepted; });
    registerTradeWindows(dm);    // purchases and sales
    registerReturnWindows(dm);   // purchase and sales returns
    registerPointsWindows(dm);   // sales points payments
    registerCashWindows();       // cash and bank vouchers
    registerCreditWindows();     // direct payables and receivables
    registerSettlementWindows(); // settlements and opening balances
  });
}

} // namespace

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  startup::prepareApplication(app);
  connectWindows();
  startup::Startup start([] { return new TFMAIN; });
  return start.run();
}
