// The main window's names for the window registry of the data module
// (dataservices/windowregistry.h), which its actions and the start page share.
#pragma once
#include "dataservices/windowregistry.h"

namespace mainwindow {

using windows::AccountListOpener;
using windows::accountListOpener;
using windows::AccountListRequest;
using windows::connectionPage;
using windows::ConnectionPageOpener;
using windows::ConnectionPageValues;
using windows::DataListOpener;
using windows::dataListOpener;
using windows::DataListRequest;
using windows::QueryListOpener;
using windows::queryListOpener;
using windows::QueryListRequest;
using windows::registerAccountListOpener;
using windows::registerConnectionPage;
using windows::registerDataListOpener;
using windows::registerQueryListOpener;
using windows::registerTransactionListOpener;
using windows::TransactionListOpener;
using windows::transactionListOpener;
using windows::TransactionListRequest;

using Command = windows::Opener;
// A command by the name of the window it opens, or by its action's name when it opens no named
// window (ACEdituser).
inline void registerCommand(const QString &name, Command command) {
  windows::registerWindow(name, std::move(command));
}
inline void clearOpeners() {
  windows::clear();
}

} // namespace mainwindow
