/*
 * Builds the receivables recap. The upper grid lists contacts who still have an open credit in
 * classification 1. The lower grid lists that contact's open credits, because HUTANGPIUTANG is a
 * detail of KONTAK, so it follows the contact chosen above. Both datasets are read-only; before
 * opening they call `connectUntilConnected` on the server, and after opening they get number and
 * date display formats. `openReceivablesRecap` reuses a window named FREKAPHP if one is open,
 * otherwise it makes one and opens both datasets. The collection statement is declared once in the
 * constructor and bound to both datasets; `print` fills the letterhead and previews it.
 */
#include "cashcredit/UREKAPHP.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "dataservices/windowregistry.h"
#include "tickets/ticketdocuments.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/report/reportpreview.h"
#include "ui/tabhost.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// Contacts with something still open on the listed side.
const QString ContactsSql =
    QStringLiteral("select * from kontak k where exists (select 1 from tr t\n"
                   " inner join trkredit kr on kr.id = t.id\n"
                   " inner join v_rekening r on r.kode = kr.rek_kredit\n"
                   " where t.idkontak = k.id and r.noklasifikasi = :NOKLAS and kr.saldo <> 0\n"
                   " and t.kdtrans not in ('RJ','RB'))\n"
                   "order by k.nama");

// The open credit of a contact. TERBAYAR is what was paid and deducted (KREDIT - TERBAYAR =
// SISA); the statement's due-date texts come with it.
const QString CreditsSql = QStringLiteral(
    "select t.NOTRANS, t.nobukti, t.tanggal, t.keterangan, b.nilaitotal, b.BAYAR DIMUKA, "
    "kr.KREDIT, kr.POTONGNOTA, kr.PEMBAYARAN, kr.SALDO, \n"
    " if(kr.SALDO <> 0, 0, 1) LUNAS, kr.TEMPO, \n"
    " coalesce(kr.POTONGNOTA, 0) + coalesce(kr.PEMBAYARAN, 0) TERBAYAR, \n"
    " coalesce(date_format(if(kr.TEMPO > t.tanggal, kr.TEMPO, null), '%d/%m/%y'), '-') "
    "TEMPOTEKS, \n"
    " if(kr.TEMPO <= curdate(), 'JATUH TEMPO', '') STATUS \n"
    " from tr t \n"
    " inner join trkredit kr on kr.id = t.id \n"
    " inner join v_rekening r on r.kode = rek_kredit\n"
    " left join trbayar b on b.id = t.id  \n"
    "where noklasifikasi = :NOKLAS and rek_kredit is not null and idkontak = :id and saldo <> 0 "
    "and kdtrans not in ('RJ','RB') \n"
    "order by lunas, tempo");

} // namespace

// A second call brings the open window to its tab instead of making another. A new window deletes
// itself on close. If opening its datasets under `ui::guard` fails, it is deleted at once and
// nullptr is returned.
QWidget *openReceivablesRecap() {
  if (QWidget *open = ui::findOpenWindow(QStringLiteral("FREKAPHP"))) {
    ui::attachTab(open);
    return open;
  }
  auto *w = new TFREKAPHP;
  w->setObjectName(QStringLiteral("FREKAPHP"));
  w->setAttribute(Qt::WA_DeleteOnClose);
  // The master KONTAK is opened first, then its detail HUTANGPIUTANG.
  const bool opened = ui::guard([w] {
    w->KONTAK->open();
    w->HUTANGPIUTANG->open();
  });
  if (!opened) {
    delete w;
    return nullptr;
  }
  ui::attachTab(w);
  return w;
}

void registerReceivablesRecap() {
  // The window is registered under the class name TFREKAPHP, while `openReceivablesRecap` looks it
  // up by the object name FREKAPHP.
  windows::registerWindow(QStringLiteral("TFREKAPHP"), [] { openReceivablesRecap(); });
}

TFREKAPHP::TFREKAPHP(QWidget *parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("REKAP PIUTANG"));
  TDM *dm = DM();
  KONTAK = new db::Dataset(&dm->server, QStringLiteral("KONTAK"), ContactsSql, this);
  // Both queries take the same :NOKLAS from `classification()`, which is 1, so the contact list
  // and the credit list agree on the ledger side.
  KONTAK->setParam(QStringLiteral("NOKLAS"), classification());
  KONTAK->setReadOnly(true);
  HUTANGPIUTANG = new db::Dataset(&dm->server, QStringLiteral("HUTANGPIUTANG"), CreditsSql, this);
  HUTANGPIUTANG->setParam(QStringLiteral("NOKLAS"), classification());
  HUTANGPIUTANG->setReadOnly(true);
  // The detail's `id` parameter is tied to the master's ID field, so `idkontak = :id` in
  // CreditsSql selects the credits of the current KONTAK row.
  HUTANGPIUTANG->setMaster(KONTAK, {{QStringLiteral("id"), QStringLiteral("ID")}});
  for (db::Dataset *ds : {KONTAK, HUTANGPIUTANG}) {
    ds->beforeOpen.add([](db::Dataset &) { DM()->server.connectUntilConnected(); });
    // On every open, numeric fields get the "#,." format and date fields "dd/MM/yyyy"; the third
    // format is left empty.
    ds->afterOpen.add([](db::Dataset &d) {
      applyFieldFormats(QStringLiteral("#,."), QStringLiteral("dd/MM/yyyy"), QString(), d);
    });
  }
  dsKONTAK = new db::DataSource(QStringLiteral("dsKONTAK"), KONTAK, this);
  dsHUTANGPIUTANG = new db::DataSource(QStringLiteral("dsHUTANGPIUTANG"), HUTANGPIUTANG, this);

  // `hidden` defaults to false. Key columns such as ID, C and WILAYAH are added with width 0 and
  // the Hidden flag, so they stay in the view without showing.
  struct Col {
    const char *field, *caption;
    int width;
    bool hidden = false;
  };
  TVK = new ui::GridView(QStringLiteral("TVK"), dsKONTAK, this);
  TVK->setEditingAllowed(false);
  TVK->setBanded(true);
  TVK->setFindPanelVisible(true);
  TVK->setFindPanelHint(QStringLiteral("Pencarian Cepat di sini..."));
  TVK->setFilterRowVisible(true);
  TVK->setFilterRowHint(QStringLiteral("Filter di sini..."));
  // Adds each column with its caption and width, passing the Hidden flag only when `hidden` is
  // set.
  auto add = [](ui::GridView *v, std::initializer_list<Col> cols) {
    for (const Col &c : cols) {
      ui::GridColumn *column =
          v->addColumn(QString::fromLatin1(c.field), QString::fromLatin1(c.caption),
                       c.hidden ? ui::ColumnFlags(ui::Hidden) : ui::ColumnFlags());
      column->setWidth(c.width);
    }
  };
  // The first band is fixed on the left, so Kode and Nama stay in place when the address and
  // contact bands are scrolled sideways.
  TVK->addBand(QStringLiteral("Informasi Umum"))->setFixedLeft(true);
  add(TVK, {{"KODE", "Kode", 70},
            {"NAMA", "Nama", 180},
            {"PLAFON", "Plafon", 90},
            {"DEVISI", "SALES", 70},
            {"AKTIF", "Aktif", 44},
            {"ID", "", 0, true},
            {"C", "", 0, true}});
  // AKTIF here and LUNAS in the lower grid both use the shared `ExCek` edit properties from the
  // data module.
  TVK->columnByFieldName(QStringLiteral("AKTIF"))->setProperties(dm->ExCek);
  TVK->addBand(QStringLiteral("Alamat"));
  add(TVK, {{"ALAMAT", "Alamat", 200},
            {"KOTA", "KOTA [LAMA]", 100},
            {"PROVINSI", "Provinsi", 110},
            {"KABUPATEN", "Kabupaten", 110},
            {"KECAMATAN", "Kecamatan", 110},
            {"DESA", "Desa", 110},
            {"WILAYAH", "", 0, true}});
  TVK->addBand(QStringLiteral("KONTAK"));
  add(TVK, {{"URAIAN", "Uraian", 120}, {"CONTACT_PERSONS", "[LAMA]", 120}});
  GK = new ui::DataGrid(QStringLiteral("GK"), TVK, this);

  // The credit grid has no find panel and no group box, but shows a footer for the column sums
  // added below.
  TVHP = new ui::GridView(QStringLiteral("TVHP"), dsHUTANGPIUTANG, this);
  TVHP->setEditingAllowed(false);
  TVHP->setBanded(true);
  TVHP->setFindPanelVisible(false);
  TVHP->setGroupByBox(false);
  TVHP->setFooterVisible(true);
  TVHP->addBand(QStringLiteral("Informasi Umum"));
  add(TVHP, {{"NOTRANS", "No. Transaksi", 110},
             {"NOBUKTI", "No. Bukti", 90},
             {"TANGGAL", "Tanggal", 80},
             {"KETERANGAN", "Keterangan", 180},
             {"NILAITOTAL", "NILAI", 95}});
  TVHP->addBand(QStringLiteral("Pembayaran"));
  // DIMUKA is `b.BAYAR` under an alias from a left join, so it is null for transactions without a
  // trbayar row.
  add(TVHP, {{"DIMUKA", "Dimuka", 90},
             {"KREDIT", "Kredit", 95},
             {"POTONGNOTA", "Potong Nota", 90},
             {"PEMBAYARAN", "Pembayaran", 95},
             {"SALDO", "Saldo", 95},
             {"LUNAS", "Lunas", 44},
             {"TEMPO", "Tempo", 80}});
  TVHP->columnByFieldName(QStringLiteral("LUNAS"))->setProperties(dm->ExCek);
  // Each money column and LUNAS gets a Sum footer in "#,." format.
  for (const char *field :
       {"NILAITOTAL", "DIMUKA", "KREDIT", "POTONGNOTA", "PEMBAYARAN", "SALDO", "LUNAS"})
    TVHP->columnByFieldName(QString::fromLatin1(field))
        ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,."));
  GHP = new ui::DataGrid(QStringLiteral("GHP"), TVHP, this);

  btCetak = new QPushButton(QStringLiteral("Cetak Tagihan"), this);
  btCetak->setObjectName(QStringLiteral("btCetak"));
  connect(btCetak, &QPushButton::clicked, this, ui::guarded([this] { print(); }));

  auto *root = new QVBoxLayout(this);
  // The splitter is vertical with stretch 3 to 2, so the contact list gets the larger share of the
  // height.
  auto *split = new QSplitter(Qt::Vertical, this);
  split->addWidget(GK);
  split->addWidget(GHP);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  root->addWidget(split, 1);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(btCetak);
  root->addLayout(buttons);
  // This must come after both datasets exist, because `declareStatement` binds the report to them.
  declareStatement();
}

TFREKAPHP::~TFREKAPHP() = default;

void TFREKAPHP::declareStatement() {
  using ticketdocs::Line;
  m_statement = std::make_unique<report::Report>(QStringLiteral("REP"));
  report::Report &r = *m_statement;
  ticketdocs::setUpPage(r, 6, 8, 20, 5);
  r.output().text.condensed = true; // nine columns across the half page
  report::Page &page = r.page();
  const double width = page.contentWidth();
  // The title and contact facts read FRDATA2, the KONTAK dataset, so the statement shows the
  // contact whose credits are listed; the period line prints the report's [Date].
  report::Band &head =
      ticketdocs::addHead(page, 9, QStringLiteral("TAGIHAN PIUTANG [FRDATA2.\"NAMA\"]"),
                          {{"PERIODE TAGIHAN", ": [Date]"},
                           {"NAMA", ": [FRDATA2.\"NAMA\"]"},
                           {"ALAMAT", ": [FRDATA2.\"ALAMAT\"] - [FRDATA2.\"KOTA\"]"},
                           {"", "  [FRDATA2.\"URAIAN\"]"}});
  // ALAMAT and BIDANG are named texts created empty; this method never fills them.
  head.addText(QStringLiteral("ALAMAT"), {0, Line, 100, Line}, QString()).setWordWrap(false);
  head.addText(QStringLiteral("BIDANG"), {110, Line, width - 140, Line}, QString())
      .setWordWrap(false);
  // Each column starts where the one before ends, for example 70 + 21 = 91 and 91 + 15 = 106. The
  // last column starts at 151 and takes the rest of the width. TERBAYAR is POTONGNOTA +
  // PEMBAYARAN, each counted as 0 when null, as computed in CreditsSql.
  ticketdocs::addLines(
      page, width,
      {{0, 7, "", "No.", "", "[Line#] ", true},
       // the paper number, else the transaction's own
       {7, 26, "", " NO. FAKTUR", "",
        " [IIF(Trim(<FRDATA.\"NOBUKTI\">) = '', <FRDATA.\"NOTRANS\">, <FRDATA.\"NOBUKTI\">)]",
        false},
       {33, 17, "", "TANGGAL", "", "[FormatDateTime('dd/MM/yy',<FRDATA.\"TANGGAL\">)]", false},
       {50, 20, "", " KETERANGAN", "", " [FRDATA.\"KETERANGAN\"]", false},
       {70, 21, "", "NILAI KREDIT ", "", "[FRDATA.\"KREDIT\"] ", true},
       {91, 15, "", "Pot. Nota ", "", "[FRDATA.\"POTONGNOTA\"] ", true},
       {106, 24, "", "TERBAYAR+POT ", "", "[FRDATA.\"TERBAYAR\"] ", true},
       {130, 20, "", "SISA ", "", "[FRDATA.\"SALDO\"] ", true},
       {151, width - 151, "", " JATUH TEMPO", "", " [FRDATA.\"TEMPOTEKS\"] [FRDATA.\"STATUS\"]",
        false}},
      QStringLiteral("FRDATA"));
  // The footer sums sit at the same x and width as the KREDIT (70, 21), TERBAYAR (106, 24) and
  // SALDO (130, 20) columns, so each total lines up under its column. Pot. Nota gets no total.
  report::Band &foot = page.pageFooter(6 * Line);
  foot.addHLine(0.2, 0, width);
  foot.addText({50, 0.3, 20, Line}, QStringLiteral("T O T A L"));
  foot.addText({70, 0.3, 21, Line}, QStringLiteral("[SUM(<FRDATA.\"KREDIT\">,MasterData1)] "))
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  foot.addText({106, 0.3, 24, Line}, QStringLiteral("[SUM(<FRDATA.\"TERBAYAR\">,MasterData1)] "))
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  foot.addText({130, 0.3, 20, Line}, QStringLiteral("[SUM(<FRDATA.\"SALDO\">,MasterData1)] "))
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  // The four captions share the width equally; for example the third, "Kasir,", starts at 2 *
  // width / 4.
  const char *signatures[] = {"Direksi,", "Adm. Piutang,", "Kasir,", "Petugas Penagihan,"};
  for (int i = 0; i < 4; ++i)
    foot.addText({i * width / 4, 2 * Line, width / 4, Line}, QString::fromLatin1(signatures[i]));
  // FRDATA is bound to the credits and FRDATA2 to the contacts, and the statement follows the
  // contact currently selected in the grid.
  r.bind(QStringLiteral("FRDATA"), *HUTANGPIUTANG);
  r.bind(QStringLiteral("FRDATA2"), *KONTAK);
}

// The letterhead is refilled on every print, just before the preview.
void TFREKAPHP::print() {
  TicketWindowHelper::fillLetterhead(*m_statement);
  report::showPreview(*m_statement, this);
}
