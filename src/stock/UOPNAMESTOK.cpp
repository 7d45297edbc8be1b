/*
 * Builds the stock count window on the shared stock ticket base. Header fields are bound to the
 * ticket header, a banded line grid has rows that ItemLines manages, and F9, F5 and Escape drive
 * the footer buttons. A line's difference is recomputed whenever its book stock or counted
 * quantity changes, and again before the line is saved, where the base-unit adjustment and the
 * value are derived from it. Changing the location saves the header at once and hands the new
 * location to the stock dataset and to every line. Posting calls the server procedure, offers the
 * count sheet, then closes the window; the sheet reads the header and lines through bindings made
 * once in the constructor.
 */
#include "stock/UOPNAMESTOK.h"

#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/report/reportmodel.h"
#include "ui/report/reportpreview.h"
#include "ui/textfit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The ticket's lines in entry order; the constructor passes idtrans and ID as the key pair, so the
// base fills :idtrans from the header's ID.
const QString LinesSql =
    QStringLiteral("select * from tempdet where idtrans = :idtrans\norder by urut");

// The buddy lets the caption's & shortcut move focus to the field it labels.
QLabel *label(const QString &name, const QString &text, QWidget *buddy, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setBuddy(buddy);
  return l;
}

// Field names are compared without case, so a field reported as STOK or stok matches alike.
bool is(const QString &column, const char *name) {
  return column.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

} // namespace

// showStockTicket may hand back a window already open for this ticket, or none at all, so the cast
// result is checked before the date field takes focus.
void openStockOpname(const QString &code, const QVariant &number) {
  auto *w = qobject_cast<TFSTOKOPNAME *>(
      showStockTicket(new TFSTOKOPNAME, code.toUpper(), number, QStringLiteral("myopname"), true));
  if (w)
    w->ETANGGAL->setFocus(Qt::OtherFocusReason);
}

// The same test hides both the grid's value band and the sheet's value column, so the two stay in
// step.
bool TFSTOKOPNAME::seesValue() {
  TDM *dm = DM();
  return dm->isDeveloper() || dm->isRoleSP();
}

TFSTOKOPNAME::TFSTOKOPNAME(QWidget *parent)
    : StockTicketWindow(QStringLiteral("OS"), LinesSql, QStringLiteral("idtrans"),
                        QStringLiteral("ID"), parent) {
  setWindowTitle(QStringLiteral("Stok Opname"));
  createHeader();
  createLineColumns();
  // The difference follows the book stock and the count before the kit's amounts follow it.
  Detail->onFieldChange.add([this](db::Dataset &, db::Field &f) { lineChanged(f); });
  ItemLines::Options options;
  options.stock = true;
  options.orderSplit = false;
  options.askStockRefresh = false; // an item never kept here has a book stock of 0
  // createLines must come after the columns are added and before layOut, which places the grid GD
  // that createLines creates.
  createLines(options);
  // Every saved line gets its difference, base quantity and value recomputed here, so a save is
  // right even if lineChanged never fired for it.
  Detail->beforePost.add([this](db::Dataset &) { lineBeforePost(); });
  // A book stock in a larger unit is often a fraction: 0,9 DUS, not ,9.
  Detail->afterOpen.add([](db::Dataset &ds) {
    // Only the three quantity columns are formatted; a name missing from the result is skipped.
    for (const char *name : {"stok", "proses", "qtynota"})
      if (db::Field *f = ds.findField(QLatin1String(name)))
        f->setDisplayFormat(QStringLiteral("#,0.##"));
  });
  layOut();
  declareSheet();

  // Header saves demand an admin and a location, except the save ELOKASIChange makes for the
  // location alone.
  Transaksi->beforePost.add([this](db::Dataset &) { checkHeader(); });
  // ELOKASI is not bound, so a new location reaches the header only through ELOKASIChange.
  connect(ELOKASI, &ui::LookupEdit::editValueChanged, this,
          ui::guarded([this] { ELOKASIChange(); }));

  // F9 posts the count; F5 and Escape both press the cancel button, which closes the window.
  m_ticket->pressOnKey(Qt::Key_F9, btproses, TicketWindowHelper::InLines);
  m_ticket->pressOnKey(Qt::Key_F5, Resync);
  m_ticket->pressOnKey(Qt::Key_Escape, Resync);
  m_ticket->installKeys();
  // If runOrRefuse refuses the posting, it throws out of btprosesClick, so nothing after the
  // posting call runs.
  connect(btproses, &QPushButton::clicked, this,
          [this] { m_ticket->runButton(btproses, [this] { btprosesClick(); }); });
  connect(Resync, &QPushButton::clicked, this, [this] { close(); });
  connect(BtCetak, &QPushButton::clicked, this,
          [this] { m_ticket->runButton(BtCetak, [this] { printCount(); }); });
}

void TFSTOKOPNAME::createHeader() {
  TDM *dm = DM();
  LKETERANGAN = new QLabel(this);
  LKETERANGAN->setObjectName(QStringLiteral("LKETERANGAN"));
  // The ticket-kind caption is drawn at 1.6 times the font; the ticket number beside it takes the
  // same font and can be selected for copying.
  ui::setEmphasis(LKETERANGAN, 1.6);
  LTIKET = new QLabel(this);
  LTIKET->setObjectName(QStringLiteral("LTIKET"));
  LTIKET->setFont(LKETERANGAN->font());
  LTIKET->setTextInteractionFlags(Qt::TextSelectableByMouse);
  LLOKASI = new QLabel(this);
  LLOKASI->setObjectName(QStringLiteral("LLOKASI"));

  // The lookup reads from the location list; showLocation and ELOKASIChange keep it and the
  // header's idlokasi in step.
  ELOKASI = new ui::LookupEdit(QStringLiteral("ELOKASI"), dm->ExLokasi, this);
  NOBUKTI = new ui::DBEdit(QStringLiteral("NOBUKTI"), this);
  NOBUKTI->bind(dsTransaksi, QStringLiteral("NOBUKTI"));
  ETANGGAL = new ui::DBDateEdit(QStringLiteral("ETANGGAL"), QStringLiteral("dd/MM/yyyy"), this);
  ETANGGAL->bind(dsTransaksi, QStringLiteral("TANGGAL"));
  ETGLDIBUKUKAN =
      new ui::DBDateEdit(QStringLiteral("ETGLDIBUKUKAN"), QStringLiteral("dd/MM/yyyy"), this);
  ETGLDIBUKUKAN->bind(dsTransaksi, QStringLiteral("tgldibukukan"));
  ePEGAWAI = new ui::GridLookupEdit(QStringLiteral("ePEGAWAI"), dm->ExPegKode, this);
  ePEGAWAI->bind(dsTransaksi, QStringLiteral("idpegawai"));
  MCATATAN = new ui::DBMemo(QStringLiteral("MCATATAN"), this);
  MCATATAN->bind(dsTransaksi, QStringLiteral("CATATAN"));
  MCATATAN->setTabChangesFocus(true);
  MCATATAN->setFixedHeight(54);

  // A four-line warning to the operator, joined with line breaks, shown at the right of the title
  // row.
  L1 = new QLabel(QStringList{QStringLiteral("Perhatian !:"),
                              QStringLiteral("Barang yang terdaftar dalam stok Opname yang belum "
                                             "terproses, sebaiknya dihindarkan dari"),
                              QStringLiteral("proses transaksi  lain, karena  perubahan  yang "
                                             "terjadi dalam proses  Opname  akan  dihitung "),
                              QStringLiteral("sebelum terjadinya stok Opname.")}
                      .join(u'\n'),
                  this);
  L1->setObjectName(QStringLiteral("L1"));

  btproses = m_ticket->addFooterButton(QStringLiteral("btproses"), QStringLiteral("F9"),
                                       QStringLiteral("Simpan (Proses)"), 1);
  Resync = m_ticket->addFooterButton(QStringLiteral("Resync"), QStringLiteral("F5"),
                                     QStringLiteral("Batalkan"), 2);
  BtCetak =
      m_ticket->addFooterButton(QStringLiteral("BtCetak"), QString(), QStringLiteral("Cetak"), 3);
  // Printing before posting is offered only to the developer; after posting, the operator is
  // always asked whether to print.
  BtCetak->setVisible(DM()->isDeveloper());
}

void TFSTOKOPNAME::createLineColumns() {
  TDM *dm = DM();
  // These columns are read-only and skipped by the cursor; the columns given flag 0 (kode, proses,
  // idsatuan, HARGA) are the ones the operator types in.
  const int shown = ui::ReadOnly | ui::NotFocusable;
  GDView->setBanded(true);
  GDView->addBand(QStringLiteral("Infromasi Barang"));
  addLineColumn(QStringLiteral("ID"), QString(), ui::Hidden);
  addLineColumn(QStringLiteral("kode"), QStringLiteral("Kode"), 0, 100);
  addLineColumn(QStringLiteral("NAMA"), QStringLiteral("Nama"), shown, 250);
  addLineColumn(QStringLiteral("MERK"), QStringLiteral("Merk"), shown, 100);
  GDView->addBand(QStringLiteral("Mutasi"));
  // Data is the book stock, Asli the counted quantity and Selisih their difference, each in the
  // line's unit.
  addLineColumn(QStringLiteral("stok"), QStringLiteral("Data"), shown, 64);
  addLineColumn(QStringLiteral("proses"), QStringLiteral("Asli"), 0, 64);
  addLineColumn(QStringLiteral("qtynota"), QStringLiteral("Selisih"), shown, 64);
  addLineColumn(QStringLiteral("idsatuan"), QStringLiteral("Satuan"), 0, 80)
      ->setProperties(dm->ExSatuan);
  addLineColumn(QStringLiteral("isi"), QStringLiteral("Isi"), shown, 44);
  // The band is kept so the whole value group can be hidden at once.
  bandNilai = GDView->addBand(QStringLiteral("Nilai"));
  addLineColumn(QStringLiteral("HARGA"), QStringLiteral("Harga"), 0, 90);
  addLineColumn(QStringLiteral("JUMLAH"), QStringLiteral("Jumlah"), shown, 100);
  bandNilai->setVisible(seesValue());
}

void TFSTOKOPNAME::layOut() {
  // From top to bottom: the title row, the header grid, the line grid taking all spare height,
  // then the buttons.
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 4);
  auto *title = new QHBoxLayout;
  title->addWidget(LKETERANGAN);
  title->addSpacing(12);
  title->addWidget(LTIKET);
  title->addStretch(1);
  title->addWidget(L1);
  root->addLayout(title);

  auto *head = new QGridLayout;
  head->setHorizontalSpacing(6);
  head->setVerticalSpacing(3);
  // Each header field takes two grid columns: its label at col*2, aligned right, and the field at
  // col*2+1. For example, column 2 puts the label in grid column 4 and the field in column 5.
  auto add = [head, this](int row, int col, const char *name, const char *caption, QWidget *field,
                          int rowSpan = 1) {
    head->addWidget(label(QString::fromLatin1(name), QString::fromLatin1(caption), field, this),
                    row, col * 2, Qt::AlignRight | Qt::AlignTop);
    head->addWidget(field, row, col * 2 + 1, rowSpan, 1);
  };
  add(0, 0, "lLOKASI", "&Lokasi :", ELOKASI);
  // The location code sits under the lookup, in the field column of row 1.
  head->addWidget(LLOKASI, 1, 1);
  add(0, 1, "lNOBUKTI", "NOMOR :", NOBUKTI);
  add(1, 1, "lTANGGAL", "&Tanggal :", ETANGGAL);
  add(2, 1, "lTGLDIBUKUKAN", "Di&bukukan :", ETGLDIBUKUKAN);
  add(0, 2, "lPEGAWAI", "&Admin :", ePEGAWAI);
  // The notes span rows 1 and 2 of the third field column.
  add(1, 2, "lCATATAN", "Catatan :", MCATATAN, 2);
  // Only the field columns 1, 3 and 5 widen with the window; the label columns keep their size.
  for (int c : {1, 3, 5})
    head->setColumnStretch(c, 1);
  root->addLayout(head);
  root->addWidget(GD, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton *b : {BtCetak, btproses, Resync})
    buttons->addWidget(b);
  root->addLayout(buttons);

  // Tab runs from the date to the number, location, admin, booking date and notes, then into the
  // grid.
  QWidget *order[] = {ETANGGAL, NOBUKTI, ELOKASI, ePEGAWAI, ETGLDIBUKUKAN, MCATATAN, GD};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

// ================================================================================================
// Header

void TFSTOKOPNAME::headerOpened() {
  // The base calls this once the header, lines, posted moves and stock are reopened; the caption
  // stays blank while the code dataset is closed.
  LTIKET->setText(ticket());
  LKETERANGAN->setText(
      Datakode->isActive() ? Datakode->value(QStringLiteral("keterangan")).toString() : QString());
  showLocation();
}

void TFSTOKOPNAME::showLocation() {
  // The flag stops the editValueChanged that this causes from running ELOKASIChange and saving the
  // header again.
  m_showingLocation = true;
  ELOKASI->setEditValue(Transaksi->value(QStringLiteral("idlokasi")));
  m_showingLocation = false;
  LLOKASI->setText(locationText());
}

void TFSTOKOPNAME::checkHeader() {
  using H = TicketWindowHelper;
  // During ELOKASIChange the header is posted only to store the new location, so the admin and
  // location are not demanded then.
  if (m_movingLocation)
    return;
  if (H::isBlank(Transaksi->value(QStringLiteral("IDPEGAWAI"))))
    H::refuse(QStringLiteral("Data user admin diwajibkan!"), ePEGAWAI);
  if (H::isBlank(Transaksi->value(QStringLiteral("idlokasi"))))
    H::refuse(QStringLiteral("Lokasi stok opname belum diisi!"), ELOKASI);
}

// Lines need only the location, which their book stock comes from; the admin is checked when the
// header itself is saved.
void TFSTOKOPNAME::checkLineHeader() const {
  using H = TicketWindowHelper;
  if (H::isBlank(Transaksi->value(QStringLiteral("idlokasi"))))
    H::refuse(QStringLiteral("Lokasi stok opname belum diisi!"), ELOKASI);
}

QWidget *TFSTOKOPNAME::locationControl() const {
  return ELOKASI;
}

// The count moves to the location chosen, every line with it (their book stock follows).
void TFSTOKOPNAME::ELOKASIChange() {
  // Nothing happens while showLocation fills the field, or while there is no header record to
  // move.
  if (m_showingLocation || !Transaksi->isActive() || Transaksi->isEmpty())
    return;
  const QVariant location = ELOKASI->editValue();
  // Keys are compared as text, so the same id arriving as a different type does not count as a
  // move.
  if (ui::keyText(location) == ui::keyText(Transaksi->value(QStringLiteral("idlokasi"))))
    return;
  // The header is posted at once so the server holds the new location before the stock and lines
  // follow it; it goes back into editing straight after.
  m_movingLocation = true;
  TicketWindowHelper::tellFailure(QStringLiteral("Kesalahan Update Lokasi :"), [this, &location] {
    if (!Transaksi->isEditing())
      Transaksi->edit();
    Transaksi->setValue(QStringLiteral("idlokasi"), location);
    Transaksi->post();
    Transaksi->edit();
  });
  m_movingLocation = false;
  // If the post left the header out of edit mode, editing resumes here.
  if (!Transaksi->isEditing())
    ui::guard([this] { Transaksi->edit(); });
  // The stock is re-read for the new location before relocateLines moves every line to that
  // location.
  stok->close();
  stok->setParam(QStringLiteral("idlokasi"), Transaksi->value(QStringLiteral("idlokasi")));
  ui::guard([this] { stok->open(); });
  LLOKASI->setText(locationText());
  TicketWindowHelper::relocateLines(*Detail, Transaksi->value(QStringLiteral("idlokasi")));
}

// ================================================================================================
// Lines

void TFSTOKOPNAME::lineChanged(db::Field &field) {
  // Only the two quantities drive the difference. For example, stok 4 and proses 2.5 give qtynota
  // -1.5.
  const QString c = field.name();
  if (is(c, "stok") || is(c, "proses"))
    Detail->setValue(QStringLiteral("qtynota"),
                     Detail->value(QStringLiteral("proses")).toDouble() -
                         Detail->value(QStringLiteral("stok")).toDouble());
}

// The difference in the line's unit, its adjustment in base units and its value.
void TFSTOKOPNAME::lineBeforePost() {
  auto number = [this](const char *f) { return Detail->value(QString::fromLatin1(f)).toDouble(); };
  Detail->setValue(QStringLiteral("qtynota"), number("proses") - number("stok"));
  // A unit content of 0 counts as 1. Worked example: stok 2, proses 5, isi 12 and HARGA 1000 give
  // qtynota 3, QTY and mutasi 36 base units, and JUMLAH and TOTAL 3000.
  const double isi = number("isi") == 0 ? 1 : number("isi");
  Detail->setValue(QStringLiteral("QTY"), number("qtynota") * isi);
  Detail->setValue(QStringLiteral("mutasi"), number("QTY"));
  // The value is the difference in the line's unit times HARGA, not the base quantity times HARGA.
  Detail->setValue(QStringLiteral("JUMLAH"), number("QTYNOTA") * number("HARGA"));
  Detail->setValue(QStringLiteral("TOTAL"), number("JUMLAH"));
}

// ================================================================================================
// Posting

void TFSTOKOPNAME::btprosesClick() {
  // Pending line and header edits are saved first so the posting sees them.
  saveEditing();
  runOrRefuse(QStringLiteral("Transaksi Gagal disimpan!!! :"),
              [this] { m_ticket->callPosting(QStringLiteral("posttrans")); });
  DM()->showInfo(QStringLiteral("Transaksi ") + ticket() + QStringLiteral(" Tersimpan"));
  // The header is reloaded so the print question can show the location name the server gives.
  refreshAfterPosting();
  if (ui::confirm(QStringLiteral("Cetak Rekap Stok Opname +") +
                  Transaksi->value(QStringLiteral("lokasi")).toString() + QStringLiteral("?")))
    printCount();
  // The window closes without asking whether to save, since everything was just posted.
  m_ticket->closeWithoutAsking();
}

// ================================================================================================
// The count sheet

void TFSTOKOPNAME::declareSheet() {
  using namespace report;
  // A4 portrait in millimetres with 10 mm margins, which leaves 190 mm for content.
  Page &page = REP1.page();
  page.setSize(210, 297).setMargins(10, 10, 10, 10);
  REP1.setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
  const double width = page.contentWidth(); // 190
  // L is the line height in millimetres; bands, rows and fact positions are laid out in multiples
  // of it.
  const double L = 5;
  Band &head = page.pageHeader(9 * L);
  head.addText(QStringLiteral("JUDUL"), {0, 0, width, 2 * L}, QStringLiteral("Stok Opname"))
      .alignCenter()
      .setBold()
      .setFontSize(14);
  // PERUSAHAAN and ALAMAT are named so printCount can set the company name and address at print
  // time.
  head.addText(QStringLiteral("PERUSAHAAN"), {0, 0, 90, L}, QString()).setBold();
  head.addText(QStringLiteral("ALAMAT"), {0, L, 90, L}, QString());
  // Bracketed values are report expressions over the bound header DBMASTER; the number falls back
  // to NOTRANS when NOBUKTI is blank.
  const std::pair<const char *, const char *> left[] = {
      {"TANGGAL", ": [FormatDateTime('dd/MM/yyyy',<DBMASTER.\"TANGGAL\">)]"},
      {"NOMOR", ": [IIF(Trim(<DBMASTER.\"NOBUKTI\">) = '', <DBMASTER.\"NOTRANS\">, "
                "<DBMASTER.\"NOBUKTI\">)]"},
      {"LOKASI", ": [DBMASTER.\"LOKASI\"]"}};
  const std::pair<const char *, const char *> right[] = {
      {"PENGAWAS", ": [DBMASTER.\"PEGAWAI\"]"}, {"USER", ": [Uppercase(<DBMASTER.\"OPERATOR\">)]"}};
  auto facts = [&head, L](double x, const auto &list) {
    int line = 3;
    for (const auto &[caption, value] : list) {
      head.addText({x, line * L, 24, L}, QString::fromLatin1(caption)).setWordWrap(false);
      head.addText({x + 24, line * L, 66, L}, QString::fromLatin1(value)).setWordWrap(false);
      ++line;
    }
  };
  facts(0, left);
  facts(100, right);

  // DBDETAIL prints one striped row of height L per line, and the column captions between two
  // rules repeat on each page.
  DataBand &rows = page.addData(QStringLiteral("MasterData1"), QStringLiteral("DBDETAIL"), L);
  rows.setStripe(QColor(0xee, 0xee, 0xee));
  Band &columns = rows.header(L + 1);
  rows.setRepeatHeader(true);
  columns.addHLine(0.2, 0, width);
  columns.addHLine(L + 0.8, 0, width);
  // x and w place each column in millimetres; the last column ends at 172 + 18 = 190, the full
  // content width. right aligns the column right, blankZero hides zero values, and value_ marks
  // the column shown only when seesValue is true.
  struct Column {
    double x, w;
    const char *name, *caption, *value;
    bool right, blankZero, value_;
  };
  // A line counted as booked leaves its difference blank; the value prints for supervisors and
  // the developer alone.
  const Column cols[] = {{0, 8, "", "No. ", "[Line#] ", true, false, false},
                         {8, 20, "", " KODE", " [DBDETAIL.\"KODE\"]", false, false, false},
                         {28, 62, "", " NAMA", " [DBDETAIL.\"NAMA\"]", false, false, false},
                         {90, 24, "", " MERK", " [DBDETAIL.\"merk\"]", false, false, false},
                         {114, 14, "", "DATA ", "[DBDETAIL.\"stok\"] ", true, false, false},
                         {128, 14, "", "ASLI ", "[DBDETAIL.\"proses\"] ", true, false, false},
                         {142, 16, "", " SELISIH", "[DBDETAIL.\"qtynota\"] ", true, true, false},
                         {158, 14, "", " SATUAN", " [DBDETAIL.\"SATUAN\"]", false, false, false},
                         {172, 18, "NILAI", "NILAI ", "[DBDETAIL.\"JUMLAH\"] ", true, true, true}};
  // Only the named column NILAI gets object names, NILAIH for its caption and NILAIV for its
  // value; the others stay anonymous.
  for (const Column &c : cols) {
    const QString name = QString::fromLatin1(c.name);
    Text &caption = columns
                        .addText(name.isEmpty() ? QString() : name + QStringLiteral("H"),
                                 {c.x, 0.5, c.w, L}, QString::fromLatin1(c.caption))
                        .setWordWrap(false);
    Text &value = rows.addText(name.isEmpty() ? QString() : name + QStringLiteral("V"),
                               {c.x, 0, c.w, L}, QString::fromLatin1(c.value))
                      .setWordWrap(false)
                      .setDisplayFormat(QStringLiteral("#0,.#"))
                      .setHideZeros(c.blankZero);
    if (c.right) {
      caption.alignRight();
      value.alignRight();
    }
    if (c.value_) {
      caption.setVisible(seesValue());
      value.setVisible(seesValue());
    }
  }

  // The footer holds the notes over two lines in the middle 130 mm and the page count in the right
  // 40 mm.
  Band &foot = page.pageFooter(3 * L);
  foot.addHLine(0.2, 0, width);
  foot.addText({0, 0.5, 20, L}, QStringLiteral("Catatan :"));
  foot.addText({20, 0.5, width - 60, 2 * L}, QStringLiteral("[DBMASTER.\"CATATAN\"]"));
  foot.addText({width - 40, 0.5, 40, L}, QStringLiteral("[Page#] / [TotalPages#]")).alignRight();

  // The bindings point at the live header and lines, so the sheet prints whatever they hold at
  // preview time.
  REP1.bind(QStringLiteral("DBMASTER"), *Transaksi);
  REP1.bind(QStringLiteral("DBDETAIL"), *Detail);
}

void TFSTOKOPNAME::printCount() {
  // The sheet shows what the server keeps: the lines saved, the names it gives the ids.
  saveEditing();
  // After the refresh, the header goes back into editing because the window stays open for more
  // changes.
  refreshAfterPosting();
  if (!Transaksi->isEditing())
    Transaksi->edit();
  // The company name and address are set on every print.
  REP1.setText(QStringLiteral("PERUSAHAAN"), DM()->companyName());
  REP1.setText(QStringLiteral("ALAMAT"), DM()->companyAddress());
  report::showPreview(REP1, this);
}
