/*
 * Checks that the client and the server compute the same figures. Chained percentage texts go
 * through evalExpression on the client and nilaimultidiskon on the server, and hasilmultidiskon
 * must equal that result plus the base. Sale lines are computed on the client with two-decimal
 * rounding at each step and compared with what posting stores in tempdet. initTestCase builds one
 * shop, one session and one workstation that all tests share. Each sale row opens a PJ, posts it,
 * reads its line back, deletes the tr row and closes it.
 */
#include "buku.h"
#include "common/numberutils.h"
#include "db/field.h"

#include <QtTest>

#include <cmath>

// The screen and the books compute the same figures: a chained percentage as the client reads it
// and as the server function reads it, and a sale line's amount, discount, total and points as
// the sales window fills them in and as posting recomputes them.
class TestHitungan : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void chainedPercentagesAgree_data();
  void chainedPercentagesAgree();
  void saleLinesAgree_data();
  void saleLinesAgree();

private:
  testdb::Params m_db;
  // m_w is built on *m_s and declared after it, so it is destroyed first.
  std::unique_ptr<SqlSession> m_s;
  std::unique_ptr<Workstation> m_w;
};

void TestHitungan::initTestCase() {
  m_db = shop::create();
  m_s = std::make_unique<SqlSession>(m_db);
  m_w = std::make_unique<Workstation>(*m_s);
  const QString pb = m_w->open(QStringLiteral("PB"));
  m_w->header(pb, QStringLiteral(
                      "idkontak = 20, idlokasi = 1, tanggal = '2024-03-01', tempo = '2024-04-01'"));
  // Buys 1000 units of item 1 at location 1, far more than the roughly 28 units the saleLinesAgree
  // rows sell in all, so no sale is refused for stock.
  m_w->line(pb, 1, 1000, 15000);
  QVERIFY(m_w->post(pb).ok);
  m_w->close(pb);
}

void TestHitungan::chainedPercentagesAgree_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("base");
  QTest::addColumn<double>("expected");
  // A chain of "+" terms takes each percentage of what the previous terms left: "10+5" of 1000 is
  // 100, then 5% of the remaining 900, which is 45, giving 145.
  QTest::newRow("10 of 1000") << "10" << 1000.0 << 100.0;
  QTest::newRow("10+5 of 1000") << "10+5" << 1000.0 << 145.0;
  QTest::newRow("10+5 of 10000") << "10+5" << 10000.0 << 1450.0;
  QTest::newRow("leading minus") << "-10" << 10000.0 << -1000.0;
  QTest::newRow("minus between terms") << "10-5" << 10000.0 << 550.0;
  QTest::newRow("leading minus of a chain") << "-10+5" << 1000.0 << -145.0;
  QTest::newRow("blank before the minus") << " -10" << 1000.0 << -100.0;
  QTest::newRow("decimal comma") << "2,5" << 1000.0 << 25.0;
  QTest::newRow("decimal point") << "2.5" << 1000.0 << 25.0;
  QTest::newRow("second mark ends the number") << "1,5,3" << 1000.0 << 15.0;
  QTest::newRow("second mark, then a term") << "1.5,3+10" << 1000.0 << 113.5;
  QTest::newRow("leading mark") << ",5" << 200.0 << 1.0;
  QTest::newRow("percent keeps the total") << "10%5" << 1000.0 << 100.0;
  QTest::newRow("equals keeps the total") << "10=5+10" << 1000.0 << 185.5;
  QTest::newRow("times") << "10*5" << 1000.0 << 4500.0;
  QTest::newRow("divided") << "10/5" << 1000.0 << 100.0 / 45.0;
  QTest::newRow("divided, colon") << "10:5" << 1000.0 << 100.0 / 45.0;
  QTest::newRow("divided by zero leaves the total") << "10/0" << 1000.0 << 100.0;
  QTest::newRow("empty term") << "10++5" << 1000.0 << 145.0;
  QTest::newRow("trailing operator") << "5%" << 1000.0 << 50.0;
  QTest::newRow("blanks") << " 10 + 5 " << 1000.0 << 145.0;
  QTest::newRow("letters are skipped") << "1a0x" << 1000.0 << 100.0;
  QTest::newRow("only letters") << "abc" << 1000.0 << 0.0;
  QTest::newRow("other characters") << QStringLiteral("1\u00A00\u20AC+\uFF15") << 1000.0 << 100.0;
  QTest::newRow("empty") << "" << 1000.0 << 0.0;
  QTest::newRow("blank") << "   " << 1000.0 << 0.0;
  QTest::newRow("zero base") << "10+5" << 0.0 << 0.0;
  QTest::newRow("negative base") << "10+5" << -1000.0 << -145.0;
  // 33.333% of 999.99 is 333.326667; 12.5% of what remains is added.
  QTest::newRow("fractions") << "33,333+12.5" << 999.99
                             << 333.326667 + 0.125 * (999.99 - 333.326667);
}

void TestHitungan::chainedPercentagesAgree() {
  QFETCH(QString, text);
  QFETCH(double, base);
  QFETCH(double, expected);
  const double client = evalExpression(text, base);
  // The base is sent with six decimals and the text quoted, so both sides read the same input.
  const double server =
      m_s->scalar(QStringLiteral("select nilaimultidiskon(%1, %2)")
                      .arg(QString::number(base, 'f', 6), SqlSession::quote(text)))
          .toDouble();
  // Client and server must agree within 1e-6; the expected column, written with rounded decimals,
  // only within 1e-5.
  QVERIFY2(
      std::abs(client - server) < 1e-6,
      qPrintable(
          QStringLiteral("client %1, server %2").arg(client, 0, 'f', 8).arg(server, 0, 'f', 8)));
  QVERIFY2(std::abs(client - expected) < 1e-5, qPrintable(QString::number(client, 'f', 8)));
  // the price function adds the base
  QCOMPARE(m_s->scalar(QStringLiteral("select hasilmultidiskon(%1, %2) - %1")
                           .arg(QString::number(base, 'f', 6), SqlSession::quote(text)))
               .toDouble(),
           server);
}

// qtynota is the quantity, harga the unit price, and diskon2 and poin2 the chain texts for the
// discount and the points.
void TestHitungan::saleLinesAgree_data() {
  QTest::addColumn<double>("qtynota");
  QTest::addColumn<double>("harga");
  QTest::addColumn<QString>("diskon2");
  QTest::addColumn<QString>("poin2");
  QTest::newRow("chained discount and points") << 3.0 << 20000.0 << "10+5"
                                               << "2";
  QTest::newRow("second decimal mark") << 1.5 << 33333.0 << "1,5,3"
                                       << "1+0,5";
  QTest::newRow("half a cent discount") << 1.0 << 1.45 << "10"
                                        << "";
  QTest::newRow("fractional quantity") << 0.3333 << 4.35 << "10"
                                       << "10";
  QTest::newRow("both marks") << 2.0 << 12345.67 << "2.5+2,5"
                              << "0,5";
  QTest::newRow("negative discount") << 1.0 << 1000.0 << "-10"
                                     << "3";
  QTest::newRow("thirds") << 3.0 << 999.99 << "33,333"
                          << "1/2";
  QTest::newRow("no texts") << 4.0 << 250.0 << ""
                            << "";
  QTest::newRow("price 0") << 10.0 << 0.0 << "10"
                           << "2";
  QTest::newRow("whole discount") << 2.0 << 5000.0 << "100"
                                  << "5";
}

// The window: amount := qty x price; discount := the chain of the amount; total := amount less
// discount; points := the chain of the total; each kept with the column's two decimals.
void TestHitungan::saleLinesAgree() {
  QFETCH(double, qtynota);
  QFETCH(double, harga);
  QFETCH(QString, diskon2);
  QFETCH(QString, poin2);
  // Rounding after each step makes every next figure start from the stored two-decimal value. For
  // the first row: 3 × 20000 = 60000, discount 6000 + 2700 = 8700, total 51300, and points at 2%
  // give 1026.
  const double jumlah = db::roundToScale(qtynota * harga, 2);
  const double diskon = db::roundToScale(evalExpression(diskon2, jumlah), 2);
  const double total = db::roundToScale(jumlah - diskon, 2);
  const double poin = db::roundToScale(evalExpression(poin2, total), 2);
  const QString screen = QStringLiteral("%1/%2/%3/%4")
                             .arg(jumlah, 0, 'f', 2)
                             .arg(diskon, 0, 'f', 2)
                             .arg(total, 0, 'f', 2)
                             .arg(poin, 0, 'f', 2);

  const QString n = m_w->open(QStringLiteral("PJ"));
  m_w->header(n, QStringLiteral("idkontak = 40, idpegawai = 2, idlokasi = 1, tanggal = "
                                "'2024-05-05', tempo = '2024-06-05'"));
  m_w->line(n, 1, qtynota, harga,
            QStringLiteral("diskon2 = %1, poin2 = %2")
                .arg(SqlSession::quote(diskon2), SqlSession::quote(poin2)));
  const SqlResult r = m_w->post(n);
  QVERIFY2(r.ok, qPrintable(r.error));
  // The line is read back after posting and before close. Both strings are built with two decimals
  // per figure, so the comparison is textual.
  const QString books = m_s->scalar(QStringLiteral("select concat(jumlah, '/', diskon, '/', total, "
                                                   "'/', poin) from tempdet where notrans = '%1'")
                                        .arg(n));
  // Removes the posted sale so that each row begins without the sales of earlier rows in tr.
  m_s->must(QStringLiteral("delete from tr where notrans = '%1'").arg(n));
  m_w->close(n);
  QCOMPARE(books, screen);
}

QTEST_GUILESS_MAIN(TestHitungan)
#include "tst_hitungan.moc"
