/*
 * Tests the transaction-code datasets of the data module and the server calls that issue
 * transaction numbers. initTestCase sets workstation K07 and inserts four rows in tr: three dated
 * today and one in 2020. init closes every list before each test, so each test opens them with its
 * own parameters. Edit and append on a list open the window registered for the code and leave the
 * dataset browsing. Number requests go through server procedures; one test switches to a database
 * whose procedures echo their arguments, to show which procedure each code reaches.
 */
#include "dmfixture.h"
#include "scriptedprompts.h"
#include "ui/statusline.h"

#include <QDate>
#include <QTest>

using Kind = ScriptedPrompts::Kind;
using State = db::Dataset::State;

// Transaction codes: the list of each code over the posted transactions, the windows the lists
// open, and numbers from the server.
class TestTransactions : public QObject {
  Q_OBJECT
  DmFixture f;

  TDM &dm() { return *f.dm; }
  // The message panel, where a requested number is shown.
  QString status() { return ui::StatusLine::instance().text(ui::StatusLine::MessagePanel); }

  // Disconnects and changes only the database name, so the next statement connects to the given
  // database on the same server with the same account.
  void useDatabase(const testdb::Params &p) {
    dm().server.disconnect();
    db::ConnectionSettings s = dm().server.settings();
    s.database = p.database;
    dm().server.setSettings(s);
  }

private Q_SLOTS:
  void initTestCase() {
    f.start();
    // Every number request below passes this code as the workstation.
    dm().setWorkstationCode(QStringLiteral("K07"));
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // Three rows fall in the current month; PJ-2020 lies outside it.
    f.admin(
        QStringLiteral("insert into tr (id, notrans, kdtrans, tanggal, nilai) values "
                       "(1, 'PB-1', 'PB', '%1 10:00', 1000), (2, 'PP-7', 'PP', '%1 11:00', 500),"
                       "(3, 'KM-3', 'KM', '%1 12:00', 75), (4, 'PJ-2020', 'PJ', '2020-01-01', 9)")
            .arg(today));
  }
  void init() {
    // Closes every list so each test opens it again with its own parameters.
    for (const QString &code : TDM::transactionCodes())
      dm().transactionList(code)->close();
  }

  // For each code: the column count of its list and alias columns that must exist. Only PB, PP and
  // KM have a row this month, one each.
  void everyCodeHasItsListOverThePostedTransactions_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("named"); // columns that carry an alias
    QTest::newRow("PB") << "PB" << 35 << QStringList{"pegawai"};
    QTest::newRow("PJ") << "PJ" << 23 << QStringList{"total"};
    QTest::newRow("RB") << "RB" << 18 << QStringList{"total"};
    QTest::newRow("RJ") << "RJ" << 19 << QStringList{"poin"};
    QTest::newRow("KM") << "KM" << 20 << QStringList{"catatan"};
    QTest::newRow("KK") << "KK" << 22 << QStringList{"kontak"};
    QTest::newRow("HU") << "HU" << 24 << QStringList{"rek_kredit"};
    QTest::newRow("PI") << "PI" << 24 << QStringList{"saldo"};
    QTest::newRow("PH") << "PH" << 21 << QStringList{"rek_kredit"};
    QTest::newRow("PP") << "PP" << 21 << QStringList{"rek_kas"};
    QTest::newRow("PL") << "PL" << 18 << QStringList{"asal", "tujuan"};
    QTest::newRow("OS") << "OS" << 26 << QStringList{"nilai"};
    QTest::newRow("GP") << "GP" << 22 << QStringList{"nilaitotal"};
  }
  void everyCodeHasItsListOverThePostedTransactions() {
    QFETCH(QString, code);
    QFETCH(int, columns);
    QFETCH(QStringList, named);
    // Looked up in lower case, yet the list returned is named in upper case.
    db::Dataset *list = dm().transactionList(code.toLower());
    QVERIFY(list);
    QCOMPARE(list->name(), code);
    list->open(); // this month by default
    QCOMPARE(list->fieldCount(), columns);
    for (const QString &n : named)
      QVERIFY2(list->findField(n), qPrintable(n));
    QStringList numbers;
    for (int r = 0; r < list->rowCount(); ++r)
      numbers << list->valueAt(r, list->field("notrans").index()).toString();
    // Only PB-1, PP-7 and KM-3 were posted this month; every other code's list is empty.
    const QStringList expected = code == QLatin1String("PB")   ? QStringList{"PB-1"}
                                 : code == QLatin1String("PP") ? QStringList{"PP-7"}
                                 : code == QLatin1String("KM") ? QStringList{"KM-3"}
                                                               : QStringList();
    QCOMPARE(numbers, expected);
  }

  // TGL1 and TGL2 bound the range with both days included. Both set to 2020-01-01 give the one PJ
  // row of that day; from the next day to today give none.
  void aListOnlyShowsItsDateRange() {
    db::Dataset &pj = *dm().PJ;
    pj.setParam("TGL1", QDate(2020, 1, 1));
    pj.setParam("TGL2", QDate(2020, 1, 1));
    pj.open();
    QCOMPARE(pj.rowCount(), 1);
    QCOMPARE(pj.value("notrans").toString(), QStringLiteral("PJ-2020"));
    // Closed before the parameters change so open runs the query again.
    pj.close();
    pj.setParam("TGL1", QDate(2020, 1, 2));
    pj.setParam("TGL2", QDate::currentDate());
    pj.open();
    QCOMPARE(pj.rowCount(), 0);
  }

  // HU has no row this month, so append opens its window with a null number. PP and KM edit their
  // row and pass its notrans.
  void aListOpensTheWindowOfItsCodeAndKeepsNoRow_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<QString>("opened");
    QTest::newRow("new payable") << "HU" << false << "HU:null";
    QTest::newRow("a settlement's row") << "PP" << true << "PP:PP-7";
    QTest::newRow("a cash row") << "KM" << true << "KM:KM-3";
  }
  void aListOpensTheWindowOfItsCodeAndKeepsNoRow() {
    QFETCH(QString, code);
    QFETCH(bool, edit);
    QFETCH(QString, opened);
    QStringList windows;
    // Records code:number, writing "null" for an invalid or null number.
    dm().registerTransactionWindow(code, [&](const QString &c, const QVariant &number) {
      windows << c + u':' +
                     (number.isValid() && !number.isNull() ? number.toString()
                                                           : QStringLiteral("null"));
    });
    db::Dataset &list = *dm().transactionList(code);
    list.open();
    const int rows = list.rowCount();
    if (edit)
      list.edit();
    else
      list.append();
    // Edit and append only open the window: the state is back to Browse and no row was added.
    QCOMPARE(windows, QStringList{opened});
    QCOMPARE(list.state(), State::Browse);
    QCOMPARE(list.rowCount(), rows);
  }

  // The first removal gets a wrong code and aborts with db::Abort, leaving the row. The second
  // gets the deletion code and removes the row from both the list and the table.
  void deletingAListRowNeedsTheDeletionCode() {
    // Dated now(), so it falls in the list's default month.
    f.admin(QStringLiteral(
        "insert into tr (id, notrans, kdtrans, tanggal) values (9, 'KK-9', 'KK', now())"));
    db::Dataset &kk = *dm().KK;
    kk.open();
    QCOMPARE(kk.rowCount(), 1);
    ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("salah")).answerInput(QStringLiteral("hapus456"));
    QVERIFY_THROWS_EXCEPTION(db::Abort, kk.remove());
    QCOMPARE(f.admin(QStringLiteral("select count(*) from tr where id = 9")), QStringLiteral("1"));
    kk.remove();
    QCOMPARE(kk.rowCount(), 0);
    QCOMPARE(f.admin(QStringLiteral("select count(*) from tr where id = 9")), QStringLiteral("0"));
  }

  // The server issues the number and opens the ticket's working header row for this workstation.
  void aNewNumberComesFromTheServerAndShowsInTheStatusLine() {
    // A null number asks for a new one; the answer starts with the code and a dash and is shown on
    // the status line.
    const QString number = dm().requestTransNumber(QVariant(), QStringLiteral("PJ"));
    QVERIFY2(number.startsWith(QLatin1String("PJ-")), qPrintable(number));
    QCOMPARE(status(), number);
    // The working header row in temptrans carries the code, workstation K07 and the operator.
    QCOMPARE(f.admin(QStringLiteral("select concat_ws('|', kdtrans, oleh, operator) from temptrans "
                                    "where notrans = '%1'")
                         .arg(number)),
             QStringLiteral("PJ|K07|budi"));
    // asking again with that number gives it back; a number the server does not know, nothing
    QCOMPARE(dm().requestTransNumber(number, QStringLiteral("PJ")), number);
    QCOMPARE(dm().requestTransNumber(QStringLiteral("PJ-0000-99999"), QStringLiteral("PJ")),
             QString());
    // An unknown number also leaves the status panel empty.
    QCOMPARE(status(), QString());
  }

  // Which procedure answers, and what it is given, seen through procedures that say so.
  void theCodeChoosesTheNumberProcedure_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QVariant>("number");
    QTest::addColumn<QString>("answer");
    // Each answer is the procedure's tag, the number or "null", the workstation, the code as
    // passed (lower case kept) and the operator. GP reaches callpoin; KK, HU and PP reach callkas;
    // PJ and OS reach calltrans.
    QTest::newRow("points, in lower case") << "gp" << QVariant() << "poin|null|K07|gp|budi";
    QTest::newRow("cash out") << "KK" << QVariant() << "kas|null|K07|KK|budi";
    QTest::newRow("payable") << "hu" << QVariant() << "kas|null|K07|hu|budi";
    QTest::newRow("settlement with its number")
        << "PP" << QVariant("PP-7") << "kas|PP-7|K07|PP|budi";
    QTest::newRow("sale") << "PJ" << QVariant() << "trans|null|K07|PJ|budi";
    QTest::newRow("stock opname with its number")
        << "OS" << QVariant("OS-1") << "trans|OS-1|K07|OS|budi";
  }
  void theCodeChoosesTheNumberProcedure() {
    QFETCH(QString, code);
    QFETCH(QVariant, number);
    QFETCH(QString, answer);
    // Built once for all rows, being static. A fresh database whose three number procedures select
    // their arguments joined by "|", led by the procedure's own tag.
    static const testdb::Params markers = [this] {
      const testdb::Params p = testdb::fresh(QStringLiteral("_markers"));
      const QString args = QStringLiteral("IN notransx VARCHAR(50), IN kdpcx VARCHAR(10), IN "
                                          "kdtransx VARCHAR(5), IN operatorx VARCHAR(50)");
      // IFNULL writes a null number as "null" in the answer.
      const QString says = QStringLiteral("SELECT CONCAT_WS('|', '%1', IFNULL(notransx, 'null'), "
                                          "kdpcx, kdtransx, operatorx) AS notrans;\n");
      testdb::admin(
          p,
          QStringLiteral(
              "DROP PROCEDURE calltrans; DROP PROCEDURE callkas; DROP PROCEDURE callpoin;\n") +
              QStringLiteral("CREATE PROCEDURE calltrans(%1, OUT hasil VARCHAR(50)) ").arg(args) +
              says.arg("trans") +
              QStringLiteral("CREATE PROCEDURE callkas(%1, OUT hasil VARCHAR(50)) ").arg(args) +
              says.arg("kas") +
              QStringLiteral("CREATE PROCEDURE callpoin(%1, IN idlokasix INT, IN idpegawaix INT, "
                             "OUT hasil VARCHAR(50)) ")
                  .arg(args) +
              says.arg("poin"));
      // Lets the client account call the replaced procedures.
      testdb::grantTestObjects(
          p, {},
          {QStringLiteral("calltrans"), QStringLiteral("callkas"), QStringLiteral("callpoin")});
      return p;
    }();
    // The request is sent to the marker database, then the fixture's database is restored for the
    // other tests.
    useDatabase(markers);
    const QString result = dm().requestTransNumber(number, code);
    QCOMPARE(result, answer);
    // The answer is also what the status panel shows.
    QCOMPARE(status(), answer);
    useDatabase(f.params);
  }
};

QTEST_MAIN(TestTransactions)
#include "tst_transactions.moc"
