// The password scramblers: round trips, the stored forms they must keep reading, and the
// hexadecimal form's failures.
#include "common/EZCrypt.h"

#include <QtTest>

#include <array>

class TestScrambler : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void textRoundTrips_data();
  void textRoundTrips();
  void storedPasswordsStayReadable();
  void prefixInsideTheTextIsRemoved();
  void byteRoutinesNeedEqualLengths();
  void hexRoundTrips_data();
  void hexRoundTrips();
  void hexFailures_data();
  void hexFailures();
};

// The rows include characters outside the 16-bit range, stored as surrogate pairs, and a NUL in
// the middle, so a round trip must keep every UTF-16 unit, the zero one included.
void TestScrambler::textRoundTrips_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << QString();
  QTest::newRow("ascii") << QStringLiteral("rahasia123");
  QTest::newRow("accents and symbols") << QString::fromUtf8("Pässwörd ✓ – kunci");
  QTest::newRow("cjk") << QString::fromUtf8("密码");
  QTest::newRow("surrogate pairs") << QString::fromUtf8("🔑kunci🔒");
  QTest::newRow("nul inside") << QString(QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
}

// encryptText adds 27 units to any text, as the 34 units stored for the seven letters of "rahasia"
// below also show, while the generic encodeText keeps the length unchanged.
void TestScrambler::textRoundTrips() {
  QFETCH(QString, text);
  const QString scrambled = encryptText(text);
  QCOMPARE(scrambled.size(), text.size() + 27);
  // An empty text is contained in every string, so only it is spared the check that the clear text
  // never shows.
  QVERIFY(!scrambled.contains(text) || text.isEmpty());
  QCOMPARE(decryptText(scrambled), text);
  // The generic pair works with any key record.
  const ScrambleKey key{0x1234, 0x4321, 0xBEEF};
  QCOMPARE(decodeText(encodeText(text, key), key), text);
  QCOMPARE(encodeText(text, key).size(), text.size());
}

void TestScrambler::storedPasswordsStayReadable() {
  // The fixed key and prefix, worked out by hand from the algorithm: a change to either makes
  // every stored password unreadable.
  const std::array<char16_t, 34> stored = {0x3A2E, 0x1565, 0x0B82, 0x32F7, 0x3780, 0xC898, 0x0A35,
                                           0x20C2, 0xF652, 0xDF3F, 0xDF11, 0x4169, 0x8405, 0xCE3B,
                                           0x5EA5, 0x1D37, 0x3809, 0xBC50, 0x206D, 0xFB6F, 0xC232,
                                           0x0D3A, 0x9BB5, 0xC975, 0x2EED, 0xF7DA, 0xA321, 0xD10F,
                                           0x0CBE, 0x0CDA, 0xB8D3, 0xF65C, 0xEB75, 0x7BED};
  // The array holds UTF-16 units, and QChar wraps one such 16-bit unit, so the cast builds the
  // string unit for unit.
  const QString storedText(reinterpret_cast<const QChar *>(stored.data()),
                           qsizetype(stored.size()));
  QCOMPARE(encryptText(QStringLiteral("rahasia")), storedText);
  QCOMPARE(decryptText(storedText), QStringLiteral("rahasia"));
  // scrambleHex writes two upper-case digits per UTF-8 byte: the 7 bytes of "rahasia" give 14
  // digits, and "Kunci ✓", 6 ASCII bytes plus 3 for the check mark, gives 18.
  QCOMPARE(scrambleHex(QStringLiteral("rahasia"), operatorPasswordSeed),
           QStringLiteral("582843521E33A5"));
  QCOMPARE(scrambleHex(QString::fromUtf8("Kunci ✓"), operatorPasswordSeed),
           QStringLiteral("61DB34A8B5DC8148C1"));
}

// The prefix is removed from the decrypted text wherever it appears and in any letter case, so a
// password that contains it comes back shorter.
void TestScrambler::prefixInsideTheTextIsRemoved() {
  const QString prefix = QString::fromLatin1(passwordPrefix);
  QCOMPARE(decryptText(encryptText("ab" + prefix + "cd")), QStringLiteral("abcd"));
  QCOMPARE(decryptText(encryptText("ab" + prefix.toLower() + "cd")), QStringLiteral("abcd"));
}

// A length mismatch makes both byte routines return false before writing anything, so the
// destination keeps its 9s.
void TestScrambler::byteRoutinesNeedEqualLengths() {
  const uchar source[4] = {1, 2, 3, 4};
  uchar destination[3] = {9, 9, 9};
  QVERIFY(!scrambleBytes(source, 4, destination, 3, passwordKey));
  QVERIFY(!unscrambleBytes(source, 4, destination, 3, passwordKey));
  QCOMPARE(destination[0], uchar(9));
  QCOMPARE(scrambleText(QStringLiteral("abc"), passwordKey, ScrambleDirection::Encode).size(), 3);

  // Both directions advance the state by the plain byte, so a changed byte changes every later
  // one, and decoding restores each.
  uchar plain[4] = {10, 20, 30, 40};
  uchar changed[4] = {11, 20, 30, 40};
  uchar a[4], b[4], back[4];
  QVERIFY(scrambleBytes(plain, 4, a, 4, passwordKey));
  QVERIFY(scrambleBytes(changed, 4, b, 4, passwordKey));
  QVERIFY(a[1] != b[1] || a[2] != b[2] || a[3] != b[3]);
  QVERIFY(unscrambleBytes(a, 4, back, 4, passwordKey));
  QCOMPARE(QByteArray(reinterpret_cast<char *>(back), 4),
           QByteArray(reinterpret_cast<char *>(plain), 4));
}

// Seeds 0 and 0xFFFF cover both ends of the 16-bit seed range.
void TestScrambler::hexRoundTrips_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("seed");
  QTest::newRow("ascii") << QStringLiteral("admin") << int(operatorPasswordSeed);
  QTest::newRow("non-ascii") << QString::fromUtf8("Pässwörd 🔑 密码") << int(operatorPasswordSeed);
  QTest::newRow("other seed") << QStringLiteral("kasir01") << 0;
  QTest::newRow("high seed") << QStringLiteral("kasir01") << 0xFFFF;
}

// The length check counts UTF-8 bytes, not QString units, since a non-ASCII character takes more
// than one byte and each byte takes two digits.
void TestScrambler::hexRoundTrips() {
  QFETCH(QString, text);
  QFETCH(int, seed);
  const QString hex = scrambleHex(text, quint16(seed));
  QCOMPARE(hex.size(), text.toUtf8().size() * 2);
  QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]*$")).match(hex).hasMatch());
  QCOMPARE(unhexUnscramble(hex, quint16(seed)), text);
  QCOMPARE(unhexUnscramble(hex.toLower(), quint16(seed)), text);          // lower case accepted
  QCOMPARE(unhexUnscramble(hex + QLatin1Char('7'), quint16(seed)), text); // odd digit ignored
}

// Each row must give an empty text: input with no full pair, a pair that is not hexadecimal, a
// blank among the digits, or bytes that are not valid UTF-8.
void TestScrambler::hexFailures_data() {
  QTest::addColumn<QString>("hex");
  QTest::newRow("empty") << QString();
  QTest::newRow("one digit") << QStringLiteral("5");
  QTest::newRow("non-hex pair") << QStringLiteral("5828ZZ52");
  QTest::newRow("blank inside") << QStringLiteral("58 843");
  // With seed 0 the first byte comes out as it went in: 0xD8 opens a two-byte UTF-8 sequence
  // that never comes.
  QTest::newRow("not utf-8") << QStringLiteral("D8");
}

void TestScrambler::hexFailures() {
  QFETCH(QString, hex);
  // Scrambling an empty text must give an empty text, checked once per row alongside the failure.
  QCOMPARE(scrambleHex(QString(), operatorPasswordSeed), QString());
  QCOMPARE(unhexUnscramble(hex, 0), QString());
}

QTEST_APPLESS_MAIN(TestScrambler)
#include "tst_scrambler.moc"
