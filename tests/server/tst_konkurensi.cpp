/*
 * Drives concurrent postings against one shared test shop database and checks that the server lets
 * each conflict succeed exactly once. Each test opens drafts through Workstation objects, each on
 * its own SqlSession connection. It then either fires the posting calls together through atOnce,
 * holds one posting open in an admin transaction, or runs whole client threads. Outcomes are read
 * back through the admin session. cleanup runs bookViolations after every test, so a test that
 * leaves the books inconsistent fails even if its own checks pass. All tests share the database
 * made in initTestCase, so stock left by one test is seen by the next.
 */
#include "buku.h"
#include "db/connection.h"
#include "db/resultset.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QtTest>

#include <random>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Workstations posting at the same moment: the last units of an item are sold once, an invoice is
// settled once, a salesperson's points are paid once.
class TestKonkurensi : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test runs initTestCase once before the tests, cleanup after each test, and the tests in the
  // order they are declared here.
  void initTestCase();
  void cleanup();
  void lastUnitsAreSoldOnce();
  void crossingSalesDoNotDeadlock();
  void invoiceIsSettledOnce();
  void fourWorkstationsSellAtOnce();
  void returnCountSurvivesRepostOfItsPurchase();
  void purchaseCostGoesOnlyToStockThatMoves();
  void failedReopenLeavesNothingOpen();

private:
  // Connection parameters of the shop database made once in initTestCase; every session and
  // connection in the tests is built from them.
  testdb::Params m_db;
  // Admin session used for setup and for reading results; owned here and alive for the whole run.
  std::unique_ptr<SqlSession> m_admin;
  // Runs the calls at the same moment, each on its own connection; returns their results.
  static std::vector<SqlResult> atOnce(std::vector<std::unique_ptr<SqlSession>> &sessions, const QStringList &calls);
};

void TestKonkurensi::initTestCase() {
  m_db = shop::create();
  m_admin = std::make_unique<SqlSession>(m_db, SqlSession::Admin);
}

void TestKonkurensi::cleanup() {
  const QStringList v = bookViolations(*m_admin);
  QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
}

std::vector<SqlResult> TestKonkurensi::atOnce(std::vector<std::unique_ptr<SqlSession>> &sessions, const QStringList &calls) {
  // Sized up front so each thread writes only its own slot and no lock is needed around the
  // results.
  std::vector<SqlResult> results(calls.size());
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < calls.size(); ++i)
    threads.emplace_back([&, i] {
      // A spin barrier: each thread counts itself in and then yields until every thread has
      // started, so the exec calls begin as close together as possible.
      ++ready;
      while (ready.load() < calls.size())
        std::this_thread::yield();
      // Call i runs on session i, so sessions must hold at least as many entries as calls, and no
      // session is used by two threads.
      results[i] = sessions[i]->exec(calls.at(i));
    });
  // Joined before returning because the threads capture results, ready and the arguments by
  // reference.
  for (std::thread &t : threads)
    t.join();
  return results;
}

void TestKonkurensi::lastUnitsAreSoldOnce() {
  std::vector<std::unique_ptr<SqlSession>> sessions;
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  Workstation a(*sessions[0], QStringLiteral("K01")), b(*sessions[1], QStringLiteral("K02"));
  // Eight rounds give the race repeated chances to show a double sale.
  for (int round = 0; round < 8; ++round) {
    // three tyres arrive; each workstation puts all three on a sale (its line check still sees them)
    const QString pb = a.open(QStringLiteral("PB"));
    a.header(pb, QStringLiteral("idkontak = 20, idlokasi = 1, tanggal = '2024-03-01', tempo = '2024-04-01'"));
    // Three units of item 4 come into location 1; the previous round left its stock at zero, so
    // exactly three are on hand.
    a.line(pb, 4, 3, 150000);
    QVERIFY(a.post(pb).ok);
    a.close(pb);
    const QString sa = a.open(QStringLiteral("PJ")), sb = b.open(QStringLiteral("PJ"));
    a.header(sa, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-02', bayar = 570000, rek_kas = '110.01'"));
    b.header(sb, QStringLiteral("idkontak = 41, idpegawai = 3, idlokasi = 1, tanggal = '2024-03-02', bayar = 570000, rek_kas = '110.01'"));
    // Both sales ask for all three units, so only one of the two postings can be covered by stock.
    a.line(sa, 4, 3, 190000);
    b.line(sb, 4, 3, 190000);
    const std::vector<SqlResult> r = atOnce(sessions, {QStringLiteral("call posttrans('%1')").arg(sa), QStringLiteral("call posttrans('%1')").arg(sb)});
    // Comparing the two ok flags with != demands exactly one success and one refusal.
    QVERIFY2(r[0].ok != r[1].ok, qPrintable(r[0].error + QLatin1Char('|') + r[1].error));
    const SqlResult &refused = r[0].ok ? r[1] : r[0];
    // "tersedia 0, diminta 3" shows that the loser saw the winner's deduction rather than the
    // three units both drafts saw when their lines were entered.
    QVERIFY2(refused.error.startsWith(QStringLiteral("CEKSTOK")) && refused.error.contains(QStringLiteral("tersedia 0, diminta 3")),
             qPrintable(refused.error));
    // Stock back to zero after every round is what lets the next round start from exactly the
    // three new units.
    QCOMPARE(m_admin->scalar(QStringLiteral("select stok from stok where idlokasi = 1 and idbarang = 4")), QStringLiteral("0.0000"));
    // Only one of the two draft numbers reached the posted headers.
    QCOMPARE(m_admin->scalar(QStringLiteral("select count(*) from tr where notrans in ('%1', '%2')").arg(sa, sb)), QStringLiteral("1"));
    // The refused sale's draft still exists and is closed like the posted one.
    a.close(sa);
    b.close(sb);
  }
}

// Two sales of the same two items in opposite order, posted together many times.
void TestKonkurensi::crossingSalesDoNotDeadlock() {
  std::vector<std::unique_ptr<SqlSession>> sessions;
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  Workstation a(*sessions[0], QStringLiteral("K01")), b(*sessions[1], QStringLiteral("K02"));
  // 1000 units each of items 1 and 2 cover all 15 rounds, so no posting here can be refused for
  // stock.
  const QString pb = a.open(QStringLiteral("PB"));
  a.header(pb, QStringLiteral("idkontak = 20, idlokasi = 1, tanggal = '2024-03-01', tempo = '2024-04-01'"));
  a.line(pb, 1, 1000, 15000);
  a.line(pb, 2, 1000, 40000);
  QVERIFY(a.post(pb).ok);
  a.close(pb);
  for (int round = 0; round < 15; ++round) {
    const QString sa = a.open(QStringLiteral("PJ")), sb = b.open(QStringLiteral("PJ"));
    a.header(sa, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-02', tempo = '2024-04-02'"));
    b.header(sb, QStringLiteral("idkontak = 41, idpegawai = 3, idlokasi = 1, tanggal = '2024-03-02', tempo = '2024-04-02'"));
    // Sale a lists item 1 then item 2 and sale b the reverse, so locks taken in line order would
    // cross between the two postings.
    a.line(sa, 1, 1, 20000);
    a.line(sa, 2, 1, 50000);
    b.line(sb, 2, 1, 50000);
    b.line(sb, 1, 1, 20000);
    const std::vector<SqlResult> r = atOnce(sessions, {QStringLiteral("call posttrans('%1')").arg(sa), QStringLiteral("call posttrans('%1')").arg(sb)});
    // Both must succeed; a deadlock victim or a lock-wait timeout would surface as a failed
    // result.
    QVERIFY2(r[0].ok && r[1].ok, qPrintable(r[0].error + QLatin1Char('|') + r[1].error));
    a.close(sa);
    b.close(sb);
  }
  // With no other stock of item 1 at location 1, 1000 bought less 15 rounds × 2 sales × 1 unit
  // gives 970.
  QCOMPARE(m_admin->scalar(QStringLiteral("select stok from stok where idlokasi = 1 and idbarang = 1")), QStringLiteral("970.0000"));
}

void TestKonkurensi::invoiceIsSettledOnce() {
  std::vector<std::unique_ptr<SqlSession>> sessions;
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  Workstation a(*sessions[0], QStringLiteral("K01")), b(*sessions[1], QStringLiteral("K02"));
  const QString sale = a.open(QStringLiteral("PJ"));
  // A credit sale with a due date and no payment: 5 × 20000 leaves 100000 owed on the invoice.
  a.header(sale, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-03', tempo = '2024-04-03'"));
  a.line(sale, 1, 5, 20000);
  QVERIFY(a.post(sale).ok);
  a.close(sale);
  // The posted header id is what the cash lines reference as refidtrans.
  const QString id = m_admin->scalar(QStringLiteral("select id from tr where notrans = '%1'").arg(sale));
  const QString pa = a.open(QStringLiteral("PP")), pb = b.open(QStringLiteral("PP"));
  a.header(pa, QStringLiteral("idkontak = 40, rek_kas = '110.01', tanggal = '2024-03-04'"));
  b.header(pb, QStringLiteral("idkontak = 40, rek_kas = '110.02', tanggal = '2024-03-04'"));
  // Two receipts from different cash accounts each pay the full 100000 against the same invoice,
  // twice what is owed.
  a.cashLine(pa, 901, QStringLiteral("130.01"), 100000, QStringLiteral("refidtrans = %1").arg(id));
  b.cashLine(pb, 902, QStringLiteral("130.01"), 100000, QStringLiteral("refidtrans = %1").arg(id));
  const std::vector<SqlResult> r = atOnce(sessions, {QStringLiteral("call postkas('%1')").arg(pa), QStringLiteral("call postkas('%1')").arg(pb)});
  QVERIFY2(r[0].ok != r[1].ok, qPrintable(r[0].error + QLatin1Char('|') + r[1].error));
  const SqlResult &refused = r[0].ok ? r[1] : r[0];
  // The loser is refused because its amount exceeds what remains after the winner's payment.
  QVERIFY2(refused.error.contains(QStringLiteral("melebihi sisanya")), qPrintable(refused.error));
  // A balance of exactly 0.00 shows the invoice was settled once and not overpaid.
  QCOMPARE(m_admin->scalar(QStringLiteral("select saldo from trkredit where id = %1").arg(id)), QStringLiteral("0.00"));
  a.close(pa);
  b.close(pb);
}

// Four workstations each enter and post 50 sales of two or three lines over the same eight
// items, through the client's own connection, all at once: no deadlock or lock wait reaches a
// workstation, only the server's stock refusals do; no item is sold beyond its stock.
void TestKonkurensi::fourWorkstationsSellAtOnce() {
  // Adds items 5 to 8 with their default units so the sales below can draw on eight items.
  m_admin->must(
      QStringLiteral("insert into brg (id, idgol, kode, nama, merk, defsatuan, isi, hdasar) values "
                     "(5, 1, 'RANTAI', 'Rantai', 'SSS', 1, 1, 'BELI'),"
                     " (6, 1, 'LAMPU', 'Lampu', 'Osram', 1, 1, 'BELI'), (7, 1, 'AKI', 'Aki', 'GS', "
                     "1, 1, 'BELI'), (8, 1, 'SPION', 'Spion', 'Honda', 1, 1, 'BELI');"
                     "insert into brgsatuan (id, idsatuan, isi, beli, jual1, def) values (5, 1, 1, "
                     "50000, 65000, 1), (6, 1, 1, 20000, 26000, 1),"
                     " (7, 1, 1, 200000, 240000, 1), (8, 1, 1, 30000, 39000, 1)"));
  SqlSession s(m_db);
  Workstation w(s, QStringLiteral("K09"));
  const QString pb = w.open(QStringLiteral("PB"));
  w.header(pb, QStringLiteral(
                   "idkontak = 20, idlokasi = 2, tanggal = '2024-03-01', tempo = '2024-04-01'"));
  // 100 units of each of the eight items come into location 2, so the total stock there is 800 if
  // it was empty before.
  for (int item = 1; item <= 8; ++item)
    w.line(pb, item, 100, 10000);
  QVERIFY(w.post(pb).ok);
  w.close(pb);
  // Stock total taken before any sale, for the balance check at the end.
  const QString before =
      m_admin->scalar(QStringLiteral("select sum(stok) from stok where idlokasi = 2"));

  constexpr int workstations = 4, salesEach = 50;
  // Guards errors, refused and posted, which all four threads update.
  QMutex mutex;
  QStringList errors;
  int refused = 0, posted = 0;
  QElapsedTimer clock;
  clock.start();
  std::vector<std::thread> threads;
  for (int k = 0; k < workstations; ++k)
    threads.emplace_back([&, k] {
      // Each thread uses the client's own db::Connection rather than SqlSession, so server errors
      // arrive as thrown db::DbError values.
      db::Connection c;
      db::ConnectionSettings settings;
      settings.host = m_db.host;
      settings.port = m_db.port;
      settings.socket = m_db.socket;
      settings.database = m_db.database;
      settings.user = m_db.user;
      settings.password = m_db.password;
      c.setSettings(settings);
      // Seeded per workstation so every run draws the same items and quantities for each thread.
      std::minstd_rand random(unsigned(k + 1));
      auto fail = [&](const QString &what) {
        QMutexLocker lock(&mutex);
        errors << what;
      };
      // Server stock refusals are recognised by their CEKSTOK prefix; any other error is treated
      // as a failure.
      auto refusal = [](const db::DbError &e) {
        return e.text().startsWith(QStringLiteral("CEKSTOK"));
      };
      for (int n = 0; n < salesEach; ++n) {
        try {
          // calltrans with a NULL number opens a new PJ draft for workstation K0n and returns its
          // number, which is then mapped to the draft's id.
          const QString number =
              c.scalar(
                   QStringLiteral("CALL calltrans(NULL, 'K0%1', 'PJ', 'SITI', @hasil)").arg(k + 1))
                  .toString();
          const QString id =
              c.scalar(QStringLiteral("select id from temptrans where notrans = '%1'").arg(number))
                  .toString();
          c.execute(QStringLiteral("update temptrans set idkontak = 40, idpegawai = 2, idlokasi = "
                                   "2, tanggal = '2024-03-02', "
                                   "tempo = '2024-04-02' where id = %1")
                        .arg(id));
          // Shuffling sends each sale through the items in its own order, and the distinct items
          // keep line ids unique within a sale.
          std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
          std::shuffle(items.begin(), items.end(), random);
          // Two or three lines of 1 to 3 units: up to 200 sales × 3 × 3 = 1800 units asked against
          // 800 on hand, so stock refusals are expected.
          const int lines = 2 + int(random() % 2);
          for (int l = 0; l < lines; ++l) {
            try {
              // The line copies code, name and default unit from brg, and its id is "<header
              // id>.<item id>".
              c.execute(QStringLiteral("insert into tempdet (idtrans, id, notrans, idbarang, kode, "
                                       "nama, idsatuan, isi, qtynota, qty, harga, "
                                       "idlokasi, tipe) select %1, concat(%1, '.', id), '%2', id, "
                                       "kode, nama, defsatuan, 1, %3, %3, 25000, 2, "
                                       "'DETAIL' from brg where id = %4")
                            .arg(id, number)
                            .arg(1 + int(random() % 3))
                            .arg(items[size_t(l)]));
            } catch (const db::DbError &e) {
              // A line refused for stock is skipped and the sale goes on with its other lines; any
              // other error leaves the sale.
              if (!refusal(e))
                throw;
            }
          }
          try {
            c.execute(QStringLiteral("call posttrans('%1')").arg(number));
            QMutexLocker lock(&mutex);
            ++posted;
          } catch (const db::DbError &e) {
            // A posting refused for stock, or because no line was accepted, counts as refused;
            // anything else, such as a deadlock or lock wait, is rethrown and recorded as a
            // failure.
            if (!refusal(e) && !e.text().contains(QStringLiteral("tidak memiliki baris barang")))
              throw;
            QMutexLocker lock(&mutex);
            ++refused;
          }
          // Deleting the draft after each attempt keeps temptrans from growing across the 200
          // sales.
          c.execute(QStringLiteral("delete from temptrans where id = %1").arg(id));
        } catch (const db::DbError &e) {
          // The failure is recorded with code and text, and the thread moves on to its next sale.
          fail(QStringLiteral("K0%1: %2 %3").arg(k + 1).arg(e.code()).arg(e.text()));
        }
      }
    });
  for (std::thread &t : threads)
    t.join();
  qInfo("%d sales posted, %d refused for stock, in %lld ms", posted, refused,
        qlonglong(clock.elapsed()));
  QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
  // With no failures, every one of the 4 × 50 attempts must be either posted or refused.
  QCOMPARE(posted + refused, workstations * salesEach);
  QVERIFY(posted > 0);
  // what left the warehouse is exactly what the posted sales sold
  const QString sold =
      m_admin->scalar(QStringLiteral("select sum(d.qty) from trd d inner join tr t on t.id = "
                                     "d.idtrans where t.kdtrans = 'PJ' and t.idlokasi = 2"));
  // Stock left plus units sold must equal the stock before; for example, 800 before and 300 sold
  // must leave 500.
  QCOMPARE(
      m_admin
          ->scalar(QStringLiteral("select sum(stok) + %1 from stok where idlokasi = 2").arg(sold))
          .toDouble(),
      before.toDouble());
  // Checked over all locations and items, not only those sold here.
  QCOMPARE(m_admin->scalar(QStringLiteral("select count(*) from stok where stok < 0")),
           QStringLiteral("0"));
}

// A purchase is reopened and posted again while a return against it is being posted elsewhere.
// Whichever takes the items first finishes first; the other then sees what it did: a repost after
// the return is refused, a return after the repost counts against the reposted line.
void TestKonkurensi::returnCountSurvivesRepostOfItsPurchase() {
  // holder is an admin session whose open transaction keeps the first posting's locks held.
  SqlSession s1(m_db), s2(m_db), holder(m_db, SqlSession::Admin);
  Workstation a(s1, QStringLiteral("K01")), b(s2, QStringLiteral("K02"));
  // The same race is run twice: once with the return posted first, once with the repost first.
  for (const bool returnFirst : {true, false}) {
    const QString pb = a.open(QStringLiteral("PB"));
    a.header(pb, QStringLiteral(
                     "idkontak = 20, idlokasi = 1, tanggal = '2024-04-01', tempo = '2024-05-01'"));
    a.line(pb, 3, 5, 30000);
    QVERIFY(a.post(pb).ok);
    const qlonglong pbId = a.headerId(pb);
    // Line ids take the form "<header id>.<item id>", so this names the purchase's line for item
    // 3.
    const QString line = QStringLiteral("%1.3").arg(pbId);
    a.close(pb);
    // Opening with an existing number reopens the posted purchase as a draft under the same
    // number.
    QCOMPARE(a.open(QStringLiteral("PB"), pb), pb);
    // The reopened draft now claims 6 units instead of 5.
    s1.must(QStringLiteral("update tempdet set qtynota = 6, qty = 6 where idtrans = %1").arg(pbId));
    const QString rb = b.open(QStringLiteral("RB"));
    b.header(rb, QStringLiteral("idkontak = 20, idlokasi = 1, tanggal = '2024-04-02'"));
    // A return of 1 unit against that purchase line.
    b.returnLine(rb, line, 1, true);

    // the first posting runs in a transaction held open; the second starts and must wait for it
    const qlonglong firstId = returnFirst ? b.headerId(rb) : pbId;
    // The first posting runs in a transaction left uncommitted, so its row locks stay held.
    holder.must(QStringLiteral("start transaction; call posting_barang(%1)").arg(firstId));
    SqlResult second;
    // The second posting runs on its own thread because it blocks on those locks until the commit.
    std::thread t([&] { second = returnFirst ? a.post(pb) : b.post(rb); });
    // Gives the second posting time to reach its lock wait before the first is committed.
    QTest::qWait(400);
    holder.must(QStringLiteral("commit"));
    t.join();
    const QString retur =
        m_admin->scalar(QStringLiteral("select retur from trdmutasi where id = '%1'").arg(line));
    // Whichever order wins, the line records exactly one returned unit.
    QCOMPARE(retur.toDouble(), 1.0);
    if (returnFirst) {
      // A repost after the return is refused for the recorded return, and the line keeps its
      // original 5 units.
      QVERIFY2(!second.ok && second.error.contains(QStringLiteral("tercatat ada retur")),
               qPrintable(second.error));
      QCOMPARE(m_admin->scalar(QStringLiteral("select qtynota from trd where id = '%1'").arg(line))
                   .toDouble(),
               5.0);
    } else {
      // A return after the repost is accepted against the reposted line, which now shows 6.
      QVERIFY2(second.ok, qPrintable(second.error));
      QCOMPARE(m_admin->scalar(QStringLiteral("select qtynota from trd where id = '%1'").arg(line))
                   .toDouble(),
               6.0);
    }
    a.close(pb);
    b.close(rb);
    // Checked inside the loop because cleanup runs only after the whole test, and the second round
    // builds on the first.
    const QStringList v = bookViolations(*m_admin);
    QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
  }
}

// A header cost is stock value only where stock comes in: a purchase whose only line moves
// nothing cannot carry one, and beside a line that moves it goes to that line.
void TestKonkurensi::purchaseCostGoesOnlyToStockThatMoves() {
  SqlSession s(m_db);
  Workstation w(s, QStringLiteral("K03"));
  // Stock value in the journal: item-group accounts plus 140.01.
  const QString stockJournal =
      QStringLiteral("select ifnull(sum(j.debit - j.kredit), 0) from j where j.rek in (select rek "
                     "from brggolongan) or j.rek = '140.01'");
  const QString itemValues = QStringLiteral("select sum(nilai) from brgnilai");
  // The gap is taken before the postings so the test checks that it does not change, not that it
  // is zero.
  const double gap =
      m_admin->scalar(stockJournal).toDouble() - m_admin->scalar(itemValues).toDouble();

  const QString nothing = w.open(QStringLiteral("PB"));
  w.header(nothing, QStringLiteral("idkontak = 20, idlokasi = 1, tanggal = '2024-04-03', tempo = "
                                   "'2024-05-03', biaya = 12500"));
  // A line of 0 units at price 0 moves no stock, so the 12500 header cost has nowhere to go.
  w.line(nothing, 2, 0, 0);
  const SqlResult r = w.post(nothing);
  QVERIFY2(!r.ok && r.error.contains(QStringLiteral("tidak ada barang yang masuk")),
           qPrintable(r.error));
  w.close(nothing);

  const QString mixed = w.open(QStringLiteral("PB"));
  w.header(mixed, QStringLiteral("idkontak = 20, idlokasi = 1, tanggal = '2024-04-03', tempo = "
                                 "'2024-05-03', biaya = 12500"));
  w.line(mixed, 2, 0, 0);
  // Two units of item 1 at price 0 move stock, so the whole 12500 cost becomes their value.
  w.line(mixed, 1, 2, 0);
  QVERIFY(w.post(mixed).ok);
  // scalar reads one row: the zero-quantity line has no movement row, and the moving line carries
  // all 12500.
  QCOMPARE(
      m_admin->scalar(
          QStringLiteral("select nilai from trdmutasi where idtr = %1").arg(w.headerId(mixed))),
      QStringLiteral("12500.00"));
  // Journal and item values rose by the same 12500, so the gap is unchanged.
  QCOMPARE(m_admin->scalar(stockJournal).toDouble() - m_admin->scalar(itemValues).toDouble(), gap);
  w.close(mixed);
}

// Reopening a posted sale is one transaction: when loading it fails (here a lock wait), no
// header is left that tells the other workstations it is open.
void TestKonkurensi::failedReopenLeavesNothingOpen() {
  SqlSession s(m_db), holder(m_db, SqlSession::Admin);
  Workstation w(s, QStringLiteral("K04"));
  const QString sale = w.open(QStringLiteral("PJ"));
  w.header(sale, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = "
                                "'2024-04-04', tempo = '2024-05-04'"));
  w.line(sale, 1, 1, 20000);
  QVERIFY(w.post(sale).ok);
  w.close(sale);

  // The admin transaction locks the sale's tiket row, which a reopen needs to lock.
  holder.must(
      QStringLiteral("start transaction; select * from tiket where notrans = '%1' for update")
          .arg(sale));
  // Only this session waits just 1 second, so the reopen fails quickly instead of hanging.
  s.must(QStringLiteral("set innodb_lock_wait_timeout = 1"));
  const SqlResult r =
      s.exec(QStringLiteral("CALL calltrans('%1', 'K04', 'PJ', 'SITI', @hasil)").arg(sale));
  // 1205 is MySQL's lock wait timeout error.
  QVERIFY2(!r.ok && r.code == 1205, qPrintable(r.error));
  // No draft header and no draft lines remain for the sale after the failed reopen.
  QCOMPARE(m_admin->scalar(
               QStringLiteral("select count(*) from temptrans where notrans = '%1'").arg(sale)),
           QStringLiteral("0"));
  QCOMPARE(m_admin->scalar(
               QStringLiteral("select count(*) from tempdet where notrans = '%1'").arg(sale)),
           QStringLiteral("0"));
  // Releases the lock so the next open can succeed.
  holder.must(QStringLiteral("commit"));
  // another workstation may open it now, as it was never open
  Workstation other(s, QStringLiteral("K05"));
  // The reopen succeeds and loads the sale's single line into the draft.
  QCOMPARE(other.open(QStringLiteral("PJ"), sale), sale);
  QCOMPARE(m_admin->scalar(
               QStringLiteral("select count(*) from tempdet where notrans = '%1'").arg(sale)),
           QStringLiteral("1"));
  other.close(sale);
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestKonkurensi)
#include "tst_konkurensi.moc"
