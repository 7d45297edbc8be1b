// The footer buttons: saving and posting the ticket, printing it, dropping a ticket without
// lines, the next ticket in the same window, and the contact's credit history.
#include "trade/Utrans2.h"

#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "trade/tradedocuments.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"

void TFTtrans2::btbatalClick(int tag) {
  if (tag == 3) {
    close();
    return;
  }
  if (tag != 1 && tag != 2 && tag != 4 && tag != 5 && tag != 6)
    return;
  // A new line the operator left untouched is no line.
  if (Detail->isActive() && Detail->state() == db::Dataset::State::Insert && !Detail->isModified())
    Detail->cancel();
  if (!Detail->isActive() || Detail->rowCount() == 0) {
    deleteEmptyTicket();
    // The empty ticket is gone; a fresh one waits for its lines (it is not posted now).
    if (ui::confirm(QStringLiteral("Transaksi dihapus, Membuat Transaksi Baru?")))
      startNewTicket();
    else
      m_ticket->closeWithoutAsking();
    return;
  }
  if (Detail->isEditing())
    Detail->post();
  if (Transaksi->isEditing())
    Transaksi->post();
  postTicket();
  refreshAfterPosting();
  if (tag != 2)
    printDocuments(tag);
  if (ui::confirm(QStringLiteral("Membuat Transaksi Baru?")))
    startNewTicket();
  else
    m_ticket->closeWithoutAsking();
}

void TFTtrans2::postTicket() {
  const QVariant tempo = Transaksi->value(QStringLiteral("tempo"));
  const QDate sold = Transaksi->value(QStringLiteral("tanggal")).toDateTime().date();
  const bool dueOnOrAfter = tempo.isValid() && !tempo.isNull() && tempo.toDateTime().date() >= sold;
  if (Transaksi->value(QStringLiteral("KREDIT")).toDouble() != 0 && !dueOnOrAfter)
    TicketWindowHelper::refuse(
        QStringLiteral("Transaksi dengan pembayaran kredit, Tempo tidak diijinkan kosong"), ETEMPO);
  const double paid = Transaksi->value(QStringLiteral("bayar")).toDouble();
  if (paid != 0) {
    if (Transaksi->value(QStringLiteral("rek_kas")).toString().trimmed().isEmpty())
      TicketWindowHelper::refuse(
          QStringLiteral(
              "Transaksi dengan pembayaran Tunai, Akun Rek. Perkiraan Kas tidak diijinkan kosong"),
          eREKKAS);
    if (paid > Transaksi->value(QStringLiteral("nilaitotal")).toDouble())
      TicketWindowHelper::refuse(
          QStringLiteral("pembayaran melebihi jumlah transaksi tidak diijinkan"), EBAYAR);
  }
  // A refusal of the server is shown by the connection's rule and ends here silently.
  m_ticket->callPosting(QStringLiteral("posttrans"));
  DM()->showInfo(QStringLiteral("Transaksi ") + m_ticket->ticket() + QStringLiteral(" Tersimpan"));
}

// The documents print what the server booked (amounts, and the names it keeps for the ids).
void TFTtrans2::refreshAfterPosting() {
  if (Transaksi->isActive() && !Transaksi->isEmpty() && !Transaksi->isEditing())
    Transaksi->refreshRecord();
  if (Detail->isActive())
    Detail->refresh();
}

void TFTtrans2::deleteEmptyTicket() {
  try {
    m_ticket->deletePosted();
  } catch (const db::Abort &e) {
    ui::showMessage(QStringLiteral("Transaksi Gagal Dihapus.!!! :") + u'\r' + e.reason());
    throw db::Abort();
  } catch (const db::DbError &e) {
    ui::showMessage(QStringLiteral("Transaksi Gagal Dihapus.!!! :") + u'\r' + e.text());
    throw db::Abort();
  }
  Detail->close();
  if (Transaksi->isActive() && !Transaksi->isEmpty())
    Transaksi->remove();
}

void TFTtrans2::startNewTicket() {
  TDM *dm = DM();
  struct Quiet {
    bool &flag;
    Quiet(bool &f) : flag(f) { flag = true; }
    ~Quiet() { flag = false; }
  } quiet(m_quiet);
  // The next ticket keeps where and at which price level the cashier works.
  const HeaderDefaults kept{Transaksi->value(QStringLiteral("IDLOKASI")),
                            Transaksi->value(QStringLiteral("JHARGA")).toString().trimmed()};
  dm->showStatus(QStringLiteral("menutup kredit"));
  rkredit->close();
  dm->showStatus(QStringLiteral("menutup detail"));
  Detail->close();
  dm->showStatus(QStringLiteral("menutup detailasli"));
  detasli->close();
  dm->showStatus(QStringLiteral("menutup stok"));
  stok->close();
  dm->showStatus(QStringLiteral("menghapus temptransaksi"));
  m_ticket->deleteWorkingHeader(); // a failure is told and the next ticket comes anyway
  Transaksi->close();
  dm->showStatus(QStringLiteral("membuat transaksi"));
  const QString ticket =
      dm->requestTransNumber(QVariant(), Datakode->value(QStringLiteral("KODE")).toString());
  if (ticket.isEmpty()) {
    dm->showInfo(QStringLiteral("Tiket Gagal") + u'\r' + ticket);
    m_ticket->closeWithoutAsking();
  }
  m_ticket->setTicket(ticket);
  setObjectName(TicketWindowHelper::windowKey(QStringLiteral("mytrans"), m_code + ticket));
  Transaksi->setParam(QStringLiteral("NOTRANS"), ticket);
  Transaksi->open();
  setCaptionForTicket();
  dm->setTabCaption(this, windowTitle());
  // The new ticket is ready to be entered, as a ticket is when the window opens.
  if (!Transaksi->isEmpty()) {
    Transaksi->edit();
    takeHeaderDefaults(kept);
  }
  m_nilaiMarker = true;
  ETANGGAL->setFocus(Qt::OtherFocusReason);
}

void TFTtrans2::openCreditHistory() {
  if (rkredit->isActive())
    rkredit->refresh();
  else
    rkredit->open();
}

void TFTtrans2::printDocuments(int tag) {
  m_documents->print(tag);
}
