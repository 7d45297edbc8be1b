// The window: its datasets and controls, opening a ticket, the purchase or sale set-up and the
// keys.
#include "trade/Utrans2.h"

#include "common/UTK.h"
#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "trade/tradedocuments.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/tabhost.h"
#include "ui/textfit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Reads the header row of the working ticket; NOTRANS is the ticket that openTicket sets.
const QString HeaderSql = QStringLiteral("select * from temptrans where notrans = :NOTRANS;");
// Reads the transaction code's row, whose KETERANGAN starts the caption.
const QString CodeSql = QStringLiteral("select * from datakode where kode = :KODE");
// Reads the ticket's lines in urut order. workingLines also gets the table tempdet and the two
// statements below, which key a single line by its ID (:Old_ID to delete it, :ID to reread it).
const QString LinesSql =
    QStringLiteral("SELECT * from tempdet where notrans = :NOTRANS\norder by urut\n");
const QString LinesDelete = QStringLiteral("DELETE FROM tempdet\nWHERE\n  ID = :Old_ID");
const QString LinesRefresh = QStringLiteral("select * from tempdet\nWHERE\n  ID = :ID");
// Movements already recorded in trdmutasi for the transaction given by idtrans.
const QString PostedMovesSql = QStringLiteral(
    "select m.* from trdmutasi m inner join trd d on d.id = m.id where idtrans = :idtrans");
// Stock of one location; takeHeaderDefaults reopens it when it sets the location itself.
const QString StockSql = QStringLiteral("select * from stok where idlokasi = :idlokasi");
// The units of one item, each with its unit name from satuan.
const QString UnitsSql =
    QStringLiteral("select b.*, s.satuan from brgsatuan b inner join satuan s on "
                   "s.id = b.idsatuan where b.id = :idbarang ");
// Credit rows of the contact's other transactions (never this one, never RJ or RB, credit not
// zero). LUNAS is 1 when SALDO is 0, so ordering by lunas lists open balances first, each group
// ordered by due date.
const QString CreditSql = QStringLiteral(
    "select notrans, tanggal, keterangan, kredit, potongnota, pembayaran, saldo, tempo, "
    "IF(SALDO=0,1,0) LUNAS\n"
    "from tr inner join trkredit on tr.id = trkredit.id and kredit <> 0 and kdtrans not in "
    "('RJ','RB')\n"
    "where idkontak = :idkontak and tr.id <> :idtrans\n"
    "order by lunas, tempo asc");

// A small disc of a colour, the picture of an invoice type.
QIcon disc(const QColor &colour) {
  // The pixmap starts transparent so only the disc shows; the 10-pixel ellipse at 1,1 leaves one
  // free pixel on each side of the 12-pixel square.
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter painter(&p);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(colour.darker());
  painter.drawEllipse(1, 1, 10, 10);
  return QIcon(p);
}

QLabel *label(const QString &name, const QString &text, QWidget *buddy, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  l->setObjectName(name);
  // buddy may be null, as for the record tab's captions, which only show text.
  if (buddy)
    l->setBuddy(buddy);
  return l;
}

} // namespace

// ================================================================================================
// Opening

void openTradeEntry(const QString &code, const QVariant &number, QWidget *mainWindow) {
  Q_UNUSED(mainWindow); // the program's tab host is the main window's
  // A ticket from the server.
  const QString ticket = TicketWindowHelper::requestTicket(number, code);
  // Without a ticket, the message is shown and no window is made.
  if (ticket.isEmpty()) {
    DM()->showInfo(QStringLiteral("Tiket Gagal") + u'\r' + ticket);
    return;
  }
  // One window per ticket.
  const QString upper = code.toUpper();
  // The key joins the upper-cased code and the ticket, so asking again for the same ticket only
  // brings the open window forward.
  const QString key = TicketWindowHelper::windowKey(QStringLiteral("mytrans"), upper + ticket);
  if (QWidget *open = TicketWindowHelper::findWindow(key)) {
    ui::attachTab(open);
    open->raise();
    return;
  }
  // The window on the ticket: the code row, the header and its lines, the set-up, the caption.
  auto *w = new TFTtrans2(upper);
  // The key becomes the object name, the same key that findWindow is given above.
  w->setObjectName(key);
  w->setAttribute(Qt::WA_DeleteOnClose);
  // With WA_DeleteOnClose set, the window may already be gone after openTicket, so the QPointer is
  // tested before the window is used again.
  QPointer<TFTtrans2> window(w);
  // A null or invalid number means a new ticket, which takes the last ticket's header defaults.
  const bool isNew = number.isNull() || !number.isValid();
  const bool opened = ui::guard([w, &ticket, isNew] { w->openTicket(ticket, isNew); });
  if (!window)
    return;
  // There are three ways to fail: the guarded call did not succeed, the header did not open, or it
  // has no row. This message is shown only in the last two cases.
  if (!opened || !w->Transaksi->isActive() || w->Transaksi->isEmpty()) {
    if (opened)
      DM()->showInfo(QStringLiteral("Transaksi Gagal diambil"));
    w->ticketHelper().closeMarker = true;
    w->close();
    return;
  }
  // A maximized tab of the main window.
  ui::attachTab(w);
  // Focus starts on the date.
  w->ETANGGAL->setFocus(Qt::OtherFocusReason);
}

// Purchases (PB) and sales (PJ) both open through the same entry point, with no main window
// passed.
void registerTradeWindows(TDM &dm) {
  for (const char *code : {"PB", "PJ"})
    dm.registerTransactionWindow(
        QString::fromLatin1(code),
        [](const QString &c, const QVariant &number) { openTradeEntry(c, number, nullptr); });
}

void TFTtrans2::openTicket(const QString &ticket, bool isNew) {
  // The helper holds the ticket, and ticket() and the caption read it back from there.
  m_ticket->setTicket(ticket);
  // The code row and the header (its opening brings the lines and the stock).
  Datakode->close();
  // The code row is opened before the header so the caption can read its KETERANGAN.
  Datakode->setParam(QStringLiteral("KODE"), m_code);
  Datakode->open();
  Transaksi->close();
  Transaksi->setParam(QStringLiteral("NOTRANS"), ticket);
  Transaksi->open();
  // With an empty header the set-up is skipped; openTradeEntry then sees the empty header and
  // closes the window.
  if (Transaksi->isEmpty())
    return;
  // Purchase or sale (its status names the window: the caption comes first).
  setCaptionForTicket();
  btsettingClick();
  // The header is put in edit mode first, so the defaults below are written into the edited row
  // with setValue.
  Transaksi->edit();
  // Only a new ticket takes defaults; an existing one keeps its stored header.
  if (isNew)
    takeHeaderDefaults(lastTicketDefaults());
  m_nilaiMarker = true;
}

// The location and price level this workstation used on its last ticket of the code.
TFTtrans2::HeaderDefaults TFTtrans2::lastTicketDefaults() const {
  HeaderDefaults last;
  // Uses the shared bantu dataset and closes it both before and after the query.
  db::Dataset &q = DM()->bantu;
  q.close();
  // Taking the highest id gives the most recent ticket of this code from this workstation. With
  // none, both fields stay empty and nothing is filled later.
  q.setSql(QStringLiteral("select idlokasi, jharga from tr where kdtrans = :kode and kdpc = :kdpc "
                          "order by id desc limit 1"));
  q.setParam(QStringLiteral("kode"), m_code);
  q.setParam(QStringLiteral("kdpc"), DM()->workstationCode());
  q.open();
  if (!q.isEmpty()) {
    last.location = q.value(QStringLiteral("idlokasi"));
    last.priceLevel = q.value(QStringLiteral("jharga")).toString().trimmed();
  }
  q.close();
  return last;
}

// A new ticket starts where the cashier works: the location and price level of the ticket before
// it, where the server left them empty. A new purchase is priced at the purchase price.
void TFTtrans2::takeHeaderDefaults(const HeaderDefaults &defaults) {
  db::Dataset *locations = DM()->LOKASI;
  // A location counts only if LOKASI is open and holds that ID; otherwise the location is left
  // alone.
  const bool known =
      locations && locations->isActive() &&
      !locations->lookup(QStringLiteral("ID"), {defaults.location}, QStringLiteral("ID")).isNull();
  // The location is filled only when the header has none and the default has one.
  if (TicketWindowHelper::isBlank(Transaksi->value(QStringLiteral("IDLOKASI"))) &&
      !TicketWindowHelper::isBlank(defaults.location) && known) {
    Transaksi->setValue(QStringLiteral("IDLOKASI"), defaults.location);
    // ELOKASI is not bound to the header, so its shown value is set by hand.
    ELOKASI->setEditValue(defaults.location);
    if (m_quiet) { // the header's reaction waits: the stock follows the location here
      stok->close();
      stok->setParam(QStringLiteral("idlokasi"), defaults.location);
      stok->open();
    }
  }
  // Only an empty price level is filled. A purchase always gets BELI; a sale gets the last
  // ticket's level, unless that is empty or BELI, in which case it stays empty.
  if (Transaksi->value(QStringLiteral("JHARGA")).toString().trimmed().isEmpty()) {
    const QString level = m_saleMode ? defaults.priceLevel : QStringLiteral("BELI");
    if (!level.isEmpty() &&
        (!m_saleMode || level.compare(QLatin1String("BELI"), Qt::CaseInsensitive) != 0))
      Transaksi->setValue(QStringLiteral("JHARGA"), level);
  }
}

void TFTtrans2::setCaptionForTicket() {
  // The title is the code's description, a space and the ticket; the two labels show these parts
  // separately.
  const QString caption =
      Datakode->value(QStringLiteral("KETERANGAN")).toString() + u' ' + m_ticket->ticket();
  setWindowTitle(caption);
  LKETERANGAN->setText(Datakode->value(QStringLiteral("KETERANGAN")).toString());
  sDBText4->setText(m_ticket->ticket());
}

QString TFTtrans2::ticket() const {
  return m_ticket->ticket();
}

// ================================================================================================
// The window

TFTtrans2::TFTtrans2(const QString &code, QWidget *parent)
    : QWidget(parent), m_ticket(new TicketWindowHelper(this, code)), m_code(code),
      m_saleMode(code.compare(QLatin1String("PJ"), Qt::CaseInsensitive) == 0) {
  // Order matters here. The data sources must exist before the edits bind to them, createLines
  // must make cxGrid1 before layOut places it and createKeys names it as the lines area, and the
  // documents come last, taking the finished window.
  createDatasets();
  createHeader();
  createLines();
  createFooter();
  layOut();
  createKeys();
  m_documents = std::make_unique<TradeDocuments>(*this);
  // On closing, every dataset is closed, each in its own guard call: credit, lines, moves, stock
  // and units first, then the header and the code row last.
  m_ticket->onClosing = [this] {
    for (db::Dataset *ds : {rkredit, Detail, detasli, stok, SATUAN, Transaksi, Datakode})
      ui::guard([ds] { ds->close(); });
  };
}

TFTtrans2::~TFTtrans2() = default;

void TFTtrans2::createDatasets() {
  TDM *dm = DM();
  using db::Dataset;
  // The names the server keeps for the ids (salesperson, deliverer) are read back: the documents
  // print them.
  Transaksi = m_ticket->workingHeader(QStringLiteral("Transaksi"), HeaderSql);
  Datakode = new Dataset(&dm->server, QStringLiteral("Datakode"), CodeSql, this);
  Detail = m_ticket->workingLines(QStringLiteral("Detail"), LinesSql, QStringLiteral("tempdet"),
                                  LinesRefresh, LinesDelete);
  // The quantity filter text is set, but filtering stays off until setFiltered is turned on.
  Detail->setFilterText(QStringLiteral("qty <> 0 and qty is not null"));
  Detail->setFiltered(false);
  detasli = new Dataset(&dm->server, QStringLiteral("detasli"), PostedMovesSql, this);
  stok = new Dataset(&dm->server, QStringLiteral("stok"), StockSql, this);
  SATUAN = new Dataset(&dm->server, QStringLiteral("SATUAN"), UnitsSql, this);
  rkredit = new Dataset(&dm->server, QStringLiteral("rkredit"), CreditSql, this);
  // The credit history is display-only.
  rkredit->setReadOnly(true);

  for (Dataset *ds : {Datakode, SATUAN, rkredit})
    m_ticket->guardDataset(*ds);
  for (Dataset *ds : {detasli, stok})
    m_ticket->guardDataset(*ds, 0);

  dsTransaksi = new db::DataSource(QStringLiteral("dsTransaksi"), Transaksi, this);
  dsDetail = new db::DataSource(QStringLiteral("dsDetail"), Detail, this);
  dsrkredit = new db::DataSource(QStringLiteral("dsrkredit"), rkredit, this);

  // Opening and posting the header, and every change to one of its fields, reach
  // TransaksiAfterOpen, TransaksiBeforePost and headerChanged.
  Transaksi->afterOpen.add([this](Dataset &) { TransaksiAfterOpen(); });
  Transaksi->beforePost.add([this](Dataset &) { TransaksiBeforePost(); });
  Transaksi->onFieldChange.add([this](Dataset &, db::Field &f) { headerChanged(f); });
}

void TFTtrans2::createHeader() {
  TDM *dm = DM();
  LKETERANGAN = new QLabel(this);
  LKETERANGAN->setObjectName(QStringLiteral("LKETERANGAN"));
  ui::setEmphasis(LKETERANGAN, 1.6);
  sDBText4 = new QLabel(this);
  sDBText4->setObjectName(QStringLiteral("sDBText4"));
  sDBText4->setFont(LKETERANGAN->font());
  // The ticket number can be selected with the mouse.
  sDBText4->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lID = new QLabel(this);
  lID->setObjectName(QStringLiteral("lID"));
  lID->setEnabled(false);

  ETANGGAL =
      new ui::DBDateEdit(QStringLiteral("ETANGGAL"), QStringLiteral("dd/MM/yyyy HH:mm"), this);
  ETANGGAL->bind(dsTransaksi, QStringLiteral("TANGGAL"));
  ENobukti = new ui::DBEdit(QStringLiteral("ENobukti"), this);
  ENobukti->bind(dsTransaksi, QStringLiteral("NOBUKTI"));

  // Sets up five invoice types with values 0 to 4, each with the disc in the same position;
  // ENOTASALES stores the chosen value in NOTASALES.
  m_invoiceTypes = new ui::ImageComboProperties(QStringLiteral("ExNotaSales"), {}, this);
  m_invoiceTypes->setImages({disc(QColor(0x2e, 0x7d, 0x32)), disc(QColor(0x15, 0x65, 0xc0)),
                             disc(QColor(0x6a, 0x1b, 0x9a)), disc(QColor(0xef, 0x6c, 0x00)),
                             disc(QColor(0x78, 0x90, 0x9c))});
  const char *types[] = {"TOKO (KONTAN)", "Faktur Sales", "Faktur Internal", "Faktur Pelanggan",
                         "Faktur Freelance"};
  for (int i = 0; i < 5; ++i)
    m_invoiceTypes->addItem(i, QString::fromLatin1(types[i]), i);
  ENOTASALES = new ui::DBImageComboBox(QStringLiteral("ENOTASALES"), m_invoiceTypes, this);
  ENOTASALES->bind(dsTransaksi, QStringLiteral("NOTASALES"));

  EJHARGA = new ui::LookupEdit(QStringLiteral("EJHARGA"), dm->ExHarga, this);
  EJHARGA->bind(dsTransaksi, QStringLiteral("JHARGA"));
  // The contact list follows the sale mode set in the constructor: customers for PJ, suppliers
  // otherwise.
  eKONTAK = new ui::GridLookupEdit(QStringLiteral("eKONTAK"),
                                   m_saleMode ? dm->ExCustomerLabel : dm->ExSupplierLabel, this);
  eKONTAK->bind(dsTransaksi, QStringLiteral("IDKONTAK"));
  ePEGAWAI = new ui::GridLookupEdit(QStringLiteral("ePEGAWAI"), dm->ExPegKode, this);
  ePEGAWAI->bind(dsTransaksi, QStringLiteral("IDPEGAWAI"));
  ELOKASI = new ui::LookupEdit(QStringLiteral("ELOKASI"), dm->ExLokasi, this); // not bound
  watchLocationFocus();
  ePENGIRIM = new ui::GridLookupEdit(QStringLiteral("ePENGIRIM"), dm->ExPegKode, this);
  ePENGIRIM->bind(dsTransaksi, QStringLiteral("IDPENGIRIM"));
  eALAMAT_KIRIM = new ui::DBMemo(QStringLiteral("eALAMAT_KIRIM"), this);
  eALAMAT_KIRIM->bind(dsTransaksi, QStringLiteral("ALAMAT_KIRIM"));
  // Tab leaves the memo instead of typing a tab.
  eALAMAT_KIRIM->setTabChangesFocus(true);
  eALAMAT_KIRIM->setFixedHeight(54);
  EPENGIRIMANTGL =
      new ui::DBDateEdit(QStringLiteral("EPENGIRIMANTGL"), QStringLiteral("dd/MM/yyyy"), this);
  EPENGIRIMANTGL->bind(dsTransaksi, QStringLiteral("PENGIRIMANTGL"));
  ETEMPO = new ui::DBDateEdit(QStringLiteral("ETEMPO"), QStringLiteral("dd/MM/yyyy"), this);
  ETEMPO->bind(dsTransaksi, QStringLiteral("TEMPO"));
  EPOINTEMPO = new ui::DBDateEdit(QStringLiteral("EPOINTEMPO"), QStringLiteral("dd/MM/yyyy"), this);
  EPOINTEMPO->bind(dsTransaksi, QStringLiteral("POINTEMPO"));
  ETGLDIBUKUKAN =
      new ui::DBDateEdit(QStringLiteral("ETGLDIBUKUKAN"), QStringLiteral("dd/MM/yyyy"), this);
  ETGLDIBUKUKAN->bind(dsTransaksi, QStringLiteral("TGLDIBUKUKAN"));
  // The posting date is shown but cannot be edited here.
  ETGLDIBUKUKAN->setEnabled(false);

  Lsales = label(QStringLiteral("Lsales"), QStringLiteral("&Sales : "), ePEGAWAI, this);
  lllokasi = label(QStringLiteral("lllokasi"), QStringLiteral("&Lokasi : "), ELOKASI, this);
  LNOTASALES =
      label(QStringLiteral("LNOTASALES"), QStringLiteral("Tipe Fak&ur  : "), ENOTASALES, this);
  LHarga = label(QStringLiteral("LHarga"), QStringLiteral("Gol. &Harga : "), EJHARGA, this);
  Lkontak = label(QStringLiteral("Lkontak"), QString(), eKONTAK, this);
  LPengirim = label(QStringLiteral("LPengirim"), QStringLiteral("&Pengiriman :"), ePENGIRIM, this);
  lalamat = label(QStringLiteral("lalamat"), QStringLiteral("&Alamat"), eALAMAT_KIRIM, this);
  ltglkirim =
      label(QStringLiteral("ltglkirim"), QStringLiteral("T&gl Pengiriman"), EPENGIRIMANTGL, this);
  LPointempo = label(QStringLiteral("LPointempo"), QStringLiteral("Tempo Po&in"), EPOINTEMPO, this);
}

void TFTtrans2::createFooter() {
  TDM *dm = DM();
  EDISKON = new ui::DBNumberEdit(QStringLiteral("EDISKON"), QStringLiteral("#,.##"), this);
  EDISKON->bind(dsTransaksi, QStringLiteral("DISKON"));
  EBAYAR = new ui::DBNumberEdit(QStringLiteral("EBAYAR"), QStringLiteral("#,."), this);
  EBAYAR->bind(dsTransaksi, QStringLiteral("BAYAR"));
  eNILAI = new ui::DBNumberEdit(QStringLiteral("eNILAI"), QStringLiteral("#,.##"), this);
  eNILAI->bind(dsTransaksi, QStringLiteral("NILAI"));
  // Subtotal and total are for display only: read-only and left out of the focus chain.
  eNILAI->setReadOnly(true);
  eNILAI->setFocusPolicy(Qt::NoFocus);
  eNILAITOTAL = new ui::DBNumberEdit(QStringLiteral("eNILAITOTAL"), QStringLiteral("#,.##"), this);
  eNILAITOTAL->bind(dsTransaksi, QStringLiteral("NILAITOTAL"));
  eNILAITOTAL->setReadOnly(true);
  eNILAITOTAL->setFocusPolicy(Qt::NoFocus);
  ui::setEmphasis(eNILAITOTAL, 1.4);
  // Developers pick from ExRekKas, everyone else from ExRekkasOpr; the edit starts disabled either
  // way.
  eREKKAS = new ui::GridLookupEdit(QStringLiteral("eREKKAS"),
                                   dm->isDeveloper() ? dm->ExRekKas : dm->ExRekkasOpr, this);
  eREKKAS->bind(dsTransaksi, QStringLiteral("REK_KAS"));
  eREKKAS->setEnabled(false);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName(QStringLiteral("PageControl"));
  PageControl->setFocusPolicy(Qt::NoFocus);
  TabKredit = new QWidget;
  TabKredit->setObjectName(QStringLiteral("TabKredit"));
  TabCatatan = new QWidget;
  TabCatatan->setObjectName(QStringLiteral("TabCatatan"));
  PageControl->addTab(TabKredit, QStringLiteral("Record"));
  PageControl->addTab(TabCatatan, QStringLiteral("Catatan "));

  // Each balance is a right-aligned TK on the record tab, starting at zero.
  auto balance = [this](const QString &name) {
    auto *t = new TK(TabKredit);
    t->setObjectName(name);
    t->setDisplayformat(QStringLiteral("#0,"));
    t->setCapAngka(true);
    t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    t->setNilai(0);
    return t;
  };
  sDBText1 = balance(QStringLiteral("sDBText1"));
  hplama = balance(QStringLiteral("hplama"));
  saldohp = balance(QStringLiteral("saldohp"));
  lhpnota = label(QStringLiteral("lhpnota"), QStringLiteral("Nota"), nullptr, TabKredit);
  lhplama = label(QStringLiteral("lhplama"), QStringLiteral("Sisa"), nullptr, TabKredit);
  lhpsaldo = label(QStringLiteral("lhpsaldo"), QStringLiteral("Jumlah"), nullptr, TabKredit);

  GKreditView = new ui::GridView(QStringLiteral("GKreditView"), dsrkredit, this);
  GKreditView->setEditingAllowed(false);
  GKreditView->setFooterVisible(true);
  struct Col {
    const char *name, *caption, *field, *format;
    int width;
  };
  // Only columns with a format get a summed footer: POTONGNOTA, KREDIT, PEMBAYARAN and SALDO.
  const Col credit[] = {{"GKreditLUNAS", "Lns", "LUNAS", nullptr, 32},
                        {"GKreditTANGGAL", "Tanggal", "TANGGAL", nullptr, 82},
                        {"GKreditPOTONGNOTA", "Potong Nota", "POTONGNOTA", "#,.", 84},
                        {"GKreditNILAI", "Nilai", "KREDIT", "#0,.", 90},
                        {"GKreditPELUNASAN", "Terbayar", "PEMBAYARAN", "#0,.", 90},
                        {"GKreditSALDO", "Sisa", "SALDO", "#0,.", 90},
                        {"GKreditTEMPO", "Tempo", "TEMPO", nullptr, 82},
                        {"GKreditNOTRANS", "No. Transaksi", "NOTRANS", nullptr, 110},
                        {"GKreditKEterangan", "Keterangan", "KETERANGAN", nullptr, 200}};
  for (const Col &c : credit) {
    ui::GridColumn *column =
        GKreditView->addColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption));
    column->setObjectName(QString::fromLatin1(c.name));
    column->setWidth(c.width);
    if (c.format)
      column->setFooterSummary(ui::SummaryKind::Sum, QString::fromLatin1(c.format));
  }
  // LUNAS, 0 or 1 from the query, is shown through the ExCek properties.
  GKreditView->columnByFieldName(QStringLiteral("LUNAS"))->setProperties(dm->ExCek);
  GKredit = new ui::DataGrid(QStringLiteral("GKredit"), GKreditView, TabKredit);
  // Double-clicks on the credit grid reach eventFilter through its viewport.
  GKredit->table()->viewport()->installEventFilter(this);

  ECATATAN = new ui::DBMemo(QStringLiteral("ECATATAN"), TabCatatan);
  ECATATAN->bind(dsTransaksi, QStringLiteral("CATATAN"));
  ECATATAN->setTabChangesFocus(true);
  EKETERANGAN = new ui::DBEdit(QStringLiteral("EKETERANGAN"), TabCatatan);
  EKETERANGAN->bind(dsTransaksi, QStringLiteral("KETERANGAN"));

  BTCetak =
      m_ticket->addFooterButton(QStringLiteral("BTCetak"), QString(), QStringLiteral("Cetak"), 1);
  BTCetak->setEnabled(false); // nothing enables it
  btSimpan = m_ticket->addFooterButton(QStringLiteral("btSimpan"), QStringLiteral("F9"),
                                       QStringLiteral("Simpan"), 2);
  btbatal = m_ticket->addFooterButton(QStringLiteral("btbatal"), QStringLiteral("Esc"),
                                      QStringLiteral("Batal"), 3);
  BtCetaknotasales = m_ticket->addFooterButton(
      QStringLiteral("BtCetaknotasales"), QStringLiteral("F11"), QStringLiteral("Faktur Cust."), 4);
  btSJ = m_ticket->addFooterButton(QStringLiteral("btSJ"), QStringLiteral("F12"),
                                   QStringLiteral("Surat Jalan"), 5);
  btDO = m_ticket->addFooterButton(QStringLiteral("btDO"), QStringLiteral("F10"),
                                   QStringLiteral("Cetak DO"), 6);
  // Every footer button runs btbatalClick with its own tag property, through runButton.
  for (QPushButton *b : {BTCetak, btSimpan, btbatal, BtCetaknotasales, btSJ, btDO})
    connect(b, &QPushButton::clicked, this, [this, b] {
      m_ticket->runButton(b, [this, b] { btbatalClick(b->property("tag").toInt()); });
    });
  // The button stays hidden; openTicket calls btsettingClick directly, and a click goes through
  // the same function inside a guard.
  btsetting = new QPushButton(QStringLiteral("setting"), this);
  btsetting->setObjectName(QStringLiteral("btsetting"));
  btsetting->hide();
  connect(btsetting, &QPushButton::clicked, this, ui::guarded([this] { btsettingClick(); }));
}

void TFTtrans2::layOut() {
  auto *root = new QVBoxLayout(this);
  root->setContentsMargins(6, 4, 6, 4);
  root->setSpacing(4);

  auto *title = new QHBoxLayout;
  title->addWidget(LKETERANGAN);
  title->addSpacing(12);
  title->addWidget(sDBText4);
  title->addStretch(1);
  title->addWidget(lID);
  root->addLayout(title);

  // The header in four columns of captions and fields.
  auto *head = new QGridLayout;
  head->setHorizontalSpacing(6);
  head->setVerticalSpacing(3);
  // Column pair c puts the caption in grid column 2c and the field in 2c + 1. For example, add(1,
  // 1, ...) puts the address caption in column 2 and its field in column 3, spanning rows 1 to 3.
  auto add = [head](int row, int col, QWidget *caption, QWidget *field, int rowSpan = 1) {
    head->addWidget(caption, row, col * 2, Qt::AlignRight | Qt::AlignTop);
    head->addWidget(field, row, col * 2 + 1, rowSpan, 1);
  };
  add(0, 0, label(QStringLiteral("lTanggal"), QStringLiteral("&Tanggal"), ETANGGAL, this),
      ETANGGAL);
  add(1, 0, label(QStringLiteral("lNobukti"), QStringLiteral("&No. Nota"), ENobukti, this),
      ENobukti);
  add(2, 0, LNOTASALES, ENOTASALES);
  add(3, 0, LHarga, EJHARGA);
  add(0, 1, Lkontak, eKONTAK);
  add(1, 1, lalamat, eALAMAT_KIRIM, 3);
  add(0, 2, Lsales, ePEGAWAI);
  add(1, 2, lllokasi, ELOKASI);
  add(2, 2, LPengirim, ePENGIRIM);
  add(3, 2, ltglkirim, EPENGIRIMANTGL);
  add(0, 3, label(QStringLiteral("lTempo"), QStringLiteral("Te&mpo Faktur"), ETEMPO, this), ETEMPO);
  add(1, 3, LPointempo, EPOINTEMPO);
  add(2, 3, label(QStringLiteral("lDibukukan"), QStringLiteral("Di&bukukan"), ETGLDIBUKUKAN, this),
      ETGLDIBUKUKAN);
  // Only the field columns stretch; column 3, holding contact and address, gets 3 parts to the
  // others' 2.
  for (int c : {1, 3, 5, 7})
    head->setColumnStretch(c, c == 3 ? 3 : 2);
  root->addLayout(head);

  // The lines, with the legend of their column headers beside them.
  auto *lines = new QHBoxLayout;
  // cxGrid1 is created in createLines.
  lines->addWidget(cxGrid1, 1);
  auto *legend = new QWidget(this);
  legend->setObjectName(QStringLiteral("legend"));
  auto *legendRows = new QGridLayout(legend);
  legendRows->setContentsMargins(4, 0, 0, 0);
  // The legend explains the short column headers of the lines grid.
  const char *terms[][2] = {{"SO", ": Sales Order (Permintaan)"},
                            {"STOK", ": Persediaan Tersedia berdasar  LOKASI"},
                            {"FAKTUR", ": Qty Faktur Penjualan "},
                            {"ROP", ": Referensi Order Pembelian"}};
  for (int i = 0; i < 4; ++i) {
    auto *term = new QLabel(QString::fromLatin1(terms[i][0]), legend);
    QFont bold = term->font();
    bold.setBold(true);
    term->setFont(term->font());
    auto *meaning = new QLabel(QString::fromLatin1(terms[i][1]), legend);
    meaning->setWordWrap(true);
    legendRows->addWidget(term, i, 0, Qt::AlignTop);
    legendRows->addWidget(meaning, i, 1, Qt::AlignTop);
  }
  // The empty row 4 takes the spare height, which keeps the legend rows at the top.
  legendRows->setRowStretch(4, 1);
  legend->setFixedWidth(150);
  lines->addWidget(legend);
  root->addLayout(lines, 1);

  // The record and note tabs, and the money.
  auto *bottom = new QHBoxLayout;
  auto *record = new QGridLayout(TabKredit);
  record->setContentsMargins(4, 4, 4, 4);
  record->addWidget(lhpnota, 0, 0);
  record->addWidget(sDBText1, 0, 1);
  record->addWidget(lhplama, 1, 0);
  record->addWidget(hplama, 1, 1);
  record->addWidget(lhpsaldo, 2, 0);
  record->addWidget(saldohp, 2, 1);
  record->setRowStretch(3, 1);
  record->addWidget(GKredit, 0, 2, 4, 1);
  record->setColumnStretch(2, 1);
  record->setColumnMinimumWidth(1, 110);
  auto *notes = new QGridLayout(TabCatatan);
  notes->setContentsMargins(4, 4, 4, 4);
  notes->addWidget(
      label(QStringLiteral("lCatatan"), QStringLiteral("&Catatan :"), ECATATAN, TabCatatan), 0, 0,
      Qt::AlignTop);
  notes->addWidget(ECATATAN, 0, 1);
  notes->addWidget(label(QStringLiteral("lKeterangan"), QStringLiteral("K&eterangan :"),
                         EKETERANGAN, TabCatatan),
                   1, 0);
  notes->addWidget(EKETERANGAN, 1, 1);
  PageControl->setFixedHeight(150);
  bottom->addWidget(PageControl, 1);

  auto *money = new QGridLayout;
  money->setVerticalSpacing(3);
  money->addWidget(label(QStringLiteral("lNilai"), QStringLiteral("&Subtotal"), eNILAI, this), 0, 0,
                   Qt::AlignRight);
  money->addWidget(eNILAI, 0, 1);
  money->addWidget(label(QStringLiteral("lDiskon"), QStringLiteral("[F6] &Diskon "), EDISKON, this),
                   1, 0, Qt::AlignRight);
  money->addWidget(EDISKON, 1, 1);
  money->addWidget(
      label(QStringLiteral("lNilaiTotal"), QStringLiteral("&TOTAL"), eNILAITOTAL, this), 2, 0,
      Qt::AlignRight);
  money->addWidget(eNILAITOTAL, 2, 1);
  money->addWidget(label(QStringLiteral("lBayar"), QStringLiteral("[F7] &Bayar"), EBAYAR, this), 3,
                   0, Qt::AlignRight);
  money->addWidget(EBAYAR, 3, 1);
  money->addWidget(label(QStringLiteral("lRekKas"), QStringLiteral("&Kas / Bank"), eREKKAS, this),
                   4, 0, Qt::AlignRight);
  money->addWidget(eREKKAS, 4, 1);
  money->setColumnMinimumWidth(1, 220);
  bottom->addLayout(money);
  root->addLayout(bottom);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  // The on-screen order differs from the tags, which run from BTCetak at 1 to btDO at 6.
  for (QPushButton *b : {BTCetak, btSimpan, btDO, BtCetaknotasales, btSJ, btbatal})
    buttons->addWidget(b);
  root->addLayout(buttons);

  // Enter goes through the header to the lines; the address and the notes come after the money.
  QWidget *order[] = {ETANGGAL, ENobukti,  ENOTASALES,     EJHARGA,       eKONTAK,    ePEGAWAI,
                      ELOKASI,  ePENGIRIM, EPENGIRIMANTGL, ETEMPO,        EPOINTEMPO, cxGrid1,
                      EDISKON,  EBAYAR,    eREKKAS,        eALAMAT_KIRIM, ECATATAN,   EKETERANGAN};
  // Each control is chained after the one before it, from the date through the lines and money to
  // the notes.
  for (size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
}

void TFTtrans2::createKeys() {
  using H = TicketWindowHelper;
  // The lines area is set before any key is registered.
  m_ticket->setLinesArea(cxGrid1);
  m_ticket->pressOnKey(Qt::Key_Escape, btbatal);
  // F2 to F4 switch the lines grid to the GD, GF and GR layouts.
  m_ticket->setKey(Qt::Key_F2, [this] { showLayout(GD); });
  m_ticket->setKey(Qt::Key_F3, [this] { showLayout(GF); });
  m_ticket->setKey(Qt::Key_F4, [this] { showLayout(GR); });
  m_ticket->setKey(
      Qt::Key_F5, [this] { m_lines->lookupItem(); }, H::InLines);
  m_ticket->focusOnKey(Qt::Key_F6, EDISKON, H::InLines);
  m_ticket->focusOnKey(Qt::Key_F7, EBAYAR, H::InLines);
  // F8 posts a line still being edited before rereading the lines, so that edit is saved first.
  m_ticket->setKey(
      Qt::Key_F8,
      [this] {
        if (Detail->isActive()) {
          if (Detail->isEditing())
            Detail->post();
          Detail->refresh();
        }
      },
      H::InLines);
  m_ticket->pressOnKey(Qt::Key_F9, btSimpan, H::InLines);
  m_ticket->pressOnKey(Qt::Key_F10, btDO, H::InLines);
  m_ticket->pressOnKey(Qt::Key_F11, BtCetaknotasales, H::InLines);
  m_ticket->pressOnKey(Qt::Key_F12, btSJ, H::InLines);
  m_ticket->installKeys();
}

// ================================================================================================
// Purchase or sale

void TFTtrans2::btsettingClick() {
  TDM *dm = DM();
  dm->showStatus(QStringLiteral("Menyiapkan Format Form"));
  // This is recomputed from the code, which openTradeEntry upper-cases, so it agrees with the
  // constructor's case-insensitive test.
  m_saleMode = m_code == QLatin1String("PJ");
  if (m_saleMode) {
    Lkontak->setText(QStringLiteral("&Pembeli"));
    Lsales->setText(QStringLiteral("&Sales :"));
    ltglkirim->setText(QStringLiteral("Tgl &Kirim :"));
    lalamat->show();
    lhplama->setText(QStringLiteral("Piutang Lama : "));
    lhpnota->setText(QStringLiteral("Piutang Nota : "));
    lhpsaldo->setText(QStringLiteral("Saldo Piutang : "));
    EPOINTEMPO->show();
    EPOINTEMPO->setEnabled(true);
    LPointempo->show();
    LNOTASALES->show();
    ENOTASALES->show();
    GKreditView->setEmptyText(QStringLiteral("Klik Disini untuk lihat history Piutang"));
    // In a sale, the lines layout follows the invoice type.
    chooseLayoutByInvoiceType();
  } else {
    Lkontak->setText(QStringLiteral("&Pemasok :"));
    Lsales->setText(QStringLiteral("&Bag. Pembelian :"));
    ltglkirim->setText(QStringLiteral("Tgl &Diterima :"));
    LPengirim->setText(QStringLiteral("Peneri&ma :"));
    lalamat->hide();
    lhplama->setText(QStringLiteral("Hutang Lama : "));
    lhpnota->setText(QStringLiteral("Hutang Nota : "));
    lhpsaldo->setText(QStringLiteral("Saldo Hutang : "));
    EPOINTEMPO->hide();
    LPointempo->hide();
    LNOTASALES->hide();
    ENOTASALES->hide();
    // A purchase hides band 4 of GF, names band 1 Pembelian and always shows GF.
    GF->band(4)->setVisible(false);
    GF->band(1)->setCaption(QStringLiteral("Pembelian"));
    showLayout(GF);
    GKreditView->setEmptyText(QStringLiteral("Klik Disini untuk lihat history Hutang"));
  }
  // Both modes show the price level.
  EJHARGA->show();
  LHarga->show();
  dm->showStatus(windowTitle() + QStringLiteral(" siap"));
}

bool TFTtrans2::eventFilter(QObject *watched, QEvent *event) {
  const QEvent::Type type = event->type();
  // A double-click on the credit grid opens the credit history.
  if (watched == GKredit->table()->viewport() && type == QEvent::MouseButtonDblClick) {
    ui::guard([this] { openCreditHistory(); });
    // Returning false lets the grid handle the double-click as well.
    return false;
  }
  return QWidget::eventFilter(watched, event);
}
