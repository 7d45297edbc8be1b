/*
 * Gives each ticket window its shared behaviour through one helper that filters the window's
 * events. It opens a window on a ticket number requested from the data module and builds working
 * header and lines datasets that reconnect to the server before each step. It maps keys to
 * actions, moves focus on Enter, asks before closing, and then deletes the working header row.
 * installKeys filters every control outside the areas given to setLinesArea; the lines grids call
 * linesFunctionKey and appendOnDown from their own handlers. Database failures arrive as db::Abort
 * or db::DbError, which tellFailure and refuse turn into messages.
 */
#include "tickets/ticketwindow.h"

#include "common/textutils.h"
#include "dataservices/udm.h"
#include "db/sqltext.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/report/report.h"
#include "ui/report/reportpreview.h"
#include "ui/tabhost.h"
#include "ui/wordfilter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>

TicketWindowHelper::TicketWindowHelper(QWidget *window, const QString &code)
    : QObject(window), m_window(window), m_code(code) {
  m_window->installEventFilter(this);
}

TicketWindowHelper::~TicketWindowHelper() = default;

QString TicketWindowHelper::quotedTicket() const {
  return db::sql::quoted(m_ticket);
}

// --- opening -------------------------------------------------------------------------------------

QWidget *TicketWindowHelper::openOnTicket(const QVariant &number, const QString &code,
                                          const QString &failure,
                                          const std::function<QWidget *(const QString &)> &make,
                                          const std::function<bool(QWidget *)> &opened) {
  // An empty ticket number means the request failed; the failure text is shown only when one was
  // given.
  const QString ticket = requestTicket(number, code);
  if (ticket.isEmpty()) {
    if (!failure.isEmpty())
      DM()->showInfo(failure);
    return nullptr;
  }
  QWidget *w = make(ticket);
  if (!w)
    return nullptr;
  // `opened` may close and destroy the window, so a QPointer checks it before it is touched again.
  QPointer<QWidget> window(w);
  bool ok = false;
  const bool ran = ui::guard([&] { ok = opened(w); });
  if (!window)
    return nullptr;
  // `failure` is shown only when `opened` ran through and returned false. In either failed case
  // closeMarker is set, so the window closes without the close question.
  if (!ran || !ok) {
    if (ran && !failure.isEmpty())
      DM()->showInfo(failure);
    if (auto *helper = w->findChild<TicketWindowHelper *>(QString(), Qt::FindDirectChildrenOnly))
      helper->closeMarker = true;
    w->close();
    return nullptr;
  }
  return w;
}

QString TicketWindowHelper::requestTicket(const QVariant &number, const QString &code) {
  TDM *dm = DM();
  dm->showStatus(QStringLiteral("Request Tiket."));
  const QString ticket = dm->requestTransNumber(number, code);
  dm->showStatus(QStringLiteral("Tiket :") + ticket);
  return ticket;
}

QString TicketWindowHelper::windowKey(const QString &prefix, const QString &subject) {
  return stripSymbols(prefix + subject);
}

QWidget *TicketWindowHelper::findWindow(const QString &key) {
  QWidget *w = ui::findOpenWindow(key);
  // Only a window carrying a TicketWindowHelper as a direct child counts as a ticket window here.
  auto *helper =
      w ? w->findChild<TicketWindowHelper *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  // A window closed is gone, however soon it is freed.
  return helper && !helper->m_closed ? w : nullptr;
}

// --- datasets ------------------------------------------------------------------------------------

void TicketWindowHelper::guardDataset(db::Dataset &dataset, int options) {
  // Each step that will reach the server first calls connectUntilConnected; the opening hook may
  // show a status text before the same call.
  auto connect = [](db::Dataset &) { DM()->server.connectUntilConnected(); };
  // `options` is a bit mask: AnnounceOpening shows the table's name before opening, and
  // AnnounceOpened shows it after. workingHeader asks for the first only.
  dataset.beforeOpen.add([options](db::Dataset &d) {
    if (options & AnnounceOpening)
      DM()->showStatus(QStringLiteral("Membuka tabel :") + d.name());
    DM()->server.connectUntilConnected();
  });
  if (options & AnnounceOpened)
    dataset.afterOpen.add(
        [](db::Dataset &d) { DM()->showStatus(d.name() + QStringLiteral(" Terbuka")); });
  dataset.beforeInsert.add(connect);
  dataset.beforeEdit.add(connect);
  dataset.beforeCancel.add(connect);
  dataset.beforeDelete.add(connect);
  dataset.beforeRefresh.add(connect);
}

db::Dataset *TicketWindowHelper::workingHeader(const QString &name, const QString &sql,
                                               int refreshOptions) {
  auto *header = new db::Dataset(&DM()->server, name, sql, m_window);
  // The header writes to temptrans keyed by id, the same table from which deleteWorkingHeader
  // removes the row on close.
  header->setUpdateTable(QStringLiteral("temptrans"), {QStringLiteral("id")});
  header->setRefreshOptions(db::Dataset::RefreshOptions(refreshOptions));
  guardDataset(*header, AnnounceOpening);
  return header;
}

db::Dataset *TicketWindowHelper::workingLines(const QString &name, const QString &sql,
                                              const QString &table, const QString &refreshSql,
                                              const QString &deleteSql) {
  auto *lines = new db::Dataset(&DM()->server, name, sql, m_window);
  lines->setUpdateTable(table, {QStringLiteral("id")});
  // Without a delete statement the dataset keeps its own deletion. The refresh statement is always
  // set, because the lines refresh after insert, after update and before edit.
  if (!deleteSql.isEmpty())
    lines->setStatement(db::Dataset::Statement::Delete, deleteSql);
  lines->setStatement(db::Dataset::Statement::Refresh, refreshSql);
  lines->setRefreshOptions(db::Dataset::RefreshAfterInsert | db::Dataset::RefreshAfterUpdate |
                           db::Dataset::RefreshBeforeEdit);
  guardDataset(*lines);
  return lines;
}

// --- keys ----------------------------------------------------------------------------------------

void TicketWindowHelper::setKey(int key, std::function<void()> action, int options) {
  // Stores the action with its option flags; InLines also lets linesKey run it from inside the
  // grids.
  m_keys.insert(key, {std::move(action), options});
}

void TicketWindowHelper::pressOnKey(int key, QAbstractButton *button, int options) {
  // The button is held by QPointer, so once it is destroyed the key does nothing.
  QPointer<QAbstractButton> b(button);
  // A disabled button is not pressed (its handler may be running already).
  setKey(
      key,
      [b] {
        if (b && b->isEnabled())
          b->click();
      },
      options);
}

void TicketWindowHelper::focusOnKey(int key, QWidget *target, int options) {
  QPointer<QWidget> t(target);
  setKey(
      key,
      [t] {
        if (t && t->isEnabled())
          t->setFocus(Qt::ShortcutFocusReason);
      },
      options);
}

void TicketWindowHelper::setLinesArea(QWidget *area) {
  // insideLines treats the area itself and every widget under it as part of the lines.
  m_linesAreas << area;
}

bool TicketWindowHelper::insideLines(const QWidget *widget) const {
  for (const QPointer<QWidget> &area : m_linesAreas)
    if (area && widget && (area == widget || area->isAncestorOf(widget)))
      return true;
  return false;
}

void TicketWindowHelper::installKeys() {
  // Only controls existing at this call are filtered, so it must run after the window's controls
  // are built. Controls inside the lines areas are left to the grids' own handlers.
  const QList<QWidget *> controls = m_window->findChildren<QWidget *>();
  for (QWidget *w : controls)
    if (!insideLines(w))
      w->installEventFilter(this);
}

bool TicketWindowHelper::linesKey(int key, Qt::KeyboardModifiers modifiers) {
  // Only keys without Ctrl or Alt whose entry carries InLines run here. The action is copied
  // first, so a setKey inside it cannot take it away while it runs. The key counts as handled even
  // when the action fails.
  if (modifiers & (Qt::ControlModifier | Qt::AltModifier))
    return false;
  const auto it = m_keys.constFind(key);
  if (it == m_keys.constEnd() || !(it->options & InLines))
    return false;
  const std::function<void()> action = it->action;
  ui::guard(action);
  return true;
}

void TicketWindowHelper::focusNextControl() {
  // Walks the focus chain from the focused control, or from the window when the focus is outside
  // it. It stops at the first widget that takes Tab, is enabled, is visible within the window, and
  // does not lie inside the current control, so a composite edit is passed as a whole.
  QWidget *current = QApplication::focusWidget();
  if (!current || !m_window->isAncestorOf(current))
    current = m_window;
  auto takesFocus = [this, current](QWidget *w) {
    QWidget *target = w;
    // Focus proxies are followed to their end, since the last proxy is the widget that actually
    // receives the focus.
    while (target->focusProxy())
      target = target->focusProxy();
    return target != current && m_window->isAncestorOf(target) &&
           (w->focusPolicy() & Qt::TabFocus) && target->isEnabled() &&
           target->isVisibleTo(m_window) && !current->isAncestorOf(w);
  };
  // The loop stops when the chain comes round to the start; with no candidate the focus stays
  // where it is.
  for (QWidget *w = current->nextInFocusChain(); w && w != current; w = w->nextInFocusChain())
    if (takesFocus(w)) {
      w->setFocus(Qt::TabFocusReason);
      return;
    }
}

bool TicketWindowHelper::handleKey(QWidget *receiver, QKeyEvent *key) {
  // A key the grid left alone reaches the controls around it: it stays the grid's.
  if (insideLines(receiver))
    return false;
  QWidget *focus = QApplication::focusWidget();
  // Every control outside the lines is filtered, including the containers around the grid. A
  // container that sees a key while the focus is inside the lines leaves that key to the grid.
  if (focus && insideLines(focus) && receiver->isAncestorOf(focus))
    return false;
  const int code = key->key();
  if (code == Qt::Key_Return || code == Qt::Key_Enter) {
    if (qobject_cast<QPlainTextEdit *>(receiver) || qobject_cast<QTextEdit *>(receiver))
      return false; // a line break
    if (ui::isDroppedDown(receiver))
      return false; // the list picks
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
      return false;
    // What was typed counts before the focus moves: a payment enables the cash account.
    if (!commitTyped(receiver))
      return true;
    // Enter works as Tab and is consumed even when no next control takes the focus.
    focusNextControl();
    return true;
  }
  if ((code == Qt::Key_Tab || code == Qt::Key_Backtab) &&
      !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
    return !commitTyped(receiver); // the focus moves on by Tab as usual
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
    return false;
  // Keys without an action pass on. From header controls, every registered key acts, whether it
  // has InLines or not.
  const auto it = m_keys.constFind(code);
  if (it == m_keys.constEnd())
    return false;
  // Esc closes a list that is open before it closes anything else.
  if (code == Qt::Key_Escape && ui::isDroppedDown(receiver))
    return false;
  // What was typed counts for the key's action (a due date typed, then F9), as it does for Enter;
  // Esc drops it.
  if (code != Qt::Key_Escape && !commitTyped(receiver))
    return true;
  const std::function<void()> action = it->action;
  ui::guard(action);
  return true;
}

// The control's pending value goes into its field; false when the value was refused (the control
// keeps the focus then).
bool TicketWindowHelper::commitTyped(QWidget *receiver) {
  // Climbs from the receiver towards the window to the first DataEdit, so an inner line edit
  // reaches its data edit. A receiver outside any DataEdit has nothing to commit and passes.
  for (QWidget *w = receiver; w && w != m_window; w = w->parentWidget())
    if (auto *edit = dynamic_cast<ui::DataEdit *>(w))
      return edit->commit();
  return true;
}

bool TicketWindowHelper::isBlank(const QVariant &value) {
  // An invalid value is blank, and so is any text that is empty once removeSpaces has stripped it.
  // The number 0 is not blank, since its text is "0".
  return !value.isValid() || removeSpaces(value.toString()).isEmpty();
}

bool TicketWindowHelper::tellFailure(const QString &prefix, const std::function<void()> &body,
                                     const std::function<void()> &afterError) {
  // db::Abort ends quietly, because whoever raised it has already told the operator, as refuse
  // does. A DbError first runs afterError, so a dataset can be put back before the message shows.
  // Any other exception passes up to the caller. The result is true only when body ran through.
  try {
    body();
    return true;
  } catch (const db::Abort &) {
  } catch (const db::DbError &e) {
    if (afterError)
      afterError();
    DM()->showInfo(prefix.isEmpty() ? e.text() : prefix + u'\r' + e.text());
  }
  return false;
}

void TicketWindowHelper::refuse(const QString &message, QWidget *control) {
  // Shows the message, puts the operator in the control, and throws db::Abort to end the caller's
  // whole step; under tellFailure that end is silent.
  ui::showMessage(message);
  if (control)
    control->setFocus(Qt::OtherFocusReason);
  throw db::Abort();
}

// --- footer buttons ------------------------------------------------------------------------------

QPushButton *TicketWindowHelper::addFooterButton(const QString &name, const QString &keyText,
                                                 const QString &word, int tag) {
  auto *b = new QPushButton(keyText + u'\n' + word, m_window);
  b->setObjectName(name);
  b->setProperty("tag", tag);
  b->setFocusPolicy(Qt::NoFocus); // the keys press them; the focus stays where the work is
  b->setMinimumSize(84, 46);
  return b;
}

void TicketWindowHelper::runButton(QAbstractButton *button, const std::function<void()> &handler) {
  // m_running makes runs exclusive: a press on any button while a handler runs is dropped. The
  // pressed button is disabled meanwhile, which also keeps pressOnKey's key from clicking it.
  if (m_running)
    return;
  // The handler may destroy its own button, so it is held by QPointer.
  QPointer<QAbstractButton> pressed(button);
  m_running = true;
  if (pressed)
    pressed->setEnabled(false);
  // The guard keeps a failing handler from skipping the reset below; without it, m_running would
  // stay true and every later press would be dropped.
  ui::guard([&handler] {
    DM()->server.connectUntilConnected();
    handler();
  });
  m_running = false;
  if (pressed)
    pressed->setEnabled(true);
}

// --- footer sums ---------------------------------------------------------------------------------

void TicketWindowHelper::followFooterSum(ui::GridView *view, const QString &field,
                                         std::function<void(double)> take,
                                         std::function<bool()> when) {
  QPointer<ui::GridView> v(view);
  // Each change of the view's summaries reads the footer value of `field`'s column and hands it to
  // `take`. `when` can hold this off, and a destroyed view or a missing column does nothing.
  connect(view, &ui::GridView::summariesChanged, this, [v, field, take, when] {
    if (!v || (when && !when()))
      return;
    const ui::GridColumn *column = v->columnByFieldName(field);
    if (!column)
      return;
    const double sum = v->footerValue(column).toDouble();
    ui::guard([&] { take(sum); });
  });
}

// --- closing -------------------------------------------------------------------------------------

void TicketWindowHelper::closeWithoutAsking() {
  // closeMarker skips the question in closing; the Abort thrown after close() stops the caller's
  // remaining steps.
  closeMarker = true;
  m_window->close();
  throw db::Abort();
}

bool TicketWindowHelper::deleteWorkingHeader() {
  // Deletes the working row by its id when one is known, else by the ticket number; for example,
  // workingHeaderId 57 gives "delete from temptrans where id = 57".
  const QString statement =
      workingHeaderId.isValid() && !workingHeaderId.isNull()
          ? QStringLiteral("delete from temptrans where id = ") +
                QString::number(workingHeaderId.toLongLong())
          : QStringLiteral("delete from temptrans where notrans = ") + quotedTicket();
  try {
    DM()->execSql(statement);
    return true;
  } catch (const db::Abort &e) {
    // The error rule showed the server's text; the window still says what failed.
    DM()->showInfo(statement + QStringLiteral(":") + u'\r' + e.reason());
  } catch (const db::DbError &e) {
    DM()->showInfo(statement + QStringLiteral(":") + u'\r' + e.text());
  }
  // A failure is reported with the statement text and returns false; closing carries on either
  // way.
  return false;
}

void TicketWindowHelper::closing(QCloseEvent *event) {
  // Once a close has been accepted, later close events do nothing here: no question and no second
  // delete.
  if (m_closed)
    return;
  if (!closeMarker) {
    if (!ui::confirm(QStringLiteral("Menutup Transaksi, Yakin?"))) {
      event->ignore();
      return;
    }
  }
  // The connection is restored before the delete. onClosing runs after m_closed is set, so
  // findWindow no longer returns this window by then.
  ui::guard([] { DM()->server.connectUntilConnected(); });
  deleteWorkingHeader();
  m_closed = true;
  if (onClosing)
    ui::guard(onClosing);
  event->accept();
}

// --- posting -------------------------------------------------------------------------------------

void TicketWindowHelper::callPosting(const QString &procedure) {
  // The ticket number goes through db::sql::quoted before it becomes the procedure's only
  // argument.
  DM()->execSql(QStringLiteral("call ") + procedure + u'(' + quotedTicket() + u')');
}

void TicketWindowHelper::deletePosted() {
  // Removes the ticket's posted rows from tr by the quoted ticket number.
  DM()->execSql(QStringLiteral("delete from tr where notrans = ") + quotedTicket());
}

// --- a change by the operator --------------------------------------------------------------------

namespace {

// Follows whether the operator works in the edit: from its focus until the focus has gone
// elsewhere (its list open counts as in the edit).
class OperatorChangeWatch : public QObject {
public:
  // Parented to the edit, so it goes with it. Filtering both the edit and its inner line edit
  // catches the focus arriving at either.
  OperatorChangeWatch(ui::LookupEditBase *edit, std::function<void()> action)
      : QObject(edit), m_edit(edit), m_action(std::move(action)) {
    edit->installEventFilter(this);
    edit->lineEdit()->installEventFilter(this);
    // A value change acts only while m_focus holds, so values set while the focus is elsewhere run
    // no action.
    connect(edit, &ui::LookupEditBase::editValueChanged, this, [this] {
      if (m_focus)
        ui::guard(m_action);
    });
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::FocusIn) {
      m_focus = true;
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
      // Later: a value the edit writes as it loses the focus still counts.
      QTimer::singleShot(0, this, [this] {
        // Checked after the event loop turns, when the new focus is known. m_focus clears only
        // when neither the edit nor its children hold the focus and the list is closed.
        QWidget *focus = QApplication::focusWidget();
        if (!m_edit->isDroppedDown() &&
            !(focus && (focus == m_edit || m_edit->isAncestorOf(focus))))
          m_focus = false;
      });
    }
    return QObject::eventFilter(watched, event);
  }

private:
  ui::LookupEditBase *m_edit;
  std::function<void()> m_action;
  bool m_focus = false;
};

} // namespace

void TicketWindowHelper::actOnOperatorChange(ui::LookupEditBase *edit,
                                             std::function<void()> action) {
  new OperatorChangeWatch(edit, std::move(action));
}

// --- lines ---------------------------------------------------------------------------------------

void TicketWindowHelper::relocateLines(db::Dataset &lines, const QVariant &location,
                                       const std::function<void(db::Dataset &)> &alsoOnEach) {
  // A dataset that is not open has no lines to move.
  if (!lines.isActive())
    return;
  if (lines.isEditing()) {
    // A line being edited is cancelled when its id is empty and posted otherwise, before the loop
    // moves away from it.
    if (lines.value(QStringLiteral("id")).toString().isEmpty())
      lines.cancel();
    else
      lines.post();
  }
  // The current line's ID is kept, so the cursor can return to it after the loop leaves it on the
  // last row.
  const QVariant current = lines.isEmpty() ? QVariant() : lines.value(QStringLiteral("ID"));
  const bool moved = tellFailure(
      QStringLiteral("Kesalahan Update Detail Lokasi :"),
      [&] {
        // Each row gets the new location, and alsoOnEach may set more fields before the post. The
        // first failure ends the loop, and afterError cancels that row's edit before the prefixed
        // message shows.
        for (int row = 0; row < lines.rowCount(); ++row) {
          lines.moveTo(row);
          lines.edit();
          lines.setValue(QStringLiteral("idlokasi"), location);
          if (alsoOnEach)
            alsoOnEach(lines);
          lines.post();
        }
      },
      [&lines] {
        if (lines.isEditing())
          lines.cancel();
      });
  // An Abort ends tellFailure without running afterError, so a row left in edit is cancelled here
  // as well.
  if (!moved && lines.isEditing())
    lines.cancel();
  if (current.isValid())
    lines.locate(QStringLiteral("ID"), current);
}

namespace {

// Starts the first line when the grid gets the focus with no line to show.
class FirstLineOnEntry : public QObject {
public:
  FirstLineOnEntry(ui::DataGrid *grid, db::Dataset &lines, std::function<void()> startLine)
      : QObject(grid), m_grid(grid), m_lines(lines), m_startLine(std::move(startLine)) {
    // Filters the grid's table, since its focus is what entering the grid means.
    grid->table()->installEventFilter(this);
  }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::FocusIn)
      QTimer::singleShot(0, this, [this] {
        if (m_grid->table()->hasFocus() && m_grid->view() &&
            m_grid->view()->dataset() == &m_lines && m_lines.isActive() &&
            m_lines.rowCount() == 0 && !m_lines.isEditing())
          ui::guard([this] {
            m_lines.append();
            if (m_startLine)
              m_startLine();
          });
      });
    return QObject::eventFilter(watched, event);
  }

private:
  ui::DataGrid *m_grid;
  db::Dataset &m_lines;
  std::function<void()> m_startLine;
};

} // namespace

void TicketWindowHelper::startFirstLineOnEntry(ui::DataGrid *grid, db::Dataset &lines,
                                               std::function<void()> startLine) {
  new FirstLineOnEntry(grid, lines, std::move(startLine));
}

bool TicketWindowHelper::linesFunctionKey(ui::DataGrid *grid, ui::GridKey &k) {
  // F5 to F12 without Ctrl or Alt are always claimed by the grid, and k.handled tells whether an
  // action ran. The cell being typed is committed first, so the action sees its value.
  if (k.key < Qt::Key_F5 || k.key > Qt::Key_F12 ||
      (k.modifiers & (Qt::ControlModifier | Qt::AltModifier)))
    return false;
  if (k.editing && grid)
    grid->commitEditor();
  k.handled = linesKey(k.key, k.modifiers);
  return true;
}

bool TicketWindowHelper::appendOnDown(ui::DataGrid *grid, db::Dataset &lines, ui::GridKey &k,
                                      const std::function<void()> &startLine) {
  // Acts only on a plain Down on the last row of an open, non-empty dataset whose layout allows
  // appending; anywhere else Down moves as usual. For example, with 3 rows, Down on row 2 (counted
  // from 0) appends, while on row 1 it returns false.
  if (k.key != Qt::Key_Down || k.modifiers || !grid || !grid->view() || !lines.isActive() ||
      lines.rowCount() == 0 || lines.currentRow() != lines.rowCount() - 1 ||
      !grid->view()->appendingAllowed())
    return false;
  if (k.editing)
    grid->commitEditor();
  k.handled = true;
  ui::guard([&] {
    if (lines.state() == db::Dataset::State::Insert && !lines.isModified())
      return; // the new line is there already
    lines.append();
    if (startLine)
      startLine();
  });
  return true;
}

QString TicketWindowHelper::cellText(const ui::GridKey &k, db::Dataset &lines,
                                     const QString &field) {
  // While a cell is being edited, its text is the focused line editor's and is not yet in the
  // field. An editor that is not a line edit, a closed dataset, or no current row all give an
  // empty text.
  if (k.editing) {
    if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
      return edit->text();
    return QString();
  }
  if (lines.isActive() && lines.currentRow() >= 0)
    return lines.value(field).toString();
  return QString();
}

// --- printing ------------------------------------------------------------------------------------

void TicketWindowHelper::fillLetterhead(report::Report &report) {
  TDM *dm = DM();
  // These names are text objects the documents' heads carry; addHead places PERUSAHAAN.
  report.setText(QStringLiteral("PERUSAHAAN"), dm->companyName());
  report.setText(QStringLiteral("BIDANG"), dm->companyField());
  report.setText(QStringLiteral("ALAMAT"), dm->companyAddress());
  // The heads' town line is the shop's address as the settings hold it.
  report.setText(QStringLiteral("KOTA"), dm->companyAddress());
}

bool TicketWindowHelper::previewWithoutEmptyLines(const report::Report &report, db::Dataset &lines,
                                                  QWidget *parent, const QString &filter) {
  // Restore's destructor clears the filter on every exit, including an exception from the preview.
  // Its own failures are swallowed, since a destructor must not throw while the stack unwinds.
  struct Restore {
    db::Dataset &lines;
    ~Restore() {
      try {
        lines.setFiltered(false);
        lines.setFilterText(QString());
      } catch (...) {
      }
    }
  } restore{lines};
  // The filter text is set before filtering is switched on, so the preview shows only the rows
  // matching `filter`.
  lines.setFilterText(filter);
  lines.setFiltered(true);
  return report::showPreview(report, parent);
}

// --- events --------------------------------------------------------------------------------------

bool TicketWindowHelper::eventFilter(QObject *watched, QEvent *event) {
  // The window's Close goes to closing. Returning true for an ignored close stops it, so answering
  // no to the question keeps the window open.
  if (watched == m_window && event->type() == QEvent::Close) {
    closing(static_cast<QCloseEvent *>(event));
    return !event->isAccepted();
  }
  if (event->type() == QEvent::KeyPress) {
    auto *w = qobject_cast<QWidget *>(watched);
    // Key presses sent to the window itself are not handled here, only those of its controls.
    if (w && w != m_window && handleKey(w, static_cast<QKeyEvent *>(event)))
      return true;
  }
  return QObject::eventFilter(watched, event);
}
