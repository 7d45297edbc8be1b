// How the main window's actions find their windows. The windows live in other folders, which
// never include the main window; the program entry registers their openers here at start-up, one
// registry per family of actions. An action whose family has no opener yet stays in the menu and
// says in the status line that its window is not available.
//
//   mainwindow::registerDataListOpener([](const mainwindow::DataListRequest &r) {
//     return openDataList(r.listName, r.title, *r.dataset, r.keyColumn); // found or created
//   });
//   mainwindow::registerCommand(QStringLiteral("ACSTOKLOKASI"), [] { openStockPerLocation(); });
//
// An opener returns the window it found or created (or nullptr when it showed nothing); the main
// window attaches it as a tab (a window that already has one is brought forward). Openers may
// throw: the main window's handlers report errors as each action's rules say.
#pragma once
#include <QString>
#include <functional>

class QWidget;
namespace db {
class Dataset;
}

namespace mainwindow {

// A data list action: the list of the data module's dataset `name`.
struct DataListRequest {
  QString name;      // the action's name, which is the dataset's name
  QString listName;  // "FORM" + name: one list window per name
  QString title;     // the action's hint
  QString keyColumn; // the action's help keyword; empty for none
  db::Dataset *dataset = nullptr;
};
using DataListOpener = std::function<QWidget *(const DataListRequest &)>;

// A transaction action: the transaction list of a code.
struct TransactionListRequest {
  QString code;  // the action's help keyword
  QString title; // the action's hint
  // The data module's query named by the code, when it has one; nullptr: the list for the code
  // alone.
  db::Dataset *dataset = nullptr;
};
using TransactionListOpener = std::function<QWidget *(const TransactionListRequest &)>;

// An account menu action: the account editor on the data module's account list `name`.
struct AccountListRequest {
  QString name;              // the action's name, which is the list's name
  QString caption;           // the action's caption
  int classNumber = 0;       // the action's tag; 0 for every class
  QString subclassCondition; // the action's help keyword
};
using AccountListOpener = std::function<void(const AccountListRequest &)>;

// A stored report of the report menu: its SQL text in a list window of its own tab, with a filter
// field for each parameter the text uses.
struct QueryListRequest {
  QString listName; // "lap" + the menu entry's name: one window per report
  QString title;    // the report's title
  QString sql;      // the report's SQL text
  int reportId = 0;
};
using QueryListOpener = std::function<QWidget *(const QueryListRequest &)>;

// The connection page: connection.ini's server entry as text, with its defaults.
struct ConnectionPageValues {
  QString server;
  QString port;
  QString database;
};
using ConnectionPageOpener = std::function<void(const ConnectionPageValues &)>;

using Command = std::function<void()>;

void registerDataListOpener(DataListOpener opener);
void registerTransactionListOpener(TransactionListOpener opener);
void registerAccountListOpener(AccountListOpener opener);
void registerQueryListOpener(QueryListOpener opener);
void registerConnectionPage(ConnectionPageOpener opener);
// The other commands, by the name of their action (ACSTOKLOKASI, ACEdituser, acHakAkses, ...).
void registerCommand(const QString &actionName, Command command);
// Forgets every opener (tests).
void clearOpeners();

const DataListOpener &dataListOpener();
const TransactionListOpener &transactionListOpener();
const AccountListOpener &accountListOpener();
const QueryListOpener &queryListOpener();
const ConnectionPageOpener &connectionPage();
// An empty function when none is registered.
Command command(const QString &actionName);

} // namespace mainwindow
