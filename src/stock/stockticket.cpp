/*
 * Gives the stock ticket windows their shared datasets and the steps around them: a working header
 * for the ticket, its lines, the ticket kind, the ticket's posted movements, the stock at the
 * header's location and an item's units. Opening a ticket reopens the kind and the header. The
 * header's afterOpen then reopens the lines, posted movements and stock from the header's values
 * and calls the subclass's headerOpened. Subclasses add columns with addLineColumn and call
 * createLines before placing GD. showStockTicket creates or reuses the window for a ticket and
 * puts it in a tab.
 */
#include "stock/stockticket.h"

#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/prompts.h"
#include "ui/tabhost.h"

#include <QPointer>

namespace {

const QString HeaderSql = QStringLiteral("select * from temptrans where notrans = :NOTRANS;");
const QString CodeSql = QStringLiteral("select * from datakode where kode = :KODE");
// Lines are deleted and re-read one at a time by their ID.
const QString LinesDelete = QStringLiteral("DELETE FROM tempdet\nWHERE\n  ID = :Old_ID");
const QString LinesRefresh = QStringLiteral("select * from tempdet WHERE\n  ID = :ID");
// The posted movements of this ticket's lines, joined to trd on the line id.
const QString PostedMovesSql = QStringLiteral(
    "select m.* from trdmutasi m inner join trd d on d.id = m.id where idtrans = :idtrans");
const QString StockSql = QStringLiteral("select * from stok where idlokasi = :idlokasi");
// Every unit of one item, with the unit's name.
const QString UnitsSql =
    QStringLiteral("select b.*, s.satuan from brgsatuan b inner join satuan s on "
                   "s.id = b.idsatuan where b.id = :idbarang ");

} // namespace

StockTicketWindow::StockTicketWindow(const QString &code, const QString &linesSql,
                                     const QString &linesKey, const QString &headerKey,
                                     QWidget *parent)
    : QWidget(parent), m_ticket(new TicketWindowHelper(this, code)), m_code(code),
      m_linesKey(linesKey), m_headerKey(headerKey) {
  TDM *dm = DM();
  using db::Dataset;
  // The location codes and the names the server keeps for the ids are read back: the documents
  // print them.
  Transaksi = m_ticket->workingHeader(QStringLiteral("Transaksi"), HeaderSql);
  Datakode = new Dataset(&dm->server, QStringLiteral("Datakode"), CodeSql, this);
  Detail = m_ticket->workingLines(QStringLiteral("Detail"), linesSql, QStringLiteral("tempdet"),
                                  LinesRefresh, LinesDelete);
  detasli = new Dataset(&dm->server, QStringLiteral("detasli"), PostedMovesSql, this);
  stok = new Dataset(&dm->server, QStringLiteral("stok"), StockSql, this);
  SATUAN = new Dataset(&dm->server, QStringLiteral("SATUAN"), UnitsSql, this);

  for (Dataset *ds : {Datakode, SATUAN})
    m_ticket->guardDataset(*ds);
  for (Dataset *ds : {detasli, stok})
    m_ticket->guardDataset(*ds, 0);

  dsTransaksi = new db::DataSource(QStringLiteral("dsTransaksi"), Transaksi, this);
  dsDetail = new db::DataSource(QStringLiteral("dsDetail"), Detail, this);
  // Reopening the header drives the lines, posted movements and stock through headerAfterOpen.
  Transaksi->afterOpen.add([this](Dataset &) { headerAfterOpen(); });

  // Enter and Tab walk the cells and new rows can be appended; sorting is off so lines keep the
  // query's order.
  GDView = new ui::GridView(QStringLiteral("GDView"), dsDetail, this);
  GDView->setEnterMovesToNextCell(true);
  GDView->setTabMovesToNextCell(true);
  GDView->setAppendingAllowed(true);
  GDView->setSortingAllowed(false);
  GDView->setNavigatorVisible(true);
  GDView->setProperty("deletingConfirmation", true);

  // Each close is guarded on its own, so one failing dataset does not keep the others open; the
  // lines close before the header.
  m_ticket->onClosing = [this] {
    for (db::Dataset *ds : {Detail, detasli, stok, SATUAN, Transaksi, Datakode})
      ui::guard([ds] { ds->close(); });
  };
}

StockTicketWindow::~StockTicketWindow() = default;

QString StockTicketWindow::ticket() const {
  return m_ticket->ticket();
}

ui::GridColumn *StockTicketWindow::addLineColumn(const QString &field, const QString &caption,
                                                 int flags, int width) {
  // Columns are named GD plus the field; a width of 0 or less keeps the grid's default.
  ui::GridColumn *c = GDView->addColumn(field, caption, ui::ColumnFlags(flags));
  c->setObjectName(QStringLiteral("GD") + field);
  c->setSortingAllowed(false);
  if (width > 0)
    c->setWidth(width);
  return c;
}

void StockTicketWindow::createLines(const ItemLines::Options &options) {
  // This must run after the line datasets exist, and before GD is laid out, since GD is created
  // here; keys in the grid go to ItemLines.
  m_lines = new ItemLines(*m_ticket, *this, *Detail, *SATUAN, *detasli, *stok, this);
  m_lines->setOptions(options);
  GDView->onKeyDown = [this](ui::GridKey &k) { m_lines->keyDown(k); };
  GD = new ui::DataGrid(QStringLiteral("GD"), GDView, this);
  m_lines->setGrid(GD);
  m_ticket->setLinesArea(GD);
}

bool StockTicketWindow::openTicket(const QString &ticket) {
  // The kind is opened before the header, because opening Transaksi fires headerAfterOpen, which
  // reads the lines, posted moves and stock keyed from the new header.
  m_ticket->setTicket(ticket);
  Datakode->close();
  Datakode->setParam(QStringLiteral("KODE"), m_code);
  Datakode->open();
  Transaksi->close();
  Transaksi->setParam(QStringLiteral("NOTRANS"), ticket);
  Transaksi->open();
  // No header row means no such ticket, and showStockTicket treats false as not found.
  if (Transaksi->isEmpty())
    return false;
  const QString caption =
      Datakode->value(QStringLiteral("KETERANGAN")).toString() + u' ' + m_ticket->ticket();
  setWindowTitle(caption);
  // The header stays in edit mode while the window is open.
  Transaksi->edit();
  return true;
}

void StockTicketWindow::headerAfterOpen() {
  TicketWindowHelper::tellFailure(QString(), [this] {
    Detail->close();
    // The lines are keyed by the subclass's pair; for the count, idtrans is set from the header's
    // ID.
    Detail->setParam(m_linesKey, Transaksi->value(m_headerKey));
    Detail->open();
    detasli->close();
    detasli->setParam(QStringLiteral("idtrans"), Transaksi->value(QStringLiteral("id")));
    detasli->open();
    stok->close();
    stok->setParam(QStringLiteral("idlokasi"), Transaksi->value(QStringLiteral("idlokasi")));
    stok->open();
  });
  headerOpened();
}

void StockTicketWindow::saveEditing() {
  // An appended row nobody typed in is dropped rather than saved as an empty line; then the line
  // is posted before the header.
  if (Detail->isActive() && Detail->state() == db::Dataset::State::Insert && !Detail->isModified())
    Detail->cancel();
  if (Detail->isActive() && Detail->isEditing())
    Detail->post();
  if (Transaksi->isEditing())
    Transaksi->post();
}

int StockTicketWindow::savedLineCount() const {
  if (!Detail->isActive())
    return 0;
  // A row being inserted is not counted; for example, 5 rows with one in insert state give 4.
  return Detail->rowCount() - (Detail->state() == db::Dataset::State::Insert ? 1 : 0);
}

void StockTicketWindow::refreshAfterPosting() {
  // The header is re-read only when it is not being edited, so pending changes are not
  // overwritten.
  if (Transaksi->isActive() && !Transaksi->isEmpty() && !Transaksi->isEditing())
    Transaksi->refreshRecord();
  if (Detail->isActive())
    Detail->refresh();
}

// Either way the caller sees db::Abort, so its steps after this call are skipped; an Abort without
// a reason passes on silently.
void StockTicketWindow::runOrRefuse(const QString &prefix, const std::function<void()> &step) {
  try {
    step();
  } catch (const db::Abort &e) {
    if (!e.reason().isEmpty())
      ui::showMessage(prefix + u'\r' + e.reason());
    throw;
  } catch (const db::DbError &e) {
    ui::showMessage(prefix + u'\r' + e.text());
    throw db::Abort();
  }
}

bool StockTicketWindow::takeNextTicket() {
  TDM *dm = DM();
  // The lines, posted movements and stock close before the header is deleted; Datakode stays open
  // so its KODE can ask for the next number.
  for (db::Dataset *ds : {Detail, detasli, stok})
    ds->close();
  m_ticket->deleteWorkingHeader(); // a failure is told and the next ticket comes anyway
  Transaksi->close();
  const QString next =
      dm->requestTransNumber(QVariant(), Datakode->value(QStringLiteral("KODE")).toString());
  // With no next number, the window is left with its header closed.
  if (next.isEmpty())
    return false;
  if (!openTicket(next))
    return false;
  dm->setTabCaption(this, windowTitle());
  return true;
}

QVariant StockTicketWindow::lineLocation() const {
  return Transaksi->value(QStringLiteral("IDLOKASI"));
}
QVariant StockTicketWindow::lineTicketId() const {
  return Transaksi->value(QStringLiteral("ID"));
}
QVariant StockTicketWindow::lineTicket() const {
  return Transaksi->value(QStringLiteral("NOTRANS"));
}
QVariant StockTicketWindow::lineCodeValue(const QString &column) const {
  return Datakode->value(column);
}
QString StockTicketWindow::locationText() const {
  // Looks up the code of the header's location in the shared location list; it is empty when that
  // list is closed or no location is set.
  db::Dataset *locations = DM()->LOKASI;
  const QVariant id = lineLocation();
  if (locations && locations->isActive() && !TicketWindowHelper::isBlank(id))
    return locations->lookup(QStringLiteral("ID"), {id}, QStringLiteral("KODE")).toString();
  return QString();
}

QWidget *showStockTicket(StockTicketWindow *window, const QString &code, const QVariant &number,
                         const QString &keyPrefix, bool tellMissingTicket) {
  // The QPointer notices if openTicket ends with the window deleted.
  QPointer<StockTicketWindow> w(window);
  const QString ticket = TicketWindowHelper::requestTicket(number, code);
  // Without a ticket number, the window, which was never shown, is deleted.
  if (ticket.isEmpty()) {
    if (tellMissingTicket)
      DM()->showInfo(QStringLiteral("Tiket Gagal") + u'\r' + ticket);
    delete window;
    return nullptr;
  }
  const QString key = TicketWindowHelper::windowKey(keyPrefix, code + ticket);
  // A window already open for this ticket, keyed by prefix, code and ticket, is brought forward
  // and the new one is discarded.
  if (QWidget *open = TicketWindowHelper::findWindow(key)) {
    delete window;
    ui::attachTab(open);
    open->raise();
    return open;
  }
  window->setObjectName(key);
  // From here on, closing the window deletes it, so the failure path below closes the window
  // rather than deleting it.
  window->setAttribute(Qt::WA_DeleteOnClose);
  bool found = false;
  const bool opened = ui::guard([window, &ticket, &found] { found = window->openTicket(ticket); });
  if (!w)
    return nullptr;
  // opened is false when openTicket threw; found is false when the ticket has no header row, and
  // only that case is told to the operator.
  if (!opened || !found) {
    if (opened)
      DM()->showInfo(QStringLiteral("Transaksi Gagal diambil"));
    window->ticketHelper().closeMarker = true;
    window->close();
    return nullptr;
  }
  ui::attachTab(window);
  return window;
}
