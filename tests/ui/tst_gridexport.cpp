/*
 * Tests GridExport, which writes what a GridView shows to an xlsx workbook or a CSV file. Each
 * init builds four items and a banded view that hides the id, finds "ban", sorts by price with the
 * dearest first and sums prices in the footer. The workbook is read back as JSON from a Python
 * script and the CSV by a small parser. Other tests cover stopping an export from its onProgress
 * callback, the conversion of display patterns into spreadsheet formats, and the export entries of
 * the DataGrid popup menu with a file chooser that answers for the operator.
 */
#include "gridsamples.h"
#include "scriptedprompts.h"
#include "ui/datagrid.h"
#include "ui/filechooser.h"
#include "ui/gridexport.h"
#include "ui/gridview.h"

#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace ui;

namespace {

// The name holds a quote, a comma, a semicolon and a line break, so the CSV writer must quote it
// and double its inner quotes.
const QString kSpecialName = QStringLiteral("Ban \"Dalam\", 17;\nring");

// Returns the spreadsheet date serial, the number of days since 30/12/1899; for example 01/01/1900
// gives 2.
double serial(const QDate &d) {
  return double(QDate(1899, 12, 30).daysTo(d));
}

// Reads a workbook back with the standard Python library: rows of cells {t, v, f, b}.
QJsonObject readWorkbook(const QString &path) {
  QProcess p;
  // The script path is built from the source directory fixed at build time, so the test does not
  // depend on the working directory.
  p.start(QStringLiteral("python3"),
          {QStringLiteral(TOKORIA_SOURCE_DIR "/tests/ui/xlsxcells.py"), path});
  // On a timeout or a failed run, only stderr is logged; whatever stdout holds is still parsed, so
  // a failure shows up as an empty object and failing comparisons.
  if (!p.waitForFinished(30000) || p.exitCode() != 0)
    qWarning() << p.readAllStandardError();
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// A CSV file as rows of fields (";" separated, quotes doubled, fields may span lines).
QList<QStringList> readCsv(const QString &path) {
  QFile f(path);
  // A file that cannot be opened yields no rows.
  if (!f.open(QIODevice::ReadOnly))
    return {};
  QByteArray bytes = f.readAll();
  // A UTF-8 byte order mark is dropped so it does not become part of the first caption.
  if (bytes.startsWith("\xEF\xBB\xBF"))
    bytes.remove(0, 3);
  const QString text = QString::fromUtf8(bytes);
  QList<QStringList> rows;
  QStringList row;
  QString field;
  bool quoted = false;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    if (quoted) {
      // Inside quotes, two quotes stand for one literal quote character.
      if (ch == u'"' && i + 1 < text.size() && text[i + 1] == u'"')
        field += u'"', ++i;
      else if (ch == u'"')
        quoted = false;
      else
        field += ch;
    } else if (ch == u'"') {
      // A quote opens a quoted field wherever it appears outside quotes.
      quoted = true;
    } else if (ch == u';') {
      row << field, field.clear();
    } else if (ch == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      row << field, field.clear();
      rows << row, row.clear();
      ++i;
    } else {
      field += ch;
    }
  }
  // A last row without a closing CR LF is never added, so the row counts below assume every row
  // ends with one.
  return rows;
}

} // namespace

// Export of a list as the operator sees it: the visible columns and their captions, the rows as
// filtered and sorted, numbers and dates as cells of their kind with the display patterns, the
// footer; CSV with the program's separators.
class TestGridExport : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> items;
  std::unique_ptr<GridView> view;
  // One temporary directory serves all tests of the object, and it is removed with the object.
  QTemporaryDir dir;

  QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }

private Q_SLOTS:
  void initTestCase() { samples::installSettings(); }

  // Four items, one with a name full of separators; a banded view finding "ban", the dearest
  // first, with the sum of the prices in the footer and the id hidden.
  void init() {
    items = std::make_unique<db::Dataset>(nullptr, QStringLiteral("BARANG"));
    items->addField(QStringLiteral("id"), db::FieldType::Integer);
    items->addField(QStringLiteral("kode"), db::FieldType::String, 20);
    items->addField(QStringLiteral("nama"), db::FieldType::String, 60);
    items->addField(QStringLiteral("harga"), db::FieldType::Decimal, 18, 2);
    items->addField(QStringLiteral("stok"), db::FieldType::Float);
    items->addField(QStringLiteral("tglbeli"), db::FieldType::Date);
    items->open();
    // With these patterns the whole price 45000 exports as "#,##0" and the price 185000.5 as
    // "#,##0.##".
    items->field(QStringLiteral("harga")).setDisplayFormat(QStringLiteral("#0,.##"));
    items->field(QStringLiteral("stok")).setDisplayFormat(QStringLiteral("#,0.00"));
    struct Row {
      int id;
      const char *kode;
      QString nama;
      double harga, stok;
      QDate tgl;
    };
    // Finding "ban" keeps BN-01, BN-02 and LP-01 but not the kecap; by price, dearest first, they
    // are 185000.5, 45000 and 35000, and the footer sum is 265000.5.
    const Row rows[] = {{1, "BN-01", kSpecialName, 35000, 12.5, QDate(2024, 8, 17)},
                        {2, "BN-02", QStringLiteral("Ban Luar"), 185000.5, 4, QDate(2024, 8, 1)},
                        {3, "KC-01", QStringLiteral("Kecap"), 23500, 40, QDate()},
                        {4, "LP-01", QStringLiteral("Lampu Ban"), 45000, 0, QDate(2023, 12, 31)}};
    for (const Row &r : rows) {
      items->append();
      items->setValue(QStringLiteral("id"), r.id);
      items->setValue(QStringLiteral("kode"), QString::fromLatin1(r.kode));
      items->setValue(QStringLiteral("nama"), r.nama);
      items->setValue(QStringLiteral("harga"), r.harga);
      items->setValue(QStringLiteral("stok"), r.stok);
      // An invalid date is stored as null, so the kecap has no purchase date.
      items->setValue(QStringLiteral("tglbeli"), r.tgl.isValid() ? QVariant(r.tgl) : QVariant());
      items->post();
    }
    view = std::make_unique<GridView>(QStringLiteral("G1"));
    view->setDataset(items.get());
    view->setBanded(true);
    // The band "Barang" covers id, kode and nama, and "Nilai" covers harga, stok and tglbeli;
    // columns join the band added most recently before them.
    view->addBand(QStringLiteral("Barang"));
    view->addColumn(QStringLiteral("id"), QString(), Hidden);
    view->addColumn(QStringLiteral("kode"), QStringLiteral("Kode"));
    view->addColumn(QStringLiteral("nama"), QStringLiteral("Nama Barang"));
    view->addBand(QStringLiteral("Nilai"));
    GridColumn *harga = view->addColumn(QStringLiteral("harga"), QStringLiteral("Harga"));
    view->addColumn(QStringLiteral("stok"), QStringLiteral("Stok"));
    view->addColumn(QStringLiteral("tglbeli"), QStringLiteral("Tgl Beli"));
    harga->setFooterSummary(SummaryKind::Sum);
    view->setFooterVisible(true);
    view->setFindText(QStringLiteral("ban"));
    view->sortBy(harga, GridColumn::Descending);
  }

  void workbookHoldsWhatTheListShows() {
    GridExport exp(*view);
    exp.name = QStringLiteral("Daftar Barang");
    QString error;
    // The error text is printed only when the write fails.
    QVERIFY2(exp.writeXlsx(path("barang.xlsx"), &error), qPrintable(error));
    // A successful write leaves no ".part" file beside the target.
    QVERIFY(!QFile::exists(path("barang.xlsx.part")));
    const QJsonObject book = readWorkbook(path("barang.xlsx"));
    QCOMPARE(book[u"sheet"].toString(), QStringLiteral("Daftar Barang"));
    const QJsonArray rows = book[u"rows"].toArray();
    QCOMPARE(rows.size(), 6); // bands, captions, three rows found, footer
    auto cell = [&](int r, int c) { return rows[r].toArray()[c].toObject(); };
    auto text = [&](int r, int c) { return cell(r, c)[u"v"].toString(); };

    QCOMPARE(text(0, 0), QStringLiteral("Barang"));
    // The id column is hidden, so "Nilai" starts at exported column 2, after kode and nama.
    QCOMPARE(text(0, 2), QStringLiteral("Nilai"));
    QStringList captions;
    for (const QJsonValue &v : rows[1].toArray())
      captions << v.toObject()[u"v"].toString();
    QCOMPARE(captions, (QStringList{"Kode", "Nama Barang", "Harga", "Stok", "Tgl Beli"}));
    // The caption cells carry the bold flag.
    QVERIFY(cell(1, 0)[u"b"].toBool());

    // Sorted by price, dearest first; the kecap is not among the rows found.
    QCOMPARE(text(2, 0), QStringLiteral("BN-02"));
    QCOMPARE(text(3, 0), QStringLiteral("LP-01"));
    QCOMPARE(text(4, 0), QStringLiteral("BN-01"));
    QCOMPARE(text(4, 1), kSpecialName);

    // Numbers are numbers with the pattern's format; a whole price drops the optional decimals.
    const struct {
      int row, col;
      double value;
      const char *format;
    } numbers[] = {{2, 2, 185000.5, "#,##0.##"},
                   {3, 2, 45000, "#,##0"},
                   {4, 3, 12.5, "#,##0.00"},
                   {2, 4, serial(QDate(2024, 8, 1)), "dd/mm/yyyy"},
                   {3, 4, serial(QDate(2023, 12, 31)), "dd/mm/yyyy"},
                   {5, 2, 265000.5, "#,##0.##"}};
    for (const auto &n : numbers) {
      const QJsonObject c = cell(n.row, n.col);
      QCOMPARE(c[u"t"].toString(), QStringLiteral("n"));
      QCOMPARE(c[u"v"].toDouble(), n.value);
      QCOMPARE(c[u"f"].toString(), QLatin1String(n.format));
    }
    QVERIFY(cell(5, 2)[u"b"].toBool()); // the footer stands out
  }

  void csvRoundTripsWithTheProgramsSeparators() {
    GridExport exp(*view);
    QString error;
    QVERIFY2(exp.writeCsv(path("barang.csv"), &error), qPrintable(error));
    const QList<QStringList> rows = readCsv(path("barang.csv"));
    // CSV has no band row, so it holds the captions, the three rows found and the footer.
    QCOMPARE(rows.size(), 5); // captions, three rows, footer
    QCOMPARE(rows[0], (QStringList{"Kode", "Nama Barang", "Harga", "Stok", "Tgl Beli"}));
    // Numbers use a comma for decimals with no grouping, and the stock of 4 is written as "4";
    // dates use dd/MM/yyyy.
    QCOMPARE(rows[1], (QStringList{"BN-02", "Ban Luar", "185000,5", "4", "01/08/2024"}));
    QCOMPARE(rows[3], (QStringList{"BN-01", kSpecialName, "35000", "12,5", "17/08/2024"}));
    // The footer row is empty except for the sum in the price column.
    QCOMPARE(rows[4], (QStringList{"", "", "265000,5", "", ""}));
  }

  // Stopping a long export leaves the file that was there, and nothing half written.
  void cancelledExportLeavesNoFile() {
    // Clearing the find text lets all 1204 rows through, enough for the export to report progress
    // more than once.
    view->setFindText(QString());
    for (int i = 0; i < 1200; ++i) {
      items->append();
      items->setValue(QStringLiteral("kode"), QStringLiteral("X-%1").arg(i));
      items->post();
    }
    for (const auto format : {GridExport::Xlsx, GridExport::Csv}) {
      // Each format first gets an older file holding "lama" at its target.
      const QString target = path(format == GridExport::Xlsx ? "lama.xlsx" : "lama.csv");
      QFile old(target);
      QVERIFY(old.open(QIODevice::WriteOnly));
      old.write("lama");
      old.close();
      GridExport exp(*view);
      int calls = 0;
      // The callback asks to go on while fewer than half the rows are done; the expected two calls
      // mean the second report stops the export.
      exp.onProgress = [&calls](int done, int total) {
        ++calls;
        return done < total / 2;
      };
      // A stopped export returns false.
      QVERIFY(!exp.write(format, target));
      QCOMPARE(calls, 2);
      QVERIFY(old.open(QIODevice::ReadOnly));
      QCOMPARE(old.readAll(), QByteArray("lama"));
      old.close();
      QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.part")}, QDir::Files).size(), 0);
    }
  }

  void displayPatternsBecomeSpreadsheetFormats_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("date");
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("whole");
    // Each row gives a display pattern, whether it is a date, the full format and, for numbers
    // only, the format used for a whole value. A comma anywhere means grouping, optional "#"
    // decimals vanish for a whole value while fixed "0" decimals stay, and literal text is quoted
    // with its trailing space moved inside the quotes.
    QTest::newRow("grouped, optional decimal") << "#0,.#" << false << "#,##0.#" << "#,##0";
    QTest::newRow("fixed decimals") << "#,##0.00" << false << "#,##0.00" << "#,##0.00";
    QTest::newRow("currency text") << "\"Rp.\" #0,.##" << false << "\"Rp. \"#,##0.##"
                                   << "\"Rp. \"#,##0";
    QTest::newRow("negative in brackets") << "#,0;(#,0)" << false << "#,##0;\"(\"#,##0\")\""
                                          << "#,##0;\"(\"#,##0\")\"";
    QTest::newRow("no grouping") << "0.000" << false << "0.000" << "0.000";
    QTest::newRow("date") << "dd/MM/yyyy" << true << "dd/mm/yyyy" << "";
    // Date patterns switch to lower-case letters for months, hours and minutes; month names gain
    // the bracketed prefix, and the short forms ddddd and t expand to full date and time.
    QTest::newRow("date and minutes") << "dd/MM/yyyy HH:nn" << true << "dd/mm/yyyy hh:mm" << "";
    QTest::newRow("month names in Indonesian")
        << "dd mmmm yyyy" << true << "[$-421]dd mmmm yyyy" << "";
    QTest::newRow("short forms") << "ddddd t" << true << "dd/mm/yyyy hh:mm" << "";
  }
  void displayPatternsBecomeSpreadsheetFormats() {
    QFETCH(QString, pattern);
    QFETCH(bool, date);
    QFETCH(QString, full);
    QFETCH(QString, whole);
    if (date) {
      // Date patterns have no whole-value form, so only the full format is checked.
      QCOMPARE(excelDateFormat(pattern), full);
    } else {
      QCOMPARE(excelNumberFormat(pattern), full);
      QCOMPARE(excelNumberFormat(pattern, true), whole);
    }
  }

  // The grid's menu ends with the export entries, after what the window put there; the file is
  // named after the list and the operator is told where it went.
  void gridMenuExportsTheList() {
    ScriptedPrompts prompts;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Daftar Barang"));
    auto *layout = new QVBoxLayout(&window);
    auto *grid = new DataGrid(QStringLiteral("cxGrid1"), view.get(), &window);
    layout->addWidget(grid);
    // The window adds its own entry only to an empty menu; the expected list shows the export
    // entries are appended after it.
    QObject::connect(grid, &DataGrid::popupMenuRequested, grid, [](QMenu *menu) {
      if (menu->isEmpty())
        menu->addAction(QStringLiteral("Setting"));
    });
    window.show();
    FileRequest asked;
    const QString target = path("dari-menu");
    // The chooser records the request and answers with a path that has no extension; the export
    // adds ".csv" to it.
    setFileChooser([&](const FileRequest &r) {
      asked = r;
      return target;
    });
    // Emitting the table's context signal directly builds the menu without a real mouse click.
    Q_EMIT grid->table()->customContextMenuRequested(QPoint(5, 5));
    QMenu *menu = grid->popupMenu();
    menu->hide();
    QStringList entries;
    for (QAction *a : menu->actions())
      if (!a->isSeparator())
        entries << a->text();
    QCOMPARE(entries, (QStringList{"Setting", "Ekspor ke Excel\u2026", "Ekspor ke CSV\u2026"}));
    // The CSV entry is found by object name, not by caption.
    menu->findChild<QAction *>(QStringLiteral("actEksporCSV"))->trigger();
    // The stock chooser is put back before any check can end the test early.
    setFileChooser({});
    // The suggested file name is the window title plus the extension.
    QCOMPARE(asked.suggested, QStringLiteral("Daftar Barang.csv"));
    QCOMPARE(readCsv(target + QStringLiteral(".csv")).size(), 5);
    // The operator is told the number of rows exported and the full path of the file.
    QCOMPARE(prompts.texts(),
             QStringList{QStringLiteral("3 baris diekspor ke %1.csv").arg(target)});
  }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
