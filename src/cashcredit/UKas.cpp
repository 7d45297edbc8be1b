/*
 * Builds and runs the KM/KK cash voucher window. It holds a header row in temptrans for the
 * ticket, its lines in tempkas keyed by the header's id, and a read-only balance of the header's
 * cash account summed from j. Opening the header opens its lines and its balance, a change of
 * REK_KAS reopens the balance, and the grid's footer sum of Nilai is written to the header's NILAI
 * while the header is in edit. Saving posts the line and the header. A voucher without amounts is
 * refused or deleted; otherwise the server posts it with postkas, it prints on request, and the
 * window then starts a new voucher on a new ticket or closes.
 */
#include "cashcredit/UKas.h"

#include "cashcredit/cashdocuments.h"
#include "cashcredit/cashlines.h"
#include "common/UTK.h"
#include "common/datasethelpers.h"
#include "common/displayformat.h"
#include "common/textutils.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "tickets/linesgrid.h"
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

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString HeaderSql = QStringLiteral("select * from temptrans where notrans = :NOTRANS;");
const QString CodeSql = QStringLiteral("Select * from datakode where kode=:KODE");
const QString LinesSql = QStringLiteral("select * from tempkas where idtrans = :id");
const QString LineRefresh = QStringLiteral("select * from tempkas where id = :ID");
// The balance is debit minus kredit over every entry of one account, with nulls counted as 0; for
// example debit 500 and kredit 200 give 300. An account with no entries yields no row, which
// refreshBalance shows as 0.
const QString BalanceSql =
    QStringLiteral("select rek, sum(coalesce(debit,0)-coalesce(kredit,0)) saldo from j \n"
                   "where rek = :REK\n"
                   "group by rek");

QLabel *label(const QString &text, QWidget *buddy, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setBuddy(buddy);
  return l;
}

// Field names are compared without case, so both "rek_kas" and "REK_KAS" match.
bool same(const QString &a, const char *b) {
  return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

} // namespace

// ================================================================================================
// Opening

TFTKas *prepareCashEntry(const QString &code, const QVariant &number, QWidget *parent) {
  return TicketWindowHelper::openWindowOnTicket<TFTKas>(
      number, code, QStringLiteral("Transaksi tidak di kenal"), parent);
}

void openCashEntry(const QString &code, const QVariant &number) {
  if (TFTKas *w = prepareCashEntry(code, number)) {
    w->ENOBUKTI->setFocus(Qt::OtherFocusReason);
    ui::runModal(*w);
  }
}

void registerCashWindows() {
  for (const char *code : {"KM", "KK"})
    windows::registerTransactionWindow(
        QString::fromLatin1(code),
        [](const QString &c, const QVariant &number) { openCashEntry(c, number); });
}

// Opening the header fires its afterOpen, which opens the lines and the balance through
// headerOpened.
void TFTKas::openTicket(const QString &ticket) {
  m_ticket->setTicket(ticket);
  Datakode->close();
  Datakode->setParam(QStringLiteral("KODE"), m_code);
  Datakode->open();
  transaksi->close();
  transaksi->setParam(QStringLiteral("NOTRANS"), ticket);
  transaksi->open(); // its lines and the balance follow
  // An empty header gets no caption, no edit mode and no cash-account setup.
  if (transaksi->isEmpty())
    return;
  setCaptionForTicket();
  transaksi->edit();
  // Chooses which account list the cash-account edit offers and whether it may be changed.
  btsettingClick();
}

void TFTKas::setCaptionForTicket() {
  const QString caption = Datakode->value(QStringLiteral("KETERANGAN")).toString();
  setWindowTitle(caption);
  LKETERANGAN->setText(caption);
}

bool TFTKas::hasWorkingRow() const {
  return transaksi->isActive() && !transaksi->isEmpty();
}

QString TFTKas::ticket() const {
  return m_ticket->ticket();
}

// ================================================================================================
// The window

TFTKas::TFTKas(const QString &code, QWidget *parent)
    : QDialog(parent), m_code(code), m_ticket(new TicketWindowHelper(this, code)) {
  setObjectName(QStringLiteral("TFTKas"));
  setModal(true);
  createDatasets();
  createControls();
  layOut();
  createKeys();
  // The document reads the header and the lines, so it prints their state at prepare time.
  m_document = std::make_unique<CashVoucherDocument>(*transaksi, *detail);
  m_ticket->onClosing = [this] {
    // Each close is guarded on its own; closing transaksi also closes detail and saldo through its
    // beforeClose.
    for (db::Dataset *ds : {detail, saldo, transaksi, Datakode, tnomor})
      ui::guard([ds] { ds->close(); });
  };
  resize(960, 600);
}

TFTKas::~TFTKas() = default;

void TFTKas::createDatasets() {
  TDM *dm = DM();
  using db::Dataset;
  // The names the server keeps for the ids are read back: the voucher prints them.
  transaksi = m_ticket->workingHeader(QStringLiteral("transaksi"), HeaderSql);
  Datakode = new Dataset(&dm->server, QStringLiteral("Datakode"), CodeSql, this);
  detail = m_ticket->workingLines(QStringLiteral("detail"), LinesSql, QStringLiteral("tempkas"),
                                  LineRefresh);
  // tnomor is read by nextCashLineKey when a line without an ID is posted.
  tnomor = new Dataset(&dm->server, QStringLiteral("tnomor"), LastCashLineSql, this);
  saldo = new Dataset(&dm->server, QStringLiteral("saldo"), BalanceSql, this);
  saldo->setReadOnly(true);

  m_ticket->guardDataset(*Datakode);
  for (Dataset *ds : {tnomor, saldo})
    m_ticket->guardDataset(*ds, 0);

  dstransaksi = new db::DataSource(QStringLiteral("dstransaksi"), transaksi, this);
  dsdetail = new db::DataSource(QStringLiteral("dsdetail"), detail, this);

  transaksi->afterOpen.add([this](Dataset &) { headerOpened(); });
  // The lines and the balance belong to one header, so they close with it rather than showing a
  // previous voucher's rows.
  transaksi->beforeClose.add([this](Dataset &) {
    detail->close();
    saldo->close();
  });
  transaksi->onFieldChange.add([this](Dataset &, db::Field &f) { headerChanged(f); });
  transaksi->beforePost.add([this](Dataset &h) {
    // bayar always leaves with the voucher's total.
    h.setValue(QStringLiteral("bayar"), h.value(QStringLiteral("NILAI")));
  });
  // Each new line is linked to the header by its id and starts with dibayar 1 and TIPE KAS.
  detail->onNewRecord.add([this](Dataset &d) {
    d.setValue(QStringLiteral("idtrans"), transaksi->value(QStringLiteral("id")));
    d.setValue(QStringLiteral("dibayar"), 1);
    d.setValue(QStringLiteral("TIPE"), QStringLiteral("KAS"));
  });
  detail->onFieldChange.add([this](Dataset &, db::Field &f) { lineChanged(f); });
  detail->beforePost.add([this](Dataset &) { lineBeforePost(); });
  // Every reopen of the balance, such as after a REK_KAS change, refreshes the shown figure.
  saldo->afterOpen.add([this](Dataset &d) {
    applyDefaultFormats(d);
    refreshBalance();
  });
}

void TFTKas::createControls() {
  TDM *dm = DM();
  LKETERANGAN = new QLabel(this);
  LKETERANGAN->setObjectName(QStringLiteral("LKETERANGAN"));
  ui::setEmphasis(LKETERANGAN, 1.5);
  lID = new QLabel(this);
  lID->setObjectName(QStringLiteral("lID"));
  lID->setEnabled(false);

  ENOTRANS = new ui::DBEdit(QStringLiteral("ENOTRANS"), this);
  ENOTRANS->bind(dstransaksi, QStringLiteral("NOTRANS"));
  ENOTRANS->setReadOnly(true);
  ENOTRANS->setEnabled(false);
  ENOBUKTI = new ui::DBEdit(QStringLiteral("ENOBUKTI"), this);
  ENOBUKTI->bind(dstransaksi, QStringLiteral("NOBUKTI"));
  eREKKAS = new ui::GridLookupEdit(QStringLiteral("eREKKAS"), dm->ExRekkasOpr, this);
  eREKKAS->bind(dstransaksi, QStringLiteral("REK_KAS"));
  eKONTAK = new ui::GridLookupEdit(QStringLiteral("eKONTAK"), dm->ExKontakLabel, this);
  eKONTAK->bind(dstransaksi, QStringLiteral("IDKONTAK"));
  ETANGGAL =
      new ui::DBDateEdit(QStringLiteral("ETANGGAL"), QStringLiteral("dd/MM/yyyy HH:mm"), this);
  ETANGGAL->bind(dstransaksi, QStringLiteral("TANGGAL"));
  ETGLDIBUKUKAN =
      new ui::DBDateEdit(QStringLiteral("ETGLDIBUKUKAN"), QStringLiteral("dd/MM/yyyy"), this);
  ETGLDIBUKUKAN->bind(dstransaksi, QStringLiteral("TGLDIBUKUKAN"));
  ETGLDIBUKUKAN->setEnabled(false);
  ePEGAWAI = new ui::GridLookupEdit(QStringLiteral("ePEGAWAI"), dm->ExPegKode, this);
  ePEGAWAI->bind(dstransaksi, QStringLiteral("IDPEGAWAI"));
  EKETERANGAN = new ui::DBEdit(QStringLiteral("EKETERANGAN"), this);
  EKETERANGAN->bind(dstransaksi, QStringLiteral("KETERANGAN"));
  lSaldo = new TK(this);
  lSaldo->setObjectName(QStringLiteral("lSaldo"));
  lSaldo->setDisplayformat(QStringLiteral("#0,.#"));
  lSaldo->setCapAngka(true); // digits, not words
  lSaldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lSaldo->setNilai(0);

  // The lines: reference, account, description, amount.
  TVKas = new ui::GridView(QStringLiteral("TVKas"), dsdetail, this);
  TVKas->setEditingAllowed(true);
  TVKas->setAppendingAllowed(true);
  // Lines can only be appended at the end; inserting between them is off.
  TVKas->setInsertingAllowed(false);
  TVKas->setDeletingAllowed(true);
  TVKas->setEnterMovesToNextCell(true);
  TVKas->setTabMovesToNextCell(true);
  TVKas->setGroupByBox(false);
  TVKas->setFindPanelVisible(false);
  TVKas->setFooterVisible(true);
  TVKas->addColumn(QStringLiteral("REFERENSI"), QStringLiteral("No. Referensi"))->setWidth(120);
  ui::GridColumn *account =
      TVKas->addColumn(QStringLiteral("REK"), QStringLiteral("Akun. Rek Perkiraan"));
  account->setProperties(dm->Exreklabel);
  account->setWidth(260);
  TVKas->addColumn(QStringLiteral("URAIAN"), QStringLiteral("Uraian"))->setWidth(420);
  ui::GridColumn *amount = TVKas->addColumn(QStringLiteral("Nilai"), QStringLiteral("Nilai"));
  amount->setProperties(dm->ExCalc);
  amount->setWidth(140);
  // This footer sum is what followFooterSum and save read as the voucher's total.
  amount->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,.##"));
  TVKas->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
  GKas = new ui::DataGrid(QStringLiteral("GKas"), TVKas, this);
  // REFERENSI is passed to the lines grid helper, which takes the grid's key presses.
  m_linesGrid = new LinesGrid(*m_ticket, *GKas, *detail, QStringLiteral("REFERENSI"), this);
  TVKas->onKeyDown = [this](ui::GridKey &k) { m_linesGrid->keyDown(k); };
  // The voucher's total follows its lines.
  m_ticket->followFooterSum(
      TVKas, QStringLiteral("Nilai"),
      [this](double sum) {
        // The write is skipped when NILAI already equals the sum; for example lines of 100 and 250
        // give 350, and NILAI is set only if it is not already 350. It runs only while the header
        // is open and in edit.
        const QVariant now = transaksi->value(QStringLiteral("NILAI"));
        if (!now.isNull() && now.toDouble() == sum)
          return;
        transaksi->setValue(QStringLiteral("NILAI"), sum);
      },
      [this] { return transaksi->isActive() && transaksi->isEditing(); });

  btSimpan = m_ticket->addFooterButton(QStringLiteral("btSimpan"), QStringLiteral("F9"),
                                       QStringLiteral("Simpan"), 1);
  btCetak = m_ticket->addFooterButton(QStringLiteral("btCetak"), QStringLiteral("F10"),
                                      QStringLiteral("Cetak"), 2);
  Btbatal = m_ticket->addFooterButton(QStringLiteral("Btbatal"), QStringLiteral("Esc"),
                                      QStringLiteral("Batal"), 3);
  for (QPushButton *b : {btSimpan, btCetak})
    connect(b, &QPushButton::clicked, this,
            [this, b] { m_ticket->runButton(b, [this, b] { save(b->property("tag").toInt()); }); });
  // Batal also goes through runButton, and cancel asks before anything is thrown away.
  connect(Btbatal, &QPushButton::clicked, this,
          [this] { m_ticket->runButton(Btbatal, [this] { cancel(); }); });
}

void TFTKas::layOut() {
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(8, 6, 8, 6);
  root->setSpacing(4);
  auto *title = new QHBoxLayout;
  title->addWidget(LKETERANGAN);
  title->addStretch(1);
  title->addWidget(lID);
  root->addLayout(title);

  auto *head = new QGridLayout;
  head->setHorizontalSpacing(6);
  head->setVerticalSpacing(3);
  // Each logical column takes two grid columns, caption then field, so column 2 uses grid columns
  // 4 and 5. The stretches on 1, 3 and 5 size the field columns 3:2:1.
  auto add = [head](int row, int col, QLabel *caption, QWidget *field) {
    head->addWidget(caption, row, col * 2, Qt::AlignRight);
    head->addWidget(field, row, col * 2 + 1);
  };
  add(0, 0, label(QStringLiteral("No. Transaksi :"), ENOTRANS, this), ENOTRANS);
  add(1, 0, label(QStringLiteral("&NOMOR        :"), ENOBUKTI, this), ENOBUKTI);
  add(2, 0, label(QStringLiteral("Kas / &Bank    : "), eREKKAS, this), eREKKAS);
  add(3, 0, label(QStringLiteral("&Kontak          :"), eKONTAK, this), eKONTAK);
  add(0, 1, label(QStringLiteral("&Tanggal        :"), ETANGGAL, this), ETANGGAL);
  add(1, 1, label(QStringLiteral("Dibukukan     :"), ETGLDIBUKUKAN, this), ETGLDIBUKUKAN);
  add(2, 1, label(QStringLiteral("K&asir             :"), ePEGAWAI, this), ePEGAWAI);
  add(3, 1, label(QStringLiteral("K&eterangan :"), EKETERANGAN, this), EKETERANGAN);
  add(0, 2, label(QStringLiteral("Saldo :"), lSaldo, this), lSaldo);
  QFont big = lSaldo->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.2);
  lSaldo->setFont(lSaldo->font());
  lSaldo->setMinimumWidth(160);
  head->setColumnStretch(1, 3);
  head->setColumnStretch(3, 2);
  head->setColumnStretch(5, 1);
  root->addLayout(head);
  root->addWidget(GKas, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton *b : {btSimpan, btCetak, Btbatal})
    buttons->addWidget(b);
  root->addLayout(buttons);

  // Enter goes down the header to the lines.
  QWidget *order[] = {ENOBUKTI, eREKKAS, eKONTAK, ETANGGAL, ePEGAWAI, EKETERANGAN, GKas};
  // Chains the header edits in order and ends in the lines grid.
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

void TFTKas::createKeys() {
  using H = TicketWindowHelper;
  m_ticket->setLinesArea(GKas);
  m_ticket->pressOnKey(Qt::Key_Escape, Btbatal);
  m_ticket->pressOnKey(Qt::Key_F9, btSimpan, H::InLines);
  m_ticket->pressOnKey(Qt::Key_F10, btCetak, H::InLines);
  m_ticket->installKeys();
}

// Esc from the lines (the grid passes it on when no cell is being typed) cancels as Batal does;
// the dialog's own rule would hide it without asking.
void TFTKas::reject() {
  // A disabled Batal leaves Esc without effect, so the dialog is not hidden behind the helper's
  // back.
  if (Btbatal->isEnabled())
    Btbatal->click();
}

void TFTKas::closeEvent(QCloseEvent *event) {
  // The ticket's helper asked already (or was told not to); the dialog's own rule would reject.
  event->accept();
  QWidget::closeEvent(event);
}

// ================================================================================================
// The cash account

void TFTKas::btsettingClick() {
  TDM *dm = DM();
  // The lookups behind the contact, account and cashier edits are opened before they are used.
  for (db::Dataset *ds : {dm->KONTAK, dm->REKENING, dm->PEGAWAI})
    openIfClosed(ds);
  const QVariant account = transaksi->value(QStringLiteral("REK_KAS"));
  // The account counts as the operator's own when it is blank, when the header is new, or when
  // REKKASOPR holds its trimmed code.
  bool own =
      TicketWindowHelper::isBlank(account) || transaksi->state() == db::Dataset::State::Insert;
  if (!own) {
    openIfClosed(dm->REKKASOPR);
    own = !dm->REKKASOPR
               ->lookup(QStringLiteral("KODE"), {account.toString().trimmed()},
                        QStringLiteral("KODE"))
               .isNull();
  }
  // A non-developer with an own account gets the operator's cash accounts, editable. Anyone else
  // gets the full account list, editable only by a developer; for example a reopened voucher on a
  // non-cash account shows it but locks it for a non-developer.
  if (own && !dm->isDeveloper()) {
    openIfClosed(dm->REKKASOPR);
    eREKKAS->setSharedProperties(dm->ExRekkasOpr);
    eREKKAS->setEnabled(true);
  } else {
    openIfClosed(dm->REK);
    eREKKAS->setSharedProperties(dm->ExRek);
    eREKKAS->setEnabled(dm->isDeveloper());
  }
  ePEGAWAI->setEnabled(true);
}

// ================================================================================================
// Header and lines

void TFTKas::headerOpened() {
  lID->setText(transaksi->isEmpty() ? QString()
                                    : transaksi->value(QStringLiteral("id")).toString());
  // An empty header leaves the lines and the balance closed.
  if (transaksi->isEmpty())
    return;
  detail->close();
  // Lines are read by the header's id, not by the ticket number.
  detail->setParam(QStringLiteral("id"), transaksi->value(QStringLiteral("id")));
  detail->open();
  saldo->close();
  saldo->setParam(QStringLiteral("REK"), transaksi->value(QStringLiteral("rek_kas")));
  saldo->open();
}

void TFTKas::headerChanged(db::Field &field) {
  // Reopening the balance fires its afterOpen, which updates lSaldo to the new account.
  if (same(field.name(), "REK_KAS")) {
    saldo->close();
    saldo->setParam(QStringLiteral("REK"), field.value());
    saldo->open();
  }
}

void TFTKas::refreshBalance() {
  // Shows 0 when the balance is closed or the account has no entries.
  lSaldo->setNilai(saldo->isActive() && !saldo->isEmpty()
                       ? saldo->value(QStringLiteral("saldo")).toDouble()
                       : 0);
}

void TFTKas::lineChanged(db::Field &field) {
  // Picking an account fills the line's perkiraan with that account's name.
  if (same(field.name(), "REK"))
    detail->setValue(QStringLiteral("perkiraan"), accountName(field.value()));
}

void TFTKas::lineBeforePost() {
  // An amount the books cannot hold is refused before the server sees it.
  if (db::Field *f = firstOversizedField(*detail, {QStringLiteral("Nilai")})) {
    ui::showMessage(QStringLiteral("Baris %1: Nilai terlalu besar, paling besar %2")
                        .arg(detail->currentRow() + 1)
                        .arg(formatFloat(QStringLiteral("#,.##"), largestAmount(*f) - 0.01)));
    m_linesGrid->focusColumn(QStringLiteral("Nilai"));
    throw db::Abort();
  }
  // A line without an ID gets the next key from tnomor only when it is posted.
  if (TicketWindowHelper::isBlank(detail->value(QStringLiteral("ID")))) {
    detail->setValue(QStringLiteral("ID"), nextCashLineKey(*tnomor));
  }
  // A description that is empty or only spaces is replaced by the account's name.
  if (removeSpaces(detail->value(QStringLiteral("URAIAN")).toString()).isEmpty())
    detail->setValue(QStringLiteral("URAIAN"), accountName(detail->value(QStringLiteral("REK"))));
}

// True when any line has a nonzero Nilai; lines that are all 0, or lines not open, count as no
// amounts.
bool TFTKas::hasAmounts() const {
  if (!detail->isActive())
    return false;
  const int column = detail->field(QStringLiteral("Nilai")).index();
  for (int row = 0; row < detail->rowCount(); ++row)
    if (detail->valueAt(row, column).toDouble() != 0)
      return true;
  return false;
}

bool TFTKas::isPosted() const {
  // Uses the shared bantu dataset and closes it afterwards. The voucher counts as posted when tr
  // holds any row with this ticket's number.
  db::Dataset &q = DM()->bantu;
  q.close();
  q.setSql(QStringLiteral("select count(*) n from tr where notrans = :notrans"));
  q.setParam(QStringLiteral("notrans"), m_ticket->ticket());
  q.open();
  const bool posted = q.value(QStringLiteral("n")).toInt() > 0;
  q.close();
  return posted;
}

// ================================================================================================
// Saving

void TFTKas::save(int tag) {
  if (tag != 1 && tag != 2)
    return;
  // A new line the operator left untouched is no line.
  if (detail->isActive() && detail->state() == db::Dataset::State::Insert && !detail->isModified())
    detail->cancel();
  if (detail->isEditing())
    detail->post();
  if (!transaksi->isEditing())
    transaksi->edit();
  // NILAI is set from the footer here as well, so the total is current even when the follow
  // callback did not run.
  transaksi->setValue(
      QStringLiteral("NILAI"),
      TVKas->footerValue(TVKas->columnByFieldName(QStringLiteral("Nilai"))).toDouble());
  transaksi->post();

  // A voucher without amounts never reaches postkas.
  if (!hasAmounts()) {
    deleteEmptyVoucher();
    return;
  }
  m_ticket->callPosting(QStringLiteral("postkas"));
  DM()->showInfo(QStringLiteral("Transaksi ") + m_ticket->ticket() + QStringLiteral(" Tersimpan"));
  // The voucher prints what the server booked.
  transaksi->refreshRecord();
  detail->refresh();
  if (tag == 2) {
    // The preview leaves out lines whose Nilai is 0.
    m_document->prepare(QStringLiteral("Nilai"));
    detail->first();
    TicketWindowHelper::previewWithoutEmptyLines(m_document->Rep1, *detail, this,
                                                 QStringLiteral("Nilai <> 0"));
  }
  // Both tags end here: a new voucher on a new ticket, or the window closes without the closing
  // question.
  if (ui::confirm(QStringLiteral("Membuat Transaksi Baru?")))
    startNewVoucher();
  else
    m_ticket->closeWithoutAsking();
}

// A voucher without any amount: never posted, it is told and stays to be filled; posted before,
// it is deleted after the question, and the window goes on with a new voucher or closes.
void TFTKas::deleteEmptyVoucher() {
  const QString number = m_ticket->ticket();
  if (!isPosted()) {
    // The header goes back into edit so the operator can keep filling the voucher.
    transaksi->edit();
    TicketWindowHelper::refuse(
        QStringLiteral("Transaksi ") + number + QStringLiteral(" tidak memiliki nilai"), GKas);
  }
  if (!ui::confirm(QStringLiteral("Transaksi ") + number +
                   QStringLiteral(" tidak memiliki nilai. Hapus Transaksi ini?"))) {
    transaksi->edit();
    return;
  }
  // Either failure is shown with its reason, the header is put back into edit, and a plain Abort
  // stops the caller.
  try {
    m_ticket->deletePosted();
  } catch (const db::Abort &e) {
    transaksi->edit();
    ui::showMessage(QStringLiteral("Transaksi Gagal Dihapus.!!! :") + u'\r' + e.reason());
    throw db::Abort();
  } catch (const db::DbError &e) {
    transaksi->edit();
    ui::showMessage(QStringLiteral("Transaksi Gagal Dihapus.!!! :") + u'\r' + e.text());
    throw db::Abort();
  }
  DM()->showInfo(QStringLiteral("Transaksi ") + number + QStringLiteral(" Dihapus"));
  // After a deletion the window goes on as after a posting.
  if (ui::confirm(QStringLiteral("Membuat Transaksi Baru?")))
    startNewVoucher();
  else
    m_ticket->closeWithoutAsking();
}

void TFTKas::startNewVoucher() {
  TDM *dm = DM();
  // The lines and the balance close before the working header is deleted, so they do not show the
  // deleted voucher.
  detail->close();
  saldo->close();
  m_ticket->deleteWorkingHeader(); // a failure is told and the next voucher comes anyway
  transaksi->close();
  // The new ticket is requested with a null number for the same code as this window.
  const QString ticket =
      dm->requestTransNumber(QVariant(), Datakode->value(QStringLiteral("KODE")).toString());
  if (ticket.isEmpty()) {
    dm->showInfo(QStringLiteral("Transaksi tidak di kenal"));
    m_ticket->closeWithoutAsking();
  }
  m_ticket->setTicket(ticket);
  transaksi->setParam(QStringLiteral("NOTRANS"), ticket);
  transaksi->open();
  if (transaksi->isEmpty()) {
    dm->showInfo(QStringLiteral("Transaksi tidak di kenal"));
    m_ticket->closeWithoutAsking();
  }
  // The new header is put in edit, the cash-account edit is set up again, and focus returns to the
  // number, as on opening.
  transaksi->edit();
  btsettingClick();
  ENOBUKTI->setFocus(Qt::OtherFocusReason);
}

void TFTKas::cancel() {
  // Nothing is discarded unless the operator confirms.
  if (!ui::confirm(QStringLiteral("Batalkan ") + windowTitle()))
    return;
  // The line edit is cancelled before the header's, and then the window closes without asking
  // again.
  if (detail->isActive() && detail->isEditing())
    detail->cancel();
  if (transaksi->isActive() && transaksi->isEditing())
    transaksi->cancel();
  m_ticket->closeWithoutAsking();
}
