/*
 * Shows a salesperson's points payment ("GP") as a modal dialog: a working header row in temptrans
 * and, read-only, the point lines in temppoin that the server gathers for the header's
 * salesperson, location and date. Proses posts the header and calls callpoind; the lines then
 * reopen, their POIN sum becomes NILAI, and each change of NILAI, BIAYA or DISKON recomputes the
 * rounding, the total and the payment. Changing the location, the salesperson or the date drops
 * the gathered lines, except while openTicket loads the row. Saving (F9) or saving and printing
 * the voucher (F10) first checks that the lines match the header's salesperson and location where
 * those are set, then calls postpoin and closes without asking, while TicketWindowHelper handles
 * the keys, the footer buttons and the working row on close.
 */
#include "trade/UPOIN.h"

#include "common/datasethelpers.h"
#include "common/numberutils.h"
#include "dataservices/udm.h"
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

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The joined aliases lokasi, kontak and pegawai are the name fields that headerChanged rewrites
// from the lookup datasets when IDLOKASI, IDKONTAK or IDPEGAWAI change, so the names stay right
// without a re-read.
const QString HeaderSql =
    QStringLiteral("select p.*, l.kode lokasi, k.nama kontak, s.nama pegawai\n"
                   "from temptrans p \n"
                   "left join lokasi l on l.id = idlokasi\n"
                   "left join ktk k on k.id = idkontak\n"
                   "left join ktk s on s.id = idpegawai\n"
                   "where NOTRANS=:NOTRANS");
// The idtrans parameter is the header row's id, set by reopenLines before each open.
const QString LinesSql = QStringLiteral("select * from temppoin \nwhere idtrans = :idtrans\n");

// Field names reach this code in either case ("NILAI" from the edits, "notrans" in the SQL), so
// they are compared without regard to case.
bool isField(const db::Field &field, const char *name) {
  return field.name().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QLabel *label(const QString &text, QWidget *buddy, QWidget *parent) {
  // The buddy makes the label's & mnemonic move the focus to that control, and lets the sign
  // labels of the sums row point at the edit that follows them.
  auto *l = new QLabel(text, parent);
  l->setBuddy(buddy);
  return l;
}

// A key value as the lines hold it: 0 for none.
qlonglong keyOf(const QVariant &v) {
  // Lets a missing id count as "none": a null IDLOKASI gives 0, and linesMatchHeader then skips
  // the location test.
  return v.isNull() ? 0 : v.toLongLong();
}

} // namespace

// ================================================================================================
// Opening

TFPOIN *preparePointsPayment(const QString &code, const QVariant &number, QWidget *parent) {
  // The window is always made for code "GP", whatever is passed.
  Q_UNUSED(code);
  // An empty failure text means that when no ticket comes back or the working row is not there,
  // the operator sees no message and nullptr is returned.
  return static_cast<TFPOIN *>(TicketWindowHelper::openOnTicket(
      number, QStringLiteral("GP"), QString(),
      [&](const QString &ticket) {
        auto *w = new TFPOIN(parent);
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->ticketHelper().setTicket(ticket);
        return w;
      },
      [](QWidget *w) {
        auto *payment = static_cast<TFPOIN *>(w);
        payment->openTicket(payment->ticketHelper().ticket());
        // The working row counts as there when the header dataset opened and holds a row.
        return payment->Transaksi->isActive() && !payment->Transaksi->isEmpty();
      }));
}

int openPointsPayment(const QString &code, const QVariant &number) {
  TFPOIN *w = preparePointsPayment(code, number);
  // No window (no ticket or no row) ends as a rejected dialog without showing anything.
  if (!w)
    return QDialog::Rejected;
  // The receipt number takes the focus before the modal loop starts.
  w->sDBEdit1->setFocus(Qt::OtherFocusReason);
  return ui::runModal(*w);
}

void registerPointsWindows(TDM &dm) {
  // Opening a "GP" transaction from elsewhere runs the dialog modally, and its result is dropped.
  dm.registerTransactionWindow(QStringLiteral("GP"), [](const QString &c, const QVariant &number) {
    openPointsPayment(c, number);
  });
}

void TFPOIN::openTicket(const QString &ticket) {
  m_ticket->setTicket(ticket);
  // m_loading stays set while the row loads, so a field change reported during the open does not
  // reach dropLines and wipe the lines just read.
  m_loading = true;
  // Closing first makes the open read the new ticket's row even when the dataset was already open.
  Transaksi->close();
  Transaksi->setParam(QStringLiteral("NOTRANS"), ticket);
  Transaksi->open(); // the point lines follow
  m_loading = false;
}

QString TFPOIN::ticket() const {
  return m_ticket->ticket();
}

// ================================================================================================
// The window

TFPOIN::TFPOIN(QWidget *parent)
    : QDialog(parent), m_ticket(new TicketWindowHelper(this, QStringLiteral("GP"))) {
  setObjectName(QStringLiteral("TFPOIN"));
  setWindowTitle(QStringLiteral("Poin Sales"));
  setModal(true);
  // These lookup datasets feed the edits and the name lookups in headerChanged; a developer's
  // window uses REKKAS, others REKKASOPR, matching the eREKKAS list chosen in createControls.
  TDM *dm = DM();
  for (db::Dataset *ds : {dm->LOKASI, dm->VLOKASI, dm->PEGAWAI})
    openIfClosed(ds);
  openIfClosed(dm->isDeveloper() ? dm->REKKAS : dm->REKKASOPR);
  // The order matters: controls bind to the data sources made here, layOut places the controls and
  // installs the keys on them, and the voucher binds both datasets.
  createDatasets();
  createControls();
  layOut();
  createVoucher();
  // On close the lines are closed before the header they hang on, each close in its own ui::guard
  // call.
  m_ticket->onClosing = [this] {
    for (db::Dataset *ds : {POIN, Transaksi})
      ui::guard([ds] { ds->close(); });
  };
  resize(1000, 620);
}

TFPOIN::~TFPOIN() = default;

void TFPOIN::createDatasets() {
  TDM *dm = DM();
  using db::Dataset;
  // Refresh option 0 is passed instead of the helper's default of 2.
  Transaksi = m_ticket->workingHeader(QStringLiteral("Transaksi"), HeaderSql, 0);
  POIN = new Dataset(&dm->server, QStringLiteral("POIN"), LinesSql, this);
  // The lines are only ever written by the server (callpoind) or deleted by dropLines, never
  // edited in the grid.
  POIN->setReadOnly(true);
  m_ticket->guardDataset(*POIN);
  dsTransaksi = new db::DataSource(QStringLiteral("dsTransaksi"), Transaksi, this);
  dsPOIN = new db::DataSource(QStringLiteral("dsPOIN"), POIN, this);

  // Each opening of the header reloads the lines for its id, so a new ticket never shows the
  // previous ticket's points.
  Transaksi->afterOpen.add([this](Dataset &h) {
    applyDefaultFormats(h);
    reopenLines();
  });
  // The lines depend on the header's id, so they close before it.
  Transaksi->beforeClose.add([this](Dataset &) { POIN->close(); });
  Transaksi->onFieldChange.add([this](Dataset &, db::Field &f) { headerChanged(f); });
  // Every opening of the lines, including the empty reopen after dropLines, recomputes NILAI
  // through linesOpened.
  POIN->afterOpen.add([this](Dataset &lines) {
    applyFieldFormats(QStringLiteral("#,.##"), QStringLiteral("dd/MM/yy"), QStringLiteral("HH:mm"),
                      lines);
    linesOpened();
  });
}

void TFPOIN::createControls() {
  TDM *dm = DM();
  sDBEdit1 = new ui::DBEdit(QStringLiteral("sDBEdit1"), this);
  sDBEdit1->bind(dsTransaksi, QStringLiteral("NOBUKTI"));
  Tanggal = new ui::DBDateEdit(QStringLiteral("Tanggal"), QStringLiteral("dd/MM/yyyy"), this);
  Tanggal->bind(dsTransaksi, QStringLiteral("TANGGAL"));
  TGTGLDIBUKUKAN =
      new ui::DBDateEdit(QStringLiteral("TGTGLDIBUKUKAN"), QStringLiteral("dd/MM/yyyy"), this);
  TGTGLDIBUKUKAN->bind(dsTransaksi, QStringLiteral("TGLDIBUKUKAN"));
  ELOKASI = new ui::LookupEdit(QStringLiteral("ELOKASI"), dm->ExLokasi, this);
  ELOKASI->bind(dsTransaksi, QStringLiteral("IDLOKASI"));
  CBKONTAK = new ui::GridLookupEdit(QStringLiteral("CBKONTAK"), dm->ExPegNama, this);
  CBKONTAK->bind(dsTransaksi, QStringLiteral("IDKONTAK"));
  cbPEGAWAI = new ui::GridLookupEdit(QStringLiteral("cbPEGAWAI"), dm->ExPegNama, this);
  cbPEGAWAI->bind(dsTransaksi, QStringLiteral("IDPEGAWAI"));
  CEKNOTASALES =
      new ui::DBCheckBox(QStringLiteral("CEKNOTASALES"), QStringLiteral("Poin Per Sales"), this);
  CEKNOTASALES->bind(dsTransaksi, QStringLiteral("NOTASALES"));
  // Builds a number edit with the "#,." format, bound to that header field.
  auto amount = [this](const char *name, const char *field) {
    auto *e = new ui::DBNumberEdit(QString::fromLatin1(name), QStringLiteral("#,."), this);
    e->bind(dsTransaksi, QString::fromLatin1(field));
    return e;
  };
  ENILAI = amount("ENILAI", "NILAI");
  EBIAYA = amount("EBIAYA", "BIAYA");
  EDISKON = amount("EDISKON", "DISKON");
  EPEMBULATAN = amount("EPEMBULATAN", "PEMBULATAN");
  ENILAITOTAL = amount("ENILAITOTAL", "NILAITOTAL");
  EBAYAR = amount("EBAYAR", "BAYAR");
  // What the points and the rounding give is computed, not typed.
  for (ui::DBNumberEdit *e : {ENILAI, EPEMBULATAN, ENILAITOTAL, EBAYAR}) {
    // NoFocus keeps Enter and Tab off these computed fields, which the tab order in layOut leaves
    // out as well.
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
  }
  eREKKAS = new ui::GridLookupEdit(QStringLiteral("eREKKAS"),
                                   dm->isDeveloper() ? dm->ExRekKas : dm->ExRekkasOpr, this);
  eREKKAS->bind(dsTransaksi, QStringLiteral("REK_KAS"));
  MCATATAN = new ui::DBMemo(QStringLiteral("MCATATAN"), this);
  MCATATAN->bind(dsTransaksi, QStringLiteral("CATATAN"));
  MCATATAN->setMaximumHeight(60);

  GPView = new ui::GridView(QStringLiteral("GPView"), dsPOIN, this);
  // The grid only shows what the server gathered.
  GPView->setEditingAllowed(false);
  GPView->setGroupByBox(false);
  GPView->setFindPanelVisible(false);
  GPView->setFooterVisible(true);
  GPView->addBand(QStringLiteral("Faktur Penjualan"));
  // Ids are loaded but not shown.
  for (const char *hidden : {"ID", "IDTRANS", "REFIDTRANS"})
    GPView->addColumn(QString::fromLatin1(hidden), QString(), ui::Hidden);
  GPView->addColumn(QStringLiteral("notrans"), QStringLiteral("NOTRANS"));
  GPView->addColumn(QStringLiteral("tanggal"), QStringLiteral("Tanggal"));
  GPView->addColumn(QStringLiteral("pegawai"), QStringLiteral("Sales"));
  GPView->addColumn(QStringLiteral("lokasi"), QStringLiteral("Lokasi"));
  GPView->addColumn(QStringLiteral("kontak"), QStringLiteral("kontak"));
  GPView->addColumn(QStringLiteral("keterangan"), QStringLiteral("Keterangan"));
  GPView->addColumn(QStringLiteral("nilaitotal"), QStringLiteral("Nilai"));
  GPView->addBand(QStringLiteral("Pembayaran Penjualan"));
  GPView->addColumn(QStringLiteral("bayar"), QStringLiteral("Dimuka"));
  GPView->addColumn(QStringLiteral("KREDIT"), QStringLiteral("Kredit"));
  GPView->addColumn(QStringLiteral("POTONGNOTA"), QStringLiteral("Pot. Nota"));
  GPView->addColumn(QStringLiteral("terbayar"), QStringLiteral("Pelunasan"));
  GPView->addColumn(QStringLiteral("TEMPO"), QStringLiteral("jt Tempo"));
  GPView->addColumn(QStringLiteral("SALDO"), QStringLiteral("Saldo"));
  GPView->addBand(QStringLiteral("Poin"));
  // This footer sum is the same total that linesOpened writes into NILAI.
  GPView->addColumn(QStringLiteral("POIN"), QStringLiteral("Poin"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#0,."));
  GP = new ui::DataGrid(QStringLiteral("GP"), GPView, this);

  // The tag given here is what save reads: 1 saves, 2 saves and prints; the other two buttons
  // carry 0.
  btSimpan = m_ticket->addFooterButton(QStringLiteral("btSimpan"), QStringLiteral("F9"),
                                       QStringLiteral("Simpan"), 1);
  BtCetak = m_ticket->addFooterButton(QStringLiteral("BtCetak"), QStringLiteral("F10"),
                                      QStringLiteral("Cetak Slip"), 2);
  btbatal = m_ticket->addFooterButton(QStringLiteral("btbatal"), QStringLiteral("Esc"),
                                      QStringLiteral("Batal"), 0);
  btProses = m_ticket->addFooterButton(QStringLiteral("btProses"), QStringLiteral("Proses"),
                                       QStringLiteral("Perhitungan"), 0);
  // runButton keeps the pressed button disabled and blocks other handlers while save runs, and
  // handles the db::Abort that save ends with.
  for (QPushButton *b : {btSimpan, BtCetak})
    connect(b, &QPushButton::clicked, this,
            [this, b] { m_ticket->runButton(b, [this, b] { save(b->property("tag").toInt()); }); });
  connect(btbatal, &QPushButton::clicked, this,
          [this] { m_ticket->runButton(btbatal, [this] { cancel(); }); });
  connect(btProses, &QPushButton::clicked, this,
          [this] { m_ticket->runButton(btProses, [this] { btProsesClick(); }); });

  // Inside the grid the grid keeps its own keys, so Esc there is not btbatal, while F9 and F10 act
  // there too.
  m_ticket->setLinesArea(GP);
  m_ticket->pressOnKey(Qt::Key_Escape, btbatal);
  m_ticket->pressOnKey(Qt::Key_F9, btSimpan, TicketWindowHelper::InLines);
  m_ticket->pressOnKey(Qt::Key_F10, BtCetak, TicketWindowHelper::InLines);
}

void TFPOIN::layOut() {
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(8, 6, 8, 6);
  root->setSpacing(4);
  auto *head = new QGridLayout;
  head->setHorizontalSpacing(6);
  head->setVerticalSpacing(3);
  // Each header column takes two layout columns, the caption right-aligned then the field: col 2
  // puts the caption at column 4 and the field at 5.
  auto add = [head](int row, int col, QLabel *caption, QWidget *field) {
    head->addWidget(caption, row, col * 2, Qt::AlignRight);
    head->addWidget(field, row, col * 2 + 1);
  };
  add(0, 0, label(QStringLiteral("&No. Nota"), sDBEdit1, this), sDBEdit1);
  add(1, 0, label(QStringLiteral("&Tanggal"), Tanggal, this), Tanggal);
  add(2, 0, label(QStringLiteral("Di&bukukan"), TGTGLDIBUKUKAN, this), TGTGLDIBUKUKAN);
  add(0, 1, label(QStringLiteral("&Lokasi"), ELOKASI, this), ELOKASI);
  add(1, 1, label(QStringLiteral("&Sales"), CBKONTAK, this), CBKONTAK);
  add(2, 1, label(QStringLiteral("&Admin"), cbPEGAWAI, this), cbPEGAWAI);
  // The check box sits alone under the Sales and Admin fields, in their field column.
  head->addWidget(CEKNOTASALES, 3, 3);
  add(0, 2, label(QStringLiteral("&Kas / Bank"), eREKKAS, this), eREKKAS);
  add(1, 2, label(QStringLiteral("&Catatan :"), MCATATAN, this), MCATATAN);
  // Only the field columns (1, 3, 5) grow with the window.
  head->setColumnStretch(1, 2);
  head->setColumnStretch(3, 2);
  head->setColumnStretch(5, 2);
  root->addLayout(head);
  root->addWidget(GP, 1);

  auto *sums = new QHBoxLayout;
  sums->addStretch(1);
  sums->addWidget(ENILAI);
  // The row reads NILAI + BIAYA - DISKON + PEMBULATAN = NILAITOTAL, the same arithmetic
  // headerChanged applies.
  const char *signs[] = {"+", "-", "+", "="};
  ui::DBNumberEdit *after[] = {EBIAYA, EDISKON, EPEMBULATAN, ENILAITOTAL};
  for (int i = 0; i < 4; ++i) {
    sums->addWidget(label(QString::fromLatin1(signs[i]), after[i], this));
    sums->addWidget(after[i]);
  }
  sums->addSpacing(12);
  sums->addWidget(label(QStringLiteral("&Bayar"), EBAYAR, this));
  sums->addWidget(EBAYAR);
  root->addLayout(sums);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(btProses);
  buttons->addStretch(1);
  for (QPushButton *b : {btSimpan, BtCetak, btbatal})
    buttons->addWidget(b);
  root->addLayout(buttons);

  // Enter goes down the header, then to the calculation.
  QWidget *order[] = {sDBEdit1, Tanggal, ELOKASI, CBKONTAK, cbPEGAWAI, CEKNOTASALES,
                      eREKKAS,  EBIAYA,  EDISKON, MCATATAN, btProses,  GP};
  // Each control is chained to the next; the helper's Enter follows this Tab order, so installKeys
  // runs only after it and after every control exists.
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
  m_ticket->installKeys();
}

void TFPOIN::createVoucher() {
  // L is the document's line height; heights and y positions below are multiples of it.
  constexpr double L = ticketdocs::Line;
  ticketdocs::setUpPage(rep, 6, 5, 5, 5);
  report::Page &page = rep.page();
  const double width = page.contentWidth();
  // When IDLOKASI is 0 the location line shows the contact's name instead of a location code.
  report::Band &head = ticketdocs::addHead(
      page, 8, QStringLiteral("BONUS PENJUALAN SALES"),
      {{"TANGGAL", ": [FormatDateTime('ddd,dd/MM/yyyy',<DSDATAT.\"TANGGAL\">)]"},
       {"NO. BUKTI", ": [DSDATAT.\"NOBUKTI\"]"},
       {"LOKASI / DEVISI",
        ": [IIF(<DSDATAT.\"IDLOKASI\"> =0,<DSDATAT.\"KONTAK\">,<DSDATAT.\"LOKASI\">)]"}});
  ticketdocs::addFacts(head, 3, {{"ADMIN", ": [Uppercase(<DSDATAT.\"PEGAWAI\">)]"}}, 110, 22);
  head.addText(QStringLiteral("ALAMAT"), {0, L, 100, L}, QString()).setWordWrap(false);

  // Each column starts where the previous one ends: 0+8=8, 8+30=38, 38+20=58, and the POIN column
  // ends at 173+24=197.
  ticketdocs::addLines(
      page, width,
      {{0, 8, "", "No.", "", "[Line#] ", true},
       {8, 30, "", " NO FAKTUR", "", "[DSDATA.\"NOTRANS\"]", false},
       {38, 20, "", "TANGGAL", "", "[FormatDateTime('dd/MM/yy',<DSDATA.\"TANGGAL\">)]", false},
       {58, 45, "", " CUSTOMER", "", " [DSDATA.\"KONTAK\"]", false},
       {103, 30, "", " SALES", "", " [DSDATA.\"PEGAWAI\"]", false},
       {133, 40, "", "KETERANGAN", "", " [DSDATA.\"KETERANGAN\"]  ", false},
       {173, 24, "", "POIN ", "", "[FormatFloat('#0,',<DSDATA.\"POIN\">)]", true}});

  // The page footer is eight lines high: notes at the top, signatures from 2.5 lines down, and the
  // amounts on the right.
  report::Band &foot = page.pageFooter(8 * L);
  foot.addHLine(0.2, 0, width);
  foot.addText({0, 0.3, 22, L}, QStringLiteral("CATATAN : "));
  foot.addText({22, 0.3, 90, 2 * L}, QStringLiteral("[DSDATAT.\"CATATAN\"]"));
  foot.addText({0, 2.5 * L, 40, L}, QStringLiteral("Kasir,"));
  foot.addText({45, 2.5 * L, 50, L}, QStringLiteral("Penerima,"));
  foot.addText({45, 6 * L, 60, L}, QStringLiteral("[DSDATAT.\"KONTAK\"]")).setWordWrap(false);
  // Each caption is paired with the header field printed after it.
  const char *results[][2] = {{"TOTAL POIN", "NILAI"},
                              {"BONUS", "BIAYA"},
                              {"POTONGAN", "DISKON"},
                              {"PEMBULATAN", "PEMBULATAN"},
                              {"DIBAYAR", "NILAITOTAL"}};
  // Row i sits at (0.3+i) line heights, e.g. i=2 at 2.3 L; only the last row, DIBAYAR from
  // NILAITOTAL, is named MHASIL.
  for (int i = 0; i < 5; ++i) {
    const double y = (0.3 + i) * L;
    foot.addText({130, y, 30, L}, QString::fromLatin1(results[i][0]));
    foot.addText({160, y, 3, L}, QStringLiteral(":"));
    foot.addText(i == 4 ? QStringLiteral("MHASIL") : QString(), {163, y, 34, L},
                 QStringLiteral("[FormatFloat('#0,',<DSDATAT.\"%1\">)] ")
                     .arg(QString::fromLatin1(results[i][1])))
        .alignRight();
  }
  // DSDATA and DSDATAT are the names the expressions above refer to.
  rep.bind(QStringLiteral("DSDATA"), *POIN);
  rep.bind(QStringLiteral("DSDATAT"), *Transaksi);
}

void TFPOIN::reject() {
  // Esc and the window's close button end here; while btbatal is disabled by a running handler
  // nothing happens.
  if (btbatal->isEnabled())
    btbatal->click();
}

void TFPOIN::closeEvent(QCloseEvent *event) {
  // The close is always accepted here; the question and the removal of the working row come from
  // the helper watching the window's close.
  event->accept();
  QWidget::closeEvent(event);
}

// ================================================================================================
// Point lines and amounts

void TFPOIN::reopenLines() {
  // With no header row the lines are left closed, and linesOpened never runs.
  POIN->close();
  if (!Transaksi->isActive() || Transaksi->isEmpty())
    return;
  POIN->setParam(QStringLiteral("idtrans"), Transaksi->value(QStringLiteral("id")));
  POIN->open();
}

// The total points follow the lines (the footer's sum, whoever shows it).
void TFPOIN::linesOpened() {
  // Without a header row NILAI has nowhere to go.
  if (!Transaksi->isActive() || Transaksi->isEmpty())
    return;
  double sum = 0;
  // Sums the POIN column over every row, empty rows giving 0.
  const int column = POIN->field(QStringLiteral("POIN")).index();
  for (int row = 0; row < POIN->rowCount(); ++row)
    sum += POIN->valueAt(row, column).toDouble();
  const QVariant now = Transaksi->value(QStringLiteral("NILAI"));
  // When NILAI already equals the sum (e.g. 250 and lines of 100 and 150) the header is not put
  // into edit, so just opening a ticket changes nothing.
  if (!now.isNull() && now.toDouble() == sum)
    return;
  if (!Transaksi->isEditing())
    Transaksi->edit();
  // Setting NILAI reaches headerChanged through onFieldChange, which recomputes the rounding and
  // totals.
  Transaksi->setValue(QStringLiteral("NILAI"), sum);
}

void TFPOIN::headerChanged(db::Field &field) {
  if (isField(field, "NILAI") || isField(field, "BIAYA") || isField(field, "DISKON")) {
    // s is the value before rounding: NILAI + BIAYA - DISKON.
    const double s = Transaksi->value(QStringLiteral("NILAI")).toDouble() +
                     Transaksi->value(QStringLiteral("BIAYA")).toDouble() -
                     Transaksi->value(QStringLiteral("DISKON")).toDouble();
    // PEMBULATAN is the gap between roundToStep(s, 100) and s, so NILAITOTAL and BAYAR both come
    // out as that rounded value.
    const double rounding = roundToStep(s, 100) - s;
    // These writes come back into headerChanged, but none of the three fields matches a case, so
    // they end at the final return without looping or dropping lines.
    Transaksi->setValue(QStringLiteral("PEMBULATAN"), rounding);
    Transaksi->setValue(QStringLiteral("NILAITOTAL"), rounding + s);
    Transaksi->setValue(QStringLiteral("BAYAR"), rounding + s);
    // An amount change keeps the lines.
    return;
  }
  if (isField(field, "IDLOKASI")) {
    TDM *dm = DM();
    // The contact and salesperson names both come from PEGAWAI, the same list the CBKONTAK and
    // cbPEGAWAI edits use.
    Transaksi->setValue(
        QStringLiteral("lokasi"),
        dm->LOKASI->lookup(QStringLiteral("ID"), {field.value()}, QStringLiteral("KODE")));
  } else if (isField(field, "IDKONTAK")) {
    Transaksi->setValue(
        QStringLiteral("kontak"),
        DM()->PEGAWAI->lookup(QStringLiteral("ID"), {field.value()}, QStringLiteral("NAMA")));
  } else if (isField(field, "IDPEGAWAI")) {
    Transaksi->setValue(
        QStringLiteral("pegawai"),
        DM()->PEGAWAI->lookup(QStringLiteral("ID"), {field.value()}, QStringLiteral("NAMA")));
    // The admin does not decide which points are gathered, so its change keeps the lines.
    return;
  } else if (!isField(field, "TANGGAL")) {
    // Any other field leaves the lines alone; only location, salesperson and date go on to drop
    // them.
    return;
  }
  // The lines were gathered for another salesperson, location or date: they go.
  if (!m_loading)
    dropLines();
}

void TFPOIN::dropLines() {
  // With no lines there is nothing to delete and no statement is sent.
  if (!POIN->isActive() || POIN->isEmpty())
    return;
  // Deletes the lines on the server by the header's id.
  DM()->execSql(QStringLiteral("delete from temppoin where idtrans = ") +
                QString::number(Transaksi->value(QStringLiteral("id")).toLongLong()));
  // The reopened, empty list brings NILAI back to 0 through linesOpened, unless it already is 0.
  reopenLines();
}

// Every line is a point of the header's salesperson at its location (when one is chosen).
bool TFPOIN::linesMatchHeader() const {
  // Header IDKONTAK 7 and a null IDLOKASI give salesperson 7 and location 0: a line with idpegawai
  // 9 fails, while any line location passes.
  const qlonglong salesperson = keyOf(Transaksi->value(QStringLiteral("IDKONTAK")));
  const qlonglong location = keyOf(Transaksi->value(QStringLiteral("IDLOKASI")));
  const int sales = POIN->field(QStringLiteral("idpegawai")).index();
  const int place = POIN->field(QStringLiteral("idlokasi")).index();
  // An empty list passes, whatever the header holds.
  for (int row = 0; row < POIN->rowCount(); ++row) {
    if (salesperson != 0 && keyOf(POIN->valueAt(row, sales)) != salesperson)
      return false;
    if (location != 0 && keyOf(POIN->valueAt(row, place)) != location)
      return false;
  }
  return true;
}

void TFPOIN::btProsesClick() {
  // The server reads the date, location and salesperson from the saved header.
  if (Transaksi->isEditing())
    Transaksi->post();
  // The lines close before the call that rebuilds them and are reread after it.
  POIN->close();
  db::Command &sql = DM()->uSQL;
  sql.setSql(QStringLiteral("call callpoind(:notrans, :idlokasi, :idpegawai)"));
  sql.setParam(QStringLiteral("notrans"), Transaksi->value(QStringLiteral("notrans")));
  sql.setParam(QStringLiteral("idlokasi"), Transaksi->value(QStringLiteral("idlokasi")));
  // The procedure's idpegawai parameter receives the header's IDKONTAK, the salesperson chosen in
  // CBKONTAK, not the admin's IDPEGAWAI.
  sql.setParam(QStringLiteral("idpegawai"), Transaksi->value(QStringLiteral("idkontak")));
  // A server error leaves here and ends the handler as runButton's guard decides; the lines then
  // stay closed.
  sql.execute();
  reopenLines();
}

// ================================================================================================
// Saving and closing

void TFPOIN::save(int tag) {
  // Only the F9 and F10 buttons' tags save; any other tag does nothing.
  if (tag != 1 && tag != 2)
    return;
  // Posting first means both the check below and the posting procedure see the saved header.
  if (Transaksi->isEditing())
    Transaksi->post();
  // Lines gathered for another salesperson or location stop the save with a message and send the
  // focus to Proses, so the points are recalculated first.
  if (!linesMatchHeader())
    TicketWindowHelper::refuse(
        QStringLiteral("Poin belum dihitung untuk Sales dan Lokasi ini, tekan Proses"), btProses);
  // A refusal from the procedure ends the save silently here, before the confirmation message.
  m_ticket->callPosting(QStringLiteral("postpoin"));
  DM()->showInfo(QStringLiteral("Transaksi ") + m_ticket->ticket() + QStringLiteral(" Tersimpan"));
  if (tag == 2) {
    // The voucher shows what the server booked.
    Transaksi->refreshRecord();
    reopenLines();
    TicketWindowHelper::fillLetterhead(rep);
    // The preview starts from the first line.
    POIN->first();
    report::showPreview(rep, this);
  }
  // Sets the close marker and closes, so the working row is removed without the helper's question;
  // the db::Abort it raises ends runButton's handler quietly.
  m_ticket->closeWithoutAsking();
}

void TFPOIN::cancel() {
  // Declining keeps the window and the ticket open.
  if (!ui::confirm(QStringLiteral("Batalkan dan menutup Form ") + windowTitle()))
    return;
  // This close is not marked, so the helper's own close question follows before the working row is
  // removed.
  close();
}
