// The item lines: their three layouts and the lines component of the ticket kit, configured for a
// purchase or a sale (the item look-up, units, prices, stock, the amounts and the rules of saving
// a line are the kit's), and what the lines ask of the header.
#include "trade/Utrans2.h"

#include "dataservices/udm.h"
#include "tickets/itemlines.h"
#include "tickets/ticketwindow.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/wordfilter.h"

#include <QLabel>
#include <QLineEdit>

namespace {

using ui::ColumnFlags;
using ui::GridColumn;
using ui::GridView;

// Shown but never typed into, and skipped as Enter moves along the line.
const ColumnFlags Shown = ui::ReadOnly | ui::NotFocusable;

// Adds one column to `view` and returns it so callers can chain `setWidth` or `setProperties`. The
// object name joins the view's name and the field, so "GD" with "KODE" gives "GDKODE". Sorting is
// turned off for each column, and a hint is set only when one is given.
GridColumn *column(GridView *view, const QString &field, const QString &caption,
                   ColumnFlags flags = {}, const QString &hint = QString()) {
  GridColumn *c = view->addColumn(field, caption, flags);
  c->setObjectName(view->name() + field);
  c->setSortingAllowed(false);
  if (!hint.isEmpty())
    c->setHint(hint);
  return c;
}

// The options the GD, GF and GR layouts share. Enter and Tab walk across the cells, and appending
// is allowed so the operator can add a new line after the last one. Columns and bands may be
// hidden, which `chooseLayoutByInvoiceType` relies on for GF's bands.
void lineOptions(GridView *view) {
  view->setBanded(true);
  view->setEnterMovesToNextCell(true);
  view->setTabMovesToNextCell(true);
  view->setAppendingAllowed(true);
  view->setSortingAllowed(false);
  view->setColumnHidingAllowed(true);
  view->setBandHidingAllowed(true);
}

} // namespace

// ================================================================================================
// The layouts

void TFTtrans2::createLines() {
  // Used here only for the unit column's editor properties (`ExSatuan`) in GD and GF.
  TDM *dm = DM();
  // GD: sales with sales orders.
  GD = new GridView(QStringLiteral("GD"), dsDetail, this);
  lineOptions(GD);
  GD->addBand(QStringLiteral("Informasi Barang"));
  column(GD, QStringLiteral("ID"), QString(), ui::Hidden);
  column(GD, QStringLiteral("urut"), QStringLiteral("No."), Shown)->setWidth(34);
  column(GD, QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(84);
  column(GD, QStringLiteral("nama"), QStringLiteral("Nama"), Shown)->setWidth(190);
  column(GD, QStringLiteral("merk"), QStringLiteral("Merk"), Shown)->setWidth(80);
  GD->addBand(QStringLiteral("Qty"));
  column(GD, QStringLiteral("IDLOKASI"), QString(), ui::Hidden);
  // PROSES is the sales-order quantity. When a sale's location changes, `ELOKASIChange` marks each
  // line whose PROSES is not zero for checking.
  column(GD, QStringLiteral("PROSES"), QStringLiteral("SO"), {},
         QStringLiteral("Sales Order (Permintaan)"))
      ->setWidth(48);
  column(GD, QStringLiteral("STOK"), QStringLiteral("Stok"), Shown,
         QStringLiteral("Persediaan Tersedia berdasar  LOKASI"))
      ->setWidth(48);
  column(GD, QStringLiteral("QTYNOTA"), QStringLiteral("Faktur"), Shown,
         QStringLiteral("Qty Faktur Penjualan "))
      ->setWidth(52);
  column(GD, QStringLiteral("PESAN"), QStringLiteral("ROP"), Shown,
         QStringLiteral("Referensi Order Pembelian"))
      ->setWidth(48);
  column(GD, QStringLiteral("IDSATUAN"), QStringLiteral("Satuan"), Shown)
      ->setProperties(dm->ExSatuan);
  column(GD, QStringLiteral("ISI"), QString(), ui::Hidden);
  GD->addBand(QStringLiteral("Jumlah"));
  column(GD, QStringLiteral("HARGA"), QStringLiteral("Harga"))->setWidth(76);
  column(GD, QStringLiteral("JUMLAH"), QStringLiteral("Jumlah"), Shown)->setWidth(84);
  column(GD, QStringLiteral("DISKON2"), QStringLiteral("Diskon"))->setWidth(56);
  column(GD, QStringLiteral("DISKON"), QStringLiteral("Diskon (Rp)"), ui::Hidden);
  column(GD, QStringLiteral("TOTAL"), QStringLiteral("Total"), Shown)->setWidth(84);
  column(GD, QStringLiteral("HPP"), QString(), ui::Hidden);
  GD->addBand(QStringLiteral("Poin"));
  column(GD, QStringLiteral("POIN2"), QStringLiteral("%"), Shown)->setWidth(48);
  column(GD, QStringLiteral("POIN"), QStringLiteral("Rp."))->setWidth(60);
  // TOTALPOIN is computed rather than stored: TOTAL minus POIN of the same record, read by field
  // index. For example, TOTAL 100000 and POIN 2500 give 97500. It gives a null value if Detail
  // lacks either field.
  column(GD, QStringLiteral("TOTALPOIN"), QString(), ui::Hidden)
      ->setValueProvider([this](int record) -> QVariant {
        const db::Field *total = Detail->findField(QStringLiteral("TOTAL"));
        const db::Field *points = Detail->findField(QStringLiteral("POIN"));
        if (!total || !points)
          return QVariant();
        return Detail->doubleAt(record, total->index()) - Detail->doubleAt(record, points->index());
      });
  GD->addBand(QString());
  column(GD, QStringLiteral("KETERANGAN"), QStringLiteral("Keterangan"))->setWidth(110);
  // GD's footer sums TOTAL and POIN to two decimals, while GF's footer at the end of its layout
  // sums without decimals. The TOTAL footer is what `followFooterSum` below writes into the
  // header's NILAI.
  GD->columnByFieldName(QStringLiteral("TOTAL"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,.##"));
  GD->columnByFieldName(QStringLiteral("POIN"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,.##"));
  GD->setFooterVisible(true);

  // GF: purchases and direct sales.
  GF = new GridView(QStringLiteral("GF"), dsDetail, this);
  lineOptions(GF);
  GF->addBand(QStringLiteral("Informasi Barang"));
  column(GF, QStringLiteral("ID"), QString(), ui::Hidden);
  column(GF, QStringLiteral("urut"), QStringLiteral("No."), Shown)->setWidth(34);
  column(GF, QStringLiteral("KODE"), QStringLiteral("Kode"))->setWidth(84);
  column(GF, QStringLiteral("NAMA"), QStringLiteral("Nama"), Shown)->setWidth(230);
  column(GF, QStringLiteral("Merk"), QStringLiteral("Merk"), Shown)->setWidth(84);
  GF->addBand(QStringLiteral("Penjualan"));
  column(GF, QStringLiteral("QTY"), QString(), ui::Hidden);
  column(GF, QStringLiteral("QTYNOTA"), QStringLiteral("Qty"), {}, QStringLiteral("Qty Nota"))
      ->setWidth(52);
  column(GF, QStringLiteral("IDSATUAN"), QStringLiteral("Satuan"))->setProperties(dm->ExSatuan);
  column(GF, QStringLiteral("ISI"), QString(), ui::Hidden);
  GF->addBand(QStringLiteral("Jumlah"));
  column(GF, QStringLiteral("HARGA"), QStringLiteral("Harga"))->setWidth(80);
  column(GF, QStringLiteral("JUMLAH"), QStringLiteral("Jumlah"), Shown)->setWidth(90);
  column(GF, QStringLiteral("DISKON2"), QStringLiteral("Diskon"))->setWidth(60);
  column(GF, QStringLiteral("DISKON"), QString(), ui::Hidden);
  column(GF, QStringLiteral("BIAYA"), QString(), ui::Hidden);
  column(GF, QStringLiteral("TOTAL"), QStringLiteral("Total"), Shown)->setWidth(90);
  GF->addBand(QStringLiteral("Poin"));
  column(GF, QStringLiteral("POIN2"), QStringLiteral("%"))->setWidth(52);
  column(GF, QStringLiteral("POIN"), QStringLiteral("Rp."))->setWidth(64);
  GF->addBand(QString());
  column(GF, QStringLiteral("KETERANGAN"), QStringLiteral("Keterangan"))->setWidth(120);
  // These four columns land in GF's last band (index 4, the unnamed one), hidden.
  for (const char *hidden : {"HPP", "IDLOKASI", "MUTASI", "HPPBELI"})
    column(GF, QString::fromLatin1(hidden), QString(), ui::Hidden);
  GF->columnByFieldName(QStringLiteral("TOTAL"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,."));
  GF->columnByFieldName(QStringLiteral("JUMLAH"))
      ->setFooterSummary(ui::SummaryKind::Sum, QStringLiteral("#,."));
  GF->setFooterVisible(true);

  // GR: references, bound to nothing here.
  GR = new GridView(QStringLiteral("GR"), nullptr, this);
  lineOptions(GR);
  GR->addBand(QStringLiteral("Items"));
  column(GR, QStringLiteral("urut"), QStringLiteral("No."));
  column(GR, QStringLiteral("kode"), QStringLiteral("Kode"));
  column(GR, QStringLiteral("nama"), QStringLiteral("Nama Barang"));
  column(GR, QStringLiteral("merk"), QStringLiteral("Merk"));
  GR->addBand(QStringLiteral("Referensi"));
  column(GR, QStringLiteral("sisa"), QStringLiteral("Qty"));
  column(GR, QStringLiteral("satuan"), QStringLiteral("Satuan"));
  column(GR, QStringLiteral("keterangan"), QStringLiteral("Keterangan"));

  // The lines themselves: the item, its unit and price, the stock here, the amounts, the rules.
  m_lines = new ItemLines(*m_ticket, *this, *Detail, *SATUAN, *detasli, *stok, this);
  ItemLines::Options options;
  options.stock = options.priceLevelRequired = options.points = m_saleMode;
  options.costPerUnit = m_code == QLatin1String("PB") || m_code == QLatin1String("RB");
  options.orderView = GD;
  m_lines->setOptions(options);
  // This marker gates the footer-sum follower below, so NILAI starts following the lines' total
  // only once an item has been taken.
  m_lines->onItemTaken = [this] { m_nilaiMarker = true; };
  GSTOK = m_lines->searchList();

  // Keys in either line layout go to the lines component. GR gets no handler.
  for (GridView *view : {GD, GF})
    view->onKeyDown = [this](ui::GridKey &k) { m_lines->keyDown(k); };
  // A sale starts on GD and a purchase on GF. For a sale, `chooseLayoutByInvoiceType` may switch
  // the layout once the header is open.
  cxGrid1 = new ui::DataGrid(QStringLiteral("cxGrid1"), m_saleMode ? GD : GF, this);
  m_lines->setGrid(cxGrid1);

  // The subtotal follows the lines' footer total of the layout shown.
  for (GridView *view : {GD, GF})
    m_ticket->followFooterSum(
        view, QStringLiteral("TOTAL"),
        [this](double sum) {
          // This returns early when there is no header row to write into.
          if (!Transaksi->isActive() || Transaksi->isEmpty())
            return;
          const QVariant now = Transaksi->value(QStringLiteral("NILAI"));
          // An equal total is not written again. Each write to NILAI fires `headerChanged`, which
          // runs `amountsChanged` unless `m_quiet` is set. That recomputes NILAITOTAL as NILAI
          // minus DISKON and KREDIT as NILAITOTAL minus BAYAR.
          if (now.isValid() && now.toDouble() == sum)
            return;
          // The header normally stays in edit, but after a post it may not be, and `setValue`
          // needs the row in edit.
          if (!Transaksi->isEditing())
            Transaksi->edit();
          Transaksi->setValue(QStringLiteral("NILAI"), sum);
        },
        [this, view] { return m_nilaiMarker && cxGrid1->view() == view; });
}

// The grid's view is reassigned only when it differs, so repeating F2, F3 or F4 on the layout
// already shown does nothing.
void TFTtrans2::showLayout(GridView *layout) {
  if (cxGrid1->view() != layout)
    cxGrid1->setView(layout);
}

// This has effect only in sale mode. Invoice type 1 or 2 shows GD. Any other type, including a
// null one (taken as -1), shows GF. Type 3, for example, gets GF, although `updateInvoiceButton`
// still enables the invoice button for it.
void TFTtrans2::chooseLayoutByInvoiceType() {
  if (!m_saleMode)
    return;
  QVariant type;
  if (Transaksi->isActive() && !Transaksi->isEmpty())
    type = Transaksi->value(QStringLiteral("NOTASALES"));
  const int t = type.isValid() && !type.isNull() ? type.toInt() : -1;
  if (t == 1 || t == 2) {
    showLayout(GD);
    return;
  }
  // GF's bands count from 0 in the order they were added, so band 4 is the last, unnamed band and
  // band 1 is the quantity band. Its caption is set back to "Penjualan", and GF is filtered to
  // lines whose QTYNOTA is not zero.
  GF->band(4)->setVisible(true);
  GF->band(1)->setCaption(QStringLiteral("Penjualan"));
  ui::filterViewByValue(GF, QStringLiteral("QTYNOTA"), 0, ui::FilterOperator::NotEqual);
  showLayout(GF);
}

// ================================================================================================
// What the lines ask of the header

QVariant TFTtrans2::lineLocation() const {
  // The lines read the header through these overrides. Each one takes the current value of the
  // header row (or, for `lineCodeValue`, the code row), so a change not yet posted is already
  // visible to the lines.
  return Transaksi->value(QStringLiteral("IDLOKASI"));
}
QVariant TFTtrans2::lineContact() const {
  return Transaksi->value(QStringLiteral("IDKONTAK"));
}
QString TFTtrans2::linePriceLevel() const {
  return Transaksi->value(QStringLiteral("JHARGA")).toString();
}
QVariant TFTtrans2::lineTicketId() const {
  return Transaksi->value(QStringLiteral("ID"));
}
QVariant TFTtrans2::lineTicket() const {
  return Transaksi->value(QStringLiteral("NOTRANS"));
}
QVariant TFTtrans2::lineCodeValue(const QString &column) const {
  return Datakode->value(column);
}
QVariant TFTtrans2::lineInvoiceType() const {
  return Transaksi->value(QStringLiteral("NOTASALES"));
}
// These give the lines the header's own controls and the contact label's text, rather than values.
QWidget *TFTtrans2::locationControl() const {
  return ELOKASI;
}
QWidget *TFTtrans2::contactControl() const {
  return eKONTAK;
}
QString TFTtrans2::contactCaption() const {
  return Lkontak->text();
}
QWidget *TFTtrans2::priceLevelControl() const {
  return EJHARGA;
}
// This returns the text ELOKASI's editor shows, not the `idlokasi` key the header holds.
QString TFTtrans2::locationText() const {
  return ELOKASI->lineEdit()->text();
}
