/*
 * Lays out the three trading documents once, when the window's TradeDocuments is built, and prints
 * them for a footer button's tag. The constructor declares the invoice, delivery note and delivery
 * order with the shared ticket kit and then binds each to the window's header, lines and code
 * datasets. print picks the report for the tag, and prepareInvoice first rewrites named objects of
 * the invoice. preview then shows a report with only the lines its filter keeps. The due-date line
 * is rewritten on every invoice print, while the other rewritten objects change only under their
 * own tag and otherwise keep what the last print left.
 */
#include "trade/tradedocuments.h"

#include "dataservices/udm.h"
#include "tickets/ticketwindow.h"
#include "trade/Utrans2.h"
#include "trade/documentlayout.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/prompts.h"

using namespace report;
using namespace documents;

TradeDocuments::TradeDocuments(TFTtrans2 &window) : m_window(window) {
  declareInvoice();
  declareDeliveryNote();
  declareDeliveryOrder();
  // Every report gets the same three datasets under the names its expressions use: DSDATAT for the
  // header, DSDATA for the lines and dk for the code row.
  for (Report *r : {&rep, &REPSJ, &Repdo}) {
    r->bind(QStringLiteral("DSDATAT"), *window.Transaksi);
    r->bind(QStringLiteral("DSDATA"), *window.Detail);
    r->bind(QStringLiteral("dk"), *window.Datakode);
  }
}

// ================================================================================================
// The templates

void TradeDocuments::declareInvoice() {
  setUpPage(rep, 8, 14);
  rep.output().zoom = PreviewZoom::WholePage;
  rep.output().previewCloseButton = false;
  Page &page = rep.page();
  const double width = page.contentWidth(); // 186

  // The title is the code row's description in capitals, followed by the four shared facts; the
  // customer block sits to the right of them from the third line down.
  Band &head = addHead(page, 8, QStringLiteral("[Uppercase(<Dk.\"keterangan\">)]"),
                       {{"TANGGAL", DateValue},
                        {"NO. FAKTUR", NumberValue},
                        {"SALES", SalesValue},
                        {"OPERATOR", OperatorValue}});
  // The label takes x 104 to 124 and the name runs from 124 to the right edge; without wrapping, a
  // long name stays on one line.
  head.addText(QStringLiteral("kepada"), {104, 3 * L, 20, L}, QStringLiteral("KEPADA : "))
      .setWordWrap(false);
  head.addText({124, 3 * L, width - 124, L}, QStringLiteral("[DSDATAT.\"NAMA_KONTAK\"]"))
      .setWordWrap(false);
  // The delivery address is three lines high and may wrap, unlike the name above it.
  head.addText({124, 4 * L, width - 124, 3 * L}, QStringLiteral("[DSDATAT.\"ALAMAT_KIRIM\"]"));
  // The shop's town under its name.
  head.addText(QStringLiteral("KOTA"), {0, L, 100, L}, QString()).setWordWrap(false);

  // The columns tile the content width: the last one starts at 167 and is 19 wide, ending at 186,
  // so changing one width means shifting its neighbours. LDISKON, DATADISKON and MTOTAL name
  // objects that prepareInvoice rewrites.
  addLines(page, width,
           {{0, 8, "", "No.", "", "[Line#] ", true},
            {8, 22, "", " KODE BARANG", "", " [DSDATA.\"KODE\"]", false},
            {30, 52, "", " NAMA BARANG", "", " [DSDATA.\"NAMA\"]", false},
            {82, 14, "", " MERK", "", " [DSDATA.\"MERK\"]", false},
            {96, 9, "", "Qty ", "", "[DSDATA.\"QTYNOTA\"] ", true},
            {105, 13, "", " SATUAN ", "", " [DSDATA.\"SATUAN\"]", false},
            {118, 17, "", "HARGA ", "", "[DSDATA.\"HARGA\"] ", true},
            {135, 19, "", "JUMLAH ", "", "[DSDATA.\"JUMLAH\"] ", true},
            {154, 13, "LDISKON", " POT ", "DATADISKON", " [DSDATA.\"DISKON2\"]", false},
            {167, 19, "", "TOTAL ", "MTOTAL", "[DSDATA.\"TOTAL\"] ", true}});

  Band &foot = page.pageFooter(9 * L);
  foot.addHLine(0.2, 0, width);
  // STOTAL sits at x 167 with width 19, exactly under the TOTAL column, and starts empty; only tag
  // 1 gives it a sum.
  foot.addText(QStringLiteral("STOTAL"), {167, 0.3, 19, L}, QString())
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  foot.addText({0, L, 30, L}, QStringLiteral("Hormat kami,"));
  foot.addText({34, L, 30, L}, QStringLiteral("Packing,"));
  foot.addText({68, L, 30, L}, QStringLiteral("Penerima,"));
  foot.addText({0, 4 * L, 20, L}, QStringLiteral("Catatan :"));
  foot.addText({20, 4 * L, 104, 2 * L},
               QStringLiteral(
                   "KAMI TIDAK MENERIMA KOMPLAIN KETIDAK SESUAIAN BARANG DENGAN NOTA SETELAH 7 "
                   "HARI DARI TGL PENGIRIMAN"))
      .setFontSize(7);
  foot.addText({20, 6 * L, 104, 2 * L}, QStringLiteral("[DSDATAT.\"CATATAN\"]"));
  // The labels and MHASIL are parallel, line for line, and prepareInvoice addresses both by index:
  // 0 DISKON, 1 BIAYA, 2 TOTAL, 3 BAYAR, 4 KREDIT, 5 JATUH TEMPO.
  foot.addText(QStringLiteral("LHASIL"), {126, L, 28, 7 * L},
               QStringLiteral("DISKON :\nBIAYA :\nTOTAL :\nBAYAR :\nKREDIT :\nJATUH TEMPO :"))
      .alignRight()
      .setWordWrap(false);
  // TOTAL prints NILAITOTAL. The sixth amount line starts empty and receives the due date on each
  // invoice print.
  foot.addText(QStringLiteral("MHASIL"), {154, L, 32, 7 * L},
               QStringList{amount("DISKON"), amount("BIAYA"), amount("NILAITOTAL"), amount("BAYAR"),
                           amount("KREDIT"), QString()}
                   .join(u'\n'))
      .alignRight()
      .setHideZeros()
      .setWordWrap(false);
}

void TradeDocuments::declareDeliveryNote() {
  setUpPage(REPSJ, 6, 17);
  Page &page = REPSJ.page();
  const double width = page.contentWidth(); // 185

  // The delivery note adds the sender as a fifth fact in capitals.
  Band &head = addHead(page, 9, QStringLiteral("SURAT JALAN"),
                       {{"TANGGAL", DateValue},
                        {"NO. FAKTUR", NumberValue},
                        {"SALES", SalesValue},
                        {"OPERATOR", OperatorValue},
                        {"PENGIRIM", ": [Uppercase(<DSDATAT.\"PENGIRIM\">)]"}});
  // Here the label and the name are one text, whereas the invoice splits them into two objects.
  head.addText({104, 3 * L, width - 104, L}, QStringLiteral("KEPADA : [DSDATAT.\"NAMA_KONTAK\"]"))
      .setWordWrap(false);
  head.addText({120, 4 * L, width - 120, 2 * L}, QStringLiteral("[DSDATAT.\"ALAMAT_KIRIM\"]"));
  head.addText(QStringLiteral("ALAMAT"), {0, L, 100, L}, QString()).setWordWrap(false);

  // The columns end at 164 + 21 = 185, the content width; the note carries no prices or totals.
  addLines(page, width,
           {{0, 10, "", "No.", "", "[Line#] ", true},
            {10, 32, "", " KODE BARANG", "", " [DSDATA.\"KODE\"]", false},
            {42, 78, "", " NAMA BARANG", "", " [DSDATA.\"NAMA\"]", false},
            {120, 28, "", " MERK", "", " [DSDATA.\"MERK\"]", false},
            {148, 16, "", "Qty ", "", "[DSDATA.\"QTYNOTA\"] ", true},
            {164, 21, "", " SATUAN ", "", " [DSDATA.\"SATUAN\"]", false}});

  Band &foot = page.pageFooter(7 * L);
  foot.addHLine(0.2, 0, width);
  foot.addText({0, L, 40, L}, QStringLiteral("Mengetahui,"));
  foot.addText({50, L, 40, L}, QStringLiteral("Penerima,"));
  foot.addText({100, L, 22, L}, QStringLiteral("CATATAN : "));
  foot.addText({122, L, width - 122, 3 * L}, QStringLiteral("[DSDATAT.\"CATATAN\"]"));
  // This is a blank count line, 40 mm wide and aligned against the right edge.
  foot.addText({width - 40, 5 * L, 40, L}, QStringLiteral("Jml __________ ")).alignRight();
}

void TradeDocuments::declareDeliveryOrder() {
  setUpPage(Repdo, 8, 17);
  Repdo.output().zoom = PreviewZoom::WholePage;
  Repdo.output().previewCloseButton = false;
  Page &page = Repdo.page();
  const double width = page.contentWidth(); // 183

  Band &head =
      addHead(page, 9, QStringLiteral("Delivery Order"),
              {{"TANGGAL", DateValue},
               {"NO. FAKTUR", NumberValue},
               {"SALES", SalesValue},
               {"OPERATOR", OperatorValue},
               {"TGL. KIRIM", ": [FormatDateTime('ddd,dd/MM/yyyy',<DSDATAT.\"PENGIRIMANTGL\">)]"}});
  head.addText({104, 3 * L, 22, L}, QStringLiteral("CUSTOMER : ")).setWordWrap(false);
  head.addText({126, 3 * L, width - 126, L}, QStringLiteral("[DSDATAT.\"NAMA_KONTAK\"]"))
      .setWordWrap(false);
  head.addText({126, 4 * L, width - 126, 3 * L}, QStringLiteral("[DSDATAT.\"ALAMAT_KIRIM\"]"));
  head.addText(QStringLiteral("KOTA"), {0, L, 100, L}, QString()).setWordWrap(false);

  // The columns end at 167 + 16 = 183; the extra CEK column prints each line's rak value.
  addLines(page, width,
           {{0, 10, "", "No.", "", "[Line#] ", true},
            {10, 30, "", " KODE BARANG", "", " [DSDATA.\"KODE\"]", false},
            {40, 70, "", " NAMA BARANG", "", " [DSDATA.\"NAMA\"]", false},
            {110, 26, "", " MERK", "", " [DSDATA.\"MERK\"]", false},
            {136, 14, "", "Qty ", "", "[DSDATA.\"QTYNOTA\"] ", true},
            {150, 17, "", " SATUAN ", "", " [DSDATA.\"SATUAN\"]", false},
            {167, 16, "", "CEK", "", "[DSDATA.\"rak\"]", false}});

  Band &foot = page.pageFooter(8 * L);
  foot.addHLine(0.2, 0, width);
  foot.addText({0, L, 40, L}, QStringLiteral("Dibuat,"));
  foot.addText({50, L, 40, L}, QStringLiteral("Gudang,"));
  foot.addText({100, L, 40, L}, QStringLiteral("Packing,"));
  // The operator and the employee print under the Dibuat and Gudang signatures, at the same x
  // positions.
  foot.addText({0, 4 * L, 40, L}, QStringLiteral("[DSDATAT.\"OPERATOR\"]")).setWordWrap(false);
  foot.addText({50, 4 * L, 40, L}, QStringLiteral("[DSDATAT.\"PEGAWAI\"]")).setWordWrap(false);
  foot.addText({width - 40, 4 * L, 40, L}, QStringLiteral("[Date]")).alignRight();
  foot.addText({0, 5 * L, 30, L}, QStringLiteral("   Catatan :"));
  foot.addText({0, 6 * L, width, L}, QStringLiteral("   [DSDATAT.\"CATATAN\"]")).setWordWrap(false);
}

// ================================================================================================
// Printing

void TradeDocuments::prepareInvoice(int tag) {
  // The letterhead is filled on every invoice print; it is filled before the tag-specific changes.
  TicketWindowHelper::fillLetterhead(rep);
  Text *lhasil = rep.findText(QStringLiteral("LHASIL"));
  Text *mhasil = rep.findText(QStringLiteral("MHASIL"));
  if (tag == 1) {
    rep.setText(QStringLiteral("MTOTAL"), QStringLiteral("[DSDATA.\"TOTAL\"] "));
    rep.setText(QStringLiteral("STOTAL"), QStringLiteral("[SUM(<DSDATA.\"TOTAL\">,MasterData1)] "));
    rep.setText(QStringLiteral("LDISKON"), QStringLiteral(" DISKON"));
    lhasil->setLine(6, QString());
    mhasil->setLine(6, QString());
  }
  // The due date: a dash when there is none or it is before the transaction's day.
  db::Dataset &header = *m_window.Transaksi;
  const QVariant tempo = header.value(QStringLiteral("TEMPO"));
  // For example, with TANGGAL 05/03 and TEMPO 01/03 the due line is "- ". With TEMPO 05/03 the
  // date prints, because an equal day is not before the transaction's day.
  const bool noDueDate =
      !tempo.isValid() || tempo.isNull() ||
      tempo.toDateTime().date() < header.value(QStringLiteral("TANGGAL")).toDateTime().date();
  mhasil->setLine(5, noDueDate
                         ? QStringLiteral("- ")
                         : QStringLiteral("[FormatDateTime('dd/MM/yyyy ',<DSDATAT.\"TEMPO\">)]"));
  if (tag == 4) {
    // Each line's own discount text ("10+5"), as on the screen.
    rep.setText(QStringLiteral("DATADISKON"), QStringLiteral(" [DSDATA.\"DISKON2\"]"));
    if (m_window.ENOTASALES->currentIndex() != 0) {
      // What a cash-shop invoice of this window emptied comes back.
      lhasil->setLine(3, QStringLiteral("BAYAR :"));
      lhasil->setLine(4, QStringLiteral("KREDIT :"));
      lhasil->setLine(5, QStringLiteral("JATUH TEMPO :"));
      mhasil->setLine(3, amount("BAYAR"));
      mhasil->setLine(4, amount("KREDIT"));
    } else {
      // A cash-shop invoice shows no payment, remainder or due date.
      for (int line : {3, 4, 5}) {
        lhasil->setLine(line, QString());
        mhasil->setLine(line, QString());
      }
    }
  }
}

// Line filtering and the preview happen in the helper, which is given the window's lines dataset
// and the window itself.
bool TradeDocuments::preview(Report &report, const QString &filter) {
  return TicketWindowHelper::previewWithoutEmptyLines(report, *m_window.Detail, &m_window, filter);
}

void TradeDocuments::print(int tag) {
  // Tags other than 1, 4, 5 and 6 print nothing.
  switch (tag) {
  case 1:
  case 4:
    prepareInvoice(tag);
    // The invoice drops lines whose qty is zero or null, while the other documents filter on
    // QTYNOTA. So a line with QTYNOTA 0 but qty 3 appears on the invoice only.
    preview(rep, QStringLiteral("qty <> 0 and qty is not null"));
    if (ui::confirm(QStringLiteral("Buat Surat Jalan?"))) {
      // prepareInvoice fills only the invoice's letterhead, so the delivery note's letterhead is
      // filled here before its preview.
      TicketWindowHelper::fillLetterhead(REPSJ);
      preview(REPSJ, QStringLiteral("QTYNOTA <> 0"));
    }
    break;
  case 5:
    TicketWindowHelper::fillLetterhead(REPSJ);
    preview(REPSJ, QStringLiteral("QTYNOTA <> 0"));
    break;
  case 6:
    TicketWindowHelper::fillLetterhead(Repdo);
    preview(Repdo, QStringLiteral("QTYNOTA <> 0"));
    break;
  default:
    break;
  }
}
