// Documents and data shared by the report tests: a half-page sales invoice declared as the
// trade window declares it, its datasets, and reading a PDF back as text.
#pragma once
#include "ui/report/report.h"

#include <QProcess>
#include <QTest>

namespace samples {

// 25.4 / 6 is about 4.233 mm, one sixth of an inch. Every vertical position below is a multiple of
// it, so the page header's 8 * L is about 33.9 mm.
constexpr double L = 25.4 / 6; // one dot-matrix line

// The sales invoice: 208 x 140 mm, margins left 8, top 8, right 14, bottom 5.
inline void declareInvoice(report::Report &rep) {
  using namespace report;
  // The content width is 208 - 8 - 14 = 186 mm, which is why rules and the last column end at x =
  // 186.
  Page &page = rep.page();
  page.setSize(208, 140).setMargins(8, 8, 14, 5);
  rep.setFont(QFont("DejaVu Sans", 8));
  rep.output().dotMatrix = true;
  rep.output().zoom = PreviewZoom::WholePage;

  // The page header holds seven rows of height L, at 0 to 6 L. The address at 4 L is two lines
  // tall and ends at 6 L, where the city line starts.
  Band &head = page.pageHeader(8 * L);
  head.addText("PERUSAHAAN", {0, 0, 90, L}, "").setBold();
  head.addText("FAKTUR", {60, 0, 66, L}, "[Uppercase(<Dk.\"keterangan\">)]").alignCenter().setBold();
  head.addText({150, 0, 36, L}, "[Page#] / [TotalPages#]").alignRight();
  head.addText("BIDANG", {0, L, 90, L}, "");
  head.addText("ALAMAT", {0, 2 * L, 90, L}, "");
  // labels and values are paired by index. Row i sits at (3 + i) L, so TANGGAL is at 3 L and
  // OPERATOR at 6 L. Each label is 24 mm wide and each value 66 mm, which together match the 90 mm
  // company lines.
  const char *labels[] = {"TANGGAL", "NO. FAKTUR", "SALES", "OPERATOR"};
  const char *values[] = {": [FormatDateTime('ddd,dd/MM/yyyy',<DSDATAT.\"TANGGAL\">)]",
                          ": [DSDATAT.\"NOBUKTI\"]", ": [DSDATAT.\"PEGAWAI\"]",
                          ": [Uppercase(<DSDATAT.\"OPERATOR\">)]"};
  for (int i = 0; i < 4; ++i) {
    head.addText({0, (3 + i) * L, 24, L}, QString::fromLatin1(labels[i]));
    head.addText({24, (3 + i) * L, 66, L}, QString::fromLatin1(values[i]));
  }
  // The recipient block starts at x = 104 on the same rows as the labels. Its 22 mm caption
  // reaches x = 126, where the recipient's fields begin.
  head.addText("kepada", {104, 3 * L, 22, L}, "KEPADA : ");
  head.addText({126, 3 * L, 60, L}, "[DSDATAT.\"NAMA_KONTAK\"]");
  head.addText({126, 4 * L, 60, 2 * L}, "[DSDATAT.\"ALAMAT_KIRIM\"]");
  head.addText({126, 6 * L, 60, L}, "Surabaya");

  // One data band over the DSDATA source, with each record printed as one line of height L.
  DataBand &rows = page.addData("MasterData1", "DSDATA", L);
  // x and w are in millimetres. An empty name leaves the text unnamed. right aligns both the
  // caption and the value to the right.
  struct Column {
    double x, w;
    const char *captionName, *caption, *valueName, *value;
    bool right;
  };
  // The columns abut, each x being the previous x + w, and the last one ends at 166 + 20 = 186.
  const Column columns[] = {
      {0, 8, "", "No.", "", "[Line#] ", true},
      {8, 24, "", " KODE BARANG", "", " [DSDATA.\"KODE\"]", false},
      {32, 42, "", " NAMA BARANG", "", " [DSDATA.\"NAMA\"]", false},
      {74, 16, "", " MERK", "", " [DSDATA.\"MERK\"]", false},
      {90, 10, "", "Qty ", "", "[DSDATA.\"QTYNOTA\"] ", true},
      {100, 14, "", " SATUAN ", "", " [DSDATA.\"SATUAN\"]", false},
      {114, 18, "", "HARGA ", "", "[DSDATA.\"HARGA\"] ", true},
      {132, 20, "", "JUMLAH ", "", "[DSDATA.\"JUMLAH\"] ", true},
      {152, 14, "LDISKON", " POT ", "DATADISKON", " [DSDATA.\"DISKON2\"]", false},
      {166, 20, "", "TOTAL ", "MTOTAL", "[DSDATA.\"TOTAL\"] ", true},
  };
  // The column header is L + 1 tall. Rules at 0.2 and L + 0.8 enclose the captions, which are
  // placed at y = 0.5.
  Band &columnHead = rows.header(L + 1);
  columnHead.addHLine(0.2, 0, 186);
  columnHead.addHLine(L + 0.8, 0, 186);
  for (const Column &c : columns) {
    Text &caption = columnHead.addText(QString::fromLatin1(c.captionName), {c.x, 0.5, c.w, L},
                                       QString::fromLatin1(c.caption))
                        .setWordWrap(false);
    // Every value text gets the same "#0,.#" display format and no word wrap, so a long value
    // stays on its single line.
    Text &value = rows.addText(QString::fromLatin1(c.valueName), {c.x, 0, c.w, L},
                               QString::fromLatin1(c.value))
                      .setWordWrap(false)
                      .setDisplayFormat("#0,.#");
    if (c.right) {
      caption.alignRight();
      value.alignRight();
    }
  }

  // The footer is 9 * L tall, and the TERBILANG line at 8 L fills its last row.
  Band &foot = page.pageFooter(9 * L);
  foot.addHLine(0.2, 0, 186);
  // STOTAL has no content of its own. It sits exactly under the TOTAL column (x 166, width 20) so
  // that the two line up.
  foot.addText("STOTAL", {166, 0.3, 20, L}, "").alignRight().setDisplayFormat("#0,.#");
  foot.addText({0, L, 30, L}, "Hormat kami,");
  foot.addText({34, L, 30, L}, "Packing,");
  foot.addText({68, L, 30, L}, "Penerima,");
  foot.addText({0, 4 * L, 20, L}, "Catatan :");
  foot.addText({20, 4 * L, 104, 2 * L},
               "KAMI TIDAK MENERIMA KOMPLAIN KETIDAK SESUAIAN BARANG DENGAN NOTA SETELAH 7 HARI "
               "DARI TGL PENGIRIMAN")
      .setFontSize(7);
  foot.addText({20, 6 * L, 104, L}, "[DSDATAT.\"CATATAN\"]");
  // The labels span x 126 to 152 and the values span 152 to 186. Both start at L and are 7 L tall,
  // so label and value lines sit side by side.
  foot.addText("LHASIL", {126, L, 26, 7 * L},
               "DISKON :\nBIAYA :\nTOTAL :\nBAYAR :\nKREDIT :\nJATUH TEMPO :")
      .alignRight();
  foot.addText("MHASIL", {152, L, 34, 7 * L},
               "[FormatFloat('#0,.# ',<DSDATAT.\"DISKON\">)]\n"
               "[FormatFloat('#0,.# ',<DSDATAT.\"BIAYA\">)]\n"
               "[FormatFloat('#0,.# ',<DSDATAT.\"NILAITOTAL\">)]\n"
               "[FormatFloat('#0,.# ',<DSDATAT.\"BAYAR\">)]\n"
               "[FormatFloat('#0,.# ',<DSDATAT.\"KREDIT\">)]\n")
      .alignRight()
      .setHideZeros();
  foot.addText("TERBILANG", {0, 8 * L, 186, L},
               "Terbilang : [Terbilang(<DSDATAT.\"NILAITOTAL\">)] rupiah");
}

// Three in-memory tables with named columns. addRow values are positional and must follow these
// name lists in order.
struct InvoiceData {
  report::MemoryData header{{"TANGGAL", "NOBUKTI", "PEGAWAI", "OPERATOR", "NAMA_KONTAK",
                             "ALAMAT_KIRIM", "CATATAN", "DISKON", "BIAYA", "NILAITOTAL", "BAYAR",
                             "KREDIT", "TEMPO"}};
  report::MemoryData lines{{"KODE", "NAMA", "MERK", "QTYNOTA", "SATUAN", "HARGA", "JUMLAH",
                            "DISKON2", "TOTAL", "rak"}};
  report::MemoryData code{{"keterangan"}};

  // `count` lines; line i sells i units at 1.250,4 each, 10% off.
  explicit InvoiceData(int count = 20) {
    header.addRow({QDate(2024, 8, 17), "PJ.0001.24", "BUDI", "siti", "TOKO MAKMUR JAYA",
                   "Jl. Pahlawan 12\nSurabaya", "Kirim pagi", 0.0, 15000.0, 0.0, 10000.0, 0.0,
                   QDate(2024, 9, 16)});
    // Line i has jumlah = i * 1250.4 and net = 0.9 * jumlah. For 20 lines, the jumlah total is
    // 1250.4 * 210 = 262584, and the net total is 236325.6.
    double total = 0;
    for (int i = 1; i <= count; ++i) {
      const double jumlah = i * 1250.4;
      const double net = jumlah * 0.9;
      total += net;
      lines.addRow({QStringLiteral("BRG%1").arg(i, 3, 10, QLatin1Char('0')),
                    QStringLiteral("Barang nomor %1").arg(i), "ABC", double(i), "PCS", 1250.4,
                    jumlah, "10", net, QStringLiteral("R%1").arg(i)});
    }
    code.addRow({"Faktur Penjualan"});
    // Written after the loop because both values depend on the net total. With 20 lines,
    // NILAITOTAL = 236325.6 + 15000 = 251325.6 and KREDIT = 251325.6 - 10000 = 241325.6, replacing
    // the zeros in row 0.
    header.setValue(0, "NILAITOTAL", total + 15000);
    header.setValue(0, "KREDIT", total + 15000 - 10000);
  }

  // Binds the tables by address, so this object must outlive every use of the report that reads
  // them.
  void bindTo(report::Report &rep) const {
    rep.bind("DSDATAT", &header);
    rep.bind("DSDATA", &lines);
    rep.bind("dk", &code);
  }
};

// The PDF's text as pdftotext lays it out; pages end with a form feed.
inline QString pdfText(const QString &path) {
  // Runs pdftotext with -layout and "-" so the text comes back on standard output. A timeout after
  // 30 s or a nonzero exit stops the whole test run through qFatal.
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    qFatal("pdftotext failed on %s", qPrintable(path));
  return QString::fromUtf8(p.readAllStandardOutput());
}

inline QStringList pdfPages(const QString &path) {
  // The form feed after the last page leaves a whitespace-only tail. It is dropped so the list
  // holds exactly one entry per page.
  QStringList pages = pdfText(path).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
    pages.removeLast();
  return pages;
}

} // namespace samples
