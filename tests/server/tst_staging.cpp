/*
 * Checks the database's staging path for items and contacts. Each test writes a row into
 * temp_barang or temp_kontak with an upsert, removes the staged row, then reads barang, brgsatuan,
 * kontak, brg or ktk to see what the database kept. itemStatement and contactStatement build those
 * upserts, quoting codes and names but pasting units, prices, flags and region ids in as raw SQL
 * text. All slots share one demo database, and Qt runs them in declaration order, so later slots
 * see items left by earlier ones.
 */
#include "sqlsession.h"

#include <QtTest>

// Items and contacts written into the staging tables (as the data module writes them) appear in
// the views at once, a changed item code renames the item, and a second record numbered at the
// same moment is refused instead of overwriting the first.
class TestStaging : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Built once for the whole class, not per test, so items 5001 to 5003 written by one slot are
  // still there for the next.
  void initTestCase() { m_db = testdb::freshDemo(); }
  void stagedItemShowsWithItsDefaultUnit();
  void changedCodeRenamesTheItem();
  void emptiedUnitBufferKeepsTheDefaultUnit();
  void itemClashesAreRefused_data();
  void itemClashesAreRefused();
  void stagedContactShowsWithRegionAndFlags();
  void contactClashesAreRefused();

private:
  testdb::Params m_db;
};

// The item statement of the data module: insert, or with the old code the update form.
static QString itemStatement(int id, const QString &kode, const QString &oldKode, const QString &nama,
                             const QString &defsatuan, const QString &beli, const QString &jual1, const QString &stok = QStringLiteral("NULL")) {
  // A null oldKode gives the plain insert: all three fragments stay empty, so the statement
  // neither names nor sets oldkode. Only QString() is null here; an empty literal would still add
  // the oldkode parts.
  const QString oldColumn = oldKode.isNull() ? QString() : QStringLiteral("oldkode, ");
  const QString oldValue = oldKode.isNull() ? QString() : SqlSession::quote(oldKode) + QStringLiteral(", ");
  const QString oldUpdate = oldKode.isNull() ? QString() : QStringLiteral("oldkode=") + SqlSession::quote(oldKode) + QStringLiteral(", ");
  // The first arg fills %1 to %9 in one pass; %10 is left untouched, so the second arg puts
  // oldUpdate there. For id 5002 renamed from SP9002 the head reads (oldkode, id, ...) VALUES
  // ('SP9002', 5002, ... and the update part reads kode = 'SP9002-B', oldkode='SP9002', nama =
  // .... Only kode and nama go through quote; defsatuan, beli, jual1 and stok are spliced in raw,
  // so callers pass SQL literals such as 1, 20000 or NULL.
  return QStringLiteral(
             "INSERT INTO temp_barang (%1id, idgol, kode, nama, merk, golongan, kelompok, jenis, aktif, defsatuan, deskripsi, gambar, kd, kg, pembagi, qtydos, hdasar, stokminimal, supplier, minimal, stok, rak, isi, beli, jual, jual1, jual2, jual3, jual4, jual5, markupbeli, markup1, markup2, markup3, markup4, markup5, poin) "
             "VALUES (%2%3, 2, %4, %5, 'Aspira', 'SPAREPART', 'REM', 'HONDA', 1, %6, NULL, NULL, NULL, NULL, NULL, 10, 'BELI', 0, NULL, NULL, %9, 'B-01', 1, %7, NULL, %8, NULL, NULL, NULL, NULL, NULL, '25', NULL, NULL, NULL, NULL, '2') "
             "ON DUPLICATE KEY UPDATE kode = %4, %10nama = %5, merk = 'Aspira', golongan = 'SPAREPART', kelompok = 'REM', jenis = 'HONDA', aktif = 1, defsatuan = %6, deskripsi = NULL, gambar = NULL, kd = NULL, kg = NULL, pembagi = NULL, qtydos = 10, hdasar = 'BELI', "
             "stokminimal = 0, supplier = NULL, minimal = NULL, stok = %9, rak = 'B-01', isi = 1, beli = %7, jual = NULL, jual1 = %8, jual2 = NULL, jual3 = NULL, jual4 = NULL, jual5 = NULL, markupbeli = NULL, markup1 = '25', markup2 = NULL, markup3 = NULL, markup4 = NULL, markup5 = NULL, poin = '2'")
      .arg(oldColumn, oldValue, QString::number(id), SqlSession::quote(kode), SqlSession::quote(nama), defsatuan, beli, jual1, stok)
      .arg(oldUpdate);
}

void TestStaging::stagedItemShowsWithItsDefaultUnit() {
  SqlSession s(m_db);
  // Starts from no staged row for this id, so the statement below takes its insert branch.
  s.must(QStringLiteral("delete from temp_barang where id = 5001"));
  s.must(itemStatement(5001, QStringLiteral("SP9001"), QString(), QStringLiteral("Kampas Rem Uji"), QStringLiteral("1"),
                       QStringLiteral("20000"), QStringLiteral("25000"), QStringLiteral("999")));
  // The view is read only after the staged row is gone, so the item must outlive it;
  // itemClashesAreRefused also expects temp_barang to be empty.
  s.must(QStringLiteral("delete from temp_barang where id = 5001"));
  // Stock was staged as 999, yet the view is expected to show 0.0000. It should also show volakses
  // 1 for a first write and satuan PCS for defsatuan 1.
  QCOMPARE(s.must(QStringLiteral("select kode, nama, satuan, isi, beli, jual1, markup1, poin, stok, volakses, dibuat is not null, concat(nama,' (',KODE,')') label from barang where id = 5001")).rows.value(0),
           (QStringList{QStringLiteral("SP9001"), QStringLiteral("Kampas Rem Uji"), QStringLiteral("PCS"), QStringLiteral("1.0000"),
                        QStringLiteral("20000.00"), QStringLiteral("25000.00"), QStringLiteral("25"), QStringLiteral("2"),
                        QStringLiteral("0.0000"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Kampas Rem Uji (SP9001)")}));
  // Exactly one unit row is expected: the default one (def 1), carrying the staged factor and
  // prices.
  QCOMPARE(s.must(QStringLiteral("select idsatuan, isi, beli, jual1, def from brgsatuan where id = 5001")).rows,
           (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("1.0000"), QStringLiteral("20000.00"), QStringLiteral("25000.00"), QStringLiteral("1")}}));
}

void TestStaging::changedCodeRenamesTheItem() {
  SqlSession s(m_db);
  s.must(itemStatement(5002, QStringLiteral("SP9002"), QString(), QStringLiteral("Roller Uji"), QStringLiteral("2"),
                       QStringLiteral("30000"), QStringLiteral("37500")));
  s.must(QStringLiteral("delete from temp_barang where id = 5002"));
  // With the old code SP9002 the statement also writes oldkode; the checks below expect the same
  // id 5002 under SP9002-B, not a second item.
  s.must(itemStatement(5002, QStringLiteral("SP9002-B"), QStringLiteral("SP9002"), QStringLiteral("Roller Uji Baru"), QStringLiteral("2"),
                       QStringLiteral("31000"), QStringLiteral("38000")));
  s.must(QStringLiteral("delete from temp_barang where id = 5002"));
  // volakses 2 counts the second write to the same item.
  QCOMPARE(s.must(QStringLiteral("select id, nama, jual1, volakses from barang where kode = 'SP9002-B'")).rows.value(0),
           (QStringList{QStringLiteral("5002"), QStringLiteral("Roller Uji Baru"), QStringLiteral("38000.00"), QStringLiteral("2")}));
  // The old code must be gone from brg, and the rename must not add a second unit row.
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from brg where kode = 'SP9002'")), QStringLiteral("0"));
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from brgsatuan where id = 5002")), QStringLiteral("1"));
}

void TestStaging::emptiedUnitBufferKeepsTheDefaultUnit() {
  SqlSession s(m_db);
  s.must(itemStatement(5003, QStringLiteral("SP9003"), QString(), QStringLiteral("Busi Uji"), QStringLiteral("1"),
                       QStringLiteral("15000"), QStringLiteral("18000")));
  s.must(QStringLiteral("delete from temp_barang where id = 5003"));
  // after adding a unit the editor clears its buffer and may save the item so
  s.must(itemStatement(5003, QStringLiteral("SP9003"), QStringLiteral("SP9003"), QStringLiteral("Busi Uji"), QStringLiteral("NULL"),
                       QStringLiteral("NULL"), QStringLiteral("NULL")));
  s.must(QStringLiteral("delete from temp_barang where id = 5003"));
  // NULL for defsatuan, beli and jual1 must leave the first save's unit 1 (PCS) and prices 15000
  // and 18000 in place rather than blanking them.
  QCOMPARE(s.must(QStringLiteral("select defsatuan, satuan, beli, jual1 from barang where id = 5003")).rows.value(0),
           (QStringList{QStringLiteral("1"), QStringLiteral("PCS"), QStringLiteral("15000.00"), QStringLiteral("18000.00")}));
}

// Each row pairs a statement that must fail with a fragment its error must contain; matching with
// contains leaves the rest of the message free.
void TestStaging::itemClashesAreRefused_data() {
  QTest::addColumn<QString>("statement");
  QTest::addColumn<QString>("message");
  // item 1 is the demo's SP0001
  QTest::newRow("new item under a number in use") << itemStatement(1, QStringLiteral("SP9100"), QString(), QStringLiteral("Lain"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))
                                                  << QStringLiteral("sudah dipakai barang SP0001");
  QTest::newRow("code of another item") << itemStatement(5010, QStringLiteral("SP0001"), QString(), QStringLiteral("Lain"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))
                                        << QStringLiteral("Kode barang SP0001 sudah dipakai");
  // Renames item 2 from SP0002 onto SP0001, the code item 1 already holds.
  QTest::newRow("renamed to another item's code") << itemStatement(2, QStringLiteral("SP0001"), QStringLiteral("SP0002"), QStringLiteral("Lain"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"))
                                                  << QStringLiteral("Kode barang SP0001 sudah dipakai");
  // Unit 77 is expected not to exist in the demo data, so the error names it.
  QTest::newRow("unknown unit") << itemStatement(5011, QStringLiteral("SP9101"), QString(), QStringLiteral("Lain"), QStringLiteral("77"), QStringLiteral("1"), QStringLiteral("1"))
                                << QStringLiteral("Satuan 77");
}

void TestStaging::itemClashesAreRefused() {
  QFETCH(QString, statement);
  QFETCH(QString, message);
  SqlSession s(m_db);
  // Snapshot of item 1 before the attempt; every row aims at item 1's number or code, so an
  // unchanged concat shows the clash did not overwrite it.
  const QString before = s.scalar(QStringLiteral("select concat(kode, nama, jual1) from barang where id in (1) "));
  // exec, not must, because failure is the expected outcome and its SqlResult is inspected.
  const SqlResult r = s.exec(statement);
  QVERIFY(!r.ok);
  QVERIFY2(r.error.contains(message), qPrintable(r.error));
  QCOMPARE(s.scalar(QStringLiteral("select concat(kode, nama, jual1) from barang where id in (1) ")), before);
  // The refused statement must leave no staged row; this holds only because the earlier slots
  // delete theirs.
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from temp_barang")), QStringLiteral("0"));
}

static QString contactStatement(int id, const QString &kode, const QString &nama, const QString &c, const QString &s,
                                const QString &p, const QString &iddesa) {
  // c, s, p and iddesa go in raw, so a caller can pass the quoted text 'True', a bare 1, or NULL
  // for no village. idkabupaten is fixed at 3402 and idkecamatan at 340213 for every contact built
  // here.
  const QString values = QStringLiteral("%1, %2, %3, %4, %5, %6, NULL, NULL, NULL, NULL, 'Jl. Wates Km 3', 'Bantul', 34, 3402, %7, 1, NULL, 340213, 1, 2, NULL, NULL, NULL, NULL, NULL, 2500000, 'CUSTOMER', NULL, NULL, 1, '0812-2222'")
                             .arg(QString::number(id), SqlSession::quote(kode), SqlSession::quote(nama), c, s, p, iddesa);
  // The outer arg fills %1 to %7 in one pass, so the values list already built is not scanned
  // again for placeholders.
  return QStringLiteral("INSERT INTO temp_kontak (id, kode, nama, c, s, p, golongan, jabatan, perusahaan, defalamat, alamat, kota, idprovinsi, idkabupaten, iddesa, tipealamat, alamat_lama, idkecamatan, aktif, iddevisi, prosentase_sales, hutang, piutang, saldo_awal, saldo, plafon, tipe, alamat_kirim, defkontak, tipekontak, uraian) "
                        "VALUES (%1) on duplicate key update kode = %2, nama = %3, c = %4, s = %5, p = %6, iddesa = %7, plafon = 2500000")
      .arg(values, SqlSession::quote(kode), SqlSession::quote(nama), c, s, p, iddesa);
}

void TestStaging::stagedContactShowsWithRegionAndFlags() {
  SqlSession s(m_db);
  // Flags staged as the strings 'True' and 'False' are expected to read back as 1 and 0 in the
  // view.
  s.must(contactStatement(6001, QStringLiteral("C9001"), QStringLiteral("Bengkel Uji"), QStringLiteral("'True'"),
                          QStringLiteral("'False'"), QStringLiteral("0"), QStringLiteral("3402132004")));
  s.must(QStringLiteral("delete from temp_kontak where id = 6001"));
  // The district name is read from wil_kecamatan for the fixed idkecamatan instead of being
  // written out, and contact_persons is expected as the text \N.
  QCOMPARE(s.must(QStringLiteral("select kode, nama, c, s, p, aktif, devisi, plafon, kabupaten, kecamatan, desa is not null, contact_persons, concat(nama,' (',kode,')') label "
                                 "from kontak where id = 6001")).rows.value(0),
           (QStringList{QStringLiteral("C9001"), QStringLiteral("Bengkel Uji"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0"),
                        QStringLiteral("1"), QStringLiteral("P001"), QStringLiteral("2500000.00"), QStringLiteral("Kabupaten Bantul"),
                        s.scalar(QStringLiteral("select kecamatan from wil_kecamatan where id = 340213")), QStringLiteral("1"), QStringLiteral("\\N"),
                        QStringLiteral("Bengkel Uji (C9001)")}));
  // saved again (the editor posts the contact once for its code, then with its data)
  s.must(contactStatement(6001, QStringLiteral("C9001"), QStringLiteral("Bengkel Uji Jaya"), QStringLiteral("1"),
                          QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("3402132004")));
  s.must(QStringLiteral("delete from temp_kontak where id = 6001"));
  // volakses 2 shows that the second save updated contact 6001 instead of adding another.
  QCOMPARE(s.must(QStringLiteral("select nama, c, s, volakses from kontak where id = 6001")).rows.value(0),
           (QStringList{QStringLiteral("Bengkel Uji Jaya"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("2")}));
}

void TestStaging::contactClashesAreRefused() {
  SqlSession s(m_db);
  // Number 40 and code C001 are expected to belong to demo contacts, as the expected error texts
  // name them.
  const SqlResult sameNumber = s.exec(contactStatement(40, QStringLiteral("C9002"), QStringLiteral("Lain"), QStringLiteral("1"),
                                                       QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("NULL")));
  QVERIFY(!sameNumber.ok);
  QVERIFY2(sameNumber.error.contains(QStringLiteral("Nomor kontak 40 sudah dipakai")), qPrintable(sameNumber.error));
  const SqlResult sameCode = s.exec(contactStatement(6002, QStringLiteral("C001"), QStringLiteral("Lain"), QStringLiteral("1"),
                                                     QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("NULL")));
  QVERIFY(!sameCode.ok);
  QVERIFY2(sameCode.error.contains(QStringLiteral("Kode kontak C001 sudah dipakai")), qPrintable(sameCode.error));
  // Both refused attempts used the name Lain, so no ktk row may have it or id 6002; this also
  // catches an overwrite of contact 40.
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from ktk where id = 6002 or nama = 'Lain'")), QStringLiteral("0"));
}

// Generates main with a QCoreApplication, which is enough since no widget is used.
QTEST_GUILESS_MAIN(TestStaging)
#include "tst_staging.moc"
