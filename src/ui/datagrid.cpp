/*
 * Builds the DataGrid widget from a GridTable (a QTableView over the GridView's GridViewModel), a
 * GridHeader that draws band captions, column headers and a filter row of line edits, a footer bar
 * of summaries, a navigator bar, a find edit and a group-by label. The GridView holds the state:
 * header drags, resizes and clicks become calls on the view and its columns, and the view's
 * signals are applied back, with m_applying suppressing the echo. The table's current row, the
 * view's focused row and the dataset's current record follow one another, with m_syncing and
 * m_modelChanging marking moves that must not be passed on. An onUpdateRecord hook writes an open
 * cell editor before any record update. The grid also supplies rows, columns and footer texts for
 * printing and export.
 */
#include "ui/datagrid.h"

#include "db/dataset.h"
#include "ui/datagrid_parts.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridexport.h"
#include "ui/gridviewmodel.h"
#include "ui/guard.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

namespace {

// Returns the view's model as a GridViewModel, or null when no view is set; the code below checks
// for null before using it.
GridViewModel *viewModel(const DataGrid *grid) {
  return grid->view() ? static_cast<GridViewModel *>(grid->view()->model()) : nullptr;
}

} // namespace

// Asks for confirmation only when the view wants it; otherwise deletion is taken as confirmed.
bool deletionConfirmed(const GridView &view) {
  return !view.deletingConfirmation() || confirm(QStringLiteral("Hapus data ini?"));
}

// Copies the key, modifiers and text into a GridKey, which an onKeyDown handler may mark as
// handled.
GridKey gridKeyOf(const QKeyEvent &event) {
  GridKey k;
  k.key = event.key();
  k.modifiers = event.modifiers();
  k.text = event.text();
  return k;
}

// ================================================================================================
// The table

GridTable::GridTable(DataGrid *grid) : QTableView(grid), m_grid(grid) {
  // Whole rows are selected, one at a time. Tab navigation is off because the grid moves between
  // cells itself. applyOptions later replaces these edit triggers according to the view.
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed);
  setTabKeyNavigation(false);
  setWordWrap(false);
  setAlternatingRowColors(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The row number header is hidden, and its fixed section size is the row height that
  // applyOptions sets. The navigator also uses that height to work out a page.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Returns false only when the editor's commit or the dataset refuses the value. With no open
// editor, or once the editor is closed, it returns true. moveToNextCell and the onUpdateRecord
// hook stop on false.
bool GridTable::commitOpenEditor() {
  if (!isEditing())
    return true;
  const QPointer<QWidget> editor = indexWidget(currentIndex());
  if (!editor)
    return true;
  // DataEdit::commit lets the editor take and check its typed text before the model is written.
  if (auto *de = dynamic_cast<DataEdit *>(editor.data()); de && !de->commit())
    return false;
  // The commit may have opened a window; the editor may be closed or gone since.
  if (!editor || editor->isHidden()) // a released editor is hidden until it is freed
    return true;
  // commitData makes the delegate write the editor's value to the model. GridDelegate remembers
  // whether the dataset refused it.
  commitData(editor);
  if (auto *d = qobject_cast<GridDelegate *>(itemDelegate()); d && d->lastWriteRefused())
    return false; // the dataset said no: the cell stays in edit
  if (editor) {
    // The delegate stops watching the editor before closeEditor removes it.
    if (auto *d = qobject_cast<GridDelegate *>(itemDelegate()))
      d->stopWatchingInside(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  return true;
}

// Tab and Backtab go straight to keyPressEvent, so handleKey decides between moving to the next
// cell and moving the focus.
bool GridTable::event(QEvent *event) {
  // Tab belongs to the grid's own cell moving, not to the focus chain.
  if (event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      keyPressEvent(k);
      return true;
    }
  }
  return QTableView::event(event);
}

void GridTable::keyPressEvent(QKeyEvent *event) {
  // The grid's own keys come first; the table's default handling (arrows, paging, editing) runs
  // only when the grid did not accept the key.
  m_grid->keyPressed(event);
  if (!event->isAccepted())
    QTableView::keyPressEvent(event);
}

void GridTable::mousePressEvent(QMouseEvent *event) {
  // The expander of a group row is an 18-pixel zone indented by 16 pixels per level. On a level 1
  // row whose cell starts at 0, a click at x = 20 gives 4 and toggles the group, while a click at
  // x = 40 gives 24 and is a normal press.
  const QModelIndex index = indexAt(event->position().toPoint());
  GridView *view = m_grid->view();
  if (view && index.isValid() && view->rowKind(index.row()) == GridView::RowKind::Group &&
      event->button() == Qt::LeftButton) {
    const int level = view->groupLevel(index.row());
    const QRect r = visualRect(index);
    const int x = event->position().toPoint().x() - r.left() - level * 16;
    if (x >= 0 && x < 18) {
      view->setGroupExpanded(index.row(), !view->isGroupExpanded(index.row()));
      return;
    }
  }
  QTableView::mousePressEvent(event);
}

void GridTable::mouseDoubleClickEvent(QMouseEvent *event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  GridView *view = m_grid->view();
  if (!view || !index.isValid()) {
    QTableView::mouseDoubleClickEvent(event);
    return;
  }
  // A double click on a group row toggles it. On a data row it runs onCellDblClick through guard
  // when one is set, otherwise it opens the cell's editor if the cell is editable;
  // cellDoubleClicked is emitted either way.
  if (view->rowKind(index.row()) == GridView::RowKind::Group) {
    view->setGroupExpanded(index.row(), !view->isGroupExpanded(index.row()));
    return;
  }
  auto *column = viewModel(m_grid)->columnAt(index.column());
  if (view->onCellDblClick) {
    guard([view, column] { view->onCellDblClick(column); });
  } else if (index.flags() & Qt::ItemIsEditable) {
    edit(index, AllEditTriggers, event);
  }
  Q_EMIT m_grid->cellDoubleClicked(column);
}

void GridTable::paintEvent(QPaintEvent *event) {
  QTableView::paintEvent(event);
  GridView *view = m_grid->view();
  // The view's emptyText is drawn only when the model has no rows and the text is not empty.
  if (view && model() && model()->rowCount() == 0 && !view->emptyText().isEmpty()) {
    QPainter p(viewport());
    p.setPen(palette().color(QPalette::PlaceholderText));
    p.drawText(viewport()->rect().adjusted(8, 8, -8, -8), Qt::AlignHCenter | Qt::AlignTop,
               view->emptyText());
  }
}

void GridTable::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  QTableView::currentChanged(current, previous);
  // Changes made while syncing or while rows come and go are only passed to the base class.
  if (!current.isValid() || m_grid->m_syncing || m_grid->m_modelChanging > 0)
    return;
  GridView *view = m_grid->view();
  if (!view)
    return;
  m_grid->m_focusColumn = current.column();
  // A column the focus skips hands it on to the nearest one that takes it.
  GridViewModel *m = viewModel(m_grid);
  // When a column does not take focus, the nearest focusable column to the right is used, else the
  // nearest to the left. With columns 0 to 3 where 2 and 3 skip focus, landing on 3 moves to 1.
  // The move is queued because it is made from inside currentChanged.
  if (GridColumn *c = m->columnAt(current.column()); c && !c->isFocusable()) {
    int target = -1;
    for (int i = current.column() + 1; i < m->columnCount() && target < 0; ++i)
      if (m->columnAt(i)->isFocusable())
        target = i;
    for (int i = current.column() - 1; i >= 0 && target < 0; --i)
      if (m->columnAt(i)->isFocusable())
        target = i;
    if (target >= 0) {
      const QModelIndex to = m->index(current.row(), target);
      QMetaObject::invokeMethod(
          this,
          [this, to] {
            if (to.isValid())
              setCurrentIndex(to);
          },
          Qt::QueuedConnection);
    }
  }
  // A move within the same row only changes the column, so the view and the dataset are left
  // alone.
  if (current.row() == previous.row() && previous.isValid())
    return;
  // m_syncing makes viewRowFocused ignore the focusedRowChanged that this triggers.
  m_grid->m_syncing = true;
  view->setFocusedRow(current.row());
  m_grid->m_syncing = false;
  db::Dataset *ds = view->dataset();
  const int record = view->recordAt(current.row());
  // The dataset follows only when syncing is on, the dataset is active, the row has a record and
  // that record is not already current.
  if (!m_grid->syncWithDataset() || !ds || !ds->isActive() || record < 0 ||
      record == ds->currentRow())
    return;
  // moved needs both a successful call in guard and the dataset actually landing on the record.
  const bool moved = guard([ds, record] { ds->moveTo(record); }) && ds->currentRow() == record;
  if (!moved) {
    // The row being left could not be written: the focus stays on it.
    const int back = view->rowOfRecord(ds->currentRow());
    if (back >= 0)
      QMetaObject::invokeMethod(
          this,
          [this, back, col = current.column()] {
            m_grid->m_syncing = true;
            setCurrentIndex(model()->index(back, col));
            m_grid->view()->setFocusedRow(back);
            m_grid->m_syncing = false;
          },
          Qt::QueuedConnection);
  }
}

// ================================================================================================
// The header: band captions above the column headers, the filter row below them

GridHeader::GridHeader(DataGrid *grid, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_grid(grid) {
  // Sections are movable, but DataGrid undoes every drag and asks the view to move the column
  // instead.
  setSectionsClickable(true);
  setSectionsMovable(true);
  setHighlightSections(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  setDefaultAlignment(Qt::AlignCenter);
  setMinimumSectionSize(8);
}

// The band strip is present only when the view is banded and has bands. sizeHint adds the three
// strips: with a 16-pixel font, 24 + 26 + 26 = 76 pixels.
int GridHeader::bandHeight() const {
  GridView *v = m_grid->view();
  if (!v || !v->isBanded() || v->bandCount() == 0)
    return 0;
  return fontMetrics().height() + 8;
}

int GridHeader::columnHeight() const {
  GridView *v = m_grid->view();
  // Without a view the column strip keeps its height; it is zero only when a view hides its
  // header.
  return v && !v->headerVisible() ? 0 : fontMetrics().height() + 10;
}

int GridHeader::filterHeight() const {
  GridView *v = m_grid->view();
  return v && v->filterRowVisible() ? fontMetrics().height() + 10 : 0;
}

QSize GridHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  s.setHeight(bandHeight() + columnHeight() + filterHeight());
  return s;
}

// The column strip is the band between the band captions above and the filter row below.
bool GridHeader::inColumnArea(const QPoint &pos) const {
  return pos.y() >= bandHeight() && pos.y() < bandHeight() + columnHeight();
}

// Returns the band of the column under the x position, or -1 when the point is below the band
// strip or no column is there.
int GridHeader::bandAt(const QPoint &pos) const {
  GridView *v = m_grid->view();
  if (!v || pos.y() >= bandHeight())
    return -1;
  const int logical = logicalIndexAt(pos.x());
  GridViewModel *m = viewModel(m_grid);
  const GridColumn *c = m ? m->columnAt(logical) : nullptr;
  return c ? c->bandIndex() : -1;
}

// Draws only the column strip of a section, starting below the band strip, so paintEvent can draw
// band captions and the filter row around it.
void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const {
  GridViewModel *m = viewModel(m_grid);
  const GridColumn *c = m ? m->columnAt(logicalIndex) : nullptr;
  const QRect area(rect.left(), bandHeight(), rect.width(), columnHeight());
  if (!c || area.height() <= 0)
    return;
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = area;
  opt.section = logicalIndex;
  opt.text = c->caption();
  opt.textAlignment = c->headerTextAlignment() | Qt::AlignVCenter;
  // An Ascending column shows the style's SortDown indicator and a Descending one SortUp; a
  // grouped column shows none.
  opt.sortIndicator = c->sortOrder() == GridColumn::Ascending    ? QStyleOptionHeader::SortDown
                      : c->sortOrder() == GridColumn::Descending ? QStyleOptionHeader::SortUp
                                                                 : QStyleOptionHeader::None;
  if (c->groupIndex() >= 0)
    opt.sortIndicator = QStyleOptionHeader::None;
  opt.position = QStyleOptionHeader::Middle;
  painter->save();
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  painter->restore();
}

void GridHeader::paintEvent(QPaintEvent *event) {
  QHeaderView::paintEvent(event);
  GridView *v = m_grid->view();
  GridViewModel *m = viewModel(m_grid);
  if (!v || !m)
    return;
  QPainter p(viewport());
  const int bh = bandHeight();
  // Each run of adjacent columns with the same bandIndex gets one caption as wide as the run.
  // Bands [0, 0, 1] give band 0 over columns 0 and 1 and band 1 over column 2.
  if (bh > 0) {
    // One caption over the run of columns of each band.
    int i = 0;
    const int n = m->columnCount();
    while (i < n) {
      const int band = m->columnAt(i)->bandIndex();
      int j = i;
      int width = sectionSize(i);
      while (j + 1 < n && m->columnAt(j + 1)->bandIndex() == band)
        width += sectionSize(++j);
      QStyleOptionHeader opt;
      initStyleOption(&opt);
      opt.rect = QRect(sectionViewportPosition(i), 0, width, bh);
      opt.text = v->band(band) ? v->band(band)->caption() : QString();
      opt.textAlignment = Qt::AlignCenter;
      opt.position = QStyleOptionHeader::Middle;
      style()->drawControl(QStyle::CE_Header, &opt, &p, this);
      i = j + 1;
    }
  }
  const int fh = filterHeight();
  if (fh > 0 && count() > 0) {
    // The filter strip is filled with the base colour up to the right edge of the last section,
    // and the line edits sit on top of it.
    const int right = sectionViewportPosition(count() - 1) + sectionSize(count() - 1);
    p.fillRect(QRect(0, bh + columnHeight(), right, fh), palette().base());
  }
}

void GridHeader::mousePressEvent(QMouseEvent *event) {
  if (!inColumnArea(event->position().toPoint())) {
    // Presses in the band or filter strips are accepted and dropped, so they neither sort nor
    // start a drag or a resize.
    event->accept(); // band captions and the filter row are no column headers
    return;
  }
  QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent *event) {
  if (!inColumnArea(event->position().toPoint())) {
    event->accept();
    return;
  }
  QHeaderView::mouseDoubleClickEvent(event);
}

void GridHeader::resizeEvent(QResizeEvent *event) {
  QHeaderView::resizeEvent(event);
  placeFilterEditors();
}

// Deletes every filter edit and makes one per model column in model order, so edit i sits over
// section i. It is called whenever options or the layout change.
void GridHeader::rebuildFilterEditors() {
  for (auto &[column, editor] : m_editors)
    delete editor;
  m_editors.clear();
  GridView *v = m_grid->view();
  GridViewModel *m = viewModel(m_grid);
  if (!v || !m || !v->filterRowVisible())
    return;
  bool hinted = false;
  for (int i = 0; i < m->columnCount(); ++i) {
    GridColumn *c = m->columnAt(i);
    auto *e = new QLineEdit(this);
    e->setObjectName(m_grid->objectName() + QStringLiteral("Filter") + c->fieldName());
    e->setText(c->filterRowText());
    e->setFrame(false);
    e->setToolTip(v->filterRowHint());
    // Only the first column that is not a row-number column and is wide enough (hint width + 12 ≤
    // column width) shows the hint as a placeholder; every edit has it as a tooltip.
    if (!hinted && !c->isRowNumber() &&
        e->fontMetrics().horizontalAdvance(v->filterRowHint()) + 12 <= c->width()) {
      e->setPlaceholderText(v->filterRowHint());
      hinted = true;
    }
    if (c->isRowNumber())
      e->setEnabled(false);
    // The QPointer keeps an edit from writing to a column that has been deleted.
    QPointer<GridColumn> guarded(c);
    connect(e, &QLineEdit::textChanged, this, [guarded](const QString &text) {
      if (guarded)
        guarded->setFilterRowText(text);
    });
    e->show();
    m_editors.emplace_back(c, e);
  }
  placeFilterEditors();
}

void GridHeader::placeFilterEditors() {
  // Places each edit 1 pixel inside its section in the filter strip and hides the edits beyond the
  // header's count. It runs on resize, scroll, section resize and show.
  const int top = bandHeight() + columnHeight();
  const int h = filterHeight();
  for (size_t i = 0; i < m_editors.size(); ++i) {
    QLineEdit *e = m_editors[i].second;
    const int logical = int(i);
    if (logical >= count()) {
      e->hide();
      continue;
    }
    e->setGeometry(sectionViewportPosition(logical) + 1, top + 1, sectionSize(logical) - 2, h - 2);
    e->show();
  }
}

// Returns null when the column has no filter edit, for example when the filter row is off.
QLineEdit *GridHeader::editorFor(const GridColumn *column) const {
  for (const auto &[c, e] : m_editors)
    if (c == column)
      return e;
  return nullptr;
}

// ================================================================================================
// The footer

GridFooterBar::GridFooterBar(DataGrid *grid) : QWidget(grid), m_grid(grid) {
  setObjectName(grid->objectName() + QStringLiteral("Footer"));
}

// The footer is one text line tall plus 10 pixels; its width comes from the layout.
QSize GridFooterBar::sizeHint() const {
  return QSize(100, fontMetrics().height() + 10);
}

void GridFooterBar::paintEvent(QPaintEvent *) {
  GridView *v = m_grid->view();
  GridViewModel *m = viewModel(m_grid);
  if (!v || !m)
    return;
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  // left is where the table's viewport starts, relative to the footer, so footer cells line up
  // with the table's columns. The clip keeps columns scrolled out of view from drawing beyond it.
  const int left = m_grid->table()->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
  p.setClipRect(QRect(left, 0, m_grid->table()->viewport()->width(), height()));
  for (int i = 0; i < m->columnCount(); ++i) {
    const GridColumn *c = m->columnAt(i);
    const QRect cell(left + m_grid->sectionPosition(i), 1, m_grid->sectionWidth(i), height() - 2);
    // A column without a summary leaves its part of the footer empty and unframed.
    if (c->footerSummary().kind == SummaryKind::None)
      continue;
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(cell.adjusted(1, 1, -2, -2));
    p.setPen(palette().color(QPalette::WindowText));
    const Qt::Alignment align = c->cellAlignment() | Qt::AlignVCenter;
    // Elided on the left so the end of a long number stays visible.
    p.drawText(cell.adjusted(4, 0, -4, 0), int(align),
               p.fontMetrics().elidedText(v->footerText(c), Qt::ElideLeft, cell.width() - 8));
  }
}

// ================================================================================================
// The navigator

namespace {
// One entry per standard button, in the order of the GridView::Nav numbers; SP_CustomBase marks a
// button that shows text instead of an icon.
struct NavLook {
  QStyle::StandardPixmap icon;
  const char *text;
  const char *hint;
};
const NavLook kNav[GridView::NavButtonCount] = {
    {QStyle::SP_MediaSkipBackward, "", "Data pertama"},
    {QStyle::SP_MediaSeekBackward, "", "Halaman sebelumnya"},
    {QStyle::SP_ArrowLeft, "", "Data sebelumnya"},
    {QStyle::SP_ArrowRight, "", "Data berikutnya"},
    {QStyle::SP_MediaSeekForward, "", "Halaman berikutnya"},
    {QStyle::SP_MediaSkipForward, "", "Data terakhir"},
    {QStyle::SP_CustomBase, "+", "Sisipkan data"},
    {QStyle::SP_CustomBase, "++", "Tambah data"},
    {QStyle::SP_CustomBase, "\u2212", "Hapus data"},
    {QStyle::SP_CustomBase, "\u270e", "Ubah data"},
    {QStyle::SP_CustomBase, "\u2713", "Simpan perubahan"},
    {QStyle::SP_CustomBase, "\u2715", "Batalkan perubahan"},
    {QStyle::SP_BrowserReload, "", "Refresh"},
};
} // namespace

GridNavigator::GridNavigator(DataGrid *grid) : QWidget(grid), m_grid(grid) {
  setObjectName(grid->objectName() + QStringLiteral("Navigator"));
  auto *layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->setSpacing(1);
  // The standard buttons are created first, so button i is the one for Nav number i. The info
  // label and the stretch come after them.
  for (int i = 0; i < GridView::NavButtonCount; ++i) {
    QToolButton *b = newButton(QString::fromUtf8(kNav[i].hint));
    if (kNav[i].icon != QStyle::SP_CustomBase)
      b->setIcon(style()->standardIcon(kNav[i].icon));
    else
      b->setText(QString::fromUtf8(kNav[i].text));
    layout->addWidget(b);
  }
  m_info = new QLabel(this);
  m_info->setObjectName(objectName() + QStringLiteral("Info"));
  m_info->setMinimumWidth(90);
  m_info->setAlignment(Qt::AlignCenter);
  layout->addWidget(m_info);
  layout->addStretch(1);
}

QToolButton *GridNavigator::newButton(const QString &hint) {
  // number is the button's position in m_buttons; it also names the button and is what click
  // receives.
  const int number = int(m_buttons.size());
  auto *b = new QToolButton(this);
  b->setObjectName(objectName() + QString::number(number));
  b->setAutoRaise(true);
  b->setFocusPolicy(Qt::NoFocus);
  b->setToolTip(hint);
  connect(b, &QToolButton::clicked, this, [this, number] { click(number); });
  m_buttons << b;
  return b;
}

int GridNavigator::addButton(const QString &hint, const QIcon &icon, const QString &text) {
  const int number = int(m_buttons.size());
  QToolButton *b = newButton(hint);
  if (!icon.isNull())
    b->setIcon(icon);
  // Falls back to the hint as the text when neither a text nor an icon is given.
  b->setText(text.isEmpty() && icon.isNull() ? hint : text);
  // After the standard buttons and the extra ones before it, before the info panel.
  static_cast<QHBoxLayout *>(layout())->insertWidget(number, b);
  return number;
}

QToolButton *GridNavigator::button(int number) const {
  return number >= 0 && number < m_buttons.size() ? m_buttons[number] : nullptr;
}

void GridNavigator::click(int number) {
  // onButtonClick may set handled to skip the standard action. Buttons added with addButton
  // (number ≥ NavButtonCount) have only the handler. Any failure is caught by guard, and the
  // buttons are refreshed afterwards.
  guard([this, number] {
    bool handled = false;
    if (onButtonClick)
      onButtonClick(number, handled);
    if (!handled && number < GridView::NavButtonCount)
      standardAction(number);
  });
  update();
}

void GridNavigator::standardAction(int number) {
  GridView *v = m_grid->view();
  if (!v)
    return;
  db::Dataset *ds = v->dataset();
  // A page is the number of rows the viewport can show, at least 1: a 400-pixel viewport with
  // 24-pixel rows gives 16.
  const int page =
      std::max(1, m_grid->table()->viewport()->height() /
                      std::max(1, m_grid->table()->verticalHeader()->defaultSectionSize()));
  auto focusRow = [this, v](int row) {
    if (v->rowCount() == 0)
      return;
    // Row numbers are clamped to the rows there are: from row 5, Prior Page with a page of 16
    // gives -11 and goes to row 0.
    row = std::clamp(row, 0, v->rowCount() - 1);
    m_grid->focusCell(row, m_grid->focusedColumn());
  };
  switch (number) {
  case GridView::NavFirst:
    focusRow(0);
    break;
  case GridView::NavPriorPage:
    focusRow(v->focusedRow() - page);
    break;
  case GridView::NavPrior:
    focusRow(v->focusedRow() - 1);
    break;
  case GridView::NavNext:
    focusRow(v->focusedRow() + 1);
    break;
  case GridView::NavNextPage:
    focusRow(v->focusedRow() + page);
    break;
  case GridView::NavLast:
    focusRow(v->rowCount() - 1);
    break;
  case GridView::NavInsert:
    // Insert, append and post write an open cell editor before the dataset call.
    if (ds && v->insertingAllowed()) {
      m_grid->commitEditor();
      ds->insert();
    }
    break;
  case GridView::NavAppend:
    if (ds && v->appendingAllowed()) {
      m_grid->commitEditor();
      ds->append();
    }
    break;
  case GridView::NavDelete:
    // Delete needs a current record and the operator's confirmation when the view asks for it.
    if (ds && v->deletingAllowed() && ds->currentRow() >= 0 && deletionConfirmed(*v))
      ds->remove();
    break;
  case GridView::NavEdit:
    if (ds && v->editingAllowed())
      ds->edit();
    break;
  case GridView::NavPost:
    if (ds) {
      m_grid->commitEditor();
      ds->post();
    }
    break;
  case GridView::NavCancel:
    if (ds)
      ds->cancel();
    break;
  case GridView::NavRefresh:
    if (ds && ds->isActive())
      ds->refresh();
    break;
  default:
    break;
  }
}

QString GridNavigator::infoText() const {
  return m_info->text();
}

void GridNavigator::update() {
  GridView *v = m_grid->view();
  if (!v)
    return;
  // Bit i of the mask shows button i: a mask of 0b111 shows only First, Prior Page and Prior.
  const int mask = v->navigatorButtons();
  for (int i = 0; i < GridView::NavButtonCount; ++i)
    m_buttons[i]->setVisible(mask & (1 << i));
  db::Dataset *ds = v->dataset();
  const bool active = ds && ds->isActive();
  const bool editing = active && ds->isEditing();
  // canWrite implies an active dataset, so ds is not null wherever it is read.
  const bool canWrite = active && !ds->isReadOnly() && v->editingAllowed();
  m_buttons[GridView::NavInsert]->setEnabled(canWrite && v->insertingAllowed());
  m_buttons[GridView::NavAppend]->setEnabled(canWrite && v->appendingAllowed());
  m_buttons[GridView::NavDelete]->setEnabled(canWrite && v->deletingAllowed() &&
                                             ds->rowCount() > 0);
  m_buttons[GridView::NavEdit]->setEnabled(canWrite && !editing);
  m_buttons[GridView::NavPost]->setEnabled(editing);
  m_buttons[GridView::NavCancel]->setEnabled(editing);
  m_buttons[GridView::NavRefresh]->setEnabled(active);
  m_info->setVisible(v->navigatorInfoPanel());
  // Shows the position (ordinal + 1) out of recordCount; with no focused row the position is 0.
  const int ordinal = v->ordinalAt(v->focusedRow());
  QString info =
      QStringLiteral("Data %1 dari %2").arg(ordinal < 0 ? 0 : ordinal + 1).arg(v->recordCount());
  if (active && ds->isLoading())
    info += QStringLiteral(" (memuat...)");
  m_info->setText(info);
}

// ================================================================================================
// The grid

namespace {

// The name an export takes: the window's caption (the list's name), else the grid's.
QString exportName(const DataGrid *grid) {
  for (const QWidget *w = grid; w; w = w->parentWidget())
    if (!w->windowTitle().isEmpty())
      return w->windowTitle();
  return grid->objectName();
}

// The export entries close every grid's menu, after what the window adds to it.
void addExportEntries(DataGrid *grid, QMenu *menu) {
  // The entries are found by object name among the menu's direct children, so they are made once
  // per menu and reused. Removing and adding them again puts them last, after whatever the window
  // added in popupMenuRequested.
  static const char *const names[] = {"actEksporSeparator", "actEksporExcel", "actEksporCSV"};
  QList<QAction *> entries;
  for (const char *name : names)
    if (auto *a = menu->findChild<QAction *>(QLatin1String(name), Qt::FindDirectChildrenOnly))
      entries << a;
  if (entries.isEmpty()) {
    QAction *separator = new QAction(menu);
    separator->setSeparator(true);
    entries << separator;
    const auto add = [grid, menu, &entries](const QString &text, GridExport::Format format) {
      auto *a = new QAction(text, menu);
      // Each export runs inside guard, with the grid as the parent of any dialog.
      QObject::connect(a, &QAction::triggered, grid,
              [grid, format] { guard([&] { exportGridAsked(*grid, format, grid); }); });
      entries << a;
    };
    add(QStringLiteral("Ekspor ke Excel\u2026"), GridExport::Xlsx);
    add(QStringLiteral("Ekspor ke CSV\u2026"), GridExport::Csv);
    // Names are given in creation order, which is the separator, then Excel, then CSV.
    for (int i = 0; i < entries.size(); ++i)
      entries[i]->setObjectName(QLatin1String(names[i]));
  }
  for (QAction *a : entries)
    menu->removeAction(a);
  // A separator only between the window's own entries and these.
  entries[0]->setVisible(!menu->actions().isEmpty());
  menu->addActions(entries);
}

} // namespace

void exportGridAsked(DataGrid &grid, GridExport::Format format, QWidget *parent) {
  if (GridView *view = grid.view())
    exportGridAsked(*view, format, exportName(&grid), parent);
}

std::function<void(bool excel, QWidget *parent)> gridExporter(DataGrid &grid) {
  QPointer<DataGrid> g(&grid);
  // The returned function does nothing once the grid has been destroyed.
  return [g](bool excel, QWidget *parent) {
    if (g)
      guard([&] { exportGridAsked(*g, excel ? GridExport::Xlsx : GridExport::Csv, parent); });
  };
}

DataGrid::DataGrid(const QString &name, GridView *view, QWidget *parent) : QWidget(parent) {
  setObjectName(name);
  // From top to bottom: group-by label, find edit, table with its GridHeader, footer, navigator.
  // The table is the focus proxy.
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  m_groupBox = new QLabel(this);
  m_groupBox->setObjectName(name + QStringLiteral("GroupBox"));
  m_groupBox->setContentsMargins(6, 4, 6, 4);
  m_groupBox->setAutoFillBackground(true);
  layout->addWidget(m_groupBox);

  m_findEdit = new QLineEdit(this);
  m_findEdit->setObjectName(name + QStringLiteral("FindPanel"));
  m_findEdit->setClearButtonEnabled(true);
  layout->addWidget(m_findEdit);
  // Find text goes to the view unless the grid is setting the edit itself (m_applying).
  connect(m_findEdit, &QLineEdit::textChanged, this, [this](const QString &text) {
    if (m_view && !m_applying)
      guard([this, text] { m_view->setFindText(text); });
  });

  m_table = new GridTable(this);
  m_table->setObjectName(name + QStringLiteral("Table"));
  m_header = new GridHeader(this, m_table);
  m_table->setHorizontalHeader(m_header);
  m_table->setItemDelegate(new GridDelegate(this));
  layout->addWidget(m_table, 1);
  setFocusProxy(m_table);

  m_footer = new GridFooterBar(this);
  layout->addWidget(m_footer);
  m_navigator = new GridNavigator(this);
  layout->addWidget(m_navigator);
  m_popupMenu = new QMenu(this);
  m_popupMenu->setObjectName(name + QStringLiteral("PopupMenu"));

  // Filter edits and the footer follow any resize. A resize made by the operator is stored as the
  // column's width, and m_applying keeps the columnChanged reply from resizing the section again.
  connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    m_header->placeFilterEditors();
    m_footer->update();
    if (m_applying || !m_view)
      return;
    if (GridColumn *c = viewModel(this)->columnAt(logical)) {
      m_applying = true;
      c->setWidth(size);
      m_applying = false;
    }
  });
  connect(m_header, &QHeaderView::sectionMoved, this, [this](int, int from, int to) {
    if (m_applying || !m_view)
      return;
    m_applying = true;
    // The drag is undone at once, and the move is then asked of the view, whose layoutChanged
    // reorders the sections. Moving right adds one to the target: a drag from 1 to 3 calls
    // moveVisibleColumn(1, 4).
    m_header->moveSection(to, from); // the view decides the order
    m_applying = false;
    GridColumn *c = viewModel(this)->columnAt(from);
    if (!c || !m_view->columnMovingAllowed() || !c->movingAllowed())
      return;
    m_view->moveVisibleColumn(from, to > from ? to + 1 : to);
  });
  connect(m_header, &QHeaderView::sectionClicked, this, [this](int logical) {
    if (!m_view || !m_view->sortingAllowed())
      return;
    GridColumn *c = viewModel(this)->columnAt(logical);
    if (!c || !c->sortingAllowed())
      return;
    commitEditor();
    // Ctrl+click calls sortBy with NoSort. A plain click sorts ascending, or descending when the
    // column is already ascending. The third argument is true when Shift is held.
    const bool ctrl = QApplication::keyboardModifiers() & Qt::ControlModifier;
    if (ctrl)
      m_view->sortBy(c, GridColumn::NoSort, true);
    else
      m_view->sortBy(c,
                     c->sortOrder() == GridColumn::Ascending ? GridColumn::Descending
                                                             : GridColumn::Ascending,
                     QApplication::keyboardModifiers() & Qt::ShiftModifier);
  });
  connect(m_header, &QHeaderView::customContextMenuRequested, this, &DataGrid::headerMenu);
  connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    m_header->placeFilterEditors();
    m_footer->update();
  });
  // The window fills the menu through popupMenuRequested, the export entries are added last, and
  // the menu is shown only if it has actions.
  connect(m_table, &QTableView::customContextMenuRequested, this, [this](const QPoint &pos) {
    Q_EMIT popupMenuRequested(m_popupMenu);
    addExportEntries(this, m_popupMenu);
    if (!m_popupMenu->isEmpty())
      m_popupMenu->popup(m_table->viewport()->mapToGlobal(pos));
  });
  // setView runs last, once every part exists, because it applies options and layout to all of
  // them.
  setView(view);
}

// Removes the update hook from a dataset that still exists.
DataGrid::~DataGrid() {
  if (m_dataset)
    m_dataset->onUpdateRecord.remove(m_updateRecordId);
}

QTableView *DataGrid::table() const {
  return m_table;
}

QLineEdit *DataGrid::filterRowEditor(const GridColumn *column) const {
  return m_header->editorFor(column);
}

void DataGrid::setView(GridView *view) {
  // Setting the same view again does nothing; setting null again still resets the state.
  if (m_view == view && view)
    return;
  // An open editor is written against the old view before the switch.
  if (m_table->isEditing())
    m_table->commitOpenEditor();
  for (const auto &c : std::as_const(m_viewConnections))
    disconnect(c);
  m_viewConnections.clear();
  m_viewBound = false;
  m_modelChanging = 0;
  m_printedValid = false;
  m_view = view;
  // While rows come and go the table moves its current row by itself: that is no move of the
  // operator's, and the dataset (in the middle of the change) must not follow it. The marks are
  // connected around the table's own handlers: set before them, cleared after them.
  QAbstractItemModel *m = view ? view->model() : nullptr;
  auto begin = [this] { ++m_modelChanging; };
  auto end = [this] {
    if (m_modelChanging > 0 && --m_modelChanging == 0)
      QMetaObject::invokeMethod(
          this, [this] { syncCurrentFromView(); }, Qt::QueuedConnection);
  };
  if (m) {
    m_viewConnections << connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, this, begin);
    m_viewConnections << connect(m, &QAbstractItemModel::rowsAboutToBeInserted, this, begin);
  }
  m_table->setModel(m);
  if (m) {
    m_viewConnections << connect(m, &QAbstractItemModel::rowsRemoved, this, end);
    m_viewConnections << connect(m, &QAbstractItemModel::rowsInserted, this, end);
  }
  bindView();
}

// Runs from setView and on datasetChanged. Dataset connections and the hook are always rebuilt,
// while view connections are made once per view (m_viewBound).
void DataGrid::bindView() {
  for (const auto &c : std::as_const(m_dataConnections))
    disconnect(c);
  m_dataConnections.clear();
  if (m_dataset)
    m_dataset->onUpdateRecord.remove(m_updateRecordId);
  m_dataset = nullptr;
  if (!m_view) {
    applyOptions();
    return;
  }
  if (!m_viewBound) {
    m_viewBound = true;
    m_viewConnections << connect(m_view, &GridView::layoutChanged, this, &DataGrid::applyLayout);
    m_viewConnections << connect(m_view, &GridView::columnChanged, this, [this](GridColumn *c) {
      // A width change from the view is applied to its section unless the change started in the
      // header itself.
      const int i = viewModel(this)->columnOf(c);
      if (i >= 0 && !m_applying) {
        m_applying = true;
        m_header->resizeSection(i, c->width());
        m_applying = false;
      }
      m_header->viewport()->update();
      m_footer->update();
    });
    m_viewConnections << connect(m_view, &GridView::optionsChanged, this, &DataGrid::applyOptions);
    // Any of these signals makes the printed rows be fetched again on the next rowCount.
    for (auto signal :
         {&GridView::rowsReset, &GridView::summariesChanged, &GridView::layoutChanged})
      m_viewConnections << connect(m_view, signal, this, [this] { m_printedValid = false; });
    m_viewConnections << connect(m_view, &GridView::rowsReset, this, [this] {
      syncCurrentFromView();
      updateFooter();
      prepareFindPanel();
    });
    m_viewConnections << connect(m_view, &GridView::summariesChanged, this,
                                 &DataGrid::updateFooter);
    m_viewConnections << connect(m_view, &GridView::focusedRowChanged, this,
                                 &DataGrid::viewRowFocused);
    // Mirrors the view's find text and filter row texts into the edits. QSignalBlocker keeps
    // setText from calling setFilterRowText again, and m_applying does the same for the find edit.
    m_viewConnections << connect(m_view, &GridView::filterChanged, this, [this] {
      if (m_findEdit->text() != m_view->findText()) {
        m_applying = true;
        m_findEdit->setText(m_view->findText());
        m_applying = false;
      }
      for (GridColumn *c : m_view->columns())
        if (QLineEdit *e = m_header->editorFor(c); e && e->text() != c->filterRowText()) {
          const QSignalBlocker block(e);
          e->setText(c->filterRowText());
        }
    });
    m_viewConnections << connect(m_view, &GridView::datasetChanged, this, &DataGrid::bindView);
    // A destroyed view is unbound as if null had been set.
    m_viewConnections << connect(m_view, &QObject::destroyed, this, [this] { setView(nullptr); });
  }
  m_dataset = m_view->dataset();
  if (m_dataset) {
    m_dataConnections << connect(m_dataset, &db::Dataset::currentRowChanged, this,
                                 &DataGrid::datasetMoved);
    m_dataConnections << connect(m_dataset, &db::Dataset::stateChanged, this,
                                 [this] { m_navigator->update(); });
    m_dataConnections << connect(m_dataset, &db::Dataset::loadingChanged, this,
                                 [this] { m_navigator->update(); });
    // The hook runs before a record update. When the open editor's value is refused, db::Abort
    // stops the update and the cell stays in edit.
    m_updateRecordId = m_dataset->onUpdateRecord.add([this](db::Dataset &) {
      if (!m_table->commitOpenEditor())
        throw db::Abort();
    });
  }
  applyOptions();
  applyLayout();
}

void DataGrid::applyOptions() {
  GridView *v = m_view;
  // m_applying keeps the find edit's setText and section changes from being sent back to the view.
  m_applying = true;
  m_findEdit->setVisible(v && v->findPanelVisible());
  if (v) {
    m_findEdit->setPlaceholderText(v->findPanelHint());
    if (m_findEdit->text() != v->findText())
      m_findEdit->setText(v->findText());
  }
  m_footer->setVisible(v && v->footerVisible());
  m_navigator->setVisible(v && v->navigatorVisible());
  m_table->setShowGrid(!v || v->gridLines());
  m_header->setVisible(headerShown());
  // A row height of 0 or less on the view means the font height plus 8 pixels.
  const int rowHeight = v && v->rowHeight() > 0 ? v->rowHeight() : fontMetrics().height() + 8;
  m_table->verticalHeader()->setDefaultSectionSize(rowHeight);
  // When the view does not allow editing, no key opens an editor.
  QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
  if (v && v->editingAllowed())
    triggers = QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed;
  m_table->setEditTriggers(triggers);
  m_header->setSectionsMovable(v && v->columnMovingAllowed());
  m_applying = false;
  m_header->rebuildFilterEditors();
  m_header->updateGeometry();
  m_header->viewport()->update();
  updateGroupBox();
  m_navigator->update();
  m_table->viewport()->update();
  // The table lays its header out again when its size hint changed.
  QMetaObject::invokeMethod(m_table, "updateGeometries", Qt::QueuedConnection);
}

void DataGrid::applyLayout() {
  GridViewModel *m = viewModel(this);
  if (!m)
    return;
  // m_applying keeps these resizes from being written back as column widths.
  m_applying = true;
  for (int i = 0; i < m->columnCount(); ++i)
    m_header->resizeSection(i, m->columnAt(i)->width());
  m_applying = false;
  m_header->rebuildFilterEditors();
  m_header->setVisible(headerShown());
  m_header->updateGeometry();
  syncCurrentFromView();
  updateFooter();
  updateGroupBox();
  QMetaObject::invokeMethod(m_table, "updateGeometries", Qt::QueuedConnection);
}

// The header shows whatever of band captions, column headers and the filter row the view has.
bool DataGrid::headerShown() const {
  return m_view &&
         (m_view->headerVisible() || m_view->filterRowVisible() || m_header->bandHeight() > 0);
}

void DataGrid::syncCurrentFromView() {
  GridViewModel *m = viewModel(this);
  if (!m || !m_view)
    return;
  // Group rows span the width of the grid.
  m_table->clearSpans();
  // Spans are cleared and set again on each call, only when the view is grouped and has more than
  // one column.
  if (m_view->isGrouped() && m->columnCount() > 1)
    for (int r = 0; r < m_view->rowCount(); ++r)
      if (m_view->rowKind(r) == GridView::RowKind::Group)
        m_table->setSpan(r, 0, 1, m->columnCount());
  int row = -1;
  db::Dataset *ds = m_view->dataset();
  // With syncing on, the row of the dataset's record wins; otherwise, or when that record has no
  // row, the view's focused row is used.
  if (m_sync && ds && ds->isActive() && ds->currentRow() >= 0)
    row = m_view->rowOfRecord(ds->currentRow());
  if (row < 0)
    row = m_view->focusedRow();
  if (row < 0 || row >= m->rowCount() || m->columnCount() == 0) {
    m_navigator->update();
    return;
  }
  // The remembered column is clamped: a focus column of 7 with 5 columns gives 4.
  const int col = std::clamp(m_focusColumn, 0, m->columnCount() - 1);
  // A row the dataset is not on (it was filtered out) moves the dataset, as a click would.
  const bool datasetThere =
      !m_sync || !ds || m_view->recordAt(row) == ds->currentRow() || m_view->recordAt(row) < 0;
  // When the dataset is already on the row, m_syncing keeps currentChanged from moving it.
  // Otherwise currentChanged runs normally and moves the dataset.
  if (datasetThere)
    m_syncing = true;
  m_view->setFocusedRow(row);
  m_table->setCurrentIndex(m->index(row, col));
  m_syncing = false;
  m_navigator->update();
}

void DataGrid::viewRowFocused(int row) {
  m_navigator->update();
  GridViewModel *m = viewModel(this);
  if (!m || m_syncing || row >= m->rowCount())
    return;
  // A row of -1 means nothing is focused, so the selection is cleared.
  if (row < 0) {
    m_syncing = true;
    m_table->selectionModel()->clear();
    m_syncing = false;
    return;
  }
  if (m_table->currentIndex().row() == row)
    return;
  const int col = std::clamp(m_focusColumn, 0, std::max(0, m->columnCount() - 1));
  // Not marked as syncing, so currentChanged carries the new row on to the dataset.
  m_table->setCurrentIndex(m->index(row, col));
}

// Follows the dataset's current record. m_syncing keeps currentChanged from moving the dataset
// back; a record with no row only refreshes the navigator.
void DataGrid::datasetMoved(int record) {
  if (!m_sync || !m_view || m_syncing)
    return;
  const int row = m_view->rowOfRecord(record);
  GridViewModel *m = viewModel(this);
  if (row < 0 || !m || m->columnCount() == 0 || m_table->currentIndex().row() == row) {
    m_navigator->update();
    return;
  }
  m_syncing = true;
  m_view->setFocusedRow(row);
  m_table->setCurrentIndex(m->index(row, std::clamp(m_focusColumn, 0, m->columnCount() - 1)));
  m_syncing = false;
  m_navigator->update();
}

void DataGrid::setSyncWithDataset(bool on) {
  // Read by currentChanged, syncCurrentFromView and datasetMoved; it does not move anything by
  // itself.
  m_sync = on;
}

GridColumn *DataGrid::focusedColumn() const {
  GridViewModel *m = viewModel(this);
  if (!m)
    return nullptr;
  const QModelIndex i = m_table->currentIndex();
  // With no current cell, the remembered focus column is returned.
  return m->columnAt(i.isValid() ? i.column() : m_focusColumn);
}

void DataGrid::setFocusedColumn(GridColumn *column) {
  GridViewModel *m = viewModel(this);
  const int c = m ? m->columnOf(column) : -1;
  if (c < 0)
    return;
  m_focusColumn = c;
  // Uses row 0 when there is no current row; with an empty model only the remembered column
  // changes.
  const int row = std::max(0, m_table->currentIndex().row());
  if (row < m->rowCount())
    m_table->setCurrentIndex(m->index(row, c));
}

void DataGrid::focusCell(int row, GridColumn *column) {
  GridViewModel *m = viewModel(this);
  if (!m || row < 0 || row >= m->rowCount())
    return;
  // A null or unknown column falls back to the remembered focus column.
  int c = column ? m->columnOf(column) : -1;
  if (c < 0)
    c = std::clamp(m_focusColumn, 0, std::max(0, m->columnCount() - 1));
  m_table->setCurrentIndex(m->index(row, c));
}

int DataGrid::sectionPosition(int visibleIndex) const {
  // The index is given to the header as a logical index; the position includes horizontal
  // scrolling.
  return m_header->sectionViewportPosition(visibleIndex);
}

int DataGrid::sectionWidth(int visibleIndex) const {
  return m_header->sectionSize(visibleIndex);
}

GridColumn *DataGrid::columnAt(const QPoint &viewportPos) const {
  GridViewModel *m = viewModel(this);
  return m ? m->columnAt(m_table->columnAt(viewportPos.x())) : nullptr;
}

void DataGrid::commitEditor() {
  m_table->commitOpenEditor();
}

bool DataGrid::editFocusedCell() {
  const QModelIndex i = m_table->currentIndex();
  if (!i.isValid() || !(i.flags() & Qt::ItemIsEditable))
    return false;
  return m_table->startEdit(i);
}

void DataGrid::moveToNextCell(bool backwards) {
  GridViewModel *m = viewModel(this);
  if (!m || m->columnCount() == 0)
    return;
  // A refused value keeps the focus in the cell.
  if (!m_table->commitOpenEditor())
    return;
  QModelIndex cur = m_table->currentIndex();
  int row = cur.isValid() ? cur.row() : 0;
  int col = cur.isValid() ? cur.column() : -1;
  const int rows = m->rowCount();
  const int cols = m->columnCount();
  // Steps one column at a time, wrapping to the next data row and skipping group and footer rows
  // and columns that do not take focus. With 3 columns, going forward from (2, 2) gives row 3,
  // column 0.
  auto focusable = [m](int c) { return m->columnAt(c)->isFocusable(); };
  auto dataRow = [this](int r) { return m_view->rowKind(r) == GridView::RowKind::Data; };
  while (true) {
    col += backwards ? -1 : 1;
    if (col >= cols || col < 0) {
      row += backwards ? -1 : 1;
      col = backwards ? cols - 1 : 0;
      while (row >= 0 && row < rows && !dataRow(row))
        row += backwards ? -1 : 1;
      // Backwards past the first row stops; forwards past the last row appends a new record.
      if (row < 0)
        return;
      if (row >= rows) {
        appendRow();
        return;
      }
    }
    if (focusable(col)) {
      m_table->setCurrentIndex(m->index(row, col));
      return;
    }
  }
}

bool DataGrid::appendRow() {
  db::Dataset *ds = m_view ? m_view->dataset() : nullptr;
  if (!ds || !ds->isActive() || ds->isReadOnly() || !m_view->appendingAllowed() ||
      !m_view->editingAllowed())
    return false;
  // The dataset call runs inside guard; a failure returns false and leaves the focus where it was.
  if (!guard([ds] { ds->append(); }))
    return false;
  GridViewModel *m = viewModel(this);
  const int row = m_view->rowOfRecord(ds->currentRow());
  for (int c = 0; m && row >= 0 && c < m->columnCount(); ++c)
    if (m->columnAt(c)->isFocusable()) {
      // A new row starts in its first column, whatever column the last row was left in.
      m_focusColumn = c;
      // The dataset is already on the new record, so m_syncing keeps it from being moved again.
      m_syncing = true;
      m_view->setFocusedRow(row);
      m_table->setCurrentIndex(m->index(row, c));
      m_syncing = false;
      break;
    }
  return true;
}

void DataGrid::keyPressed(QKeyEvent *event) {
  GridKey k = gridKeyOf(*event);
  // The key counts as accepted exactly when handleKey handled it, so the table's own handling runs
  // only otherwise.
  event->setAccepted(handleKey(k));
}

bool DataGrid::handleKey(GridKey &k) {
  if (!m_view)
    return false;
  // The view's onKeyDown runs first. A key it marks as handled, or a view cleared while it ran,
  // ends the handling here.
  if (m_view->onKeyDown) {
    guard([this, &k] { m_view->onKeyDown(k); });
    if (k.handled || !m_view)
      return true;
  }
  const int row = m_table->currentIndex().row();
  const bool groupRow = row >= 0 && m_view->rowKind(row) == GridView::RowKind::Group;
  db::Dataset *ds = m_view->dataset();
  const bool ctrl = k.modifiers & Qt::ControlModifier;
  switch (k.key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    if (groupRow) {
      m_view->setGroupExpanded(row, !m_view->isGroupExpanded(row));
      return true;
    }
    // Ctrl+Enter presses the first button of a button-text cell.
    if (ctrl && focusedColumn() &&
        qobject_cast<ButtonTextProperties *>(focusedColumn()->properties())) {
      if (auto *d = qobject_cast<GridDelegate *>(m_table->itemDelegate()))
        d->clickCellButton(m_table->currentIndex(), 0);
      return true;
    }
    if (m_view->enterMovesToNextCell()) {
      moveToNextCell(k.modifiers & Qt::ShiftModifier);
      return true;
    }
    return false;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    if (m_view->tabMovesToNextCell() && !ctrl) {
      moveToNextCell(k.key == Qt::Key_Backtab);
      return true;
    }
    // Tab or Backtab that does not move between cells (or is pressed with Ctrl) moves the focus to
    // the next or previous widget.
    m_table->focusNextChild(k.key == Qt::Key_Tab);
    return true;
  case Qt::Key_Right:
  case Qt::Key_Plus:
    if (groupRow) {
      m_view->setGroupExpanded(row, true);
      return true;
    }
    return false;
  case Qt::Key_Left:
  case Qt::Key_Minus:
    if (groupRow) {
      m_view->setGroupExpanded(row, false);
      return true;
    }
    return false;
  case Qt::Key_Insert:
    // Insert works only without modifiers, on an active, writable dataset whose view allows
    // inserting and editing.
    if (ds && !k.modifiers && m_view->insertingAllowed() && m_view->editingAllowed() &&
        ds->isActive() && !ds->isReadOnly()) {
      guard([ds] { ds->insert(); });
      return true;
    }
    return false;
  case Qt::Key_Delete:
    // Deleting needs Ctrl, a current record and the operator's confirmation when asked for.
    if (ctrl && ds && m_view->deletingAllowed() && ds->isActive() && !ds->isReadOnly() &&
        ds->currentRow() >= 0) {
      guard([this, ds] {
        if (deletionConfirmed(*m_view))
          ds->remove();
      });
      return true;
    }
    return false;
  case Qt::Key_Escape:
    // Escape cancels only while the dataset is editing; otherwise the table receives it.
    if (ds && ds->isEditing()) {
      guard([ds] { ds->cancel(); });
      return true;
    }
    return false;
  default:
    return false;
  }
}

void DataGrid::updateFooter() {
  m_footer->update();
  m_navigator->update();
  // When grouped, the table is repainted as well as the footer and the navigator.
  if (m_view && m_view->isGrouped())
    m_table->viewport()->update();
}

void DataGrid::updateGroupBox() {
  m_groupBox->setVisible(m_view && m_view->groupByBox());
  if (!m_view)
    return;
  QStringList names;
  for (const GridColumn *c : m_view->groupedColumns())
    names << QStringLiteral("[") + c->caption() + QStringLiteral("]");
  // Lists the grouped columns in group order, each in brackets and joined by " > ".
  m_groupBox->setText(
      names.isEmpty()
          ? QStringLiteral("Klik kanan judul kolom untuk mengelompokkan data menurut kolom itu")
          : QStringLiteral("Dikelompokkan menurut: ") + names.join(QStringLiteral(" > ")));
}

void DataGrid::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  // Filter edits are placed once the grid is shown and the header's geometry is known.
  m_header->placeFilterEditors();
  prepareFindPanel();
}

// A grid with a find panel has the texts it searches ready before the operator types.
void DataGrid::prepareFindPanel() {
  if (!m_view || !m_view->findPanelVisible() || !isVisible())
    return;
  // prepareSearch runs on the next pass of the event loop. With the view as the timer's context,
  // the call is dropped if the view is destroyed first.
  QTimer::singleShot(0, m_view, [v = m_view] {
    if (v)
      v->prepareSearch();
  });
}

void DataGrid::bestFit(GridColumn *column) {
  GridViewModel *m = viewModel(this);
  const int c = m ? m->columnOf(column) : -1;
  if (c < 0)
    return;
  const QFontMetrics fm = m_table->fontMetrics();
  // The width is the caption width plus 24, or the widest of the first 2000 cell texts plus 12,
  // whichever is larger, capped by bestFitMaxWidth when that is positive. A 60-pixel caption and a
  // 150-pixel longest text give 162.
  int width = m_header->fontMetrics().horizontalAdvance(column->caption()) + 24;
  const int rows = std::min(m->rowCount(), 2000);
  for (int r = 0; r < rows; ++r)
    width = std::max(width, fm.horizontalAdvance(m->data(m->index(r, c)).toString()) + 12);
  if (column->bestFitMaxWidth() > 0)
    width = std::min(width, column->bestFitMaxWidth());
  column->setWidth(width);
}

void DataGrid::fitUnsizedColumns(int maxWidth) {
  if (!m_view)
    return;
  for (GridColumn *c : m_view->visibleColumns()) {
    // Columns whose widthGiven property is true keep their width.
    if (c->property("widthGiven").toBool())
      continue;
    const int max = c->bestFitMaxWidth();
    // The cap is set to maxWidth only for this fit and then put back.
    c->setBestFitMaxWidth(maxWidth);
    bestFit(c);
    c->setBestFitMaxWidth(max);
  }
}

int DataGrid::neededWidth() const {
  if (!m_view)
    return 0;
  // Frames, the vertical scroll bar and 4 pixels, plus the row header if shown, plus every visible
  // column's width. With 1-pixel frames and a 16-pixel scroll bar, that is 22 pixels plus the
  // columns.
  int width = 2 * m_table->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
  if (m_table->verticalHeader()->isVisible())
    width += m_table->verticalHeader()->width();
  for (const GridColumn *c : m_view->visibleColumns())
    width += c->width();
  return width;
}

void DataGrid::headerMenu(const QPoint &pos) {
  if (!m_view)
    return;
  GridViewModel *m = viewModel(this);
  GridColumn *c = m->columnAt(m_header->logicalIndexAt(pos.x()));
  const int band = m_header->bandAt(pos);
  QMenu menu(this);
  menu.setObjectName(objectName() + QStringLiteral("HeaderMenu"));
  QPointer<GridView> v = m_view;
  // Column entries appear only below the band strip, and band entries only within it.
  if (c && band < 0) {
    if (m_view->sortingAllowed() && c->sortingAllowed()) {
      menu.addAction(QStringLiteral("Urutkan naik"), this, [v, c] {
        if (v)
          v->sortBy(c, GridColumn::Ascending);
      });
      menu.addAction(QStringLiteral("Urutkan turun"), this, [v, c] {
        if (v)
          v->sortBy(c, GridColumn::Descending);
      });
      menu.addAction(QStringLiteral("Hapus urutan"), this, [v] {
        if (v)
          v->clearSorting();
      });
      menu.addSeparator();
    }
    if (c->groupingAllowed()) {
      if (c->groupIndex() < 0)
        menu.addAction(QStringLiteral("Kelompokkan menurut kolom ini"), this, [v, c] {
          // A new grouping goes after the existing ones: its index is the current number of
          // grouped columns.
          if (v)
            v->groupBy(c, int(v->groupedColumns().size()));
        });
      else
        menu.addAction(QStringLiteral("Hapus pengelompokan kolom ini"), this, [v, c] {
          if (v)
            v->groupBy(c, -1);
        });
      if (m_view->isGrouped()) {
        menu.addAction(QStringLiteral("Buka semua grup"), this, [v] {
          if (v)
            v->expandAllGroups(true);
        });
        menu.addAction(QStringLiteral("Tutup semua grup"), this, [v] {
          if (v)
            v->expandAllGroups(false);
        });
      }
      QAction *box = menu.addAction(QStringLiteral("Kotak pengelompokan"));
      box->setCheckable(true);
      box->setChecked(m_view->groupByBox());
      connect(box, &QAction::toggled, this, [v](bool on) {
        if (v)
          v->setGroupByBox(on);
      });
      menu.addSeparator();
    }
    menu.addAction(QStringLiteral("Lebar pas"), this, [this, c] { bestFit(c); });
    if (m_view->columnHidingAllowed())
      menu.addAction(QStringLiteral("Sembunyikan kolom ini"), this, [c] { c->setVisible(false); });
  }
  if (band >= 0 && m_view->band(band)) {
    GridBand *b = m_view->band(band);
    if (m_view->bandHidingAllowed())
      menu.addAction(QStringLiteral("Sembunyikan band ini"), this, [b] { b->setVisible(false); });
    if (m_view->bandMovingAllowed()) {
      if (band > 0)
        menu.addAction(QStringLiteral("Geser band ke kiri"), this, [v, band] {
          if (v)
            v->moveBand(band, band - 1);
        });
      if (band + 1 < m_view->bandCount())
        menu.addAction(QStringLiteral("Geser band ke kanan"), this, [v, band] {
          if (v)
            v->moveBand(band, band + 1);
        });
    }
  }
  if (m_view->columnHidingAllowed()) {
    QMenu *cols = menu.addMenu(QStringLiteral("Kolom"));
    for (GridColumn *col : m_view->columns()) {
      // Columns with neither a caption nor a field name are left out of the list.
      if (col->caption().isEmpty() && col->fieldName().isEmpty())
        continue;
      QAction *a = cols->addAction(col->caption());
      a->setCheckable(true);
      a->setChecked(col->isVisible());
      connect(a, &QAction::toggled, col, [col](bool on) { col->setVisible(on); });
    }
  }
  if (m_view->isBanded() && m_view->bandHidingAllowed() && m_view->bandCount() > 0) {
    QMenu *bands = menu.addMenu(QStringLiteral("Band"));
    for (int i = 0; i < m_view->bandCount(); ++i) {
      GridBand *b = m_view->band(i);
      QAction *a =
          bands->addAction(b->caption().isEmpty() ? QStringLiteral("(tanpa judul)") : b->caption());
      a->setCheckable(true);
      a->setChecked(b->isVisible());
      connect(a, &QAction::toggled, b, [b](bool on) { b->setVisible(on); });
    }
  }
  QAction *footer = menu.addAction(QStringLiteral("Footer"));
  footer->setCheckable(true);
  footer->setChecked(m_view->footerVisible());
  connect(footer, &QAction::toggled, this, [v](bool on) {
    if (v)
      v->setFooterVisible(on);
  });
  // exec blocks until the menu closes, and each action checks v before using the view.
  menu.exec(m_header->mapToGlobal(pos));
}

// ================================================================================================
// Printing

QStringList DataGrid::bandCaptions() const {
  QStringList out;
  if (m_view && m_view->isBanded())
    for (int i = 0; i < m_view->bandCount(); ++i)
      out << m_view->band(i)->caption();
  return out;
}

std::vector<report::PrintableGrid::Column> DataGrid::columns() const {
  std::vector<Column> out;
  GridViewModel *m = viewModel(this);
  for (int i = 0; m && i < m->columnCount(); ++i) {
    const GridColumn *c = m->columnAt(i);
    // Uses the width of the header section, or the column's own width when the section is 0 wide.
    // The band index is 0 when the view is not banded.
    out.push_back({c->caption(), double(sectionWidth(i) > 0 ? sectionWidth(i) : c->width()),
                   c->cellAlignment(), c->headerTextAlignment(),
                   m_view->isBanded() ? c->bandIndex() : 0});
  }
  return out;
}

int DataGrid::rowCount() const {
  if (!m_view)
    return 0;
  // Printed rows are cached until rowsReset, summariesChanged, layoutChanged or a new view mark
  // them out of date.
  if (!m_printedValid) {
    m_printed = m_view->printedRows();
    m_printedValid = true;
  }
  return int(m_printed.size());
}

report::PrintableGrid::Row DataGrid::row(int index) const {
  // An index out of range gives an empty row.
  if (index < 0 || index >= rowCount())
    return {};
  const GridView::PrintedRow &r = m_printed[size_t(index)];
  // Group and group footer rows keep their kind; every other kind prints as a data row.
  const Row::Kind kind = r.kind == GridView::RowKind::Group         ? Row::Group
                         : r.kind == GridView::RowKind::GroupFooter ? Row::GroupFooter
                                                                    : Row::Data;
  return {kind, r.level, r.texts};
}

QStringList DataGrid::footerTexts() const {
  QStringList out;
  GridViewModel *m = viewModel(this);
  // One text per model column, in model order; the list is empty when there is no model or the
  // footer is hidden.
  if (!m || !m_view->footerVisible())
    return out;
  for (int i = 0; i < m->columnCount(); ++i)
    out << m_view->footerText(m->columnAt(i));
  return out;
}

QString DataGrid::filterText() const {
  return m_view ? m_view->filterDisplayText() : QString();
}

} // namespace ui
