// The tab bar of child windows that the main window hosts: every window a menu, list or button
// opens becomes one tab. A tab shows its window's title (or a caption set for it), carries a close
// button unless it was made unclosable (the start page), and a button at the end of the bar lists
// all tabs. Closing a tab closes its window; a window that closes (or hides) itself leaves its tab.
// Attached windows are freed when they close.
//
// Windows of any feature reach the program's host through the free functions below, so they never
// include the main window:
//
//   auto *list = new TFBData(...);
//   ui::attachTab(list); // a tab of its own (or brought forward when it has one), shown
#pragma once
#include <QPointer>
#include <QWidget>

class QMenu;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace ui {

class TabHost : public QWidget {
  Q_OBJECT
public:
  explicit TabHost(QWidget *parent = nullptr);
  ~TabHost() override;

  // Adds a tab for child unless it has one, makes that tab current and returns child.
  QWidget *attachTab(QWidget *child);

  int count() const;
  int indexOf(QWidget *child) const; // -1 without a tab
  bool contains(QWidget *child) const { return indexOf(child) >= 0; }
  QWidget *childWindow(int index) const;
  QWidget *currentWindow() const;
  // The window with that objectName among the tabs, or nullptr.
  QWidget *findWindow(const QString &objectName) const;
  void activate(QWidget *child);

  QString caption(QWidget *child) const;
  void setCaption(QWidget *child, const QString &text);
  bool isClosable(QWidget *child) const;
  void setClosable(QWidget *child, bool closable);

  // Asks the window of the tab to close; true when it closed.
  bool closeTab(int index);
  // Closes every window, unclosable tabs included, the last tab first. A window that refuses
  // keeps its tab and stops the closing (the tabs before it stay): the result is then false.
  bool closeAll();
  // Ctrl+W (and Ctrl+F4): the current tab closes as its close button closes it, asking what
  // closing that window asks. Unclosable tabs stay.
  bool closeCurrentTab();

  QTabBar *tabBar() const { return m_bar; }
  QToolButton *listButton() const { return m_list; }

Q_SIGNALS:
  void countChanged(int count);
  // Another window is in front (a new one, or one chosen on the bar).
  void currentWindowChanged(QWidget *child);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Tab;
  Tab *tabOf(QWidget *child) const;
  Tab *tabAt(int index) const; // nullptr outside the bar
  int barIndex(const Tab *tab) const;
  void removeTab(Tab *tab);
  void updateCloseButton(Tab *tab);
  void fillListMenu();
  // The focus goes where the window last had it, or to its first control.
  void focusInto(QWidget *child);

  QTabBar *m_bar;
  QToolButton *m_list;
  QMenu *m_listMenu;
  QStackedWidget *m_stack;
  std::vector<std::unique_ptr<Tab>> m_tabs;
};

// The open window of that objectName (and of that class, when given): among the tabs, then
// inside `owner`, then among the program's top-level windows; nullptr when there is none.
QWidget *findOpenWindow(const QString &name, const QMetaObject *type = nullptr,
                        QWidget *owner = nullptr);

// The program's tab host (the main window's), or nullptr.
TabHost *tabHost();
void setTabHost(TabHost *host);

// attachTab on the program's host; without a host the child is shown as a window of its own.
QWidget *attachTab(QWidget *child);

} // namespace ui
