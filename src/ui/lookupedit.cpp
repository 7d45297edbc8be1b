/*
 * Implements the lookup edit's line edit, drop-down button and floating list, mapping between a
 * key value and the text the active properties give for it. Keys and focus changes reach the edit
 * through its event filter on the line edit; while the list is open the edit also filters the
 * whole application so that an outside click closes it. dropDown builds the popup the first time,
 * places it, applies narrowing and focuses the current value's record; closeUp hides it, lifts the
 * narrowing and then picks the focused record when accepted. A pick is held in m_picked until
 * commit asks pendingValue for the value.
 */
#include "ui/lookupedit.h"

#include "db/dataset.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridviewmodel.h"
#include "ui/guard.h"
#include "ui/wordfilter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSizeGrip>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

LookupEditBase::LookupEditBase(const QString &name, LookupPropertiesBase *shared, QWidget *parent)
    : QWidget(parent), m_shared(shared), m_edit(new QLineEdit(this)),
      m_button(new QToolButton(this)) {
  setObjectName(name);
  layOutDropDown(this, m_edit, m_button);
  // This filter turns arrow, Enter, Esc, Tab and F4 keys and the loss of focus into list actions
  // (see eventFilter).
  m_edit->installEventFilter(this);
  connect(m_button, &QToolButton::clicked, this, [this] {
    guard([this] { isDroppedDown() ? closeUp(false) : dropDown(); });
    // Focus goes back to the line edit after the button, so typing goes on there whether the list
    // opened or closed.
    m_edit->setFocus();
  });
  connect(m_edit, &QLineEdit::textEdited, this, [this] { guard([this] { typed(); }); });
}

LookupEditBase::~LookupEditBase() {
  // The application-wide filter exists only while the list is open, so it is removed only in that
  // case.
  if (m_popup && isDroppedDown())
    qApp->removeEventFilter(this);
  delete m_popup;
}

void LookupEditBase::setOwnProperties(LookupPropertiesBase *own) {
  m_own = own;
  // Parenting the own properties to the edit ties their lifetime to it; shared properties are
  // never reparented here.
  own->setParent(this);
}

LookupPropertiesBase *LookupEditBase::activeProperties() const {
  return m_shared ? m_shared : m_own;
}

void LookupEditBase::setSharedProperties(LookupPropertiesBase *shared) {
  // An open list shows the old properties' view, so it closes before the switch; refresh(true)
  // then runs with the new properties active.
  if (isDroppedDown() && shared != m_shared)
    closeUp(false);
  m_shared = shared;
  refresh(true);
}

DataGrid *LookupEditBase::popupGrid() const {
  return m_grid;
}

bool LookupEditBase::isDroppedDown() const {
  return m_popup && m_popup->isVisible();
}

void LookupEditBase::narrowTo(const QString &listField, std::function<QVariant()> parentValue) {
  m_narrowField = listField;
  m_parentValue = std::move(parentValue);
}

void LookupEditBase::narrowTo(const QString &listField, LookupEditBase *parent) {
  QPointer<LookupEditBase> p(parent);
  // QPointer makes the narrowing value an empty QVariant once the parent edit is destroyed,
  // instead of calling into a deleted widget.
  narrowTo(listField, [p] { return p ? p->editValue() : QVariant(); });
}

void LookupEditBase::createPopup() {
  LookupPropertiesBase *props = activeProperties();
  GridView *view = props ? props->listView() : nullptr;
  // The popup and its grid are built once; later calls only rebind the grid to the active view,
  // which can change through setSharedProperties.
  if (!m_popup) {
    // A list beside the edit that never takes the keyboard: typing stays in the edit.
    m_popup = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    m_popup->setObjectName(objectName() + QStringLiteral("Popup"));
    // Together with NoFocus on the frame, grid and table, this keeps keyboard focus in the line
    // edit while the list shows.
    m_popup->setAttribute(Qt::WA_ShowWithoutActivating);
    m_popup->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_popup->setFrameShape(QFrame::Box);
    // The list never takes the keyboard: where the platform makes it the active window anyway,
    // the edit's window is made active again (see eventFilter).
    m_popup->installEventFilter(this);
    auto *layout = new QVBoxLayout(m_popup);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_grid = new DataGrid(objectName() + QStringLiteral("List"), nullptr, m_popup);
    m_grid->setSyncWithDataset(false);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->table()->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_grid, 1);
    auto *grip = new QSizeGrip(m_popup);
    grip->setObjectName(objectName() + QStringLiteral("Grip"));
    layout->addWidget(grip, 0, Qt::AlignRight | Qt::AlignBottom);
    // Only clicks on data rows pick; the row is focused first because closeUp takes the pick from
    // the view's focused record.
    connect(m_grid->table(), &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
      if (!m_grid->view() || m_grid->view()->rowKind(i.row()) != GridView::RowKind::Data)
        return;
      m_grid->view()->setFocusedRow(i.row());
      guard([this] { closeUp(true); });
    });
  }
  // Edit triggers and the grip's visibility are set on every call, after any change of view, so
  // the list never edits cells.
  if (m_grid->view() != view)
    m_grid->setView(view);
  // A list view keeps its own options; in a drop-down it only lists.
  m_grid->table()->setEditTriggers(QAbstractItemView::NoEditTriggers);
  if (QSizeGrip *grip = m_popup->findChild<QSizeGrip *>())
    grip->setVisible(props && props->popupSizeable());
}

void LookupEditBase::placePopup() {
  LookupPropertiesBase *props = activeProperties();
  const int rowHeight = m_grid->table()->verticalHeader()->defaultSectionSize();
  // The list is as tall as its rows up to dropDownRows and never below one row: with dropDownRows
  // 8, a view of 3 rows gives 3, of 20 rows gives 8, an empty one gives 1.
  const int rows = std::clamp(m_grid->view() ? m_grid->view()->rowCount() : 0, 1,
                              std::max(1, props->dropDownRows()));
  int w = props->popupWidth() > 0 ? props->popupWidth() : std::max(width(), 200);
  // Wide enough for every column, as far as the screen allows.
  w = std::max(w, m_grid->neededWidth());
  // Without a fixed height: rows times row height, plus the header when shown, 16 for the size
  // grip and 6 for the frame; 8 rows of 20 px with a 24 px header and a grip give 160 + 24 + 16 +
  // 6 = 206.
  int h = props->popupHeight() > 0
              ? props->popupHeight()
              : rows * rowHeight +
                    (m_grid->table()->horizontalHeader()->isVisible()
                         ? m_grid->table()->horizontalHeader()->sizeHint().height()
                         : 0) +
                    (props->popupSizeable() ? 16 : 0) + 6;
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen *screen = this->screen()) {
    const QRect area = screen->availableGeometry();
    w = std::min(w, area.width());
    h = std::min(h, area.height());
    // A list that would run past the screen bottom opens above the edit instead, but never above
    // the screen top.
    if (at.y() + h > area.bottom())
      at.setY(std::max(area.top(), mapToGlobal(QPoint(0, 0)).y() - h));
    // A list that would run past the right edge is moved left to end at it, but never past the
    // left edge.
    if (at.x() + w > area.right())
      at.setX(std::max(area.left(), area.right() - w));
  }
  m_popup->setGeometry(QRect(at, QSize(w, h)));
}

void LookupEditBase::dropDown() {
  LookupPropertiesBase *props = activeProperties();
  // No properties, no list view or an already open list leave everything as it is.
  if (!props || !props->listView() || isDroppedDown())
    return;
  createPopup();
  GridView *view = props->listView();
  if (props->wordFilterWhileTyping())
    lookupResetTag1(*this);
  // The parent value is read once, at opening, so a parent changed while the list is open narrows
  // only from the next drop-down on.
  view->setNarrowing(m_narrowField, m_parentValue ? m_parentValue() : QVariant());
  // Names read whole: columns nobody sized take the width of their texts (up to a limit).
  m_grid->fitUnsizedColumns(400);
  // The row of the value the edit holds (not of text being typed, which the filter will use).
  const int row = props->rowForKey(link().isBound() ? link().value() : m_value);
  if (row >= 0)
    view->setFocusedRecord(row);
  placePopup();
  // The deferred call runs on the next event-loop turn, after the list shows, and is dropped if
  // the view is destroyed first.
  m_popup->show();
  // The texts the typed words are looked for in are ready before the first key arrives.
  QTimer::singleShot(0, view, [view] { view->prepareSearch(); });
  // Filtering the whole application is what lets a click outside the edit and list close it (see
  // eventFilter).
  qApp->installEventFilter(this);
  props->onPopup(*this);
  Q_EMIT popupOpened();
}

void LookupEditBase::closeUp(bool accept) {
  if (!isDroppedDown())
    return;
  LookupPropertiesBase *props = activeProperties();
  GridView *view = props->listView();
  // The focused record is taken before the list is hidden and its narrowing lifted, so the pick is
  // the row the operator saw focused.
  const int record = view ? view->focusedRecord() : -1;
  qApp->removeEventFilter(this);
  m_popup->hide();
  if (props->wordFilterWhileTyping())
    lookupResetTag0(*this);
  if (view)
    view->setNarrowing(QString(), QVariant());
  props->onCloseUp(*this);
  Q_EMIT popupClosed();
  // The pick comes after popupClosed, so handlers of that signal still see the old value.
  if (accept && record >= 0)
    pickRow(record);
}

void LookupEditBase::pickRow(int datasetRow) {
  LookupPropertiesBase *props = activeProperties();
  if (!props || datasetRow < 0)
    return;
  // When editing cannot start, the edit shows its stored value again and the pick is dropped.
  if (!startEditing()) {
    refresh(true);
    return;
  }
  // The list's own cursor follows the pick, so lists linked to it (the regencies of a province)
  // narrow to it.
  if (db::Dataset *list = props->listDataset(); list && list->isActive() && !list->isEditing())
    guard([list, datasetRow] { list->moveTo(datasetRow); });
  // The list dataset's cursor moves only when it is active and not being edited, and through guard
  // so a failed move does not stop the pick; the key is then held for pendingValue.
  m_picked = props->keyAt(datasetRow);
  m_hasPick = true;
  m_edit->setText(props->textAt(datasetRow));
  m_edit->setCursorPosition(0); // a long name shows its start
  // With m_hasPick set, pendingValue returns m_picked, so commit stores the picked key and not a
  // match of the text.
  commit();
}

void LookupEditBase::typed() {
  if (!startEditing()) {
    refresh(true);
    return;
  }
  // Typing drops an earlier pick, so pendingValue goes back to matching the typed text.
  m_hasPick = false;
  LookupPropertiesBase *props = activeProperties();
  if (!props)
    return;
  // With immediateDropDown, the first non-empty typing opens the list, before the filter is
  // applied to it.
  if (!isDroppedDown() && !m_edit->text().isEmpty() && props->immediateDropDown())
    dropDown();
  if (props->wordFilterWhileTyping())
    lookupApplyTypedText(*this);
  props->onTextChanged(*this);
  // After filtering, an open list with rows but no focus gets its first row focused, so Enter
  // picks it.
  if (isDroppedDown() && m_grid->view() && m_grid->view()->rowCount() > 0 &&
      m_grid->view()->focusedRow() < 0)
    m_grid->view()->setFocusedRow(0);
}

void LookupEditBase::moveInList(int key) {
  GridView *view = m_grid ? m_grid->view() : nullptr;
  if (!view || view->rowCount() == 0)
    return;
  // A page is one row less than the list shows, at least 1: with dropDownRows 8, PageDown moves 7
  // rows.
  const int page = std::max(1, activeProperties()->dropDownRows() - 1);
  int row = view->focusedRow();
  switch (key) {
  case Qt::Key_Up:
    --row;
    break;
  case Qt::Key_Down:
    ++row;
    break;
  case Qt::Key_PageUp:
    row -= page;
    break;
  case Qt::Key_PageDown:
    row += page;
    break;
  default:
    break;
  }
  // With no row focused (-1), Down gives 0 and Up gives -2, both clamped to row 0. Only Down and
  // PageDown step forward over non-data rows, and never past the last row; Up and PageUp may stop
  // on a group row.
  row = std::clamp(row, 0, view->rowCount() - 1);
  // Group rows are stepped over.
  while (row < view->rowCount() - 1 && view->rowKind(row) != GridView::RowKind::Data &&
         key != Qt::Key_Up && key != Qt::Key_PageUp)
    ++row;
  view->setFocusedRow(row);
  m_grid->table()->scrollTo(view->model()->index(row, 0));
}

QVariant LookupEditBase::pendingValue(bool *ok) const {
  *ok = true;
  // A pending pick wins over whatever the line edit shows.
  if (m_hasPick)
    return m_picked;
  LookupPropertiesBase *props = activeProperties();
  const QString text = m_edit->text().trimmed();
  // Empty or blank text clears the value to a null QVariant.
  if (text.isEmpty())
    return QVariant();
  // When the text resolves to a list row, that row's key is the new value.
  const int row = props ? props->rowForText(text) : -1;
  if (row >= 0)
    return props->keyAt(row);
  // Nothing of that name: the value stays.
  return link().isBound() ? link().value() : m_value;
}

void LookupEditBase::showValue(const QVariant &value) {
  m_hasPick = false;
  LookupPropertiesBase *props = activeProperties();
  m_edit->setText(props ? props->textForKey(value) : value.toString());
  m_edit->setCursorPosition(0); // a long name shows its start
}

bool LookupEditBase::eventFilter(QObject *watched, QEvent *event) {
  // When the platform activates the list anyway, the edit's window is activated again; the event
  // still goes on to the list.
  if (watched == m_popup && event->type() == QEvent::WindowActivate) {
    if (QWidget *own = window(); own && own != m_popup)
      own->activateWindow();
    return false;
  }
  if (watched == m_edit && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (isDroppedDown()) {
      switch (k->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        moveInList(k->key());
        return true;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        guard([this] { closeUp(true); });
        return true;
      case Qt::Key_Escape:
        guard([this] { closeUp(false); });
        return true;
      case Qt::Key_Tab:
      case Qt::Key_Backtab:
        guard([this] { closeUp(true); });
        // Tab accepts the focused row but is not consumed, so focus still moves to the next
        // widget.
        return false;
      case Qt::Key_F4:
        guard([this] { closeUp(false); });
        return true;
      default:
        return false;
      }
    }
    // With the list closed, F4 or Alt+Down opens it.
    if (k->key() == Qt::Key_F4 ||
        (k->key() == Qt::Key_Down && (k->modifiers() & Qt::AltModifier))) {
      guard([this] { dropDown(); });
      return true;
    }
    // Enter on a closed list commits the typed text and still passes the key on to the line edit.
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
      commit();
    return false;
  }
  if (watched == m_edit && event->type() == QEvent::FocusOut) {
    // Losing focus closes the list without a pick; commit still resolves the typed text, and the
    // cursor returns to the start of a long name.
    if (isDroppedDown())
      guard([this] { closeUp(false); });
    commit();
    m_edit->setCursorPosition(0);
    return false;
  }
  // While the list is open, a click anywhere else closes it.
  if (event->type() == QEvent::MouseButtonPress && isDroppedDown()) {
    auto *w = qobject_cast<QWidget *>(watched);
    // A press in the edit, its children, the list or the list's children counts as inside; the
    // event is never consumed, so the click still reaches its target.
    const bool inside =
        w && (w == this || isAncestorOf(w) || w == m_popup || m_popup->isAncestorOf(w));
    if (!inside)
      guard([this] { closeUp(false); });
  }
  return QWidget::eventFilter(watched, event);
}

// --- the two kinds ------------------------------------------------------------------------------

LookupEdit::LookupEdit(const QString &name, LookupProperties *shared, QWidget *parent)
    : LookupEditBase(name, shared, parent) {
  // Without shared properties the edit gets its own with no dataset or fields, to be set up
  // through ownProperties().
  if (!shared)
    setOwnProperties(new LookupProperties(name + QStringLiteral("Properties"),
                                          static_cast<db::Dataset *>(nullptr), QString(), {},
                                          this));
}

LookupEdit::LookupEdit(const QString &name, db::Dataset *list, const QString &keyField,
                       const QStringList &listFields, QWidget *parent)
    : LookupEditBase(name, nullptr, parent) {
  setOwnProperties(
      new LookupProperties(name + QStringLiteral("Properties"), list, keyField, listFields, this));
}

LookupProperties *LookupEdit::properties() const {
  return static_cast<LookupProperties *>(activeProperties());
}

LookupProperties *LookupEdit::ownProperties() const {
  // Shared properties are never handed out as own, so callers cannot set up a repository item
  // through one edit.
  return usesSharedProperties() ? nullptr : static_cast<LookupProperties *>(activeProperties());
}

GridLookupEdit::GridLookupEdit(const QString &name, GridLookupProperties *shared, QWidget *parent)
    : LookupEditBase(name, shared, parent) {
  if (!shared)
    setOwnProperties(new GridLookupProperties(name + QStringLiteral("Properties"), nullptr,
                                              QString(), QString(), this));
}

GridLookupEdit::GridLookupEdit(const QString &name, GridView *view, const QString &keyField,
                               const QString &listField, QWidget *parent)
    : LookupEditBase(name, nullptr, parent) {
  setOwnProperties(new GridLookupProperties(name + QStringLiteral("Properties"), view, keyField,
                                            listField, this));
}

GridLookupProperties *GridLookupEdit::properties() const {
  return static_cast<GridLookupProperties *>(activeProperties());
}

GridLookupProperties *GridLookupEdit::ownProperties() const {
  return usesSharedProperties() ? nullptr : static_cast<GridLookupProperties *>(activeProperties());
}

} // namespace ui
