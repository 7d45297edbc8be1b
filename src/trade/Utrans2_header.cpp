// The header row: what happens when it opens and when its columns change, its checks before it
// is saved, the location of the whole ticket, and the money it adds up.
#include "trade/Utrans2.h"

#include "common/UTK.h"
#include "common/textutils.h"
#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString OldBalanceSql = QStringLiteral(
    "select sum(saldo) from tr inner join trkredit on tr.id = trkredit.id and kredit <> 0 and "
    "kdtrans not in ('RJ','RB') where idkontak = :idkontak and tr.id <> :idtrans");

} // namespace

// Nothing but spaces, or no value at all.
// ================================================================================================
// Opening

void TFTtrans2::TransaksiAfterOpen() {
  TicketWindowHelper::tellFailure(QString(), [this] {
    // The credit history waits for a double click; it knows the contact already.
    rkredit->close();
    rkredit->setParam(QStringLiteral("idkontak"), Transaksi->value(QStringLiteral("IDKONTAK")));
    rkredit->setParam(QStringLiteral("IDTRANS"), Transaksi->value(QStringLiteral("ID")));
    // The location shows the header's.
    ELOKASI->setEditValue(Transaksi->value(QStringLiteral("idlokasi")));
    // The lines, the ticket's posted movements and the stock of its location.
    Detail->close();
    Detail->setParam(QStringLiteral("NOTRANS"), Transaksi->value(QStringLiteral("notrans")));
    Detail->open();
    detasli->close();
    detasli->setParam(QStringLiteral("idtrans"), Transaksi->value(QStringLiteral("id")));
    detasli->open();
    stok->close();
    stok->setParam(QStringLiteral("idlokasi"), Transaksi->value(QStringLiteral("idlokasi")));
    DM()->prepareDataset(*stok);
  });
  lID->setText(Transaksi->value(QStringLiteral("ID")).toString());
  if (m_saleMode)
    chooseLayoutByInvoiceType();
  ui::guard([this] { refreshOldBalance(); });
  sDBText1->setNilai(Transaksi->value(QStringLiteral("KREDIT")).toDouble());
  saldohp->setNilai(Transaksi->value(QStringLiteral("KREDIT")).toDouble() + m_hplama);
  eREKKAS->setEnabled(Transaksi->value(QStringLiteral("BAYAR")).toDouble() != 0);
}

// ================================================================================================
// Reactions

void TFTtrans2::headerChanged(db::Field &field) {
  const QString column = field.name().toLower();
  // The invoice type picks the layout of a sale's lines whenever it changes.
  if (column == QLatin1String("notasales") && m_saleMode)
    ui::guard([this] { chooseLayoutByInvoiceType(); });
  if (m_quiet)
    return;
  try {
    TicketWindowHelper::tellFailure(
        QStringLiteral("Getbarang:"), [this, &column] { dsTransaksiDataChange(column); },
        [this] { m_lines->clearItemMarker(); });
  } catch (const std::exception &e) {
    m_lines->clearItemMarker();
    DM()->showInfo(QStringLiteral("Getbarang:") + u'\r' + QString::fromUtf8(e.what()));
  }
}

void TFTtrans2::dsTransaksiDataChange(const QString &column) {
  if (column == QLatin1String("notasales")) {
    updateInvoiceButton();
  } else if (column == QLatin1String("pengirimantgl")) {
    const QVariant sent = Transaksi->value(QStringLiteral("PENGIRIMANTGL"));
    if (!sent.isValid() || sent.isNull())
      Transaksi->setValue(QStringLiteral("TEMPO"), QVariant());
    else
      Transaksi->setValue(QStringLiteral("TEMPO"), sent.toDateTime().addDays(28));
  } else if (column == QLatin1String("idkontak")) {
    contactChanged();
  } else if (column == QLatin1String("idlokasi")) {
    stok->close();
    stok->setParam(QStringLiteral("idlokasi"), Transaksi->value(QStringLiteral("idlokasi")));
    stok->open();
  } else if (column == QLatin1String("bayar") || column == QLatin1String("nilai") ||
             column == QLatin1String("diskon")) {
    amountsChanged();
  }
  if (column == QLatin1String("kredit"))
    sDBText1->setNilai(Transaksi->value(QStringLiteral("KREDIT")).toDouble());
}

void TFTtrans2::contactChanged() {
  const QVariant contact = Transaksi->value(QStringLiteral("IDKONTAK"));
  rkredit->setParam(QStringLiteral("IDTRANS"), Transaksi->value(QStringLiteral("ID")));
  rkredit->setParam(QStringLiteral("IDKONTAK"), contact);
  // The contact's name and address as the data module knows them (its current row stays).
  db::Dataset *contacts = DM()->KONTAK;
  if (contacts && contacts->isActive() && contact.isValid()) {
    const QVariant name = contacts->lookup(QStringLiteral("id"), {contact}, QStringLiteral("nama"));
    if (name.isValid()) {
      Transaksi->setValue(QStringLiteral("nama_kontak"), name);
      const QString address =
          contacts->lookup(QStringLiteral("id"), {contact}, QStringLiteral("alamat")).toString();
      const QString town =
          contacts->lookup(QStringLiteral("id"), {contact}, QStringLiteral("kota")).toString();
      Transaksi->setValue(QStringLiteral("alamat_kirim"), QString(address + u'\n' + town));
    }
  }
  if (rkredit->isActive())
    rkredit->refresh();
  refreshOldBalance();
  amountsChanged();
}

// The contact's old balance: what his other invoices still owe (or are owed), returns apart.
void TFTtrans2::refreshOldBalance() {
  const QVariant contact = Transaksi->value(QStringLiteral("IDKONTAK"));
  m_hplama = 0;
  if (contact.isValid() && !contact.isNull())
    m_hplama = DM()->server
                   .scalar(OldBalanceSql,
                           {{QStringLiteral("idkontak"), contact},
                            {QStringLiteral("idtrans"), Transaksi->value(QStringLiteral("ID"))}})
                   .toDouble();
  hplama->setNilai(m_hplama);
  saldohp->setNilai(Transaksi->value(QStringLiteral("KREDIT")).toDouble() + m_hplama);
}

void TFTtrans2::amountsChanged() {
  auto number = [this](const char *column) {
    return Transaksi->value(QString::fromLatin1(column)).toDouble();
  };
  auto setIfOther = [this](const char *column, double value) {
    const QVariant now = Transaksi->value(QString::fromLatin1(column));
    if (!now.isValid() || now.toDouble() != value)
      Transaksi->setValue(QString::fromLatin1(column), value);
  };
  setIfOther("NILAITOTAL", number("NILAI") - number("DISKON"));
  setIfOther("KREDIT", number("NILAITOTAL") - number("BAYAR"));
  sDBText1->setNilai(number("KREDIT"));
  saldohp->setNilai(number("KREDIT") + m_hplama);
  eREKKAS->setEnabled(number("BAYAR") != 0);
}

// The customer invoice follows the invoice type as it is chosen: a cash-shop sale prints none.
void TFTtrans2::updateInvoiceButton() {
  const QVariant type = Transaksi->value(QStringLiteral("NOTASALES"));
  const int t = type.isValid() && !type.isNull() ? type.toInt() : -1;
  BtCetaknotasales->setEnabled(t >= 1 && t <= 4);
}

// ================================================================================================
// Checks before the header is saved

void TFTtrans2::TransaksiBeforePost() {
  if (m_idMarker)
    return;
  TDM *dm = DM();
  if (TicketWindowHelper::isBlank(Transaksi->value(QStringLiteral("OPERATOR"))))
    Transaksi->setValue(QStringLiteral("OPERATOR"), dm->currentUserName());
  if (TicketWindowHelper::isBlank(Transaksi->value(QStringLiteral("IDLOKASI"))))
    TicketWindowHelper::refuse(QStringLiteral("Lokasi barang belum ditentukan"), ELOKASI);
  if (TicketWindowHelper::isBlank(Transaksi->value(QStringLiteral("IDPEGAWAI"))))
    TicketWindowHelper::refuse(
        QStringLiteral("Silahkan Periksa ") + withoutAccelerators(Lsales->text()), ePEGAWAI);
  if (TicketWindowHelper::isBlank(Transaksi->value(QStringLiteral("IDKONTAK"))))
    TicketWindowHelper::refuse(
        QStringLiteral("Silahkan Periksa ") + withoutAccelerators(Lkontak->text()), eKONTAK);
  const double bayar = Transaksi->value(QStringLiteral("BAYAR")).toDouble();
  if (bayar > Transaksi->value(QStringLiteral("NILAITOTAL")).toDouble())
    TicketWindowHelper::refuse(
        QStringLiteral("Pembayaran lebih dari Nilai Transaksi, Silahkan Periksa nilai pembayaran"),
        EBAYAR);
  const QString account = Transaksi->value(QStringLiteral("REK_KAS")).toString().trimmed();
  if (bayar != 0 && (account.isEmpty() || account == QLatin1String("0")))
    TicketWindowHelper::refuse(QStringLiteral("Silahkan Periksa Rekening Kas / Bank"), eREKKAS);
  // A due date before the transaction's day: the operator may correct it or keep it.
  const QVariant tempo = Transaksi->value(QStringLiteral("TEMPO"));
  if (Transaksi->value(QStringLiteral("Kredit")).toDouble() != 0 && tempo.isValid() &&
      !tempo.isNull() &&
      tempo.toDateTime().date() < Transaksi->value(QStringLiteral("TANGGAL")).toDateTime().date()) {
    if (ui::confirm(QStringLiteral(
            "Tanggal Jatuh Tempo Lebih kecil dari Tanggal Transaksi, anda ingin membenarkannya"))) {
      ETEMPO->setFocus(Qt::OtherFocusReason);
      throw db::Abort();
    }
  }
}

// ================================================================================================
// The location of the whole ticket

// Only a change the operator makes in ELOKASI acts: the control shows the header's location
// without acting when the header loads.
void TFTtrans2::watchLocationFocus() {
  TicketWindowHelper::actOnOperatorChange(ELOKASI, [this] { ELOKASIChange(); });
}

void TFTtrans2::ELOKASIChange() {
  if (!Transaksi->isActive() || Transaksi->isEmpty())
    return;
  const QVariant location = ELOKASI->editValue();
  if (ui::keyText(location) == ui::keyText(Transaksi->value(QStringLiteral("idlokasi"))))
    return;
  // The header takes it at once, without its checks.
  m_idMarker = true;
  TicketWindowHelper::tellFailure(QStringLiteral("Kesalahan Update Lokasi :"), [this, &location] {
    if (!Transaksi->isEditing())
      Transaksi->edit();
    Transaksi->setValue(QStringLiteral("idlokasi"), location);
    Transaksi->post();
    Transaksi->edit();
  });
  m_idMarker = false;
  if (!Transaksi->isEditing())
    ui::guard([this] { Transaksi->edit(); });
  // Every line follows; a sale's ordered lines are marked for checking.
  const bool sale = m_saleMode;
  TicketWindowHelper::relocateLines(
      *Detail, Transaksi->value(QStringLiteral("idlokasi")), [sale](db::Dataset &line) {
        if (sale && line.value(QStringLiteral("PROSES")).toDouble() != 0)
          line.setValue(QStringLiteral("cek"), 1);
      });
}
