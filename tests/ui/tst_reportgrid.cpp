// A list window's grid on paper: headers on every page, the caller's header lines, the page
// footers, groups, the filter, and the list's print settings file.
#include "reportsamples.h"
#include "ui/report/gridprint.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

namespace {

// A grid as the list window shows it: items grouped by brand, two bands.
struct ItemGrid : PrintableGrid {
  // Rows for each brand in order: one Group row, its Data rows, then one GroupFooter row.
  std::vector<Row> rows;
  // An empty string means no filter; the filter test assigns a value here.
  QString filter;
  // Turning this off makes footerTexts() return an empty list.
  bool footer = true;

  // Builds brands × (perBrand + 2) rows, e.g. 3 × (5 + 2) = 21. Codes are brand-dash plus a
  // three-digit number ("ABC-001"), and each group footer shows perBrand × 10 in the Stok column,
  // e.g. 50 for five items.
  explicit ItemGrid(int perBrand, const QStringList &brands = {"ABC", "BINTANG", "CAKRA"}) {
    for (const QString &brand : brands) {
      rows.push_back({Row::Group, 0, {"MERK : " + brand}});
      for (int i = 1; i <= perBrand; ++i)
        rows.push_back({Row::Data, 0,
                        {QString::number(i), QStringLiteral("%1-%2").arg(brand).arg(i, 3, 10, QLatin1Char('0')),
                         "Barang " + brand, QStringLiteral("%1").arg(i * 10), "1.500"}});
      rows.push_back({Row::GroupFooter, 0, {"", "", "", QString::number(perBrand * 10), ""}});
    }
  }
  // Two captions; each column's last value (0 or 1) pairs it with one of them.
  QStringList bandCaptions() const override { return {"Infromasi Barang", "Stok"}; }
  // Widths add up to 40+80+200+60+80 = 460; gridIsFittedToThePageWidth checks that this total is
  // scaled to the paper.
  std::vector<Column> columns() const override {
    return {{"No", 40, Qt::AlignRight, Qt::AlignHCenter, 0},
            {"Kode", 80, Qt::AlignLeft, Qt::AlignHCenter, 0},
            {"Nama", 200, Qt::AlignLeft, Qt::AlignHCenter, 0},
            {"Stok", 60, Qt::AlignRight, Qt::AlignHCenter, 1},
            {"Harga", 80, Qt::AlignRight, Qt::AlignHCenter, 1}};
  }
  int rowCount() const override { return int(rows.size()); }
  Row row(int index) const override { return rows.at(size_t(index)); }
  // A fixed "JUMLAH 999" under the Stok column, so tests can find where the footer lands.
  QStringList footerTexts() const override {
    return footer ? QStringList{"", "", "", "JUMLAH 999", ""} : QStringList();
  }
  QString filterText() const override { return filter; }
};

// A fixed print time and machine name keep the "dicetak" footer line predictable. The pageHeader
// callback adds three lines with their fonts, at the offsets 0, 5.5 and 9.7.
GridPrintOptions listOptions() {
  GridPrintOptions o;
  o.printTime = QDateTime(QDate(2024, 8, 17), QTime(10, 30));
  o.machineName = "KASIR-1";
  o.pageHeader = [](GridPageHeader &h) {
    QFont big("DejaVu Sans", 14);
    big.setBold(true);
    QFont caption("DejaVu Sans", 10);
    caption.setBold(true);
    h.addText("TOKO SUMBER REJEKI", 0, big);
    h.addText("Daftar Barang", 5.5, caption);
    h.addText("Periode : 01 Agustus 2024", 9.7, QFont("DejaVu Sans", 8));
  };
  return o;
}

} // namespace

class ReportGridTest : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;

  // Writes the prepared pages to a PDF and reads them back as one text string per page; a write
  // failure stops the whole run through qFatal.
  QStringList printed(const PreparedReport &pages, const QString &name) {
    // TOKORIA_REPORT_KEEP names a folder that keeps the PDFs to look at.
    const QString keep = qEnvironmentVariable("TOKORIA_REPORT_KEEP");
    const QString path = (keep.isEmpty() ? m_dir.path() : keep) + "/" + name + ".pdf";
    QString error;
    if (!writePdf(pages, path, &error))
      qFatal("%s", qPrintable(error));
    return samples::pdfPages(path);
  }

private Q_SLOTS:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia)); }

  void everyPageCarriesHeadersAndFooters() {
    const ItemGrid grid(40);
    // 3 × 40 items plus group rows are meant to spread over at least three pages.
    const QStringList pages = printed(printGrid(grid, listOptions(), "FORMBarang"), "list");
    QVERIFY(pages.size() >= 3);
    for (int i = 0; i < pages.size(); ++i) {
      const QString &page = pages[i];
      QVERIFY2(page.contains("TOKO SUMBER REJEKI") && page.contains("Daftar Barang") &&
                   page.contains("Periode : 01 Agustus 2024"),
               qPrintable(page));
      QVERIFY(page.contains(QRegularExpression("Infromasi Barang\\s+Stok")));
      QVERIFY(page.contains(QRegularExpression("No\\s+Kode\\s+Nama\\s+Stok\\s+Harga")));
      // Each page shows its own number and the final page count.
      QVERIFY(page.contains(QStringLiteral("Halaman : %1 dari %2").arg(i + 1).arg(pages.size())));
      QVERIFY(page.contains("dicetak : KASIR-1 17/08/2024 10:30"));
    }
    // The caller's lines stand above the grid, the footers below it.
    const QString first = pages[0];
    // Text order in the extracted page stands for vertical position: the caller's last header line
    // comes before the band captions, and the last row comes before the page footer.
    QVERIFY(first.indexOf("Periode") < first.indexOf("Infromasi Barang"));
    QVERIFY(first.lastIndexOf("ABC-") < first.indexOf("Halaman"));
    // Every row once; the footer after the last row.
    const QString all = pages.join(QString());
    for (const char *brand : {"ABC", "BINTANG", "CAKRA"})
      for (int i = 1; i <= 40; ++i)
        QCOMPARE(all.count(QStringLiteral("%1-%2").arg(brand).arg(i, 3, 10, QLatin1Char('0'))), 1);
    QVERIFY(pages.last().contains("JUMLAH 999"));
    // The grid footer prints only after the last row, not on the first page.
    QVERIFY(!pages.first().contains("JUMLAH 999"));
  }

  void oneGroupPerPageStartsEachGroupOnItsPage() {
    ItemGrid grid(5);
    GridPrintOptions options = listOptions();
    // Five items per brand fit on one page when groups run on; with oneGroupPerPage set, each of
    // the three brands gets its own page.
    QCOMPARE(printed(printGrid(grid, options), "together").size(), 1);
    options.oneGroupPerPage = true;
    const QStringList pages = printed(printGrid(grid, options), "grouped");
    QCOMPARE(pages.size(), 3);
    const char *brands[] = {"ABC", "BINTANG", "CAKRA"};
    for (int i = 0; i < 3; ++i) {
      QVERIFY(pages[i].contains(QStringLiteral("MERK : %1").arg(brands[i])));
      QCOMPARE(pages[i].count("MERK :"), 1);
      // Each page ends its group with that group's footer value, 5 × 10 = 50, at the end of a
      // line.
      QVERIFY(pages[i].contains(QRegularExpression("\\b50\\s*\\n"))); // the group's footer
    }
  }

  void filterTextPrintsOnlyWhenFiltered() {
    ItemGrid grid(3);
    // With an empty filter, no filter text is printed.
    QVERIFY(!printed(printGrid(grid, listOptions()), "plain").join(QString()).contains("Like"));
    grid.filter = "[Nama] Like '%BINTANG%'";
    const QString last = printed(printGrid(grid, listOptions()), "filter").last();
    QVERIFY(last.contains("[Nama] Like '%BINTANG%'"));
    // The filter text prints on the last page, below the grid footer.
    QVERIFY(last.indexOf("JUMLAH 999") < last.indexOf("[Nama] Like"));
  }

  // The width of the grid is fitted to the paper: the last column ends at the right margin.
  void gridIsFittedToThePageWidth() {
    const ItemGrid grid(2);
    const PreparedReport out = printGrid(grid, listOptions());
    // Only framed items are measured; the framed span must run from 5 to 205 on the 210-wide page.
    double right = 0, left = 1e9;
    for (const PlacedItem &item : out.pages[0].items)
      if (item.frame != NoFrame) {
        right = std::max(right, item.rect.right());
        left = std::min(left, item.rect.left());
      }
    QVERIFY(std::abs(left - 5) < 0.01);
    QVERIFY(std::abs(right - 205) < 0.01);
  }

  void printFileSetsOrientationAndGroups_data() {
    // A null string means the test writes no file for that case.
    QTest::addColumn<QString>("content"); // empty: no file
    QTest::addColumn<QSizeF>("paper");
    QTest::addColumn<int>("pages");
    QTest::newRow("no file") << QString() << QSizeF(210, 297) << 1;
    QTest::newRow("no keys") << "[Print]\n" << QSizeF(210, 297) << 1;
    QTest::newRow("landscape") << "[Print]\nOrientation=1\n" << QSizeF(297, 210) << 1;
    // The section and key are matched regardless of case, and an unrelated key is ignored; three
    // groups give three pages.
    QTest::newRow("groups per page") << "[print]\nonegrouppage=0\nOneGroupPerPage=1\n"
                                     << QSizeF(210, 297) << 3;
    // CRLF line endings are read the same way as LF.
    QTest::newRow("both") << "[Print]\r\nOrientation=1\r\nOneGroupPerPage=1\r\n" << QSizeF(297, 210) << 3;
  }
  void printFileSetsOrientationAndGroups() {
    QFETCH(QString, content);
    QFETCH(QSizeF, paper);
    QFETCH(int, pages);
    // One path is shared by all cases, so the file left by the previous case is removed first.
    const QString path = m_dir.filePath("FORMBarang.prn");
    QFile::remove(path);
    if (!content.isNull()) {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content.toUtf8());
    }
    GridPrintOptions options = listOptions();
    // With no file, the defaults stay in effect: portrait 210×297 and one page.
    options.readPrintFile(path);
    const PreparedReport out = printGrid(ItemGrid(5), options);
    QCOMPARE(out.pageCount(), pages);
    QCOMPARE(out.pages[0].size, paper);
  }
};

QTEST_MAIN(ReportGridTest)
#include "tst_reportgrid.moc"
