/*
 * Runs the modal settlement voucher for the codes PP, PH, OH and OP: either it pays off a
 * contact's open credit transactions from a cash account, or, when the code's class is SALDO AWAL,
 * it takes opening balances per note. The voucher is a working header (TRANSAKSI, from temptrans)
 * with its lines (KAS, from tempkas) under a ticket number. Opening the header opens the lines and
 * recomputes the contact's balances from SALDO and two credit lists: REFHP with the open credits
 * and refhpall with recent ones, settled ones included. A line is filled from a chosen credit and
 * checked against its open amount before it posts. Simpan then stamps the cash account on every
 * line, takes the lines' sum as NILAI, posts the header and asks the server's postkas to book it,
 * after which the voucher is printed, started again or closed.
 */
#include "cashcredit/UHP.h"

#include "cashcredit/cashlines.h"
#include "common/UTK.h"
#include "common/datasethelpers.h"
#include "common/displayformat.h"
#include "common/textutils.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "tickets/linesgrid.h"
#include "tickets/ticketdocuments.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/report/reportpreview.h"
#include "ui/textfit.h"
#include "ui/ucxcari.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The contact's open credit before this voucher: what this very voucher posted is added back (by
// its id and only while it is the same contact's). Opening balances are credits themselves: the
// voucher's own credit is left out instead.
const QString SettlementBalanceSql =
    QStringLiteral("select sum(saldo) saldo from (\n"
                   "  select sum(k.SALDO) saldo\n"
                   "   from tr t\n"
                   "   inner join trkredit k on k.id = t.id and saldo <> 0\n"
                   "   inner join v_rekening r on r.kode=k.rek_kredit and noklasifikasi= :NOKLAS\n"
                   "   where idkontak = :KONTAK and t.id <> :IDTRANS\n"
                   "  union all\n"
                   "  select sum(coalesce(debit,0)+coalesce(kredit,0))\n"
                   "   from tr inner join kas k on k.idtrans = tr.id\n"
                   "   where tr.id = :IDTRANS and tr.idkontak = :KONTAK and :SETTLEMENT = 1\n"
                   ")x");

// Lists each credit transaction of :kontak in class :noklas, summing payments and open amount from
// two parts. The first part is the credits' stored figures, taken from transactions other than
// this voucher. The second is this voucher's kas rows against a credit, counted as a negative
// payment and an added open amount, so each credit shows as it stood before this voucher. E.g. a
// credit with pembayaran 800,000 and saldo 200,000, of which this voucher paid 300,000, shows
// 500,000 paid and 500,000 open. The tail closes the join and chooses rows and order; lunas is 1
// when the summed saldo is zero or null.
QString creditsSql(const QString &tail) {
  return QStringLiteral(
             "select  tr.id, tr.notrans, tr.NOBUKTI, tr.tanggal, k.rek_kredit rek, tr.keterangan,\n"
             " k.kredit, potongnota, coalesce(x.pembayaran,0) pembayaran, x.saldo, "
             "if(coalesce(x.saldo,0)=0,1,0) lunas, k.tempo\n"
             "from tr\n"
             "inner join trkredit k on k.ID = tr.id\n"
             "inner join\n"
             " (\n"
             "  select id, sum(pembayaran) pembayaran, sum(saldo) saldo from (\n"
             "    select t.id, pembayaran, saldo\n"
             "    from tr t inner join trkredit k on k.ID = t.id inner join v_rekening r on "
             "r.kode = rek_kredit\n"
             "    where kredit is not null and noklasifikasi = :noklas\n"
             "    and idkontak = :kontak  and kdtrans not in ('RJ', 'RB') and t.id <> :idtrans\n"
             "    union all\n"
             "    select k.refidtrans, -coalesce(k.nilai,0) pembayaranlama, coalesce(k.nilai,0) "
             "saldo\n"
             "    from kas k\n"
             "    inner join tr t on t.id = idtrans and t.id = :idtrans\n"
             "    inner join tr on tr.id = refidtrans\n"
             "    inner join trkredit kr on kr.id = tr.id\n"
             "    where t.idkontak = :kontak\n"
             "  ) xx group by id\n") +
         tail;
}

// One row per kas line of the voucher, with the paid credit's figures as they stood before this
// payment. E.g. kredit 1,000,000, pembayaran 600,000 including this line's 200,000, saldo 400,000
// gives terbayar 400,000 and sisa 600,000.
const QString PrintSql = QStringLiteral(
    "select tr.notrans, tr.nobukti, kt.kode sales, tr.tanggal, tr.keterangan, tk.kredit, "
    "tk.potongnota, coalesce(tk.pembayaran,0)-coalesce(k.nilai,0) terbayar,\n"
    "tk.pembayaran,\n"
    "coalesce(tk.saldo,0)+coalesce(k.nilai,0) sisa, k.nilai bayar, tk.saldo, tk.tempo\n"
    "from kas k\n"
    "left join tr on tr.id = k.refidtrans\n"
    "left join trkredit tk on tk.id = tr.id\n"
    "left join ktk kt on kt.id = tr.idpegawai\n"
    "where k.idtrans = :idtrans");

// Compares field and column names without case, because names are written in mixed case across the
// datasets and statements.
bool same(const QString &a, const char *b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The buddy lets the label's & mnemonic move focus to its edit.
QLabel *label(const QString &text, QWidget *buddy, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setBuddy(buddy);
  return l;
}

// Builds the right-aligned amount display used for the opening, paid and closing balances in the
// header; it starts at 0 and is at least 140 wide.
TK *amountLabel(const QString &name, QWidget *parent) {
  auto *t = new TK(parent);
  t->setObjectName(name);
  t->setDisplayformat(QStringLiteral("#0,."));
  t->setCapAngka(true);
  t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QFont f = t->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.2);
  t->setFont(t->font());
  t->setMinimumWidth(140);
  t->setNilai(0);
  return t;
}

} // namespace

// ================================================================================================
// Opening

TFTHP *prepareSettlementEntry(const QString &code, const QVariant &number, QWidget *parent) {
  // Opens the window on a ticket for this code and number, showing the failure message when no
  // ticket comes from the server. The caller gets null when no window comes back.
  return TicketWindowHelper::openWindowOnTicket<TFTHP>(
      number, code, QStringLiteral("Pengambilan Tiket ke server gagal"), parent);
}

void openSettlementEntry(const QString &code, const QVariant &number) {
  if (TFTHP *w = prepareSettlementEntry(code, number)) {
    // Focus starts on the date, the first field of the tab order.
    w->Tanggal->setFocus(Qt::OtherFocusReason);
    ui::runModal(*w);
  }
}

void registerSettlementWindows() {
  // The same window serves all four codes; openTicket decides from the code whether the voucher is
  // a payable or a receivable, and whether it is in opening mode.
  for (const char *code : {"PP", "PH", "OH", "OP"})
    windows::registerTransactionWindow(
        QString::fromLatin1(code),
        [](const QString &c, const QVariant &number) { openSettlementEntry(c, number); });
}

// datakode must be read before TRANSAKSI opens: TRANSAKSI's afterOpen calls computeBalances, which
// reads m_payable and m_opening.
void TFTHP::openTicket(const QString &ticket) {
  m_ticket->setTicket(ticket);
  datakode->close();
  datakode->setParam(QStringLiteral("KODE"), m_code);
  datakode->open();
  // OH and PH settle payables; the other two registered codes, PP and OP, settle receivables.
  m_payable = m_code == QLatin1String("OH") || m_code == QLatin1String("PH");
  // The window is in opening mode when the code's KLAS reads SALDO AWAL, compared trimmed and
  // without case.
  m_opening = same(datakode->value(QStringLiteral("KLAS")).toString().trimmed(), "SALDO AWAL");
  TRANSAKSI->close();
  TRANSAKSI->setParam(QStringLiteral("NOTRANS"), ticket);
  TRANSAKSI->open(); // the lines and the balances follow
  // With no working row for the ticket, the window stays without its mode set up.
  if (TRANSAKSI->isEmpty())
    return;
  // The number may be renamed from the document number: the working row goes by its id.
  m_ticket->workingHeaderId = TRANSAKSI->value(QStringLiteral("ID"));
  lNOTRANS->setText(TRANSAKSI->value(QStringLiteral("NOTRANS")).toString());
  // The header is held in edit so that field changes run headerChanged right away.
  TRANSAKSI->edit();
  setUpMode();
}

bool TFTHP::hasWorkingRow() const {
  return TRANSAKSI->isActive() && !TRANSAKSI->isEmpty();
}

QString TFTHP::ticket() const {
  return m_ticket->ticket();
}

// The code's Keterangan names the voucher in the title, the heading, the tab and each line's
// description; it is empty while datakode is closed.
QString TFTHP::windowCaption() const {
  return datakode->isActive() ? datakode->value(QStringLiteral("Keterangan")).toString()
                              : QString();
}

void TFTHP::setUpMode() {
  TDM *dm = DM();
  dm->showStatus(QStringLiteral("setting form ") + windowCaption());
  setWindowTitle(windowCaption());
  LKETERANGAN->setText(windowCaption());
  // Only one of the two tabs is ever visible: the opening-balance grid in opening mode, the
  // settlement grid otherwise.
  pmain->setTabVisible(0, m_opening);
  pmain->setTabVisible(1, !m_opening);
  if (m_opening) {
    pmain->setTabText(0, windowCaption());
    pmain->setCurrentWidget(TABHPAWAL);
    lNILAIcaption->setText(QStringLiteral("Pembayaran :"));
    lKontak->setText(m_payable ? QStringLiteral("&Pemasok : ") : QStringLiteral("&Pelanggan : "));
    // In opening mode each line picks its account from the payable accounts for OH and PH, and
    // from the receivable accounts otherwise.
    TVAWAL->columnByFieldName(QStringLiteral("REK"))
        ->setProperties(m_payable ? dm->ExRekHutang : dm->ExRekPiutang);
  } else {
    pmain->setTabText(1, windowCaption());
    pmain->setCurrentWidget(TABPHP);
    // The words follow the side: a payable is paid out of the account, a receivable comes in.
    lRekKas->setText(m_payable ? QStringLiteral("&Akun Perkiraan Pembayaran : ")
                               : QStringLiteral("&Akun Perkiraan Penerimaan : "));
    lKontak->setText(m_payable ? QStringLiteral("&Kepada : ") : QStringLiteral("Terima &Dari : "));
    lNILAIcaption->setText(QStringLiteral("Pelunasan :"));
  }
  dm->showStatus(QStringLiteral("setting selesai"));
}

// ================================================================================================
// The window

TFTHP::TFTHP(const QString &code, QWidget *parent)
    : QDialog(parent), m_code(code), m_ticket(new TicketWindowHelper(this, code)) {
  // The window is a modal dialog named TFTHP.
  setObjectName(QStringLiteral("TFTHP"));
  setModal(true);
  TDM *dm = DM();
  // The shared catalogues are opened if needed, because the lookup edits and grid editors read
  // from them.
  for (db::Dataset *ds :
       {dm->DATAKODE, dm->KONTAK, dm->PEGAWAI, dm->REKENING, dm->REKHUTANG, dm->REKPIUTANG})
    openIfClosed(ds);
  // The cash account list opened here matches the one eREK_KAS offers: dm->REKKAS for a developer,
  // dm->REKKASOPR otherwise.
  openIfClosed(dm->isDeveloper() ? dm->REKKAS : dm->REKKASOPR);
  // The order matters. Controls bind to dsTRANSAKSI and the grids to dsKAS, both made in
  // createDatasets. declareDocument binds CETAK and TRANSAKSI, so it comes last.
  createDatasets();
  createControls();
  createLines();
  layOut();
  declareDocument();
  // Each dataset closes in its own guard, so one failing close does not leave the others open.
  m_ticket->onClosing = [this] {
    for (db::Dataset *ds : {KAS, REFHP, refhpall, SALDO, CETAK, TRANSAKSI, datakode})
      ui::guard([ds] { ds->close(); });
  };
  using H = TicketWindowHelper;
  // All three grids count as line areas for the ticket helper's keys. F9 and F10 press Simpan and
  // Cetak from there as well.
  m_ticket->setLinesArea(GKAS);
  m_ticket->setLinesArea(GAWAL);
  m_ticket->setLinesArea(GBantu);
  m_ticket->pressOnKey(Qt::Key_F9, BTSimpan, H::InLines);
  m_ticket->pressOnKey(Qt::Key_F10, btcetak, H::InLines);
  // F7 jumps to the cash account, but only on the settlement tab, where that edit lives.
  m_ticket->setKey(
      Qt::Key_F7,
      [this] {
        if (pmain->currentWidget() == TABPHP)
          eREK_KAS->setFocus(Qt::OtherFocusReason);
      },
      H::InLines);
  // Esc leaves without saving, but only after the operator confirms.
  m_ticket->setKey(Qt::Key_Escape, [this] {
    if (ui::confirm(QStringLiteral("Batal dan keluar Form?")))
      m_ticket->closeWithoutAsking();
  });
  m_ticket->installKeys();
  resize(1100, 640);
}

TFTHP::~TFTHP() = default;

void TFTHP::createDatasets() {
  TDM *dm = DM();
  using db::Dataset;
  // The working header is found by ticket number; the lines by the header's ID. A single line is
  // read again by its own id.
  TRANSAKSI =
      m_ticket->workingHeader(QStringLiteral("TRANSAKSI"),
                              QStringLiteral("select * from temptrans where notrans=:NOTRANS;"));
  KAS = m_ticket->workingLines(
      QStringLiteral("KAS"), QStringLiteral("Select * from tempkas where IDTRANS =:IDTRANS"),
      QStringLiteral("tempkas"), QStringLiteral("select * from tempkas where id = :ID"));
  datakode = new Dataset(&dm->server, QStringLiteral("datakode"),
                         QStringLiteral("select * from datakode where kode=:KODE;"), this);
  // SALDO, REFHP and refhpall are reopened with the contact's parameters by computeBalances, and
  // CETAK by print.
  SALDO = new Dataset(&dm->server, QStringLiteral("SALDO"), SettlementBalanceSql, this);
  // REFHP keeps only credits with an open amount, unsettled first and then the latest due date
  // first. Lines are filled and checked against it.
  REFHP = new Dataset(&dm->server, QStringLiteral("REFHP"),
                      creditsSql(QStringLiteral(
                          " ) x on x.id = tr.id and x.saldo <> 0 order by lunas, tempo desc ")),
                      this);
  // refhpall also shows settled credits, but at most 100 of them, in the same order.
  refhpall = new Dataset(
      &dm->server, QStringLiteral("refhpall"),
      creditsSql(QStringLiteral(" ) x on x.id = tr.id \n order by lunas, tempo desc\n limit 100 ")),
      this);
  CETAK = new Dataset(&dm->server, QStringLiteral("CETAK"), PrintSql, this);
  // tnomor supplies the ids of new lines through nextCashLineKey in lineBeforePost.
  tnomor = new Dataset(&dm->server, QStringLiteral("tnomor"), LastCashLineSql, this);
  for (Dataset *ds : {SALDO, REFHP, refhpall, CETAK})
    ds->setReadOnly(true);
  m_ticket->guardDataset(*datakode);
  for (Dataset *ds : {SALDO, REFHP, refhpall, CETAK, tnomor})
    m_ticket->guardDataset(*ds, 0);
  // Both credit lists get their number and date formats each time they open.
  for (Dataset *ds : {REFHP, refhpall})
    ds->afterOpen.add([](Dataset &d) {
      applyFieldFormats(QStringLiteral("#,.##"), QStringLiteral("dd/MM/yy"), QString(), d);
    });

  dsTRANSAKSI = new db::DataSource(QStringLiteral("dsTRANSAKSI"), TRANSAKSI, this);
  dsKAS = new db::DataSource(QStringLiteral("dsKAS"), KAS, this);
  dsrefhpall = new db::DataSource(QStringLiteral("dsrefhpall"), refhpall, this);
  dsREFHP = new db::DataSource(QStringLiteral("dsREFHP"), REFHP, this);

  // The lines are always closed first, so a header with no row leaves no lines from the previous
  // voucher. Otherwise the header's ID selects the lines and the balances are recomputed.
  TRANSAKSI->afterOpen.add([this](Dataset &h) {
    KAS->close();
    if (h.isEmpty())
      return;
    KAS->setParam(QStringLiteral("IDTRANS"), h.value(QStringLiteral("ID")));
    KAS->open();
    computeBalances();
  });
  // Closing the header closes its lines with it.
  TRANSAKSI->beforeClose.add([this](Dataset &) { KAS->close(); });
  TRANSAKSI->onFieldChange.add([this](Dataset &, db::Field &f) { headerChanged(f); });
  TRANSAKSI->beforePost.add([this](Dataset &) { headerBeforePost(); });
  // Every new line belongs to the open header, counts as paid and has type KREDIT.
  KAS->onNewRecord.add([this](Dataset &d) {
    d.setValue(QStringLiteral("IDTRANS"), TRANSAKSI->value(QStringLiteral("ID")));
    d.setValue(QStringLiteral("dibayar"), 1);
    d.setValue(QStringLiteral("TIPE"), QStringLiteral("KREDIT"));
    // An opening-balance line is due on the voucher's date by default. Its cash account comes from
    // the adjustment account edit in DM when that edit exists.
    if (m_opening) {
      d.setValue(QStringLiteral("TEMPO"), TRANSAKSI->value(QStringLiteral("TANGGAL")));
      if (QLineEdit *adjustment = DM()->EREKPENYESUAIANHP)
        d.setValue(QStringLiteral("REKKAS"), adjustment->text());
    }
  });
  KAS->onFieldChange.add([this](Dataset &, db::Field &f) { lineChanged(f); });
  KAS->beforePost.add([this](Dataset &) { lineBeforePost(); });
}

void TFTHP::createControls() {
  TDM *dm = DM();
  LKETERANGAN = new QLabel(this);
  ui::setEmphasis(LKETERANGAN, 1.5);
  lNOTRANS = new QLabel(this);
  lNOTRANS->setObjectName(QStringLiteral("lNOTRANS"));
  lNOTRANS->setFont(LKETERANGAN->font());
  NHPAwal = amountLabel(QStringLiteral("NHPAwal"), this);
  lNILAI = amountLabel(QStringLiteral("lNILAI"), this);
  NHPAkhir = amountLabel(QStringLiteral("NHPAkhir"), this);
  lNILAIcaption = new QLabel(QStringLiteral("Pembayaran :"), this);

  // Changing the contact runs headerChanged, which fills the name and address and recomputes the
  // balances.
  eKONTAK = new ui::GridLookupEdit(QStringLiteral("eKONTAK"), dm->ExKontakLabel, this);
  eKONTAK->bind(dsTRANSAKSI, QStringLiteral("IDKONTAK"));
  lKontak = label(QStringLiteral("&Kontak : "), eKONTAK, this);
  eALAMAT_KIRIM = new ui::DBMemo(QStringLiteral("eALAMAT_KIRIM"), this);
  eALAMAT_KIRIM->bind(dsTRANSAKSI, QStringLiteral("alamat_kirim"));
  eALAMAT_KIRIM->setTabChangesFocus(true);
  eALAMAT_KIRIM->setFixedHeight(46);
  Tanggal = new ui::DBDateEdit(QStringLiteral("Tanggal"), QStringLiteral("dd/MM/yyyy HH:mm"), this);
  Tanggal->bind(dsTRANSAKSI, QStringLiteral("TANGGAL"));
  ENobukti = new ui::DBEdit(QStringLiteral("ENobukti"), this);
  ENobukti->bind(dsTRANSAKSI, QStringLiteral("NOBUKTI"));
  ETGLDIBUKUKAN =
      new ui::DBDateEdit(QStringLiteral("ETGLDIBUKUKAN"), QStringLiteral("dd/MM/yyyy"), this);
  ETGLDIBUKUKAN->bind(dsTRANSAKSI, QStringLiteral("TGLDIBUKUKAN"));
  // The booking date is shown only; it cannot be edited here.
  ETGLDIBUKUKAN->setEnabled(false);
  ePEGAWAI = new ui::GridLookupEdit(QStringLiteral("ePEGAWAI"), dm->ExPegKode, this);
  ePEGAWAI->bind(dsTRANSAKSI, QStringLiteral("IDPEGAWAI"));

  pmain = new QTabWidget(this);
  pmain->setObjectName(QStringLiteral("pmain"));
  pmain->setTabPosition(QTabWidget::South);
  pmain->setFocusPolicy(Qt::NoFocus);
  TABHPAWAL = new QWidget;
  TABHPAWAL->setObjectName(QStringLiteral("TABHPAWAL"));
  TABPHP = new QWidget;
  TABPHP->setObjectName(QStringLiteral("TABPHP"));
  pmain->addTab(TABHPAWAL, QStringLiteral("Saldo Awal"));
  pmain->addTab(TABPHP, QStringLiteral("Pelunasan"));

  // The cash account sits on the settlement tab and lists all cash accounts for a developer,
  // otherwise the operator's list.
  eREK_KAS = new ui::GridLookupEdit(QStringLiteral("eREK_KAS"),
                                    dm->isDeveloper() ? dm->ExRekKas : dm->ExRekkasOpr, TABPHP);
  eREK_KAS->bind(dsTRANSAKSI, QStringLiteral("REK_KAS"));
  lRekKas = label(QStringLiteral("&Akun. Perkiraan Penerimaan :"), eREK_KAS, TABPHP);

  // Tag 1 (Simpan) and tag 2 (Cetak) are the two tags save acts on. After posting, tag 2 prints,
  // and tag 1 offers a new voucher.
  BTSimpan = m_ticket->addFooterButton(QStringLiteral("BTSimpan"), QStringLiteral("F9"),
                                       QStringLiteral("Simpan"), 1);
  btcetak = m_ticket->addFooterButton(QStringLiteral("btcetak"), QStringLiteral("F10"),
                                      QStringLiteral("Cetak"), 2);
  BtHpBatal = m_ticket->addFooterButton(QStringLiteral("BtHpBatal"), QStringLiteral("Esc"),
                                        QStringLiteral("Batal"), 3);
  BTHpTutup =
      m_ticket->addFooterButton(QStringLiteral("BTHpTutup"), QString(), QStringLiteral("Tutup"), 4);
  // Both save buttons go through the ticket helper's runButton, with the button's own tag passed
  // to save.
  for (QPushButton *b : {BTSimpan, btcetak})
    connect(b, &QPushButton::clicked, this,
            [this, b] { m_ticket->runButton(b, [this, b] { save(b->property("tag").toInt()); }); });
  // Batal and Tutup both just close the dialog.
  for (QPushButton *b : {BtHpBatal, BTHpTutup})
    connect(b, &QPushButton::clicked, this, [this] { close(); });
}

void TFTHP::createLines() {
  TDM *dm = DM();
  using ui::GridColumn;
  // Shared by both line grids: lines can be appended and deleted but not inserted, and Enter and
  // Tab move on cell by cell.
  auto options = [](ui::GridView *v) {
    v->setEditingAllowed(true);
    v->setAppendingAllowed(true);
    v->setInsertingAllowed(false);
    v->setDeletingAllowed(true);
    v->setEnterMovesToNextCell(true);
    v->setTabMovesToNextCell(true);
    v->setGroupByBox(false);
    v->setFindPanelVisible(false);
    v->setFooterVisible(true);
    v->setNavigatorVisible(true);
  };
  // The settled transaction's own figures, beside the line that pays it.
  auto credit = [this](ui::GridView *v, const char *field, const QString &caption,
                       const char *format) {
    // The column is named REF_<field>. It reads that field from the REFHP row whose ID equals the
    // line's refidtrans. It stays blank when either dataset is closed, the line has no reference,
    // or the credit is no longer in REFHP because it has no open amount.
    GridColumn *c = v->addColumn(QStringLiteral("REF_") + QString::fromLatin1(field), caption);
    const QString name = QString::fromLatin1(field);
    c->setValueProvider([this, name](int record) -> QVariant {
      if (!KAS->isActive() || !REFHP->isActive() || record < 0 || record >= KAS->rowCount())
        return QVariant();
      const QVariant id = KAS->valueAt(record, KAS->field(QStringLiteral("refidtrans")).index());
      return id.isNull() ? QVariant() : REFHP->lookup(QStringLiteral("ID"), {id}, name);
    });
    c->setReadOnly(true);
    c->setFocusable(false);
    if (format) // read-only: the number edit only shows the amount by its pattern
      c->setProperties(DM()->ExCalcBulat);
    return c;
  };

  // The settlement grid is banded: a hidden band carrying ID, then the reference, the credit's own
  // figures, and the payment.
  TVKAS = new ui::GridView(QStringLiteral("TVKAS"), dsKAS, this);
  options(TVKAS);
  TVKAS->setBanded(true);
  TVKAS->addBand(QString())->setVisible(false);
  TVKAS->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
  TVKAS->addBand(QStringLiteral("Referensi Kredit"));
  TVKAS->addColumn(QStringLiteral("refnotrans"), QStringLiteral("No. Transaksi"))->setWidth(120);
  credit(TVKAS, "TANGGAL", QStringLiteral("Tanggal"), nullptr)->setWidth(80);
  TVKAS->addBand(QStringLiteral("KREDIT"));
  credit(TVKAS, "KREDIT", QStringLiteral("Nilai"), "#,.")->setWidth(90);
  credit(TVKAS, "PEMBAYARAN", QStringLiteral("Pelunasan"), "#,.")->setWidth(90);
  credit(TVKAS, "SALDO", QStringLiteral("Saldo"), "#,.")->setWidth(90);
  credit(TVKAS, "TEMPO", QStringLiteral("Tempo"), nullptr)->setWidth(80);
  TVKAS->addBand(QStringLiteral("Pembayaran"));
  TVKAS->addColumn(QStringLiteral("REFERENSI"), QStringLiteral("Referensi"))->setWidth(90);
  TVKAS->addColumn(QStringLiteral("URAIAN"), QStringLiteral("Uraian"))->setWidth(260);
  GridColumn *pay = TVKAS->addColumn(QStringLiteral("nilai"), QStringLiteral("Bayar"));
  pay->setProperties(dm->ExCalc);
  pay->setWidth(110);
  // The footer sum of Bayar is what followFooterSum passes on as the voucher's NILAI.
  pay->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,.##"));
  GKAS = new ui::DataGrid(QStringLiteral("GKAS"), TVKAS, TABPHP);
  // The lines grid keys on refnotrans: typing a number there fills the line through lineChanged.
  m_linesGrid = new LinesGrid(*m_ticket, *GKAS, *KAS, QStringLiteral("refnotrans"), this);
  // Enter is checked first for the empty-reference search; every other key goes on to the
  // LinesGrid.
  TVKAS->onKeyDown = [this](ui::GridKey &k) { linesKey(k); };

  // Opening balances: an amount owed per line, with its account and due date.
  TVAWAL = new ui::GridView(QStringLiteral("TVAWAL"), dsKAS, this);
  options(TVAWAL);
  TVAWAL->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
  TVAWAL->addColumn(QStringLiteral("REFERENSI"), QStringLiteral("Referensi"))->setWidth(120);
  TVAWAL->addColumn(QStringLiteral("REK"), QStringLiteral("Akun"))->setWidth(220);
  TVAWAL->addColumn(QStringLiteral("URAIAN"), QStringLiteral("Uraian"))->setWidth(300);
  TVAWAL->addColumn(QStringLiteral("TEMPO"), QStringLiteral("Tempo"))->setProperties(dm->ExDate);
  GridColumn *amount = TVAWAL->addColumn(QStringLiteral("nilai"), QStringLiteral("Nilai"));
  amount->setProperties(dm->ExCalc);
  amount->setWidth(120);
  amount->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,.##"));
  GAWAL = new ui::DataGrid(QStringLiteral("GAWAL"), TVAWAL, TABHPAWAL);
  // The opening grid shows the same KAS lines keyed on REFERENSI. Only one of the two grids is on
  // a visible tab.
  m_openingGrid = new LinesGrid(*m_ticket, *GAWAL, *KAS, QStringLiteral("REFERENSI"), this);
  TVAWAL->onKeyDown = [this](ui::GridKey &k) { m_openingGrid->keyDown(k); };

  // The voucher's total follows the lines of the grid shown.
  for (ui::GridView *view : {TVKAS, TVAWAL})
    m_ticket->followFooterSum(
        view, QStringLiteral("nilai"),
        [this](double sum) {
          // NILAI is set only when the sum differs. Setting it runs headerChanged, which would
          // redo the labels for nothing.
          const QVariant now = TRANSAKSI->value(QStringLiteral("NILAI"));
          if (!now.isNull() && now.toDouble() == sum)
            return;
          TRANSAKSI->setValue(QStringLiteral("NILAI"), sum);
        },
        [this, view] {
          // The sum is followed only for the grid of the current mode, and only while the header
          // is being edited.
          return TRANSAKSI->isActive() && TRANSAKSI->isEditing() && linesGrid()->view() == view;
        });

  // Every credit transaction of the contact, settled ones too: a double click or Enter pays one.
  TVBantu = new ui::GridView(QStringLiteral("TVBantu"), dsrefhpall, this);
  TVBantu->setEditingAllowed(false);
  TVBantu->setGroupByBox(false);
  TVBantu->setFindPanelVisible(false);
  TVBantu->setFooterVisible(true);
  struct Col {
    const char *field, *caption, *format;
    int width;
  };
  // Only the three columns with a format (Nilai, Pelunasan, Saldo) get a footer sum.
  const Col reference[] = {{"NOTRANS", "Notrans", nullptr, 110},
                           {"TANGGAL", "Tanggal", nullptr, 80},
                           {"KETERANGAN", "Keterangan", nullptr, 200},
                           {"KREDIT", "Nilai", "#,.##", 95},
                           {"PEMBAYARAN", "Pelunasan", "#,.##", 95},
                           {"POTONGNOTA", "Pot. Nota", nullptr, 80},
                           {"SALDO", "Saldo", "#,.##", 95},
                           {"TEMPO", "Tempo", nullptr, 80},
                           {"LUNAS", "Lunas", nullptr, 44}};
  TVBantu->addColumn(QStringLiteral("NOBUKTI"), QString(), ui::Hidden);
  for (const Col &c : reference) {
    GridColumn *column =
        TVBantu->addColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption));
    column->setWidth(c.width);
    if (c.format)
      column->setFooterSummary(ui::SummaryKind::Sum, QString::fromLatin1(c.format));
  }
  TVBantu->columnByFieldName(QStringLiteral("LUNAS"))->setProperties(dm->ExCek);
  // Unsettled credits (LUNAS 0) come before settled ones, then ordered by due date.
  TVBantu->sortBy(TVBantu->columnByFieldName(QStringLiteral("LUNAS")), ui::GridColumn::Ascending);
  TVBantu->sortBy(TVBantu->columnByFieldName(QStringLiteral("TEMPO")), ui::GridColumn::Ascending,
                  true);
  // Enter in the credit list adds a line for the focused credit, the same as a double click.
  TVBantu->onKeyDown = [this](ui::GridKey &k) {
    if (k.key == Qt::Key_Return || k.key == Qt::Key_Enter) {
      k.handled = true;
      ui::guard([this] { addLineFromReference(); });
    }
  };
  GBantu = new ui::DataGrid(QStringLiteral("GBantu"), TVBantu, TABPHP);
  connect(GBantu, &ui::DataGrid::cellDoubleClicked, this,
          [this](ui::GridColumn *) { ui::guard([this] { addLineFromReference(); }); });

  // The search list over the open credit transactions.
  GREFHP = new ui::GridView(QStringLiteral("GREFHP"), dsREFHP, this);
  GREFHP->setEditingAllowed(false);
  const Col search[] = {{"NOTRANS", "Notrans", nullptr, 110},
                        {"NOBUKTI", "No. Bukti", nullptr, 90},
                        {"KETERANGAN", "Keterangan", nullptr, 200},
                        {"KREDIT", "Kredit", nullptr, 90},
                        {"PEMBAYARAN", "Pembayaran", nullptr, 90},
                        {"SALDO", "Saldo", nullptr, 90},
                        {"TEMPO", "Tempo", nullptr, 80},
                        {"TANGGAL", "Tanggal", nullptr, 80},
                        {"POTONGNOTA", "Potong Nota", nullptr, 80}};
  for (const Col &c : search)
    GREFHP->addColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption))
        ->setWidth(c.width);
  // GREFHP is the list the search popup shows over REFHP; the popup returns the chosen NOTRANS.
  GREFHP->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
}

void TFTHP::layOut() {
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(8, 6, 8, 6);
  auto *title = new QHBoxLayout;
  title->addWidget(LKETERANGAN);
  title->addSpacing(12);
  title->addWidget(lNOTRANS);
  title->addStretch(1);
  root->addLayout(title);

  auto *head = new QGridLayout;
  head->setHorizontalSpacing(6);
  head->setVerticalSpacing(3);
  // The header has four column pairs: contact with its address under it, the date fields, and the
  // three balances in columns 4 and 5.
  head->addWidget(lKontak, 0, 0, Qt::AlignRight);
  head->addWidget(eKONTAK, 0, 1);
  head->addWidget(eALAMAT_KIRIM, 1, 1, 2, 1);
  head->addWidget(label(QStringLiteral("&Tanggal"), Tanggal, this), 0, 2, Qt::AlignRight);
  head->addWidget(Tanggal, 0, 3);
  head->addWidget(label(QStringLiteral("&No. Nota"), ENobukti, this), 1, 2, Qt::AlignRight);
  head->addWidget(ENobukti, 1, 3);
  head->addWidget(label(QStringLiteral("Di&bukukan"), ETGLDIBUKUKAN, this), 2, 2, Qt::AlignRight);
  head->addWidget(ETGLDIBUKUKAN, 2, 3);
  head->addWidget(label(QStringLiteral("&Admin"), ePEGAWAI, this), 3, 2, Qt::AlignRight);
  head->addWidget(ePEGAWAI, 3, 3);
  head->addWidget(new QLabel(QStringLiteral("Saldo Awal :"), this), 0, 4, Qt::AlignRight);
  head->addWidget(NHPAwal, 0, 5);
  head->addWidget(lNILAIcaption, 1, 4, Qt::AlignRight);
  head->addWidget(lNILAI, 1, 5);
  head->addWidget(new QLabel(QStringLiteral("Saldo Akhir :"), this), 2, 4, Qt::AlignRight);
  head->addWidget(NHPAkhir, 2, 5);
  head->setColumnStretch(1, 3);
  head->setColumnStretch(3, 2);
  root->addLayout(head);

  auto *opening = new QVBoxLayout(TABHPAWAL);
  auto *hint = new QLabel(
      QStringLiteral("Isi saldo awal per nota: referensi, akun, uraian, jatuh tempo dan nilai."),
      TABHPAWAL);
  hint->setWordWrap(true);
  opening->addWidget(hint);
  opening->addWidget(GAWAL, 1);

  auto *settlement = new QGridLayout(TABPHP);
  settlement->addWidget(GKAS, 0, 0, 1, 2);
  settlement->addWidget(lRekKas, 1, 0, Qt::AlignRight);
  settlement->addWidget(eREK_KAS, 1, 1);
  settlement->addWidget(GBantu, 2, 0, 1, 2);
  settlement->setRowStretch(0, 3);
  settlement->setRowStretch(2, 2);
  settlement->setColumnStretch(1, 1);
  root->addWidget(pmain, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton *b : {BTSimpan, btcetak, BtHpBatal, BTHpTutup})
    buttons->addWidget(b);
  root->addLayout(buttons);

  // Focus moves through this chain in order; the widgets of a hidden tab are skipped by Qt.
  QWidget *order[] = {Tanggal, ENobukti, eKONTAK, ePEGAWAI, GKAS, GAWAL, eREK_KAS, GBantu};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

ui::DataGrid *TFTHP::linesGrid() const {
  // The grid of the current mode; save, refusals and the footer sum all go through it.
  return m_opening ? GAWAL : GKAS;
}

void TFTHP::reject() {
  // A close request the dialog turns into reject (such as Esc) asks first; declining keeps the
  // voucher open.
  if (ui::confirm(QStringLiteral("Batal dan keluar Form?")))
    m_ticket->closeWithoutAsking();
}

void TFTHP::closeEvent(QCloseEvent *event) {
  // Every close is accepted here.
  event->accept();
  QWidget::closeEvent(event);
}

// ================================================================================================
// Header

void TFTHP::computeBalances() {
  // Without a header row there is no contact to compute for.
  if (!TRANSAKSI->isActive() || TRANSAKSI->isEmpty())
    return;
  NHPAwal->setNilai(0);
  const QVariant contact = TRANSAKSI->value(QStringLiteral("IDKONTAK"));
  const QVariant id = TRANSAKSI->value(QStringLiteral("ID"));
  // Class 2 is used for payables (OH, PH) and class 1 for receivables, both for the balance and
  // for the two credit lists.
  const int klas = m_payable ? 2 : 1;
  SALDO->close();
  SALDO->setParam(QStringLiteral("NOKLAS"), klas);
  SALDO->setParam(QStringLiteral("KONTAK"), contact);
  SALDO->setParam(QStringLiteral("IDTRANS"), id);
  // In opening mode SETTLEMENT is 0, which drops the second part of SALDO's union, so this
  // voucher's own kas rows are not added back.
  SALDO->setParam(QStringLiteral("SETTLEMENT"), m_opening ? 0 : 1);
  SALDO->open();
  for (db::Dataset *ds : {REFHP, refhpall}) {
    ds->close();
    ds->setParam(QStringLiteral("noklas"), klas);
    ds->setParam(QStringLiteral("kontak"), contact);
    ds->setParam(QStringLiteral("idtrans"), id);
    ds->open();
  }
  NHPAwal->setNilai(SALDO->isEmpty() ? 0 : SALDO->value(QStringLiteral("saldo")).toDouble());
  const double value = TRANSAKSI->value(QStringLiteral("NILAI")).toDouble();
  lNILAI->setNilai(value);
  // Opening balances raise what is owed and payments lower it. E.g. an opening balance of 500,000
  // with NILAI 200,000 gives 700,000 in opening mode and 300,000 on a settlement.
  NHPAkhir->setNilai(m_opening ? NHPAwal->Nilai() + value : NHPAwal->Nilai() - value);
  // The grid is repainted so its REF_ columns read the reopened REFHP.
  if (GKAS)
    GKAS->table()->viewport()->update();
}

void TFTHP::headerChanged(db::Field &field) {
  const QString name = field.name();
  if (same(name, "IDKONTAK")) {
    db::Dataset *contacts = DM()->KONTAK;
    const QVariant id = field.value();
    // Looks up the contact in DM's KONTAK by ID; it gives nothing while KONTAK is closed.
    auto contactValue = [&](const char *column) {
      return contacts && contacts->isActive()
                 ? contacts->lookup(QStringLiteral("ID"), {id}, QString::fromLatin1(column))
                 : QVariant();
    };
    TRANSAKSI->setValue(QStringLiteral("nama_kontak"), contactValue("NAMA"));
    // The delivery address is ALAMAT and KOTA joined by a carriage return.
    TRANSAKSI->setValue(
        QStringLiteral("alamat_kirim"),
        QString(contactValue("ALAMAT").toString() + u'\r' + contactValue("KOTA").toString()));
    // A new contact means other credits, so the balances and both lists are read again.
    computeBalances();
  } else if (same(name, "NOBUKTI")) {
    // A non-blank document number renames the ticket to KDPC.kdtrans.number. E.g. KDPC "PC1",
    // kdtrans "PH" and NOBUKTI " 0012 " give "PC1.PH.0012".
    const QVariant workstation = TRANSAKSI->value(QStringLiteral("KDPC"));
    if (!field.value().isNull() && !workstation.isNull() &&
        !TicketWindowHelper::isBlank(field.value()))
      TRANSAKSI->setValue(QStringLiteral("NOTRANS"),
                          QString(workstation.toString() + u'.' +
                                  TRANSAKSI->value(QStringLiteral("kdtrans")).toString() + u'.' +
                                  field.value().toString().trimmed()));
  } else if (same(name, "NILAI")) {
    // NILAITOTAL always mirrors NILAI, and the paid and closing labels follow it without another
    // query.
    TRANSAKSI->setValue(QStringLiteral("NILAITOTAL"), field.value());
    const double value = field.value().toDouble();
    lNILAI->setNilai(value);
    NHPAkhir->setNilai(m_opening ? NHPAwal->Nilai() + value : NHPAwal->Nilai() - value);
  } else if (same(name, "NOTRANS")) {
    // The heading shows the number whenever it is renamed.
    lNOTRANS->setText(field.value().toString());
  }
}

void TFTHP::headerBeforePost() {
  // Every header is stored as type KREDIT.
  TRANSAKSI->setValue(QStringLiteral("tipe"), QStringLiteral("KREDIT"));
  if (TicketWindowHelper::isBlank(TRANSAKSI->value(QStringLiteral("IDKONTAK"))))
    TicketWindowHelper::refuse(QStringLiteral("Kontak harus diisi!"), eKONTAK);
  // Only a settlement needs the cash account; opening balances carry theirs on each line.
  if (!m_opening && TicketWindowHelper::isBlank(TRANSAKSI->value(QStringLiteral("REK_KAS"))))
    TicketWindowHelper::refuse(QStringLiteral("No Rekening Akutansi Kas harus diisi!"), eREK_KAS);
}

// ================================================================================================
// Lines

void TFTHP::linesKey(ui::GridKey &k) {
  // Enter in an empty "No. Transaksi" cell opens the search over the open credit transactions.
  const ui::GridColumn *focused = GKAS->focusedColumn();
  // In edit mode the typed text is still in the cell editor and not yet in the field, so it is
  // read from the focused line edit.
  if ((k.key == Qt::Key_Return || k.key == Qt::Key_Enter) && focused &&
      same(focused->fieldName(), "refnotrans")) {
    QString typed;
    if (k.editing) {
      if (auto *edit = qobject_cast<QLineEdit *>(QApplication::focusWidget()))
        typed = edit->text();
    } else if (KAS->isActive() && KAS->currentRow() >= 0) {
      typed = KAS->value(QStringLiteral("refnotrans")).toString();
    }
    // removeSpaces makes a cell holding only spaces count as empty.
    if (removeSpaces(typed).isEmpty()) {
      k.handled = true;
      ui::guard([this] { chooseReference(QString()); });
      return;
    }
  }
  m_linesGrid->keyDown(k);
}

void TFTHP::chooseReference(const QString &typed) {
  QVariant number;
  // If the search is cancelled, the line is left as it was.
  if (!ui::showSearchPopup(GREFHP, QStringLiteral("NOTRANS"), QStringLiteral("NOTRANS"), typed,
                           number))
    return;
  // The line must be in edit before refnotrans can be set.
  if (!KAS->isEditing())
    KAS->edit();
  KAS->setValue(QStringLiteral("refnotrans"), number); // the line fills from it
}

void TFTHP::lineChanged(db::Field &field) {
  // m_filling stops the re-entry when fillLineFrom itself sets refnotrans; opening-balance lines
  // have no reference to look up.
  if (m_filling || m_opening || !same(field.name(), "refnotrans"))
    return;
  // Clearing the number leaves the line's other fields as they are.
  const QString typed = field.value().toString().trimmed();
  if (typed.isEmpty())
    return;
  // The credit transaction of that number; else the ones whose number holds the text: one is
  // taken at once, several are offered in the search list.
  int row = -1;
  QList<int> candidates;
  // An exact match, compared without case, wins at once. Otherwise every number containing the
  // text before that point is a candidate. E.g. "012" against "PC1.PJ.0120" and "PC1.PJ.1012"
  // gives two candidates and opens the search.
  const int numbers = REFHP->field(QStringLiteral("NOTRANS")).index();
  for (int r = 0; r < REFHP->rowCount(); ++r) {
    const QString n = REFHP->valueAt(r, numbers).toString();
    if (n.compare(typed, Qt::CaseInsensitive) == 0) {
      row = r;
      break;
    }
    if (n.contains(typed, Qt::CaseInsensitive))
      candidates << r;
  }
  // A single partial match is taken without asking.
  if (row < 0 && candidates.size() == 1)
    row = candidates.first();
  if (row < 0) {
    QVariant number;
    // The search opens on the typed text. A cancelled search, or a number not found in REFHP,
    // refuses the line with the message on the grid.
    if (!ui::showSearchPopup(GREFHP, QStringLiteral("NOTRANS"), QStringLiteral("NOTRANS"), typed,
                             number) ||
        !REFHP->locate(QStringLiteral("NOTRANS"), number))
      TicketWindowHelper::refuse(
          QStringLiteral("Nota ") + typed + QStringLiteral(" tidak ada dalam daftar kredit"), GKAS);
    // locate has made the chosen credit REFHP's current row.
    row = REFHP->currentRow();
  }
  fillLineFrom(row);
}

// The line pays the open credit transaction of REFHP's row: its number, account, a description
// and the whole open amount (the operator may lower it).
void TFTHP::fillLineFrom(int row) {
  auto value = [this, row](const char *column) {
    return REFHP->valueAt(row, REFHP->field(QString::fromLatin1(column)).index());
  };
  const QVariant id = value("ID");
  const int refs = KAS->field(QStringLiteral("refidtrans")).index();
  // A credit may be paid by only one line of the voucher; the line being filled is not counted
  // against itself.
  for (int r = 0; r < KAS->rowCount(); ++r)
    if (r != KAS->currentRow() && KAS->valueAt(r, refs) == id)
      TicketWindowHelper::refuse(QStringLiteral("Nota ") + value("NOTRANS").toString() +
                                     QStringLiteral(" sudah ada dalam pelunasan"),
                                 GKAS);
  // The guard clears m_filling even when a setValue throws, so later typing in the number is still
  // looked up.
  struct Filling {
    bool &flag;
    explicit Filling(bool &f) : flag(f) { flag = true; }
    ~Filling() { flag = false; }
  } filling(m_filling);
  if (!KAS->isEditing())
    KAS->edit();
  KAS->setValue(QStringLiteral("refnotrans"), value("NOTRANS"));
  KAS->setValue(QStringLiteral("REK"), value("REK"));
  KAS->setValue(QStringLiteral("refidtrans"), id);
  // The description reads "<caption>: <credit's KETERANGAN> (<credit's NOBUKTI>)".
  KAS->setValue(QStringLiteral("URAIAN"),
                QString(windowCaption() + QStringLiteral(": ") + value("KETERANGAN").toString() +
                        QStringLiteral(" (") + value("NOBUKTI").toString() + u')'));
  // The whole open amount is proposed; lineBeforePost refuses more than that.
  KAS->setValue(QStringLiteral("nilai"), value("SALDO"));
}

void TFTHP::addLineFromReference() {
  const int record = TVBantu->focusedRecord();
  // Nothing happens without a focused credit or while refhpall is closed.
  if (record < 0 || !refhpall->isActive())
    return;
  auto value = [this, record](const char *column) {
    return refhpall->valueAt(record, refhpall->field(QString::fromLatin1(column)).index());
  };
  // A settled credit only shows a message; no line is added.
  if (value("LUNAS").toInt() == 1) {
    DM()->showInfo(QStringLiteral("Nota ") + value("NOTRANS").toString() +
                   QStringLiteral(" Sudah terlunasi"));
    return;
  }
  const QVariant id = value("ID");
  const int refs = KAS->field(QStringLiteral("refidtrans")).index();
  // A credit already on a line stops here silently, unless that line is the one being inserted.
  for (int r = 0; r < KAS->rowCount(); ++r)
    if (KAS->valueAt(r, refs) == id &&
        !(KAS->state() == db::Dataset::State::Insert && r == KAS->currentRow()))
      return; // paid in this voucher already
  // Only credits REFHP still holds as open can be paid; fillLineFrom reads the row it makes
  // current.
  if (!REFHP->locate(QStringLiteral("ID"), id))
    return;
  const int row = REFHP->currentRow();
  // A blank new line is dropped rather than posted empty, and an edited line is posted before the
  // new one is appended.
  if (KAS->state() == db::Dataset::State::Insert && !KAS->isModified())
    KAS->cancel();
  if (KAS->isEditing())
    KAS->post();
  // The new line is filled and posted at once; lineBeforePost checks it like a typed one.
  KAS->append();
  fillLineFrom(row);
  KAS->post();
  // The operator types the amount next.
  GKAS->setFocus(Qt::OtherFocusReason);
  // The cursor goes to Bayar so the amount can be lowered for a part payment.
  m_linesGrid->focusColumn(QStringLiteral("nilai"));
}

void TFTHP::lineBeforePost() {
  // The row number is shown counted from 1. The largest allowed value is the field's limit less
  // 0.01, written with two decimals. Abort cancels the post and leaves the line for correcting.
  if (db::Field *f = firstOversizedField(*KAS, {QStringLiteral("nilai")})) {
    ui::showMessage(QStringLiteral("Baris %1: Nilai terlalu besar, paling besar %2")
                        .arg(KAS->currentRow() + 1)
                        .arg(largestAmount(*f) - 0.01, 0, 'f', 2));
    throw db::Abort();
  }
  if (!m_opening) {
    // A line pays at most what is still open on its transaction (this voucher's own earlier
    // payment counted back), and never a negative amount; the line stays to be corrected.
    const double paid = KAS->value(QStringLiteral("nilai")).toDouble();
    // A negative payment is refused.
    if (paid < 0)
      TicketWindowHelper::refuse(QStringLiteral("Nilai pelunasan tidak boleh negatif"), GKAS);
    const QVariant id = KAS->value(QStringLiteral("refidtrans"));
    // With no reference, or a credit missing from REFHP, there is no open amount and no upper
    // check.
    const QVariant open = TicketWindowHelper::isBlank(id)
                              ? QVariant()
                              : REFHP->lookup(QStringLiteral("ID"), {id}, QStringLiteral("SALDO"));
    // A tolerance of 0.004 absorbs rounding. E.g. with 150,000 open, 150,000.003 posts but
    // 150,000.01 is refused, with the cursor moved to Bayar.
    if (!open.isNull() && paid > open.toDouble() + 0.004) {
      m_linesGrid->focusColumn(QStringLiteral("nilai"));
      TicketWindowHelper::refuse(
          QStringLiteral("Pelunasan nota %1 melebihi sisanya: sisa %2, dibayar %3")
              .arg(KAS->value(QStringLiteral("refnotrans")).toString(),
                   formatFloat(QStringLiteral("#,.##"), open.toDouble()),
                   formatFloat(QStringLiteral("#,.##"), paid)),
          GKAS);
    }
  }
  // A new line gets its id from tnomor when posted; a database error there is refused on the
  // current lines grid.
  if (TicketWindowHelper::isBlank(KAS->value(QStringLiteral("ID")))) {
    try {
      KAS->setValue(QStringLiteral("ID"), nextCashLineKey(*tnomor));
    } catch (const db::DbError &) {
      TicketWindowHelper::refuse(QStringLiteral("Gagal mendapatkan id"), linesGrid());
    }
  }
  // An opening-balance line left without a description takes its account's name.
  if (m_opening && removeSpaces(KAS->value(QStringLiteral("URAIAN")).toString()).isEmpty())
    KAS->setValue(QStringLiteral("URAIAN"), accountName(KAS->value(QStringLiteral("REK"))));
}

// ================================================================================================
// Saving

void TFTHP::save(int tag) {
  // Only the Simpan (1) and Cetak (2) tags save.
  if (tag != 1 && tag != 2)
    return;
  // A new line never filled in is dropped, so an empty row does not block the save.
  if (KAS->isActive() && KAS->state() == db::Dataset::State::Insert && !KAS->isModified())
    KAS->cancel();
  if (KAS->isEditing())
    KAS->post();
  // Nothing to post: the ticket stays for the lines to come.
  if (!KAS->isActive() || KAS->rowCount() == 0)
    TicketWindowHelper::refuse(m_opening ? QStringLiteral("Saldo awal belum diisi")
                                         : QStringLiteral("Belum ada nota yang dilunasi"),
                               linesGrid());
  // The header has to be in edit before NILAI is written below.
  if (!TRANSAKSI->isEditing())
    TRANSAKSI->edit();
  if (!m_opening) {
    // Every line is paid through the voucher's account.
    const QVariant account = TRANSAKSI->value(QStringLiteral("REK_KAS"));
    if (TicketWindowHelper::isBlank(account))
      TicketWindowHelper::refuse(QStringLiteral("No Rekening Akutansi Kas harus diisi!"), eREK_KAS);
    // Each line whose REKKAS differs from the voucher's cash account is moved to, edited and
    // posted with that account. tellFailure reports a failure with the given prefix and returns
    // false, which aborts the save.
    const bool moved = TicketWindowHelper::tellFailure(QStringLiteral("Pelunasan Repost: "), [&] {
      const int column = KAS->field(QStringLiteral("REKKAS")).index();
      for (int r = 0; r < KAS->rowCount(); ++r)
        if (KAS->valueAt(r, column).toString() != account.toString()) {
          KAS->moveTo(r);
          KAS->edit();
          KAS->setValue(QStringLiteral("REKKAS"), account);
          KAS->post();
        }
    });
    if (!moved)
      throw db::Abort();
  }
  // NILAI is taken from the footer sum of the grid for the current mode, not from the last value
  // followed.
  ui::GridView *view = linesGrid()->view();
  TRANSAKSI->setValue(
      QStringLiteral("NILAI"),
      view->footerValue(view->columnByFieldName(QStringLiteral("nilai"))).toDouble());
  // The header is posted before postkas, so the server books what was last entered.
  TRANSAKSI->post();
  try {
    m_ticket->callPosting(QStringLiteral("postkas"));
  } catch (...) {
    // When booking fails, the header is put back in edit before the error goes on, so the voucher
    // can be corrected and saved again.
    ui::guard([this] { TRANSAKSI->edit(); });
    throw;
  }
  DM()->showInfo(QStringLiteral("Transaksi ") + m_ticket->ticket() + QStringLiteral(" Tersimpan"));
  afterPosting(tag);
}

void TFTHP::afterPosting(int tag) {
  // What the server booked, and the balances as they stand now.
  TRANSAKSI->refreshRecord();
  KAS->refresh();
  computeBalances();
  // Cetak prints the booked voucher and keeps it open for editing.
  if (tag == 2) {
    print();
    TRANSAKSI->edit();
    return;
  }
  // After Simpan the operator chooses between a fresh voucher in this window and closing it.
  if (ui::confirm(QStringLiteral("Membuat Transaksi Baru?")))
    startNewVoucher();
  else
    m_ticket->closeWithoutAsking();
}

void TFTHP::startNewVoucher() {
  TDM *dm = DM();
  KAS->close();
  m_ticket->deleteWorkingHeader(); // a failure is told and the next voucher comes anyway
  TRANSAKSI->close();
  // A new ticket is asked for with no number and this window's code.
  const QString ticket = dm->requestTransNumber(QVariant(), m_code);
  // An empty ticket or a missing working row means the server gave no voucher: a message is shown
  // and the window closes without asking.
  if (ticket.isEmpty()) {
    dm->showInfo(QStringLiteral("Pengambilan Tiket ke server gagal"));
    m_ticket->closeWithoutAsking();
  }
  m_ticket->setTicket(ticket);
  TRANSAKSI->setParam(QStringLiteral("NOTRANS"), ticket);
  TRANSAKSI->open();
  if (TRANSAKSI->isEmpty()) {
    dm->showInfo(QStringLiteral("Pengambilan Tiket ke server gagal"));
    m_ticket->closeWithoutAsking();
  }
  // The working row is held by its ID, as in openTicket, since NOBUKTI can rename the ticket.
  m_ticket->workingHeaderId = TRANSAKSI->value(QStringLiteral("ID"));
  lNOTRANS->setText(ticket);
  TRANSAKSI->edit();
  // The title now carries the new ticket number next to the caption.
  setWindowTitle(windowCaption() + u' ' + ticket);
  Tanggal->setFocus(Qt::OtherFocusReason);
}

// ================================================================================================
// The receipt

void TFTHP::declareDocument() {
  using ticketdocs::Line;
  m_document = std::make_unique<report::Report>(QStringLiteral("Rep1"));
  report::Report &r = *m_document;
  ticketdocs::setUpPage(r, 6, 5, 5, 5);
  report::Page &page = r.page();
  const double width = page.contentWidth();
  // The head prints the date, invoice number, sales and admin from the header (TR1), with the
  // contact's name and address below them.
  report::Band &head =
      ticketdocs::addHead(page, 9, QString(),
                          {{"TANGGAL", ": [FormatDateTime('ddd,dd/MM/yyyy',<TR1.\"TANGGAL\">)]"},
                           {"NO. FAKTUR", ": [TR1.\"NOBUKTI\"]"},
                           {"SALES", ": [TR1.\"DEVISI\"]"},
                           {"ADMIN", ": [TR1.\"PEGAWAI\"]"}});
  head.addText(QStringLiteral("ALAMAT"), {0, Line, 100, Line}, QString()).setWordWrap(false);
  head.addText({104, 3 * Line, 28, Line}, QStringLiteral("TERIMA DARI : ")).setWordWrap(false);
  head.addText({132, 3 * Line, width - 132, Line}, QStringLiteral("[TR1.\"nama_kontak\"]"))
      .setWordWrap(false);
  head.addText({132, 4 * Line, width - 132, 3 * Line}, QStringLiteral("[TR1.\"alamat_kirim\"]"));
  // Each printed line comes from CETAK (FR1): the number and date of the credit paid, then its
  // value, the amount paid before, the amount left before this payment, this payment, the
  // remaining balance and the description.
  ticketdocs::addLines(
      page, width,
      {{0, 8, "", "No.", "", "[Line#] ", true},
       {8, 24, "", " NOMOR", "", " [FR1.\"nobukti\"]", false},
       {32, 18, "", " TANGGAL", "", " [FormatDateTime('dd/MM/yy',<FR1.\"TANGGAL\">)]", false},
       {50, 22, "", "NILAI ", "", "[FR1.\"kredit\"] ", true},
       {72, 22, "", "TERBAYAR  ", "", "[FR1.\"TERBAYAR\"] ", true},
       {94, 22, "", "SISA ", "", "[FR1.\"SISA\"] ", true},
       {116, 22, "", "BAYAR ", "", "[FR1.\"BAYAR\"] ", true},
       {138, 22, "", "SALDO ", "", "[FR1.\"SALDO\"] ", true},
       {160, width - 160, "", " URAIAN", "", " [FR1.\"keterangan\"]", false}},
      QStringLiteral("FR1"));
  // The page footer sums the BAYAR and SALDO columns under their own columns and adds the note and
  // two signature places, with the admin and contact names.
  report::Band &foot = page.pageFooter(7 * Line);
  foot.addHLine(0.2, 0, width);
  foot.addText({116, 0.3, 22, Line}, QStringLiteral("[SUM(<FR1.\"BAYAR\">,MasterData1)] "))
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  foot.addText({138, 0.3, 22, Line}, QStringLiteral("[SUM(<FR1.\"SALDO\">,MasterData1)] "))
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  foot.addText({0, 1.3 * Line, 22, Line}, QStringLiteral("CATATAN : "));
  foot.addText({22, 1.3 * Line, 90, Line}, QStringLiteral("[TR1.\"CATATAN\"]")).setWordWrap(false);
  foot.addText({0, 2.5 * Line, 50, Line}, QStringLiteral("Penerima,"));
  foot.addText({110, 2.5 * Line, 50, Line}, QStringLiteral("Telah terima dari,"));
  foot.addText({0, 5.5 * Line, 60, Line}, QStringLiteral("( [TR1.\"PEGAWAI\"] )"))
      .setWordWrap(false);
  foot.addText({110, 5.5 * Line, 80, Line}, QStringLiteral("( [TR1.\"nama_kontak\"] )"))
      .setWordWrap(false);
  // The report is bound to the two datasets once, so print only has to reopen CETAK.
  r.bind(QStringLiteral("FR1"), *CETAK);
  r.bind(QStringLiteral("TR1"), *TRANSAKSI);
}

void TFTHP::print() {
  // CETAK is reopened for the header's ID so that the lines printed are those just booked.
  CETAK->close();
  CETAK->setParam(QStringLiteral("idtrans"), TRANSAKSI->value(QStringLiteral("ID")));
  CETAK->open();
  TicketWindowHelper::fillLetterhead(*m_document);
  // The report's FAKTUR text shows the voucher's caption in capitals.
  m_document->setText(QStringLiteral("FAKTUR"), windowCaption().toUpper());
  report::showPreview(*m_document, this);
}
