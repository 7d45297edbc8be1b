#include "buku.h"

#include <QtTest>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// Workstations posting at the same moment: the last units of an item are sold once, an invoice is
// settled once, a salesperson's points are paid once.
class TestKonkurensi : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void cleanup();
  void lastUnitsAreSoldOnce();
  void crossingSalesDoNotDeadlock();
  void invoiceIsSettledOnce();

private:
  testdb::Params m_db;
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
  std::vector<SqlResult> results(calls.size());
  std::atomic<int> ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < calls.size(); ++i)
    threads.emplace_back([&, i] {
      ++ready;
      while (ready.load() < calls.size())
        std::this_thread::yield();
      results[i] = sessions[i]->exec(calls.at(i));
    });
  for (std::thread &t : threads)
    t.join();
  return results;
}

void TestKonkurensi::lastUnitsAreSoldOnce() {
  std::vector<std::unique_ptr<SqlSession>> sessions;
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  Workstation a(*sessions[0], QStringLiteral("K01")), b(*sessions[1], QStringLiteral("K02"));
  for (int round = 0; round < 8; ++round) {
    // three tyres arrive; each workstation puts all three on a sale (its line check still sees them)
    const QString pb = a.open(QStringLiteral("PB"));
    a.header(pb, QStringLiteral("idkontak = 20, idlokasi = 1, tanggal = '2024-03-01', tempo = '2024-04-01'"));
    a.line(pb, 4, 3, 150000);
    QVERIFY(a.post(pb).ok);
    a.close(pb);
    const QString sa = a.open(QStringLiteral("PJ")), sb = b.open(QStringLiteral("PJ"));
    a.header(sa, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-02', bayar = 570000, rek_kas = '110.01'"));
    b.header(sb, QStringLiteral("idkontak = 41, idpegawai = 3, idlokasi = 1, tanggal = '2024-03-02', bayar = 570000, rek_kas = '110.01'"));
    a.line(sa, 4, 3, 190000);
    b.line(sb, 4, 3, 190000);
    const std::vector<SqlResult> r = atOnce(sessions, {QStringLiteral("call posttrans('%1')").arg(sa), QStringLiteral("call posttrans('%1')").arg(sb)});
    QVERIFY2(r[0].ok != r[1].ok, qPrintable(r[0].error + QLatin1Char('|') + r[1].error));
    const SqlResult &refused = r[0].ok ? r[1] : r[0];
    QVERIFY2(refused.error.startsWith(QStringLiteral("CEKSTOK")) && refused.error.contains(QStringLiteral("tersedia 0, diminta 3")),
             qPrintable(refused.error));
    QCOMPARE(m_admin->scalar(QStringLiteral("select stok from stok where idlokasi = 1 and idbarang = 4")), QStringLiteral("0.0000"));
    QCOMPARE(m_admin->scalar(QStringLiteral("select count(*) from tr where notrans in ('%1', '%2')").arg(sa, sb)), QStringLiteral("1"));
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
    a.line(sa, 1, 1, 20000);
    a.line(sa, 2, 1, 50000);
    b.line(sb, 2, 1, 50000);
    b.line(sb, 1, 1, 20000);
    const std::vector<SqlResult> r = atOnce(sessions, {QStringLiteral("call posttrans('%1')").arg(sa), QStringLiteral("call posttrans('%1')").arg(sb)});
    QVERIFY2(r[0].ok && r[1].ok, qPrintable(r[0].error + QLatin1Char('|') + r[1].error));
    a.close(sa);
    b.close(sb);
  }
  QCOMPARE(m_admin->scalar(QStringLiteral("select stok from stok where idlokasi = 1 and idbarang = 1")), QStringLiteral("970.0000"));
}

void TestKonkurensi::invoiceIsSettledOnce() {
  std::vector<std::unique_ptr<SqlSession>> sessions;
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  sessions.push_back(std::make_unique<SqlSession>(m_db));
  Workstation a(*sessions[0], QStringLiteral("K01")), b(*sessions[1], QStringLiteral("K02"));
  const QString sale = a.open(QStringLiteral("PJ"));
  a.header(sale, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = '2024-03-03', tempo = '2024-04-03'"));
  a.line(sale, 1, 5, 20000);
  QVERIFY(a.post(sale).ok);
  a.close(sale);
  const QString id = m_admin->scalar(QStringLiteral("select id from tr where notrans = '%1'").arg(sale));
  const QString pa = a.open(QStringLiteral("PP")), pb = b.open(QStringLiteral("PP"));
  a.header(pa, QStringLiteral("idkontak = 40, rek_kas = '110.01', tanggal = '2024-03-04'"));
  b.header(pb, QStringLiteral("idkontak = 40, rek_kas = '110.02', tanggal = '2024-03-04'"));
  a.cashLine(pa, 901, QStringLiteral("130.01"), 100000, QStringLiteral("refidtrans = %1").arg(id));
  b.cashLine(pb, 902, QStringLiteral("130.01"), 100000, QStringLiteral("refidtrans = %1").arg(id));
  const std::vector<SqlResult> r = atOnce(sessions, {QStringLiteral("call postkas('%1')").arg(pa), QStringLiteral("call postkas('%1')").arg(pb)});
  QVERIFY2(r[0].ok != r[1].ok, qPrintable(r[0].error + QLatin1Char('|') + r[1].error));
  const SqlResult &refused = r[0].ok ? r[1] : r[0];
  QVERIFY2(refused.error.contains(QStringLiteral("melebihi sisanya")), qPrintable(refused.error));
  QCOMPARE(m_admin->scalar(QStringLiteral("select saldo from trkredit where id = %1").arg(id)), QStringLiteral("0.00"));
  a.close(pa);
  b.close(pb);
}

QTEST_GUILESS_MAIN(TestKonkurensi)
#include "tst_konkurensi.moc"
