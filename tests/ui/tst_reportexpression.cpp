// Texts of report objects as the templates write them, evaluated against one row.
#include "ui/report/reportexpression.h"

#include <QLocale>
#include <QTest>

using namespace report;

namespace {

// One row per dataset; fields by "DATASET.FIELD", case as the templates spell them.
class RowScope : public Scope {
public:
  // Keys are upper-case "DATASET.FIELD" strings; only the looked-up key is upper-cased, so every
  // entry put in here must already be written in upper case.
  QVariantMap fields;
  QVariantMap variables;
  // Joins the dataset and field with a dot and upper-cases the result, e.g. "Dk" + "keterangan"
  // gives "DK.KETERANGAN". A missing key throws ReportError instead of returning an invalid
  // QVariant, so a misspelled field fails the test rather than printing blank.
  QVariant field(const QString &dataset, const QString &field) const override {
    const QString key = (dataset + QLatin1Char('.') + field).toUpper();
    if (!fields.contains(key))
      throw ReportError(QStringLiteral("no field ") + key);
    return fields.value(key);
  }
  // Looked up upper-cased, like fields, so "Page#" finds "PAGE#"; an unknown name throws with the
  // name as the template spelled it.
  QVariant variable(const QString &name) const override {
    if (!variables.contains(name.toUpper()))
      throw ReportError(QStringLiteral("unknown name ") + name);
    return variables.value(name.toUpper());
  }
  // Every aggregate evaluates to 0.0 here; the tests in this file check how SUM and COUNT are
  // parsed, not their totals.
  QVariant aggregate(const Aggregate &) const override { return 0.0; }
};

// One row chosen to reach edge cases: a typed but null QDate, an invalid QVariant, zero discount
// and location, and a QDateTime with a time part.
RowScope invoiceRow() {
  RowScope s;
  s.fields = {
      {"DSDATAT.TANGGAL", QDate(2024, 8, 17)},
      {"DSDATAT.TEMPO", QDate(2024, 9, 16)},
      {"DSDATAT.PENGIRIMANTGL", QVariant(QMetaType(QMetaType::QDate))},
      {"DSDATAT.NOBUKTI", "PJ.0001.24"},
      {"DSDATAT.OPERATOR", "siti"},
      {"DSDATAT.NAMA_KONTAK", "TOKO MAKMUR"},
      {"DSDATAT.BAYAR", 1234567.5},
      {"DSDATAT.DISKON", 0.0},
      {"DSDATAT.IDLOKASI", 0},
      {"DSDATAT.KONTAK", "ANDI"},
      {"DSDATAT.LOKASI", "GUDANG"},
      {"DSDATA.KODE", "BRG001"},
      {"DSDATA.POIN", 12345.0},
      {"DSDATA.TANGGAL", QDateTime(QDate(2024, 8, 5), QTime(14, 30))},
      {"FRDATA.POTONGNOTA", QVariant()},
      {"FRDATA.PEMBAYARAN", 2500.0},
      {"DK.KETERANGAN", "Faktur Penjualan"},
  };
  // DATE differs from the sale date, so the "date" row proves the variable is read and not a
  // field.
  s.variables = {{"PAGE#", 2.0}, {"TOTALPAGES#", 3.0}, {"LINE#", 7.0}, {"DATE", QDate(2024, 8, 18)}};
  return s;
}

} // namespace

class ReportExpressionTest : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Sets the Indonesian locale as the default before any evaluation, so the expected day names
  // ("Sab", "Senin"), the dot thousands separator and the comma decimal separator below come from
  // it.
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia)); }

  void textsOfTheTemplates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Wraps each case so UTF-8 literals become the text and expected columns.
    auto row = [](const char *name, const char *text, const char *expected) {
      QTest::newRow(name) << QString::fromUtf8(text) << QString::fromUtf8(expected);
    };
    row("fixed words", "Jml __________ ", "Jml __________ ");
    row("bare field", "[DSDATA.\"KODE\"]", "BRG001");
    row("field in angle brackets", "[<DSDATA.\"KODE\">]", "BRG001");
    row("words and field", "KEPADA : [DSDATAT.\"NAMA_KONTAK\"]", "KEPADA : TOKO MAKMUR");
    row("dataset name in any case", "[Uppercase(<Dk.\"keterangan\">)]", "FAKTUR PENJUALAN");
    row("uppercase", ": [Uppercase(<DSDATAT.\"OPERATOR\">)]", ": SITI");
    row("short day and date", ": [FormatDateTime('ddd,dd/MM/yyyy',<DSDATAT.\"TANGGAL\">)]",
        ": Sab,17/08/2024");
    row("long day", "[FormatDateTime('dddd, dd/MM/yyyy',<DSDATAT.\"TEMPO\">)]", "Senin, 16/09/2024");
    // The blank at the end of the pattern survives into the output: 1234567.5 gives "1.234.567,5
    // ".
    row("amount with trailing blank", "[FormatFloat('#0,.# ',<DSDATAT.\"BAYAR\">)]", "1.234.567,5 ");
    // A null date formats to an empty string instead of raising an error.
    row("empty date formats empty", "[FormatDateTime('dd/MM/yyyy',<DSDATAT.\"PENGIRIMANTGL\">)]", "");
    row("salesperson without location",
        "[IIF(<DSDATAT.\"IDLOKASI\"> =0,<DSDATAT.\"KONTAK\">,<DSDATAT.\"LOKASI\">)]", "ANDI");
    row("due date after the sale",
        "[IIF(<DSDATAT.\"TEMPO\"> > <DSDATAT.\"TANGGAL\">,FormatDateTime('dd/MM/yyyy',<DSDATAT.\"TEMPO\">),'-')]",
        "16/09/2024");
    // The null delivery date does not compare as later than the sale date, so the else branch "-"
    // is taken.
    row("no delivery date is not after the sale",
        "[IIF(<DSDATAT.\"PENGIRIMANTGL\"> > <DSDATAT.\"TANGGAL\">,'ada','-')]", "-");
    // The invalid QVariant counts as 0 in the sum: 0 + 2500 gives "2500".
    row("empty value added as zero", "[<FRDATA.\"POTONGNOTA\"> + <FRDATA.\"PEMBAYARAN\">]", "2500");
    row("page numbers", "[Page#] / [TotalPages#]", "2 / 3");
    row("page in angle brackets", "[<Page#>] / [TotalPages#]", "2 / 3");
    row("line number", "[Line#] ", "7 ");
    row("date", "[Date]", "18/08/2024");
    // Multiplication binds tighter than addition (1 + 6 = 7, 3 * 3 = 9), and subtraction runs left
    // to right: (10 - 2) - 3 = 5, not 10 - (-1) = 11.
    row("precedence", "[1 + 2 * 3] [(1 + 2) * 3] [10 - 2 - 3]", "7 9 5");
    // "/" is real division: 10 / 4 = 2.5, printed with the locale's comma.
    row("division keeps the fraction", "[10 / 4]", "2,5");
    // div truncates (7 / 2 gives 3) and mod keeps the remainder (7 mod 3 gives 1).
    row("div and mod", "[7 div 2] [7 mod 3]", "3 1");
    row("comparison and logic", "[IIF((1 < 2) and not (2 = 3) or 0, 'ya', 'tidak')]", "ya");
    row("text joined", "['Rp. ' + FormatFloat('#,0', 1500)]", "Rp. 1.500");
    row("doubled quote", "['it''s']", "it's");
    // The "]" inside the quoted string does not end the expression; the " y" after the real
    // closing bracket stays literal text.
    row("brackets inside a string", "[IIF(1 = 1, '[x]', '')] y", "[x] y");
    row("two expressions", "[DSDATA.\"KODE\"]-[DSDATAT.\"NOBUKTI\"]", "BRG001-PJ.0001.24");
    row("amount in words", "[Terbilang(<DSDATA.\"POIN\">)] rupiah",
        "dua belas ribu tiga ratus empat  puluh lima rupiah"); // the words keep their blanks
    // Copy is 1-based: from position 2, three characters give "BCD". Adjacent expressions join
    // with nothing between them: "BCD" + "3" + "x" + "ab".
    row("text functions", "[Copy('ABCDEF', 2, 3)][Length('abc')][Trim('  x  ')][Lowercase('AB')]",
        "BCD3xab");
  }
  // The template is parsed when it is constructed and evaluated against a fresh row for every
  // case.
  void textsOfTheTemplates() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const RowScope scope = invoiceRow();
    QCOMPARE(TextTemplate(text).evaluate(scope), expected);
  }

  // The object's display pattern shapes numbers and dates; strings pass untouched.
  void displayPatternAndHiddenZeros_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("hideZeros");
    QTest::addColumn<QString>("expected");
    // A pattern ending in a comma groups thousands and shows no decimals: 12345 gives "12.345".
    QTest::newRow("points") << "[DSDATA.\"POIN\"]" << "#0," << false << "12.345";
    QTest::newRow("short date") << "[DSDATA.\"TANGGAL\"]" << "dd/MM/yy" << false << "05/08/24";
    QTest::newRow("no pattern on text") << "[DSDATA.\"KODE\"]" << "#0,.#" << false << "BRG001";
    // A number pattern does not touch a QDate, which keeps its default dd/MM/yyyy form.
    QTest::newRow("number pattern leaves dates") << "[DSDATAT.\"TANGGAL\"]" << "#0,.#" << false
                                                 << "17/08/2024";
    QTest::newRow("datetime without pattern") << "[DSDATA.\"TANGGAL\"]" << "" << false
                                              << "05/08/2024 14:30:00";
    QTest::newRow("zero shown") << "[DSDATAT.\"DISKON\"]" << "#0,.#" << false << "0";
    // The same zero as in the row above becomes an empty string once hideZeros is set.
    QTest::newRow("zero hidden") << "[DSDATAT.\"DISKON\"]" << "#0,.#" << true << "";
    // Hiding also applies to text an expression has already formatted: FormatFloat's "0 " is
    // hidden even though the pattern is empty.
    QTest::newRow("formatted zero hidden") << "[FormatFloat('#0,.# ',<DSDATAT.\"DISKON\">)]" << ""
                                           << true << "";
    QTest::newRow("amount kept") << "[FormatFloat('#0,.# ',<DSDATAT.\"BAYAR\">)]" << "" << true
                                 << "1.234.567,5 ";
    // Only the expression's value is hidden; the literal words before it stay.
    QTest::newRow("words stay when the value hides") << "DISKON : [DSDATAT.\"DISKON\"]" << ""
                                                     << true << "DISKON : ";
  }
  void displayPatternAndHiddenZeros() {
    QFETCH(QString, text);
    QFETCH(QString, pattern);
    QFETCH(bool, hideZeros);
    QFETCH(QString, expected);
    const RowScope scope = invoiceRow();
    QCOMPARE(TextTemplate(text).evaluate(scope, pattern, hideZeros), expected);
  }

  // Every case here must fail while the template is being constructed, before any scope exists.
  void brokenExpressionsAreRefused_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("unknown function") << "[Foo(1)]";
    QTest::newRow("missing operand") << "[1 +]";
    QTest::newRow("unclosed bracket") << "[DSDATA.\"KODE\"";
    QTest::newRow("wrong argument count") << "[IIF(1, 2)]";
    QTest::newRow("unterminated string") << "['abc]";
    QTest::newRow("unclosed angle") << "[<DSDATA.\"KODE\"]";
    // SUM without a band argument is refused.
    QTest::newRow("sum without band") << "[SUM(<DSDATA.\"TOTAL\">)]";
  }
  void brokenExpressionsAreRefused() {
    QFETCH(QString, text);
    // Braces make TextTemplate{text} an expression that builds a temporary; with parentheses the
    // statement would parse as a declaration of a variable named text.
    QVERIFY_THROWS_EXCEPTION(ReportError, TextTemplate{text});
  }

  // aggregates() lists only SUM and COUNT, in the order they appear; Page# is not one of them,
  // which is why the count is 2.
  void totalsAreFoundWithTheirBands() {
    const TextTemplate t("[SUM(<DSDATA.\"TOTAL\">,MasterData1)] [COUNT(MasterData2)] [Page#]");
    const auto aggregates = t.aggregates();
    QCOMPARE(int(aggregates.size()), 2);
    QCOMPARE(aggregates[0]->band(), QString("MasterData1"));
    QCOMPARE(aggregates[0]->kind(), Aggregate::Sum);
    QCOMPARE(aggregates[1]->kind(), Aggregate::Count);
    // Page# alone does not count as using the total; TotalPages# does.
    QVERIFY(!t.usesTotalPages());
    QVERIFY(TextTemplate("[Page#] / [TotalPages#]").usesTotalPages());
  }
};

QTEST_MAIN(ReportExpressionTest)
#include "tst_reportexpression.moc"
