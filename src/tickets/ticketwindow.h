// What every ticket window shares (purchases and sales, returns, cash vouchers, transfers, stock
// opname): a ticket number from the server and its working header row, the connection guard of
// the window's datasets, the keys of the header and footer, the footer buttons with one handler,
// footer sums written into the header, closing that removes the working row, and the print
// preview that leaves out the lines without quantity.
//
// A window owns one helper and tells it what its controls are:
//
//   m_ticket = new TicketWindowHelper(this, code);
//   m_ticket->setTicket(ticket);
//   m_ticket->guardDataset(*Transaksi, TicketWindowHelper::AnnounceOpening);
//   m_ticket->guardDataset(*Detail);                        // opening announced, and opened
//   m_ticket->setLinesArea(cxGrid1);                         // its keys are the grid's own
//   m_ticket->pressOnKey(Qt::Key_F9, btSimpan);
//   m_ticket->pressOnKey(Qt::Key_F10, btDO, TicketWindowHelper::InLines);
//   m_ticket->focusOnKey(Qt::Key_F6, EDISKON);
//   m_ticket->installKeys();                                 // after the controls exist
//   connect(btSimpan, &QPushButton::clicked, this, [this] {
//     m_ticket->runButton(btSimpan, [this] { btbatalClick(2); });
//   });
//
// The helper watches the window's close: with the close marker set the working header row is
// removed without a question, otherwise after "Menutup Transaksi, Yakin?".
#pragma once
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>

class QAbstractButton;
class QPushButton;
class QWidget;

namespace db {
class Dataset;
}
namespace report {
class Report;
}
namespace ui {
class DataGrid;
class GridView;
class LookupEditBase;
struct GridKey;
} // namespace ui

class TicketWindowHelper : public QObject {
  Q_OBJECT
public:
  TicketWindowHelper(QWidget *window, const QString &code);
  ~TicketWindowHelper() override;

  QWidget *window() const { return m_window; }
  const QString &code() const { return m_code; }
  const QString &ticket() const { return m_ticket; }
  void setTicket(const QString &ticket) { m_ticket = ticket; }

  // The ticket in single quotes with inner single quotes doubled.
  QString quotedTicket() const;

  // --- opening -------------------------------------------------------------------------------
  // Status "Request Tiket.", the number from the server (requestTransNumber: `number` is a posted
  // transaction's number or null for a new one), then status "Tiket :" and the number. Empty
  // when the server gave none.
  static QString requestTicket(const QVariant &number, const QString &code);
  // A window on a ticket: the ticket from the server (as requestTicket), the window `make` builds
  // for it, then `opened` takes the ticket (true when its working row is there). Without a ticket,
  // or when the working row is not there, the operator reads `failure` (when not empty) and the
  // window (closed without the question, when made) is not returned. The window has its helper as a
  // direct child.
  static QWidget *openOnTicket(const QVariant &number, const QString &code, const QString &failure,
                               const std::function<QWidget *(const QString &ticket)> &make,
                               const std::function<bool(QWidget *)> &opened);
  // openOnTicket for a window class built as Window(code, parent), deleted on close, that takes
  // its ticket by openTicket(ticket) and tells by hasWorkingRow() that the row is there.
  template <class Window>
  static Window *openWindowOnTicket(const QVariant &number, const QString &code,
                                    const QString &failure, QWidget *parent = nullptr) {
    return static_cast<Window *>(openOnTicket(
        number, code, failure,
        [&](const QString &ticket) {
          auto *w = new Window(code.toUpper(), parent);
          w->setAttribute(Qt::WA_DeleteOnClose);
          w->ticketHelper().setTicket(ticket);
          return w;
        },
        [](QWidget *w) {
          auto *window = static_cast<Window *>(w);
          window->openTicket(window->ticketHelper().ticket());
          return window->hasWorkingRow();
        }));
  }
  // A window's key: the prefix and the subject without blanks and punctuation.
  static QString windowKey(const QString &prefix, const QString &subject);
  // The program's window of that key (its objectName), or nullptr.
  static QWidget *findWindow(const QString &key);

  // --- datasets ------------------------------------------------------------------------------
  enum GuardOption {
    AnnounceOpening = 1, // status "Membuka tabel :" and the name before opening
    AnnounceOpened = 2,  // status: the name and " Terbuka" once open
  };
  // Before the dataset is opened, inserted into, edited, cancelled, deleted or re-read, the
  // shared connection is connected again and again until it is connected.
  void guardDataset(db::Dataset &dataset, int options = AnnounceOpening | AnnounceOpened);

  // The ticket's working header row (temptrans, by its id), owned by the window: what the server
  // writes back on an update (the names it keeps for the ids, the totals) is read back
  // (`refreshOptions`, db::Dataset's); guarded, its opening announced.
  db::Dataset *workingHeader(const QString &name, const QString &sql, int refreshOptions = 2);
  // Working lines in `table` by their id, owned by the window: each re-read with `refreshSql` after
  // insert and update and before edit, deleted with `deleteSql` when given; guarded.
  db::Dataset *workingLines(const QString &name, const QString &sql, const QString &table,
                            const QString &refreshSql, const QString &deleteSql = QString());

  // --- keys ----------------------------------------------------------------------------------
  // Keys act on the header and footer controls: Enter moves to the next control (not while a
  // drop-down list is open, and not in a memo, where it stays a line break) and its character is
  // swallowed; the keys set below run their action. Inside a lines area the grid keeps its own
  // keys; only the keys registered InLines act there as well (through linesKey()). A button is
  // pressed only while it is enabled.
  enum KeyOption { InLines = 1 };
  void setKey(int key, std::function<void()> action, int options = 0);
  void pressOnKey(int key, QAbstractButton *button, int options = 0);
  void focusOnKey(int key, QWidget *target, int options = 0);
  void setLinesArea(QWidget *area);
  // Installs the keys on every control of the window outside the lines area. Call once the
  // controls exist; controls made later (lists of lookups, cell editors) are not touched.
  void installKeys();
  // For the lines grid's own key handler: runs a key registered InLines; true when it did.
  bool linesKey(int key, Qt::KeyboardModifiers modifiers);
  // Moves the focus to the next control of the window that takes the focus by Tab.
  void focusNextControl();

  // Runs a step of a ticket window whose failure is told, not raised: a server error is shown
  // with showInfo after the prefix and a line break (alone without a prefix), then `afterError`
  // runs; a silent Abort ends the step quietly. False when the step did not complete.
  static bool tellFailure(const QString &prefix, const std::function<void()> &body,
                          const std::function<void()> &afterError = {});

  // No value, or only blanks.
  static bool isBlank(const QVariant &value);

  // A check that stops the work at hand: its message in a plain box, the focus on the control to
  // correct, and a silent end (db::Abort).
  [[noreturn]] static void refuse(const QString &message, QWidget *control);

  // --- footer buttons ------------------------------------------------------------------------
  // A footer button: a caption of two lines (the key, then the word), the tag its handler reads.
  QPushButton *addFooterButton(const QString &name, const QString &keyText, const QString &word,
                               int tag);
  // Runs a footer button's handler: connects until connected, keeps the pressed button disabled
  // while the handler runs (a second press of its key does nothing), and enables it again
  // whatever happens. Errors end as the guard says (an Abort is silent). While one handler runs
  // no other starts.
  void runButton(QAbstractButton *button, const std::function<void()> &handler);

  // --- footer sums ---------------------------------------------------------------------------
  // Whenever the view computes its footer sum of `field`, `take` receives it (only while `when`
  // holds, when given). The header's subtotal follows its lines this way.
  void followFooterSum(ui::GridView *view, const QString &field, std::function<void(double)> take,
                       std::function<bool()> when = {});

  // --- closing -------------------------------------------------------------------------------
  // Set: the window closes without asking and removes its working header row.
  bool closeMarker = false;
  // Sets the close marker, closes the window and stops the current action (db::Abort).
  [[noreturn]] void closeWithoutAsking();
  // "delete from temptrans where notrans = " and the quoted ticket (by `workingHeaderId` when it
  // is set: a window that renames its number); a failure is shown with the statement, ":", a line
  // break and the message. False when it failed.
  bool deleteWorkingHeader();
  QVariant workingHeaderId;
  // Runs before the window closes for good (its datasets close there).
  std::function<void()> onClosing;

  // --- posting -------------------------------------------------------------------------------
  // "call <procedure>(" + quoted ticket + ")" through the data module (a refusal is shown by its
  // error rule and ends as a silent db::Abort).
  void callPosting(const QString &procedure);
  // "delete from tr where notrans = " + quoted ticket: the posted transaction of this number.
  void deletePosted();

  // Runs `action` when the operator changes the edit's value: only while the edit has the focus
  // (a pick from its list included, and a value it writes as it loses the focus), so a value
  // shown when the header loads does nothing.
  static void actOnOperatorChange(ui::LookupEditBase *edit, std::function<void()> action);

  // --- lines -------------------------------------------------------------------------------------
  // The ticket's location moved: every line takes it (a line being edited is saved first, or
  // dropped when it has no id yet); `alsoOnEach` may change more on each line. The current line
  // stays current. A failure is shown as "Kesalahan Update Detail Lokasi :" and the message.
  static void relocateLines(db::Dataset &lines, const QVariant &location,
                            const std::function<void(db::Dataset &)> &alsoOnEach = {});

  // The lines grid as the lines of a ticket are typed: entering it while it shows no line starts
  // the first one; `startLine` then puts the focus where a line begins.
  static void startFirstLineOnEntry(ui::DataGrid *grid, db::Dataset &lines,
                                    std::function<void()> startLine);
  // For the grid's key handler: F5 to F12 act in the lines as on the header (only those set
  // InLines), the line being typed written first. True when the key was one of them.
  bool linesFunctionKey(ui::DataGrid *grid, ui::GridKey &key);
  // For the grid's key handler: Down from the last line starts the next one (a new line still
  // untouched stays the one). True when the key was taken.
  static bool appendOnDown(ui::DataGrid *grid, db::Dataset &lines, ui::GridKey &key,
                           const std::function<void()> &startLine);

  // What the focused cell holds as the key arrives: the cell editor's text while it is open, else
  // the current line's value of `field`.
  static QString cellText(const ui::GridKey &key, db::Dataset &lines, const QString &field);

  // --- printing --------------------------------------------------------------------------------
  // The shop's letterhead on a document: PERUSAHAAN, BIDANG, ALAMAT and the town line KOTA, each
  // where the report has an object of that name.
  static void fillLetterhead(report::Report &report);
  // Shows the report's preview with the lines filtered by `filter` (lines without quantity leave
  // every document); the lines show all rows again afterwards.
  static bool previewWithoutEmptyLines(const report::Report &report, db::Dataset &lines,
                                       QWidget *parent,
                                       const QString &filter = QStringLiteral("QTYNOTA <> 0"));

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct KeyAction {
    std::function<void()> action;
    int options = 0;
  };
  bool handleKey(QWidget *receiver, class QKeyEvent *key);
  bool commitTyped(QWidget *receiver);
  bool insideLines(const QWidget *widget) const;
  void closing(class QCloseEvent *event);

  QWidget *m_window;
  QString m_code;
  QString m_ticket;
  QHash<int, KeyAction> m_keys;
  QList<QPointer<QWidget>> m_linesAreas;
  bool m_running = false;
  bool m_closed = false;
};
