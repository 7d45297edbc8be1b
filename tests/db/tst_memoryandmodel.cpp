/*
 * Tests Dataset as an in-memory table and DatasetModel as the item model over it. Memory datasets
 * are filled through append, field and post. They are saved to binary or JSON files and read back
 * by column name without regard to letter case. They are also linked to a master, so that detail
 * rows follow the master's current row. A query on the test database is copied into memory, and a
 * model over an updatable query is checked for display, editing, inserting, cancelling and
 * closing. initTestCase runs first: it creates and fills brg_m and sets the locale that the
 * model's number text depends on.
 */
#include "db/datasetmodel.h"
#include "dbfixture.h"

#include <QAbstractItemModelTester>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace db;

// Memory datasets (saved, loaded, linked to a master), and the grids' model.
class TestMemoryAndModel : public QObject {
  Q_OBJECT
  DbFixture f;
  // Files written by the save and load tests are placed here.
  QTemporaryDir dir;

  // Position i of values goes to field i, so each list follows the order of addField; post() ends
  // the append, so the next call starts a fresh row.
  static void addRow(Dataset &ds, const QVariantList &values) {
    ds.append();
    for (int i = 0; i < values.size(); ++i)
      if (values[i].isValid()) // a null leaves the default of the new row
        ds.field(i).setValue(values[i]);
    ds.post();
  }

private Q_SLOTS:
  void initTestCase() {
    // The Indonesian locale uses a comma as its decimal separator, which is why the model test
    // expects "1234567,8" as display text.
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    f.start();
    f.admin(QStringLiteral("create table brg_m (id int primary key, kode varchar(20), nama "
                           "varchar(60), harga decimal(18,2), tgl date);"
                           "insert into brg_m values "
                           "(1,'A1','Ban',15000,'2024-08-17'),(2,'B2','Kecap',7500.5,NULL),(3,'C3',"
                           "'Oli',1234567.8,'2024-01-31');"));
    // brg_m is handed to grantTestObjects with the fixture's params before any test queries it
    // through f.connection.
    testdb::grantTestObjects(f.params, {QStringLiteral("brg_m")});
  }

  // Each row runs the test once, with saveToFile/loadFromFile or with saveToJson/loadFromJson.
  void savedRowsLoadBackByColumnName_data() {
    QTest::addColumn<bool>("json");
    QTest::newRow("binary save") << false;
    QTest::newRow("json save") << true;
  }
  void savedRowsLoadBackByColumnName() {
    QFETCH(bool, json);
    Dataset desa(nullptr, QStringLiteral("MDESA"));
    desa.addField(QStringLiteral("IDDESA"), FieldType::LargeInt);
    desa.addField(QStringLiteral("DESA"), FieldType::String, 60);
    desa.addField(QStringLiteral("IDKECAMATAN"), FieldType::Integer);
    desa.addField(QStringLiteral("DIBUAT"), FieldType::Date);
    desa.addField(QStringLiteral("LUAS"), FieldType::Float);
    desa.open();
    // The embedded double quotes and the leap day check that both survive the file format; the
    // second row leaves DIBUAT and LUAS null.
    addRow(desa, {qlonglong(3201010001), QStringLiteral("Cibinong \"Kota\""), 320101,
                  QDate(2024, 2, 29), 12.5});
    addRow(desa,
           {qlonglong(3201010002), QStringLiteral("Pakansari"), 320101, QVariant(), QVariant()});
    const QString path =
        dir.filePath(json ? QStringLiteral("desa.json") : QStringLiteral("desa.dat"));
    json ? desa.saveToJson(path) : desa.saveToFile(path);

    // Another table reads the same file with its own columns, in its own order.
    Dataset all(nullptr, QStringLiteral("MDESAALL"));
    // Lower-case names, a different order and a column the file lacks ("label") show that loading
    // matches columns by name rather than by position.
    all.addField(QStringLiteral("idkecamatan"), FieldType::Integer);
    all.addField(QStringLiteral("desa"), FieldType::String, 60);
    all.addField(QStringLiteral("label"), FieldType::String, 90);
    all.addField(QStringLiteral("dibuat"), FieldType::Date);
    // The load comes before open(), and open() then shows the loaded rows.
    json ? all.loadFromJson(path) : all.loadFromFile(path);
    all.open();
    QCOMPARE(all.rowCount(), 2);
    QCOMPARE(all.value(QStringLiteral("desa")).toString(), QStringLiteral("Cibinong \"Kota\""));
    // Upper-case IDKECAMATAN finds the field declared as "idkecamatan", so value lookups ignore
    // letter case.
    QCOMPARE(all.value(QStringLiteral("IDKECAMATAN")).toLongLong(), 320101);
    QCOMPARE(all.value(QStringLiteral("dibuat")).toDate(), QDate(2024, 2, 29));
    QVERIFY(all.field(QStringLiteral("label")).isNull());
    all.next();
    // The second row was saved with a null DIBUAT, and it reads back null rather than as a default
    // date.
    QVERIFY(all.field(QStringLiteral("dibuat")).isNull());

    // A dataset without declared fields takes the file's.
    Dataset plain(nullptr, QStringLiteral("X"));
    json ? plain.loadFromJson(path) : plain.loadFromFile(path);
    plain.open();
    // Fields come in the file's order with the saved upper-case names, and the LUAS type check
    // below shows the types come from the file too.
    QCOMPARE(plain.fieldNames(), (QStringList{"IDDESA", "DESA", "IDKECAMATAN", "DIBUAT", "LUAS"}));
    QCOMPARE(plain.value(QStringLiteral("iddesa")).toLongLong(), 3201010001LL);
    QCOMPARE(plain.value(QStringLiteral("luas")).toDouble(), 12.5);
    QCOMPARE(plain.field(QStringLiteral("luas")).type(), FieldType::Float);
  }

  // Three failures must each throw DbError: bytes that are not a saved dataset, a file that does
  // not exist, and the same bad bytes read as JSON.
  void aDamagedFileIsReportedNotLoaded() {
    const QString path = dir.filePath(QStringLiteral("rusak.dat"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("bukan data");
    file.close();
    Dataset ds(nullptr, QStringLiteral("M"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.loadFromFile(path));
    QVERIFY_THROWS_EXCEPTION(DbError,
                             ds.loadFromFile(dir.filePath(QStringLiteral("tidak-ada.dat"))));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.loadFromJson(path));
  }

  void aMemoryDetailShowsTheRowsOfItsMastersRow() {
    Dataset provinsi(nullptr, QStringLiteral("provinsi"));
    provinsi.addField(QStringLiteral("id"), FieldType::Integer);
    provinsi.addField(QStringLiteral("provinsi"), FieldType::String, 40);
    Dataset kabupaten(nullptr, QStringLiteral("kabupaten"));
    kabupaten.addField(QStringLiteral("id"), FieldType::Integer);
    kabupaten.addField(QStringLiteral("idprovinsi"), FieldType::Integer);
    kabupaten.addField(QStringLiteral("kabupaten"), FieldType::String, 40);
    // The pair links the detail field idprovinsi to the master field id.
    kabupaten.setMaster(&provinsi, {{QStringLiteral("idprovinsi"), QStringLiteral("id")}});
    provinsi.open();
    kabupaten.open();
    addRow(provinsi, {32, QStringLiteral("Jawa Barat")});
    addRow(provinsi, {33, QStringLiteral("Jawa Tengah")});
    // With 32 current, the Bogor and Sukabumi rows get idprovinsi 32 from the master and are the
    // only rows kabupaten shows.
    provinsi.first();
    addRow(kabupaten, {3201, QVariant(), QStringLiteral("Bogor")}); // takes the master's id
    addRow(kabupaten, {3202, QVariant(), QStringLiteral("Sukabumi")});
    QCOMPARE(kabupaten.rowCount(), 2);
    provinsi.next();
    // Master row 33 has no detail rows yet; Cilacap is then added under 33, so returning to 32
    // shows 2 rows, not 3.
    QCOMPARE(kabupaten.rowCount(), 0);
    addRow(kabupaten, {3301, QVariant(), QStringLiteral("Cilacap")});
    provinsi.first();
    QCOMPARE(kabupaten.rowCount(), 2);
    QCOMPARE(kabupaten.value(QStringLiteral("idprovinsi")).toInt(), 32);
  }

  void aQueryIsCopiedIntoMemory() {
    Dataset q(f.connection.get(), QStringLiteral("Q"),
              QStringLiteral("select * from brg_m order by id"));
    q.open();
    Dataset m(nullptr, QStringLiteral("M"));
    // m is filled from the already open q and then opened; the date check below shows the column
    // keeps its Date type.
    m.copyFrom(q);
    m.open();
    QCOMPARE(m.rowCount(), 3);
    m.last();
    QCOMPARE(m.value(QStringLiteral("harga")).toDouble(), 1234567.8);
    QCOMPARE(m.field(QStringLiteral("tgl")).type(), FieldType::Date);
  }

  void theModelShowsAndEditsTheDatasetsRows() {
    // Resets nama of id 1 to 'Ban' so the later checks of the stored name start from a known
    // value.
    f.admin(QStringLiteral("update brg_m set nama = 'Ban' where id = 1"));
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_m order by id"));
    ds.setUpdateTable(QStringLiteral("brg_m"));
    DatasetModel model(&ds);
    // The tester is built before open(), so the signals of open, append, cancel and close are all
    // checked by it.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    ds.open();
    ds.field(QStringLiteral("nama")).setDisplayLabel(QStringLiteral("Nama Barang"));
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 5);
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Nama Barang"));
    // Row 2 is id 3 and column 3 is harga: the display text has the locale's decimal comma, while
    // EditRole gives the number.
    QCOMPARE(model.index(2, 3).data().toString(), QStringLiteral("1234567,8"));
    QCOMPARE(model.index(2, 3).data(Qt::EditRole).toDouble(), 1234567.8);
    // Row 1 is id 2, whose tgl is NULL and shows as empty text.
    QCOMPARE(model.index(1, 4).data().toString(), QString());

    // Editing a cell edits the dataset; leaving the row posts it.
    QVERIFY(model.setData(model.index(0, 2), QStringLiteral("Ban Dalam")));
    // The edit is held in Edit state and is not yet written, so the database still has 'Ban'.
    QCOMPARE(ds.state(), Dataset::State::Edit);
    QCOMPARE(f.admin(QStringLiteral("select nama from brg_m where id=1")).trimmed(),
             QStringLiteral("Ban"));
    // Editing row 1 leaves row 0, which posts 'Ban Dalam'; the edit on row 1 stays pending until
    // cancel() drops it and 'Kecap' shows again.
    QVERIFY(model.setData(model.index(1, 2), QStringLiteral("Kecap Manis")));
    QCOMPARE(f.admin(QStringLiteral("select nama from brg_m where id=1")).trimmed(),
             QStringLiteral("Ban Dalam"));
    ds.cancel();
    QCOMPARE(model.index(1, 2).data().toString(), QStringLiteral("Kecap"));

    // A new row shows at once and goes again when cancelled.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    // append() raises exactly one rowsInserted and the count goes from 3 to 4; cancel() takes it
    // back to 3.
    ds.append();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 4);
    ds.cancel();
    QCOMPARE(model.rowCount(), 3);
    // Read-only fields are not editable in the grid.
    ds.field(QStringLiteral("kode")).setReadOnly(true);
    // Column 1 is kode; once it is read-only, flags lack ItemIsEditable and setData returns false.
    QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 1), QStringLiteral("Z")));
    ds.close();
    QCOMPARE(model.rowCount(), 0);
  }
};

QTEST_GUILESS_MAIN(TestMemoryAndModel)
#include "tst_memoryandmodel.moc"
