/*
 * Hosts child windows as tabs. Each attached widget is reparented into its own page of a
 * QStackedWidget. The matching QTabBar entry carries the address of its Tab record as tab data, so
 * index and record stay linked even after the user drags tabs around. m_tabs owns the records:
 * tabAt reads the pointer back from the bar, while tabOf and barIndex search linearly. A tab
 * leaves through removeTab, reached from the close button, closeTab, closeAll, the child's
 * destroyed signal, or the event filter seeing the child hide itself.
 */
#include "ui/tabhost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {
namespace {

// A QPointer, so tabHost returns nullptr once the registered host is destroyed.
QPointer<TabHost> g_host;

// The close button of one tab, drawn by the style like the tab bar's own.
class TabCloseButton : public QAbstractButton {
public:
  explicit TabCloseButton(QWidget *parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("btTutupTab"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    setToolTip(QStringLiteral("Tutup"));
    resize(sizeHint());
  }

  // The size comes from the style's close-indicator metrics; ensurePolished runs first so that the
  // widget is polished before those metrics are read.
  QSize sizeHint() const override {
    ensurePolished();
    return {style()->pixelMetric(QStyle::PM_TabCloseIndicatorWidth, nullptr, this),
            style()->pixelMetric(QStyle::PM_TabCloseIndicatorHeight, nullptr, this)};
  }
  QSize minimumSizeHint() const override { return sizeHint(); }

protected:
  // Hover changes repaint the button because paintEvent derives the raised state from underMouse.
  void enterEvent(QEnterEvent *e) override {
    update();
    QAbstractButton::enterEvent(e);
  }
  void leaveEvent(QEvent *e) override {
    update();
    QAbstractButton::leaveEvent(e);
  }
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    if (isEnabled() && underMouse() && !isDown())
      opt.state |= QStyle::State_Raised;
    if (isDown())
      opt.state |= QStyle::State_Sunken;
    // The button is marked selected only when it belongs to the current tab, looked up on the side
    // where the style puts close buttons.
    if (const auto *bar = qobject_cast<const QTabBar *>(parentWidget())) {
      const auto side = QTabBar::ButtonPosition(
          style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
      if (bar->tabButton(bar->currentIndex(), side) == this)
        opt.state |= QStyle::State_Selected;
    }
    style()->drawPrimitive(QStyle::PE_IndicatorTabClose, &opt, &p, this);
  }
};

} // namespace

// One attached window. child reads nullptr once the window is deleted. destroyed keeps the
// connection that drops the tab at that point, and it is disconnected when the tab goes first.
struct TabHost::Tab {
  QPointer<QWidget> child;
  QWidget *page = nullptr; // holds the child inside the stack
  bool closable = true;
  bool captionSet = false; // the tab keeps a caption given for it instead of the title
  QMetaObject::Connection destroyed;
};

TabHost::TabHost(QWidget *parent)
    : QWidget(parent), m_bar(new QTabBar(this)), m_list(new QToolButton(this)),
      m_listMenu(new QMenu(this)), m_stack(new QStackedWidget(this)) {
  setObjectName(QStringLiteral("TabMDI"));
  m_bar->setObjectName(QStringLiteral("TabMDIBar"));
  m_bar->setDocumentMode(true);
  m_bar->setExpanding(false);
  m_bar->setMovable(true);
  m_bar->setUsesScrollButtons(true);
  m_bar->setElideMode(Qt::ElideRight);
  m_bar->setFocusPolicy(Qt::NoFocus);
  m_list->setObjectName(QStringLiteral("TabMDIList"));
  m_list->setToolTip(QStringLiteral("Semua tab"));
  m_list->setArrowType(Qt::DownArrow);
  m_list->setAutoRaise(true);
  m_list->setPopupMode(QToolButton::InstantPopup);
  m_list->setFocusPolicy(Qt::NoFocus);
  m_list->setMenu(m_listMenu);
  m_list->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0px; }"));
  m_stack->setObjectName(QStringLiteral("TabMDIPages"));

  auto *top = new QHBoxLayout;
  top->setContentsMargins(0, 0, 0, 0);
  top->setSpacing(0);
  top->addWidget(m_bar, 1);
  top->addWidget(m_list);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(top);
  layout->addWidget(m_stack, 1);

  // Without windows there is no bar to show.
  const auto showBar = [this](int count) {
    m_bar->setVisible(count > 0);
    m_list->setVisible(count > 0);
  };
  connect(this, &TabHost::countChanged, this, showBar);
  // Called once by hand because countChanged has not fired yet, so the bar starts hidden.
  showBar(0);
  // The menu is rebuilt each time it opens, so it always matches the current tabs and their order.
  connect(m_listMenu, &QMenu::aboutToShow, this, [this] { fillListMenu(); });
  // Clicks, drags and setCurrentIndex all arrive here. An index without a record, such as -1 when
  // the last tab goes, is ignored.
  connect(m_bar, &QTabBar::currentChanged, this, [this](int index) {
    Tab *tab = tabAt(index);
    if (!tab)
      return;
    m_stack->setCurrentWidget(tab->page);
    if (tab->child) {
      focusInto(tab->child);
      Q_EMIT currentWindowChanged(tab->child);
    }
  });
  // Ctrl+F4 too, as long as no window of ours takes it for itself.
  for (const QKeySequence &keys :
       {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_F4)}) {
    auto *close = new QShortcut(keys, this);
    // The shortcut fires only while focus is inside the host or its children.
    close->setContext(Qt::WidgetWithChildrenShortcut);
    connect(close, &QShortcut::activated, this, [this] { closeCurrentTab(); });
  }
}

// Surviving children are unhooked first, so their later destruction neither calls removeTab nor
// reaches the filter of a host that is going away.
TabHost::~TabHost() {
  for (const auto &tab : m_tabs)
    if (tab->child) {
      disconnect(tab->destroyed);
      tab->child->removeEventFilter(this);
    }
}

QWidget *TabHost::attachTab(QWidget *child) {
  if (!child)
    return nullptr;
  // A window that already has a tab is only brought forward; no second tab is made.
  if (tabOf(child)) {
    activate(child);
    return child;
  }
  auto tab = std::make_unique<Tab>();
  Tab *raw = tab.get();
  tab->child = child;
  tab->page = new QWidget(m_stack);
  auto *layout = new QVBoxLayout(tab->page);
  layout->setContentsMargins(0, 0, 0, 0);
  child->setParent(tab->page); // a plain widget from now on, no longer a window of its own
  // Closing the window then frees it, and its destroyed signal removes the tab if the tab is still
  // there.
  child->setAttribute(Qt::WA_DeleteOnClose);
  layout->addWidget(child);
  m_stack->addWidget(tab->page);
  m_tabs.push_back(std::move(tab));

  const int index = m_bar->addTab(child->windowTitle());
  // This stored address is the link that tabAt follows back to the record.
  m_bar->setTabData(index, QVariant::fromValue(quintptr(raw)));
  m_bar->setTabToolTip(index, child->windowTitle());
  updateCloseButton(raw);
  child->installEventFilter(this);
  // removeTab first looks the raw record up in m_tabs, so a late call for a record that is already
  // gone does nothing.
  raw->destroyed = connect(child, &QObject::destroyed, this, [this, raw] { removeTab(raw); });
  child->show();
  // Example: the first tab becomes current inside addTab, before its data is set, so
  // currentChanged finds no record there. setCurrentIndex(0) then emits nothing, and the block
  // below does the switch by hand.
  const bool moved = m_bar->currentIndex() != index;
  m_bar->setCurrentIndex(index); // the focus and the signal follow
  if (!moved) {
    m_stack->setCurrentWidget(raw->page);
    focusInto(child);
    Q_EMIT currentWindowChanged(child);
  }
  Q_EMIT countChanged(count());
  return child;
}

void TabHost::focusInto(QWidget *child) {
  if (!child->isVisible())
    return;
  // focusWidget is the window's last focused descendant, which is restored while it is still
  // visible and enabled.
  QWidget *last = child->focusWidget();
  if (last && last != child && child->isAncestorOf(last) && last->isVisible() &&
      last->isEnabled()) {
    last->setFocus(Qt::OtherFocusReason);
    return;
  }
  // Focus that is already inside the window is left where it is.
  if (QApplication::focusWidget() && child->isAncestorOf(QApplication::focusWidget()))
    return;
  // Otherwise this walks the focus chain once round to the first descendant that takes Tab focus.
  for (QWidget *w = child->nextInFocusChain(); w && w != child; w = w->nextInFocusChain())
    if (child->isAncestorOf(w) && w->isVisible() && w->isEnabled() &&
        (w->focusPolicy() & Qt::TabFocus)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

// Refuses unclosable tabs the way the missing close button does; closeTab itself does not check
// closable.
bool TabHost::closeCurrentTab() {
  const int index = m_bar->currentIndex();
  const Tab *tab = tabAt(index);
  if (!tab || !tab->closable)
    return false;
  return closeTab(index);
}

int TabHost::count() const {
  return m_bar->count();
}

TabHost::Tab *TabHost::tabOf(QWidget *child) const {
  for (const auto &tab : m_tabs)
    if (tab->child == child)
      return tab.get();
  return nullptr;
}

// The index is checked against the bar first, then the tab data is turned back into the record
// pointer stored by attachTab.
TabHost::Tab *TabHost::tabAt(int index) const {
  if (index < 0 || index >= m_bar->count())
    return nullptr;
  return reinterpret_cast<Tab *>(m_bar->tabData(index).value<quintptr>());
}

int TabHost::barIndex(const Tab *tab) const {
  for (int i = 0; i < m_bar->count(); ++i)
    if (m_bar->tabData(i).value<quintptr>() == quintptr(tab))
      return i;
  return -1;
}

int TabHost::indexOf(QWidget *child) const {
  const Tab *tab = child ? tabOf(child) : nullptr;
  return tab ? barIndex(tab) : -1;
}

QWidget *TabHost::childWindow(int index) const {
  const Tab *tab = tabAt(index);
  return tab ? tab->child : nullptr;
}

QWidget *TabHost::currentWindow() const {
  return childWindow(m_bar->currentIndex());
}

QWidget *TabHost::findWindow(const QString &objectName) const {
  for (int i = 0; i < count(); ++i)
    if (QWidget *w = childWindow(i); w && w->objectName() == objectName)
      return w;
  return nullptr;
}

void TabHost::activate(QWidget *child) {
  const int index = indexOf(child);
  if (index < 0)
    return;
  if (m_bar->currentIndex() != index) {
    m_bar->setCurrentIndex(index); // the focus and the signal follow
    return;
  }
  // The tab is already current, so setCurrentIndex would emit nothing; the page and focus are set
  // here, without currentWindowChanged.
  m_stack->setCurrentWidget(tabOf(child)->page);
  focusInto(child);
}

QString TabHost::caption(QWidget *child) const {
  const int index = indexOf(child);
  return index < 0 ? QString() : m_bar->tabText(index);
}

void TabHost::setCaption(QWidget *child, const QString &text) {
  const int index = indexOf(child);
  if (index < 0)
    return;
  // From now on, title changes of the window no longer overwrite this text (see eventFilter).
  tabOf(child)->captionSet = true;
  m_bar->setTabText(index, text);
}

bool TabHost::isClosable(QWidget *child) const {
  const Tab *tab = tabOf(child);
  return tab && tab->closable;
}

void TabHost::setClosable(QWidget *child, bool closable) {
  if (Tab *tab = tabOf(child)) {
    tab->closable = closable;
    updateCloseButton(tab);
  }
}

// Adds or removes the close button so that its presence matches closable, and does nothing when it
// already matches.
void TabHost::updateCloseButton(Tab *tab) {
  const int index = barIndex(tab);
  if (index < 0)
    return;
  const auto side = QTabBar::ButtonPosition(
      style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, m_bar));
  QWidget *old = m_bar->tabButton(index, side);
  if (tab->closable == (old != nullptr))
    return;
  if (!tab->closable) {
    m_bar->setTabButton(index, side, nullptr);
    // setTabButton only hides the replaced button, so it is deleted here.
    delete old;
    return;
  }
  auto *button = new TabCloseButton(m_bar);
  // The index is looked up at click time, since the tab may have moved.
  connect(button, &QAbstractButton::clicked, this, [this, tab] {
    if (const int i = barIndex(tab); i >= 0)
      closeTab(i);
  });
  m_bar->setTabButton(index, side, button);
}

bool TabHost::closeTab(int index) {
  Tab *tab = tabAt(index);
  if (!tab)
    return false;
  // The window may refuse to close, and then its tab stays.
  if (QWidget *child = tab->child; child && !child->close())
    return false;
  // Closing hides the window, so the event filter may already have removed the tab; removeTab then
  // finds nothing and returns.
  removeTab(tab);
  return true;
}

bool TabHost::closeAll() {
  // Guarded pointers are collected first, last tab first, because each close shifts the bar's
  // indices and may delete windows.
  QList<QPointer<QWidget>> children;
  for (int i = count() - 1; i >= 0; --i)
    children << childWindow(i);
  for (const QPointer<QWidget> &child : children) {
    if (!child)
      continue;
    if (!child->close())
      return false; // the windows before it (the start page among them) stay open
    if (Tab *tab = tabOf(child))
      removeTab(tab);
  }
  return true;
}

void TabHost::removeTab(Tab *tab) {
  const auto it = std::find_if(m_tabs.begin(), m_tabs.end(),
                               [tab](const std::unique_ptr<Tab> &t) { return t.get() == tab; });
  if (it == m_tabs.end())
    return;
  // The record is moved out before the erase, so it stays alive to the end of this function while
  // calls triggered below no longer find it.
  std::unique_ptr<Tab> gone = std::move(*it);
  m_tabs.erase(it);
  if (const int index = barIndex(tab); index >= 0)
    m_bar->removeTab(index);
  if (gone->child) {
    disconnect(gone->destroyed);
    gone->child->removeEventFilter(this);
  }
  // Hiding the page hides the child too, but its filter is gone, so this does not call back.
  m_stack->removeWidget(gone->page);
  gone->page->hide();
  // Later: the child may be the one being destroyed or closed right now.
  gone->page->deleteLater();
  Q_EMIT countChanged(count());
}

bool TabHost::eventFilter(QObject *watched, QEvent *event) {
  auto *child = qobject_cast<QWidget *>(watched);
  Tab *tab = child ? tabOf(child) : nullptr;
  if (tab) {
    if (event->type() == QEvent::Hide && child->isHidden()) {
      // Hidden by itself (closed), not by switching tabs: only the page is hidden then.
      removeTab(tab);
    } else if (event->type() == QEvent::WindowTitleChange && !tab->captionSet) {
      // The tab text and tooltip follow the window title unless setCaption has fixed the text.
      if (const int index = barIndex(tab); index >= 0) {
        m_bar->setTabText(index, child->windowTitle());
        m_bar->setTabToolTip(index, child->windowTitle());
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TabHost::fillListMenu() {
  m_listMenu->clear();
  for (int i = 0; i < count(); ++i) {
    QString text = m_bar->tabText(i);
    // An empty tab text falls back to the window title, so the menu has no blank entries.
    if (text.isEmpty() && childWindow(i))
      text = childWindow(i)->windowTitle();
    QAction *action = m_listMenu->addAction(text);
    action->setCheckable(true);
    action->setChecked(i == m_bar->currentIndex());
    // Guarded, because the window may be gone before this entry is chosen.
    QPointer<QWidget> child = childWindow(i);
    connect(action, &QAction::triggered, this, [this, child] {
      if (child)
        activate(child);
    });
  }
}

QWidget *findOpenWindow(const QString &name, const QMetaObject *type, QWidget *owner) {
  if (name.isEmpty())
    return nullptr;
  // When type is given, the window's class must inherit it; an empty name finds nothing at all.
  auto fits = [type](const QWidget *w) { return w && (!type || w->metaObject()->inherits(type)); };
  if (TabHost *tabs = tabHost())
    if (QWidget *w = tabs->findWindow(name); fits(w))
      return w;
  // findChildren searches all descendants of owner, not only direct children.
  if (owner)
    for (QWidget *w : owner->findChildren<QWidget *>(name))
      if (fits(w))
        return w;
  for (QWidget *w : QApplication::topLevelWidgets())
    if (w->objectName() == name && fits(w))
      return w;
  return nullptr;
}

TabHost *tabHost() {
  return g_host;
}

void setTabHost(TabHost *host) {
  g_host = host;
}

QWidget *attachTab(QWidget *child) {
  if (TabHost *host = tabHost())
    return host->attachTab(child);
  // Without a host the child is only shown; it is neither reparented nor marked to be deleted on
  // close.
  if (child)
    child->show();
  return child;
}

} // namespace ui
