/*
 * Keeps one process-wide registry of window openers, with one slot for each kind of list window
 * and connection page plus a table of named commands. Registering a kind replaces the earlier
 * opener. A getter returns a reference to the slot, which may hold an empty opener if nothing was
 * registered. command returns a copy, or a default Command when the name is unknown. clearOpeners
 * resets every slot and command at once.
 */
#include "mainwindow/openers.h"

#include <QHash>

namespace mainwindow {
namespace {

struct Registry {
  DataListOpener dataList;
  TransactionListOpener transactionList;
  AccountListOpener accountList;
  QueryListOpener queryList;
  ConnectionPageOpener connectionPage;
  QHash<QString, Command> commands;
};

Registry &registry() {
  // Function-local static: built on first use, so registration works from any static or startup
  // code.
  static Registry r;
  return r;
}

} // namespace

void registerDataListOpener(DataListOpener opener) { registry().dataList = std::move(opener); }
void registerTransactionListOpener(TransactionListOpener opener) {
  registry().transactionList = std::move(opener);
}
void registerAccountListOpener(AccountListOpener opener) {
  registry().accountList = std::move(opener);
}
void registerQueryListOpener(QueryListOpener opener) { registry().queryList = std::move(opener); }
void registerConnectionPage(ConnectionPageOpener opener) {
  registry().connectionPage = std::move(opener);
}
void registerCommand(const QString &actionName, Command command) {
  // A second registration under the same name replaces the first.
  registry().commands.insert(actionName, std::move(command));
}
void clearOpeners() { registry() = Registry(); }

const DataListOpener &dataListOpener() { return registry().dataList; }
const TransactionListOpener &transactionListOpener() { return registry().transactionList; }
const AccountListOpener &accountListOpener() { return registry().accountList; }
const QueryListOpener &queryListOpener() { return registry().queryList; }
const ConnectionPageOpener &connectionPage() { return registry().connectionPage; }
Command command(const QString &actionName) { return registry().commands.value(actionName); }

} // namespace mainwindow
