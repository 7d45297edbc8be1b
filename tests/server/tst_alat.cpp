/*
 * Tests the server's tools on one shop database that every test shares and changes. Qt runs the
 * test functions in declaration order, so later tests rely on what earlier ones left: after
 * `mergingItems` item 3 is gone and `brg` holds three rows. `initTestCase` posts a purchase of 20
 * of item 1 and 10 of item 3 at each location, then a sale of 2 and 1 to each customer from
 * location 2. `cleanup` runs `bookViolations` after each test, so every test must leave the books
 * consistent.
 */
#include "buku.h"

#include <QtTest>

// The server's tools: prices from markup texts, stock recomputed from its movements, and two
// codes of one item, contact or location merged into one.
class TestAlat : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void priceFromMarkupText_data();
  void priceFromMarkupText();
  void priceListChangeByBrand();
  void stockIsRecomputedFromTheMovements();
  void mergingItems();
  void mergingContacts();
  void mergingLocations();
  void mergingRefusals_data();
  void mergingRefusals();

private:
  // The client session runs the tests' statements; the administrator session does direct table
  // edits and the invariant checks.
  testdb::Params m_db;
  SqlSession *m_s = nullptr;
  SqlSession *m_admin = nullptr;
  Workstation *m_w = nullptr;
  QString q(const QString &sql) { return m_s->scalar(sql); }
};

void TestAlat::initTestCase() {
  m_db = shop::create();
  m_s = new SqlSession(m_db);
  m_admin = new SqlSession(m_db, SqlSession::Admin);
  m_w = new Workstation(*m_s);
  // stock of items 1 and 3 at both locations, a sale of each to each customer
  for (int location : {1, 2}) {
    const QString pb = m_w->open(QStringLiteral("PB"));
    m_w->header(pb, QStringLiteral("idkontak = 20, idlokasi = %1, tanggal = '2024-03-01', tempo = '2024-04-01'").arg(location));
    m_w->line(pb, 1, 20, 15000);
    m_w->line(pb, 3, 10, 30000);
    QVERIFY(m_w->post(pb).ok);
    m_w->close(pb);
  }
  for (int customer : {40, 41}) {
    const QString pj = m_w->open(QStringLiteral("PJ"));
    m_w->header(pj, QStringLiteral("idkontak = %1, idpegawai = 2, idlokasi = 2, tanggal = '2024-03-02', tempo = '2024-04-02'").arg(customer));
    m_w->line(pj, 1, 2, 20000);
    m_w->line(pj, 3, 1, 38000, QStringLiteral("poin2 = '1'"));
    QVERIFY(m_w->post(pj).ok);
    m_w->close(pj);
  }
  m_admin->must(QStringLiteral("insert into rak (id, lokasi, kode) values ('GUDANG.A1', 'GUDANG', 'A1'), ('TOKO.A1', 'TOKO', 'A1');"
                               "insert into peletakan (id, kode) values ('GUDANG.A1', 'KAMPAS'), ('GUDANG.A1', 'BUSI'), ('TOKO.A1', 'KAMPAS')"));
}

void TestAlat::cleanup() {
  const QStringList v = bookViolations(*m_admin);
  QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
}

void TestAlat::priceFromMarkupText_data() {
  QTest::addColumn<QString>("base");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("price");
  // The text argument is pasted into the SQL as written, so quoted rows pass a string literal and
  // the "null text" row passes SQL NULL.
  QTest::newRow("chained") << "10000" << "'10+5'" << "11450.000000";
  QTest::newRow("leading minus") << "10000" << "'-10'" << "9000.000000";
  QTest::newRow("empty") << "10000" << "''" << "10000.000000";
  QTest::newRow("null text") << "10000" << "NULL" << "10000.000000";
  QTest::newRow("one term") << "10000" << "'10'" << "11000.000000";
  QTest::newRow("minus between terms") << "10000" << "'10-5'" << "10550.000000";
  QTest::newRow("decimal comma") << "100" << "'10,5'" << "110.500000";
  QTest::newRow("decimal point") << "100" << "'10.5'" << "110.500000";
  QTest::newRow("spaces and letters ignored") << "10000" << "' 1 0x + 5 '" << "11450.000000";
  QTest::newRow("percent sign") << "10000" << "'10%'" << "11000.000000";
  QTest::newRow("times") << "10000" << "'20*10'" << "1610000.000000";
  QTest::newRow("zero base") << "0" << "'10'" << "0.000000";
}

void TestAlat::priceFromMarkupText() {
  QFETCH(QString, base);
  QFETCH(QString, text);
  QFETCH(QString, price);
  // The result is compared as text, in the six-decimal form the session returns.
  QCOMPARE(q(QStringLiteral("select hasilmultidiskon(%1, %2)").arg(base, text)), price);
}

void TestAlat::priceListChangeByBrand() {
  // as the price-list window saves: level 2 from the purchase price plus 10+5, to the hundred
  m_s->must(QStringLiteral("update brgsatuan set jual = jual\n, markup2 = '10+5', jual2 = round(hasilmultidiskon(BELI,'10+5'),-2)\n"
                           "where id in (select id from brg where merk = 'NGK')"));
  // At the ratio shown by the "chained" row (10000 to 11450), 15000 gives 17175, rounded to the
  // hundred 17200, and 145000 gives 166025, rounded to 166000; item 2, a different brand, keeps
  // 47000.
  QCOMPARE(m_s->must(QStringLiteral("select idsatuan, jual2, markup2 from brgsatuan where id = 1 order by idsatuan")).rows,
           (QList<QStringList>{{"1", "17200.00", "10+5"}, {"3", "166000.00", "10+5"}}));
  QCOMPARE(q(QStringLiteral("select jual2 from barang where id = 1")), QStringLiteral("17200.00"));
  QCOMPARE(q(QStringLiteral("select jual2 from brgsatuan where id = 2")), QStringLiteral("47000.00"));
}

void TestAlat::stockIsRecomputedFromTheMovements() {
  // Breaks the books on purpose: item 1's stock is raised by 7 at both locations, item 3's value
  // row is zeroed, and a stock row with no movements is added for item 4.
  m_admin->must(QStringLiteral("update stok set stok = stok + 7 where idbarang = 1; update brgnilai set qty = 0, nilai = 1 where idbarang = 3;"
                               "insert into stok (idlokasi, idbarang, stok) values (1, 4, 5)"));
  QVERIFY(!bookViolations(*m_admin).isEmpty());
  m_s->must(QStringLiteral("call PR_STOKLOKASI()"));
  // Location 2 held 20 of item 1 and sold 2 to each of two customers: 20 − 4 = 16.
  QCOMPARE(q(QStringLiteral("select stok from stok where idlokasi = 2 and idbarang = 1")), QStringLiteral("16.0000"));
  // `cleanup` then requires no violation at all, so item 3's value row must be consistent again
  // after this call.
  QCOMPARE(q(QStringLiteral("select stok from stok where idlokasi = 1 and idbarang = 4")), QStringLiteral("0.0000"));
}

void TestAlat::mergingItems() {
  const QString value = q(QStringLiteral("select sum(nilai) from brgnilai where idbarang in (1, 3)"));
  // the window passes the ids its lookups return
  m_s->must(QStringLiteral("CALL GABUNGKODE('3','1','BARANG')"));
  QCOMPARE(q(QStringLiteral("select count(*) from brg where id = 3")), QStringLiteral("0"));
  // Item 3's stock is added to item 1's: location 1 has 20 + 10 = 30, and location 2 has (20 − 4)
  // + (10 − 2) = 24.
  QCOMPARE(q(QStringLiteral("select group_concat(concat(idlokasi, ':', stok) order by idlokasi) from stok where idbarang = 1")),
           QStringLiteral("1:30.0000,2:24.0000"));
  QCOMPARE(q(QStringLiteral("select sum(nilai) from brgnilai where idbarang = 1")), value);
  QCOMPARE(q(QStringLiteral("select count(*) from trd where idbarang = 3 or kode = 'KAMPAS'")), QStringLiteral("0"));
  QCOMPARE(q(QStringLiteral("select group_concat(idsatuan order by idsatuan) from brgsatuan where id = 1")), QStringLiteral("1,2,3"));
  // Item 3's rack placements move to item 1; GUDANG.A1, which held both, keeps one row.
  QCOMPARE(q(QStringLiteral("select group_concat(concat(id, '=', kode) order by id, kode) from peletakan")),
           QStringLiteral("GUDANG.A1=BUSI,TOKO.A1=BUSI"));
  // the merged item still sells, and its returns find their lines
  const QString pj = m_w->open(QStringLiteral("PJ"));
  m_w->header(pj, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-05', tempo = '2024-04-05'"));
  // Sells all 30 now at location 1, so a merged stock figure that came out too low would show up
  // in `cleanup` as stock below zero.
  m_w->line(pj, 1, 30, 20000);
  QVERIFY(m_w->post(pj).ok);
  m_w->close(pj);
}

void TestAlat::mergingContacts() {
  const QString owed = q(QStringLiteral("select sum(saldo) from transaksi where idkontak in (40, 41)"));
  // Merges contact C002 into C001 by code; the total balance of the two must move to customer 40
  // unchanged.
  m_s->must(QStringLiteral("CALL GABUNGKODE('C002','C001','KONTAK')"));
  QCOMPARE(q(QStringLiteral("select count(*) from ktk where id = 41")), QStringLiteral("0"));
  QCOMPARE(q(QStringLiteral("select sum(saldo) from transaksi where idkontak = 40")), owed);
  QCOMPARE(q(QStringLiteral("select count(*) from tr where idkontak = 41")), QStringLiteral("0"));
}

void TestAlat::mergingLocations() {
  const QString total = q(QStringLiteral("select sum(stok) from stok"));
  // Merges GUDANG into TOKO; all stock must end up at location 1, and rack GUDANG.A1 is removed.
  m_s->must(QStringLiteral("CALL GABUNGKODE('GUDANG','TOKO','LOKASI')"));
  QCOMPARE(q(QStringLiteral("select count(*) from lokasi where kode = 'GUDANG'")), QStringLiteral("0"));
  QCOMPARE(q(QStringLiteral("select sum(stok) from stok where idlokasi = 1")), total);
  QCOMPARE(q(QStringLiteral("select count(*) from tr where idlokasi = 2 or idlokasi2 = 2")), QStringLiteral("0"));
  QCOMPARE(q(QStringLiteral("select group_concat(id order by id) from rak")), QStringLiteral("TOKO.A1"));
}

void TestAlat::mergingRefusals_data() {
  QTest::addColumn<QString>("call");
  QTest::addColumn<QString>("message");
  QTest::newRow("unknown code") << "CALL GABUNGKODE('ZZZ','BUSI','BARANG')" << "BARANG ZZZ tidak terdaftar";
  QTest::newRow("the same record") << "CALL GABUNGKODE('BUSI','1','BARANG')" << "sama";
  QTest::newRow("unknown kind") << "CALL GABUNGKODE('1','2','HARTA')" << "jenis data HARTA";
  QTest::newRow("item in an open ticket") << "CALL GABUNGKODE('OLI','BUSI','BARANG')" << "sedang dibuka";
}

void TestAlat::mergingRefusals() {
  QFETCH(QString, call);
  QFETCH(QString, message);
  // Each row leaves a PJ ticket open with a line of item 2, which the "item in an open ticket" row
  // needs.
  const QString pj = m_w->open(QStringLiteral("PJ"));
  m_w->header(pj, QStringLiteral("idkontak = 40, idlokasi = 1"));
  m_w->line(pj, 2, 0, 50000);
  const SqlResult r = m_s->exec(call);
  QVERIFY(!r.ok);
  // Only a substring of the server's message is checked.
  QVERIFY2(r.error.contains(message), qPrintable(r.error));
  // Three items remain after `mergingItems`, so a refused merge must not delete one.
  QCOMPARE(q(QStringLiteral("select count(*) from brg")), QStringLiteral("3"));
  m_w->close(pj);
}

QTEST_GUILESS_MAIN(TestAlat)
#include "tst_alat.moc"
