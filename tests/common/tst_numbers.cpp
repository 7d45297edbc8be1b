// Amounts in words, chained percentages and rounding a payable amount to a step.
#include "common/numberutils.h"

#include <QtTest>

#include <cmath>
#include <limits>

class TestNumbers : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void terbilangWords_data();
  void terbilangWords();
  void terbilangOfNonNumbers();
  void evalExpressionChains_data();
  void evalExpressionChains();
  void evalExpressionNeverGivesInfOrNaN();
  void roundToStepTable_data();
  void roundToStepTable();
};

// A group that is exactly 1 joins "ratus" or "ribu" as "se" ("seratus", "seribu") but stays "satu"
// before "juta" and larger words, and only the whole group counts, so 101000 reads "seratus satu
// ribu". Zero gives an empty text, a negative number starts with "minus", and past the largest
// group word the count in front grows, so 1e36 reads as "seribu desiliun". 7501.5 is read as 7502
// and 7500.5 as 7500.
void TestNumbers::terbilangWords_data() {
  QTest::addColumn<double>("number");
  QTest::addColumn<QString>("words");
  // Some words keep two trailing blanks (empat, enam, delapan, a lone satu): inside a result they
  // show as two blanks in a row.
  const QList<QPair<double, QString>> rows = {
      {0, ""},
      {1, "satu"},
      {4, "empat"},
      {10, "sepuluh"},
      {11, "sebelas"},
      {12, "dua belas"},
      {19, "sembilan belas"},
      {21, "dua puluh satu"},
      {40, "empat  puluh"},
      {100, "seratus"},
      {110, "seratus sepuluh"},
      {111, "seratus sebelas"},
      {999, "sembilan ratus sembilan puluh sembilan"},
      {1000, "seribu"},
      {1001, "seribu satu"},
      {1100, "seribu seratus"},
      {1999, "seribu sembilan ratus sembilan puluh sembilan"},
      {2001, "dua ribu satu"},
      {4000, "empat  ribu"},
      {7500, "tujuh ribu lima ratus"},
      {10000, "sepuluh ribu"},
      {11000, "sebelas ribu"},
      {15000, "lima belas ribu"},
      {60000, "enam  puluh ribu"},
      {101000, "seratus satu  ribu"},
      {811000, "delapan  ratus sebelas ribu"},
      {1000000, "satu  juta"},
      {1001000, "satu  juta satu  ribu"},
      {10000000, "sepuluh juta"},
      {13000000, "tiga belas juta"},
      {25000000, "dua puluh lima juta"},
      {80000000, "delapan  puluh juta"},
      {1000000000, "satu  milyar"},
      {17000000000, "tujuh belas milyar"},
      {90000000000, "sembilan puluh milyar"},
      {2500001000, "dua milyar lima ratus juta satu  ribu"},
      {999999999999, "sembilan ratus sembilan puluh sembilan milyar sembilan ratus sembilan "
                     "puluh sembilan juta sembilan ratus sembilan puluh sembilan ribu sembilan "
                     "ratus sembilan puluh sembilan"},
      // Past milyar the group words go on instead of repeating milyar's words.
      {1e12, "satu  triliun"},
      {2500000000000, "dua triliun lima ratus milyar"},
      {12e15, "dua belas kuadriliun"},
      {1e33, "satu  desiliun"},
      {1e36, "seribu desiliun"},
      // Halves go to the even neighbour.
      {0.5, ""},
      {1.5, "dua"},
      {2.5, "dua"},
      {3.5, "empat"},
      {7500.5, "tujuh ribu lima ratus"},
      {7501.5, "tujuh ribu lima ratus dua"},
      {0.49, ""},
      {-1500, "minus seribu lima ratus"},
  };
  for (const auto &[number, words] : rows)
    QTest::newRow(qPrintable(QString::number(number, 'f', 2))) << number << words;
}

void TestNumbers::terbilangWords() {
  QFETCH(double, number);
  QFETCH(QString, words);
  QCOMPARE(terbilang(number), words);
}

void TestNumbers::terbilangOfNonNumbers() {
  QCOMPARE(terbilang(std::numeric_limits<double>::quiet_NaN()), QString());
  QCOMPARE(terbilang(std::numeric_limits<double>::infinity()), QString());
}

// Each term is a percentage of what is left of the base after the earlier terms, and the operator
// before it says how it joins the running result. For "10+5" on 1000: 10 % is 100, leaving 900; 5
// % of 900 is 45; 100 + 45 = 145. With "-", "*" or "/" the 45 is subtracted, multiplied or divided
// instead, giving 55, 4500 and 100/45.
void TestNumbers::evalExpressionChains_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<double>("base");
  QTest::addColumn<double>("amount");
  QTest::newRow("one term") << "10" << 1000.0 << 100.0;
  QTest::newRow("each term of what remains") << "10+5" << 1000.0 << 145.0;
  QTest::newRow("minus") << "10-5" << 1000.0 << 55.0;
  QTest::newRow("times") << "10*5" << 1000.0 << 4500.0;
  QTest::newRow("divided") << "10/5" << 1000.0 << 100.0 / 45.0;
  QTest::newRow("colon divides") << "10:5" << 1000.0 << 100.0 / 45.0;
  // "%" and "=" keep the total, but the term still comes off what remains: the last 10 is taken
  // of 855 (1000 - 100 - 45), not of 900.
  QTest::newRow("percent keeps the total") << "10%5+10" << 1000.0 << 185.5;
  QTest::newRow("equals keeps the total") << "10=5+10" << 1000.0 << 185.5;
  // A leading minus turns the whole result negative, -145 here, rather than making the first term
  // negative before the second is taken.
  QTest::newRow("leading minus negates") << "-10+5" << 1000.0 << -145.0;
  QTest::newRow("leading plus") << "+10" << 1000.0 << 100.0;
  QTest::newRow("decimal comma") << "2,5" << 1000.0 << 25.0;
  QTest::newRow("decimal point") << "2.5" << 1000.0 << 25.0;
  // Both marks read as decimals: 2.5 % of 1000 is 25, leaving 975, and 2.5 % of that is 24.375,
  // for 49.375 in all.
  QTest::newRow("decimals chained") << "2,5+2.5" << 1000.0 << 49.375;
  // Reading stops at the second mark, so 1.5 % of 1000 gives 15 and nothing after it adds to that.
  QTest::newRow("second mark ends the number") << "1,5,3" << 1000.0 << 15.0;
  QTest::newRow("letters and blanks skipped") << "disc 10 + 5 persen" << 1000.0 << 145.0;
  QTest::newRow("blank before minus is a term") << " -10" << 1000.0 << -100.0;
  QTest::newRow("empty text") << "" << 1000.0 << 0.0;
  QTest::newRow("blank text") << "   " << 1000.0 << 0.0;
  QTest::newRow("zero base") << "10+5" << 0.0 << 0.0;
  QTest::newRow("negative base") << "10" << -1000.0 << -100.0;
  // A divisor term of zero, or a missing one, is passed over, so the result stays at the first
  // term's 100.
  QTest::newRow("division by a zero term skipped") << "10/0" << 1000.0 << 100.0;
  QTest::newRow("division by an empty term skipped") << "10/" << 1000.0 << 100.0;
  // 25 % of 20000 is 5000, leaving 15000, whose 10 % is 1500: 6500 in all.
  QTest::newRow("markup of a price") << "25+10" << 20000.0 << 6500.0;
}

void TestNumbers::evalExpressionChains() {
  QFETCH(QString, text);
  QFETCH(double, base);
  QFETCH(double, amount);
  QCOMPARE(evalExpression(text, base), amount);
}

void TestNumbers::evalExpressionNeverGivesInfOrNaN() {
  // 50 % of 1e300, times 50 % of what remains: past the largest double.
  QCOMPARE(evalExpression(QStringLiteral("50*50"), 1e300), 0.0);
  QCOMPARE(evalExpression(QStringLiteral("10"), std::numeric_limits<double>::infinity()), 0.0);
  QCOMPARE(evalExpression(QStringLiteral("10"), std::numeric_limits<double>::quiet_NaN()), 0.0);
}

// The value is first rounded to a whole number with halves away from zero; a result of at least
// one step then rises to the next multiple above it, even when already on one, while smaller, zero
// and negative results stay as rounded. For 99.5 with step 100: rounding gives 100, which reaches
// one step, so 200 follows. A zero step or a NaN value gives 0.
void TestNumbers::roundToStepTable_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<double>("step");
  QTest::addColumn<double>("result");
  QTest::newRow("up to the next step") << 1234.0 << 100.0 << 1300.0;
  QTest::newRow("a whole step still goes up") << 1200.0 << 100.0 << 1300.0;
  QTest::newRow("points payment") << 12345.0 << 100.0 << 12400.0;
  QTest::newRow("below one step stays") << 99.0 << 100.0 << 99.0;
  QTest::newRow("80 stays") << 80.0 << 100.0 << 80.0;
  QTest::newRow("rounded first, half away") << 99.5 << 100.0 << 200.0;
  QTest::newRow("rounded first, below half") << 99.4 << 100.0 << 99.0;
  QTest::newRow("negative stays, rounded") << -250.5 << 100.0 << -251.0;
  QTest::newRow("zero") << 0.0 << 100.0 << 0.0;
  QTest::newRow("zero step") << 1234.0 << 0.0 << 0.0;
  QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 100.0 << 0.0;
}

void TestNumbers::roundToStepTable() {
  QFETCH(double, value);
  QFETCH(double, step);
  QFETCH(double, result);
  QCOMPARE(roundToStep(value, step), result);
}

QTEST_APPLESS_MAIN(TestNumbers)
#include "tst_numbers.moc"
