/*
 * Tests the transaction list window of a transaction code, opened either through a dataset the
 * data module already holds (PJ) or by the code alone (XO). Each test writes five transactions
 * around the period 10 to 20 March 2024, opens the window and sets its period. It then checks the
 * listed numbers, the focused row, or the window calls that the fixture records. init starts a
 * fresh data module and adds XO to the code table, and cleanup deletes every window the test
 * opened.
 */
#include "listfixture.h"
#include "scriptedprompts.h"

#include "db/datasource.h"
#include "masterdata/UBTransaksi.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/gridview.h"
#include "ui/statusline.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

// The transaction list of a code: the period, its reload keeping the focused transaction, and the
// keys that open the transaction windows through the data module.
class TestTransactionLists : public QObject {
  Q_OBJECT
  ListFixture f;
  // Windows opened by the current test, deleted in cleanup; a QPointer to a window already
  // destroyed yields null, so deleting it does nothing.
  QList<QPointer<QWidget>> m_windows;

  // Five transactions of a code around 10 to 20 March 2024, at the edges of the days.
  void addTransactions(const QString &code) {
    // Deleting the code's rows first lets every test write the same five again. The ids start at
    // 9001 for PJ and 9101 for XO, so the two codes never share an id. Row -01 is one second
    // before the first day and -05 is the midnight after the last day, while -02 and -04 sit just
    // inside both ends.
    f.admin(QStringLiteral(
                "delete from tr where notrans like '%1-%';"
                "insert into tr (id, notrans, kdtrans, tanggal, nilaitotal, keterangan) values "
                "(%2 + 1, '%1-01', '%1', '2024-03-09 23:59:59', 100, 'sebelum'),"
                "(%2 + 2, '%1-02', '%1', '2024-03-10 00:00:00', 200, 'hari pertama'),"
                "(%2 + 3, '%1-03', '%1', '2024-03-15 12:00:00', 300, 'tengah'),"
                "(%2 + 4, '%1-04', '%1', '2024-03-20 23:59:00', 400, 'hari terakhir'),"
                "(%2 + 5, '%1-05', '%1', '2024-03-21 00:00:00', 500, 'sesudah');")
                .arg(code)
                .arg(code == QLatin1String("PJ") ? 9000 : 9100));
  }
  // Goes through the data module's dataset when it has one for the code (PJ), otherwise by code
  // (XO). The window is recorded for cleanup, and the run stops if it never shows.
  TFBTRANSAKSI *open(const QString &code) {
    db::Dataset *list = f.dm->dataset(code);
    TFBTRANSAKSI *w = list ? openTransactionList(*list) : openTransactionListByCode(code);
    m_windows << w;
    w->show();
    if (!QTest::qWaitForWindowExposed(w))
      qFatal("the list did not show");
    return w;
  }
  // Types a date into a period field and presses Enter, as the operator does.
  static void typePeriod(ui::DBDateEdit *field, const QString &digits) {
    // Selecting all first makes the typed digits replace the current date instead of adding to it;
    // digits are day, month, year, so "10032024" gives 10 March 2024.
    field->lineEdit()->setFocus();
    field->lineEdit()->selectAll();
    QTest::keyClicks(field->lineEdit(), digits);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
  }
  // The transaction numbers in the grid's row order, which is newest first.
  static QStringList numbers(TFBTRANSAKSI *w) {
    QStringList out;
    const ui::GridColumn *c = w->G1->columnByFieldName(QStringLiteral("notrans"));
    for (int r = 0; r < w->G1->rowCount(); ++r)
      out << w->G1->cellText(r, c);
    return out;
  }
  static QString focused(TFBTRANSAKSI *w) {
    return w->G1->focusedValue(QStringLiteral("notrans")).toString();
  }

private Q_SLOTS:
  // Removes the list files named after both windows' object names (BROWSERTRANSAKSIPJ,
  // BROWSERTRANSAKSIXO).
  void init() {
    for (const char *code : {"PJ", "XO"})
      removeListFiles(QStringLiteral("BROWSERTRANSAKSI") + QLatin1String(code));
    // A data module of its own for each test: the windows registered are the test's.
    f.start(false, QStringLiteral("BUDI"), QStringLiteral("SUPERVISOR"), true);
    // A code of the code table that the data module keeps no list for.
    f.admin(QStringLiteral("insert into datakode (id, kode, urut, keterangan, klas) values "
                           "(99, 'XO', 99, 'Saldo Awal Uji', 'SALDO AWAL')"));
  }
  void cleanup() {
    for (const QPointer<QWidget> &w : m_windows)
      delete w.data();
    m_windows.clear();
  }
  void cleanupTestCase() { f.stop(); }

  void theRangeHoldsBothEndsByDateOnly_data();
  void theRangeHoldsBothEndsByDateOnly();
  void aNewPeriodKeepsTheFocusedTransactionWhileItIsInRange_data();
  void aNewPeriodKeepsTheFocusedTransactionWhileItIsInRange();
  void keysAndDoubleClickOpenTheWindowOfTheCode();
  void aCodeWithoutItsWindowSaysSo();
  void oneWindowPerCodeCaptionedByTheCodeTable();
};

void TestTransactionLists::theRangeHoldsBothEndsByDateOnly_data() {
  QTest::addColumn<QString>("code");
  QTest::newRow("data module's list") << "PJ";
  QTest::newRow("window's own list") << "XO";
}

// With 10 to 20 March, -02 (00:00 on the 10th) and -04 (23:59 on the 20th) are in, while -01
// (23:59:59 on the 9th) and -05 (00:00 on the 21st) are out, so the ends compare by date alone.
void TestTransactionLists::theRangeHoldsBothEndsByDateOnly() {
  QFETCH(QString, code);
  addTransactions(code);
  TFBTRANSAKSI *w = open(code);
  QCOMPARE(w->usesOwnQuery(), code == QLatin1String("XO"));
  typePeriod(w->TGL1, QStringLiteral("10032024"));
  typePeriod(w->TGL2, QStringLiteral("20032024"));
  QCOMPARE(w->TGL1->date(), QDate(2024, 3, 10));
  // Newest first; 00:00 on the first day and 23:59 on the last are in.
  QCOMPARE(numbers(w), (QStringList{code + "-04", code + "-03", code + "-02"}));
  QCOMPARE(focused(w), code + QStringLiteral("-04"));
}

void TestTransactionLists::aNewPeriodKeepsTheFocusedTransactionWhileItIsInRange_data() {
  theRangeHoldsBothEndsByDateOnly_data();
}

// Over all of March the rows are -05, -04, -03, -02, -01, so row 2 is -03. Starting on the 12th
// leaves -05, -04 and -03, and -03 keeps the focus. Starting on the 16th drops -03, and the focus
// moves to -05.
void TestTransactionLists::aNewPeriodKeepsTheFocusedTransactionWhileItIsInRange() {
  QFETCH(QString, code);
  addTransactions(code);
  TFBTRANSAKSI *w = open(code);
  w->TGL1->setEditValue(QDate(2024, 3, 1));
  w->TGL2->setEditValue(QDate(2024, 3, 31));
  w->btrefresh->click();
  QCOMPARE(numbers(w).size(), 5);
  w->G1->setFocusedRow(2);
  QCOMPARE(focused(w), code + QStringLiteral("-03"));
  typePeriod(w->TGL1, QStringLiteral("12032024")); // still in
  QCOMPARE(numbers(w).size(), 3);
  QCOMPARE(focused(w), code + QStringLiteral("-03"));
  typePeriod(w->TGL1, QStringLiteral("16032024")); // out: the newest of the new range
  QCOMPARE(numbers(w), (QStringList{code + "-05", code + "-04"}));
  QCOMPARE(focused(w), code + QStringLiteral("-05"));
}

// Row 1 is -04. F2 opens the window with no transaction ("null"), and F3 and Return open the
// focused one. The double click on row 3 opens -02, and F2 in a period field again opens it with
// none.
void TestTransactionLists::keysAndDoubleClickOpenTheWindowOfTheCode() {
  addTransactions(QStringLiteral("PJ"));
  f.registerWindow(QStringLiteral("PJ"));
  TFBTRANSAKSI *w = open(QStringLiteral("PJ"));
  w->TGL1->setEditValue(QDate(2024, 3, 1));
  w->TGL2->setEditValue(QDate(2024, 3, 31));
  w->btrefresh->click();
  w->G1->setFocusedRow(1);
  QTableView *table = w->cxGrid1->table();
  table->setFocus();
  QTest::keyClick(table, Qt::Key_F2);
  QTest::keyClick(table, Qt::Key_F3);
  QTest::keyClick(table, Qt::Key_Return);
  const QPoint cell = table->visualRect(table->model()->index(3, 2)).center();
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell); // a double click's first press
  QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell);
  QTest::keyClick(w->TGL2->lineEdit(), Qt::Key_F2); // the period fields know the keys too
  QCOMPARE(f.windowCalls, (QStringList{"PJ null", "PJ PJ-04", "PJ PJ-04", "PJ PJ-02", "PJ null"}));
  db::Dataset *list = w->listDataset();
  QCOMPARE(list->rowCount(), 5); // the list keeps no row of its own
  QCOMPARE(list->state(), db::Dataset::State::Browse);
}

void TestTransactionLists::aCodeWithoutItsWindowSaysSo() {
  for (const QString &code : {QStringLiteral("PJ"), QStringLiteral("XO")}) {
    addTransactions(code);
    TFBTRANSAKSI *w = open(code);
    w->TGL1->setEditValue(QDate(2024, 3, 1));
    w->TGL2->setEditValue(QDate(2024, 3, 31));
    w->btrefresh->click();
    // Clears the message panel so the comparison sees only what F2 writes.
    ui::StatusLine::instance().setText(ui::StatusLine::MessagePanel, QString());
    QTest::keyClick(w->cxGrid1->table(), Qt::Key_F2);
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel),
             w->windowTitle() + QStringLiteral(" belum tersedia"));
    QTest::keyClick(w->cxGrid1->table(), Qt::Key_F3);
    QCOMPARE(w->listDataset()->rowCount(), 5);
    QCOMPARE(w->listDataset()->state(), db::Dataset::State::Browse);
  }
  // No code had a registered window, so no call reached the fixture.
  QCOMPARE(f.windowCalls, QStringList());
}

// One window per code, named BROWSERTRANSAKSI plus the code and titled by the code table's
// keterangan. Opening PJ again through the shared dataset returns the same window, and "xo" finds
// XO's, so the lookup ignores case.
void TestTransactionLists::oneWindowPerCodeCaptionedByTheCodeTable() {
  TFBTRANSAKSI *sales = open(QStringLiteral("PJ"));
  QCOMPARE(sales->objectName(), QStringLiteral("BROWSERTRANSAKSIPJ"));
  QCOMPARE(sales->windowTitle(),
           f.admin(QStringLiteral("select keterangan from datakode where kode = 'PJ'")));
  QCOMPARE(openTransactionList(f.shared(QStringLiteral("PJ"))), sales);
  TFBTRANSAKSI *opening = open(QStringLiteral("XO"));
  QVERIFY(opening != sales);
  QCOMPARE(openTransactionListByCode(QStringLiteral("xo")), opening);
  // A code the code table does not know is captioned by its command.
  TFBTRANSAKSI *unknown = openTransactionListByCode(QStringLiteral("ZZ"), QStringLiteral("Coba"));
  // Opened outside open(), so it is added here to be deleted in cleanup.
  m_windows << unknown;
  QCOMPARE(unknown->windowTitle(), QStringLiteral("Coba"));
}

QTEST_MAIN(TestTransactionLists)
#include "tst_transactionlists.moc"
