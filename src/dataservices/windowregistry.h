// The one registry of the windows that the kit opens for the features: the main window's menu
// actions, the start page's buttons and the transaction lists all find their windows here, so a
// window registered once is reached from every place that opens it. The windows live in feature
// folders, which the kit never includes; the program entry registers their openers at start-up.
//
//   windows::registerWindow(QStringLiteral("TFBLOKASI"), [] { openStockPerLocation(); });
//   windows::registerTransactionWindow(QStringLiteral("PJ"), [](const QString &code,
//                                                               const QVariant &number) { ... });
//   windows::registerDataListOpener([](const windows::DataListRequest &r) { ... });
//
// Keys:
//  - a window of its own by its name (any case): the window's class name ("TFBLOKASI",
//    "TFREKAPHP"), or, for a command that opens no named window, the command's action name
//    ("ACEdituser"). A menu command and a start-page button that open one window ask for the
//    same name.
//  - the window of a transaction code (any case), opened with the code and the transaction
//    number (null for a new transaction): by the start page's buttons and by the transaction
//    lists' rows.
//  - one opener per family of menu actions (data lists, transaction lists, account lists, stored
//    reports, the connection page), given what the action asks for.
//
// An opener may throw; each caller reports errors as its own rules say. A key without an opener
// gives an empty function: the caller says the window is not available.
#pragma once
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
namespace db {
class Dataset;
}

namespace windows {

using Opener = std::function<void()>;
void registerWindow(const QString &name, Opener opener);
Opener window(const QString &name);

using TransactionOpener = std::function<void(const QString &code, const QVariant &number)>;
void registerTransactionWindow(const QString &code, TransactionOpener opener);
TransactionOpener transactionWindow(const QString &code);

// A data list action: the list of the data module's dataset `name`.
struct DataListRequest {
  QString name;      // the action's name, which is the dataset's name
  QString listName;  // "FORM" + name: one list window per name
  QString title;     // the action's hint
  QString keyColumn; // the action's help keyword; empty for none
  db::Dataset *dataset = nullptr;
};
// Returns the window it found or created (nullptr when it showed nothing); the main window
// attaches it as a tab.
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
  QString file; // the settings file the page writes
};
using ConnectionPageOpener = std::function<void(const ConnectionPageValues &)>;

void registerDataListOpener(DataListOpener opener);
void registerTransactionListOpener(TransactionListOpener opener);
void registerAccountListOpener(AccountListOpener opener);
void registerQueryListOpener(QueryListOpener opener);
void registerConnectionPage(ConnectionPageOpener opener);
const DataListOpener &dataListOpener();
const TransactionListOpener &transactionListOpener();
const AccountListOpener &accountListOpener();
const QueryListOpener &queryListOpener();
const ConnectionPageOpener &connectionPage();

// Forgets every opener (tests, whose openers hold on to their own state).
void clear();

} // namespace windows
