/*
 * Edits an internal stock transfer ticket from a source location to a destination location on the
 * stock ticket base. The header dataset Transaksi holds the locations, receiver and admin, and
 * Detail holds the lines read from tempdet by notrans. The constructor builds the widgets, line
 * columns, lines, layout and printed note, then hooks dataset events. Header location changes fill
 * the printed location codes and reload the source's stock list. A posted line takes its type,
 * both locations and a negated quantity, and a zero line is removed. Both locations lock while
 * saved lines exist, and saving posts the ticket, then offers the note and a new ticket.
 */
#include "stock/UMutasiLokasi.h"

#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/report/reportmodel.h"
#include "ui/textfit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The lines are kept in the order of urut.
const QString LinesSql =
    QStringLiteral("select * from tempdet where notrans = :notrans\norder by urut");

QLabel *label(const QString &name, const QString &text, QWidget *buddy, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(name);
  // With the buddy set, the label's & mnemonic moves focus to its field.
  l->setBuddy(buddy);
  return l;
}

} // namespace

void openStockTransfer(const QString &code, const QVariant &number) {
  // The code is upper-cased before the ticket is shown. w is null when no TFMutasi comes back, and
  // then nothing gets focus.
  auto *w = qobject_cast<TFMutasi *>(
      showStockTicket(new TFMutasi, code.toUpper(), number, QStringLiteral("mymutasi"), false));
  if (w)
    w->Tanggal->setFocus(Qt::OtherFocusReason);
}

TFMutasi::TFMutasi(QWidget *parent)
    : StockTicketWindow(QStringLiteral("PL"), LinesSql, QStringLiteral("notrans"),
                        QStringLiteral("NOTRANS"), parent) {
  setWindowTitle(QStringLiteral("Mutasi Stok Internal"));
  // The header widgets come first because the layout, tab order and line hooks below use them.
  // declareNote comes last and binds the note to Transaksi and Detail.
  createHeader();
  createLineColumns();
  ItemLines::Options options;
  options.stock = true;
  options.orderSplit = false;
  createLines(options);
  layOut();
  declareNote();

  Transaksi->onFieldChange.add([this](db::Dataset &, db::Field &f) { headerChanged(f); });
  // A header post with the same source and destination is refused by checkHeader.
  Transaksi->beforePost.add([this](db::Dataset &) { checkHeader(); });
  // After the kit's rules: what a transfer line carries besides.
  Detail->onNewRecord.add([this](db::Dataset &d) {
    // The destination copied here is the one at the line's creation. lineBeforePost copies both
    // locations again when the line is posted.
    d.setValue(QStringLiteral("TIPE"), QStringLiteral("MUTASI"));
    d.setValue(QStringLiteral("IDLOKASI2"), Transaksi->value(QStringLiteral("IDLOKASI2")));
  });
  // A quantity typed shows against the stock the source has now.
  Detail->onFieldChange.add([this](db::Dataset &, db::Field &f) {
    // The field name is compared case-insensitively, so QTYNOTA matches in any case.
    if (f.name().compare(QLatin1String("QTYNOTA"), Qt::CaseInsensitive) == 0)
      m_lines->refreshStock();
  });
  Detail->beforePost.add([this](db::Dataset &) { lineBeforePost(); });
  Detail->afterPost.add([this](db::Dataset &) { ui::guard([this] { lineAfterPost(); }); });
  // Every event that can change how many lines are saved re-evaluates the location lock.
  for (auto *event : {&Detail->afterOpen, &Detail->afterDelete, &Detail->afterInsert,
                      &Detail->afterCancel, &Detail->afterClose})
    event->add([this](db::Dataset &) { updateLocationLock(); });

  // F9 is tied to btSimpan with the InLines flag, and Esc to btCancel, before installKeys applies
  // them.
  m_ticket->pressOnKey(Qt::Key_F9, btSimpan, TicketWindowHelper::InLines);
  m_ticket->pressOnKey(Qt::Key_Escape, btCancel);
  m_ticket->installKeys();
  // Saving runs through the ticket helper's runButton instead of calling btSimpanClick directly.
  connect(btSimpan, &QPushButton::clicked, this,
          [this] { m_ticket->runButton(btSimpan, [this] { btSimpanClick(); }); });
  connect(btCancel, &QPushButton::clicked, this, [this] { close(); });
}

void TFMutasi::createHeader() {
  TDM *dm = DM();
  LKETERANGAN = new QLabel(QStringLiteral("Mutasi Stok Internal"), this);
  LKETERANGAN->setObjectName(QStringLiteral("LKETERANGAN"));
  ui::setEmphasis(LKETERANGAN, 1.6);
  LTIKET = new QLabel(this);
  LTIKET->setObjectName(QStringLiteral("LTIKET"));
  // The ticket label takes the title's enlarged font and can be selected with the mouse.
  LTIKET->setFont(LKETERANGAN->font());
  LTIKET->setTextInteractionFlags(Qt::TextSelectableByMouse);

  NOBUKTI = new ui::DBEdit(QStringLiteral("NOBUKTI"), this);
  NOBUKTI->bind(dsTransaksi, QStringLiteral("NOBUKTI"));
  Tanggal = new ui::DBDateEdit(QStringLiteral("Tanggal"), QStringLiteral("dd/MM/yyyy"), this);
  Tanggal->bind(dsTransaksi, QStringLiteral("TANGGAL"));
  TGTGLDIBUKUKAN =
      new ui::DBDateEdit(QStringLiteral("TGTGLDIBUKUKAN"), QStringLiteral("dd/MM/yyyy"), this);
  TGTGLDIBUKUKAN->bind(dsTransaksi, QStringLiteral("TGLDIBUKUKAN"));
  // Both location pickers list dm->ExLokasi. The receiver (IDKONTAK) and the admin (IDPEGAWAI) are
  // both picked from dm->ExPegKode.
  ELOKASI1 = new ui::LookupEdit(QStringLiteral("ELOKASI1"), dm->ExLokasi, this);
  ELOKASI1->bind(dsTransaksi, QStringLiteral("IDLOKASI"));
  ELOKASI2 = new ui::LookupEdit(QStringLiteral("ELOKASI2"), dm->ExLokasi, this);
  ELOKASI2->bind(dsTransaksi, QStringLiteral("IDLOKASI2"));
  eKONTAK = new ui::GridLookupEdit(QStringLiteral("eKONTAK"), dm->ExPegKode, this);
  eKONTAK->bind(dsTransaksi, QStringLiteral("IDKONTAK"));
  CBAdmin = new ui::GridLookupEdit(QStringLiteral("CBAdmin"), dm->ExPegKode, this);
  CBAdmin->bind(dsTransaksi, QStringLiteral("IDPEGAWAI"));
  EKETERANGAN = new ui::DBEdit(QStringLiteral("EKETERANGAN"), this);
  EKETERANGAN->bind(dsTransaksi, QStringLiteral("KETERANGAN"));

  btSimpan = m_ticket->addFooterButton(QStringLiteral("btSimpan"), QStringLiteral("F9"),
                                       QStringLiteral("Simpan"), 1);
  btCancel = m_ticket->addFooterButton(QStringLiteral("btCancel"), QStringLiteral("Esc"),
                                       QStringLiteral("Batal"), 2);
}

void TFMutasi::createLineColumns() {
  TDM *dm = DM();
  // Looked-up columns (NAMA, MERK, STOK, ISI) are read-only and skipped by focus. KODE, QTYNOTA,
  // IDSATUAN and KETERANGAN stay editable, and ID is hidden.
  const int shown = ui::ReadOnly | ui::NotFocusable;
  addLineColumn(QStringLiteral("ID"), QString(), ui::Hidden);
  addLineColumn(QStringLiteral("KODE"), QStringLiteral("Kode"), 0, 100);
  addLineColumn(QStringLiteral("NAMA"), QStringLiteral("Nama"), shown, 260);
  addLineColumn(QStringLiteral("MERK"), QStringLiteral("Merk"), shown, 100);
  addLineColumn(QStringLiteral("STOK"), QStringLiteral("Stok"), shown, 64)
      ->setHint(QStringLiteral("Stok tersedia di lokasi asal"));
  addLineColumn(QStringLiteral("QTYNOTA"), QStringLiteral("Qty"), 0, 64);
  addLineColumn(QStringLiteral("IDSATUAN"), QStringLiteral("Satuan"), 0, 80)
      ->setProperties(dm->ExSatuan);
  addLineColumn(QStringLiteral("ISI"), QStringLiteral("Isi"), shown, 48);
  addLineColumn(QStringLiteral("KETERANGAN"), QStringLiteral("Keterangan"), 0, 180);
}

void TFMutasi::layOut() {
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 4);
  auto *title = new QHBoxLayout;
  title->addWidget(LKETERANGAN);
  title->addSpacing(12);
  title->addWidget(LTIKET);
  title->addStretch(1);
  root->addLayout(title);

  auto *head = new QGridLayout;
  head->setHorizontalSpacing(6);
  head->setVerticalSpacing(3);
  // Entry col takes grid column 2*col for the label and 2*col+1 for the field. For example, add(1,
  // 1, ..., ELOKASI2) puts its label at (1,2) and the field at (1,3), which is why columns 1, 3
  // and 5 stretch.
  auto add = [head, this](int row, int col, const char *name, const char *caption, QWidget *field) {
    head->addWidget(label(QString::fromLatin1(name), QString::fromLatin1(caption), field, this),
                    row, col * 2, Qt::AlignRight);
    head->addWidget(field, row, col * 2 + 1);
  };
  add(0, 0, "lNOBUKTI", "NOMOR :", NOBUKTI);
  add(1, 0, "lTanggal", "&Tanggal :", Tanggal);
  add(2, 0, "lTGLDIBUKUKAN", "&Tanggal :", TGTGLDIBUKUKAN);
  add(0, 1, "lLOKASI1", "&Lokasi Asal :", ELOKASI1);
  add(1, 1, "lLOKASI2", "&Lokasi Tujuan :", ELOKASI2);
  add(0, 2, "lKONTAK", "&Penerima :", eKONTAK);
  add(1, 2, "lAdmin", "&Admin :", CBAdmin);
  add(2, 1, "lKETERANGAN", "&Keterangan ", EKETERANGAN);
  for (int c : {1, 3, 5})
    head->setColumnStretch(c, 1);
  root->addLayout(head);
  root->addWidget(GD, 1);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btSimpan);
  buttons->addWidget(btCancel);
  root->addLayout(buttons);

  // Each widget is chained to the next, so Tab runs from the date through the header to the line
  // grid.
  QWidget *order[] = {Tanggal, NOBUKTI, TGTGLDIBUKUKAN, ELOKASI1, ELOKASI2,
                      eKONTAK, CBAdmin, EKETERANGAN,    GD};
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

// ================================================================================================
// Header

void TFMutasi::headerOpened() {
  // On each header open the ticket label is refreshed and the locations lock or unlock for that
  // ticket's saved lines.
  LTIKET->setText(ticket());
  updateLocationLock();
}

void TFMutasi::headerChanged(db::Field &field) {
  const QString column = field.name().toLower();
  if (column != QLatin1String("idlokasi") && column != QLatin1String("idlokasi2"))
    return;
  // The printed code is looked up in LOKASI only when it is open; otherwise the code becomes null.
  ui::guard([this, &column] {
    const QVariant id = Transaksi->value(column);
    db::Dataset *locations = DM()->LOKASI;
    const QVariant code =
        locations && locations->isActive()
            ? locations->lookup(QStringLiteral("ID"), {id}, QStringLiteral("KODE"))
            : QVariant();
    if (column == QLatin1String("idlokasi")) {
      // "lokasi" is the code the note prints as LOKASI.
      Transaksi->setValue(QStringLiteral("lokasi"), code);
      // The source's stock for the search list.
      stok->close();
      stok->setParam(QStringLiteral("idlokasi"), id);
      stok->open();
    } else {
      // "lokasi2" is the code the note prints as TUJUAN.
      Transaksi->setValue(QStringLiteral("lokasi2"), code);
    }
  });
}

void TFMutasi::checkLineHeader() const {
  using H = TicketWindowHelper;
  // Before lines are entered both locations must be filled, the source checked first.
  if (H::isBlank(Transaksi->value(QStringLiteral("IDLOKASI"))))
    H::refuse(QStringLiteral("Data lokasi asal belum diisi!"), ELOKASI1);
  if (H::isBlank(Transaksi->value(QStringLiteral("IDLOKASI2"))))
    H::refuse(QStringLiteral("Data lokasi tujuan belum diisi!"), ELOKASI2);
}

QWidget *TFMutasi::locationControl() const {
  // Only the source picker is reported as the window's location control.
  return ELOKASI1;
}

// Goods cannot move to where they already are.
void TFMutasi::checkHeader() {
  using H = TicketWindowHelper;
  const QVariant from = Transaksi->value(QStringLiteral("IDLOKASI"));
  const QVariant to = Transaksi->value(QStringLiteral("IDLOKASI2"));
  // A blank side is left to the other checks. Ids are compared as strings, so 3 and "3" count as
  // the same location.
  if (!H::isBlank(from) && !H::isBlank(to) && from.toString() == to.toString())
    H::refuse(QStringLiteral("Lokasi asal dan lokasi tujuan tidak boleh sama!"), ELOKASI2);
}

void TFMutasi::updateLocationLock() {
  // While any line is saved, neither location can change, so the header stays with the locations
  // those lines were posted with.
  const bool free = savedLineCount() == 0;
  ELOKASI1->setEnabled(free);
  ELOKASI2->setEnabled(free);
}

// ================================================================================================
// Lines

void TFMutasi::lineBeforePost() {
  // MUTASI is the negated QTY, so QTY 4 posts MUTASI -4. It reads QTY, not the QTYNOTA column the
  // grid shows.
  const double qty = Detail->value(QStringLiteral("QTY")).toDouble();
  Detail->setValue(QStringLiteral("TIPE"), QStringLiteral("MUTASI"));
  Detail->setValue(QStringLiteral("MUTASI"), -qty);
  Detail->setValue(QStringLiteral("IDLOKASI"), Transaksi->value(QStringLiteral("IDLOKASI")));
  Detail->setValue(QStringLiteral("IDLOKASI2"), Transaksi->value(QStringLiteral("IDLOKASI2")));
}

// A line without quantity moves nothing: it goes.
void TFMutasi::lineAfterPost() {
  // Removing the line also fires afterDelete, which re-evaluates the lock. The call below covers a
  // line that stays.
  if (Detail->value(QStringLiteral("QTY")).toDouble() == 0)
    Detail->remove();
  updateLocationLock();
}

// ================================================================================================
// Saving

void TFMutasi::btSimpanClick() {
  using H = TicketWindowHelper;
  // The source, the destination and the admin must all be filled before anything is posted.
  if (H::isBlank(Transaksi->value(QStringLiteral("IDLOKASI"))))
    H::refuse(QStringLiteral("Data lokasi asal belum diisi!"), ELOKASI1);
  if (H::isBlank(Transaksi->value(QStringLiteral("IDLOKASI2"))))
    H::refuse(QStringLiteral("Data lokasi tujuan belum diisi!"), ELOKASI2);
  if (H::isBlank(Transaksi->value(QStringLiteral("IDPEGAWAI"))))
    H::refuse(QStringLiteral("Data user admin belum diisi!"), CBAdmin);
  // Pending edits are posted first, so savedLineCount includes them.
  saveEditing();
  if (savedLineCount() == 0) {
    // Nothing to move: the transfer of this number goes, and the window with it.
    runOrRefuse(QStringLiteral("Transaksi Gagal Dihapus.!!! :"),
                [this] { m_ticket->deletePosted(); });
    // The lines are closed before the header row is removed.
    Detail->close();
    if (Transaksi->isActive() && !Transaksi->isEmpty())
      Transaksi->remove();
    m_ticket->closeWithoutAsking();
  }
  // The failure message is prefixed to whatever the posting call reports.
  runOrRefuse(QStringLiteral("Transaksi Gagal disimpan!!! :"),
              [this] { m_ticket->callPosting(QStringLiteral("posttrans")); });
  DM()->showInfo(QStringLiteral("Transaksi ") + ticket() + QStringLiteral(" Tersimpan"));
  refreshAfterPosting();
  // The note is offered only after the ticket is posted and the lists are refreshed.
  if (ui::confirm(QStringLiteral("Cetak Bukti Data Mutasi?")))
    printNote();
  if (!ui::confirm(QStringLiteral("Membuat Mutasi Baru?")))
    m_ticket->closeWithoutAsking();
  // Taking the next ticket starts a new transfer, and if it fails the operator is told and the
  // window closes.
  if (!takeNextTicket()) {
    DM()->showInfo(QStringLiteral("Tiket Gagal"));
    m_ticket->closeWithoutAsking();
  }
  // The label shows the new ticket number and focus returns to the date.
  LTIKET->setText(ticket());
  Tanggal->setFocus(Qt::OtherFocusReason);
}

// ================================================================================================
// The transfer note

void TFMutasi::declareNote() {
  using namespace report;
  Page &page = REP1.page();
  // The page is 215.9 by 279.4 mm with margins 10, 8, 5 and 5. L is the 5 mm row height, so the
  // page header is 45 mm.
  page.setSize(215.9, 279.4).setMargins(10, 8, 5, 5);
  REP1.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
  const double width = page.contentWidth();
  const double L = 5;
  Band &head = page.pageHeader(9 * L);
  head.addText(QStringLiteral("JUDUL"), {0, 0, width, 2 * L}, QStringLiteral("MUTASI"))
      .alignCenter()
      .setBold()
      .setFontSize(14);
  // PERUSAHAAN and ALAMAT start blank and are filled by printNote at print time.
  head.addText(QStringLiteral("PERUSAHAAN"), {0, 0, 100, L}, QString()).setBold();
  head.addText(QStringLiteral("ALAMAT"), {0, L, 100, L}, QString());
  const std::pair<const char *, const char *> left[] = {{"PENGAWAS", ": [DBMASTER.\"PEGAWAI\"]"},
                                                        {"PENERIMA", ": [DBMASTER.\"KONTAK\"]"}};
  const std::pair<const char *, const char *> middle[] = {
      {"TANGGAL", ": [FormatDateTime('dd/MM/yyyy',<DBMASTER.\"TANGGAL\">)]"},
      {"NOMOR ", ": [IIF(Trim(<DBMASTER.\"NOBUKTI\">) = '', <DBMASTER.\"NOTRANS\">, "
                 "<DBMASTER.\"NOBUKTI\">)]"}};
  const std::pair<const char *, const char *> right[] = {{"LOKASI", ": [DBMASTER.\"LOKASI\"]"},
                                                         {"TUJUAN", ": [DBMASTER.\"LOKASI2\"]"}};
  // Each group prints from row 3 (y = 15) with a 24 mm caption and a 44 mm value. That is 68 mm
  // per group, so the groups at x 0, 68 and 136 sit edge to edge.
  auto facts = [&head, L](double x, const auto &list) {
    int line = 3;
    for (const auto &[caption, value] : list) {
      head.addText({x, line * L, 24, L}, QString::fromLatin1(caption)).setWordWrap(false);
      head.addText({x + 24, line * L, 44, L}, QString::fromLatin1(value)).setWordWrap(false);
      ++line;
    }
  };
  facts(0, left);
  facts(68, middle);
  facts(136, right);

  DataBand &rows = page.addData(QStringLiteral("MasterData1"), QStringLiteral("DBDETAIL"), L);
  rows.setStripe(QColor(0xee, 0xee, 0xee));
  // The column header is L+1 high and repeats on each page, ruled at 0.2 and L+0.8.
  Band &columns = rows.header(L + 1);
  rows.setRepeatHeader(true);
  columns.addHLine(0.2, 0, width);
  columns.addHLine(L + 0.8, 0, width);
  struct Column {
    double x, w;
    const char *caption, *value;
    bool right;
  };
  // Each x is the previous x plus its width, for example 10+32=42 and 130+30=160. SATUAN takes
  // what is left after 176 mm. Only No. and QTY are right-aligned.
  const Column cols[] = {{0, 10, "No. ", "[Line#] ", true},
                         {10, 32, " KODE", " [DBDETAIL.\"KODE\"]", false},
                         {42, 88, " NAMA", " [DBDETAIL.\"NAMA\"]", false},
                         {130, 30, " MERK", " [DBDETAIL.\"MERK\"]", false},
                         {160, 16, "QTY ", "[DBDETAIL.\"QTYNOTA\"] ", true},
                         {176, width - 176, " SATUAN", " [DBDETAIL.\"SATUAN\"]", false}};
  for (const Column &c : cols) {
    Text &caption =
        columns.addText({c.x, 0.5, c.w, L}, QString::fromLatin1(c.caption)).setWordWrap(false);
    Text &value = rows.addText({c.x, 0, c.w, L}, QString::fromLatin1(c.value))
                      .setWordWrap(false)
                      .setDisplayFormat(QStringLiteral("#0,.#"));
    if (c.right) {
      caption.alignRight();
      value.alignRight();
    }
  }
  Band &summary = page.addBand(QStringLiteral("Summary1"), 3 * L);
  summary.addHLine(0.2, 0, width);
  summary.addText({0, L, 30, L}, QStringLiteral("KETERANGAN :"));
  summary.addText({30, L, width - 30, 2 * L}, QStringLiteral("[DBMASTER.\"KETERANGAN\"]"));

  // The names bound here are the ones the note's expressions use.
  REP1.bind(QStringLiteral("DBMASTER"), *Transaksi);
  REP1.bind(QStringLiteral("DBDETAIL"), *Detail);
}

void TFMutasi::printNote() {
  REP1.setText(QStringLiteral("PERUSAHAAN"), DM()->companyName());
  REP1.setText(QStringLiteral("ALAMAT"), DM()->companyAddress());
  // The preview is given the lines so that empty lines are left off the note.
  TicketWindowHelper::previewWithoutEmptyLines(REP1, *Detail, this);
}
