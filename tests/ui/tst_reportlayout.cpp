// Banded reports printed to PDF and read back as text: what the operator finds on paper.
#include "reportsamples.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace report;
using samples::L;

namespace {

// Rows 10 mm high on a 100 mm page with a 10 mm page header, column header and page footer:
// five rows to a page.
void declareTallRows(Report &rep, const QString &dataset) {
  // 100 mm page height minus 10 + 10 mm margins leaves 80 mm. Subtracting the page header, column
  // header and page footer (10 mm each) leaves 50 mm, which fits five 10 mm rows.
  Page &page = rep.page();
  page.setSize(150, 100).setMargins(10, 10, 10, 10);
  // The header uses TotalPages#, so the page count has to be known when each page header is
  // filled.
  page.pageHeader(10).addText({0, 0, 130, 10}, "DAFTAR [Page#] / [TotalPages#]");
  DataBand &rows = page.addData("MasterData1", dataset, 10);
  rows.header(10).addText({0, 0, 60, 10}, "KOLOM NILAI");
  rows.addText({0, 0, 60, 10}, "baris [Line#]: [" + dataset + ".\"NILAI\"]");
  // The subtotal is a running SUM over MasterData1, repeated in every page footer.
  page.pageFooter(10).addText({0, 0, 130, 10},
                              "subtotal [SUM(<" + dataset + ".\"NILAI\">,MasterData1)]");
}

// NILAI runs from 1 to count, and QTYNOTA is i % 3, so every third row (3, 6, 9, …) has quantity
// 0.
MemoryData numbers(int count) {
  MemoryData data({"NILAI", "QTYNOTA"});
  for (int i = 1; i <= count; ++i)
    data.addRow({double(i), double(i % 3)});
  return data;
}

} // namespace

class ReportLayoutTest : public QObject {
  Q_OBJECT

  QTemporaryDir m_dir;

  // Where a test's PDF goes; TOKORIA_REPORT_KEEP names a folder that keeps them to look at.
  QString pdfPath(const QString &name) const {
    const QString keep = qEnvironmentVariable("TOKORIA_REPORT_KEEP");
    return (keep.isEmpty() ? m_dir.path() : keep) + QLatin1Char('/') + name + QStringLiteral(".pdf");
  }

  // Same as pdfPath plus saving; a save failure aborts the run with the report's name and the
  // error.
  QStringList printed(const Report &rep, const QString &name) {
    const QString path = pdfPath(name);
    QString error;
    if (!rep.savePdf(path, &error))
      qFatal("saving %s failed: %s", qPrintable(name), qPrintable(error));
    return samples::pdfPages(path);
  }

private Q_SLOTS:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia)); }

  void invoiceRepeatsColumnHeadAndNumbersPages() {
    Report rep("rep");
    samples::declareInvoice(rep);
    samples::InvoiceData data(20);
    data.bindTo(rep);
    rep.setText("PERUSAHAAN", "TOKO SUMBER REJEKI");
    const QStringList pages = printed(rep, "invoice");
    // With 20 invoice lines, the invoice takes two pages, and each page must repeat the head, the
    // column titles and "page / 2".
    QCOMPARE(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
      const QString &page = pages[i];
      QVERIFY2(page.contains("TOKO SUMBER REJEKI"), qPrintable(page));
      QVERIFY(page.contains("FAKTUR PENJUALAN"));
      QVERIFY(page.contains(QRegularExpression("No\\.\\s+KODE BARANG\\s+NAMA BARANG\\s+MERK\\s+Qty")));
      QVERIFY2(page.contains(QRegularExpression(QStringLiteral("%1\\s*/\\s*2").arg(i + 1))),
               qPrintable(page));
      QVERIFY(page.contains(": Sab,17/08/2024"));
      QVERIFY(page.contains(": SITI"));
      QVERIFY(page.contains("Hormat kami,"));
    }
    // Every line once, in order, numbered through the pages.
    const QString all = pages.join(QString());
    int last = -1;
    for (int i = 1; i <= 20; ++i) {
      // Each line number is followed by its code in the form "BRG" plus three digits; the \b keeps
      // "1" from matching inside "11". The offset must grow from one line to the next, which
      // proves the order is kept.
      const QRegularExpression line(QStringLiteral("\\b%1\\s+BRG%2\\b").arg(i).arg(i, 3, 10, QLatin1Char('0')));
      QCOMPARE(all.count(line), 1);
      const int at = int(all.indexOf(line));
      QVERIFY(at > last);
      last = at;
    }
  }

  void patternsUseIndonesianSeparators() {
    Report rep("rep");
    samples::declareInvoice(rep);
    samples::InvoiceData data(3);
    data.bindTo(rep);
    // Replacing STOTAL's text gives the sum a trailing blank, like the other amounts on the
    // invoice.
    rep.setText("STOTAL", "[SUM(<DSDATA.\"TOTAL\">,MasterData1)] ");
    const QString page = printed(rep, "patterns").value(0);
    // 3 x 1.250,4 = 3.751,2, less 10% = 3.376,08, shown "#0,.#"
    QVERIFY2(page.contains(QRegularExpression(
                 "\\b3\\s+BRG003\\s+Barang nomor 3\\s+ABC\\s+3\\s+PCS\\s+1\\.250,4\\s+3\\.751,2\\s+10\\s+3\\.376,1")),
             qPrintable(page));
    // The lines' sum (1+2+3) x 1.125,36 = 6.752,16 under the TOTAL column.
    QVERIFY2(page.contains(QRegularExpression("\\b6\\.752,2\\b")), qPrintable(page));
    // The results, zeros hidden: no discount value, cost 15.000, total 21.752,2.
    QVERIFY(page.contains(QRegularExpression("BIAYA :\\s+15\\.000\\b")));
    QVERIFY(page.contains(QRegularExpression("TOTAL :\\s+21\\.752,2\\b")));
    // The hidden zero leaves the label followed directly by the end of the line.
    QVERIFY(page.contains(QRegularExpression("DISKON :\\s*\\n")));
  }

  // A page footer's total counts the rows printed so far: the last page carries the whole.
  void pageFooterTotalsRunToTheEndOfEachPage() {
    Report rep("list");
    MemoryData data = numbers(12);
    declareTallRows(rep, "DATA");
    rep.bind("DATA", &data);
    const QStringList pages = printed(rep, "running");
    // Twelve rows at five per page give pages of 5, 5 and 2 rows. The running subtotals are 1..5 =
    // 15, 1..10 = 55 and 1..12 = 78, each at the end of its page's text.
    QCOMPARE(pages.size(), 3);
    const int expected[] = {1 + 2 + 3 + 4 + 5, 55, 78};
    for (int i = 0; i < 3; ++i) {
      QVERIFY2(pages[i].contains(QStringLiteral("DAFTAR %1 / 3").arg(i + 1)), qPrintable(pages[i]));
      QVERIFY(pages[i].contains("KOLOM NILAI"));
      QVERIFY2(pages[i].contains(QRegularExpression(QStringLiteral("subtotal %1\\s*$").arg(expected[i]))),
               qPrintable(pages[i]));
    }
    // Row 6 is the first row of the second page.
    QVERIFY(pages[1].contains("baris 6: 6"));
    QVERIFY(!pages[0].contains("baris 6: 6"));
  }

  void filteredDatasetPrintsOnlyItsRows() {
    Report rep("list");
    MemoryData data = numbers(9);
    // Keeps only the rows whose QTYNOTA is not zero.
    data.setFilter([](const MemoryData::Row &row) { return row("QTYNOTA").toDouble() != 0; });
    declareTallRows(rep, "DSDATA");
    rep.bind("DSDATA", &data);
    const QString all = printed(rep, "filtered").join(QString());
    const QStringList lines = all.split('\n').filter(QRegularExpression("^\\s*baris"));
    QCOMPARE(lines.size(), 6); // 3, 6 and 9 have quantity 0
    // Line# counts printed rows only: the fourth value is printed as row 3.
    QVERIFY(all.contains("baris 3: 4"));
    // None of the values 3, 6 or 9 is printed after a ": ".
    QVERIFY(!all.contains(QRegularExpression(": [369]\\b")));
    QVERIFY(all.contains("subtotal 27")); // 1+2+4+5+7+8
    // Switching the filter off prints every row again.
    data.clearFilter();
    // The dataset is bound by pointer, so clearing its filter affects the next print: 1..9 = 45.
    QVERIFY(printed(rep, "unfiltered").join(QString()).contains("subtotal 45"));
  }

  // What a window writes into its template stays for the next print.
  void namedObjectChangedOnceKeepsItsText() {
    Report rep("rep");
    samples::declareInvoice(rep);
    samples::InvoiceData data(2);
    data.bindTo(rep);
    QVERIFY(rep.setText("ldiskon", " DISKON"));
    QVERIFY(rep.setText("MTOTAL", "[DSDATA.\"TOTAL\"] "));
    rep.findText("LHASIL")->setLine(6, "SISA :");
    rep.findText("MHASIL")->setLine(5, "-");
    // setText returns false and changes nothing when no object has that name.
    QVERIFY(!rep.setText("TIDAKADA", "x")); // a name the template lacks changes nothing
    const QString first = printed(rep, "first").value(0);
    const QString second = printed(rep, "second").value(0);
    for (const QString &page : {first, second}) {
      QVERIFY2(page.contains(QRegularExpression("JUMLAH\\s+DISKON\\s+TOTAL")), qPrintable(page));
      QVERIFY(page.contains(QRegularExpression("JATUH TEMPO :\\s+-")));
      QVERIFY(page.contains("SISA :"));
    }
    // The second print matches the first, so printing neither undoes nor repeats the changes made
    // before it.
    QCOMPARE(second, first);
  }

  void groupFooterSumsItsGroup() {
    Report rep("Rep1");
    MemoryData cash({"DEVISI", "TANGGAL", "URAIAN", "DEBIT", "KREDIT"});
    const QDate day(2024, 8, 17);
    // Null DEBIT and KREDIT cells count as zero. ANDI: 100.000 + 250.000 debit and 50.000 kredit.
    // BUDI: 1.000.000,5 rounds to 1.000.001 under "#0,.". CICI: 2.500 debit and 7.500 kredit.
    cash.addRow({"ANDI", day, "setoran 1", 100000.0, QVariant()});
    cash.addRow({"ANDI", day, "setoran 2", 250000.0, 50000.0});
    cash.addRow({"BUDI", day, "setoran 3", 1000000.5, QVariant()});
    cash.addRow({"CICI", day, "setoran 4", QVariant(), 7500.0});
    cash.addRow({"CICI", day, "setoran 5", 2500.0, QVariant()});
    rep.bind("FRKASDEVISI", &cash);
    Page &page = rep.page();
    page.setSize(210, 297).setMargins(10, 10, 10, 10);
    DataBand &rows = page.addData("MasterData1", "FRKASDEVISI", 6);
    rows.addText({0, 0, 10, 6}, "[Line#]").alignRight();
    rows.addText({12, 0, 60, 6}, "[FRKASDEVISI.\"URAIAN\"]");
    rows.addText({80, 0, 40, 6}, "[FRKASDEVISI.\"DEBIT\"]").alignRight().setDisplayFormat("#0,.");
    // Groups change when DEVISI changes. The SUM and COUNT over MasterData1 in the group footer
    // restart for each group, as the per-group expectations show.
    DataBand::Group &group = rows.addGroup("<FRKASDEVISI.\"DEVISI\">", 6, 6);
    group.header->addText({0, 0, 100, 6}, "Devisi [FRKASDEVISI.\"DEVISI\"]");
    group.footer->addText({0, 0, 190, 6},
                          "jumlah [FRKASDEVISI.\"DEVISI\"] debit [SUM(<FRKASDEVISI.\"DEBIT\">,MasterData1)] "
                          "kredit [SUM(<FRKASDEVISI.\"KREDIT\">,MasterData1)] baris [COUNT(MasterData1)]")
        .setDisplayFormat("#0,.");
    // Across all rows, debits of 1.352.500,5 minus credits of 57.500 give 1.295.000,5, shown by
    // "#,0.00" as "1.295.000,50".
    page.addBand("Summary", 6).addText({0, 0, 190, 6},
                                       "semua [SUM(<FRKASDEVISI.\"DEBIT\">-<FRKASDEVISI.\"KREDIT\">,MasterData1)]")
        .setDisplayFormat("#,0.00");

    const QString page1 = printed(rep, "groups").value(0);
    QVERIFY2(page1.contains("jumlah ANDI debit 350.000 kredit 50.000 baris 2"), qPrintable(page1));
    QVERIFY(page1.contains("jumlah BUDI debit 1.000.001 kredit 0 baris 1"));
    QVERIFY(page1.contains("jumlah CICI debit 2.500 kredit 7.500 baris 2"));
    QVERIFY(page1.contains("semua 1.295.000,50"));
    // Line numbers start again in each group.
    QVERIFY(page1.contains(QRegularExpression("Devisi CICI\\s+1\\s+setoran 4\\s+2\\s+setoran 5")));

    // The same report is printed again with each group starting a new page, which gives one page
    // per division.
    group.startNewPage = true;
    const QStringList pages = printed(rep, "grouppages");
    QCOMPARE(pages.size(), 3);
    QVERIFY(pages[1].contains("Devisi BUDI") && !pages[1].contains("ANDI"));
  }

  // A statement of a contact without open credit still prints its head and zero totals.
  void emptyDatasetPrintsHeadAndZeroTotals() {
    Report rep("REP");
    // A bound dataset with no rows still prints the page header, the column header and the footer
    // total 0 on a single page, "1 / 1".
    MemoryData none({"NILAI", "QTYNOTA"});
    declareTallRows(rep, "FRDATA");
    rep.bind("FRDATA", &none);
    const QStringList pages = printed(rep, "empty");
    QCOMPARE(pages.size(), 1);
    QVERIFY(pages[0].contains("KOLOM NILAI"));
    QVERIFY(pages[0].contains("subtotal 0"));
    QVERIFY(pages[0].contains("DAFTAR 1 / 1"));
  }

  // A template mistake stops the print with the object's name instead of printing blanks.
  void brokenTemplateIsReportedNotPrinted_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The error must contain both the case's message fragment and the name of the failing object,
    // "MSALAH".
    QTest::newRow("unknown field") << "[DSDATA.\"TIDAKADA\"]" << "no field \"TIDAKADA\"";
    QTest::newRow("unbound dataset") << "[DSLAIN.\"NILAI\"]" << "DSLAIN is not bound";
    QTest::newRow("unknown band") << "[SUM(<DSDATA.\"NILAI\">,MasterData9)]" << "MasterData9";
    QTest::newRow("syntax") << "[FormatFloat('#0,.#', <DSDATA.\"NILAI\">]" << "')' expected";
    QTest::newRow("unclosed") << "[DSDATA.\"NILAI\"" << "unclosed '['";
    QTest::newRow("unknown name") << "[Halaman#]" << "unknown name Halaman#";
    // A leading '!' marks the case as a highlight condition; an aggregate inside a highlight is
    // refused.
    QTest::newRow("total in a highlight") << "!<DSDATA.\"NILAI\"> > SUM(<DSDATA.\"NILAI\">,MasterData1)"
                                          << "can only stand in a text";
  }
  void brokenTemplateIsReportedNotPrinted() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    Report rep("rep");
    MemoryData data = numbers(2);
    declareTallRows(rep, "DSDATA");
    rep.bind("DSDATA", &data);
    Text &wrong = rep.page().pageFooterBand()->addText("MSALAH", {60, 0, 60, 10}, text);
    // For highlight cases, the object prints a plain "x" and the rest of the case after the '!'
    // becomes its highlight condition.
    if (text.startsWith('!')) // a condition of the object's highlight
      wrong.setText("x").setHighlight(text.mid(1), Qt::red);
    const QString path = pdfPath("broken");
    // Removing the old file first means the check that no file exists really proves that the
    // failed save wrote nothing.
    QFile::remove(path);
    QString error;
    QVERIFY(!rep.savePdf(path, &error));
    QVERIFY2(error.contains(message) && error.contains("MSALAH"), qPrintable(error));
    QVERIFY(!QFile::exists(path));
  }

  void stretchingTextPushesTheNextRowDown() {
    Report rep("rep");
    MemoryData data({"NAMA"});
    data.addRow({"pendek"});
    data.addRow({"nama barang yang sangat panjang sekali sehingga perlu tiga baris atau lebih"});
    data.addRow({"sesudahnya"});
    rep.bind("D", &data);
    Page &page = rep.page();
    page.setSize(100, 100).setMargins(5, 5, 5, 5);
    // A 40 mm wide, 5 mm high text that may grow with its content.
    page.addData("MasterData1", "D", 5).addText({0, 0, 40, 5}, "[D.\"NAMA\"]").setStretch();
    const PreparedReport out = rep.prepare();
    const auto &items = out.pages.at(0).items;
    // One item per row; the long name is taller than two rows, and the next row starts at or below
    // its bottom, with 0.01 mm tolerance.
    QCOMPARE(int(items.size()), 3);
    QVERIFY(items[1].rect.height() > 10);
    QVERIFY(items[2].rect.top() >= items[1].rect.bottom() - 0.01);
    const QString text = printed(rep, "stretch").value(0);
    QVERIFY(text.contains("lebih"));
  }

  // Every other row shaded (transfer notes); a contact past its due date highlighted.
  void stripesAndHighlights() {
    Report rep("rep");
    MemoryData data({"KONTAK", "JT"});
    data.addRow({"ANDI", 0.0});
    data.addRow({"BUDI", -3.0});
    data.addRow({"CICI", 5.0});
    data.addRow({"DEDI", -1.0});
    rep.bind("DATAPIUTANG", &data);
    Page &page = rep.page();
    page.setSize(100, 100).setMargins(5, 5, 5, 5);
    DataBand &rows = page.addData("MasterData1", "DATAPIUTANG", 5);
    // Items with empty text are stripe rectangles. Each one comes just before the text of the row
    // it shades: the second and fourth rows, at tops 10 and 20 on a page with a 5 mm top margin
    // and 5 mm rows.
    rows.setStripe(QColor(230, 230, 230));
    rows.addText({0, 0, 40, 5}, "[DATAPIUTANG.\"KONTAK\"]")
        .setHighlight("<DATAPIUTANG.\"JT\"> < 0", QColor(255, 200, 200), Qt::red, true);
    QStringList marks;
    for (const PlacedItem &item : rep.prepare().pages.at(0).items) {
      if (item.text.isEmpty()) {
        marks << QStringLiteral("stripe@%1").arg(item.rect.top());
        continue;
      }
      marks << item.text + (item.fill.isValid() ? "!" : "") + (item.font.bold() ? "b" : "");
    }
    QCOMPARE(marks, QStringList({"ANDI", "stripe@10", "BUDI!b", "CICI", "stripe@20", "DEDI!b"}));
  }

  // The daily cash report: two lists on its first page, a second page, and a chart.
  void pagesBandsAndChartsFollowTheDesign() {
    Report rep("Rep1");
    MemoryData book({"URAIAN", "DEBIT"}), spend({"URAIAN", "KREDIT"}), months({"bulan", "nilai", "cash"});
    book.addRow({"SALDO AWAL", 500.0});
    spend.addRow({"beli bensin", 75.0});
    months.addRow({"Jan", 1000.0, 600.0});
    months.addRow({"Feb", 1500.0, 900.0});
    rep.bind("FRKAS", &book);
    rep.bind("FRKASKECIL", &spend);
    rep.bind("AA", &months);
    // The variable is used as [periode] in the page header.
    rep.setVariable("periode", "Periode : Sabtu, 17/08/2024");

    Page &first = rep.page();
    first.setSize(210, 297).setMargins(10, 10, 10, 10);
    first.pageHeader(8).addText({0, 0, 190, 8}, "Laporan Buku Kas [periode]");
    DataBand &cashBook = first.addData("MasterData1", "FRKAS", 6);
    cashBook.header(6).addText({0, 0, 100, 6}, "Buku Kas Kecil");
    cashBook.addText({0, 0, 100, 6}, "[FRKAS.\"URAIAN\"] [FRKAS.\"DEBIT\"]");
    cashBook.footer(6).addText({0, 0, 100, 6}, " TOTAL debit [SUM(<FRKAS.\"DEBIT\">,MasterData1)]");
    // A second data band on the same page, printed after the first band's footer.
    DataBand &spending = first.addData("MasterData2", "FRKASKECIL", 6);
    spending.header(6).addText({0, 0, 100, 6}, "Rincian Pengeluaran Kas");
    spending.addText({0, 0, 100, 6}, "[FRKASKECIL.\"URAIAN\"] [FRKASKECIL.\"KREDIT\"]");
    spending.footer(6).addText({0, 0, 100, 6}, " TOTAL kredit [SUM(<FRKASKECIL.\"KREDIT\">,MasterData2)]");

    // A landscape second page holding only the chart band.
    Page &second = rep.addPage();
    second.setSize(297, 210).setMargins(10, 10, 10, 10);
    second.addBand("Grafik", 120)
        .addChart("Chart1", {0, 0, 200, 110})
        .setDataset("AA")
        .setCategory("<AA.\"bulan\">")
        .addSeries("NILAI", "<AA.\"nilai\">", Qt::darkBlue)
        .addSeries("CASH", "<AA.\"cash\">", Qt::darkGreen);

    const QString path = pdfPath("pages");
    QVERIFY(rep.savePdf(path));
    const QStringList pages = samples::pdfPages(path);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[0].contains("Laporan Buku Kas Periode : Sabtu, 17/08/2024"));
    QVERIFY(pages[0].indexOf("Buku Kas Kecil") < pages[0].indexOf("SALDO AWAL 500"));
    QVERIFY(pages[0].indexOf(" TOTAL debit 500") < pages[0].indexOf("Rincian Pengeluaran Kas"));
    QVERIFY(pages[0].contains("TOTAL kredit 75"));
    // The chart's categories and series names are drawn on the second, landscape page.
    for (const char *label : {"Jan", "Feb", "NILAI", "CASH"})
      QVERIFY2(pages[1].contains(label), label);
    const PreparedReport prepared = rep.prepare();
    QCOMPARE(prepared.pages[1].size, QSizeF(297, 210));
    // The chart is the first item of the second page; its second series holds the "cash" column in
    // row order.
    const PlacedItem &chart = prepared.pages[1].items.at(0);
    QCOMPARE(chart.kind, PlacedItem::Chart);
    QCOMPARE(chart.chart->series.at(1).values, (std::vector<double>{600, 900}));
  }
};

QTEST_MAIN(ReportLayoutTest)
#include "tst_reportlayout.moc"
