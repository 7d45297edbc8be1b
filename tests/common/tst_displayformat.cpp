// Display patterns for numbers and dates, Indonesian separators and names.
#include "common/displayformat.h"

#include <QtTest>

#include <limits>

// A Qt Test fixture: each private slot runs as a test, and each slot ending in _data fills the
// table that the slot of the same name reads one row at a time through QFETCH.
class TestDisplayFormat : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void numbers_data();
  void numbers();
  void wholeNumbersExactBeyondDoubles();
  void manyDistinctPatterns();
  void dates_data();
  void dates();
  void dayAndMonthNames();
  void valuesByType();
  void readingTypedNumbers_data();
  void readingTypedNumbers();
};

// The expected texts fix the rules formatFloat must keep: comma as decimal mark, dot as group
// mark, halves rounded away from zero, no minus when the rounded result is zero, and "#" digits
// that show nothing for a zero part. For example "#0,.#" with 1234.56 keeps one decimal, rounds to
// 1234.6 and groups it as "1.234,6", while "#,.##" with 0.5 drops the leading zero and gives ",5".
void TestDisplayFormat::numbers_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<double>("value");
  QTest::addColumn<QString>("text");
  // Quoted text is copied as it stands ahead of the digits, and a negative value puts the minus in
  // front of that text, giving "-Rp. 1.500" rather than "Rp. -1.500".
  const QString rp = QStringLiteral("\"Rp.\" #0,.##");
  const struct {
    const char *name;
    QString pattern;
    double value;
    const char *text;
  } rows[] = {
      {"default pattern", "#0,.#", 1234.56, "1.234,6"},
      {"default, whole", "#0,.#", 1234, "1.234"},
      {"default, zero", "#0,.#", 0, "0"},
      {"default, rounds down to zero", "#0,.#", 0.04, "0"},
      {"default, rounds up", "#0,.#", 0.05, "0,1"},
      {"default, negative", "#0,.#", -1234.56, "-1.234,6"},
      {"no minus on a rounded zero", "#0,.#", -0.04, "0"},
      {"amount", "#,.##", 1234567.891, "1.234.567,89"},
      {"amount, zero shows nothing", "#,.##", 0, ""},
      {"amount, no leading zero", "#,.##", 0.5, ",5"},
      {"shortest decimal form rounds", "#,.##", 2.675, "2,68"},
      {"shortest decimal form rounds 2", "#,.##", 1.005, "1,01"},
      {"sum of tenths", "#,.##", 0.1 + 0.2, ",3"},
      {"grouped whole", "#0,", 7500, "7.500"},
      {"half away from zero", "#0,", 7500.5, "7.501"},
      {"negative half away", "#0,", -7499.5, "-7.500"},
      {"carry into a new group", "#0,", 999.5, "1.000"},
      {"point without decimals", "#,.", 1234.4, "1.234"},
      {"point without decimals, zero", "#,.", 0.4, ""},
      {"currency text", rp, 1500, "Rp. 1.500"},
      {"currency text, decimals", rp, 1500.25, "Rp. 1.500,25"},
      {"currency text, negative", rp, -1500, "-Rp. 1.500"},
      {"single quotes", "'Rp' #,##0", 1500, "Rp 1.500"},
      {"classic grouping", "#,##0", 1234567, "1.234.567"},
      {"classic grouping, zero", "#,##0", 0, "0"},
      {"classic grouping, large", "#,##0", 123456789012345, "123.456.789.012.345"},
      {"two decimals", "#,##0.00", 1234.5, "1.234,50"},
      {"two decimals, half cent", "#,##0.00", 0.005, "0,01"},
      {"two decimals, negative zero", "#,##0.00", -0.001, "0,00"},
      {"required digits", "0000", 42, "0042"},
      {"literal between digits", "000-000", 12345, "012-345"},
      {"suffix", "0.00 \"kg\"", 2.5, "2,50 kg"},
      {"negative section", "#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
      {"negative section, positive", "#,##0.00;(#,##0.00)", 1234.5, "1.234,50"},
      {"zero section", "#,##0;(#,##0);\"nihil\"", 0, "nihil"},
      {"empty negative section", "#,##0;;\"nihil\"", -5, "-5"},
      {"semicolon in quotes", "\"a;b\" 0", 5, "a;b 5"},
      {"empty pattern", "", 1234.5, "1234,5"},
      {"empty pattern, negative", "", -0.25, "-0,25"},
      {"empty pattern, whole", "", 1234567, "1234567"},
      {"empty pattern, large", "", 2e15, "2e+15"},
  };
  for (const auto &row : rows)
    QTest::newRow(row.name) << row.pattern << row.value << QString::fromUtf8(row.text);
}

// The second call must give the same text as the first, so a pattern that is parsed once and
// reused can give no result that differs from a fresh parse.
void TestDisplayFormat::numbers() {
  QFETCH(QString, pattern);
  QFETCH(double, value);
  QFETCH(QString, text);
  QCOMPARE(formatFloat(pattern, value), text);
  QCOMPARE(formatFloat(pattern, value), text); // again, from the cached pattern
}

void TestDisplayFormat::wholeNumbersExactBeyondDoubles() {
  // 9007199254740993 is 2 to the 53rd plus one, the first whole number a double cannot hold; a
  // detour through double would print it ending in 2, so formatInteger must group the integer
  // digits directly.
  QCOMPARE(formatInteger("#,##0", 9007199254740993LL), QString("9.007.199.254.740.993"));
  QCOMPARE(formatInteger("#,##0.00", -1234), QString("-1.234,00"));
  QCOMPARE(formatInteger("", -1234), QString("-1234"));
  // The smallest qlonglong has no positive counterpart in the same type, so its digits must come
  // out without first negating the value.
  QCOMPARE(formatInteger("#,##0", std::numeric_limits<qlonglong>::min()),
           QString("-9.223.372.036.854.775.808"));
  QCOMPARE(formatFloat("#,##0", std::numeric_limits<double>::quiet_NaN()), QString());
}

// Each of the 700 rounds puts its round number into the quoted text, so no two rounds share a
// pattern of either kind, and every result is checked as it comes.
void TestDisplayFormat::manyDistinctPatterns() {
  // More patterns than the cache keeps: the later ones are parsed on each use and still right,
  // and the cached ones stay right.
  for (int i = 0; i < 700; ++i) {
    const QString pattern = QStringLiteral("\"%1:\" #,##0").arg(i);
    QCOMPARE(formatFloat(pattern, 1234), QStringLiteral("%1: 1.234").arg(i));
    QCOMPARE(formatDateTime(QStringLiteral("'%1' dd").arg(i),
                            QDateTime(QDate(2024, 8, 17), QTime(0, 0))),
             QStringLiteral("%1 17").arg(i));
  }
  // The pattern of round 1, made early in the loop, is used again with a new value after all the
  // later patterns, so its reuse must still give the right text.
  QCOMPARE(formatFloat("\"1:\" #,##0", 5), QString("1: 5"));
  QCOMPARE(formatDateTime("c", QDateTime(QDate(2024, 8, 17), QTime(0, 0))), QString("17/08/2024"));
}

// These rows fix how the date letters are read: "mm" means minutes right after an hour token, even
// with a literal between as in "hh.mm", and month anywhere else, as "mm hh" gives "08 09"; "n"
// always means minutes. Three "d" or "m" letters give the short name and four give the long name.
void TestDisplayFormat::dates_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QDateTime>("value");
  QTest::addColumn<QString>("text");
  const QDateTime morning(QDate(2024, 8, 17), QTime(9, 5, 3, 7)); // a Saturday
  const QDateTime evening(QDate(2024, 8, 17), QTime(21, 30));
  // At midnight "c" drops the time, and a twelve-hour hour of 0 prints as 12.
  const QDateTime midnight(QDate(2024, 8, 17), QTime(0, 0));
  QTest::newRow("date") << "dd/MM/yyyy" << morning << "17/08/2024";
  QTest::newRow("short day name") << "ddd,dd/MM/yyyy" << morning << "Sab,17/08/2024";
  QTest::newRow("date and time") << "dd/MM/yy HH:mm" << morning << "17/08/24 09:05";
  QTest::newRow("long month") << "dd MMMM yyyy" << morning << "17 Agustus 2024";
  QTest::newRow("long day") << "dddd, dd/MM/yy HH:mm" << morning << "Sabtu, 17/08/24 09:05";
  QTest::newRow("sql date") << "yyyy-mm-dd" << morning << "2024-08-17";
  QTest::newRow("sql date-time") << "yyyy-mm-dd hh:mm:ss" << morning << "2024-08-17 09:05:03";
  QTest::newRow("time") << "HH:mm" << morning << "09:05";
  QTest::newRow("minutes after hour and literal") << "hh.mm" << morning << "09.05";
  QTest::newRow("month after date") << "mm hh" << morning << "08 09";
  QTest::newRow("n is minutes") << "h:n:s" << morning << "9:5:3";
  QTest::newRow("milliseconds") << "hh:nn:ss.zzz" << morning << "09:05:03.007";
  QTest::newRow("no leading zeros") << "d/m/yy" << morning << "17/8/24";
  QTest::newRow("short month") << "d mmm yyyy" << morning << "17 Agu 2024";
  QTest::newRow("quoted text") << "\"Tanggal\" dd 'jam' hh" << morning << "Tanggal 17 jam 09";
  // At 21:30 the twelve-hour clock gives 9, and the marker follows the letter case and length of
  // the pattern's own: "am/pm", "AM/PM" or "a/p".
  QTest::newRow("twelve-hour clock") << "hh:mm am/pm" << evening << "09:30 pm";
  QTest::newRow("twelve-hour capitals") << "h AM/PM" << evening << "9 PM";
  QTest::newRow("twelve-hour at midnight") << "h a/p" << midnight << "12 a";
  QTest::newRow("c with time") << "c" << morning << "17/08/2024 09:05:03";
  QTest::newRow("c at midnight") << "c" << midnight << "17/08/2024";
  QTest::newRow("short date") << "ddddd" << morning << "17/08/2024";
  QTest::newRow("long date") << "dddddd" << morning << "Sabtu, 17 Agustus 2024";
  QTest::newRow("t and tt") << "t|tt" << morning << "09:05|09:05:03";
  QTest::newRow("invalid") << "dd/MM/yyyy" << QDateTime() << "";
}

void TestDisplayFormat::dates() {
  QFETCH(QString, pattern);
  QFETCH(QDateTime, value);
  QFETCH(QString, text);
  QCOMPARE(formatDateTime(pattern, value), text);
}

// Seven days in a row that start on a Monday give each weekday name once, in order, and the first
// day of each of the twelve months gives each long month name; "mmmm" in small letters still means
// the month, as no hour comes before it.
void TestDisplayFormat::dayAndMonthNames() {
  QStringList days;
  for (int day = 12; day <= 18; ++day) // Monday 12 August 2024 to Sunday 18
    days << formatDateTime("dddd", QDateTime(QDate(2024, 8, day), QTime(0, 0)));
  QCOMPARE(days, QStringList({"Senin", "Selasa", "Rabu", "Kamis", "Jumat", "Sabtu", "Minggu"}));
  QStringList months;
  for (int month = 1; month <= 12; ++month)
    months << formatDateTime("mmmm", QDateTime(QDate(2024, month, 1), QTime(0, 0)));
  QCOMPARE(months, QStringList({"Januari", "Februari", "Maret", "April", "Mei", "Juni", "Juli",
                                "Agustus", "September", "Oktober", "November", "Desember"}));
}

// formatValue picks its path by the stored type: an empty QVariant or a typed null one gives
// nothing; doubles and integers go to the number patterns, where an empty pattern gives plain
// digits with a decimal comma; dates and date-times with an empty pattern give the same text as
// "c"; a string comes back unchanged even under a number pattern.
void TestDisplayFormat::valuesByType() {
  const QDateTime morning(QDate(2024, 8, 17), QTime(9, 5, 3));
  QCOMPARE(formatValue(QVariant(), "#,##0"), QString());
  QCOMPARE(formatValue(QVariant(QMetaType::fromType<double>()), "#,##0"), QString());
  QCOMPARE(formatValue(1234567.5, ""), QString("1234567,5"));
  QCOMPARE(formatValue(1234567.5, "#0,.#"), QString("1.234.567,5"));
  QCOMPARE(formatValue(qlonglong(1234567), ""), QString("1234567"));
  QCOMPARE(formatValue(qlonglong(1234567), "#0,.#"), QString("1.234.567"));
  QCOMPARE(formatValue(42, "0000"), QString("0042"));
  QCOMPARE(formatValue(QDate(2024, 8, 17), ""), QString("17/08/2024"));
  QCOMPARE(formatValue(QDate(2024, 8, 17), "dd MMMM yyyy"), QString("17 Agustus 2024"));
  QCOMPARE(formatValue(morning, ""), QString("17/08/2024 09:05:03"));
  QCOMPARE(formatValue(QDateTime(QDate(2024, 8, 17), QTime(0, 0)), ""), QString("17/08/2024"));
  QCOMPARE(formatValue(morning, "dd/MM/yyyy HH:mm"), QString("17/08/2024 09:05"));
  QCOMPARE(formatValue(QTime(14, 0), "HH:mm"), QString("14:00"));
  QCOMPARE(formatValue(QString("B-001"), "#,##0"), QString("B-001"));
}

// From these rows: a comma is always the decimal mark and only one may appear; a dot is a group
// mark when exactly three digits follow it and the part before it is not a lone 0, otherwise it is
// a decimal point; before a comma every dot must be a group mark, so "12.34,5" fails. Blanks
// around the text and a leading plus are accepted, and each failure returns 0.
void TestDisplayFormat::readingTypedNumbers_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<double>("value");
  QTest::newRow("indonesian") << "1.234.567,5" << true << 1234567.5;
  QTest::newRow("plain") << "1234.5" << true << 1234.5;
  QTest::newRow("decimal comma") << "12,5" << true << 12.5;
  QTest::newRow("grouping only") << "1.234" << true << 1234.0;
  QTest::newRow("leading zero is a decimal") << "0.125" << true << 0.125;
  QTest::newRow("two digits after the dot") << "12.34" << true << 12.34;
  QTest::newRow("four digits after the dot") << "1.2345" << true << 1.2345;
  QTest::newRow("negative grouped") << "-1.500" << true << -1500.0;
  QTest::newRow("plus and blanks") << " +7 " << true << 7.0;
  QTest::newRow("comma first") << ",5" << true << 0.5;
  QTest::newRow("empty") << "" << false << 0.0;
  QTest::newRow("sign only") << "-" << false << 0.0;
  QTest::newRow("letters") << "12a" << false << 0.0;
  QTest::newRow("misplaced grouping") << "1.23.4" << false << 0.0;
  QTest::newRow("grouping before comma") << "12.34,5" << false << 0.0;
  QTest::newRow("two commas") << "1,2,3" << false << 0.0;
}

void TestDisplayFormat::readingTypedNumbers() {
  QFETCH(QString, text);
  QFETCH(bool, ok);
  QFETCH(double, value);
  // Starting the flag at the opposite of the expected outcome makes the test fail unless
  // parseLocalNumber writes the flag on success and on failure alike.
  bool parsed = !ok;
  QCOMPARE(parseLocalNumber(text, &parsed), value);
  QCOMPARE(parsed, ok);
}

QTEST_APPLESS_MAIN(TestDisplayFormat)
#include "tst_displayformat.moc"
