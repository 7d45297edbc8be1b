/*
 * Shows the rows of a GridView as cards in a wrapping QListView that uses the view's own model,
 * with a delegate that paints each card's caption/value lines and opens a CardEditor form to edit
 * it. The list's current card and the dataset's current record are kept in step both ways: a new
 * current card moves the dataset, and the dataset's currentRowChanged calls syncFromDataset.
 * m_syncing and m_modelChanging stop the echo between the two. Edits go from the form's editors
 * through setModelData into the model's setData, and a hook on the dataset's onUpdateRecord writes
 * an open card before any record update.
 */
#include "ui/cardview.h"

#include "db/dataset.h"
#include "ui/datagrid_parts.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/gridviewmodel.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// The editor of one card: a form with an editor per visible column.
class CardEditor : public QFrame {
public:
  // Adds one form row per visible column. A column for which createColumnEditor returns null gets
  // no row and no entry, so fields can be shorter than visibleColumns.
  CardEditor(GridView *view, QWidget *parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *form = new QFormLayout(this);
    form->setContentsMargins(6, 6, 6, 6);
    form->setVerticalSpacing(2);
    for (GridColumn *c : view->visibleColumns()) {
      QWidget *inner = nullptr;
      QWidget *editor = createColumnEditor(c, this, true, &inner);
      if (!editor)
        continue;
      // A read-only column still shows its value, but its editor is disabled; Enter skips disabled
      // editors when moving on.
      editor->setEnabled(c->isEditable());
      form->addRow(c->caption() + QStringLiteral(" :"), editor);
      // focus is the inner widget that createColumnEditor reported, else the editor itself. The
      // delegate watches this widget's keys and focus.
      fields.push_back({c, editor, inner ? inner : editor});
    }
  }
  // column is the column that was edited, editor is the widget placed in the form (the one the
  // delegate reads and writes), and focus is the widget that takes keyboard focus.
  struct Entry {
    GridColumn *column;
    QWidget *editor;
    QWidget *focus;
  };
  std::vector<Entry> fields;
};

class CardDelegate : public QStyledItemDelegate {
public:
  CardDelegate(CardView *cards) : QStyledItemDelegate(cards), m_cards(cards) {}

  // Each line is the font height plus 4 pixels; a 16-pixel font gives 20-pixel lines.
  int lineHeight(const QStyleOptionViewItem &option) const {
    return option.fontMetrics.height() + 4;
  }
  int lines() const { return int(m_cards->view()->visibleColumns().size()); }

  QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override {
    // One line per visible column (at least one) plus 14 pixels for the inset and the top margin:
    // 3 columns of 20-pixel lines make 74 pixels. Every card is cardWidth wide, which matches the
    // list's uniform item sizes.
    return QSize(m_cards->cardWidth(), std::max(1, lines()) * lineHeight(option) + 14);
  }

  void paint(QPainter *p, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override {
    GridView *view = m_cards->view();
    // The 2-pixel inset leaves room for the 2-pixel border that a selected card gets.
    const QRect card = option.rect.adjusted(2, 2, -2, -2);
    const bool selected = option.state & QStyle::State_Selected;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(selected ? option.palette.color(QPalette::Highlight)
                            : option.palette.color(QPalette::Mid),
                   selected ? 2 : 1));
    p->setBrush(option.palette.base());
    p->drawRoundedRect(card, 4, 4);
    const int lh = lineHeight(option);
    // The caption takes the left two fifths of the card. For a card 256 wide the caption column is
    // 102 pixels, and the value starts 102 pixels in and is 256 - 102 - 6 = 148 wide.
    const int captionWidth = card.width() * 2 / 5;
    int y = card.top() + 5;
    QFont bold = option.font;
    bold.setBold(true);
    // Lines follow visibleColumns in order, and sizeHint counts the same list, so every line fits
    // inside the card.
    for (const GridColumn *c : view->visibleColumns()) {
      const QRect caption(card.left() + 6, y, captionWidth - 8, lh);
      const QRect value(card.left() + captionWidth, y, card.width() - captionWidth - 6, lh);
      p->setFont(bold);
      p->setPen(option.palette.color(QPalette::Text));
      p->drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                  QFontMetrics(bold).elidedText(c->caption() + QStringLiteral(" :"), Qt::ElideRight,
                                                caption.width()));
      p->setFont(option.font);
      p->drawText(value, Qt::AlignLeft | Qt::AlignVCenter,
                  option.fontMetrics.elidedText(view->cellText(index.row(), c), Qt::ElideRight,
                                                value.width()));
      y += lh;
    }
    p->restore();
  }

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                        const QModelIndex &) const override {
    // Each edit gets a new form. The delegate filters every field's focus widget for Escape, Enter
    // and focus-out. The const_cast is needed because createEditor is const.
    auto *editor = new CardEditor(m_cards->view(), parent);
    for (const auto &f : editor->fields)
      f.focus->installEventFilter(const_cast<CardDelegate *>(this));
    return editor;
  }

  // Refills the form from the record behind the list row. A DataEdit that holds a pending change
  // keeps its text, so the row being shown again does not wipe what is being typed. Editors that
  // are not DataEdits are left as they are.
  void setEditorData(QWidget *editor, const QModelIndex &index) const override {
    auto *card = static_cast<CardEditor *>(editor);
    GridView *view = m_cards->view();
    const int record = view->recordAt(index.row());
    for (const auto &f : card->fields)
      if (auto *de = dynamic_cast<DataEdit *>(f.editor); de && !de->hasPendingChange())
        de->setEditValue(view->value(record, f.column));
  }

  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override {
    auto *card = static_cast<CardEditor *>(editor);
    auto *m = static_cast<GridViewModel *>(model);
    // Every value is read before any is written: a written field makes the card show the row again.
    std::vector<std::pair<QModelIndex, QVariant>> changes;
    // A field is skipped when it is not a DataEdit, when its column has no model column, when the
    // column is read-only, or when the editor's commit refuses its text.
    for (const auto &f : card->fields) {
      auto *de = dynamic_cast<DataEdit *>(f.editor);
      const int col = m->columnOf(f.column);
      if (!de || col < 0 || !f.column->isEditable() || !de->commit())
        continue;
      const QModelIndex cell = m->index(index.row(), col);
      const QVariant now = de->editValue();
      const QVariant before = cell.data(Qt::EditRole);
      // A field whose value is unchanged is not written. Values are compared by keyText together
      // with validity, so a null value and an empty one still count as different.
      if (keyText(now) == keyText(before) && now.isValid() == before.isValid())
        continue;
      changes.emplace_back(cell, now);
    }
    for (const auto &[cell, value] : changes)
      m->setData(cell, value, Qt::EditRole);
  }

  void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                            const QModelIndex &) const override {
    // The editor is at least as tall as its own size hint, so a form taller than the painted card
    // spreads over the cards below it.
    QRect r = option.rect.adjusted(2, 2, -2, -2);
    r.setHeight(std::max(r.height(), editor->sizeHint().height()));
    editor->setGeometry(r);
  }

protected:
  // Walks up from the watched widget to the enclosing CardEditor. Events from anything outside a
  // card go to the base filter.
  bool eventFilter(QObject *object, QEvent *event) override {
    auto *w = qobject_cast<QWidget *>(object);
    CardEditor *card = nullptr;
    for (QWidget *p = w; p && !card; p = p->parentWidget())
      card = dynamic_cast<CardEditor *>(p);
    if (!card)
      return QStyledItemDelegate::eventFilter(object, event);
    if (event->type() == QEvent::KeyPress) {
      auto *k = static_cast<QKeyEvent *>(event);
      // While a lookup or date list is open, keys belong to it, so Escape and Enter close the list
      // and not the card.
      if (isDroppedDown(w))
        return false;
      if (k->key() == Qt::Key_Escape) {
        // Escape closes the card without writing it.
        Q_EMIT closeEditor(card, RevertModelCache);
        return true;
      }
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Enter goes to the next field; on the last one it writes the card.
        const auto &fields = card->fields;
        // i is the position of the field that got Enter. That field's editor commits its text
        // first, so the value is kept when the focus moves.
        size_t i = 0;
        while (i < fields.size() && fields[i].focus != w)
          ++i;
        if (auto *de = dynamic_cast<DataEdit *>(fields[std::min(i, fields.size() - 1)].editor))
          de->commit();
        // Looks for the next enabled field. For example, with fields 0 to 2 and field 1 disabled,
        // Enter in field 0 goes to field 2, and Enter in field 2 writes and closes the card.
        for (size_t j = i + 1; j < fields.size(); ++j)
          if (fields[j].editor->isEnabled()) {
            fields[j].focus->setFocus();
            return true;
          }
        Q_EMIT commitData(card);
        Q_EMIT closeEditor(card, NoHint);
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      // Leaving the card (not moving inside it, nor into an open list) writes it.
      QMetaObject::invokeMethod(
          this,
          [this, card = QPointer<QWidget>(card)] {
            // The check is queued so that the focus has settled on its new widget. The QPointer
            // makes it do nothing when the card was closed in the meantime, and focus still inside
            // the card (another field) keeps it open.
            if (!card)
              return;
            QWidget *f = QApplication::focusWidget();
            for (QWidget *p = f; p; p = p->parentWidget())
              if (p == card)
                return;
            Q_EMIT commitData(card);
            Q_EMIT closeEditor(card, NoHint);
          },
          Qt::QueuedConnection);
    }
    // Returns false so that keys and focus events still reach the field itself.
    return false;
  }

private:
  bool isDroppedDown(QWidget *w) const {
    // Walks up from the widget because the key may come from an inner part of a lookup or date
    // editor; the first such editor found decides.
    for (QWidget *p = w; p; p = p->parentWidget()) {
      if (auto *l = qobject_cast<LookupEditBase *>(p))
        return l->isDroppedDown();
      if (auto *d = qobject_cast<DBDateEdit *>(p))
        return d->isDroppedDown();
    }
    return false;
  }
  CardView *m_cards;
};

} // namespace

CardView::CardView(const QString &name, GridView *view, QWidget *parent)
    : QWidget(parent), m_view(view) {
  setObjectName(name);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  m_list = new QListView(this);
  m_list->setObjectName(name + QStringLiteral("Cards"));
  // LeftToRight flow with wrapping, uniform sizes and Adjust mode lays the cards out in rows that
  // reflow when the widget is resized.
  m_list->setViewMode(QListView::ListMode);
  m_list->setFlow(QListView::LeftToRight);
  m_list->setWrapping(true);
  m_list->setResizeMode(QListView::Adjust);
  m_list->setUniformItemSizes(true);
  m_list->setSpacing(4);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  // The list opens a card only on a double click or the edit key. Enter, Insert and Ctrl+Delete
  // are handled in eventFilter.
  m_list->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
  m_list->setItemDelegate(new CardDelegate(this));
  m_list->installEventFilter(this);
  layout->addWidget(m_list, 1);

  auto *bar = new QHBoxLayout;
  bar->setContentsMargins(2, 2, 2, 2);
  // Each button is named after the CardView plus a suffix and goes to the bar in the order it is
  // created.
  auto button = [this, bar, &name](const char *suffix, const char *text, const QString &hint) {
    auto *b = new QToolButton(this);
    b->setObjectName(name + QLatin1String(suffix));
    b->setText(QString::fromUtf8(text));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    bar->addWidget(b);
    return b;
  };
  m_append = button("Append", "+", QStringLiteral("Tambah kartu"));
  m_delete = button("Delete", "\u2212", QStringLiteral("Hapus kartu"));
  m_post = button("Post", "\u2713", QStringLiteral("Simpan kartu"));
  m_cancel = button("Cancel", "\u2715", QStringLiteral("Batalkan perubahan"));
  bar->addStretch(1);
  layout->addLayout(bar);
  connect(m_append, &QToolButton::clicked, this, [this] { appendCard(); });
  connect(m_delete, &QToolButton::clicked, this, [this] { deleteCard(); });
  // The open card is written before the post, then the post runs through guard.
  connect(m_post, &QToolButton::clicked, this, [this] {
    commitCard();
    if (db::Dataset *ds = m_view ? m_view->dataset() : nullptr)
      guard([ds] { ds->post(); });
  });
  connect(m_cancel, &QToolButton::clicked, this, [this] {
    if (db::Dataset *ds = m_view ? m_view->dataset() : nullptr)
      guard([ds] { ds->cancel(); });
  });

  // Without a view the list gets no model, and updateButtons leaves append, delete, post and
  // cancel disabled.
  if (view) {
    // Rows coming and going move the list's current row by itself; the dataset does not follow.
    QAbstractItemModel *m = view->model();
    // The about-to signals are connected before setModel, so the counter rises before the list's
    // own handlers run. The finished signals are connected after it, so the counter falls only
    // once the list has moved its current row.
    connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { ++m_modelChanging; });
    connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { ++m_modelChanging; });
    m_list->setModel(m);
    auto end = [this] {
      // When the last nested change ends, syncFromDataset is queued, so the current card is set
      // from the dataset after the model is consistent again.
      if (m_modelChanging > 0 && --m_modelChanging == 0)
        QMetaObject::invokeMethod(this, &CardView::syncFromDataset, Qt::QueuedConnection);
    };
    connect(m, &QAbstractItemModel::rowsRemoved, this, end);
    connect(m, &QAbstractItemModel::rowsInserted, this, end);
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
              // Ignores current-card changes made by syncFromDataset or by rows being added or
              // removed.
              if (m_syncing || m_modelChanging > 0 || !current.isValid() || !m_view)
                return;
              m_view->setFocusedRow(current.row());
              db::Dataset *ds = m_view->dataset();
              const int record = m_view->recordAt(current.row());
              // If the move fails inside guard, the list is put back on the dataset's record.
              if (ds && ds->isActive() && record >= 0 && record != ds->currentRow())
                if (!guard([ds, record] { ds->moveTo(record); }))
                  syncFromDataset();
              updateButtons();
            });
    connect(view, &GridView::rowsReset, this, &CardView::syncFromDataset);
    connect(view, &GridView::layoutChanged, m_list, [this] { m_list->doItemsLayout(); });
    // Runs at construction and again on datasetChanged. It removes the hook from the previous
    // dataset, and UniqueConnection keeps a rebind to the same dataset from connecting twice.
    auto bindDataset = [this] {
      if (m_dataset)
        m_dataset->onUpdateRecord.remove(m_updateRecordId);
      m_dataset = m_view->dataset();
      if (db::Dataset *ds = m_dataset) {
        connect(ds, &db::Dataset::currentRowChanged, this, &CardView::syncFromDataset,
                Qt::UniqueConnection);
        connect(ds, &db::Dataset::stateChanged, this, &CardView::updateButtons,
                Qt::UniqueConnection);
        // A post writes an open card first.
        m_updateRecordId = ds->onUpdateRecord.add([this](db::Dataset &) { commitCard(); });
      }
    };
    bindDataset();
    connect(view, &GridView::datasetChanged, this, bindDataset);
  }
  syncFromDataset();
}

// m_dataset is a QPointer, so a dataset that is already destroyed is skipped.
CardView::~CardView() {
  if (m_dataset)
    m_dataset->onUpdateRecord.remove(m_updateRecordId);
}

// doItemsLayout makes the list ask sizeHint again, so the new width applies to every card.
void CardView::setCardWidth(int width) {
  m_cardWidth = width;
  m_list->doItemsLayout();
}

// Also refreshes the buttons. It does nothing when the dataset's record has no row in the view or
// the list is already on that row.
void CardView::syncFromDataset() {
  updateButtons();
  db::Dataset *ds = m_view ? m_view->dataset() : nullptr;
  if (!ds || !ds->isActive())
    return;
  const int row = m_view->rowOfRecord(ds->currentRow());
  if (row < 0 || m_list->currentIndex().row() == row)
    return;
  // m_syncing keeps currentChanged from sending the move back to the dataset.
  m_syncing = true;
  m_list->setCurrentIndex(m_view->model()->index(row, 0));
  m_syncing = false;
}

void CardView::updateButtons() {
  db::Dataset *ds = m_view ? m_view->dataset() : nullptr;
  // Append and delete need an active, writable dataset and a view that allows editing; delete also
  // needs at least one row.
  const bool can = ds && ds->isActive() && !ds->isReadOnly() && m_view->editingAllowed();
  m_append->setEnabled(can && m_view->appendingAllowed());
  m_delete->setEnabled(can && m_view->deletingAllowed() && ds->rowCount() > 0);
  // Post and cancel depend only on whether the dataset is editing, not on the view's permissions.
  m_post->setEnabled(ds && ds->isEditing());
  m_cancel->setEnabled(ds && ds->isEditing());
}

bool CardView::editCard() {
  const QModelIndex i = m_list->currentIndex();
  if (!i.isValid() || !m_view || !m_view->editingAllowed())
    return false;
  // The list may refuse to open the editor, so success is whether an index widget now exists.
  m_list->edit(i);
  return m_list->indexWidget(i) != nullptr;
}

bool CardView::appendCard() {
  db::Dataset *ds = m_view ? m_view->dataset() : nullptr;
  if (!ds || !ds->isActive() || ds->isReadOnly() || !m_view->appendingAllowed() ||
      !m_view->editingAllowed())
    return false;
  // An open card is written before the append. syncFromDataset then moves the list to the new
  // record, and editCard opens it.
  commitCard();
  if (!guard([ds] { ds->append(); }))
    return false;
  syncFromDataset();
  return editCard();
}

void CardView::deleteCard() {
  db::Dataset *ds = m_view ? m_view->dataset() : nullptr;
  if (!ds || !ds->isActive() || ds->currentRow() < 0 || !m_view->deletingAllowed())
    return;
  // Confirmation and removal run together inside guard, so a failing remove is reported as the
  // other dataset calls are.
  guard([this, ds] {
    if (deletionConfirmed(*m_view))
      ds->remove();
  });
}

void CardView::commitCard() {
  const QModelIndex i = m_list->currentIndex();
  // Emits the delegate's own signals, which makes the list run setModelData and then close the
  // editor. Nothing happens when the current card has no open editor.
  if (QWidget *editor = i.isValid() ? m_list->indexWidget(i) : nullptr) {
    QAbstractItemDelegate *delegate = m_list->itemDelegate();
    Q_EMIT delegate->commitData(editor);
    Q_EMIT delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

bool CardView::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_list && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    // Enter opens the current card only when no editor is open on it; inside an open card, Enter
    // is handled by the delegate's filter.
    if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
        !m_list->indexWidget(m_list->currentIndex())) {
      editCard();
      return true;
    }
    if (k->key() == Qt::Key_Insert) {
      appendCard();
      return true;
    }
    if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier)) {
      deleteCard();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace ui
