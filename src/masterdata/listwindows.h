// What the list windows share: finding an open list by its name, the layout files of a list's
// grid (rebuilding the columns and applying ".cx" and ".ini", and writing them after "Setting"),
// the "Setting Table" entry of the grid's context menu, and the shop's name for printouts.
//
//   restoreListLayout(GD, QStringLiteral("FORMBARANG"));       // columns, then the files
//   if (changeListLayout(GD, QStringLiteral("FORMBARANG")))    // setting code, dialog, files
//     ...;
#pragma once
#include <QApplication>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;

namespace ui {
class DataGrid;
class EditRepository;
class GridView;
} // namespace ui

namespace masterdata {

// An open window of that name and class: among the main window's tabs, inside the owner, or
// among the program's top-level windows; nullptr when there is none.
QWidget *findWindowByName(const QString &name, const QMetaObject &type, QWidget *owner = nullptr);
template <typename W> W *findListWindow(const QString &name, QWidget *owner = nullptr) {
  return static_cast<W *>(findWindowByName(name, W::staticMetaObject, owner));
}

// The data module's shared editor kinds and styles, when it keeps them; nullptr otherwise.
const ui::EditRepository *sharedRepository();

// Rebuilds the view's columns from its dataset (opened first when closed) and applies the list's
// stored properties (".cx") and column layout (".ini"), with the hourglass shown. A damaged ".cx"
// is told in an alert and the column layout still applies. Amounts without a pattern of their own
// show with thousands separators; a list that has never been set up (no ".ini") gets its columns
// as wide as their texts (up to 300 pixels) instead of 60 pixels each.
void restoreListLayout(ui::GridView *view, const QString &listName, ui::DataGrid *grid = nullptr);

// "Setting": after the settings code, the grid settings dialog; when it is confirmed the column
// layout and the stored properties are written anew. True when they were written.
bool changeListLayout(ui::GridView *view, const QString &listName);

// Adds "Setting Table" (Settingtablemenu) to the grid's context menu the first time it pops up.
void addSettingTableEntry(ui::DataGrid *grid, QAction *setting);

// The shop's name as the start page holds it, for the first line of printed lists.
QString shopName();

// A key pressed without Shift, Control or Alt (the keypad's own keys count as plain).
inline bool plainKey(Qt::KeyboardModifiers modifiers) {
  return (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The view's column and band changes within a scope show once, at its end, whatever happens.
class ViewUpdate {
public:
  explicit ViewUpdate(ui::GridView *view);
  ~ViewUpdate();
  ViewUpdate(const ViewUpdate &) = delete;
  ViewUpdate &operator=(const ViewUpdate &) = delete;

private:
  ui::GridView *m_view;
};

// The hourglass over a piece of work (nested uses are fine).
class BusyCursor {
public:
  BusyCursor();
  ~BusyCursor();
  BusyCursor(const BusyCursor &) = delete;
  BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace masterdata
