// How a grid paints its cells (check boxes, group rows, words found by a filter) and which editor
// each editor kind gets in a cell.
#include "db/dataset.h"
#include "ui/datagrid_parts.h"
#include "ui/editproperties.h"
#include "ui/gridviewmodel.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/textfit.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace ui {

namespace {

constexpr int GroupIndent = 16;

GridColumn *columnOf(const QModelIndex &index) {
  return qobject_cast<GridColumn *>(index.data(ColumnRole).value<QObject *>());
}

QString defaultDatePattern(const db::Field *f) {
  if (f && !f->displayFormat().isEmpty())
    return f->displayFormat();
  return f && f->type() == db::FieldType::DateTime ? QStringLiteral("dd/MM/yyyy HH:mm")
                                                   : QStringLiteral("dd/MM/yyyy");
}

// "..." drawn on a button-sized picture, for the buttons inside a cell editor.
QIcon ellipsisIcon() {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setPen(QApplication::palette().color(QPalette::ButtonText));
  p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("..."));
  return QIcon(pixmap);
}

} // namespace

GridDelegate::GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const {
  const auto kind = GridView::RowKind(index.data(RowKindRole).toInt());
  GridView *view = m_grid->view();
  if (kind == GridView::RowKind::Group) {
    const GridStyle *style = view ? view->groupStyle() : nullptr;
    const bool selected = option.state & QStyle::State_Selected;
    QColor back = style && style->color.isValid() ? style->color : QColor(0xdd, 0xe4, 0xee);
    if (selected)
      back = option.palette.color(QPalette::Highlight);
    painter->fillRect(option.rect, back);
    if (index.column() != 0)
      return;
    const int level = index.data(GroupLevelRole).toInt();
    const QRect box(option.rect.left() + level * GroupIndent + 4, option.rect.center().y() - 5, 10,
                    10);
    painter->setPen(option.palette.color(QPalette::Dark));
    painter->drawRect(box);
    painter->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
    if (!index.data(GroupExpandedRole).toBool())
      painter->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
    painter->save();
    QFont f = option.font;
    f.setBold(!style || style->bold || !style->color.isValid());
    painter->setFont(f);
    painter->setPen(selected ? option.palette.color(QPalette::HighlightedText)
                    : style && style->textColor.isValid() ? style->textColor
                                                          : option.palette.color(QPalette::Text));
    const QRect text = option.rect.adjusted(box.right() - option.rect.left() + 6, 0, -4, 0);
    painter->drawText(
        text, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(f).elidedText(index.data().toString(), Qt::ElideRight, text.width()));
    painter->restore();
    return;
  }
  if (kind == GridView::RowKind::GroupFooter) {
    // A group's totals, in bold under its rows.
    painter->save();
    painter->fillRect(option.rect, QColor(0xf2, 0xf2, 0xf2));
    painter->setPen(option.palette.color(QPalette::Text));
    QFont f = option.font;
    f.setBold(true);
    painter->setFont(f);
    const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    painter->drawText(option.rect.adjusted(4, 0, -4, 0), int(align), index.data().toString());
    painter->restore();
    return;
  }
  const GridColumn *c = columnOf(index);
  if (c && qobject_cast<const CheckProperties *>(c->properties())) {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *w = option.widget;
    QStyle *s = w ? w->style() : QApplication::style();
    s->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
    QStyleOptionButton box;
    box.rect = s->subElementRect(QStyle::SE_CheckBoxIndicator, &box, w);
    box.rect.moveCenter(option.rect.center());
    box.state = QStyle::State_Enabled |
                (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                       : QStyle::State_Off);
    s->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, w);
    return;
  }
  const QStringList words = view ? view->highlightWords() : QStringList();
  if (!words.isEmpty() && c && c->tag() == 0) {
    paintHighlighted(painter, option, index, words);
  } else {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget *w = option.widget;
    QStyle *style = w ? w->style() : QApplication::style();
    // A number is never cut: one too wide for its cell is written smaller.
    if (opt.displayAlignment & Qt::AlignRight) {
      const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, w);
      opt.font = fontToFit(opt.font, opt.text, room.width() - 6, nullptr, 0.5);
      opt.fontMetrics = QFontMetrics(opt.font);
    }
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  }
  if (auto *bp = c ? qobject_cast<const ButtonTextProperties *>(c->properties()) : nullptr;
      bp && (bp->buttonsAlwaysShown() || (option.state & QStyle::State_HasFocus)))
    paintButtons(painter, option, *bp);
  // The cell the next key goes to, inside the highlighted row.
  if ((option.state & QStyle::State_HasFocus) && view && view->editingAllowed()) {
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::HighlightedText), 2));
    painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
    painter->restore();
  }
}

// The ellipsis buttons of a button-text cell, at its right.
void GridDelegate::paintButtons(QPainter *painter, const QStyleOptionViewItem &option,
                                const ButtonTextProperties &properties) const {
  const QWidget *w = option.widget;
  QStyle *s = w ? w->style() : QApplication::style();
  for (int i = 0; i < properties.buttonCount(); ++i) {
    QStyleOptionButton button;
    button.rect = properties.buttonRect(option.rect, i);
    button.state = QStyle::State_Enabled | QStyle::State_Raised;
    button.text = QStringLiteral("...");
    button.palette = option.palette;
    button.fontMetrics = option.fontMetrics;
    s->drawControl(QStyle::CE_PushButtonBevel, &button, painter, w);
    painter->save();
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(button.rect, Qt::AlignCenter, button.text);
    painter->restore();
  }
}

// Button `index` of a button-text cell pressed: the cell becomes the focused one first, so that
// the window acts on its row.
void GridDelegate::clickCellButton(const QModelIndex &index, int button) const {
  const GridColumn *c = columnOf(index);
  auto *bp = c ? qobject_cast<ButtonTextProperties *>(c->properties()) : nullptr;
  if (!bp)
    return;
  if (index.isValid() && m_grid->table()->currentIndex() != index)
    m_grid->table()->setCurrentIndex(index);
  guard([bp, button] { Q_EMIT bp->buttonClicked(button); });
}

// The cell as usual, with the words a filter looked for marked behind the text.
void GridDelegate::paintHighlighted(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index, const QStringList &words) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QString text = opt.text;
  opt.text.clear();
  const QWidget *w = option.widget;
  QStyle *s = w ? w->style() : QApplication::style();
  s->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
  const QRect area = s->subElementRect(QStyle::SE_ItemViewItemText, &opt, w).adjusted(3, 0, -3, 0);
  const QFontMetrics fm(opt.font);
  const QString shown = fm.elidedText(text, Qt::ElideRight, area.width());
  const int width = fm.horizontalAdvance(shown);
  int x = area.left();
  if (opt.displayAlignment & Qt::AlignRight)
    x = area.right() - width;
  else if (opt.displayAlignment & Qt::AlignHCenter)
    x = area.left() + (area.width() - width) / 2;
  const QString lower = shown.toLower();
  painter->save();
  painter->setClipRect(option.rect);
  painter->setFont(opt.font);
  painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                         : QPalette::Text));
  painter->drawText(QRect(x, area.top(), width + 1, area.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, shown);
  // Each word found: a marker behind it, its letters dark so they read on a selected row too.
  painter->setPen(QColor(0x20, 0x20, 0x20));
  for (const QString &word : words) {
    for (qsizetype at = lower.indexOf(word); at >= 0 && !word.isEmpty();
         at = lower.indexOf(word, at + word.size())) {
      const int left = x + fm.horizontalAdvance(shown.left(at));
      const int len = fm.horizontalAdvance(shown.mid(at, word.size()));
      const QRect mark(left, area.top() + 2, len, area.height() - 4);
      painter->fillRect(mark, QColor(255, 222, 100));
      painter->drawText(QRect(left, area.top(), len + 1, area.height()),
                        Qt::AlignLeft | Qt::AlignVCenter, shown.mid(at, word.size()));
    }
  }
  painter->restore();
}

QWidget *createColumnEditor(GridColumn *c, QWidget *parent, bool checkBoxes, QWidget **inner) {
  *inner = nullptr;
  if (!c)
    return nullptr;
  const db::Field *f = c->field();
  EditProperties *p = c->properties();
  const QString name = c->objectName() + QStringLiteral("Editor");
  QWidget *editor = nullptr;
  const EditProperties::Kind kind =
      p                          ? p->kind()
      : !f                       ? EditProperties::Kind::Text
      : db::isNumeric(f->type()) ? EditProperties::Kind::Number
      : (f->type() == db::FieldType::Date || f->type() == db::FieldType::DateTime)
          ? EditProperties::Kind::Date
          : EditProperties::Kind::Text;
  switch (kind) {
  case EditProperties::Kind::Check: {
    if (!checkBoxes)
      return nullptr; // a grid cell is clicked, not edited
    auto *e = new DBCheckBox(name, QString(), parent);
    e->setProperties(static_cast<CheckProperties *>(p));
    editor = e;
    break;
  }
  case EditProperties::Kind::Lookup: {
    auto *e = new LookupEdit(name, static_cast<LookupProperties *>(p), parent);
    *inner = e->lineEdit();
    editor = e;
    break;
  }
  case EditProperties::Kind::GridLookup: {
    auto *e = new GridLookupEdit(name, static_cast<GridLookupProperties *>(p), parent);
    *inner = e->lineEdit();
    editor = e;
    break;
  }
  case EditProperties::Kind::ImageCombo:
    editor = new DBImageComboBox(name, static_cast<ImageComboProperties *>(p), parent);
    break;
  case EditProperties::Kind::ComboList:
    editor = new DBComboBox(name, static_cast<ComboListProperties *>(p), parent);
    *inner = static_cast<QComboBox *>(editor)->lineEdit();
    break;
  case EditProperties::Kind::Date: {
    auto *dp = qobject_cast<DateProperties *>(p);
    auto *e = new DBDateEdit(name, dp ? dp->displayFormat() : defaultDatePattern(f), parent);
    *inner = e->lineEdit();
    editor = e;
    break;
  }
  case EditProperties::Kind::ButtonText: {
    auto *e = new DBEdit(name, parent);
    e->setProperties(p);
    auto *bp = static_cast<ButtonTextProperties *>(p);
    for (int i = 0; i < bp->buttonCount(); ++i) {
      QAction *a = e->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
      a->setToolTip(QStringLiteral("Ctrl+Enter"));
      QObject::connect(a, &QAction::triggered, e,
                       [bp, i] { guard([bp, i] { Q_EMIT bp->buttonClicked(i); }); });
    }
    editor = e;
    break;
  }
  case EditProperties::Kind::Number: {
    auto *np = qobject_cast<NumberProperties *>(p);
    editor = new DBNumberEdit(name,
                              np && !np->displayFormat().isEmpty() ? np->displayFormat()
                              : f                                  ? f->displayFormat()
                                                                   : QString(),
                              parent);
    break;
  }
  default: {
    auto *e = new DBEdit(name, parent);
    e->setProperties(p);
    if (f && f->type() == db::FieldType::String && f->def().size > 0)
      e->setMaxLength(f->def().size);
    editor = e;
    break;
  }
  }
  editor->setAutoFillBackground(true);
  return editor;
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                    const QModelIndex &index) const {
  QWidget *inner = nullptr;
  QWidget *editor = createColumnEditor(columnOf(index), parent, false, &inner);
  if (inner)
    inner->installEventFilter(const_cast<GridDelegate *>(this));
  return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  if (auto *de = dynamic_cast<DataEdit *>(editor)) {
    if (de->hasPendingChange())
      return; // what the operator typed stays
    de->setEditValue(index.data(Qt::EditRole));
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                const QModelIndex &index) const {
  m_refused = false;
  auto *de = dynamic_cast<DataEdit *>(editor);
  if (!de) {
    QStyledItemDelegate::setModelData(editor, model, index);
    return;
  }
  if (!de->commit()) {
    m_refused = true;
    return;
  }
  const QVariant now = de->editValue();
  const QVariant before = index.data(Qt::EditRole);
  // An editor opened and left without a change leaves the row as it was.
  if (now.isValid() == before.isValid() && keyText(now) == keyText(before) &&
      now.typeId() == before.typeId())
    return;
  // The write may show a message or open a window: the editor stays open meanwhile.
  const QPointer<QWidget> previous = m_writing;
  const QPointer<QWidget> alive(editor);
  m_writing = editor;
  m_refused = !model->setData(index, now, Qt::EditRole);
  m_writing = previous;
  // A refused value: the editor shows the cell's value again for the operator to correct.
  if (m_refused && alive)
    de->setEditValue(index.data(Qt::EditRole));
}

bool GridDelegate::isBusy(QWidget *editor) const {
  if (editor && editor == m_writing)
    return true;
  auto *de = dynamic_cast<DataEdit *>(editor);
  return de && de->isCommitting();
}

void GridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const {
  editor->setGeometry(option.rect);
}

bool GridDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                               const QStyleOptionViewItem &option, const QModelIndex &index) {
  const GridColumn *c = columnOf(index);
  if (auto *bp = c ? qobject_cast<const ButtonTextProperties *>(c->properties()) : nullptr;
      bp && GridView::RowKind(index.data(RowKindRole).toInt()) == GridView::RowKind::Data) {
    const auto type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
        type == QEvent::MouseButtonDblClick) {
      auto *m = static_cast<QMouseEvent *>(event);
      for (int i = 0; i < bp->buttonCount(); ++i) {
        if (m->button() != Qt::LeftButton ||
            !bp->buttonRect(option.rect, i).contains(m->position().toPoint()))
          continue;
        if (type == QEvent::MouseButtonRelease)
          clickCellButton(index, i);
        return true; // the press and a second click belong to the button, not the cell
      }
    }
  }
  if (c && qobject_cast<const CheckProperties *>(c->properties()) &&
      (index.flags() & Qt::ItemIsUserCheckable)) {
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
      auto *m = static_cast<QMouseEvent *>(event);
      toggle = m->button() == Qt::LeftButton && option.rect.contains(m->position().toPoint());
    } else if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent *>(event)->key();
      toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      return true;
    }
    if (toggle) {
      const bool on = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
      model->setData(index, on ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
      return true;
    }
    return false;
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}

QWidget *GridDelegate::editorOf(QObject *object) const {
  for (QObject *o = object; o; o = o->parent())
    if (dynamic_cast<DataEdit *>(o))
      return static_cast<QWidget *>(o);
  return nullptr;
}

// The view stops watching an editor as it closes it; the field inside a date or lookup editor is
// watched here, and stops now too: its focus loss as the view takes the focus back must not
// write the closed editor again.
void GridDelegate::stopWatchingInside(QWidget *editor) {
  for (QWidget *inner : editor->findChildren<QWidget *>())
    inner->removeEventFilter(this);
}

// Keys in a cell editor: the window's key handler first, then Enter and Tab move on, Esc drops
// the change; a lookup or date with its list open keeps its keys. An editor whose commit is under
// way (its message or a window it opened has the focus) stays open: closing it there would free
// it under its own commit.
bool GridDelegate::eventFilter(QObject *object, QEvent *event) {
  QWidget *editor = editorOf(object);
  if (event->type() != QEvent::KeyPress) {
    if (!editor)
      return QStyledItemDelegate::eventFilter(object, event);
    if (isBusy(editor))
      return false;
    // A released editor (hidden until it is freed) has nothing more to write.
    if (editor->isHidden())
      return false;
    // Its own list or calendar took the focus: the editor is still in use.
    if (auto *lookup = qobject_cast<LookupEditBase *>(editor); lookup && lookup->isDroppedDown())
      return false;
    if (auto *date = qobject_cast<DBDateEdit *>(editor); date && date->isDroppedDown())
      return false;
    // The field inside a date or lookup editor loses the focus, not the editor: the editor is
    // what the view closes.
    if (object != editor)
      return event->type() == QEvent::FocusOut ? QStyledItemDelegate::eventFilter(editor, event)
                                               : false;
    return QStyledItemDelegate::eventFilter(object, event);
  }
  if (!editor)
    return QStyledItemDelegate::eventFilter(object, event);
  auto *key = static_cast<QKeyEvent *>(event);
  if (auto *lookup = qobject_cast<LookupEditBase *>(editor); lookup && lookup->isDroppedDown())
    return false;
  if (auto *date = qobject_cast<DBDateEdit *>(editor); date && date->isDroppedDown())
    return false;
  if (auto *combo = qobject_cast<DBComboBox *>(editor); combo && combo->isDroppedDown())
    return false;
  if (isBusy(editor))
    return true; // keys wait until its message is answered
  const QPointer<QWidget> alive(editor);
  GridView *view = m_grid->view();
  if (view && view->onKeyDown) {
    GridKey k = gridKeyOf(*key);
    k.editing = true;
    guard([view, &k] { view->onKeyDown(k); });
    if (k.handled || !m_grid->view() || !alive)
      return true;
  }
  // Commits and closes the editor; false when its value was refused (it stays open then). The
  // commit may open a message or a window, and the editor may be gone after it.
  auto finish = [this, alive] {
    auto *de = dynamic_cast<DataEdit *>(alive.data());
    if (de && !de->commit())
      return false;
    if (alive && !alive->isHidden()) { // a released editor is hidden until it is freed
      Q_EMIT commitData(alive);
      if (m_refused && alive) { // the dataset said no: the cell stays in edit
        if (de)
          de->takeFocusBack();
        return false;
      }
      if (alive) {
        stopWatchingInside(alive);
        Q_EMIT closeEditor(alive, QAbstractItemDelegate::NoHint);
      }
    }
    return true;
  };
  switch (key->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if ((key->modifiers() & Qt::ControlModifier) && m_grid->focusedColumn() &&
        qobject_cast<ButtonTextProperties *>(m_grid->focusedColumn()->properties())) {
      const QModelIndex cell = m_grid->table()->currentIndex();
      if (finish()) {
        m_grid->table()->setFocus();
        clickCellButton(cell, 0);
      }
      return true;
    }
    if (finish()) {
      if (view && view->enterMovesToNextCell())
        m_grid->moveToNextCell(key->modifiers() & Qt::ShiftModifier);
      m_grid->table()->setFocus();
    }
    return true;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    if (finish()) {
      m_grid->table()->setFocus();
      if (view && view->tabMovesToNextCell())
        m_grid->moveToNextCell(key->key() == Qt::Key_Backtab);
    }
    return true;
  case Qt::Key_Escape:
    stopWatchingInside(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
    m_grid->table()->setFocus();
    return true;
  case Qt::Key_Up:
  case Qt::Key_Down:
    if (qobject_cast<DBEdit *>(editor) || qobject_cast<DBNumberEdit *>(editor) ||
        qobject_cast<DBDateEdit *>(editor)) {
      const Qt::KeyboardModifiers modifiers = key->modifiers();
      const int code = key->key();
      if (finish()) {
        m_grid->table()->setFocus();
        QKeyEvent again(QEvent::KeyPress, code, modifiers);
        QApplication::sendEvent(m_grid->table(), &again);
      }
      return true;
    }
    return false;
  default:
    return false;
  }
}

} // namespace ui
