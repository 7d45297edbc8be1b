// The dashboard report of the start page, on a landscape page read at the panel's width: the
// chart of the year per month, the sales per salesperson and month, the cash and bank balances,
// the open payables and receivables (the contact marked once the credit is overdue), and the
// chart per salesperson and month on a page of its own.
#include "dataservices/udm.h"

#include "ui/report/report.h"

namespace {

// Height of one data row in page units. Column headers, group headers and footers and total lines
// are one unit taller, so a header band is 6 against a row of 5.
constexpr double RowHeight = 5;
// Display pattern shared by every amount cell and every sum line, so a column's rows and its
// totals print alike.
const QString Amount = QStringLiteral("#0,.");
const QColor Overdue(0xf8, 0xd7, 0xd4);
const QColor OverdueText(0x9b, 0x1c, 0x1c);
const QColor HeaderFill(0xe8, 0xee, 0xf6);
const QColor TotalFill(0xf3, 0xf3, 0xf3);

// One table column. x and w place it in band coordinates, and caption heads it. field names the
// dataset field shown in each row. amount makes the cell right-aligned, formats it with Amount and
// has addTotals sum it. field must point to a string: an empty one gives a header caption with no
// value cell.
struct Column {
  double x, w;
  const char *caption;
  const char *field; // empty: none
  bool amount;
};

// Builds the report expression for a dataset field: dataset DANAKAS and field saldo give
// [DANAKAS."saldo"]. markOverdue finds the contact cell by comparing against this same text, so
// both must keep building it here.
QString fieldText(const QString &dataset, const char *field) {
  return QStringLiteral("[%1.\"%2\"]").arg(dataset, QLatin1String(field));
}

// Adds a band of height 9 holding the title in bold 11-point text, 200 units wide from the left
// edge.
void heading(report::Page &page, const QString &name, const QString &title) {
  page.addBand(name, 9).addText({0, 3, 200, 6}, title).setBold().setFontSize(11);
}

// The column header and the row of a table; amounts right-aligned in the amount pattern.
void addColumns(report::DataBand &rows, const QString &dataset,
                std::initializer_list<Column> cols) {
  // The header band is taken once from the data band. Each column then adds its caption to it, and
  // its value cell to the row band, at the same x and width.
  report::Band &header = rows.header(RowHeight + 1);
  for (const Column &c : cols) {
    auto &caption = header.addText({c.x, 0, c.w, RowHeight + 1}, QString::fromUtf8(c.caption))
                        .setBold()
                        .setFill(HeaderFill)
                        .setFrame(report::FrameBottom);
    if (c.amount)
      caption.alignRight();
    // Header-only column: the caption stays and no row cell is added.
    if (!*c.field)
      continue;
    // Amount cells end with a space after the expression, as do the amount captions and the sum
    // expressions in addTotals. Right-aligned values and totals therefore stop at the same
    // distance from the column edge.
    auto &value =
        rows.addText({c.x, 0, c.w, RowHeight},
                     fieldText(dataset, c.field) + (c.amount ? QStringLiteral(" ") : QString()));
    value.setWordWrap(false);
    // Only a non-amount field named tempo gets the date pattern. In the sales table tempo is an
    // amount and is formatted as one; in the credit tables it is a date column.
    if (c.amount)
      value.alignRight().setDisplayFormat(Amount);
    else if (QLatin1String(c.field) == QLatin1String("tempo"))
      value.setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  }
}

// A line of totals: its caption, and the sums of the named amount columns over `band` (within
// the group when it is a group footer).
void addTotals(report::Band &band, const QString &caption, const QString &dataset,
               const QString &dataBand, std::initializer_list<Column> cols) {
  // The first column of the list only holds the caption; its field, even if set, is not summed.
  bool first = true;
  for (const Column &c : cols) {
    if (first) {
      band.addText({c.x, 0, c.w, RowHeight}, caption).setBold().setFill(TotalFill);
      first = false;
      continue;
    }
    // An amount column with a field gets a sum over the named data band: dataset A_PIUTANG, field
    // nilai and band DBSales give [SUM(<A_PIUTANG."nilai">,DBSales)] followed by a space. Other
    // columns get an empty cell that still takes the fill and frame, so the shaded total line runs
    // across the whole table.
    auto &t =
        band.addText({c.x, 0, c.w, RowHeight},
                     c.amount && *c.field ? QStringLiteral("[SUM(<%1.\"%2\">,%3)] ")
                                                .arg(dataset, QLatin1String(c.field), dataBand)
                                          : QString());
    t.setBold().setFill(TotalFill).setFrame(report::FrameTop);
    if (c.amount)
      t.alignRight().setDisplayFormat(Amount).setWordWrap(false);
  }
}

// Each page gets the same footer: a rule across the content width and a right-aligned 8-point page
// counter in its last 40 units.
void pageFooter(report::Page &page) {
  report::Band &foot = page.pageFooter(6);
  foot.addHLine(0.5, 0, page.contentWidth());
  foot.addText({page.contentWidth() - 40, 1, 40, 5}, QStringLiteral("[Page#] / [TotalPages#]"))
      .alignRight()
      .setFontSize(8);
}

// Every page of the dashboard is made here, so all share the A4 landscape setup and the footer.
// The page is taken from the report by index.
report::Page &landscape(report::Report &r, int index) {
  report::Page &page = r.page(index);
  page.setup() = report::PageSetup::a4Landscape();
  pageFooter(page);
  return page;
}

// The contact cell of an open credit: marked once it is overdue.
void markOverdue(report::DataBand &rows, const QString &dataset) {
  // Finds the row cell whose text is the contact expression and highlights it when jt is below
  // zero: a jt of -3 is marked, 0 is not. It must run after addColumns has added the row cells;
  // called earlier, it finds no match and marks nothing.
  for (const auto &o : rows.objects())
    if (o->kind() == report::Object::Kind::Text &&
        static_cast<report::Text &>(*o).text() == fieldText(dataset, "kontak"))
      static_cast<report::Text &>(*o).setHighlight(QStringLiteral("<%1.\"jt\"> < 0").arg(dataset),
                                                   Overdue, OverdueText, true);
}

} // namespace

// Built once and cached in m_dashboard; later calls, including the one in fillDashboardTexts,
// return the same report without rebuilding. Every dashboard query is bound under its own name
// before any band or chart refers to a dataset by name.
report::Report &TDM::dashboard() {
  if (m_dashboard)
    return *m_dashboard;
  m_dashboard = std::make_unique<report::Report>(QStringLiteral("Dashboard"));
  report::Report &r = *m_dashboard;
  for (db::Dataset *q : dashboardQueries())
    r.bind(q->name(), *q);

  // Page 1: the year per month.
  report::Page &first = landscape(r, 0);
  const double width = first.contentWidth();
  report::Band &title = first.addBand(QStringLiteral("Judul"), 14);
  // The company name cell is named PERUSAHAAN and starts empty. fillDashboardTexts fills it by
  // that name and sets the TAHUN variable used in the subtitle below.
  title.addText(QStringLiteral("PERUSAHAAN"), {0, 0, 180, 7}, QString()).setBold().setFontSize(13);
  title.addText({0, 7, 180, 6}, QStringLiteral("Penjualan, Kas, Hutang & Piutang tahun [TAHUN]"))
      .setFontSize(10);
  // The refresh stamp sits right-aligned in the last 90 units of the content width, beside the
  // subtitle.
  title
      .addText(QStringLiteral("Refresh"), {width - 90, 7, 90, 6},
               QStringLiteral("Refresh : [FormatDateTime('dd/MM/yyyy HH:mm', <Now>)]"))
      .alignRight()
      .setFontSize(8);
  // Chart band of 92 with a 90-high chart one unit down, spanning the full content width. Its
  // categories are the namabulan values of dataset AA, with four series.
  first.addBand(QStringLiteral("GrafikBulan"), 92)
      .addChart(QStringLiteral("ChartBulan"), {0, 1, width, 90})
      .setDataset(QStringLiteral("AA"))
      .setCategory(QStringLiteral("<AA.\"namabulan\">"))
      .addSeries(QStringLiteral("NILAI"), QStringLiteral("<AA.\"nilai\">"),
                 QColor(0x2f, 0x6f, 0xb5))
      .addSeries(QStringLiteral("CASH"), QStringLiteral("<AA.\"cash\">"), QColor(0x2e, 0x9e, 0x5b))
      .addSeries(QStringLiteral("JT TEMPO"), QStringLiteral("<AA.\"tempo\">"),
                 QColor(0xd0, 0x7a, 0x22))
      .addSeries(QStringLiteral("SISA TEMPO"), QStringLiteral("<AA.\"sisa\">"),
                 QColor(0xc0, 0x3b, 0x2b));

  // Page 3, under page 1: sales per month and salesperson, cash and bank, payables.
  report::Page &sales = landscape(r, 1);
  // Not starting a new page puts this content right under that of page index 0.
  sales.setStartOnNewPage(false);
  heading(sales, QStringLiteral("JudulSales"), QStringLiteral("Penjualan per Sales"));
  // The columns sit edge to edge: each x is the previous x plus its width (0+50=50, 50+45=95), and
  // the last ends at 230.
  const std::initializer_list<Column> salesColumns = {{0, 50, "SALES", "pegawai", false},
                                                      {50, 45, "Omset ", "nilai", true},
                                                      {95, 45, "Cash Masuk ", "cash", true},
                                                      {140, 45, "J. Tempo ", "tempo", true},
                                                      {185, 45, "Sisa Tempo ", "sisa", true}};
  const QString ap = QStringLiteral("A_PIUTANG");
  report::DataBand &salesRows = sales.addData(QStringLiteral("DBSales"), ap, RowHeight);
  addColumns(salesRows, ap, salesColumns);
  // Grouping by bulan gives each month a header and a footer of 6. The footer carries the month's
  // totals; the data band's own footer carries the grand total over all months.
  auto &month =
      salesRows.addGroup(QStringLiteral("<A_PIUTANG.\"bulan\">"), RowHeight + 1, RowHeight + 1);
  month.header->addText({0, 1, 100, RowHeight}, QStringLiteral("Bulan : [A_PIUTANG.\"bulan\"]"))
      .setBold();
  addTotals(*month.footer, QStringLiteral("Total"), ap, QStringLiteral("DBSales"), salesColumns);
  addTotals(salesRows.footer(RowHeight + 1), QStringLiteral("Grand Total"), ap,
            QStringLiteral("DBSales"), salesColumns);

  heading(sales, QStringLiteral("JudulKas"), QStringLiteral("Saldo Kas & Bank"));
  // Three columns ending at 95+45=140; only saldo is summed.
  const std::initializer_list<Column> cashColumns = {{0, 25, "KODE", "kode", false},
                                                     {25, 70, "REKENING", "akun", false},
                                                     {95, 45, "SALDO ", "saldo", true}};
  const QString dk = QStringLiteral("DANAKAS");
  report::DataBand &cashRows = sales.addData(QStringLiteral("DBKas"), dk, RowHeight);
  addColumns(cashRows, dk, cashColumns);
  addTotals(cashRows.footer(RowHeight + 1), QStringLiteral("Total"), dk, QStringLiteral("DBKas"),
            cashColumns);

  // Shared by payables and receivables and ending at 238+20=258. tempo is a date column here, and
  // HARI is an amount column, so addTotals sums it like the money columns.
  const std::initializer_list<Column> creditColumns = {
      {0, 50, "KONTAK", "kontak", false}, {50, 40, "NO. TRANSAKSI", "notrans", false},
      {90, 40, "NILAI ", "nilai", true},  {130, 40, "PELUNASAN ", "pelunasan", true},
      {170, 40, "SALDO ", "saldo", true}, {210, 28, "TEMPO", "tempo", false},
      {238, 20, "HARI ", "jt", true}};
  heading(sales, QStringLiteral("JudulHutang"), QStringLiteral("Hutang Belum Lunas"));
  const QString dh = QStringLiteral("DATAHUTANG");
  report::DataBand &payables = sales.addData(QStringLiteral("DBHutang"), dh, RowHeight);
  addColumns(payables, dh, creditColumns);
  markOverdue(payables, dh);
  // A footer height of 0 gives each account a header only. The sole payable total is the data band
  // footer added below.
  auto &account = payables.addGroup(QStringLiteral("<DATAHUTANG.\"akun\">"), RowHeight + 1, 0);
  account.header->addText({0, 1, 150, RowHeight}, QStringLiteral("[DATAHUTANG.\"akun\"]"))
      .setBold();
  addTotals(payables.footer(RowHeight + 1), QStringLiteral("TOTAL"), dh, QStringLiteral("DBHutang"),
            creditColumns);

  // Page 4, under page 3: receivables per salesperson.
  report::Page &receivables = landscape(r, 2);
  receivables.setStartOnNewPage(false);
  heading(receivables, QStringLiteral("JudulPiutang"),
          QStringLiteral("Piutang Belum Lunas per Sales"));
  const QString dp = QStringLiteral("DATAPIUTANG");
  report::DataBand &open = receivables.addData(QStringLiteral("DBPiutang"), dp, RowHeight);
  addColumns(open, dp, creditColumns);
  markOverdue(open, dp);
  auto &employee =
      open.addGroup(QStringLiteral("<DATAPIUTANG.\"pegawai\">"), RowHeight + 1, RowHeight + 1);
  employee.header
      ->addText({0, 1, 100, RowHeight}, QStringLiteral("Sales : [DATAPIUTANG.\"pegawai\"]"))
      .setBold();
  addTotals(*employee.footer, QStringLiteral("TOTAL"), dp, QStringLiteral("DBPiutang"),
            creditColumns);
  addTotals(open.footer(RowHeight + 1), QStringLiteral("Grand Total"), dp,
            QStringLiteral("DBPiutang"), creditColumns);

  // Page 2: sales and cash per salesperson and month.
  report::Page &perSales = landscape(r, 3);
  heading(perSales, QStringLiteral("JudulGrafikSales"),
          QStringLiteral("Omset & Cash per Sales / Bulan"));
  // A taller chart band of 170 with a 168-high chart. Its categories come from the cap field of
  // CC, with two series.
  perSales.addBand(QStringLiteral("GrafikSales"), 170)
      .addChart(QStringLiteral("ChartSales"), {0, 1, perSales.contentWidth(), 168})
      .setDataset(QStringLiteral("CC"))
      .setCategory(QStringLiteral("<CC.\"cap\">"))
      .addSeries(QStringLiteral("NILAI"), QStringLiteral("<CC.\"nilai\">"),
                 QColor(0x2f, 0x6f, 0xb5))
      .addSeries(QStringLiteral("CASH"), QStringLiteral("<CC.\"cash\">"), QColor(0x2e, 0x9e, 0x5b));
  // The preview opens zoomed to the page width.
  r.output().zoom = report::PreviewZoom::PageWidth;
  return r;
}

// Calls dashboard() first, so it also builds the report if that has not happened yet. The year
// comes from reportDate when it is valid, otherwise from today's date; in either case TAHUN holds
// that year as a number in text.
void TDM::fillDashboardTexts() {
  report::Report &r = dashboard();
  r.setText(QStringLiteral("PERUSAHAAN"), companyName());
  const QDate date = reportDate().isValid() ? reportDate() : QDate::currentDate();
  r.setVariable(QStringLiteral("TAHUN"), QString::number(date.year()));
}
