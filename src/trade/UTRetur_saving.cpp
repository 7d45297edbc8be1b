// The footer buttons of a return: saving and posting the ticket, printing the return note,
// dropping a return without lines, and the next ticket in the same window.
#include "trade/UTRetur.h"

#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "trade/documentlayout.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"

#include <QLabel>

using namespace report;
using namespace documents;

// Tag 3 only closes the window, and tags 1 and 2 both save, with 1 also printing the note. Saving
// runs in a fixed order: the open line, then the header, then either dropping a ticket with no
// lines or posting it, rereading it, printing and offering the next ticket.
void TFTRetur::btSimpanClick(int tag) {
  if (tag == 3) {
    close();
    return;
  }
  // Any other tag does nothing.
  if (tag != 1 && tag != 2)
    return;
  // A new line the operator left untouched is no line.
  if (Detail->isActive() && Detail->state() == db::Dataset::State::Insert && !Detail->isModified())
    Detail->cancel();
  // The line is written before the header so the header's subtotal and money part, which follow
  // the saved lines, are settled when the header is posted.
  if (Detail->isEditing())
    Detail->post();
  if (Transaksi->isActive() && Transaksi->isEditing())
    Transaksi->post();
  // The row count is read only after the line is posted, so a line that was dropped while saving
  // does not count. A ticket left with no lines is deleted instead of posted.
  if (!Detail->isActive() || Detail->rowCount() == 0) {
    deleteEmptyTicket();
    return;
  }
  // Posting failures end in db::Abort, so when posting fails the ticket is not reread or printed
  // and no next ticket is offered.
  postTicket();
  rereadAfterPosting();
  // Only tag 1 prints the return note, and it prints from the rows that were just reread.
  if (tag == 1)
    printNote();
  // If the operator declines a new ticket, the window closes without the usual closing question.
  if (ui::confirm(QStringLiteral("Membuat Transaksi Baru?")))
    startNewTicket();
  else
    m_ticket->closeWithoutAsking();
}

void TFTRetur::postTicket() {
  // Money paid back needs the account it leaves from.
  if (paidBack() != 0 && TicketWindowHelper::isBlank(Transaksi->value(QStringLiteral("REK_KAS")))) {
    // Before refusing, the cash account field is enabled and the header is put back into edit, so
    // the operator can type the missing account right away.
    eREK_KAS->setEnabled(true);
    ui::guard([this] { Transaksi->edit(); });
    TicketWindowHelper::refuse(
        QStringLiteral(
            "Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan kosong"),
        eREK_KAS);
  }
  // Every failure, whether an abort or a database error, is shown with its text and then raised
  // again as db::Abort, so the caller stops at this point.
  auto failed = [this](const QString &error) {
    ui::showMessage(QStringLiteral("Transaksi Gagal disimpan!!! :") + u'\r' + error);
    ui::guard([this] { Transaksi->edit(); }); // the ticket stays for correction
    throw db::Abort();
  };
  try {
    m_ticket->callPosting(QStringLiteral("posttrans"));
  } catch (const db::Abort &e) {
    failed(e.reason());
  } catch (const db::DbError &e) {
    failed(e.text());
  }
  // The confirmation is reached only when the server posted the ticket without an error.
  DM()->showInfo(QStringLiteral("Transaksi ") + m_ticket->ticket() + QStringLiteral(" Tersimpan"));
}

// The note prints what the server booked: its amounts, the names it keeps for the ids, and the
// lines as posted.
void TFTRetur::rereadAfterPosting() {
  // Only a header row that exists and is not being edited is reread.
  if (Transaksi->isActive() && !Transaksi->isEmpty() && !Transaksi->isEditing())
    Transaksi->refreshRecord();
  if (Detail->isActive())
    Detail->refresh();
  // The balances are redrawn from the amounts the server has just booked.
  showBalances();
}

// A return without lines is never posted: the posted return of its number goes, and the window
// keeps no header row until it is closed.
void TFTRetur::deleteEmptyTicket() {
  // If the delete fails, the lines stay open and the header row is kept.
  auto failed = [](const QString &error) {
    ui::showMessage(QStringLiteral("Transaksi Gagal Dihapus.!!! :") + u'\r' + error);
    throw db::Abort();
  };
  try {
    m_ticket->deletePosted();
  } catch (const db::Abort &e) {
    failed(e.reason());
  } catch (const db::DbError &e) {
    failed(e.text());
  }
  Detail->close();
  if (Transaksi->isActive() && !Transaksi->isEmpty())
    Transaksi->remove();
}

// The next ticket is loaded in the same window, and the steps must run in this order. First the
// old rows are closed and the old working header is dropped. Then a number is asked for under the
// code's KODE, and the header is reopened on that number.
void TFTRetur::startNewTicket() {
  TDM *dm = DM();
  // Quiet holds m_quiet true while the ticket loads and always sets it back to false when the
  // method is left, even when an exception passes through. It never restores an earlier value.
  struct Quiet {
    bool &flag;
    explicit Quiet(bool &f) : flag(f) { flag = true; }
    ~Quiet() { flag = false; }
  } quiet(m_quiet);
  Detail->close();
  DETAILJUAL->close();
  m_ticket->deleteWorkingHeader(); // a failure is told and the next ticket comes anyway
  Transaksi->close();
  const QString ticket =
      dm->requestTransNumber(QVariant(), Datakode->value(QStringLiteral("KODE")).toString());
  // When no ticket number comes back, the failure is shown and the window is closed without
  // asking.
  if (ticket.isEmpty()) {
    dm->showInfo(QStringLiteral("Tiket Gagal") + u'\r' + ticket);
    m_ticket->closeWithoutAsking();
  }
  m_ticket->setTicket(ticket);
  Transaksi->setParam(QStringLiteral("NOTRANS"), ticket);
  Transaksi->open();
  const QString caption = Datakode->value(QStringLiteral("KETERANGAN")).toString() + u' ' + ticket;
  setWindowTitle(caption);
  sDBText4->setText(ticket);
  // The header goes into edit only when the server has a working row for this ticket.
  if (!Transaksi->isEmpty())
    Transaksi->edit();
  // The old balance starts again from zero for the new ticket.
  m_hplama = 0;
  showBalances();
  ENobukti->setFocus(Qt::OtherFocusReason);
}

// ================================================================================================
// The return note

void TFTRetur::declareNote() {
  setUpPage(REP, 6, 20, 5, 10);
  REP.output().zoom = PreviewZoom::WholePage;
  Page &page = REP.page();
  const double width = page.contentWidth(); // 182

  // The page header is eight text lines high, each L tall.
  Band &head = page.pageHeader(8 * L);
  head.addText(QStringLiteral("PERUSAHAAN"), {0, 0, 100, L}, QString())
      .setBold()
      .setWordWrap(false);
  head.addText(QStringLiteral("BIDANG"), {0, L, 100, L}, QString()).setWordWrap(false);
  head.addText(QStringLiteral("ALAMAT"), {0, 2 * L, 100, L}, QString()).setWordWrap(false);
  head.addText(QStringLiteral("FAKTUR"), {56, L, 74, L},
               QStringLiteral("[Uppercase(<DK.\"keterangan\">)]"))
      .alignCenter()
      .setBold()
      .setWordWrap(false);
  head.addText({width - 30, 0, 30, L}, QStringLiteral("[Page#] / [TotalPages#]")).alignRight();
  head.addText(QStringLiteral("L1"), {0, 3 * L, 26, 4 * L},
               QStringLiteral("TANGGAL\nNO. FAKTUR\nSALES\nOPERATOR"))
      .setWordWrap(false);
  // The values stand without the invoice's colons: the third label carries its own.
  QStringList values;
  for (const char *value : {DateValue, NumberValue, SalesValue, OperatorValue})
    values << QString::fromLatin1(value).mid(2);
  head.addText({26, 3 * L, 74, 4 * L}, values.join(u'\n')).setWordWrap(false);
  head.addText(QStringLiteral("kepada"), {104, 3 * L, width - 104, 5 * L},
               QStringLiteral("KEPADA : \n[DSDATAT.\"NAMA_KONTAK\"]\n[DSDATAT.\"ALAMAT_KIRIM\"]"));

  // The columns sit side by side, each starting where the one before it ends. The last column,
  // TOTAL, runs from 163 with a width of 19, ending at 182, which is the full content width. The
  // cells named LDISKON, DATADISKON and MTOTAL can be set by name later.
  addLines(page, width,
           {{0, 8, "", "No.", "", "[Line#] ", true},
            {8, 22, "", " KODE BARANG", "", " [DSDATA.\"KODE\"]", false},
            {30, 48, "", " NAMA BARANG", "", " [DSDATA.\"NAMA\"]", false},
            {78, 14, "", " MERK", "", " [DSDATA.\"MERK\"]", false},
            {92, 9, "", "Qty ", "", "[DSDATA.\"QTYNOTA\"] ", true},
            {101, 13, "", " SATUAN ", "", " [DSDATA.\"SATUAN\"]", false},
            {114, 17, "", "HARGA ", "", "[DSDATA.\"HARGA\"] ", true},
            {131, 19, "", "JUMLAH ", "", "[DSDATA.\"JUMLAH\"] ", true},
            {150, 13, "LDISKON", " POT ", "DATADISKON", " [DSDATA.\"DISKON2\"]", false},
            {163, 19, "", "TOTAL ", "MTOTAL", "[DSDATA.\"TOTAL\"] ", true}});

  Band &foot = page.pageFooter(8 * L);
  foot.addHLine(0.2, 0, width);
  // The footer sums are placed at the same x position and width as the Qty and JUMLAH columns, so
  // each sum sits under its own column.
  foot.addText({92, 0.3, 9, L}, QStringLiteral("[SUM(<DSDATA.\"QTYNOTA\">,MasterData1)] "))
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  foot.addText({131, 0.3, 19, L}, QStringLiteral("[SUM(<DSDATA.\"JUMLAH\">,MasterData1)] "))
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  // STOTAL starts with no text, and printNote fills it in.
  foot.addText(QStringLiteral("STOTAL"), {163, 0.3, 19, L}, QString())
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  foot.addText({0, L, 30, L}, QStringLiteral("Hormat kami,"));
  foot.addText({40, L, 30, L}, QStringLiteral("Penerima,"));
  foot.addText({0, 5 * L, 22, L}, QStringLiteral("CATATAN : "));
  foot.addText({22, 5 * L, 100, 2 * L}, QStringLiteral("[DSDATAT.\"CATATAN\"]"));
  foot.addText(QStringLiteral("LHASIL"), {118, L, 32, 5 * L},
               QStringLiteral("DISKON :\nBIAYA :\nTOTAL :\nBAYAR :\nPOTONG NOTA :"))
      .alignRight()
      .setWordWrap(false);
  // The five amounts are placed line for line beside the five labels in LHASIL, and zero amounts
  // are left blank.
  foot.addText(QStringLiteral("MHASIL"), {150, L, 32, 5 * L},
               QStringList{amount("DISKON"), amount("BIAYA"), amount("NILAITOTAL"), amount("BAYAR"),
                           amount("KREDIT")}
                   .join(u'\n'))
      .alignRight()
      .setHideZeros()
      .setWordWrap(false);

  // These bindings give the names DSDATA, DSDATAT and DK used in the expressions to the lines, the
  // header and the code row.
  REP.bind(QStringLiteral("DSDATA"), *Detail);
  REP.bind(QStringLiteral("DSDATAT"), *Transaksi);
  REP.bind(QStringLiteral("DK"), *Datakode);
}

void TFTRetur::printNote() {
  TicketWindowHelper::fillLetterhead(REP);
  // The total cells and the discount caption get their text on every print, because declareNote
  // leaves STOTAL empty.
  REP.setText(QStringLiteral("MTOTAL"), QStringLiteral("[DSDATA.\"TOTAL\"] "));
  REP.setText(QStringLiteral("STOTAL"), QStringLiteral("[SUM(<DSDATA.\"TOTAL\">,MasterData1)] "));
  REP.setText(QStringLiteral("LDISKON"), QStringLiteral(" DISKON"));
  TicketWindowHelper::previewWithoutEmptyLines(REP, *Detail, this);
}
