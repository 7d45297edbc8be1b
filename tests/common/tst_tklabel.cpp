// The TK label: amounts in words or digits, its reference date, SQL date ranges and the clock.
#include "common/UTK.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

class TestTKLabel : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void words_data();
  void words();
  void digitsOrWords();
  void currencyAndLinkedWidgets();
  void referenceDate_data();
  void referenceDate();
  void monthNames();
  void dateRangeCondition_data();
  void dateRangeCondition();
  void clockAdvancesByItsOwnCount();
  void clockRunsOnItsTimer();
};

// The order matters. setMtUang rebuilds the words at once, but setMatauang alone waits for the
// next value, as currencyAndLinkedWidgets shows.
void useCurrency(TK &tk, bool mtUang, const QString &currency) {
  tk.setMatauang(currency);
  tk.setMtUang(mtUang);
}

// Each row holds a value, whether the currency is appended, the currency text and the words
// expected.
void TestTKLabel::words_data() {
  QTest::addColumn<double>("value");
  QTest::addColumn<bool>("mtUang");
  QTest::addColumn<QString>("currency");
  QTest::addColumn<QString>("words");
  // Zero reads "Nol" with a capital letter, while other amounts are in lower case.
  QTest::newRow("zero") << 0.0 << false << "Rupiah"
                        << "Nol";
  QTest::newRow("zero with currency") << 0.0 << true << "Rupiah"
                                      << "Nol Rupiah";
  QTest::newRow("amount") << 7500.0 << false << "Rupiah"
                          << "tujuh ribu lima ratus";
  QTest::newRow("amount with currency") << 7500.0 << true << "Rupiah"
                                        << "tujuh ribu lima ratus Rupiah";
  QTest::newRow("negative") << -1500.0 << false << ""
                            << "minus seribu lima ratus";
  QTest::newRow("negative with currency") << -1500.0 << true << "Rupiah"
                                          << "minus seribu lima ratus Rupiah";
  // A currency made only of blanks adds nothing, not even the joining space.
  QTest::newRow("blank currency adds nothing") << 7500.0 << true << "   "
                                               << "tujuh ribu lima ratus";
  // A non-blank currency is appended untrimmed after one space: "satu" + " " + " Rp " gives "satu
  // Rp ".
  QTest::newRow("currency as stored") << 1.0 << true << " Rp "
                                      << "satu  Rp ";
  // Values are rounded before they are put into words. 0.3 and -0.4 both round to zero and read
  // "Nol", with no "minus".
  QTest::newRow("below half reads Nol") << 0.3 << true << "Rupiah"
                                        << "Nol Rupiah";
  QTest::newRow("small negative reads Nol") << -0.4 << false << ""
                                            << "Nol";
}

void TestTKLabel::words() {
  QFETCH(double, value);
  QFETCH(bool, mtUang);
  QFETCH(QString, currency);
  QFETCH(QString, words);
  TK tk;
  useCurrency(tk, mtUang, currency);
  tk.setNilai(value);
  QCOMPARE(tk.Terbilang(), words);
  QCOMPARE(tk.text(), words); // CapAngka is off by default
  QCOMPARE(tk.Nilai(), value);
}

// CapAngka chooses what text() shows: digits formatted by Displayformat when it is on, words when
// it is off. Terbilang holds the words either way.
void TestTKLabel::digitsOrWords() {
  TK tk;
  // The trailing comma in "#0," groups thousands, with "." as the separator: 7500 shows as
  // "7.500".
  tk.setDisplayformat("#0,");
  tk.setCapAngka(true);
  tk.setNilai(7500);
  QCOMPARE(tk.text(), QString("7.500"));
  QCOMPARE(tk.Terbilang(), QString("tujuh ribu lima ratus"));

  tk.setCapAngka(false);
  QCOMPARE(tk.text(), QString("tujuh ribu lima ratus"));
  // A new display format does not redraw the text by itself. The next setCapAngka call does.
  tk.setDisplayformat("\"Rp.\" #0,.##"); // waits for the next refresh
  QCOMPARE(tk.text(), QString("tujuh ribu lima ratus"));
  tk.setCapAngka(true);
  // The quoted "Rp." is literal text, and ".##" shows no decimals for a whole number, which gives
  // "Rp. 7.500".
  QCOMPARE(tk.text(), QString("Rp. 7.500"));
  QCOMPARE(tk.Terbilang(), QString("tujuh ribu lima ratus"));

  // The properties a stored form sets, by name.
  QVERIFY(tk.setProperty("Nilai", 1000000.0));
  QCOMPARE(tk.property("Terbilang").toString(), QString("satu  juta"));
  QCOMPARE(tk.text(), QString("Rp. 1.000.000"));
}

// The linked QLabel and QPlainTextEdit receive the words every time they are rebuilt.
void TestTKLabel::currencyAndLinkedWidgets() {
  QLabel words;
  QPlainTextEdit memo;
  memo.setPlainText("old line\nanother");
  TK tk;
  tk.setTerbilangLabel(&words);
  tk.setTerbilangMemo(&memo);
  tk.setNilai(2001);
  QCOMPARE(words.text(), QString("dua ribu satu"));
  // The memo's two earlier lines are replaced, not extended, so a single block remains.
  QCOMPARE(memo.toPlainText(), QString("dua ribu satu"));
  QCOMPARE(memo.blockCount(), 1);

  tk.setMatauang("Rupiah"); // takes effect at the next value
  QCOMPARE(tk.Terbilang(), QString("dua ribu satu"));
  tk.setMtUang(true); // rebuilds at once
  QCOMPARE(tk.Terbilang(), QString("dua ribu satu Rupiah"));
  QCOMPARE(words.text(), QString("dua ribu satu Rupiah"));
  // Turning the flag off rebuilds the words as well, and the memo follows.
  tk.setMtUang(false);
  QCOMPARE(memo.toPlainText(), QString("dua ribu satu"));

  // Mystrings returns a reference, so appending to it changes the value that the property reads
  // back.
  tk.Mystrings() << "a"
                 << "b";
  QCOMPARE(tk.property("Mystrings").toStringList(), QStringList({"a", "b"}));
}

// Each row holds a date, the start and end of its month, and the month's name.
void TestTKLabel::referenceDate_data() {
  QTest::addColumn<QDateTime>("date");
  QTest::addColumn<QDateTime>("start");
  QTest::addColumn<QDateTime>("end");
  QTest::addColumn<QString>("name");
  QTest::newRow("october") << QDateTime(QDate(2011, 10, 10), QTime(14, 0))
                           << QDateTime(QDate(2011, 10, 1), QTime(0, 0))
                           << QDateTime(QDate(2011, 10, 31), QTime(23, 59, 59, 0)) << "Oktober";
  // The name table spells July in lower case ("juli"), and the end of the month drops the half
  // second.
  QTest::newRow("july") << QDateTime(QDate(2020, 7, 31), QTime(23, 59, 59, 500))
                        << QDateTime(QDate(2020, 7, 1), QTime(0, 0))
                        << QDateTime(QDate(2020, 7, 31), QTime(23, 59, 59, 0)) << "juli";
  QTest::newRow("leap february") << QDateTime(QDate(2024, 2, 10), QTime(8, 0))
                                 << QDateTime(QDate(2024, 2, 1), QTime(0, 0))
                                 << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 0))
                                 << "Februari";
}

// Setting Tanggal recomputes the month start and end, the month name and the year bounds from it.
void TestTKLabel::referenceDate() {
  QFETCH(QDateTime, date);
  QFETCH(QDateTime, start);
  QFETCH(QDateTime, end);
  QFETCH(QString, name);
  TK tk;
  tk.setTanggal(date);
  QCOMPARE(tk.Tanggal(), date);
  QCOMPARE(tk.AwalBulan(), start);
  QCOMPARE(tk.akhirBulan(), end);
  QCOMPARE(tk.NamaBulan(), name);
  QCOMPARE(tk.Awaltahun(), QDateTime(QDate(date.date().year(), 1, 1), QTime(0, 0)));
  QCOMPARE(tk.Akhirtahun(), QDateTime(QDate(date.date().year(), 12, 31), QTime(23, 59, 59)));

  // Stored values replace the computed ones until the date is set again.
  tk.setAwalBulan(QDateTime(QDate(2000, 1, 5), QTime(0, 0)));
  tk.setNamaBulan("x");
  QCOMPARE(tk.NamaBulan(), QString("x"));
  tk.setTanggal(date);
  QCOMPARE(tk.AwalBulan(), start);
  QCOMPARE(tk.NamaBulan(), name);
}

// monthName takes a month numbered from 1 to 12.
void TestTKLabel::monthNames() {
  QStringList names;
  for (int month = 1; month <= 12; ++month)
    names << TK::monthName(month);
  QCOMPARE(names, QStringList({"Januari", "Februari", "Maret", "April", "Mei", "Juni", "juli",
                               "Agustus", "September", "Oktober", "November", "Desember"}));
  // A new label already knows the month of today.
  TK tk;
  QCOMPARE(tk.NamaBulan(), TK::monthName(QDate::currentDate().month()));
  QCOMPARE(tk.AwalBulan().date(),
           QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
}

// Each row holds a date format, a quoting flag and the SQL condition that AntaraTGL should build.
void TestTKLabel::dateRangeCondition_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<int>("quotes");
  QTest::addColumn<QString>("condition");
  // In this format "mm" gives the month: August 2020 with "yyyy-mm-dd" becomes '2020-08-01'.
  QTest::newRow("quoted") << "yyyy-mm-dd" << 1 << "tanggal>='2020-08-01' and tanggal<='2020-08-31'";
  // Any non-zero quotes value counts as quoted, including -1.
  QTest::newRow("any non-zero quotes")
      << "yyyy-mm-dd" << -1 << "tanggal>='2020-08-01' and tanggal<='2020-08-31'";
  QTest::newRow("unquoted") << "yyyymmdd" << 0 << "tanggal>=20200801 and tanggal<=20200831";
  // The quote character that the format prints is doubled inside the quoted value: ' + '' + 2020 +
  // ' gives '''2020', which keeps the SQL well formed.
  QTest::newRow("quote in the text doubled")
      << "\"'\"yyyy" << 1 << "tanggal>='''2020' and tanggal<='''2020'";
}

void TestTKLabel::dateRangeCondition() {
  QFETCH(QString, format);
  QFETCH(int, quotes);
  QFETCH(QString, condition);
  TK tk;
  // The date overload and the date-time overload give the same text; the 07:00 time of day is left
  // out because the format has no time part.
  QCOMPARE(tk.AntaraTGL("tanggal", format, QDate(2020, 8, 1), QDate(2020, 8, 31), quotes),
           condition);
  QCOMPARE(tk.AntaraTGL("tanggal", format, QDateTime(QDate(2020, 8, 1), QTime(7, 0)),
                        QDateTime(QDate(2020, 8, 31), QTime(7, 0)), quotes),
           condition);
}

// tick adds one second to Tanggal itself. 23:59:59 on 31 August 2011 rolls over to 00:00:00 on 1
// September, and the month name and month start follow.
void TestTKLabel::clockAdvancesByItsOwnCount() {
  TK tk;
  tk.setTanggal(QDateTime(QDate(2011, 8, 31), QTime(23, 59, 59)));
  tk.setFormatWaktu("dd/MM/yyyy HH:mm:ss");
  tk.tick();
  QCOMPARE(tk.Tanggal(), QDateTime(QDate(2011, 9, 1), QTime(0, 0, 0)));
  QCOMPARE(tk.Waktu(), QString("01/09/2011 00:00:00"));
  QCOMPARE(tk.text(), tk.Waktu());
  QCOMPARE(tk.NamaBulan(), QString("September"));
  QCOMPARE(tk.AwalBulan(), QDateTime(QDate(2011, 9, 1), QTime(0, 0)));

  // With an empty format the clock falls back to its default text, which this test expects to read
  // like "dd/MM/yyyy HH:mm:ss".
  tk.setFormatWaktu(QString()); // the default clock text
  tk.tick();
  QCOMPARE(tk.Waktu(), QString("01/09/2011 00:00:01"));
}

// The timer exists from construction with a 1000 ms interval, but it runs only while
// setWaktuAktif(true) is in force.
void TestTKLabel::clockRunsOnItsTimer() {
  TK tk;
  QVERIFY(!tk.timer()->isActive());
  QCOMPARE(tk.timer()->interval(), 1000);
  tk.setTanggal(QDateTime(QDate(2011, 10, 10), QTime(14, 0)));
  tk.setFormatWaktu("HH:mm:ss");
  tk.setWaktuAktif(true);
  QVERIFY(tk.timer()->isActive());
  // QTRY_COMPARE_WITH_TIMEOUT keeps the event loop running for up to 3000 ms, so the timer can
  // fire and move 14:00:00 on to 14:00:01.
  QTRY_COMPARE_WITH_TIMEOUT(tk.text(), QString("14:00:01"), 3000);
  tk.setWaktuAktif(false);
  QVERIFY(!tk.timer()->isActive());
  QCOMPARE(tk.Tanggal().date(), QDate(2011, 10, 10)); // never read from the system clock
}

// QTEST_MAIN creates a QApplication, which the QLabel, the QPlainTextEdit and the timer's event
// loop need.
QTEST_MAIN(TestTKLabel)
#include "tst_tklabel.moc"
