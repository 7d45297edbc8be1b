/*
 * Checks what the server refuses and that a refusal leaves the books as they were. Every test
 * drives a Workstation over the shared SqlSession m_s and compares the refusal by its message
 * text. Stock checks fire as soon as a working row in tempdet is inserted or updated, while
 * posting rejects bad headers and lines and anything that touches a closed period, a sale with
 * returns, paid points or a settled credit. snapshot() taken before and after a refused call shows
 * that nothing was booked. initTestCase stocks the database once for the whole class. cleanup runs
 * bookViolations through the admin session after every test.
 */
#include "buku.h"

#include <QtTest>

// What the server refuses, with the texts the windows recognise: lines that take out more stock
// than there is or repeat an item, changes in a closed period, to a sale with returns or paid
// points, to a settled credit; and a refusal never leaves half a posting behind.
class TestPenolakan : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void lineTakingOutMoreThanThereIsIsRefused_data();
  void lineTakingOutMoreThanThereIsIsRefused();
  void editedSaleCountsBackItsOwnMovement();
  void sameItemTwiceIsRefused();
  void ticketsThatCannotBePosted_data();
  void ticketsThatCannotBePosted();
  void badLinesAndHeadersAreRefused_data();
  void badLinesAndHeadersAreRefused();
  void closedPeriodRefusesChanges();
  void saleWithReturnsStays();
  void saleWithPaidPointsStays();
  void settledCreditStays();
  void refusedPostingLeavesNothingBehind();
  void refusedRepostingKeepsTheEarlierPosting();

private:
  // Connection parameters of the shop database that shop::create builds once in initTestCase;
  // every test of the class shares it.
  testdb::Params m_db;
  // Ordinary session used for raw SQL on the working tables and for the workstation; refusals come
  // back as a SqlResult with ok false and the server's text in error.
  SqlSession *m_s = nullptr;
  // Admin session, used to change the TUTUPBUKU closing date in konfigurasi and to run
  // bookViolations in cleanup.
  SqlSession *m_admin = nullptr;
  // Default workstation holding the working tickets; tests that need a second till create their
  // own Workstation with code K02 on the same session.
  Workstation *m_w = nullptr;
  QString q(const QString &sql) { return m_s->scalar(sql); }
  QString sale(int item, double qty, const QString &date, const QString &extra = QString(), int location = 1);
  // Folds the counts of tr, trd and j, the stock and value totals, the open credit and the number
  // of paid point rows into one text, so a single comparison shows whether a call booked anything.
  // ifnull keeps the credit sum at 0 when trkredit is empty, because concat would otherwise turn
  // the whole text into NULL.
  QString snapshot() {
    return q(QStringLiteral("select concat((select count(*) from tr), '/', (select count(*) from trd), '/', (select count(*) from j), '/', "
                            "(select sum(stok) from stok), '/', (select sum(nilai) from brgnilai), '/', (select ifnull(sum(saldo), 0) from trkredit), '/', "
                            "(select count(*) from trdpoin where idbayar is not null))"));
  }
};

// Opens a sale ticket and fills it without posting: contact 40, employee 2, the given location,
// and the given date used as both tanggal and tempo. extra is appended to the header assignments
// after a comma. The single line is sold at 20000 with poin2 '2'. The caller decides whether to
// post the ticket and must close it.
QString TestPenolakan::sale(int item, double qty, const QString &date, const QString &extra, int location) {
  const QString n = m_w->open(QStringLiteral("PJ"));
  m_w->header(n, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = %1, tanggal = '%2', tempo = '%2'").arg(location).arg(date) +
                     (extra.isEmpty() ? QString() : QStringLiteral(", ") + extra));
  m_w->line(n, item, qty, 20000, QStringLiteral("poin2 = '2'"));
  return n;
}

void TestPenolakan::initTestCase() {
  m_db = shop::create();
  m_s = new SqlSession(m_db);
  m_admin = new SqlSession(m_db, SqlSession::Admin);
  m_w = new Workstation(*m_s);
  // 10 spark plugs and 10 tyres at the shop, 4 oils at the warehouse
  const QString pb = m_w->open(QStringLiteral("PB"));
  m_w->header(pb, QStringLiteral("idkontak = 20, idlokasi = 1, tanggal = '2024-03-01', tempo = '2024-04-01'"));
  m_w->line(pb, 1, 10, 15000);
  m_w->line(pb, 4, 10, 150000);
  QVERIFY(m_w->post(pb).ok);
  const QString pb2 = m_w->open(QStringLiteral("PB"));
  m_w->header(pb2, QStringLiteral("idkontak = 20, idlokasi = 2, tanggal = '2024-03-01', tempo = '2024-04-01'"));
  m_w->line(pb2, 2, 4, 40000);
  QVERIFY(m_w->post(pb2).ok);
  m_w->close(pb);
  m_w->close(pb2);
}

void TestPenolakan::cleanup() {
  // Runs after every test function, including every data row, so a refusal that left the books
  // inconsistent fails the row that caused it.
  const QStringList v = bookViolations(*m_admin);
  QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
}

// Each row names a ticket code, its header assignments, the item and the quantity of one line
// whose stock at the source location is too small. The message is matched with startsWith, so the
// server's error must begin with the CEKSTOK text. The purchase return asks for tyres at location
// 2, where only oil was bought, so it finds 0 there.
void TestPenolakan::lineTakingOutMoreThanThereIsIsRefused_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("header");
  QTest::addColumn<int>("item");
  QTest::addColumn<double>("qty");
  QTest::addColumn<QString>("message");
  QTest::newRow("sale") << "PJ" << "idkontak = 40, idlokasi = 1" << 1 << 11.0 << "CEKSTOK: stok BUSI Busi di lokasi TOKO tersedia 10, diminta 11";
  QTest::newRow("sale where the item never was") << "PJ" << "idkontak = 40, idlokasi = 1" << 2 << 1.0 << "CEKSTOK: stok OLI Oli 1 L di lokasi TOKO tersedia 0, diminta 1";
  QTest::newRow("transfer") << "PL" << "idlokasi = 2, idlokasi2 = 1" << 2 << 5.0 << "CEKSTOK: stok OLI Oli 1 L di lokasi GUDANG tersedia 4, diminta 5";
  QTest::newRow("purchase return") << "RB" << "idkontak = 20, idlokasi = 2" << 4 << 1.0 << "CEKSTOK: stok BAN Ban 80/90 di lokasi GUDANG tersedia 0, diminta 1";
}

void TestPenolakan::lineTakingOutMoreThanThereIsIsRefused() {
  QFETCH(QString, code);
  QFETCH(QString, header);
  QFETCH(int, item);
  QFETCH(double, qty);
  QFETCH(QString, message);
  const QString n = m_w->open(code);
  m_w->header(n, header);
  // The line goes straight into tempdet through exec, so the SqlResult of the insert itself is
  // checked. The check therefore happens while the row is saved, before any posting. The line id
  // is built as the header id, a dot and the item.
  const SqlResult r = m_s->exec(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi, qty, harga) "
                                               "values (%1, concat(%1, '.', %2), %2, 'X', %3, 1, %3, 1000)")
                                    .arg(m_w->headerId(n)).arg(item).arg(qty));
  QVERIFY(!r.ok);
  QVERIFY2(r.error.startsWith(message), qPrintable(r.error));
  // in the line's own unit: a box of ten is ten
  if (code == QLatin1String("PJ") && item == 1) {
    const SqlResult box = m_s->exec(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi, idsatuan) "
                                                   "values (%1, concat(%1, '.1'), 1, 'BUSI', 2, 10, 3)").arg(m_w->headerId(n)));
    QVERIFY2(!box.ok && box.error.contains(QStringLiteral("diminta 20")), qPrintable(box.error));
    m_s->must(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi, idsatuan) "
                             "values (%1, concat(%1, '.1'), 1, 'BUSI', 1, 10, 3)").arg(m_w->headerId(n)));
    const SqlResult more = m_s->exec(QStringLiteral("update tempdet set qtynota = 3 where idtrans = %1").arg(m_w->headerId(n)));
    QVERIFY2(!more.ok && more.error.contains(QStringLiteral("CEKSTOK")), qPrintable(more.error));
  }
  m_w->close(n);
}

// Sells 8 of the 10 plugs at the shop, leaving 2, then reopens the posted sale. The trigger counts
// the ticket's own posted movement back, so this ticket may take 2 + 8 = 10 while any other ticket
// sees only the 2.
void TestPenolakan::editedSaleCountsBackItsOwnMovement() {
  const QString n = sale(1, 8, QStringLiteral("2024-05-02"));
  QVERIFY(m_w->post(n).ok);
  m_w->close(n);
  // open with an existing number reloads the posted ticket into the working tables and returns
  // that same number.
  QCOMPARE(m_w->open(QStringLiteral("PJ"), n), n);
  // 2 left on the shelf and 8 of its own: up to 10
  m_s->must(QStringLiteral("update tempdet set qtynota = 10, qty = 10 where notrans = '%1'").arg(n));
  const SqlResult r = m_s->exec(QStringLiteral("update tempdet set qtynota = 11, qty = 11 where notrans = '%1'").arg(n));
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("tersedia 10, diminta 11")), qPrintable(r.error));
  // another workstation selling the same plugs sees only the 2
  Workstation other(*m_s, QStringLiteral("K02"));
  const QString n2 = other.open(QStringLiteral("PJ"));
  other.header(n2, QStringLiteral("idkontak = 41, idlokasi = 1"));
  // The row is inserted through m_s but belongs to the other workstation's header, so it is
  // checked against shelf stock alone: 3 requested against 2 available.
  const SqlResult r2 = m_s->exec(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi) values (%1, '%1.1', 1, 'BUSI', 3, 1)")
                                     .arg(other.headerId(n2)));
  QVERIFY2(!r2.ok && r2.error.contains(QStringLiteral("tersedia 2, diminta 3")), qPrintable(r2.error));
  QVERIFY(m_w->post(n).ok);
  // Posting the edited sale takes all 10 plugs out, leaving the shop at zero.
  QCOMPARE(q(QStringLiteral("select stok from stok where idlokasi = 1 and idbarang = 1")), QStringLiteral("0.0000"));
  other.close(n2);
  m_w->close(n);
  // Deleting the posted sale reverses its movement. This is what returns the plugs to the shop for
  // the later cases that sell them.
  m_s->must(QStringLiteral("delete from tr where notrans = '%1'").arg(n));
}

// A ticket may hold each item only once. The duplicate tyre row is refused by a unique key whose
// error names the item code and the ticket number.
void TestPenolakan::sameItemTwiceIsRefused() {
  const QString n = sale(4, 1, QStringLiteral("2024-05-03"));
  const SqlResult r = m_s->exec(QStringLiteral("insert into tempdet (idtrans, id, idbarang, kode, qtynota, isi) values (%1, '%1.4', 4, 'BAN', 1, 1)")
                                    .arg(m_w->headerId(n)));
  QVERIFY(!r.ok);
  QVERIFY2(r.error.contains(QStringLiteral("UNIQUE KEY")) && r.error.contains(QStringLiteral("BAN")) && r.error.contains(n), qPrintable(r.error));
  m_w->close(n);
}

// setup is empty for a ticket without lines. Otherwise it starts with "line; " and the rest is
// applied as header assignments after one tyre line at 20000 is added. The payment rows use 50000
// against that 20000 total, and 100 so that only the unknown account fails.
void TestPenolakan::ticketsThatCannotBePosted_data() {
  QTest::addColumn<QString>("setup");
  QTest::addColumn<QString>("message");
  QTest::newRow("no lines") << "" << "tidak memiliki baris barang";
  QTest::newRow("credit without a due date") << "line; tempo = NULL" << "Tempo tidak diijinkan kosong";
  QTest::newRow("payment without an account") << "line; bayar = 10000" << "Akun Rek. Perkiraan Kas tidak diijinkan kosong";
  QTest::newRow("payment above the total") << "line; bayar = 50000, rek_kas = '110.01'" << "pembayaran melebihi jumlah transaksi tidak diijinkan";
  QTest::newRow("unknown cash account") << "line; bayar = 100, rek_kas = '119.99'" << "119.99";
  QTest::newRow("no location") << "line; idlokasi = NULL" << "Lokasi barang belum ditentukan";
}

void TestPenolakan::ticketsThatCannotBePosted() {
  QFETCH(QString, setup);
  QFETCH(QString, message);
  const QString n = m_w->open(QStringLiteral("PJ"));
  m_w->header(n, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-05-04', tempo = '2024-06-04'"));
  if (setup.startsWith(QStringLiteral("line"))) {
    m_w->line(n, 4, 1, 20000);
    // mid(6) drops the six characters of the "line; " prefix and leaves only the assignments.
    m_w->header(n, setup.mid(6));
  }
  const QString before = snapshot();
  const SqlResult r = m_w->post(n);
  QVERIFY(!r.ok);
  QVERIFY2(r.error.contains(message), qPrintable(r.error));
  QCOMPARE(snapshot(), before);
  m_w->close(n);
  // posttrans on a number that has no working ticket is refused as not found. It runs on every
  // data row because it needs no setup.
  const SqlResult unknown = m_s->exec(QStringLiteral("call posttrans('PJ-0000-00000')"));
  QVERIFY2(!unknown.ok && unknown.error.contains(QStringLiteral("tidak ditemukan")), qPrintable(unknown.error));
}

// What a careless or hostile client may leave in the working rows: each is refused with a
// message naming the fault, and nothing is booked.
void TestPenolakan::badLinesAndHeadersAreRefused_data() {
  // Each row gives the ticket code, header assignments applied last, a SET clause applied to every
  // working line, the number of lines, and the expected message. The discount row shows a
  // percentage text: '150' on 2 × 20000 = 40000 gives 60000. In the ticket range row, each of the
  // two lines is 6e10 × 15000 = 9e14 and passes the line check, but together they reach 1.8e15 and
  // the ticket total is refused. The last two rows must post; header values are raw SQL, which is
  // why now() works.
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("header");
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("lines");
  QTest::addColumn<QString>("message"); // empty: booked
  QTest::newRow("negative content per unit")
      << "PJ"
      << ""
      << "isi = -1, qty = -2" << 1 << "Isi satuan harus lebih dari 0: barang BUSI";
  QTest::newRow("zero content per unit")
      << "PB"
      << ""
      << "isi = 0" << 1 << "Isi satuan harus lebih dari 0: barang BUSI";
  QTest::newRow("discount above the amount")
      << "PJ"
      << ""
      << "diskon2 = '150'" << 1 << "Diskon barang BUSI (60000) melebihi jumlahnya (40000)";
  QTest::newRow("discount above the amount, purchase")
      << "PB"
      << ""
      << "diskon2 = '90+10*2'" << 1 << "melebihi jumlahnya";
  QTest::newRow("negative header discount") << "PJ"
                                            << "diskon = -50000"
                                            << "" << 1 << "Diskon transaksi";
  QTest::newRow("negative header cost") << "PB"
                                        << "biaya = -5000"
                                        << "" << 1 << "Biaya transaksi";
  QTest::newRow("quantity missing") << "PJ"
                                    << ""
                                    << "qtynota = NULL" << 1 << "Qty nota belum diisi: barang BUSI";
  QTest::newRow("price missing") << "PJ"
                                 << ""
                                 << "harga = NULL" << 1 << "Harga belum diisi: barang BUSI";
  QTest::newRow("item missing") << "PJ"
                                << ""
                                << "idbarang = NULL, kode = NULL" << 1
                                << "Barang belum diisi pada baris";
  QTest::newRow("zero date") << "PJ"
                             << "tanggal = '0000-00-00'"
                             << "" << 1 << "tidak valid";
  QTest::newRow("date far ahead") << "PB"
                                  << "tanggal = '9999-12-31'"
                                  << "" << 1 << "(31/12/9999) lebih dari satu tahun ke depan";
  QTest::newRow("purchase line at another location")
      << "PB"
      << ""
      << "idlokasi = 2" << 1 << "Lokasi baris berbeda dari lokasi transaksi: barang BUSI";
  QTest::newRow("quantity beyond range")
      << "PB"
      << ""
      << "qtynota = 1e15, qty = 1e15" << 1 << "Nilai terlalu besar: barang BUSI";
  QTest::newRow("amount beyond range")
      << "PB"
      << ""
      << "qtynota = 1e11, qty = 1e11, harga = 1e5" << 1 << "Nilai terlalu besar: barang BUSI";
  QTest::newRow("ticket beyond range")
      << "PB"
      << ""
      << "qtynota = 6e10, qty = 6e10, harga = 15000" << 2 << "Nilai transaksi";
  QTest::newRow("price 0 on purpose") << "PJ"
                                      << ""
                                      << "harga = 0" << 1 << "";
  QTest::newRow("date within the year ahead") << "PB"
                                              << "tanggal = now() + interval 300 day"
                                              << "" << 1 << "";
}

void TestPenolakan::badLinesAndHeadersAreRefused() {
  QFETCH(QString, code);
  QFETCH(QString, header);
  QFETCH(QString, line);
  QFETCH(int, lines);
  QFETCH(QString, message);
  const QString n = m_w->open(code);
  // Purchases are built without an employee, sales with employee 2; both are dated 2024-05-05.
  m_w->header(n,
              code == QLatin1String("PB")
                  ? QStringLiteral(
                        "idkontak = 20, idlokasi = 1, tanggal = '2024-05-05', tempo = '2024-06-05'")
                  : QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = "
                                   "'2024-05-05', tempo = '2024-06-05'"));
  // With two lines, i = 1 adds item 4, so the tickets hold plugs and, if asked, tyres, 2 of each
  // at 20000.
  for (int i = 0; i < lines; ++i)
    m_w->line(n, 1 + i * 3, 2, 20000);
  // The bad values are written into tempdet directly, after the workstation saved the lines, so
  // posting sees exactly what a client could leave there.
  if (!line.isEmpty())
    m_s->must(QStringLiteral("update tempdet set %1 where notrans = '%2'").arg(line, n));
  if (!header.isEmpty())
    m_w->header(n, header);
  const QString before = snapshot();
  const SqlResult r = m_w->post(n);
  if (message.isEmpty()) {
    QVERIFY2(r.ok, qPrintable(r.error));
    // Tickets that must post are deleted again, so the next data row finds the same stock and
    // books.
    m_s->must(QStringLiteral("delete from tr where notrans = '%1'").arg(n));
  } else {
    QVERIFY(!r.ok);
    QVERIFY2(r.error.contains(message), qPrintable(r.error));
    QCOMPARE(snapshot(), before);
  }
  m_w->close(n);
}

// Posts a sale on 2024-03-20 and then closes the books at 2024-03-31. snapshot() after the new
// ticket posts must differ from before, and must stay unchanged through the refused delete and the
// refused move.
void TestPenolakan::closedPeriodRefusesChanges() {
  const QString early = sale(4, 1, QStringLiteral("2024-03-20"));
  QVERIFY(m_w->post(early).ok);
  m_w->close(early);
  m_admin->must(QStringLiteral("update konfigurasi set nilai = '2024-03-31' where kode = 'TUTUPBUKU'"));
  const QString before = snapshot();
  // a new ticket dated in the closed period
  const QString n = sale(4, 1, QStringLiteral("2024-03-31 18:00"));
  SqlResult r = m_w->post(n);
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("Perubahan data tidak dizinkan")), qPrintable(r.error));
  // the same ticket dated after the closing posts
  m_w->header(n, QStringLiteral("tanggal = '2024-04-01'"));
  QVERIFY(m_w->post(n).ok);
  const QString after = snapshot();
  // a transaction of the closed period can neither be deleted nor moved out of it
  r = m_s->exec(QStringLiteral("delete from tr where notrans = '%1'").arg(early));
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("Perubahan data tidak dizinkan")), qPrintable(r.error));
  QCOMPARE(m_w->open(QStringLiteral("PJ"), early), early);
  // Moving a closed-period sale to April is refused as well, because it would change the closed
  // period.
  m_w->header(early, QStringLiteral("tanggal = '2024-04-02'"));
  r = m_w->post(early);
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("Perubahan data tidak dizinkan")), qPrintable(r.error));
  QCOMPARE(snapshot(), after);
  QVERIFY(before != after);
  // The closing date is emptied again so it does not reach later tests. Both posted sales stay
  // booked.
  m_admin->must(QStringLiteral("update konfigurasi set nilai = '' where kode = 'TUTUPBUKU'"));
  m_w->close(early);
  m_w->close(n);
}

// Sells 2 tyres and returns 1 of them against the sale line, with the deduct flag set. While the
// return exists, the sale can neither be deleted nor posted again, and the delete error names the
// return's number.
void TestPenolakan::saleWithReturnsStays() {
  const QString n = sale(4, 2, QStringLiteral("2024-05-05"));
  QVERIFY(m_w->post(n).ok);
  m_w->close(n);
  // The return line refers to the posted trd line id of the sale, not to the working row.
  const QString line = q(QStringLiteral("select d.id from trd d inner join tr t on t.id = d.idtrans where t.notrans = '%1'").arg(n));
  const QString ret = m_w->open(QStringLiteral("RJ"));
  m_w->header(ret, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-05-06'"));
  m_w->returnLine(ret, line, 1, true);
  QVERIFY(m_w->post(ret).ok);
  const QString before = snapshot();
  SqlResult r = m_s->exec(QStringLiteral("delete from tr where notrans = '%1'").arg(n));
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("tercatat ada retur")) && r.error.contains(ret), qPrintable(r.error));
  QCOMPARE(m_w->open(QStringLiteral("PJ"), n), n);
  r = m_w->post(n);
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("tercatat ada retur")), qPrintable(r.error));
  QCOMPARE(snapshot(), before);
  // once the return is gone the sale may change again
  m_s->must(QStringLiteral("delete from tr where notrans = '%1'").arg(ret));
  QVERIFY(m_w->post(n).ok);
  m_w->close(n);
  m_w->close(ret);
}

// Sells 1 tyre with points and pays them through a GP ticket that callpoind fills. Once its points
// are paid, the sale is locked, and the error on delete names the payment ticket.
void TestPenolakan::saleWithPaidPointsStays() {
  const QString n = sale(4, 1, QStringLiteral("2024-05-07"));
  QVERIFY(m_w->post(n).ok);
  m_w->close(n);
  const QString gp = m_w->open(QStringLiteral("GP"));
  m_w->header(gp, QStringLiteral("idkontak = 2, tanggal = '2024-05-31', rek_kas = '110.01', notasales = 1"));
  m_s->must(QStringLiteral("call callpoind('%1', '', '2')").arg(gp));
  QVERIFY(m_w->post(gp).ok);
  const QString before = snapshot();
  SqlResult r = m_s->exec(QStringLiteral("delete from tr where notrans = '%1'").arg(n));
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("Poin sudah terbayar")) && r.error.contains(gp), qPrintable(r.error));
  QCOMPARE(m_w->open(QStringLiteral("PJ"), n), n);
  r = m_w->post(n);
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("Poin sudah terbayar")), qPrintable(r.error));
  QCOMPARE(snapshot(), before);
  m_w->close(n);
  m_w->close(gp);
}

// Sells 1 tyre for 20000 fully on credit and settles 15000 of it with a PP voucher referring to
// the sale's tr id. The settlement blocks deleting the sale.
void TestPenolakan::settledCreditStays() {
  const QString n = sale(4, 1, QStringLiteral("2024-05-08"));
  QVERIFY(m_w->post(n).ok);
  m_w->close(n);
  const qlonglong id = q(QStringLiteral("select id from tr where notrans = '%1'").arg(n)).toLongLong();
  const QString pp = m_w->open(QStringLiteral("PP"));
  m_w->header(pp, QStringLiteral("idkontak = 40, rek_kas = '110.01', tanggal = '2024-05-09'"));
  m_w->cashLine(pp, 501, QStringLiteral("130.01"), 15000, QStringLiteral("refidtrans = %1").arg(id));
  QVERIFY(m_w->post(pp).ok);
  SqlResult r = m_s->exec(QStringLiteral("delete from tr where notrans = '%1'").arg(n));
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("Perubahan data tidak dizinkan")) && r.error.contains(pp), qPrintable(r.error));
  // posting the sale again keeps the payment with it, but never below what was paid
  QCOMPARE(m_w->open(QStringLiteral("PJ"), n), n);
  // Reposting keeps the 15000 settlement against the sale. A cash payment of 10000 would leave
  // only 10000 on credit, below what was already paid, so it is refused. A payment of 5000 leaves
  // exactly 15000 credit, fully paid, so the balance ends at 0.
  m_w->header(n, QStringLiteral("bayar = 10000, rek_kas = '110.01'"));
  r = m_w->post(n);
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("sudah dilunasi 15000")), qPrintable(r.error));
  m_w->header(n, QStringLiteral("bayar = 5000"));
  QVERIFY(m_w->post(n).ok);
  QCOMPARE(q(QStringLiteral("select concat(kredit, ' ', pembayaran, ' ', saldo) from transaksi where notrans = '%1'").arg(n)),
           QStringLiteral("15000.00 15000.00 0.00"));
  m_w->close(n);
  m_w->close(pp);
}

// Two lines saved while the stock was there; by posting time the second is gone.
void TestPenolakan::refusedPostingLeavesNothingBehind() {
  const QString n = sale(4, 1, QStringLiteral("2024-05-10"));
  // The plug line has quantity 0 and price 0, and the tyre line is raised to every tyre now at the
  // shop.
  m_w->line(n, 1, 0, 0); // a line without quantity is fine
  const QString tyres = q(QStringLiteral("select stok from stok where idlokasi = 1 and idbarang = 4"));
  m_s->must(QStringLiteral("update tempdet set qtynota = %1, qty = %1 where notrans = '%2' and idbarang = 4").arg(tyres, n));
  // A second till sells one tyre first, so at posting time the first ticket asks for one more than
  // exists.
  Workstation other(*m_s, QStringLiteral("K02"));
  const QString n2 = other.open(QStringLiteral("PJ"));
  other.header(n2, QStringLiteral("idkontak = 41, idpegawai = 3, idlokasi = 1, tanggal = '2024-05-10', tempo = '2024-06-10'"));
  other.line(n2, 4, 1, 20000);
  QVERIFY(other.post(n2).ok);
  const QString before = snapshot();
  // The refusal comes during posting, and the whole posting is undone: no tr row for the ticket
  // and no change in snapshot().
  const SqlResult r = m_w->post(n);
  QVERIFY(!r.ok);
  QVERIFY2(r.error.startsWith(QStringLiteral("CEKSTOK")), qPrintable(r.error));
  QCOMPARE(snapshot(), before);
  QCOMPARE(q(QStringLiteral("select count(*) from tr where notrans = '%1'").arg(n)), QStringLiteral("0"));
  m_w->close(n);
  other.close(n2);
}

// Posts a sale of 1 tyre and then edits it to the current stock plus 1. That is everything
// available, because its own posted tyre counts back. Once the other till sells one, the repost is
// short by one.
void TestPenolakan::refusedRepostingKeepsTheEarlierPosting() {
  const QString n = sale(4, 1, QStringLiteral("2024-05-11"));
  QVERIFY(m_w->post(n).ok);
  // edited to every tyre left (its own one counts back), then a colleague sells one first
  const QString left = q(QStringLiteral("select stok from stok where idlokasi = 1 and idbarang = 4"));
  m_s->must(QStringLiteral("update tempdet set qtynota = %1 + 1, qty = %1 + 1 where notrans = '%2'").arg(left, n));
  Workstation other(*m_s, QStringLiteral("K02"));
  const QString n2 = other.open(QStringLiteral("PJ"));
  other.header(n2, QStringLiteral("idkontak = 41, idpegawai = 3, idlokasi = 1, tanggal = '2024-05-11', tempo = '2024-06-11'"));
  other.line(n2, 4, 1, 20000);
  QVERIFY(other.post(n2).ok);
  const QString before = snapshot();
  // The journal of the first posting is captured as one text, so the refused repost can be shown
  // to have left it, the snapshot and the posted line quantity of 1 untouched.
  const QString journal = q(QStringLiteral("select group_concat(concat(rek, debit, kredit) order by rek) from j where idtrans = %1").arg(m_w->headerId(n)));
  const SqlResult r = m_w->post(n);
  QVERIFY2(!r.ok && r.error.startsWith(QStringLiteral("CEKSTOK")), qPrintable(r.error));
  QCOMPARE(snapshot(), before);
  QCOMPARE(q(QStringLiteral("select group_concat(concat(rek, debit, kredit) order by rek) from j where idtrans = %1").arg(m_w->headerId(n))), journal);
  QCOMPARE(q(QStringLiteral("select qty from trd where idtrans = %1").arg(m_w->headerId(n))), QStringLiteral("1.0000"));
  m_w->close(n);
  other.close(n2);
}

QTEST_GUILESS_MAIN(TestPenolakan)
#include "tst_penolakan.moc"
