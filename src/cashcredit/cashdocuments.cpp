/*
 * Lays out the two half-page forms with the shared ticketdocs helpers and binds each to datasets
 * held by reference. The cash voucher has header facts, a lines table, and a footer with the
 * total, the note and signature lines. Its total text STOTAL starts empty, and its amount column
 * expression is replaced by `prepare`, so `prepare` runs before printing with the amount field's
 * name. The credit note is one data band that holds the whole form for the entry's single row; its
 * `prepare` only fills the letterhead.
 */
#include "cashcredit/cashdocuments.h"

#include "tickets/ticketdocuments.h"
#include "tickets/ticketwindow.h"

namespace {

// L is the row height, used as the unit for every vertical position below.
constexpr double L = ticketdocs::Line;

} // namespace

CashVoucherDocument::CashVoucherDocument(const db::Dataset &header, const db::Dataset &lines) {
  ticketdocs::setUpPage(Rep1, 6, 5, 5, 5);
  report::Page &page = Rep1.page();
  const double width = page.contentWidth(); // 197

  report::Band &head =
      ticketdocs::addHead(page, 8, QStringLiteral("[Uppercase(<DK.\"URAIAN\">)]"),
                          {{"TANGGAL", ": [FormatDateTime('ddd,dd/MM/yyyy',<MASTER.\"TANGGAL\">)]"},
                           {"NOMOR", ": [MASTER.\"NOBUKTI\"]"},
                           {"PENERIMA", ": [MASTER.\"KONTAK\"]"}});
  // A second column of facts at x 110 lists the operator in upper case and the cash account,
  // beside the date, number and recipient on the left.
  ticketdocs::addFacts(head, 3,
                       {{"OPERATOR", ": [Uppercase(<MASTER.\"OPERATOR\">)]"},
                        {"REK. KAS", ": [MASTER.\"rek_kas\"]"}},
                       110, 22);
  head.addText(QStringLiteral("ALAMAT"), {0, L, 100, L}, QString()).setWordWrap(false);
  // NOTRANS is right-aligned in the box from 110 to 197, so it ends at the right edge of the
  // content width.
  head.addText({110, 5 * L, 87, L}, QStringLiteral("[MASTER.\"NOTRANS\"]"))
      .alignRight()
      .setWordWrap(false);

  // The columns adjoin: 0+8=8, 8+20=28, 28+62=90, 90+30=120, and 120+77=197 fills the width. The
  // NILAI column is named DETAIL1 so that `prepare` can rewrite its expression.
  ticketdocs::addLines(page, width,
                       {{0, 8, "", "No.", "", "[Line#] ", true},
                        {8, 20, "", "REK ", "", "[DETAIL.\"REK\"] ", false},
                        {28, 62, "", " AKUN", "", " [DETAIL.\"perkiraan\"]", false},
                        {90, 30, "", "NILAI ", "DETAIL1", "[DETAIL.\"Nilai\"] ", true},
                        {120, 77, "", " KETERANGAN", "", " [DETAIL.\"URAIAN\"]", false}},
                       QStringLiteral("DETAIL"));

  report::Band &foot = page.pageFooter(7 * L);
  foot.addHLine(0.2, 0, width);
  // The TOTAL label is right-aligned in 60–90, directly left of the sum at 90–120 under the NILAI
  // column.
  foot.addText({60, 0.3, 30, L}, QStringLiteral("TOTAL")).alignRight();
  foot.addText(QStringLiteral("STOTAL"), {90, 0.3, 30, L}, QString())
      .alignRight()
      .setDisplayFormat(QStringLiteral("#0,.#"));
  foot.addText({0, 1.2 * L, 22, L}, QStringLiteral("CATATAN : "));
  foot.addText({22, 1.2 * L, width - 22, L}, QStringLiteral("[MASTER.\"KETERANGAN\"]"))
      .setWordWrap(false);
  foot.addText({0, 2.5 * L, 50, L}, QStringLiteral("Mengetahui,"));
  foot.addText({100, 2.5 * L, 50, L}, QStringLiteral("Penerima,"));
  foot.addText({0, 5.5 * L, 60, L}, QStringLiteral("( [MASTER.\"PEGAWAI\"] )")).setWordWrap(false);
  foot.addText({100, 5.5 * L, 60, L}, QStringLiteral("( [MASTER.\"KONTAK\"] )")).setWordWrap(false);

  // DK is bound to the same lines dataset as DETAIL, so the title shows URAIAN of whichever line
  // DK reads.
  Rep1.bind(QStringLiteral("MASTER"), header);
  Rep1.bind(QStringLiteral("DETAIL"), lines);
  Rep1.bind(QStringLiteral("DK"), lines);
}

// For example, prepare("Nilai") sets STOTAL to [SUM(<DETAIL."Nilai">,MasterData1)] and the DETAIL1
// cell to [DETAIL."Nilai"] followed by a space.
void CashVoucherDocument::prepare(const QString &amountField) {
  TicketWindowHelper::fillLetterhead(Rep1);
  Rep1.setText(QStringLiteral("STOTAL"),
               QStringLiteral("[SUM(<DETAIL.\"%1\">,MasterData1)]").arg(amountField));
  Rep1.setText(QStringLiteral("DETAIL1"), QStringLiteral("[DETAIL.\"%1\"] ").arg(amountField));
}

CreditNoteDocument::CreditNoteDocument(const db::Dataset &entry) {
  ticketdocs::setUpPage(REP, 6, 5, 5, 5);
  report::Page &page = REP.page();
  const double width = page.contentWidth();
  // One entry, one page: the form is the data band of its single row.
  report::Band &head = page.addData(QStringLiteral("MasterData1"), QStringLiteral("FR1"), 21 * L);
  head.addText(QStringLiteral("PERUSAHAAN"), {0, 0, 100, L}, QString())
      .setBold()
      .setWordWrap(false);
  head.addText(QStringLiteral("BIDANG"), {0, L, 100, L}, QString()).setWordWrap(false);
  head.addText(QStringLiteral("ALAMAT"), {0, 2 * L, 120, L}, QString()).setWordWrap(false);
  head.addText({0, 3.5 * L, width, L}, QStringLiteral("[Uppercase(<FR1.\"NMTRANS\">)]"))
      .alignCenter()
      .setBold()
      .setWordWrap(false);
  head.addHLine(4.7 * L, 0, width);
  ticketdocs::addFacts(head, 5,
                       {{"TANGGAL", ": [FormatDateTime('dddd, dd/MM/yyyy',<FR1.\"TANGGAL\">)]"},
                        {"NOMOR", ": [IIF(Trim(<FR1.\"NOBUKTI\">) = '', <FR1.\"NOTRANS\">, "
                                  "<FR1.\"NOBUKTI\">)]"},
                        {"ADMIN", ": [FR1.\"PEGAWAI\"]"}});
  // KEPADA sits at x 104 on row 5, and the contact's address, city and phone follow on rows 6 to 8
  // from x 124.
  ticketdocs::addFacts(head, 5, {{"KEPADA", ": [FR1.\"NAMAKONTAK\"]"}}, 104, 20);
  head.addText({124, 6 * L, width - 124, L}, QStringLiteral("  [FR1.\"ALAMAT\"]"))
      .setWordWrap(false);
  head.addText({124, 7 * L, width - 124, L}, QStringLiteral("  [FR1.\"KOTA\"]")).setWordWrap(false);
  head.addText({124, 8 * L, width - 124, L}, QStringLiteral("  [FR1.\"TELP\"]")).setWordWrap(false);
  ticketdocs::addFacts(head, 10,
                       {{"NILAI", ": [FormatFloat('#0,.',<FR1.\"NILAI\">)]"},
                        {"TEMPO", ": [FormatDateTime('dddd, dd/MM/yyyy',<FR1.\"TEMPO\">)]"}});
  head.addHLine(12.5 * L, 0, width);
  head.addText({0, 13 * L, 22, L}, QStringLiteral("CATATAN : "));
  // The note box is two rows high and prints CATATAN followed by KETERANGAN.
  head.addText({22, 13 * L, width - 22, 2 * L},
               QStringLiteral("[FR1.\"CATATAN\"] [FR1.\"KETERANGAN\"]"));
  head.addText({0, 16 * L, 60, L}, QStringLiteral("Penerima,"));
  head.addText({110, 16 * L, 60, L}, QStringLiteral("Telah terima dari,"));
  head.addText({0, 20 * L, 60, L}, QStringLiteral("( ................ )"));
  head.addText({110, 20 * L, 80, L}, QStringLiteral("( [FR1.\"NAMAKONTAK\"] )")).setWordWrap(false);
  REP.bind(QStringLiteral("FR1"), entry);
}

// The credit note has no column expressions to set, so the letterhead is all that `prepare` adds.
void CreditNoteDocument::prepare() {
  TicketWindowHelper::fillLetterhead(REP);
}
