// The report engine on a long document (5,000 lines of a sales list, ten texts a line) against
// raw baselines measured in the same run. Prints one line per figure.
#include "common/displayformat.h"
#include "ui/report/report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace report;

namespace {

// The figure labels say 5,000 lines, so they change along with this count.
constexpr int kLines = 5000;
// One text line at six lines per inch, in millimetres: 25.4 / 6 ≈ 4.233 mm, the height of each
// row, header and footer, with the page header two of them.
constexpr double L = 25.4 / 6;

// Runs fn the given number of times and keeps the fastest wall time in milliseconds; the 1e300
// start makes the first run always replace it.
double bestOf(int runs, const std::function<void()> &fn) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    fn();
    best = std::min(best, timer.nsecsElapsed() / 1e6);
  }
  return best;
}

// For example, 12.0 ms against a 4.0 ms baseline prints a ratio of 3.00x.
void figure(const char *name, double ours, double baseline, const char *baselineName) {
  std::printf("%-40s %8.1f ms  %5.2fx %s (%.1f ms)\n", name, ours, ours / baseline, baselineName,
              baseline);
}

// Position and width in the same units as the band's text boxes; a null field makes the running
// line-number column, and number right-aligns the cell and formats it as a number in the baseline.
struct Column {
  double x, w;
  const char *field;
  bool number;
};
// Each x is the previous x plus its width (0+8=8, 8+22=30, …), so the ten cells tile the row up to
// 166+20=186, the width of the header text.
const Column kColumns[] = {{0, 8, nullptr, true},     {8, 22, "KODE", false},
                           {30, 44, "NAMA", false},   {74, 16, "MERK", false},
                           {90, 10, "QTY", true},     {100, 14, "SATUAN", false},
                           {114, 18, "HARGA", true},  {132, 20, "JUMLAH", true},
                           {152, 14, "DISKON", false}, {166, 20, "TOTAL", true}};

} // namespace

int main(int argc, char *argv[]) {
  // Without a display platform set, offscreen lets the benchmark run with no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;

  // QTY is i % 50, so every fiftieth row has zero quantity and totals.
  MemoryData lines({"KODE", "NAMA", "MERK", "QTY", "SATUAN", "HARGA", "JUMLAH", "DISKON", "TOTAL"});
  for (int i = 1; i <= kLines; ++i)
    lines.addRow({QStringLiteral("BRG%1").arg(i), QStringLiteral("Barang nomor %1").arg(i), "ABC",
                  double(i % 50), "PCS", 1250.4 + i, (1250.4 + i) * (i % 50), "10",
                  (1250.4 + i) * (i % 50) * 0.9});

  Report rep("list");
  rep.setFont(QFont("DejaVu Sans", 8));
  Page &page = rep.page();
  page.setSize(210, 297).setMargins(8, 8, 14, 5);
  page.pageHeader(2 * L).addText({0, 0, 186, L}, "DAFTAR PENJUALAN [Page#] / [TotalPages#]");
  DataBand &rows = page.addData("MasterData1", "D", L);
  rows.header(L).addText({0, 0, 186, L}, "No. KODE NAMA MERK Qty SATUAN HARGA JUMLAH POT TOTAL");
  for (const Column &c : kColumns) {
    // The field columns read [D."FIELD"] from the bound data; the line-number column uses [Line#].
    Text &t = rows.addText({c.x, 0, c.w, L}, c.field ? QStringLiteral("[D.\"%1\"]").arg(c.field)
                                                     : QStringLiteral("[Line#]"));
    // The same "#0,.#" pattern as the baseline's formatFloat, so both sides format the same
    // values.
    t.setWordWrap(false).setDisplayFormat("#0,.#");
    if (c.number)
      t.alignRight();
  }
  page.pageFooter(L).addText({0, 0, 186, L}, "jumlah [SUM(<D.\"TOTAL\">,MasterData1)]");
  // Binding alias D to the rows before prepare() gives the band's D expressions their data.
  rep.bind("D", &lines);

  // Baseline for the layout: the same cells read and formatted in a plain loop.
  QStringList cells;
  // Visits the same 5,000 × 10 cells the layout fills: row number, formatted number or plain
  // string.
  const double layoutBase = bestOf(3, [&] {
    cells.clear();
    for (int r = 0; r < lines.rowCount(); ++r)
      for (const Column &c : kColumns) {
        if (!c.field)
          cells.append(QString::number(r + 1));
        else if (c.number)
          cells.append(formatFloat(QStringLiteral("#0,.#"), lines.value(r, c.field).toDouble()));
        else
          cells.append(lines.value(r, c.field).toString());
      }
  });
  PreparedReport prepared;
  // prepared keeps the last run's pages, which the PDF and text measurements both use.
  const double layout = bestOf(3, [&] { prepared = rep.prepare(); });
  figure("layout, 5,000 lines (two passes)", layout, layoutBase, "read and format in a loop");

  // Baseline for PDF: the same texts drawn straight onto a PDF writer.
  const double pdfBase = bestOf(2, [&] {
    QPdfWriter writer(dir.filePath("raw.pdf"));
    writer.setResolution(600);
    QPainter painter(&writer);
    painter.setFont(rep.font());
    // Millimetres to 600-dpi device units, about 23.62 per mm, so an item 10 mm from the edge
    // lands near unit 236.
    const double k = 600 / 25.4;
    for (size_t p = 0; p < prepared.pages.size(); ++p) {
      // The writer already has a first page, so a new page is only started before the second and
      // later ones.
      if (p)
        writer.newPage();
      for (const PlacedItem &item : prepared.pages[p].items)
        painter.drawText(QRectF(item.rect.topLeft() * k, item.rect.size() * k), int(item.alignment),
                         item.text);
    }
  });
  const double pdf = bestOf(2, [&] { writePdf(prepared, dir.filePath("report.pdf")); });
  figure("PDF of the prepared pages", pdf, pdfBase, "drawText of the same texts");

  // Baseline for the dot-matrix text: the same texts appended to one buffer.
  const double textBase = bestOf(3, [&] {
    QByteArray out;
    for (const PlacedPage &p : prepared.pages)
      for (const PlacedItem &item : p.items)
        out += item.text.toLatin1() + ' ';
  });
  const double text = bestOf(3, [&] { dotMatrixText(prepared, {12, false}); });
  figure("dot-matrix text of the prepared pages", text, textBase, "append the same texts");
  std::printf("(%d pages)\n", prepared.pageCount());
  return 0;
}
