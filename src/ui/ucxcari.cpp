/*
 * Runs a one-off search over a caller's grid view. showSearchPopupWithSource lends the view to a
 * TFXCari window and filters it by the typed words through filterViewByText. It then takes a lone
 * matching row at once or shows the window modally. While the window is open, lambdas replace the
 * view's key and double-click handlers and forward them to viewKeyDown and viewDblClick. The
 * search field's keys reach EcariKeyDown and EcariKeyPress through eventFilter.
 */
#include "ui/ucxcari.h"

#include "db/datasource.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/prompts.h"
#include "ui/wordfilter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

namespace ui {

TFXCari::TFXCari(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FXCari"));
  setWindowTitle(QStringLiteral("Pencarian"));
  auto *layout = new QVBoxLayout(this);
  Ecari = new QLineEdit(this);
  Ecari->setObjectName(QStringLiteral("Ecari"));
  layout->addWidget(Ecari);
  cxg1 = new DataGrid(QStringLiteral("cxg1"), nullptr, this);
  cxg1->setSyncWithDataset(false);
  layout->addWidget(cxg1, 1);
  Ecari->installEventFilter(this);
  // Focus given to the dialog lands in the search field.
  setFocusProxy(Ecari);
  resize(820, 460);
  // Centred on the main window.
  if (QWidget *main = parent ? parent->window() : nullptr)
    move(main->geometry().center() - rect().center());
}

void TFXCari::fitToColumns() {
  // The left margin is counted once for each side. Example: columns needing 900 with a margin of 9
  // give 918, which a screen 1366 wide leaves at 918. A window 820 wide grows to it; one already
  // 1000 wide stays as it is.
  int w = cxg1->neededWidth() + 2 * layout()->contentsMargins().left();
  if (const QScreen *s = screen())
    w = std::min(w, s->availableGeometry().width());
  if (w <= width())
    return;
  // The centre is taken before resizing, so the window grows evenly to both sides.
  const QPoint centre = geometry().center();
  resize(w, height());
  move(centre - rect().center());
}

bool TFXCari::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Ecari && event->type() == QEvent::KeyPress) {
    auto *k = static_cast<QKeyEvent *>(event);
    bool handled = false;
    // KeyDown sees the key first, and KeyPress sees it only if KeyDown passed it. A handled key is
    // swallowed before the line edit gets it; any other key is typed normally.
    EcariKeyDown(k, handled);
    if (!handled)
      EcariKeyPress(k, handled);
    return handled;
  }
  return QDialog::eventFilter(watched, event);
}

void TFXCari::EcariKeyDown(QKeyEvent *event, bool &handled) {
  switch (event->key()) {
  case Qt::Key_Escape:
    reject();
    handled = true;
    break;
  case Qt::Key_Down:
    cxg1->setFocus();
    // The first Down chooses the first row; none was chosen for the operator.
    if (GridView *view = cxg1->view(); view && view->focusedRow() < 0)
      view->setFocusedRow(0);
    handled = true;
    break;
  default:
    break;
  }
}

void TFXCari::EcariKeyPress(QKeyEvent *event, bool &handled) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter only re-filters the lent view by the current text; no row is taken here.
    filterViewByText(cxg1->view(), Ecari->text());
    handled = true; // no beep
  }
}

void TFXCari::viewKeyDown(GridKey &key) {
  GridView *view = cxg1->view();
  switch (key.key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    // Only a row the operator chose is taken.
    if (view && view->focusedRow() >= 0)
      accept();
    key.handled = true;
    break;
  case Qt::Key_Escape:
    reject();
    key.handled = true;
    break;
  case Qt::Key_F2:
    if (view)
      setWindowTitle(view->focusedValue(keyField).toString());
    key.handled = true;
    break;
  case Qt::Key_Up:
    // Up on the first row, or with no row focused, returns to the search field. On any lower row
    // it is left unhandled for the view.
    if (view && view->focusedRow() <= 0) {
      Ecari->setFocus();
      key.handled = true;
    }
    break;
  default:
    break;
  }
}

void TFXCari::viewDblClick() {
  accept();
}

bool showSearchPopup(GridView *view, const QString &keyField, const QString &fields,
                     const QString &initialText, QVariant &value) {
  return showSearchPopupWithSource(view, keyField, fields, initialText, value, nullptr);
}

bool showSearchPopupWithSource(GridView *view, const QString &keyField, const QString &fields,
                               const QString &initialText, QVariant &value,
                               db::DataSource *source) {
  if (!view)
    return false;
  // Kept so the view's data source can be restored even when `source` replaces it.
  db::DataSource *before = view->dataSource();
  // The fields the caller names are not used: the view's searched columns are
  // (filterViewByText).
  Q_UNUSED(fields);

  QWidget *owner = QApplication::activeWindow();
  auto *window = new TFXCari(owner);
  window->keyField = keyField;
  view->filter().setCaseInsensitive(true);
  window->cxg1->setView(view);

  // The view's own handlers come back afterwards.
  auto keyDown = view->onKeyDown;
  auto dblClick = view->onCellDblClick;
  // The lambdas hold a QPointer, so a forwarded key or click after the window is gone does
  // nothing.
  QPointer<TFXCari> w(window);
  view->onKeyDown = [w](GridKey &k) {
    if (w)
      w->viewKeyDown(k);
  };
  view->onCellDblClick = [w](GridColumn *) {
    if (w)
      w->viewDblClick();
  };
  if (source)
    view->setDataSource(source);
  // Every column whole, as far as the screen allows.
  window->cxg1->fitUnsizedColumns(400);
  window->fitToColumns();

  window->Ecari->setText(initialText);
  filterViewByText(view, window->Ecari->text());
  window->rowCount = view->recordCount();

  // One matching row is taken without showing the window. Zero or several rows open it modally,
  // and then only an accepted window counts.
  bool chosen = window->rowCount == 1;
  if (!chosen) {
    // No row is chosen for the operator: the row an earlier pick left focused is not his choice.
    view->clearFocusedRow();
    window->Ecari->setFocus();
    chosen = runModal(*window) == QDialog::Accepted;
  }
  if (chosen)
    value = view->focusedValue(keyField);

  // Undone in this order: the view leaves the window's grid, gets back its data source and
  // handlers, and only then is the window deleted. The filter stays on the view.
  window->cxg1->setView(nullptr);
  view->setDataSource(before);
  view->onKeyDown = keyDown;
  view->onCellDblClick = dblClick;
  delete window;
  return chosen;
}

} // namespace ui
