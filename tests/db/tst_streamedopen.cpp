#include "db/dataset.h"
#include "dbfixture.h"
#include "ui/datagrid.h"
#include "ui/gridexport.h"
#include "ui/gridview.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace db;

namespace {

// A thousand wide rows of which the server makes the last 700 slowly (2 ms each): the first
// screen is there long before the last row.
const QString slowRows =
    QStringLiteral("select seq as n, repeat('x', 300) as pad, if(seq > 300, sleep(0.002), 0) as z "
                   "from seq_1_to_1000");

} // namespace

// A list read on a connection of its own: the first rows show while the rest comes, the list is
// whole (and sorted as the grid says) afterwards; closing while it comes stops the read.
class TestStreamedOpen : public QObject {
  Q_OBJECT
  DbFixture f;

private Q_SLOTS:
  void initTestCase() {
    f.start();
    testdb::grantTestObjects(f.params, {QStringLiteral("seq_1_to_1000")});
  }

  void theFirstRowsShowWhileTheRestComes() {
    Dataset ds(f.connection.get(), QStringLiteral("SLOW"), slowRows);
    ui::GridView view(QStringLiteral("GSLOW"));
    ui::DataGrid grid(QStringLiteral("cxSlow"), &view);
    view.setDataset(&ds);
    ui::GridColumn *n = view.addColumn(QStringLiteral("n"));
    QElapsedTimer t;
    t.start();
    ds.openStreamed(200);
    QVERIFY2(t.elapsed() < 1000, qPrintable(QString::number(t.elapsed())));
    QVERIFY(ds.isLoading());
    QCOMPARE(ds.rowCount(), 200);
    QVERIFY(grid.navigator()->infoText().contains(QLatin1String("memuat")));
    // Sorted while loading: the rows there, then all of them.
    view.sortBy(n, ui::GridColumn::Descending);
    QCOMPARE(view.recordAt(0), 199);
    ds.moveTo(5);
    QTRY_VERIFY_WITH_TIMEOUT(!ds.isLoading(), 20000);
    QCOMPARE(ds.rowCount(), 1000);
    QCOMPARE(ds.value(QStringLiteral("n")).toInt(), 6); // the current row stays
    QCOMPARE(ds.valueAt(view.recordAt(0), 0).toInt(), 1000);
    QVERIFY(!grid.navigator()->infoText().contains(QLatin1String("memuat")));
    QCOMPARE(ds.valueAt(999, 1).toString(), QString(300, u'x'));
  }

  // What needs every row waits for them rather than answering from the first screen.
  void aLocateWaitsForTheRest() {
    Dataset ds(f.connection.get(), QStringLiteral("SLOW"), slowRows);
    ds.openStreamed(200);
    QVERIFY(ds.isLoading());
    QVERIFY(ds.locate(QStringLiteral("n"), 950));
    QVERIFY(!ds.isLoading());
    QCOMPARE(ds.rowCount(), 1000);
  }

  // An export of a list still coming holds every row; its dates and texts are those the server
  // sent, read straight from its rows.
  void anExportWaitsForTheRest() {
    Dataset ds(f.connection.get(), QStringLiteral("SLOW"),
               QStringLiteral("select seq as n, if(seq = 1, 'Ban \"Dalam\";\nring', 'x') as pad, "
                              "if(seq = 2, null, date '2024-02-29') as tgl, "
                              "timestamp '2024-08-17 13:45:30' as jam, "
                              "if(seq > 300, sleep(0.002), 0) as z from seq_1_to_1000"));
    ui::GridView view(QStringLiteral("GSLOW"));
    view.setDataset(&ds);
    for (const char *name : {"n", "pad", "tgl", "jam"})
      view.addColumn(QLatin1String(name));
    ds.openStreamed(200);
    QVERIFY(ds.isLoading());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("slow.csv"));
    ui::GridExport exp(view);
    QCOMPARE(exp.rowCount(), 1000);
    QVERIFY(exp.writeCsv(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 1 + 1001 + 1); // the captions, the first row across two lines
    QCOMPARE(lines[1], QByteArray("1;\"Ban \"\"Dalam\"\";"));
    QCOMPARE(lines[2], QByteArray("ring\";29/02/2024;17/08/2024 13:45:30\r"));
    QCOMPARE(lines[3], QByteArray("2;x;;17/08/2024 13:45:30\r"));
    QCOMPARE(lines[1001], QByteArray("1000;x;29/02/2024;17/08/2024 13:45:30\r"));

    // The workbook: the same texts, dates as the spreadsheet's day numbers.
    const QString book = dir.filePath(QStringLiteral("slow.xlsx"));
    QVERIFY(exp.writeXlsx(book));
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 {QStringLiteral(TOKORIA_SOURCE_DIR "/tests/ui/xlsxcells.py"), book});
    QVERIFY(reader.waitForFinished(30000) && reader.exitCode() == 0);
    const QJsonArray rows =
        QJsonDocument::fromJson(reader.readAllStandardOutput()).object()[u"rows"].toArray();
    QCOMPARE(rows.size(), 1001);
    auto cell = [&](int r, int c) -> QJsonValue {
      return rows[r].toArray()[c].toObject().value(QStringLiteral("v"));
    };
    const QDate epoch(1899, 12, 30);
    const double leapDay = epoch.daysTo(QDate(2024, 2, 29));
    const double moment = epoch.daysTo(QDate(2024, 8, 17)) + (13 * 3600 + 45 * 60 + 30) / 86400.0;
    QCOMPARE(cell(1, 1).toString(), QStringLiteral("Ban \"Dalam\";\nring"));
    QCOMPARE(cell(1, 2).toDouble(), leapDay);
    QVERIFY(qAbs(cell(1, 3).toDouble() - moment) < 1e-9);
    QVERIFY(cell(2, 2).isNull() || cell(2, 2).isUndefined());
    QCOMPARE(cell(1000, 0).toDouble(), 1000.0);
  }

  void closingWhileLoadingStopsTheRead() {
    Dataset ds(f.connection.get(), QStringLiteral("SLOW"), slowRows);
    ds.openStreamed(200);
    QVERIFY(ds.isLoading());
    QElapsedTimer t;
    t.start();
    ds.close();
    QVERIFY2(t.elapsed() < 700, qPrintable(QString::number(t.elapsed())));
    QVERIFY(!ds.isActive() && !ds.isLoading());
    // The shared connection goes on, and the server runs nothing of the read any more.
    QCOMPARE(f.connection->scalar(QStringLiteral("select 41 + 1")).toInt(), 42);
    QTRY_COMPARE_WITH_TIMEOUT(
        f.admin(QStringLiteral("select count(*) from information_schema.processlist where info "
                               "like 'select seq as n%'"))
            .trimmed(),
        QStringLiteral("0"), 5000);
    ds.openStreamed(200); // and it can be read again
    QTRY_VERIFY_WITH_TIMEOUT(!ds.isLoading(), 20000);
    QCOMPARE(ds.rowCount(), 1000);
  }

  // Rows copied as they come keep every kind of value as a stored result has it.
  void valuesReadApartEqualValuesReadAtOnce() {
    const QString sql = QStringLiteral(
        "select 1 as k, null as a, '' as b, 'it''s' as c, 12.50 as d, date '2024-02-29' as e, "
        "x'00ff41' as f union all select 2, 'x', null, '', null, null, null union all "
        "select 3, null, null, null, 0, date '2000-01-01', x''");
    Dataset apart(f.connection.get(), QStringLiteral("APART"), sql);
    Dataset whole(f.connection.get(), QStringLiteral("WHOLE"), sql);
    apart.openStreamed(1);
    apart.waitUntilLoaded();
    whole.open();
    QCOMPARE(apart.rowCount(), 3);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < whole.fieldCount(); ++c) {
        QCOMPARE(apart.isNullAt(r, c), whole.isNullAt(r, c));
        QCOMPARE(apart.valueAt(r, c), whole.valueAt(r, c));
      }
  }
};

QTEST_MAIN(TestStreamedOpen)
#include "tst_streamedopen.moc"
