/*
 * Tests how a Dataset writes to the server: generated and explicit statements, reading a row back
 * after writing, cached updates applied alone or across several datasets, parameters, master and
 * detail, and locating and filtering. init recreates brg_t and sat_t before each test function
 * with fixed ids, so the server's next auto-increment id is 4. Each test builds its datasets on
 * the fixture's connection and checks the server through rows(), which runs SQL via f.admin. Round
 * trips and transaction state are read from the same connection the datasets use.
 */
#include "db/dataset.h"
#include "dbfixture.h"

#include <QTest>

using namespace db;
using State = Dataset::State;
using Statement = Dataset::Statement;

// How datasets write: generated and explicit statements, reading one row back, cached updates,
// parameters, master and detail, finding and filtering.
class TestDatasetWriting : public QObject {
  Q_OBJECT
  DbFixture f;

  // Trims the admin output so that a single value compares as plain text; two columns come back
  // separated by a tab, as severalDatasetsApplyTogetherOrNotAtAll expects.
  QString rows(const QString &sql) { return f.admin(sql).trimmed(); }

private Q_SLOTS:
  void initTestCase() { f.start(); }

  void init() {
    // brg_t has a unique kode, a dibuat default and a virtual label built from nama and kode, so
    // the read-back tests can see values the server computed; sat_t has two rows for item 1, one
    // for item 2 and none for item 3.
    f.admin(QStringLiteral(
        "drop table if exists brg_t; drop table if exists sat_t;"
        "create table brg_t (id int auto_increment primary key, kode varchar(20) not null unique,"
        " nama varchar(60), harga decimal(18,2), dibuat datetime default current_timestamp,"
        " label varchar(90) as (concat(nama,' (',kode,')')) virtual);"
        "insert into brg_t (id,kode,nama,harga) values (1,'A1','Ban "
        "dalam',15000),(2,'B2','Kecap',7500.5),"
        " (3,'C3','Ban luar',85000);"
        "create table sat_t (id int auto_increment primary key, idbarang int not null, satuan "
        "varchar(10), isi int);"
        "insert into sat_t (idbarang,satuan,isi) values (1,'PCS',1),(1,'LSN',12),(2,'BTL',1);"));
    testdb::grantTestObjects(f.params, {QStringLiteral("brg_t"), QStringLiteral("sat_t")});
  }

  void generatedStatementsWriteOnlyWhatChanged() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t order by id"));
    ds.setUpdateTable(QStringLiteral("brg_t"));
    ds.open();
    // Update: only the changed column; a value changed behind our back in another column stays.
    f.admin(QStringLiteral("update brg_t set harga = 16000 where id = 1"));
    ds.edit();
    // The embedded double quote, like the single quote in D'4 below, must reach the server
    // unchanged.
    ds.setValue(QStringLiteral("nama"), QStringLiteral("Ban dalam 17\""));
    ds.post();
    QCOMPARE(rows(QStringLiteral("select concat(nama,'|',harga) from brg_t where id=1")),
             QStringLiteral("Ban dalam 17\"|16000.00"));
    // Insert: the server's auto-increment key comes back into the row.
    ds.append();
    ds.setValue(QStringLiteral("kode"), QStringLiteral("D'4"));
    ds.setValue(QStringLiteral("harga"), 1234.567); // money keeps two decimals
    ds.post();
    // 4 is the next auto-increment id after rows 1 to 3.
    QCOMPARE(ds.value(QStringLiteral("id")).toInt(), 4);
    // 1234.567 is stored as 1234.57 in decimal(18,2), and the dataset row shows the stored value.
    QCOMPARE(ds.value(QStringLiteral("harga")).toDouble(), 1234.57);
    QCOMPARE(rows(QStringLiteral("select concat(kode,'|',harga) from brg_t where id=4")),
             QStringLiteral("D'4|1234.57"));
    // Delete by key.
    ds.locate(QStringLiteral("kode"), QStringLiteral("B2"));
    ds.remove();
    QCOMPARE(rows(QStringLiteral("select group_concat(id order by id) from brg_t")),
             QStringLiteral("1,3,4"));
    QCOMPARE(ds.rowCount(), 3);
  }

  // A value that begins with U+FEFF reads back with it, so a key holding one deletes its own row
  // and not the one without it.
  void aLeadingByteOrderMarkSurvivesTheRoundTrip() {
    const QString marked = QStringLiteral("\uFEFFX"), twice = QStringLiteral("\uFEFF\uFEFFX");
    f.admin(QStringLiteral(
        "drop table if exists bom_t; create table bom_t (kode varchar(20) primary key, nama "
        "varchar(20));"
        "insert into bom_t values ('X', 'polos'), (concat(_utf8mb4 0xEFBBBF, 'X'), 'satu'),"
        " (concat(_utf8mb4 0xEFBBBFEFBBBF, 'X'), 'dua')"));
    testdb::grantTestObjects(f.params, {QStringLiteral("bom_t")});
    Dataset ds(f.connection.get(), QStringLiteral("BOM"),
               QStringLiteral("select * from bom_t order by nama"));
    // kode is given as the key the written statements use.
    ds.setUpdateTable(QStringLiteral("bom_t"), {QStringLiteral("kode")});
    ds.open();
    // Ordered by nama, the rows are dua, polos, satu.
    QVERIFY(ds.locate(QStringLiteral("nama"), QStringLiteral("satu")));
    QCOMPARE(ds.value(QStringLiteral("kode")).toString(), marked);
    ds.remove();
    QVERIFY(ds.locate(QStringLiteral("nama"), QStringLiteral("dua")));
    QCOMPARE(ds.value(QStringLiteral("kode")).toString(), twice);
    ds.edit();
    ds.setValue(QStringLiteral("nama"), QStringLiteral("dua!"));
    ds.post();
    // The row found as satu is deleted and only the row found as dua is renamed; the third row is
    // untouched.
    QCOMPARE(rows(QStringLiteral(
                 "select group_concat(concat(hex(kode), '=', nama) order by nama) from bom_t")),
             QStringLiteral("EFBBBFEFBBBF58=dua!,58=polos"));
  }

  void anUpdateOfARowGoneFromTheServerIsAnErrorNotASuccess() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t order by id"));
    ds.setUpdateTable(QStringLiteral("brg_t"), {QStringLiteral("id")});
    ds.open();
    // Deleted behind the dataset, so the keyed update touches no row.
    f.admin(QStringLiteral("delete from brg_t where id = 1"));
    ds.edit();
    ds.setValue(QStringLiteral("nama"), QStringLiteral("hilang"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    // The failed post keeps the row in Edit with its change.
    QCOMPARE(ds.state(), State::Edit);
  }

  void optimisticLockingRefusesAChangeMadeElsewhere() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t order by id"));
    ds.setUpdateTable(QStringLiteral("brg_t"));
    ds.setOptimisticLocking(true);
    ds.open();
    // Changed on the server after open, so with optimistic locking the post is refused and the
    // server keeps this value.
    f.admin(QStringLiteral("update brg_t set nama = 'Ban dalam (gudang)' where id = 1"));
    ds.edit();
    ds.setValue(QStringLiteral("nama"), QStringLiteral("Ban dalam (toko)"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    QCOMPARE(rows(QStringLiteral("select nama from brg_t where id=1")),
             QStringLiteral("Ban dalam (gudang)"));
  }

  // In explicit statements, :name binds the field's current value, :OLD_name the value it was read
  // with, and a query parameter's name binds that parameter; the mixed cases here show names match
  // whatever their case.
  void explicitStatementsTakeFieldsOldValuesAndParameters() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t where harga >= :minimal order by id"));
    ds.setParam(QStringLiteral("MINIMAL"), 0);
    ds.setStatement(Statement::Update,
                    QStringLiteral("update brg_t set kode = :kode, nama = concat(:nama, ' @', "
                                   ":minimal) where kode = :OLD_KODE"));
    ds.setStatement(Statement::Delete, QStringLiteral("DELETE FROM brg_t\nWHERE\n  ID = :Old_ID"));
    ds.open();
    ds.edit();
    ds.setValue(QStringLiteral("kode"), QStringLiteral("A1-BARU"));
    ds.post();
    // The where clause matches the old kode A1 although kode is now A1-BARU, and nama gets " @0"
    // from the minimal parameter.
    QCOMPARE(rows(QStringLiteral("select concat(kode,'|',nama) from brg_t where id=1")),
             QStringLiteral("A1-BARU|Ban dalam @0"));
    // The last row is id 3; deleting it leaves two rows.
    ds.last();
    ds.remove();
    QCOMPARE(rows(QStringLiteral("select count(*) from brg_t")), QStringLiteral("2"));
    // Without any statement or table, a dataset refuses to pretend it saved.
    Dataset plain(f.connection.get(), QStringLiteral("X"), QStringLiteral("select * from brg_t"));
    plain.open();
    plain.edit();
    plain.setValue(QStringLiteral("nama"), QStringLiteral("x"));
    // With neither an update table nor a statement, post throws and the row stays in Edit.
    QVERIFY_THROWS_EXCEPTION(DbError, plain.post());
    QCOMPARE(plain.state(), State::Edit);
  }

  void oneRowIsReadBackAfterWritingAndBeforeEditing() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t order by id"));
    ds.setUpdateTable(QStringLiteral("brg_t"));
    // :ID binds the current row's id, so this reads that one row back.
    ds.setStatement(Statement::Refresh, QStringLiteral("select * from brg_t where id = :ID"));
    ds.setRefreshOptions(Dataset::RefreshAfterInsert | Dataset::RefreshAfterUpdate |
                         Dataset::RefreshBeforeEdit);
    ds.open();
    // After insert: what the server computed shows at once.
    ds.append();
    ds.setValue(QStringLiteral("kode"), QStringLiteral("E5"));
    ds.setValue(QStringLiteral("nama"), QStringLiteral("Oli"));
    ds.post();
    // label is computed by the server and shows only because the row was read back after the
    // insert.
    QCOMPARE(ds.value(QStringLiteral("label")).toString(), QStringLiteral("Oli (E5)"));
    // dibuat comes from the column default.
    QVERIFY(ds.value(QStringLiteral("dibuat")).toDateTime().isValid());
    // Before edit: a change made at another workstation is what the operator edits.
    ds.first();
    f.admin(QStringLiteral("update brg_t set harga = 99 where id = 1"));
    ds.edit();
    // The read before edit picks up the harga changed on the server.
    QCOMPARE(ds.value(QStringLiteral("harga")).toDouble(), 99.0);
    // After update.
    ds.setValue(QStringLiteral("nama"), QStringLiteral("Ban"));
    ds.post();
    QCOMPARE(ds.value(QStringLiteral("label")).toString(), QStringLiteral("Ban (A1)"));
    // On request, with the generated statement when none is given.
    Dataset gen(f.connection.get(), QStringLiteral("G"),
                QStringLiteral("select * from brg_t order by id"));
    gen.setUpdateTable(QStringLiteral("brg_t"));
    gen.open();
    f.admin(QStringLiteral("update brg_t set nama = 'Ban X' where id = 1"));
    // gen has no Refresh statement, so refreshRecord uses a generated one.
    gen.refreshRecord();
    QCOMPARE(gen.value(QStringLiteral("label")).toString(), QStringLiteral("Ban X (A1)"));
  }

  void aWrittenRowComesBackInTheSameRoundTrip() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t order by id"));
    ds.setUpdateTable(QStringLiteral("brg_t"));
    ds.setStatement(Statement::Refresh,
                    QStringLiteral("select * from brg_t where id = :ID and harga < 1000000"));
    ds.setRefreshOptions(Dataset::RefreshAfterInsert | Dataset::RefreshAfterUpdate);
    ds.open();
    const auto trips = [this] { return f.connection->roundTrips(); };
    quint64 before = trips();
    ds.append();
    ds.setValue(QStringLiteral("id"), 7);
    ds.setValue(QStringLiteral("kode"), QStringLiteral("F6"));
    ds.setValue(QStringLiteral("nama"), QStringLiteral("Rantai"));
    ds.setValue(QStringLiteral("harga"), 5000);
    ds.post();
    // One round trip covers both the insert and the read-back.
    QCOMPARE(trips() - before, quint64(1));
    QCOMPARE(ds.value(QStringLiteral("label")).toString(), QStringLiteral("Rantai (F6)"));
    before = trips();
    ds.edit();
    ds.setValue(QStringLiteral("nama"), QStringLiteral("Gir"));
    ds.post();
    QCOMPARE(trips() - before, quint64(1));
    QCOMPARE(ds.value(QStringLiteral("label")).toString(), QStringLiteral("Gir (F6)"));
    // A written row the read-back no longer finds stays written, not in edit: the error tells.
    ds.edit();
    // 2000000 fails the refresh statement's harga < 1000000, so the read-back finds nothing after
    // the update is written; post throws, yet the row leaves Edit and the server holds the new
    // harga.
    ds.setValue(QStringLiteral("harga"), 2000000);
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    QCOMPARE(ds.state(), State::Browse);
    QCOMPARE(rows(QStringLiteral("select harga from brg_t where id = 7")),
             QStringLiteral("2000000.00"));
    // A refused write reads nothing back and keeps the row in edit.
    ds.append();
    ds.setValue(QStringLiteral("id"), 8);
    // A1 repeats row 1's unique kode, so the insert is refused, nothing is read back and the row
    // stays in Insert.
    ds.setValue(QStringLiteral("kode"), QStringLiteral("A1"));
    QVERIFY_THROWS_EXCEPTION(DbError, ds.post());
    QCOMPARE(ds.state(), State::Insert);
    // Drops the refused row.
    ds.cancel();
  }

  void cachedUpdatesWaitForApplyAndCanBeCancelled() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t order by id"));
    ds.setUpdateTable(QStringLiteral("brg_t"));
    ds.setCachedUpdates(true);
    ds.open();
    const QString before =
        rows(QStringLiteral("select group_concat(concat(id,kode,nama) order by id) from brg_t"));
    ds.edit();
    ds.setValue(QStringLiteral("nama"), QStringLiteral("diubah"));
    // With cached updates, posting, removing and appending change only the dataset; the server
    // stays as before until applyUpdates.
    ds.post();
    // Moves to B2, which is removed next.
    ds.next();
    ds.remove();
    ds.append();
    ds.setValue(QStringLiteral("kode"), QStringLiteral("N1"));
    ds.post();
    QVERIFY(ds.updatesPending());
    QCOMPARE(
        rows(QStringLiteral("select group_concat(concat(id,kode,nama) order by id) from brg_t")),
        before);

    // Restores all three rows as they were read, including the removed B2 and row 1's old nama.
    ds.cancelUpdates();
    QVERIFY(!ds.updatesPending());
    QCOMPARE(ds.rowCount(), 3);
    QVERIFY(ds.locate(QStringLiteral("kode"), QStringLiteral("A1")));
    QCOMPARE(ds.value(QStringLiteral("nama")).toString(), QStringLiteral("Ban dalam"));
    QVERIFY(ds.locate(QStringLiteral("kode"), QStringLiteral("B2")));

    ds.first();
    ds.edit();
    ds.setValue(QStringLiteral("nama"), QStringLiteral("diubah"));
    ds.post();
    ds.next();
    ds.remove();
    ds.append();
    ds.setValue(QStringLiteral("kode"), QStringLiteral("N1"));
    ds.post();
    // Applies the edit, the delete and the insert; N1 has no nama, which shows as "-" through
    // coalesce.
    ds.applyUpdates();
    QVERIFY(!ds.updatesPending());
    QCOMPARE(
        rows(QStringLiteral(
            "select group_concat(concat(kode,':',coalesce(nama,'-')) order by id) from brg_t")),
        QStringLiteral("A1:diubah,C3:Ban luar,N1:-"));
    // The inserted row receives id 4 from the server.
    QCOMPARE(ds.value(QStringLiteral("id")).toInt(), 4);
  }

  void aFailingApplyWritesNothingAndKeepsTheChanges() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t order by id"));
    ds.setUpdateTable(QStringLiteral("brg_t"));
    ds.setCachedUpdates(true);
    ds.open();
    ds.edit();
    ds.setValue(QStringLiteral("nama"), QStringLiteral("pertama"));
    ds.post();
    ds.append();
    ds.setValue(QStringLiteral("kode"), QStringLiteral("B2")); // duplicate code
    // The post succeeds in the dataset; the duplicate shows only when applying.
    ds.post();
    // The apply writes nothing: row 1's edit is absent from the server as well, and no transaction
    // is left open.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.applyUpdates());
    QCOMPARE(rows(QStringLiteral("select nama from brg_t where id=1")),
             QStringLiteral("Ban dalam"));
    QVERIFY(ds.updatesPending());
    QVERIFY(!f.connection->inTransaction());
    QCOMPARE(ds.state(), State::Browse); // the new row is still there: correct it and apply again
    ds.edit();
    ds.setValue(QStringLiteral("kode"), QStringLiteral("B3"));
    ds.post();
    // With kode corrected, the edit and the insert are written together, and B3 takes the next id.
    ds.applyUpdates();
    QCOMPARE(rows(QStringLiteral("select group_concat(kode order by id) from brg_t")),
             QStringLiteral("A1,B2,C3,B3"));
  }

  void severalDatasetsApplyTogetherOrNotAtAll() {
    Dataset items(f.connection.get(), QStringLiteral("BARANG"),
                  QStringLiteral("select * from brg_t order by id"));
    items.setUpdateTable(QStringLiteral("brg_t"));
    items.setCachedUpdates(true);
    Dataset units(f.connection.get(), QStringLiteral("SATUAN"),
                  QStringLiteral("select * from sat_t order by id"));
    units.setUpdateTable(QStringLiteral("sat_t"));
    units.setCachedUpdates(true);
    items.open();
    units.open();
    items.edit();
    items.setValue(QStringLiteral("nama"), QStringLiteral("pertama"));
    items.post();
    units.edit();
    units.setValue(QStringLiteral("idbarang"), QVariant()); // refused: not null
    units.post();
    // The second fails: the first is not written either, and both keep their changes.
    QVERIFY_THROWS_EXCEPTION(DbError, Dataset::applyUpdates({&items, &units}));
    QCOMPARE(rows(QStringLiteral("select nama from brg_t where id=1")),
             QStringLiteral("Ban dalam"));
    QVERIFY(items.updatesPending());
    QVERIFY(units.updatesPending());
    QVERIFY(!f.connection->inTransaction());
    units.edit();
    units.setValue(QStringLiteral("idbarang"), 2);
    units.post();
    // After the correction both datasets are written and neither has updates pending.
    Dataset::applyUpdates({&items, &units});
    QVERIFY(!items.updatesPending() && !units.updatesPending());
    QCOMPARE(
        rows(QStringLiteral(
            "select (select nama from brg_t where id=1), (select idbarang from sat_t where id=1)")),
        QStringLiteral("pertama\t2"));
  }

  void parametersByNameIgnoreCaseAndRepeat() {
    Dataset ds(f.connection.get(), QStringLiteral("Q"),
               QStringLiteral("select * from brg_t where kode = :Kode or nama like concat('%', "
                              ":KODE, '%') or id = :id"));
    // :Kode and :KODE count as one parameter, named as first written; names are listed in order of
    // first appearance.
    QCOMPARE(ds.paramNames(), (QStringList{"Kode", "id"}));
    // Set by a lower-case name, the value fills both places.
    ds.setParam(QStringLiteral("kode"), QStringLiteral("Ban"));
    // Index 1 is id, the second name.
    ds.setParamAt(1, 2);
    ds.open();
    // All three rows match: Ban is part of the nama of ids 1 and 3, and id 2 matches :id.
    QCOMPARE(ds.rowCount(), 3);
    // An unknown name throws.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.setParam(QStringLiteral("kodex"), 1));
    // A new statement keeps the value of a parameter of the same name.
    ds.close();
    ds.setSql(QStringLiteral("select * from brg_t where KODE = :kode"));
    // Set under yet another case; only C3 matches.
    ds.setParam(QStringLiteral("KODE"), QStringLiteral("C3"));
    ds.open();
    QCOMPARE(ds.rowCount(), 1);
  }

  void aDetailFollowsItsMastersRow() {
    Dataset master(f.connection.get(), QStringLiteral("BARANG"),
                   QStringLiteral("select * from brg_t order by id"));
    Dataset detail(f.connection.get(), QStringLiteral("barangsatuan"),
                   QStringLiteral("select * from sat_t where idbarang = :idbarang order by id"));
    detail.setUpdateTable(QStringLiteral("sat_t"));
    // Binds the detail's idbarang parameter to the master's id field, so moving the master reloads
    // the detail for the new id.
    detail.setMaster(&master, {{QStringLiteral("idbarang"), QStringLiteral("id")}});
    master.open();
    detail.open();
    // Item 1 has two units, item 2 one and item 3 none.
    QCOMPARE(detail.rowCount(), 2);
    master.next();
    QCOMPARE(detail.param(QStringLiteral("idbarang")).toInt(), 2);
    QCOMPARE(detail.rowCount(), 1);
    master.next();
    QCOMPARE(detail.rowCount(), 0);
    // A new line belongs to the master's row.
    detail.append();
    detail.setValue(QStringLiteral("satuan"), QStringLiteral("DUS"));
    detail.post();
    QCOMPARE(rows(QStringLiteral("select idbarang from sat_t where satuan='DUS'")),
             QStringLiteral("3"));
    // Closing the master closes its detail.
    master.close();
    QVERIFY(!detail.isActive());
  }

  void findingAndFiltering() {
    Dataset ds(f.connection.get(), QStringLiteral("BARANG"),
               QStringLiteral("select * from brg_t order by id"));
    ds.open();
    // Case-insensitive, "ban LUAR" finds Ban luar at row 2; the case-sensitive search below fails
    // and leaves the cursor there.
    QVERIFY(
        ds.locate(QStringLiteral("nama"), QStringLiteral("ban LUAR"), Dataset::CaseInsensitive));
    QCOMPARE(ds.currentRow(), 2);
    QVERIFY(!ds.locate(QStringLiteral("nama"), QStringLiteral("ban LUAR")));
    QCOMPARE(ds.currentRow(), 2);
    // Several fields separated by ';', matched against a list of values.
    QVERIFY(ds.locate(QStringLiteral("nama;harga"), {QStringLiteral("Kecap"), 7500.5}));
    // A partial key matches a prefix; Ban dalam at row 0 is the first match.
    QVERIFY(ds.locate(QStringLiteral("nama"), QStringLiteral("Ban"), Dataset::PartialKey));
    QCOMPARE(ds.currentRow(), 0);
    // Returns the nama of the row whose kode is C3.
    QCOMPARE(ds.lookup(QStringLiteral("kode"), {QStringLiteral("C3")}, QStringLiteral("nama"))
                 .toString(),
             QStringLiteral("Ban luar"));

    struct Case {
      const char *text;
      bool caseInsensitive;
      QStringList codes;
    };
    // Each filter text with the codes it must leave; string comparison ignores case only with the
    // flag, so 'kecap' finds Kecap only then, and harga is null leaves nothing because all three
    // rows have a price.
    const Case cases[] = {
        {"harga > 8000", false, {"A1", "C3"}},
        {"nama = 'kecap'", false, {}},
        {"nama = 'kecap'", true, {"B2"}},
        {"nama like 'ban%' and not (harga < 20000)", true, {"C3"}},
        {"harga <> 15000 or kode = 'A1'", false, {"A1", "B2", "C3"}},
        {"harga is null", false, {}},
    };
    for (const Case &c : cases) {
      ds.setFilterCaseInsensitive(c.caseInsensitive);
      ds.setFilterText(QString::fromLatin1(c.text));
      // Once filtering is on, rowCount and valueAt see only the matching rows.
      ds.setFiltered(true);
      QStringList codes;
      for (int r = 0; r < ds.rowCount(); ++r)
        codes << ds.valueAt(r, ds.field(QStringLiteral("kode")).index()).toString();
      QVERIFY2(codes == c.codes, c.text);
    }
    // A predicate and the text together; switching filtering off shows every row.
    ds.setFilterText(QStringLiteral("harga > 8000"));
    // The text leaves A1 and C3 and the predicate keeps only a nama in column 2 starting with "Ban
    // l", so one row remains.
    ds.setFilter([](const Dataset &d, int row) { return d.utf8At(row, 2).startsWith("Ban l"); });
    QCOMPARE(ds.rowCount(), 1);
    ds.setFiltered(false);
    QCOMPARE(ds.rowCount(), 3);
    // A filter text naming an unknown column throws once the two calls have run.
    QVERIFY_THROWS_EXCEPTION(DbError, ds.setFilterText(QStringLiteral("tidak_ada = 1"));
                             ds.setFiltered(true));
  }
};

QTEST_GUILESS_MAIN(TestDatasetWriting)
#include "tst_datasetwriting.moc"
