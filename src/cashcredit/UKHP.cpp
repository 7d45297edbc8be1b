/*
 * Builds and runs the HU/PI credit window. prepareCreditEntry gets a window on a server ticket,
 * and openTicket loads the code's caption and the ticket's working header row, then puts that row
 * in edit so the bound edits write straight into it. Saving posts the row, has the server post the
 * ticket with postkas, prints the note from the refreshed row when asked, and closes the window.
 * The header's beforePost copies kredit into nilai, nilaitotal and bayar, so those three always
 * leave with the typed amount.
 */
#include "cashcredit/UKHP.h"

#include "cashcredit/cashdocuments.h"
#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "tickets/ticketwindow.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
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

// ================================================================================================
// Opening

TFKHP *prepareCreditEntry(const QString &code, const QVariant &number, QWidget *parent) {
  // The ticket request and the call to openTicket live in the helper's template; the text passed
  // here is its message for an unknown transaction.
  return TicketWindowHelper::openWindowOnTicket<TFKHP>(
      number, code, QStringLiteral("Transaksi tidak di kenal"), parent);
}

void openCreditEntry(const QString &code, const QVariant &number) {
  // Focus goes to the contact before the window runs modally, so typing starts with the contact.
  if (TFKHP *w = prepareCreditEntry(code, number)) {
    w->eidkontak->setFocus(Qt::OtherFocusReason);
    ui::runModal(*w);
  }
}

// One lambda serves both codes: the code handed back by the registry is forwarded, so HU opens HU
// and PI opens PI.
void registerCreditWindows() {
  for (const char *code : {"HU", "PI"})
    windows::registerTransactionWindow(
        QString::fromLatin1(code),
        [](const QString &c, const QVariant &number) { openCreditEntry(c, number); });
}

void TFKHP::openTicket(const QString &ticket) {
  m_ticket->setTicket(ticket);
  // The parameter is set while the dataset is closed, so the reopen reads the row of this window's
  // code; its keterangan becomes the title, and layOut's label follows that title.
  datakode->close();
  datakode->setParam(QStringLiteral("KODE"), m_code);
  datakode->open();
  setWindowTitle(datakode->value(QStringLiteral("keterangan")).toString());
  TDM *dm = DM();
  // The lookups are opened before the edits need them. HU takes the payable accounts and any other
  // code the receivable ones, which must match the list chosen for eREK_KREDIT in createControls.
  for (db::Dataset *ds : {dm->KONTAK, dm->PEGAWAI, dm->REKKASOPR,
                          m_code == QLatin1String("HU") ? dm->REKHUTANG : dm->REKPIUTANG})
    openIfClosed(ds);
  TRANSAKSI->close();
  TRANSAKSI->setParam(QStringLiteral("NOTRANS"), ticket);
  TRANSAKSI->open();
  // With no working row the header stays closed to edits and hasWorkingRow reports false.
  if (TRANSAKSI->isEmpty())
    return;
  // Edit mode lets the bound edits write into the row without a separate edit call.
  TRANSAKSI->edit();
}

bool TFKHP::hasWorkingRow() const {
  return TRANSAKSI->isActive() && !TRANSAKSI->isEmpty();
}

QString TFKHP::ticket() const {
  return m_ticket->ticket();
}

// ================================================================================================
// The window

TFKHP::TFKHP(const QString &code, QWidget *parent)
    : QDialog(parent), m_code(code), m_ticket(new TicketWindowHelper(this, code)) {
  setObjectName(QStringLiteral("TFKHP"));
  setModal(true);
  TDM *dm = DM();
  TRANSAKSI =
      m_ticket->workingHeader(QStringLiteral("TRANSAKSI"),
                              QStringLiteral("Select * from temptrans where NOTRANS=:NOTRANS"));
  datakode = new db::Dataset(&dm->server, QStringLiteral("datakode"),
                             QStringLiteral("select * from datakode where kode=:KODE;"), this);
  m_ticket->guardDataset(*datakode);
  dsTRANSAKSI = new db::DataSource(QStringLiteral("dsTRANSAKSI"), TRANSAKSI, this);
  // Runs on every post of the header, including the one save makes, so the three amounts never
  // differ from kredit.
  TRANSAKSI->beforePost.add([](db::Dataset &h) {
    const QVariant amount = h.value(QStringLiteral("kredit"));
    h.setValue(QStringLiteral("nilai"), amount);
    h.setValue(QStringLiteral("nilaitotal"), amount);
    h.setValue(QStringLiteral("bayar"), amount);
  });
  createControls();
  layOut();
  // The document reads the same TRANSAKSI, so it prints whatever the row holds when prepare is
  // called.
  m_document = std::make_unique<CreditNoteDocument>(*TRANSAKSI);
  // Each close is guarded on its own, so a failure closing one dataset still lets the other close.
  m_ticket->onClosing = [this] {
    for (db::Dataset *ds : {TRANSAKSI, datakode})
      ui::guard([ds] { ds->close(); });
  };
  m_ticket->pressOnKey(Qt::Key_F9, BTSimpan);
  m_ticket->pressOnKey(Qt::Key_F10, btcetak);
  m_ticket->pressOnKey(Qt::Key_Escape, BtHpBatal);
  // Installed after the three keys are declared.
  m_ticket->installKeys();
}

TFKHP::~TFKHP() = default;

void TFKHP::createControls() {
  TDM *dm = DM();
  eidkontak = new ui::GridLookupEdit(QStringLiteral("eidkontak"), dm->ExKontakLabel, this);
  eidkontak->bind(dsTRANSAKSI, QStringLiteral("idkontak"));
  NOBUKTI = new ui::DBEdit(QStringLiteral("NOBUKTI"), this);
  NOBUKTI->bind(dsTRANSAKSI, QStringLiteral("NOBUKTI"));
  ETanggal =
      new ui::DBDateEdit(QStringLiteral("ETanggal"), QStringLiteral("dd/MM/yyyy HH:mm"), this);
  ETanggal->bind(dsTRANSAKSI, QStringLiteral("TANGGAL"));
  ekredit = new ui::DBNumberEdit(QStringLiteral("ekredit"), QStringLiteral("#,."), this);
  ekredit->bind(dsTRANSAKSI, QStringLiteral("kredit"));
  eNOREK = new ui::GridLookupEdit(QStringLiteral("eNOREK"), dm->ExRekkasOpr, this);
  eNOREK->bind(dsTRANSAKSI, QStringLiteral("norek"));
  eREK_KREDIT =
      new ui::LookupEdit(QStringLiteral("eREK_KREDIT"),
                         m_code == QLatin1String("HU") ? dm->ExRekHutang : dm->ExRekPiutang, this);
  eREK_KREDIT->bind(dsTRANSAKSI, QStringLiteral("rek_kredit"));
  ETEMPO = new ui::DBDateEdit(QStringLiteral("ETEMPO"), QStringLiteral("dd/MM/yyyy"), this);
  ETEMPO->bind(dsTRANSAKSI, QStringLiteral("tempo"));
  // The admin by id: the server keeps the name, and a reopened entry shows its admin.
  ePEGAWAI = new ui::GridLookupEdit(QStringLiteral("ePEGAWAI"), dm->ExPegKode, this);
  ePEGAWAI->bind(dsTRANSAKSI, QStringLiteral("IDPEGAWAI"));
  ETGTGLDIBUKUKAN =
      new ui::DBDateEdit(QStringLiteral("ETGTGLDIBUKUKAN"), QStringLiteral("dd/MM/yyyy"), this);
  ETGTGLDIBUKUKAN->bind(dsTRANSAKSI, QStringLiteral("TGLDIBUKUKAN"));
  eketerangan = new ui::DBEdit(QStringLiteral("eketerangan"), this);
  eketerangan->bind(dsTRANSAKSI, QStringLiteral("keterangan"));

  BTSimpan = new QPushButton(QStringLiteral("F9 - Simpan"), this);
  BTSimpan->setObjectName(QStringLiteral("BTSimpan"));
  // The tag is read back by the click handler: 1 saves, 2 saves and prints.
  BTSimpan->setProperty("tag", 1);
  btcetak = new QPushButton(QStringLiteral("F10 - Cetak"), this);
  btcetak->setObjectName(QStringLiteral("btcetak"));
  btcetak->setProperty("tag", 2);
  BtHpBatal = new QPushButton(QStringLiteral("Batal"), this);
  BtHpBatal->setObjectName(QStringLiteral("BtHpBatal"));
  // No focus keeps the caret in the edit being typed, and no auto default keeps Enter in an edit
  // from pressing a button.
  for (QPushButton *b : {BTSimpan, btcetak, BtHpBatal}) {
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMinimumHeight(34);
  }
  for (QPushButton *b : {BTSimpan, btcetak})
    connect(b, &QPushButton::clicked, this,
            [this, b] { m_ticket->runButton(b, [this, b] { save(b->property("tag").toInt()); }); });
  // Batal goes through close(), so the helper's closing handling runs rather than a plain hide.
  connect(BtHpBatal, &QPushButton::clicked, this, [this] { close(); });
}

void TFKHP::layOut() {
  auto *root = new QVBoxLayout(this);
  // The kind of credit as the title (the caption, where no frame shows it).
  auto *title = new QLabel(this);
  title->setObjectName(QStringLiteral("LKETERANGAN"));
  ui::setEmphasis(title, 1.4);
  connect(this, &QWidget::windowTitleChanged, title, &QLabel::setText);
  root->addWidget(title);
  auto *form = new QGridLayout;
  form->setVerticalSpacing(4);
  struct Row {
    const char *caption;
    QWidget *field;
  };
  // The ampersands become mnemonics through setBuddy; for example Alt+K jumps to the contact.
  const Row rows[] = {{"&Kontak", eidkontak},          {"Nomor", NOBUKTI},
                      {"&Tanggal", ETanggal},          {"&Kredit", ekredit},
                      {"&Rek. Kas", eNOREK},           {"&Jenis Kredit", eREK_KREDIT},
                      {"Tatuh Temp&o", ETEMPO},        {"&Admin", ePEGAWAI},
                      {"Di&bukukan", ETGTGLDIBUKUKAN}, {"&Uraian", eketerangan}};
  int r = 0;
  QWidget *previous = nullptr;
  for (const Row &row : rows) {
    auto *caption = new QLabel(QString::fromLatin1(row.caption), this);
    caption->setBuddy(row.field);
    form->addWidget(caption, r, 0, Qt::AlignRight);
    form->addWidget(row.field, r, 1);
    // Tab order follows the rows from top to bottom.
    if (previous)
      setTabOrder(previous, row.field);
    previous = row.field;
    ++r;
  }
  form->setColumnStretch(1, 1);
  form->setColumnMinimumWidth(1, 360);
  root->addLayout(form);
  root->addStretch(1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton *b : {BTSimpan, btcetak, BtHpBatal})
    buttons->addWidget(b);
  root->addLayout(buttons);
}

// The dialog's own Esc rule would hide it without the closing question.
void TFKHP::reject() {
  close();
}

void TFKHP::closeEvent(QCloseEvent *event) {
  event->accept();
  QWidget::closeEvent(event);
}

// ================================================================================================
// Saving

void TFKHP::save(int tag) {
  // Any other tag does nothing.
  if (tag != 1 && tag != 2)
    return;
  // Posting a pending edit first runs beforePost, so nilai, nilaitotal and bayar hold kredit
  // before the server posts the ticket.
  if (TRANSAKSI->isEditing())
    TRANSAKSI->post();
  // A refused posting is told by the server's message and stops here: the entry stays as typed
  // (in edit again), nothing prints and nothing is lost.
  try {
    m_ticket->callPosting(QStringLiteral("postkas"));
  } catch (...) {
    ui::guard([this] { TRANSAKSI->edit(); });
    throw;
  }
  // Reached only when postkas did not throw.
  DM()->showInfo(QStringLiteral("Transaksi ") + m_ticket->ticket() + QStringLiteral(" Tersimpan"));
  if (tag == 2) {
    // The note prints what the server booked.
    TRANSAKSI->refreshRecord();
    m_document->prepare();
    report::showPreview(m_document->REP, this);
  }
  // The window closes after a posting for both tags; tag 2 closes once the preview returns.
  m_ticket->closeWithoutAsking();
}
