// The main window "Form Utama": the program's frame, maximised, with the main menu `MMENU1`, the
// action list `AC1`, the tab bar of child windows `TabMDI`, the status bar `sts`, the skin manager
// `Skin` and the label `K1`.
//
// Child windows become tabs through attachTab (or ui::attachTab from any folder). Menu items and
// actions carry their component names as objectName: menuItem("ActJual1"), action("Penjualan").
// Each menu item is its own QAction (its visibility is its own), bound to an action of AC1 whose
// caption and hint it shows; the actions carry their help keyword, tag and category as the
// properties "helpKeyword", "tag" and "category".
//
// The actions reach their windows through the window registry of the data module
// (dataservices/windowregistry.h), which the start page shares. Closing the window closes
// every tab (the data module's start page last) and then the program ends.
#pragma once
#include "dataservices/windowregistry.h"

#include <QHash>
#include <QMainWindow>

class MainStatusBar;
class QMenu;
class QMenuBar;
class TK;
namespace ui {
class SkinManager;
class TabHost;
} // namespace ui

class TFMAIN : public QMainWindow {
  Q_OBJECT
public:
  // The settings files the window reads and writes; relative names are beside the program.
  static QString settingFile;    // setting.ini: the skin
  static QString connectionFile; // connection.ini: the connection page

  explicit TFMAIN(QWidget *parent = nullptr);
  ~TFMAIN() override;

  ui::TabHost *TabMDI;
  MainStatusBar *sts;
  QObject *AC1;
  QMenuBar *MMENU1;
  ui::SkinManager *Skin;
  TK *K1;

  // Adds a tab for the child window unless it has one, brings it forward and returns it.
  QWidget *attachTab(QWidget *child);

  QAction *action(const QString &name) const; // of AC1
  QAction *menuItem(const QString &name) const;
  QMenu *menu(const QString &name) const;
  // The action of AC1 a menu item is bound to, or nullptr.
  QAction *boundAction(QAction *item) const { return m_bound.value(item); }

  // The menu step of the master-data step: the operator's menus (the developer keeps the whole
  // designed menu), then the report menu.
  void refreshMenus();
  // The operator type's template (`menutemplate`) over the main menu and the start page's
  // buttons: an item without a row of TAMPIL 1 for its name is hidden. Every level below the top
  // is governed, except second-level items with sub-items (their own items are); the report
  // menu is not.
  void getmenu();
  // The report menu "&4. Laporan" from `laporan`: entries grouped by type and subtype (names
  // ignore blanks and punctuation), each report shown as the operator type's template allows
  // and under its title there; the developer sees every report.
  void getmenulaporan();
  // A top-level menu with nothing to choose for this operator (every item hidden, or only
  // submenus that are empty themselves) is hidden; it shows again once it has an item.
  void hideEmptyMenus();
  // A report entry was chosen: the report in a list window (the query list opener). A report no
  // longer stored disables its entry.
  void LAPCLICK(QAction *entry);
  // The "Menu" command: writes the whole menu tree (three levels, the report menu aside) into
  // the table `menu`, rows found by name, URUT numbered from 1 in menu order.
  void writeMenuCatalogue();

  // connection.ini's server entry with its defaults, as the connection page shows it.
  static windows::ConnectionPageValues connectionPageValues();

  // The handlers of the action families.
  void ActDATA(QAction *action);
  void ActTRANSAKSI(QAction *action);
  void REKAKUN(QAction *action);
  void runCommand(QAction *action);
  void ACGantiuserExecute();
  void ACKoneksiExecute();
  void pingServer();
  // "Form Utama", followed once admission has given the program its title by " — " and that
  // title.
  void showApplicationTitle();

protected:
  void closeEvent(QCloseEvent *event) override;
  bool event(QEvent *event) override;

private:
  void createActions();
  void createMenus();
  void fillSkinMenu(QMenu *menu);
  void loadSkin();
  // Progress and results in the status line's message panel.
  static void showStatus(const QString &text);
  // Says in the status line that the window of this command is not there yet.
  void notAvailable(const QString &title);

  QHash<QAction *, QAction *> m_bound; // menu item -> action
};

// The program's main window; nullptr when there is none.
TFMAIN *FMAIN();
