// Text tests and changes, database values and month boundaries.
#include "common/textutils.h"

#include <QtTest>

// Each test slot here has a partner slot with the same name plus "_data". The data slot adds named
// columns and rows, and QFETCH in the test slot reads one row's columns by those names.
class TestText : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void caseInsensitiveTests_data();
  void caseInsensitiveTests();
  void replaceAndRemove_data();
  void replaceAndRemove();
  void properCaseTable_data();
  void properCaseTable();
  void splitting_data();
  void splitting();
  void blanksAndSymbols();
  void databaseValues();
  void monthBoundaries_data();
  void monthBoundaries();
};

// Two routines share this table. "inList" rows check textInList(text, list), which matches whole
// entries without regard to case. "contains" rows check containsText(text, list.first()), so every
// "contains" row must carry exactly one list entry.
void TestText::caseInsensitiveTests_data() {
  QTest::addColumn<QString>("routine");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("list");
  QTest::addColumn<bool>("expected");
  // "PJ" is in the list twice, and membership still reads a plain true.
  const QStringList codes = {"PB", "PJ", "RJ", "PJ"};
  QTest::newRow("code in capitals") << "inList"
                                    << "pj" << codes << true;
  QTest::newRow("not in list") << "inList"
                               << "pp" << codes << false;
  // "p" begins both "PB" and "PJ" yet reads false, so textInList compares whole entries, not
  // prefixes or substrings.
  QTest::newRow("whole entry only") << "inList"
                                    << "p" << codes << false;
  QTest::newRow("empty list") << "inList"
                              << "pj" << QStringList() << false;
  // An empty text matches an empty entry, so an empty string is an ordinary member for textInList.
  QTest::newRow("empty text, empty entry") << "inList"
                                           << "" << QStringList{"a", ""} << true;
  // containsText(piece, text): the list holds the text.
  QTest::newRow("piece found") << "contains"
                               << "GuDaNg" << QStringList{"Lokasi gudang utama"} << true;
  QTest::newRow("piece missing") << "contains"
                                 << "toko" << QStringList{"Lokasi gudang"} << false;
  // The first argument is the piece sought inside the second: "Lokasi gudang" does not fit inside
  // "gudang", so the order of the arguments decides the result.
  QTest::newRow("order matters") << "contains"
                                 << "Lokasi gudang" << QStringList{"gudang"} << false;
  // An empty piece counts as found in any text.
  QTest::newRow("empty piece") << "contains"
                               << "" << QStringList{"gudang"} << true;
  // Only A-Z/a-z fold; other letters compare exactly.
  QTest::newRow("accented letters exact") << "contains"
                                          << "é" << QStringList{"CAFÉ"} << false;
}

// The routine column chooses the function to call. Any value other than "inList" goes to
// containsText, using the first list entry.
void TestText::caseInsensitiveTests() {
  QFETCH(QString, routine);
  QFETCH(QString, text);
  QFETCH(QStringList, list);
  QFETCH(bool, expected);
  if (routine == QLatin1String("inList"))
    QCOMPARE(textInList(text, list), expected);
  else
    QCOMPARE(containsText(text, list.first()), expected);
}

// Each row goes through replaceAllText. Rows with an empty new piece also go through
// removeAllText, which must give the same result.
void TestText::replaceAndRemove_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("oldPiece");
  QTest::addColumn<QString>("newPiece");
  QTest::addColumn<QString>("expected");
  // Matching ignores case, so "Abc", "abc" and "ABC" are each replaced by "x".
  QTest::newRow("every case") << "Abc abc ABC"
                              << "abc"
                              << "x"
                              << "x x x";
  QTest::newRow("longer piece") << "a-b-c"
                                << "-"
                                << "--"
                                << "a--b--c";
  QTest::newRow("not found") << "abc"
                             << "z"
                             << "y"
                             << "abc";
  // An empty old piece leaves the text as it is; nothing is inserted between the characters.
  QTest::newRow("empty old piece") << "abc"
                                   << ""
                                   << "y"
                                   << "abc";
  // Matches never overlap, and the search resumes after each one: "aaaa" holds "AA" at positions 0
  // and 2, which gives "bb".
  QTest::newRow("non-overlapping") << "aaaa"
                                   << "AA"
                                   << "b"
                                   << "bb";
  // The new piece is empty, so this row also checks removeAllText. Both "PREFIX" and "prefix" are
  // removed, leaving "kunci".
  QTest::newRow("remove") << "PREFIXkunciprefix"
                          << "prefix"
                          << ""
                          << "kunci";
  // Only A-Z and a-z fold, so "CAFÉ" does not match "café" and stays as it is.
  QTest::newRow("keeps other letters") << "Café CAFÉ"
                                       << "café"
                                       << "x"
                                       << "x CAFÉ";
}

void TestText::replaceAndRemove() {
  QFETCH(QString, text);
  QFETCH(QString, oldPiece);
  QFETCH(QString, newPiece);
  QFETCH(QString, expected);
  QCOMPARE(replaceAllText(text, oldPiece, newPiece), expected);
  if (newPiece.isEmpty())
    QCOMPARE(removeAllText(text, oldPiece), expected);
}

// properCase raises a letter that follows any non-letter or the start of the text, and lowers
// every other letter.
void TestText::properCaseTable_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("expected");
  // The apostrophe and the digit both start a new word: "neil" becomes "Neil", and "2nd" becomes
  // "2Nd".
  QTest::newRow("apostrophe and digits") << "o'neil 2nd"
                                         << "O'Neil 2Nd";
  QTest::newRow("capitals lowered") << "TOKO SUMBER REJEKI"
                                    << "Toko Sumber Rejeki";
  // The dots and the hyphen count as word starts just as blanks do.
  QTest::newRow("punctuation starts a word") << "jl.merdeka-no.5"
                                             << "Jl.Merdeka-No.5";
  // Leading blanks and repeated blanks are kept as they stand.
  QTest::newRow("runs of blanks") << "  dua  kata"
                                  << "  Dua  Kata";
  QTest::newRow("empty") << ""
                         << "";
}

void TestText::properCaseTable() {
  QFETCH(QString, text);
  QFETCH(QString, expected);
  QCOMPARE(properCase(text), expected);
}

// "words" rows go to splitWords, which splits on runs of spaces and drops empty pieces. "commas"
// rows go to splitCommaList, which trims each piece but keeps empty ones.
void TestText::splitting_data() {
  QTest::addColumn<QString>("routine");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("pieces");
  QTest::newRow("words, runs of blanks")
      << "words"
      << "  oli   mesin  honda " << QStringList{"oli", "mesin", "honda"};
  // A text of blanks only gives an empty list, not a list holding one empty string.
  QTest::newRow("words, empty") << "words"
                                << "   " << QStringList();
  // A tab is not a separator for splitWords, so "a\tb" stays one word.
  QTest::newRow("words, tabs stay inside") << "words"
                                           << "a\tb c" << QStringList{"a\tb", "c"};
  QTest::newRow("commas, blanks around") << "commas"
                                         << " PB , PJ,RJ " << QStringList{"PB", "PJ", "RJ"};
  // An empty text gives one empty piece, unlike splitWords. A trailing comma or a doubled comma
  // likewise yields an empty piece.
  QTest::newRow("commas, empty text") << "commas"
                                      << "" << QStringList{""};
  QTest::newRow("commas, trailing comma") << "commas"
                                          << "a," << QStringList{"a", ""};
  QTest::newRow("commas, empty middle") << "commas"
                                        << "a,,b" << QStringList{"a", "", "b"};
}

void TestText::splitting() {
  QFETCH(QString, routine);
  QFETCH(QString, text);
  QFETCH(QStringList, pieces);
  QCOMPARE(routine == QLatin1String("words") ? splitWords(text) : splitCommaList(text), pieces);
}

// removeSpaces drops only the space character; the tab and the newline survive.
void TestText::blanksAndSymbols() {
  QCOMPARE(removeSpaces(QStringLiteral(" a b\tc \n")), QStringLiteral("ab\tc\n"));
  // The symbol set ends with a NUL character, and stripSymbols removes it along with the rest.
  const QString symbols = QStringLiteral(" ~`@#$%^&*()-_+|\\=?/><,.;:{}[]") + QChar(0);
  QCOMPARE(stripSymbols(QStringLiteral("Form") + symbols + QStringLiteral("Kas")),
           QStringLiteral("FormKas"));
  // Digits and letters stay, while the space, "/" and "-" go: "2024/08-0001" becomes "2024080001".
  QCOMPARE(stripSymbols(QStringLiteral("mytransPJ 2024/08-0001")),
           QStringLiteral("mytransPJ2024080001"));
  // Quotes, non-ASCII letters and other characters stay.
  QCOMPARE(stripSymbols(QStringLiteral("Laporan \"Kas\" 'Bank' Café!\t")),
           QStringLiteral("Laporan\"Kas\"'Bank'Café!\t"));
}

// iif returns one of its two values, chosen by the condition. nvl returns the fallback only when
// the first value is null.
void TestText::databaseValues() {
  const QVariant null;
  // A QVariant typed as double but holding no value is null too, so nvl treats it like an untyped
  // null.
  const QVariant typedNull(QMetaType::fromType<double>());
  const QVariant empty(QString(""));
  QCOMPARE(iif(true, 1, "b"), QVariant(1));
  QCOMPARE(iif(false, 1, "b"), QVariant("b"));
  // iif hands a null through as it is; it never substitutes the other value.
  QVERIFY(iif(true, null, 2).isNull());
  QCOMPARE(nvl(null, 5), QVariant(5));
  QCOMPARE(nvl(typedNull, 5), QVariant(5));
  QCOMPARE(nvl(empty, 5), empty); // empty but not null counts as present
  // Zero is a value, not null, so nvl keeps it.
  QCOMPARE(nvl(0, 5), QVariant(0));
  QVERIFY(nvl(null, null).isNull());
}

// monthStart gives midnight on the first day. monthEnd gives 23:59:59 on the last day, with
// milliseconds always zero.
void TestText::monthBoundaries_data() {
  QTest::addColumn<QDateTime>("value");
  QTest::addColumn<QDateTime>("start");
  QTest::addColumn<QDateTime>("end");
  QTest::newRow("october") << QDateTime(QDate(2011, 10, 10), QTime(14, 0))
                           << QDateTime(QDate(2011, 10, 1), QTime(0, 0))
                           << QDateTime(QDate(2011, 10, 31), QTime(23, 59, 59, 0));
  // The input time 23:59:59.999 still ends at 23:59:59.000, because the end is cut to whole
  // seconds.
  QTest::newRow("leap february") << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))
                                 << QDateTime(QDate(2024, 2, 1), QTime(0, 0))
                                 << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59));
  // The first instant of a month is its own start.
  QTest::newRow("february") << QDateTime(QDate(2023, 2, 1), QTime(0, 0))
                            << QDateTime(QDate(2023, 2, 1), QTime(0, 0))
                            << QDateTime(QDate(2023, 2, 28), QTime(23, 59, 59));
  // December ends on the 31st of the same year; the end never crosses into the next year.
  QTest::newRow("december") << QDateTime(QDate(2024, 12, 15), QTime(8, 30))
                            << QDateTime(QDate(2024, 12, 1), QTime(0, 0))
                            << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
  // An invalid value gives invalid results from both routines.
  QTest::newRow("invalid stays invalid") << QDateTime() << QDateTime() << QDateTime();
}

void TestText::monthBoundaries() {
  QFETCH(QDateTime, value);
  QFETCH(QDateTime, start);
  QFETCH(QDateTime, end);
  QCOMPARE(monthStart(value), start);
  QCOMPARE(monthEnd(value), end);
  // The time is read only when the end is valid, since an invalid QDateTime has no time to check.
  if (end.isValid())
    QCOMPARE(monthEnd(value).time().msec(), 0);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object.
QTEST_APPLESS_MAIN(TestText)
#include "tst_text.moc"
