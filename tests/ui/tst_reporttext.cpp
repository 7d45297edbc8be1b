// The dot-matrix output of a half-page form: the printer's own characters on a grid of the
// paper, with the ESC/P codes for pitch and page length.
#include "reportsamples.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

class ReportTextTest : public QObject {
  Q_OBJECT

  static void prepareInvoice(Report &rep, const samples::InvoiceData &data) {
    samples::declareInvoice(rep);
    data.bindTo(rep);
    rep.setText("PERUSAHAAN", "TOKO SUMBER REJEKI");
    rep.setText("STOTAL", "[SUM(<DSDATA.\"TOTAL\">,MasterData1)] ");
  }

private Q_SLOTS:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia)); }

  void halfPageFormFitsThePaper_data() {
    QTest::addColumn<int>("cpi");
    QTest::addColumn<bool>("condensed");
    QTest::addColumn<int>("columns"); // 208 mm at the pitch
    QTest::newRow("10 cpi") << 10 << false << 81;
    QTest::newRow("12 cpi") << 12 << false << 98;
    QTest::newRow("10 cpi condensed") << 10 << true << 140;
    QTest::newRow("12 cpi condensed") << 12 << true << 163;
  }
  void halfPageFormFitsThePaper() {
    QFETCH(int, cpi);
    QFETCH(bool, condensed);
    QFETCH(int, columns);
    Report rep("rep");
    samples::InvoiceData data(20);
    prepareInvoice(rep, data);
    const PreparedReport pages = rep.prepare();
    const QStringList text = textPages(pages, {cpi, condensed});
    QCOMPARE(text.size(), pages.pageCount());
    QString all;
    for (const QString &page : text) {
      const QStringList lines = page.split('\n');
      QVERIFY(lines.size() <= 33); // 140 mm at six lines an inch
      for (const QString &line : lines)
        QVERIFY2(line.size() <= columns, qPrintable(line));
      all += page + '\n';
    }
    // The same texts as on the graphic pages.
    for (const char *t : {"TOKO SUMBER REJEKI", "FAKTUR PENJUALAN", "1 / 2", "2 / 2", "PJ.0001.24",
                          "TOKO MAKMUR JAYA", "Hormat kami,", "Penerima,", "KREDIT :"})
      QVERIFY2(all.contains(t), t);
    for (int i = 1; i <= 20; ++i)
      QCOMPARE(all.count(QStringLiteral("BRG%1").arg(i, 3, 10, QLatin1Char('0'))), 1);
    QVERIFY(all.contains(QRegularExpression("BIAYA :\\s+15\\.000")));
  }

  // Amounts end at their column's right edge on every row, as printed columns must.
  void amountsLineUpOnTheRight() {
    Report rep("rep");
    samples::InvoiceData data(11);
    prepareInvoice(rep, data);
    const QStringList lines = textPages(rep.prepare(), {12, false}).value(0).split('\n');
    int end = -1;
    int rows = 0;
    for (const QString &line : lines) {
      if (!line.contains(QRegularExpression("BRG0\\d\\d")))
        continue;
      ++rows;
      // 1.125,4 x line number: the TOTAL column ends the line
      QVERIFY2(line.contains(QRegularExpression("\\d$")), qPrintable(line));
      if (end < 0)
        end = int(line.size());
      QCOMPARE(int(line.size()), end);
    }
    QCOMPARE(rows, 11);
    // 166 + 20 mm from the left margin of 8 mm, less the trailing blank of the text
    QCOMPARE(end, int(std::lround((8 + 186) * 12 / 25.4)) - 1);
  }

  // On the printer's grid a value wider than its cell spills into blank neighbours; an amount
  // with no room prints as stars, never cut to a smaller number.
  void anAmountIsNeverPrintedCut() {
    Report rep("rep");
    MemoryData data({"KODE", "TOTAL"});
    data.addRow({"A", 1234567.5});
    rep.bind("D", &data);
    Page &page = rep.page();
    page.setSize(208, 140).setMargins(0, 0, 0, 0);
    const double L = samples::L;
    DataBand &rows = page.addData("MasterData1", "D", 3 * L);
    // 10 cpi: 2.54 mm a character; the total cell holds 5 characters
    rows.addText({0, 0, 25.4, L}, "[D.\"KODE\"]");
    rows.addText({25.4, 0, 12.7, L}, "[D.\"TOTAL\"] ").alignRight().setDisplayFormat("#0,.#");
    rows.addText({0, L, 35.56, L}, "XXXXXXXXXXXXXX"); // 14 characters, up to the cell
    rows.addText({35.56, L, 12.7, L}, "[D.\"TOTAL\"]").alignRight().setDisplayFormat("#0,.#");
    rows.addText({0, 2 * L, 12.7, L}, "nama yang terlalu panjang").setWordWrap(false);
    rows.addText({12.7, 2 * L, 25.4, L}, "sesudah");
    const QStringList lines = textPages(rep.prepare(), {10, false}).value(0).split('\n');
    QCOMPARE(lines.value(0), QString("A   1.234.567,5"));
    QCOMPARE(lines.value(1), QString("XXXXXXXXXXXXXX*****"));
    QCOMPARE(lines.value(2), QString("nama sesudah"));
  }

  void controlCodesSetPitchAndPageLength() {
    Report rep("rep");
    samples::InvoiceData data(20);
    prepareInvoice(rep, data);
    const PreparedReport pages = rep.prepare();
    const QByteArray pica = dotMatrixText(pages, {10, false});
    QVERIFY(pica.startsWith(QByteArray("\x1b@\x1b" "2\x1b" "C\x21\x1bP\x12")));
    QCOMPARE(pica.count('\f'), 2);
    QVERIFY(pica.endsWith("\r\n\f"));
    // The bold company name is printed emphasised.
    QVERIFY(pica.contains("\x1b" "ETOKO SUMBER REJEKI\x1b" "F"));
    const QByteArray condensed = dotMatrixText(pages, {12, true});
    QVERIFY(condensed.startsWith(QByteArray("\x1b@\x1b" "2\x1b" "C\x21\x1bM\x0f")));
  }

  void textGoesToAFileOrFailsLoudly() {
    Report rep("rep");
    samples::InvoiceData data(3);
    prepareInvoice(rep, data);
    rep.output().text = {12, false};
    QTemporaryDir dir;
    const QString path = dir.filePath("faktur.prn");
    QString error;
    QVERIFY2(rep.saveText(path, &error), qPrintable(error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), dotMatrixText(rep.prepare(), {12, false}));
    // There is no printer queue here: the failure reaches the caller as a failure.
    rep.output().printerName = "EPSON-LX310";
    error.clear();
    QVERIFY(!rep.printText(&error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!rep.saveText(dir.filePath("tidak/ada/faktur.prn"), &error));
    QVERIFY(error.contains("tidak dapat ditulis"));
  }
};

QTEST_MAIN(ReportTextTest)
#include "tst_reporttext.moc"
