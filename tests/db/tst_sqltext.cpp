/*
 * Tests sql::parameterNames, sql::literal and sql::bind, which turn statements with :name
 * parameters into text with values in place. Names count only outside quotes, backticks and
 * comments, and spellings that differ only in case give one entry. An assignment with := and
 * @variables are not parameters. Values become literals, with NULL for null and invalid dates,
 * doubled single quotes and hex bytes.
 */
#include "db/errors.h"
#include "db/sqltext.h"

#include <QDate>
#include <QDateTime>
#include <QTest>

using namespace db;

// Statements carry `:name` parameters that the client replaces by quoted literals.
class TestSqlText : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void parameterNamesAreFoundOutsideQuotesAndComments_data() {
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QStringList>("names");
    // Kode, kode and KODE give one entry, in the spelling met first.
    QTest::newRow("repeats and letter case are one parameter")
        << "select * from t where a = :Kode or b = :kode or c = :KODE and d = :tgl1"
        << QStringList{"Kode", "tgl1"};
    QTest::newRow("quoted text, names and comments are left alone")
        << "select ':no', \":no2\", `:no3` from t -- :no4\n where x = :yes # :no5\n /* :no6 */ and y=:also"
        << QStringList{"yes", "also"};
    // The colon of := is not taken as the start of a parameter.
    QTest::newRow("MySQL assignment is no parameter") << "select @a := 1, :p" << QStringList{"p"};
    // The colons of '12:30:00' are inside quotes, so only :jam counts.
    QTest::newRow("a time inside a literal") << "select '12:30:00', :jam" << QStringList{"jam"};
    QTest::newRow("call with out variable")
        << "CALL calltrans(:notransx, :kdpcx, :kdtransx, :operatorx, @hasil)"
        << QStringList{"notransx", "kdpcx", "kdtransx", "operatorx"};
  }
  void parameterNamesAreFoundOutsideQuotesAndComments() {
    QFETCH(QString, statement);
    QFETCH(QStringList, names);
    QCOMPARE(sql::parameterNames(statement), names);
  }

  void valuesBecomeLiterals_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("literal");
    QTest::newRow("null") << QVariant() << "NULL";
    QTest::newRow("integer") << QVariant(qlonglong(-42)) << "-42";
    QTest::newRow("double keeps its digits") << QVariant(1234567.25) << "1234567.25";
    QTest::newRow("text doubles quotes") << QVariant(QStringLiteral("O'Brien")) << "'O''Brien'";
    // Only the single quote is doubled and the backslash stays a plain character, so the whole
    // text ends up inside one literal.
    QTest::newRow("backslash stays a character")
        << QVariant(QStringLiteral("x\\' OR 1=1 -- ")) << "'x\\'' OR 1=1 -- '";
    QTest::newRow("date") << QVariant(QDate(2024, 8, 17)) << "'2024-08-17'";
    QTest::newRow("date-time")
        << QVariant(QDateTime(QDate(2024, 8, 17), QTime(23, 59, 1))) << "'2024-08-17 23:59:01'";
    QTest::newRow("invalid date is null") << QVariant(QDate()) << "NULL";
    // The bytes 0x01 and 0xff come out as lower-case hex digits inside X'...'.
    QTest::newRow("bytes as hex") << QVariant(QByteArray("\x01\xff", 2)) << "X'01ff'";
    QTest::newRow("bool") << QVariant(true) << "1";
  }
  void valuesBecomeLiterals() {
    QFETCH(QVariant, value);
    QFETCH(QString, literal);
    QCOMPARE(sql::literal(value), literal);
  }

  // KODE in the params serves both :kode and :Kode, the quoted ':kode' is left as it is, the
  // result is bytes, and a name missing from the params throws DbError.
  void bindReplacesEveryUseAndRefusesUnknownNames() {
    const Params p{{QStringLiteral("KODE"), QStringLiteral("PJ")}, {QStringLiteral("n"), 3}};
    QCOMPARE(sql::bind(QStringLiteral("select :kode, ':kode', :Kode, :n"), p),
             QByteArray("select 'PJ', ':kode', 'PJ', 3"));
    QVERIFY_THROWS_EXCEPTION(DbError, sql::bind(QStringLiteral("select :missing"), p));
  }
};

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
