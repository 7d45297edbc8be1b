/*
 * Runs one shop's books through every transaction code, in the declaration order of the slots,
 * which is the order the tests depend on. The slots share one database and the ticket numbers
 * m_purchase and m_sale, so returns, settlements, points and the final deletions work on what
 * earlier slots booked. Each slot fills a ticket through Workstation, posts it with POSTED, and
 * compares transaksi, stock, trdmutasi, trdpoin, kas and the journal j with exact figures worked
 * from the inputs. cleanup checks bookViolations after every slot.
 */
#include "buku.h"

#include <QtTest>

// Posts and fails the current test with the server's error text. The do/while(false) wrapper makes
// the macro one statement. QVERIFY2 returns from the calling function, so the macro stops the
// scenario at the first failed post and only works inside a void test function.
#define POSTED(number)                                                                             \
  do {                                                                                             \
    const SqlResult posted_ = m_w->post(number);                                                   \
    QVERIFY2(posted_.ok, qPrintable(posted_.error));                                               \
  } while (false)

// Posting, one scenario per code, in the order a shop would live through them: each posted
// ticket moves stock, credit and the journal exactly once, posting again replaces its earlier
// effects, deleting reverses them, and the books' invariants hold after every step.
class TestPosting : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void purchaseAddsStockAtCostAndOwesTheRest();
  void saleBooksSaleDiscountCostCreditAndPoints();
  void postingAgainReplacesTheEarlierEffects();
  void salesReturnDeductsFromTheInvoiceAndPaysBackTheRest();
  void purchaseReturnTakesStockOutAtCost();
  void transferMovesStockBetweenLocations();
  void opnameSetsTheCountedStock();
  void cashVouchersBookTheirLines();
  void directPayableAndReceivable();
  void settlementsReduceTheRemainders();
  void openingBalancesAreCredits();
  void pointsPaymentPaysTheSalespersonsPoints();
  void deletingReversesEverything();

private:
  testdb::Params m_db;
  SqlSession *m_s = nullptr;
  SqlSession *m_admin = nullptr;
  Workstation *m_w = nullptr;
  // Set by the first two slots and read by later ones, so a later slot run on its own finds them
  // empty.
  QString m_purchase, m_sale;
  QString q(const QString &sql) { return m_s->scalar(sql); }
  // Sums the journal debit and credit of one account for one ticket as the text "debit/credit";
  // the sums cover every journal line of that account on the ticket.
  QString account(const QString &number, const QString &rek) {
    return q(QStringLiteral("select concat(sum(j.debit), '/', sum(j.kredit)) from j inner join tr t on t.id = j.idtrans "
                            "where t.notrans = '%1' and j.rek = '%2'").arg(number, rek));
  }
  // ifnull gives 0 when the item has never been at the location.
  QString stock(int location, int item) {
    return q(QStringLiteral("select ifnull(sum(stok), 0) + 0 from stok where idlokasi = %1 and idbarang = %2").arg(location).arg(item));
  }
};

void TestPosting::initTestCase() {
  m_db = shop::create();
  m_s = new SqlSession(m_db);
  m_admin = new SqlSession(m_db, SqlSession::Admin);
  m_w = new Workstation(*m_s);
}

void TestPosting::cleanup() {
  const QStringList v = bookViolations(*m_admin);
  QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
}

// The lines are 100 × 15000, 50 × 40000, 20 × 30000 and 10 × 150000 less 10% = 1350000, which
// gives nilai 5450000. The header discount of 50000 leaves 5400000. 1000000 is paid, so 4400000 is
// owed on the default payable account 210.01.
void TestPosting::purchaseAddsStockAtCostAndOwesTheRest() {
  m_purchase = m_w->open(QStringLiteral("PB"));
  m_w->header(m_purchase, QStringLiteral("idkontak = 20, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-01 09:00', "
                                         "diskon = 50000, bayar = 1000000, rek_kas = '110.01', tempo = '2024-03-31'"));
  m_w->line(m_purchase, 1, 100, 15000);
  m_w->line(m_purchase, 2, 50, 40000);
  m_w->line(m_purchase, 3, 20, 30000);
  m_w->line(m_purchase, 4, 10, 150000, QStringLiteral("diskon2 = '10'"));
  POSTED(m_purchase);

  QCOMPARE(m_s->must(QStringLiteral("select nilai, diskon, nilaitotal, bayar, kredit, saldo, rek_kredit, hpp from transaksi where notrans = '%1'").arg(m_purchase)).rows.value(0),
           (QStringList{"5450000.00", "50000.00", "5400000.00", "1000000.00", "4400000.00", "4400000.00", "210.01", "5400000.00"}));
  QCOMPARE(stock(1, 1), QStringLiteral("100.0000"));
  QCOMPARE(stock(1, 4), QStringLiteral("10.0000"));
  // the header discount lowers the cost of every line; the tyre goes to its group's account
  QCOMPARE(account(m_purchase, QStringLiteral("140.01")), QStringLiteral("4062385.32/0.00"));
  QCOMPARE(account(m_purchase, QStringLiteral("140.09")), QStringLiteral("1337614.68/0.00"));
  QCOMPARE(account(m_purchase, QStringLiteral("110.01")), QStringLiteral("0.00/1000000.00"));
  QCOMPARE(account(m_purchase, QStringLiteral("210.01")), QStringLiteral("0.00/4400000.00"));
  QCOMPARE(q(QStringLiteral("select round(nilai / qty, 4) from brgnilai where idbarang = 1")), QStringLiteral("14862.3853"));
  // the window sees what was booked
  QCOMPARE(q(QStringLiteral("select concat(kredit, ' ', tgldibukukan is not null) from temptrans where notrans = '%1'").arg(m_purchase)),
           QStringLiteral("4400000.00 1"));
  m_w->close(m_purchase);
}

void TestPosting::saleBooksSaleDiscountCostCreditAndPoints() {
  m_sale = m_w->open(QStringLiteral("PJ"));
  m_w->header(m_sale, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-05 10:00', jharga = 'JUAL1', "
                                     "diskon = 1000, bayar = 100000, rek_kas = '110.01', tempo = '2024-04-05', pointempo = '2024-03-31'"));
  m_w->line(m_sale, 1, 10, 20000, QStringLiteral("diskon2 = '10+5', poin2 = '2'"));
  m_w->line(m_sale, 2, 2, 50000);
  POSTED(m_sale);

  QCOMPARE(m_s->must(QStringLiteral("select nilai, nilaitotal, bayar, kredit, saldo, tempo, poin, hpp from transaksi where notrans = '%1'").arg(m_sale)).rows.value(0),
           (QStringList{"271000.00", "270000.00", "100000.00", "170000.00", "170000.00", "2024-04-05 00:00:00", "3420.00", "227889.91"}));
  QCOMPARE(stock(1, 1), QStringLiteral("90.0000"));
  QCOMPARE(stock(1, 2), QStringLiteral("48.0000"));
  QCOMPARE(account(m_sale, QStringLiteral("110.01")), QStringLiteral("100000.00/0.00"));
  QCOMPARE(account(m_sale, QStringLiteral("130.01")), QStringLiteral("170000.00/0.00"));
  QCOMPARE(account(m_sale, QStringLiteral("420.01")), QStringLiteral("30000.00/0.00")); // line 29000 and header 1000
  QCOMPARE(account(m_sale, QStringLiteral("410.01")), QStringLiteral("0.00/300000.00"));
  QCOMPARE(account(m_sale, QStringLiteral("510.01")), QStringLiteral("227889.91/0.00"));
  QCOMPARE(account(m_sale, QStringLiteral("140.01")), QStringLiteral("0.00/227889.91"));
  // Unpaid points have a null idbayar, which must() returns as the text \N.
  QCOMPARE(m_s->must(QStringLiteral("select idpegawai, poin2, poin, idbayar from trdpoin")).rows,
           (QList<QStringList>{{"2", "2", "3420.00", "\\N"}}));
  // the lines as the window reads them back
  QCOMPARE(q(QStringLiteral("select concat(jumlah, ' ', diskon, ' ', total, ' ', mutasi) from tempdet where notrans = '%1' and idbarang = 1").arg(m_sale)),
           QStringLiteral("200000.00 29000.00 171000.00 -10.0000"));
  m_w->close(m_sale);
}

// Reposting replaces the earlier effects instead of adding to them. With 5 plugs and no discount
// the sale is 100000 + 100000 - 1000 = 199000, paid in full. So stock is 95, there are still 2 trd
// and 2 trdmutasi rows, no trkredit row, and points are 2% of 100000.
void TestPosting::postingAgainReplacesTheEarlierEffects() {
  QCOMPARE(m_w->open(QStringLiteral("PJ"), m_sale), m_sale);
  // the edited sale: five spark plugs, no discount text, paid in full
  m_s->must(QStringLiteral("update tempdet set qtynota = 5, qty = 5, diskon2 = '' where notrans = '%1' and idbarang = 1").arg(m_sale));
  m_w->header(m_sale, QStringLiteral("bayar = 199000"));
  POSTED(m_sale);
  QCOMPARE(stock(1, 1), QStringLiteral("95.0000"));
  QCOMPARE(q(QStringLiteral("select count(*) from trd where idtrans = (select id from tr where notrans = '%1')").arg(m_sale)), QStringLiteral("2"));
  QCOMPARE(q(QStringLiteral("select count(*) from trdmutasi where idtr = (select id from tr where notrans = '%1')").arg(m_sale)), QStringLiteral("2"));
  QCOMPARE(q(QStringLiteral("select concat(nilaitotal, ' ', bayar, ' ', kredit) from transaksi where notrans = '%1'").arg(m_sale)),
           QStringLiteral("199000.00 199000.00 0.00"));
  QCOMPARE(q(QStringLiteral("select count(*) from trkredit where id = (select id from tr where notrans = '%1')").arg(m_sale)), QStringLiteral("0"));
  QCOMPARE(account(m_sale, QStringLiteral("110.01")), QStringLiteral("199000.00/0.00"));
  QCOMPARE(q(QStringLiteral("select poin from trdpoin")), QStringLiteral("2000.00"));
  // posting it once more changes nothing
  QVERIFY(m_w->post(m_sale).ok);
  QCOMPARE(stock(1, 1), QStringLiteral("95.0000"));
  // After a second post, every account appears once in the ticket's journal, so nothing was booked
  // twice.
  QCOMPARE(q(QStringLiteral("select count(*) from j where idtrans = (select id from tr where notrans = '%1')").arg(m_sale)),
           q(QStringLiteral("select count(distinct rek) from j where idtrans = (select id from tr where notrans = '%1')").arg(m_sale)));
  // back on credit for the returns and settlements that follow
  m_w->header(m_sale, QStringLiteral("bayar = 0, tempo = '2024-04-05'"));
  QVERIFY(m_w->post(m_sale).ok);
  QCOMPARE(q(QStringLiteral("select saldo from transaksi where notrans = '%1'").arg(m_sale)), QStringLiteral("199000.00"));
  m_w->close(m_sale);
}

void TestPosting::salesReturnDeductsFromTheInvoiceAndPaysBackTheRest() {
  const QString saleLine = q(QStringLiteral("select id from trd where idbarang = 1 and idtrans = (select id from tr where notrans = '%1')").arg(m_sale));
  const QString oilLine = q(QStringLiteral("select id from trd where idbarang = 2 and idtrans = (select id from tr where notrans = '%1')").arg(m_sale));
  // The sale line's cost per movement is kept so the return can be shown to bring the plugs back
  // at that cost.
  const QString hpp = q(QStringLiteral("select hpp from trdmutasi where id = '%1'").arg(saleLine));
  const QString ret = m_w->open(QStringLiteral("RJ"));
  m_w->header(ret, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-10', rek_kas = '110.01'"));
  m_w->returnLine(ret, saleLine, 3, true);   // deducted from the invoice
  m_w->returnLine(ret, oilLine, 1, false);   // paid back
  POSTED(ret);
  // 3 x 20000 = 60000 deducted, 1 x 50000 paid back
  QCOMPARE(q(QStringLiteral("select concat(nilaitotal, ' ', bayar, ' ', potongnota, ' ', kredit) from transaksi where notrans = '%1'").arg(ret)),
           QStringLiteral("110000.00 50000.00 60000.00 60000.00"));
  QCOMPARE(q(QStringLiteral("select concat(potongnota, ' ', saldo) from transaksi where notrans = '%1'").arg(m_sale)),
           QStringLiteral("60000.00 139000.00"));
  QCOMPARE(stock(1, 1), QStringLiteral("98.0000"));
  QCOMPARE(stock(1, 2), QStringLiteral("49.0000"));
  QCOMPARE(q(QStringLiteral("select retur from trdmutasi where id = '%1'").arg(saleLine)), QStringLiteral("3.0000"));
  // the goods come back at the cost the sale took out
  QCOMPARE(q(QStringLiteral("select abs(hpp - %1) < 0.01 from trdmutasi where idtr = (select id from tr where notrans = '%2') and idbarang = 1")
                 .arg(hpp, ret)),
           QStringLiteral("1"));
  QCOMPARE(account(ret, QStringLiteral("420.02")), QStringLiteral("110000.00/0.00"));
  QCOMPARE(account(ret, QStringLiteral("130.01")), QStringLiteral("0.00/60000.00"));
  QCOMPARE(account(ret, QStringLiteral("110.01")), QStringLiteral("0.00/50000.00"));
  // the salesperson loses the points of what came back: 3 of 5 plugs
  QCOMPARE(q(QStringLiteral("select poin from trdpoin where idtr = (select id from tr where notrans = '%1')").arg(ret)), QStringLiteral("-1200.00"));
  // opened again and posted again, the return books the same
  m_w->close(ret);
  QCOMPARE(m_w->open(QStringLiteral("RJ"), ret), ret);
  // Reopening a return must read back each line's deduct flag and the sale line it refers to,
  // concatenated as flag then id.
  QCOMPARE(q(QStringLiteral("select group_concat(concat(potong_nota, refid) order by id) from tempdet where notrans = '%1'").arg(ret)),
           QStringLiteral("1%1,0%2").arg(saleLine, oilLine));
  // Posting the reopened return again leaves the sale's balance, the returned quantity and the
  // stock where the first post put them.
  POSTED(ret);
  QCOMPARE(q(QStringLiteral("select concat(saldo, ' ', potongnota) from transaksi where notrans = '%1'").arg(m_sale)), QStringLiteral("139000.00 60000.00"));
  QCOMPARE(q(QStringLiteral("select retur from trdmutasi where id = '%1'").arg(saleLine)), QStringLiteral("3.0000"));
  QCOMPARE(stock(1, 1), QStringLiteral("98.0000"));

  // a return deducted from an invoice with less left: the rest is paid back in cash
  const QString ret2 = m_w->open(QStringLiteral("RJ"));
  m_w->header(ret2, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-11'"));
  m_w->returnLine(ret2, oilLine, 1, true);
  // After this return the sale has 139000 - 50000 = 89000 left.
  QVERIFY(m_w->post(ret2).ok); // 50000 deducted, nothing paid back, no cash account needed
  const QString ret3 = m_w->open(QStringLiteral("RJ"));
  m_w->header(ret3, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-12'"));
  // The extra assignment sets this return line's price to 50000, so 2 plugs make 100000 against
  // the 89000 still open.
  m_w->returnLine(ret3, saleLine, 2, true, QStringLiteral("harga = 50000"));
  // 100000 against 89000 open: 11000 must be paid back, and the cash account is missing
  const SqlResult refused = m_w->post(ret3);
  QVERIFY(!refused.ok);
  QVERIFY2(refused.error.contains(QStringLiteral("Akun Rek. Perkiraan Kas tidak diijinkan kosong")) && refused.error.contains(QStringLiteral("11000")),
           qPrintable(refused.error));
  m_w->header(ret3, QStringLiteral("rek_kas = '110.01'"));
  QVERIFY(m_w->post(ret3).ok);
  // 89000 is deducted from the invoice and the remaining 11000 is paid back in cash, which brings
  // the sale to 0.
  QCOMPARE(q(QStringLiteral("select concat(bayar, ' ', potongnota) from transaksi where notrans = '%1'").arg(ret3)), QStringLiteral("11000.00 89000.00"));
  QCOMPARE(q(QStringLiteral("select saldo from transaksi where notrans = '%1'").arg(m_sale)), QStringLiteral("0.00"));
  // never more than was sold
  const QString ret4 = m_w->open(QStringLiteral("RJ"));
  m_w->header(ret4, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, rek_kas = '110.01'"));
  // 5 plugs were sold and 3 + 2 have come back, so one more is more than the invoice held.
  m_w->returnLine(ret4, saleLine, 1, false);
  const SqlResult tooMany = m_w->post(ret4);
  QVERIFY2(!tooMany.ok && tooMany.error.contains(QStringLiteral("melebihi qty nota")), qPrintable(tooMany.error));
  for (const QString &n : {ret, ret2, ret3, ret4})
    m_w->close(n);
}

// 5 of the 20 units of item 3 go back to the supplier, and 150000 comes off the purchase's 4400000
// payable. The stock leaves at a quarter of its booked value, and the one 510.01 line takes the
// difference between that value and the 150000 credited.
void TestPosting::purchaseReturnTakesStockOutAtCost() {
  const QString line = q(QStringLiteral("select id from trd where idbarang = 3 and idtrans = (select id from tr where notrans = '%1')").arg(m_purchase));
  const QString before = q(QStringLiteral("select nilai from brgnilai where idbarang = 3"));
  const QString ret = m_w->open(QStringLiteral("RB"));
  m_w->header(ret, QStringLiteral("idkontak = 20, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-12'"));
  m_w->returnLine(ret, line, 5, true);
  POSTED(ret);
  QCOMPARE(stock(1, 3), QStringLiteral("15.0000"));
  // 5 x 30000 deducted from the purchase's payable; the stock leaves at its average cost and the
  // difference to what the supplier credits goes to the cost of goods
  QCOMPARE(q(QStringLiteral("select concat(potongnota, ' ', saldo) from transaksi where notrans = '%1'").arg(m_purchase)),
           QStringLiteral("150000.00 4250000.00"));
  QCOMPARE(account(ret, QStringLiteral("210.01")), QStringLiteral("150000.00/0.00"));
  QCOMPARE(q(QStringLiteral("select round(%1 / 20 * 5, 2) = -sum(nilai) from trdmutasi where idtr = (select id from tr where notrans = '%2')")
                 .arg(before, ret)),
           QStringLiteral("1"));
  QCOMPARE(q(QStringLiteral("select count(*) from j where idtrans = (select id from tr where notrans = '%1') and rek = '510.01'").arg(ret)),
           QStringLiteral("1"));
  m_w->close(ret);
}

// The transfer moves oil at unchanged value and books no journal lines. The shop had 50 oils after
// the returns, so it keeps 30 and the warehouse gets 20.
void TestPosting::transferMovesStockBetweenLocations() {
  const QString value = q(QStringLiteral("select nilai from brgnilai where idbarang = 2"));
  const QString pl = m_w->open(QStringLiteral("PL"));
  m_w->header(pl, QStringLiteral("idlokasi = 1, idlokasi2 = 2, idkontak = 3, idpegawai = 2, tanggal = '2024-03-13'"));
  m_w->line(pl, 2, 20, 0, QStringLiteral("mutasi = -20, idlokasi2 = 2"));
  POSTED(pl);
  QCOMPARE(stock(1, 2), QStringLiteral("30.0000"));
  QCOMPARE(stock(2, 2), QStringLiteral("20.0000"));
  QCOMPARE(q(QStringLiteral("select nilai from brgnilai where idbarang = 2")), value);
  QCOMPARE(q(QStringLiteral("select count(*) from j where idtrans = (select id from tr where notrans = '%1')").arg(pl)), QStringLiteral("0"));
  QCOMPARE(q(QStringLiteral("select concat(lokasi, '>', lokasi2, ' ', qty) from transaksi where notrans = '%1'").arg(pl)), QStringLiteral("TOKO>GUDANG 20.0000"));
  // the window's own movement as it reads it back for a reopened transfer
  QCOMPARE(q(QStringLiteral("select m.mutasi from trdmutasi m inner join trd d on d.id = m.id where idtrans = (select id from tr where notrans = '%1')").arg(pl)),
           QStringLiteral("-20.0000"));
  m_w->close(pl);
}

void TestPosting::opnameSetsTheCountedStock() {
  const QString os = m_w->open(QStringLiteral("OS"));
  m_w->header(os, QStringLiteral("idlokasi = 1, idpegawai = 2, tanggal = '2024-03-14'"));
  // the window counted against a book stock that has changed since; the count still rules
  m_w->line(os, 1, 0, 0, QStringLiteral("stok = 50, proses = 96, qtynota = 46"));
  // A count equal to the book stock moves nothing, so the ticket has a single movement row.
  m_w->line(os, 4, 0, 0, QStringLiteral("stok = 10, proses = 10, qtynota = 0"));
  POSTED(os);
  QCOMPARE(stock(1, 1), QStringLiteral("96.0000")); // was 100
  QCOMPARE(stock(1, 4), QStringLiteral("10.0000"));
  QCOMPARE(q(QStringLiteral("select concat(stok, ' ', qtynota) from tempdet where notrans = '%1' and idbarang = 1").arg(os)), QStringLiteral("100.0000 -4.0000"));
  QCOMPARE(q(QStringLiteral("select count(*) from trdmutasi where idtr = (select id from tr where notrans = '%1')").arg(os)), QStringLiteral("1"));
  const QString loss = q(QStringLiteral("select -nilai from trdmutasi where idtr = (select id from tr where notrans = '%1')").arg(os));
  // The counting loss is the negated movement value, debited to 330.03.
  QCOMPARE(account(os, QStringLiteral("330.03")), loss + QStringLiteral("/0.00"));
  // stock found in the warehouse at the counted price
  const QString os2 = m_w->open(QStringLiteral("OS"));
  m_w->header(os2, QStringLiteral("idlokasi = 2, idpegawai = 2, tanggal = '2024-03-14'"));
  // The warehouse held none of item 3, so 4 counted at 31000 are booked as 124000 of stock against
  // 330.03.
  m_w->line(os2, 3, 0, 31000, QStringLiteral("proses = 4"));
  QVERIFY(m_w->post(os2).ok);
  QCOMPARE(stock(2, 3), QStringLiteral("4.0000"));
  QCOMPARE(account(os2, QStringLiteral("140.01")), QStringLiteral("124000.00/0.00"));
  QCOMPARE(account(os2, QStringLiteral("330.03")), QStringLiteral("0.00/124000.00"));
  m_w->close(os);
  m_w->close(os2);
}

void TestPosting::cashVouchersBookTheirLines() {
  const QString km = m_w->open(QStringLiteral("KM"));
  m_w->header(km, QStringLiteral("rek_kas = '110.02', tanggal = '2024-03-15', keterangan = 'Setoran lain'"));
  m_w->cashLine(km, 1, QStringLiteral("430.01"), 50000, QStringLiteral("uraian = 'Sewa etalase'"));
  m_w->cashLine(km, 2, QStringLiteral("810.01"), 10000);
  POSTED(km);
  QCOMPARE(account(km, QStringLiteral("110.02")), QStringLiteral("60000.00/0.00"));
  QCOMPARE(account(km, QStringLiteral("430.01")), QStringLiteral("0.00/50000.00"));
  // a voucher without a contact is the general contact's, so the cash book lists it
  QCOMPARE(q(QStringLiteral("select kontak from transaksi where notrans = '%1'").arg(km)), QStringLiteral("UMUM"));
  // A line without its own text appears in kas with a text supplied by the server. On a receipt
  // voucher the kas rows carry the amount as debit, while the journal credits the line's account.
  QCOMPARE(m_s->must(QStringLiteral("select k.rek, k.uraian, k.debit, k.kredit from kas k inner join tr t on t.id = k.idtrans where t.notrans = '%1' order by k.id").arg(km)).rows,
           (QList<QStringList>{{"430.01", "Sewa etalase", "50000.00", "0.00"}, {"810.01", "Pendapatan Bunga Bank", "10000.00", "0.00"}}));
  const QString kk = m_w->open(QStringLiteral("KK"));
  m_w->header(kk, QStringLiteral("rek_kas = '110.01', tanggal = '2024-03-15', idkontak = 20"));
  m_w->cashLine(kk, 3, QStringLiteral("620.02"), 250000);
  QVERIFY(m_w->post(kk).ok);
  QCOMPARE(account(kk, QStringLiteral("620.02")), QStringLiteral("250000.00/0.00"));
  QCOMPARE(account(kk, QStringLiteral("110.01")), QStringLiteral("0.00/250000.00"));
  // On a payment voucher the kas row carries the amount as credit, the opposite column to a
  // receipt.
  QCOMPARE(q(QStringLiteral("select concat(debit, '/', kredit) from kas where id = 3")), QStringLiteral("0.00/250000.00"));
  // a line on an account that does not exist is refused
  const QString bad = m_w->open(QStringLiteral("KK"));
  m_w->header(bad, QStringLiteral("rek_kas = '110.01'"));
  m_w->cashLine(bad, 4, QStringLiteral("999.99"), 1000);
  const SqlResult refused = m_w->post(bad);
  QVERIFY2(!refused.ok && refused.error.contains(QStringLiteral("999.99")), qPrintable(refused.error));
  for (const QString &n : {km, kk, bad})
    m_w->close(n);
}

void TestPosting::directPayableAndReceivable() {
  const QString hu = m_w->open(QStringLiteral("HU"));
  // the credit window keeps its admin in PEGAWAI
  m_w->header(hu, QStringLiteral("idkontak = 20, kredit = 1000000, norek = '120.01', rek_kredit = '210.02', tempo = '2024-06-30', tanggal = '2024-03-16', pegawai = '3'"));
  QCOMPARE(q(QStringLiteral("select concat(pegawai, ' ', kontak) from temptrans where notrans = '%1'").arg(hu)), QStringLiteral("3 Toko Grosir Onderdil"));
  POSTED(hu);
  QCOMPARE(q(QStringLiteral("select idpegawai from tr where notrans = '%1'").arg(hu)), QStringLiteral("3"));
  QCOMPARE(account(hu, QStringLiteral("120.01")), QStringLiteral("1000000.00/0.00"));
  QCOMPARE(account(hu, QStringLiteral("210.02")), QStringLiteral("0.00/1000000.00"));
  QCOMPARE(q(QStringLiteral("select concat(kredit, ' ', saldo, ' ', rek_kredit, ' ', rek_kas) from transaksi where notrans = '%1'").arg(hu)),
           QStringLiteral("1000000.00 1000000.00 210.02 120.01"));
  const QString pi = m_w->open(QStringLiteral("PI"));
  // Without norek, the receivable is booked against 330.01.
  m_w->header(pi, QStringLiteral("idkontak = 41, kredit = 500000, rek_kredit = '130.01', tempo = '2024-04-30', tanggal = '2024-03-16'"));
  QVERIFY(m_w->post(pi).ok);
  QCOMPARE(account(pi, QStringLiteral("130.01")), QStringLiteral("500000.00/0.00"));
  QCOMPARE(account(pi, QStringLiteral("330.01")), QStringLiteral("0.00/500000.00"));
  // a receivable on a payable account is refused
  const QString bad = m_w->open(QStringLiteral("PI"));
  m_w->header(bad, QStringLiteral("idkontak = 41, kredit = 1, rek_kredit = '210.01', tempo = '2024-04-30'"));
  QVERIFY(!m_w->post(bad).ok);
  for (const QString &n : {hu, pi, bad})
    m_w->close(n);
}

void TestPosting::settlementsReduceTheRemainders() {
  // The PI receivable of contact 41 (500000) and the purchase, whose payable is 4250000 after its
  // return, are settled here.
  const qlonglong purchase = q(QStringLiteral("select id from tr where notrans = '%1'").arg(m_purchase)).toLongLong();
  const QString piNumber = q(QStringLiteral("select notrans from tr where kdtrans = 'PI'"));
  const qlonglong receivable = q(QStringLiteral("select id from tr where kdtrans = 'PI'")).toLongLong();
  const QString pp = m_w->open(QStringLiteral("PP"));
  m_w->header(pp, QStringLiteral("idkontak = 41, rek_kas = '110.01', tanggal = '2024-03-20'"));
  m_w->cashLine(pp, 10, QStringLiteral("130.01"), 200000, QStringLiteral("refidtrans = %1").arg(receivable));
  POSTED(pp);
  QCOMPARE(q(QStringLiteral("select concat(pembayaran, ' ', saldo) from transaksi where notrans = '%1'").arg(piNumber)), QStringLiteral("200000.00 300000.00"));
  QCOMPARE(account(pp, QStringLiteral("110.01")), QStringLiteral("200000.00/0.00"));
  QCOMPARE(account(pp, QStringLiteral("130.01")), QStringLiteral("0.00/200000.00"));
  // posting the same voucher again pays once
  QVERIFY(m_w->post(pp).ok);
  QCOMPARE(q(QStringLiteral("select saldo from transaksi where notrans = '%1'").arg(piNumber)), QStringLiteral("300000.00"));
  // the window's balance before the voucher adds the voucher's own lines back
  QCOMPARE(q(QStringLiteral("select sum(saldo) from (select sum(k.SALDO) saldo from tr t inner join trkredit k on k.id = t.id and saldo <> 0 "
                            "inner join v_rekening r on r.kode=k.rek_kredit and noklasifikasi= 1 where idkontak = 41 union all "
                            "select sum(coalesce(debit,0)+coalesce(kredit,0)) from tr inner join kas k on k.idtrans = tr.id where notrans = '%1')x").arg(pp)),
           QStringLiteral("500000.00"));
  // paying more than is left is refused
  const QString over = m_w->open(QStringLiteral("PP"));
  m_w->header(over, QStringLiteral("idkontak = 41, rek_kas = '110.01'"));
  // 300001 against the 300000 left is refused.
  m_w->cashLine(over, 11, QStringLiteral("130.01"), 300001, QStringLiteral("refidtrans = %1").arg(receivable));
  const SqlResult refused = m_w->post(over);
  QVERIFY2(!refused.ok && refused.error.contains(QStringLiteral("melebihi sisanya")), qPrintable(refused.error));
  // a payable settled in full, by its supplier; the window renamed the voucher after its
  // document number and posts it under the ticket it was given
  const QString ticket = m_w->open(QStringLiteral("PH"));
  m_w->header(ticket, QStringLiteral("idkontak = 20, rek_kas = '120.01', tanggal = '2024-03-25'"));
  m_w->cashLine(ticket, 12, QStringLiteral("210.01"), 4250000, QStringLiteral("refidtrans = %1").arg(purchase));
  // The header's number is rewritten to kdpc.kdtrans.nobukti, which gives K01.PH.BKK-7 for this
  // workstation. postkas is then called with the number the ticket was opened under, and the
  // posted ticket carries the new number.
  m_w->header(ticket, QStringLiteral("nobukti = 'BKK-7', notrans = concat(kdpc, '.', kdtrans, '.', nobukti)"));
  const SqlResult renamed = m_s->exec(QStringLiteral("call postkas('%1')").arg(ticket));
  QVERIFY2(renamed.ok, qPrintable(renamed.error));
  const QString ph = QStringLiteral("K01.PH.BKK-7");
  QCOMPARE(q(QStringLiteral("select saldo from transaksi where notrans = '%1'").arg(m_purchase)), QStringLiteral("0.00"));
  QCOMPARE(account(ph, QStringLiteral("210.01")), QStringLiteral("4250000.00/0.00"));
  QCOMPARE(m_w->open(QStringLiteral("PH"), ph), ph); // the window still holds it under its new number
  // another contact's invoice is not this voucher's
  const QString wrong = m_w->open(QStringLiteral("PP"));
  m_w->header(wrong, QStringLiteral("idkontak = 40, rek_kas = '110.01'"));
  m_w->cashLine(wrong, 13, QStringLiteral("130.01"), 1000, QStringLiteral("refidtrans = %1").arg(receivable));
  QVERIFY(!m_w->post(wrong).ok);
  for (const QString &n : {pp, over, ph, wrong})
    m_w->close(n);
}

void TestPosting::openingBalancesAreCredits() {
  // An opening receivable takes its counter account from the line's rekkas, here 330.01.
  const QString op = m_w->open(QStringLiteral("OP"));
  m_w->header(op, QStringLiteral("idkontak = 41, tanggal = '2024-01-01', tempo = '2024-02-01'"));
  m_w->cashLine(op, 20, QStringLiteral("130.01"), 750000, QStringLiteral("rekkas = '330.01'"));
  POSTED(op);
  QCOMPARE(q(QStringLiteral("select concat(kredit, ' ', saldo, ' ', rek_kredit) from transaksi where notrans = '%1'").arg(op)), QStringLiteral("750000.00 750000.00 130.01"));
  QCOMPARE(account(op, QStringLiteral("130.01")), QStringLiteral("750000.00/0.00"));
  QCOMPARE(account(op, QStringLiteral("330.01")), QStringLiteral("0.00/750000.00"));
  // An opening payable without rekkas is still booked against 330.01, on the debit side.
  const QString oh = m_w->open(QStringLiteral("OH"));
  m_w->header(oh, QStringLiteral("idkontak = 20, tanggal = '2024-01-01'"));
  m_w->cashLine(oh, 21, QStringLiteral("210.01"), 125000);
  QVERIFY(m_w->post(oh).ok);
  QCOMPARE(account(oh, QStringLiteral("330.01")), QStringLiteral("125000.00/0.00"));
  QCOMPARE(account(oh, QStringLiteral("210.01")), QStringLiteral("0.00/125000.00"));
  m_w->close(op);
  m_w->close(oh);
}

// Oil at the warehouse earns 3% of 50000, which is 1500 points, due on 2024-03-31. The second
// sale's points fall due only at the end of the year.
void TestPosting::pointsPaymentPaysTheSalespersonsPoints() {
  // a second sale by the same salesperson at the warehouse, with points due later
  const QString sale = m_w->open(QStringLiteral("PJ"));
  m_w->header(sale, QStringLiteral("idkontak = 41, idpegawai = 2, idlokasi = 2, tanggal = '2024-03-21', bayar = 50000, rek_kas = '110.01', pointempo = '2024-03-31'"));
  m_w->line(sale, 2, 1, 50000, QStringLiteral("poin2 = '3'"));
  POSTED(sale);
  // points not due yet are not paid
  const QString later = m_w->open(QStringLiteral("PJ"));
  m_w->header(later, QStringLiteral("idkontak = 41, idpegawai = 2, idlokasi = 2, tanggal = '2024-03-22', bayar = 50000, rek_kas = '110.01', pointempo = '2024-12-31'"));
  m_w->line(later, 2, 1, 50000, QStringLiteral("poin2 = '3'"));
  POSTED(later);
  const QString gp = m_w->open(QStringLiteral("GP"));
  m_w->header(gp, QStringLiteral("idkontak = 2, idpegawai = 3, tanggal = '2024-04-01', biaya = 5000, rek_kas = '110.02', notasales = 1"));
  // Collects employee 2's due points into temppoin: the first sale's 2000, the two plug returns'
  // -1200 and -800 (2 of 5 plugs), and 1500. Ordering by date makes the list stable.
  m_s->must(QStringLiteral("call callpoind('%1', NULL, '2')").arg(gp));
  // the first sale earned 2000, its two returns take back 1200 and 800, the warehouse sale 1500
  QCOMPARE(m_s->must(QStringLiteral("select poin from temppoin where idtrans = %1 order by tanggal").arg(m_w->headerId(gp))).rows,
           (QList<QStringList>{{"2000.00"}, {"-1200.00"}, {"-800.00"}, {"1500.00"}}));
  POSTED(gp);
  // 1500 + 5000 bonus = 6500, brought up to the next step of 100
  QCOMPARE(q(QStringLiteral("select concat(nilai, ' ', pembulatan, ' ', nilaitotal, ' ', bayar) from transaksi where notrans = '%1'").arg(gp)),
           QStringLiteral("1500.00 100.00 6600.00 6600.00"));
  QCOMPARE(account(gp, QStringLiteral("610.02")), QStringLiteral("6600.00/0.00"));
  QCOMPARE(account(gp, QStringLiteral("110.02")), QStringLiteral("0.00/6600.00"));
  // Only the sale whose points are not yet due stays unpaid.
  QCOMPARE(q(QStringLiteral("select count(*) from trdpoin where idbayar is null")), QStringLiteral("1"));
  // another payment finds nothing left of those sales
  const QString gp2 = m_w->open(QStringLiteral("GP"));
  m_w->header(gp2, QStringLiteral("idkontak = 2, tanggal = '2024-04-02', rek_kas = '110.02'"));
  m_s->must(QStringLiteral("call callpoind('%1', NULL, '2')").arg(gp2));
  QCOMPARE(q(QStringLiteral("select count(*) from temppoin where idtrans = %1").arg(m_w->headerId(gp2))), QStringLiteral("0"));
  // the posted payment opens with the points it paid
  m_w->close(gp);
  // Reopening the posted payment must load the points it paid, which net to 1500.
  QCOMPARE(m_w->open(QStringLiteral("GP"), gp), gp);
  QCOMPARE(q(QStringLiteral("select sum(poin) from temppoin where idtrans = %1").arg(m_w->headerId(gp))), QStringLiteral("1500.00"));
  for (const QString &n : {sale, later, gp, gp2})
    m_w->close(n);
}

// The warehouse sold 2 of the 20 transferred oils, so deleting the transfer would take 20 from the
// 18 there and is refused by the stock check. The deletion order below clears what depends on each
// ticket first.
void TestPosting::deletingReversesEverything() {
  // the transfer brought oil to the warehouse that was sold there: it cannot be taken back yet
  const QString pl = q(QStringLiteral("select notrans from tr where kdtrans = 'PL'"));
  const SqlResult refused = m_s->exec(QStringLiteral("delete from tr where notrans = '%1'").arg(pl));
  QVERIFY2(!refused.ok && refused.error.startsWith(QStringLiteral("CEKSTOK")), qPrintable(refused.error));
  QCOMPARE(stock(2, 2), QStringLiteral("18.0000"));
  // the points payment first (its points become unpaid), then the warehouse sales, then the transfer
  const QString gp = q(QStringLiteral("select notrans from tr where kdtrans = 'GP'"));
  // Deleting the points payment marks its points unpaid again; sales with paid points cannot be
  // deleted while it exists.
  m_s->must(QStringLiteral("delete from tr where notrans = '%1'").arg(gp));
  QCOMPARE(q(QStringLiteral("select count(*) from trdpoin where idbayar is not null")), QStringLiteral("0"));
  m_s->must(QStringLiteral("delete from tr where kdtrans = 'PJ' and idlokasi = 2"));
  // Without the warehouse sales, the transfer deletes: the shop is back to 30 + 20 = 50 oils and
  // the warehouse to 0.
  m_s->must(QStringLiteral("delete from tr where notrans = '%1'").arg(pl));
  QCOMPARE(stock(1, 2), QStringLiteral("50.0000"));
  QCOMPARE(stock(2, 2), QStringLiteral("0.0000"));
  // a settlement: the receivable is open again; the list deletes by id
  const QString pp = q(QStringLiteral("select id from tr where kdtrans = 'PP'"));
  const QString piNumber = q(QStringLiteral("select notrans from tr where kdtrans = 'PI'"));
  // The PP voucher is deleted by id, as the list does, and the PI balance returns to the full
  // 500000. The refused vouchers were never posted, so only one PP row exists.
  m_s->must(QStringLiteral("delete from tr where id = %1;").arg(pp));
  QCOMPARE(q(QStringLiteral("select saldo from transaksi where notrans = '%1'").arg(piNumber)), QStringLiteral("500000.00"));
  // a return: the invoice's remainder and the stock go back
  const QString ret3 = q(QStringLiteral("select t.notrans from tr t inner join trbayar b on b.id = t.id where t.kdtrans = 'RJ' and b.bayar = 11000"));
  // The return that paid 11000 back is found through trbayar. Deleting it restores 89000 on the
  // sale and takes its 2 plugs out again, leaving 96 - 2 = 94.
  m_s->must(QStringLiteral("delete from tr where notrans = '%1'").arg(ret3));
  QCOMPARE(q(QStringLiteral("select saldo from transaksi where notrans = '%1'").arg(m_sale)), QStringLiteral("89000.00"));
  QCOMPARE(stock(1, 1), QStringLiteral("94.0000"));
  // No journal line may outlive its ticket after all the deletions.
  QCOMPARE(q(QStringLiteral("select count(*) from j where idtrans not in (select id from tr)")), QStringLiteral("0"));
}

QTEST_GUILESS_MAIN(TestPosting)
#include "tst_posting.moc"
