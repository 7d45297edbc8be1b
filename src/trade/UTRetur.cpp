// The returns window: its datasets and controls, opening a ticket, the purchase- or sales-return
// set-up, the keys, and the header with its reactions and balances.
#include "trade/UTRetur.h"

#include "common/UTK.h"
#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/textfit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString HeaderSql = QStringLiteral("select * from temptrans where NOTRANS = :NOTRANS");
const QString CodeSql = QStringLiteral("Select * from datakode where kode=:KODE");
const QString OldBalanceSql =
    QStringLiteral("select sum(Saldo) from transaksi where idkontak= :idKONTAK and id <> :idtrans");
// What the deducted lines take off their invoices: each invoice at most what it still owes (this
// ticket's own earlier deduction counts back), the lines valued after the header discount.
const QString DeductibleSql = QStringLiteral(
    "select coalesce(sum(least(x.v * :share, greatest(coalesce(k.saldo, 0) + coalesce(p.n, 0), "
    "0))), 0)\n"
    "from (select refidtrans, sum(total) v from tempdet where idtrans = :id and potong_nota = 1 "
    "and refidtrans is not null group by refidtrans) x\n"
    "left join trkredit k on k.id = x.refidtrans\n"
    "left join (select refidtrans, sum(nilai) n from trpotong where idtrans = :id group by "
    "refidtrans) p on p.refidtrans = x.refidtrans");

QLabel *label(const QString &name, const QString &text, QWidget *buddy, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(name);
  if (buddy)
    l->setBuddy(buddy);
  return l;
}

bool is(const QString &column, const char *name) {
  return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

// ================================================================================================
// Opening

TFTRetur *createReturnEntry(const QString &code, const QVariant &number) {
  TDM *dm = DM();
  // The code is upper-cased before the lookup and for everything after it, so "rb" and "RB" open
  // the same window.
  const QString upper = code.toUpper();
  // Only a code the data module knows.
  db::Dataset *codes = dm->DATAKODE;
  // A missing or closed code table counts like an unknown code: no ticket is requested and no
  // window is made.
  if (!codes || !codes->isActive() ||
      codes->lookup(QStringLiteral("KODE"), {upper}, QStringLiteral("KODE")).isNull())
    return nullptr;
  // No window exists before a ticket comes back. An empty ticket stops here with the message.
  const QString ticket = TicketWindowHelper::requestTicket(number, upper);
  if (ticket.isEmpty()) {
    dm->showInfo(QStringLiteral("Tiket Gagal") + u'\r' + ticket);
    return nullptr;
  }
  auto *w = new TFTRetur(upper);
  // The pointer is watched because opening the ticket may end with the window already deleted;
  // then it is left alone and nothing is returned.
  QPointer<TFTRetur> window(w);
  const bool opened = ui::guard([w, &ticket] { w->openTicket(ticket); });
  if (!window)
    return nullptr;
  // The window is dropped in three cases: openTicket threw, the header did not open, or no header
  // row came back for the ticket.
  if (!opened || !w->Transaksi->isActive() || w->Transaksi->isEmpty()) {
    // When openTicket threw, no second message is added here.
    if (opened)
      dm->showInfo(QStringLiteral("Transaksi Gagal diambil"));
    // The helper's flag is set before close() so the close goes through with it set; the
    // parentless window is then deleted by hand.
    w->ticketHelper().closeMarker = true;
    w->close();
    delete w;
    return nullptr;
  }
  return w;
}

int openReturnEntry(const QString &code, const QVariant &number) {
  TFTRetur *w = createReturnEntry(code, number);
  if (!w)
    return QDialog::Rejected;
  // runModal may delete the window during the modal loop. The QPointer then reads null, and
  // deleting null does nothing.
  QPointer<TFTRetur> window(w);
  // The dialog's result code is returned; QDialog::Rejected is returned when no window could be
  // made.
  const int result = ui::runModal(*w);
  delete window.data();
  return result;
}

void registerReturnWindows(TDM &dm) {
  // Both return codes get the same opener; the registered callback drops the modal result.
  for (const char *code : {"RB", "RJ"})
    dm.registerTransactionWindow(
        QString::fromLatin1(code),
        [](const QString &c, const QVariant &number) { openReturnEntry(c, number); });
}

void TFTRetur::openTicket(const QString &ticket) {
  // The helper takes the ticket first. The code row is reopened next, and the header last, keyed
  // by the ticket number.
  m_ticket->setTicket(ticket);
  Datakode->close();
  Datakode->setParam(QStringLiteral("KODE"), m_code);
  Datakode->open();
  Transaksi->close();
  Transaksi->setParam(QStringLiteral("NOTRANS"), ticket);
  // Opening the header fires afterOpen, so TransaksiAfterOpen loads the location, the lines and
  // the balances before the next line runs.
  Transaksi->open(); // the lines follow
  // An empty header means the ticket has no row; titles, mode and edit state are skipped, and
  // createReturnEntry then discards the window.
  if (Transaksi->isEmpty())
    return;
  LKETERANGAN->setText(Datakode->value(QStringLiteral("KETERANGAN")).toString());
  sDBText4->setText(ticket);
  setWindowTitle(Datakode->value(QStringLiteral("KETERANGAN")).toString() + u' ' + ticket);
  // The purchase- or sales-return set-up runs only once the header row is there.
  modeSetup();
  // The header is left in edit, so every control edit lands in it and reaches headerChanged.
  Transaksi->edit();
}

QString TFTRetur::ticket() const {
  return m_ticket->ticket();
}

// ================================================================================================
// The window

TFTRetur::TFTRetur(const QString &code, QWidget *parent)
    : QDialog(parent), m_ticket(new TicketWindowHelper(this, code)), m_code(code) {
  setObjectName(QStringLiteral("TFTRetur"));
  // The order matters: the controls bind to dsTransaksi, layOut places the lines grid and the tab
  // page made by the earlier steps, and the keys point at the finished buttons and grid.
  createDatasets();
  createHeader();
  createLines();
  createFooter();
  layOut();
  createKeys();
  declareNote();
  resize(1180, 680);
  // On closing, each dataset is closed under its own guard, so one failing close does not keep the
  // rest open. The lines close first, then the header and the code row.
  m_ticket->onClosing = [this] {
    for (db::Dataset *ds : {Detail, DETAILJUAL, thplama, Transaksi, Datakode})
      ui::guard([ds] { ds->close(); });
  };
}

TFTRetur::~TFTRetur() = default;

void TFTRetur::createDatasets() {
  TDM *dm = DM();
  using db::Dataset;
  // The refresh flags reread the header from the server after an insert or update and before an
  // edit, so server-set values show in the controls.
  Transaksi = m_ticket->workingHeader(QStringLiteral("Transaksi"), HeaderSql,
                                      Dataset::RefreshAfterInsert | Dataset::RefreshAfterUpdate |
                                          Dataset::RefreshBeforeEdit);
  Datakode = new Dataset(&dm->server, QStringLiteral("Datakode"), CodeSql, this);
  thplama = new Dataset(&dm->server, QStringLiteral("thplama"), OldBalanceSql, this);
  // This dataset is read-only: it only supplies the contact's old balance to hitunghp.
  thplama->setReadOnly(true);

  m_ticket->guardDataset(*Datakode);
  m_ticket->guardDataset(*thplama, 0);

  dsTransaksi = new db::DataSource(QStringLiteral("dsTransaksi"), Transaksi, this);
  // This fires on every open of the header, including each reopen in openTicket.
  Transaksi->afterOpen.add([this](Dataset &) { TransaksiAfterOpen(); });
  Transaksi->beforePost.add([this](Dataset &) {
    // The current user is filled in only when OPERATOR is blank, so an operator already on the
    // ticket is kept.
    if (TicketWindowHelper::isBlank(Transaksi->value(QStringLiteral("OPERATOR"))))
      Transaksi->setValue(QStringLiteral("OPERATOR"), DM()->currentUserName());
  });
  // Every header field change is routed to headerChanged, which picks the reaction by column.
  Transaksi->onFieldChange.add([this](Dataset &, db::Field &f) { headerChanged(f); });
}

void TFTRetur::createHeader() {
  TDM *dm = DM();
  LKETERANGAN = new QLabel(this);
  LKETERANGAN->setObjectName(QStringLiteral("LKETERANGAN"));
  ui::setEmphasis(LKETERANGAN, 1.6);
  sDBText4 = new QLabel(this);
  sDBText4->setObjectName(QStringLiteral("sDBText4"));
  // The ticket number shares the caption's emphasised font, so both read as one title.
  sDBText4->setFont(LKETERANGAN->font());
  sDBText4->setTextInteractionFlags(Qt::TextSelectableByMouse);

  Tanggal = new ui::DBDateEdit(QStringLiteral("Tanggal"), QStringLiteral("dd/MM/yyyy HH:mm"), this);
  Tanggal->bind(dsTransaksi, QStringLiteral("TANGGAL"));
  Tanggal->setEnabled(false);
  ENobukti = new ui::DBEdit(QStringLiteral("ENobukti"), this);
  ENobukti->bind(dsTransaksi, QStringLiteral("NOBUKTI"));
  ETGLDIBUKUKAN =
      new ui::DBDateEdit(QStringLiteral("ETGLDIBUKUKAN"), QStringLiteral("dd/MM/yyyy"), this);
  ETGLDIBUKUKAN->bind(dsTransaksi, QStringLiteral("TGLDIBUKUKAN"));
  ETGLDIBUKUKAN->setEnabled(false);
  // The location control is unbound. TransaksiAfterOpen fills it from idlokasi, and ELOKASIChange
  // writes it back with a post of its own.
  ELOKASI = new ui::LookupEdit(QStringLiteral("ELOKASI"), dm->ExLokasi, this); // not bound
  TicketWindowHelper::actOnOperatorChange(ELOKASI, [this] { ELOKASIChange(); });
  ePEGAWAI = new ui::GridLookupEdit(QStringLiteral("ePEGAWAI"), dm->ExPegKode, this);
  ePEGAWAI->bind(dsTransaksi, QStringLiteral("IDPEGAWAI"));
  eKONTAK =
      new ui::GridLookupEdit(QStringLiteral("eKONTAK"),
                             purchaseReturn() ? dm->ExSupplierLabel : dm->ExCustomerLabel, this);
  eKONTAK->bind(dsTransaksi, QStringLiteral("IDKONTAK"));
  EALAMAT_KIRIM = new ui::DBMemo(QStringLiteral("EALAMAT_KIRIM"), this);
  EALAMAT_KIRIM->bind(dsTransaksi, QStringLiteral("ALAMAT_KIRIM"));
  EALAMAT_KIRIM->setTabChangesFocus(true);
  EALAMAT_KIRIM->setFixedHeight(54);

  lllokasi = label(QStringLiteral("lllokasi"), QStringLiteral("&Lokasi"), ELOKASI, this);
  lpegawai = label(QStringLiteral("lpegawai"), QStringLiteral("&Sales"), ePEGAWAI, this);
  // The contact caption stays empty until modeSetup names it Supplier or Customer.
  Lkontak = label(QStringLiteral("Lkontak"), QString(), eKONTAK, this);
}

void TFTRetur::createFooter() {
  TDM *dm = DM();
  auto amount = [this](const char *name, const char *column, bool readOnly) {
    auto *e = new ui::DBNumberEdit(QString::fromLatin1(name), QStringLiteral("#,."), this);
    e->bind(dsTransaksi, QString::fromLatin1(column));
    // Read-only amounts also leave the Tab chain, so focus moves only between the editable fields.
    if (readOnly) {
      e->setReadOnly(true);
      e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
  };
  ENILAI = amount("ENILAI", "NILAI", true);
  EDISKON = amount("EDISKON", "DISKON", false);
  ENILAITOTAL = amount("ENILAITOTAL", "NILAITOTAL", true);
  ui::setEmphasis(ENILAITOTAL, 1.4);
  EBAYAR = amount("EBAYAR", "BAYAR", true);
  EBAYAR->setFocusPolicy(Qt::StrongFocus); // F7 shows it
  // POTONGNOTA is computed by amountsChanged and is not typed in.
  sDBEdit2 = amount("sDBEdit2", "POTONGNOTA", true);
  eREK_KAS = new ui::GridLookupEdit(QStringLiteral("eREK_KAS"), dm->ExRekkasOpr, this);
  eREK_KAS->bind(dsTransaksi, QStringLiteral("REK_KAS"));
  // The cash account stays disabled until followPaidBack finds money going back.
  eREK_KAS->setEnabled(false);
  tempo = new ui::DBDateEdit(QStringLiteral("tempo"), QStringLiteral("dd/MM/yyyy"), this);
  tempo->bind(dsTransaksi, QStringLiteral("TEMPO"));

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setFocusPolicy(Qt::NoFocus);
  auto *record = new QWidget;
  record->setObjectName(QStringLiteral("TabKredit"));
  auto *notes = new QWidget;
  notes->setObjectName(QStringLiteral("TabCatatan"));
  PageControl->addTab(record, QStringLiteral("Record"));
  PageControl->addTab(notes, QStringLiteral("Catatan "));
  auto balance = [record](const QString &name) {
    auto *t = new TK(record);
    t->setObjectName(name);
    t->setDisplayformat(QStringLiteral("#0,"));
    t->setCapAngka(true);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setNilai(0);
    return t;
  };
  // showBalances fills these three totals: the old balance, this ticket's deduction and their
  // difference.
  hplama = balance(QStringLiteral("hplama"));
  lKREDIT = balance(QStringLiteral("lKREDIT"));
  saldohp = balance(QStringLiteral("saldohp"));
  // A null buddy leaves these captions without a focus target.
  lhplama = label(QStringLiteral("lhplama"), QStringLiteral("Piutang Lama"), nullptr, record);
  lhpnota = label(QStringLiteral("lhpnota"), QStringLiteral("Potong Nota"), nullptr, record);
  lhpsaldo = label(QStringLiteral("lhpsaldo"), QStringLiteral("Saldo"), nullptr, record);
  auto *recordRows = new QGridLayout(record);
  recordRows->setContentsMargins(4, 4, 4, 4);
  recordRows->addWidget(lhplama, 0, 0);
  recordRows->addWidget(hplama, 0, 1);
  recordRows->addWidget(lhpnota, 1, 0);
  recordRows->addWidget(lKREDIT, 1, 1);
  recordRows->addWidget(lhpsaldo, 2, 0);
  recordRows->addWidget(saldohp, 2, 1);
  recordRows->setRowStretch(3, 1);
  recordRows->setColumnStretch(2, 1);
  recordRows->setColumnMinimumWidth(1, 130);

  ECATATAN = new ui::DBMemo(QStringLiteral("ECATATAN"), notes);
  ECATATAN->bind(dsTransaksi, QStringLiteral("CATATAN"));
  ECATATAN->setTabChangesFocus(true);
  EKETERANGAN = new ui::DBEdit(QStringLiteral("EKETERANGAN"), notes);
  EKETERANGAN->bind(dsTransaksi, QStringLiteral("KETERANGAN"));
  auto *noteRows = new QGridLayout(notes);
  noteRows->setContentsMargins(4, 4, 4, 4);
  noteRows->addWidget(
      label(QStringLiteral("lCatatan"), QStringLiteral("&Catatan :"), ECATATAN, notes), 0, 0,
      Qt::AlignTop);
  noteRows->addWidget(ECATATAN, 0, 1);
  noteRows->addWidget(
      label(QStringLiteral("lKeterangan"), QStringLiteral("K&eterangan :"), EKETERANGAN, notes), 1,
      0);
  noteRows->addWidget(EKETERANGAN, 1, 1);

  btbatal = m_ticket->addFooterButton(QStringLiteral("btbatal"), QStringLiteral("Esc"),
                                      QStringLiteral("Batal"), 3);
  BTCetak = m_ticket->addFooterButton(QStringLiteral("BTCetak"), QStringLiteral("F10"),
                                      QStringLiteral("Cetak"), 1);
  btSimpan = m_ticket->addFooterButton(QStringLiteral("btSimpan"), QStringLiteral("F9"),
                                       QStringLiteral("Simpan"), 2);
  for (QPushButton *b : {btbatal, BTCetak, btSimpan}) {
    // With auto-default off, the Enter that walks the fields never presses a footer button.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, b] {
      // Each button runs btSimpanClick through the helper, passing its "tag" property, so all
      // three share one handler.
      m_ticket->runButton(b, [this, b] { btSimpanClick(b->property("tag").toInt()); });
    });
  }
}

void TFTRetur::layOut() {
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 4);
  root->setSpacing(4);

  auto *title = new QHBoxLayout;
  title->addWidget(LKETERANGAN);
  title->addSpacing(12);
  title->addWidget(sDBText4);
  title->addStretch(1);
  root->addLayout(title);

  auto *head = new QGridLayout;
  head->setHorizontalSpacing(6);
  head->setVerticalSpacing(3);
  // Captions take the even grid columns and fields the odd ones: column c of the form uses grid
  // columns 2c and 2c+1.
  auto add = [head](int row, int col, QWidget *caption, QWidget *field, int rowSpan = 1) {
    head->addWidget(caption, row, col * 2, Qt::AlignRight | Qt::AlignTop);
    head->addWidget(field, row, col * 2 + 1, rowSpan, 1);
  };
  add(0, 0, label(QStringLiteral("lTanggal"), QStringLiteral("&Tanggal"), Tanggal, this), Tanggal);
  add(1, 0, label(QStringLiteral("lNobukti"), QStringLiteral("&No. Nota"), ENobukti, this),
      ENobukti);
  add(2, 0, label(QStringLiteral("lDibukukan"), QStringLiteral("Di&bukukan"), ETGLDIBUKUKAN, this),
      ETGLDIBUKUKAN);
  add(0, 1, lllokasi, ELOKASI);
  add(1, 1, lpegawai, ePEGAWAI);
  add(2, 1, Lkontak, eKONTAK);
  // The address spans the three header rows beside the other fields.
  add(0, 2, label(QStringLiteral("lAlamat"), QStringLiteral("&Alamat"), EALAMAT_KIRIM, this),
      EALAMAT_KIRIM, 3);
  // Only the field columns stretch. The address column gets 3 parts and the other two get 2 each.
  for (int c : {1, 3, 5})
    head->setColumnStretch(c, c == 5 ? 3 : 2);
  root->addLayout(head);

  // The lines grid alone takes the extra height when the window grows.
  root->addWidget(cxGrid1, 1);

  auto *bottom = new QHBoxLayout;
  PageControl->setFixedHeight(130);
  bottom->addWidget(PageControl, 1);
  auto *money = new QGridLayout;
  money->setVerticalSpacing(3);
  auto row = [money, this](int r, int c, const char *name, const char *text, QWidget *field) {
    money->addWidget(label(QString::fromLatin1(name), QString::fromUtf8(text), field, this), r,
                     c * 2, Qt::AlignRight);
    money->addWidget(field, r, c * 2 + 1);
  };
  row(0, 0, "lNilai", "&Subtotal", ENILAI);
  row(1, 0, "lDiskon", "[F6] &Diskon ", EDISKON);
  row(2, 0, "lNilaiTotal", "&TOTAL", ENILAITOTAL);
  row(0, 1, "lBayar", "&Bayar", EBAYAR);
  row(1, 1, "lPotongNota", "Potong Nota", sDBEdit2);
  row(2, 1, "lRekKas", "&Kas / Bank", eREK_KAS);
  row(3, 1, "lTempo", "&Jatuh Tempo :", tempo);
  money->setColumnMinimumWidth(1, 170);
  money->setColumnMinimumWidth(3, 190);
  bottom->addLayout(money);
  root->addLayout(bottom);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton *b : {BTCetak, btSimpan, btbatal})
    buttons->addWidget(b);
  root->addLayout(buttons);

  // Enter goes through the header to the lines; the money and the notes come after them.
  QWidget *order[] = {ENobukti, ELOKASI, ePEGAWAI, eKONTAK, EALAMAT_KIRIM, cxGrid1,
                      EDISKON,  EBAYAR,  eREK_KAS, tempo,   ECATATAN,      EKETERANGAN};
  // Each pair is chained in turn, from the first widget to the last.
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

void TFTRetur::createKeys() {
  using H = TicketWindowHelper;
  // The lines area is set before any key is bound, and installKeys runs after the last binding.
  m_ticket->setLinesArea(cxGrid1);
  m_ticket->pressOnKey(Qt::Key_Escape, btbatal);
  m_ticket->focusOnKey(Qt::Key_F6, EDISKON, H::InLines);
  m_ticket->focusOnKey(Qt::Key_F7, EBAYAR, H::InLines);
  m_ticket->pressOnKey(Qt::Key_F9, btSimpan, H::InLines);
  m_ticket->pressOnKey(Qt::Key_F10, BTCetak, H::InLines);
  m_ticket->installKeys();
}

void TFTRetur::keyPressEvent(QKeyEvent *event) {
  // Escape is swallowed here because QDialog would reject at once; the helper's Esc binding
  // presses btbatal instead.
  if (event->key() == Qt::Key_Escape) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ================================================================================================
// Purchase or sales return

void TFTRetur::modeSetup() {
  TDM *dm = DM();
  const bool rb = purchaseReturn();
  if (rb) {
    Lkontak->setText(QStringLiteral("&Supplier :"));
    lpegawai->setText(QStringLiteral("Bag. &Gudang : "));
    lhplama->setText(QStringLiteral("Hutang Lama"));
  } else {
    Lkontak->setText(QStringLiteral("&Customer :"));
  }
  // The earlier lines offered for a return come from purchases (PB) on a purchase return and from
  // sales (PJ) otherwise.
  DETAILJUAL->setParam(QStringLiteral("KDTRANS"), rb ? QStringLiteral("PB") : QStringLiteral("PJ"));
  GD->band(3)->setVisible(!rb); // the points
  GD->columnByFieldName(QStringLiteral("STOK"))->setVisible(rb);
  // The note's addressee and the third fact.
  if (report::Text *to = REP.findText(QStringLiteral("kepada")))
    to->setLine(0, rb ? QStringLiteral("KEPADA :") : QStringLiteral("DARI :"));
  if (report::Text *facts = REP.findText(QStringLiteral("L1")))
    facts->setLine(2, rb ? QStringLiteral("Bag. GUDANG :") : QStringLiteral("SALES :"));
  // These columns show only to developers.
  const bool developer = dm->isDeveloper();
  for (const char *column : {"TOTALPOIN", "JUMLAHHPP", "REFID", "HPP"})
    GD->columnByFieldName(QString::fromLatin1(column))->setVisible(developer);
}

// ================================================================================================
// The header

void TFTRetur::TransaksiAfterOpen() {
  // Filling the location, reopening the lines and reopening the past lines run as one step, with
  // any failure reported.
  TicketWindowHelper::tellFailure(QString(), [this] {
    ELOKASI->setEditValue(Transaksi->value(QStringLiteral("idlokasi")));
    Detail->close();
    Detail->setParam(QStringLiteral("NOTRANS"), Transaksi->value(QStringLiteral("NOTRANS")));
    Detail->open();
    reopenPastLines();
  });
  // The balances and the cash-account state run under separate guards, so a failure in one still
  // lets the other run.
  ui::guard([this] { hitunghp(); });
  ui::guard([this] { followPaidBack(); });
}

void TFTRetur::headerChanged(db::Field &field) {
  // While m_quiet is set, header changes get no reaction.
  if (m_quiet)
    return;
  const QString column = field.name();
  TicketWindowHelper::tellFailure(QString(), [this, &column] { dsTransaksiDataChange(column); });
}

void TFTRetur::dsTransaksiDataChange(const QString &column) {
  // Only the contact and the three entered amounts trigger anything. The columns amountsChanged
  // writes are not in this list, so its own writes do not start it again.
  if (is(column, "idkontak"))
    contactChanged();
  else if (is(column, "NILAI") || is(column, "BAYAR") || is(column, "DISKON"))
    amountsChanged();
}

void TFTRetur::contactChanged() {
  const QVariant contact = Transaksi->value(QStringLiteral("IDKONTAK"));
  db::Dataset *contacts = DM()->KONTAK;
  // A blank contact or an unavailable contact table leaves the name and address as they are.
  if (contacts && contacts->isActive() && !TicketWindowHelper::isBlank(contact)) {
    const QVariant name = contacts->lookup(QStringLiteral("id"), {contact}, QStringLiteral("nama"));
    // A null name means no contact row matched; the name and address are then left unchanged.
    if (name.isValid() && !name.isNull()) {
      Transaksi->setValue(QStringLiteral("nama_kontak"), name);
      const QString address =
          contacts->lookup(QStringLiteral("id"), {contact}, QStringLiteral("alamat")).toString();
      const QString town =
          contacts->lookup(QStringLiteral("id"), {contact}, QStringLiteral("kota")).toString();
      // The address is the street and the town on two lines: "Street 1" and "Town" become "Street
      // 1\nTown".
      Transaksi->setValue(QStringLiteral("alamat_kirim"), QString(address + u'\n' + town));
    }
  }
  // The past lines and the old balance follow the contact even when no name was found.
  reopenPastLines();
  hitunghp();
}

void TFTRetur::amountsChanged() {
  auto number = [this](const char *column) {
    return Transaksi->value(QString::fromLatin1(column)).toDouble();
  };
  auto setIfOther = [this](const char *column, double value) {
    const QVariant now = Transaksi->value(QString::fromLatin1(column));
    // A column is written only when it is null or differs, so equal values do not raise more field
    // changes.
    if (!now.isValid() || now.isNull() || now.toDouble() != value)
      Transaksi->setValue(QString::fromLatin1(column), value);
  };
  // NILAITOTAL is set first because the next two read it. With NILAI 1,000,000, DISKON 50,000 and
  // BAYAR 200,000, NILAITOTAL becomes 950,000 and POTONGNOTA and KREDIT both become 750,000.
  setIfOther("NILAITOTAL", number("NILAI") - number("DISKON"));
  setIfOther("POTONGNOTA", number("NILAITOTAL") - number("BAYAR"));
  setIfOther("KREDIT", number("NILAITOTAL") - number("BAYAR"));
  showBalances();
  followPaidBack();
}

// The account is asked for whenever money goes back, also for what the invoices cannot take.
void TFTRetur::followPaidBack() {
  // Any nonzero amount enables the account, negative ones too.
  eREK_KAS->setEnabled(paidBack() != 0);
}

double TFTRetur::paidBack() const {
  if (!Transaksi->isActive() || Transaksi->isEmpty())
    return 0;
  const QVariant id = Transaksi->value(QStringLiteral("ID"));
  // A header without ID has nothing on the server yet, so nothing is paid back.
  if (TicketWindowHelper::isBlank(id))
    return 0;
  // As the server books it: the total less what the invoices take.
  const double value = Transaksi->value(QStringLiteral("NILAI")).toDouble();
  const double total = Transaksi->value(QStringLiteral("NILAITOTAL")).toDouble();
  // The share scales line totals to the discounted total. A zero subtotal gives share 0, so
  // nothing counts as deducted.
  const double share = value != 0 ? total / value : 0;
  // With NILAI 1000 and NILAITOTAL 900, the share is 0.9. Deducted lines of 500 on one invoice are
  // worth 450. If that invoice still owes 300 and this ticket already took 100, the cap is 400, so
  // 400 is taken and 500 goes back.
  const double deducted =
      DM()->server
          .scalar(DeductibleSql, {{QStringLiteral("id"), id}, {QStringLiteral("share"), share}})
          .toDouble();
  const double back = total - deducted;
  // Amounts under half a cent count as zero, so rounding leftovers do not enable the cash account.
  return std::abs(back) < 0.005 ? 0 : back;
}

void TFTRetur::hitunghp() {
  if (!Transaksi->isActive() || Transaksi->isEmpty())
    return;
  thplama->close();
  // This ticket's own ID is excluded, so its balance is not counted twice in the old balance.
  thplama->setParam(QStringLiteral("idKONTAK"), Transaksi->value(QStringLiteral("IDKONTAK")));
  thplama->setParam(QStringLiteral("IDTRANS"), Transaksi->value(QStringLiteral("ID")));
  thplama->open();
  // An empty result or a null sum reads as 0.
  m_hplama = thplama->isEmpty() ? 0 : thplama->field(0).value().toDouble();
  showBalances();
}

void TFTRetur::showBalances() {
  const double deducted = Transaksi->value(QStringLiteral("KREDIT")).toDouble();
  hplama->setNilai(m_hplama);
  lKREDIT->setNilai(deducted);
  // The balance is the old balance less the deduction: 2,000,000 old and 750,000 deducted show
  // 1,250,000.
  saldohp->setNilai(m_hplama - deducted);
}

// The location of the whole ticket: the header takes it at once, without its checks, and every
// line follows.
void TFTRetur::ELOKASIChange() {
  if (!Transaksi->isActive() || Transaksi->isEmpty())
    return;
  const QVariant location = ELOKASI->editValue();
  // Both sides are compared by key text, so the same key held in different value types is not
  // treated as a change.
  if (ui::keyText(location) == ui::keyText(Transaksi->value(QStringLiteral("idlokasi"))))
    return;
  TicketWindowHelper::tellFailure(QStringLiteral("Kesalahan Update Lokasi :"), [this, &location] {
    if (!Transaksi->isEditing())
      Transaksi->edit();
    Transaksi->setValue(QStringLiteral("idlokasi"), location);
    // The header is posted at once with the new location and put back into edit. A failure is
    // reported under the caption.
    Transaksi->post();
    Transaksi->edit();
  });
  // If the failed post left the header out of edit, it is reopened for editing.
  if (!Transaksi->isEditing())
    ui::guard([this] { Transaksi->edit(); });
  // The lines follow the location the header actually holds, which is still the old one when the
  // post failed.
  TicketWindowHelper::relocateLines(*Detail, Transaksi->value(QStringLiteral("idlokasi")));
}
