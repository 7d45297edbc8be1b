/*
 * Keeps one process-wide table of window openers that feature code fills at start-up and the kit
 * looks up when it opens a window. Named windows and transaction windows sit in hashes keyed by
 * the upper-cased name or code, so lookups ignore case; each family of list actions and the
 * connection page has a single slot instead. Registering again replaces the earlier opener.
 * Lookups of unknown keys, and slots never filled, give empty functions. clear() resets the whole
 * table at once.
 */
#include "dataservices/windowregistry.h"

#include <QHash>

namespace windows {
namespace {

struct Registry {
  QHash<QString, Opener> windows;                 // by name, upper case
  QHash<QString, TransactionOpener> transactions; // by code, upper case
  DataListOpener dataList;
  TransactionListOpener transactionList;
  AccountListOpener accountList;
  QueryListOpener queryList;
  ConnectionPageOpener connectionPage;
};

// A function-local static is built on first use, so registering before any other use is safe
// whatever the static initialisation order.
Registry &registry() {
  static Registry r;
  return r;
}

} // namespace

void registerWindow(const QString &name, Opener opener) {
  // insert overwrites, so "tfblokasi" after "TFBLOKASI" replaces the first opener.
  registry().windows.insert(name.toUpper(), std::move(opener));
}
Opener window(const QString &name) {
  // value() gives a default-constructed, empty Opener for a name never registered.
  return registry().windows.value(name.toUpper());
}

void registerTransactionWindow(const QString &code, TransactionOpener opener) {
  registry().transactions.insert(code.toUpper(), std::move(opener));
}
TransactionOpener transactionWindow(const QString &code) {
  return registry().transactions.value(code.toUpper());
}

void registerDataListOpener(DataListOpener opener) {
  registry().dataList = std::move(opener);
}
void registerTransactionListOpener(TransactionListOpener opener) {
  registry().transactionList = std::move(opener);
}
void registerAccountListOpener(AccountListOpener opener) {
  registry().accountList = std::move(opener);
}
void registerQueryListOpener(QueryListOpener opener) {
  registry().queryList = std::move(opener);
}
void registerConnectionPage(ConnectionPageOpener opener) {
  registry().connectionPage = std::move(opener);
}
// The reference points at the registry's own slot, so a holder sees later registrations and
// clear() too.
const DataListOpener &dataListOpener() {
  return registry().dataList;
}
const TransactionListOpener &transactionListOpener() {
  return registry().transactionList;
}
const AccountListOpener &accountListOpener() {
  return registry().accountList;
}
const QueryListOpener &queryListOpener() {
  return registry().queryList;
}
const ConnectionPageOpener &connectionPage() {
  return registry().connectionPage;
}

void clear() {
  // Assigning a fresh Registry destroys every stored function and whatever state it captured.
  registry() = Registry();
}

} // namespace windows
