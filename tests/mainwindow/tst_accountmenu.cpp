/*
 * Tests the account-list menu entries end to end against a fresh demo database: each entry is
 * triggered, the modal account editor it opens is driven with simulated keys, and the test checks
 * the caption, the codes listed and the row stored on the server. runEditor queues a zero-delay
 * timer before triggering the entry, so the callback runs inside the editor's modal loop. There it
 * records the editor's state first and then plays the keys, which must close the editor.
 * initTestCase registers the account-list opener and logs in before any test runs, and
 * cleanupTestCase logs out and clears the openers.
 */
#include "scriptedprompts.h"
#include "shopfixture.h"

#include "dataservices/udm.h"
#include "mainwindow/Umain.h"
#include "mainwindow/openers.h"
#include "masterdata/UEREK.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QTimer>

namespace {

// Keys go where the editor's focus is.
QWidget *focused(QWidget &window) {
  // Falls back to the window itself when no child has focus, so a key click always has a target
  // widget.
  return window.focusWidget() ? window.focusWidget() : &window;
}
void press(QWidget &window, Qt::Key key) {
  // Sends the key to whichever field currently has focus, so the sequence of presses follows the
  // editor's own focus changes.
  QTest::keyClick(focused(window), key);
}
void type(QWidget &window, const QString &text) {
  QTest::keyClicks(focused(window), text);
}

// Runs `keys` in the account editor once the menu entry has shown it; returns its caption and the
// codes its list showed when it opened.
struct EditorRun {
  // Caption of the editor as it was when it became active.
  QString title;
  // Values of the KODE column of every row in the editor's dataset, in row order, read before any
  // key is sent.
  QStringList codes;
};
// The keys callback has to close the editor (Escape in every caller), because trigger only returns
// once the modal editor is gone.
EditorRun runEditor(QAction *entry, const std::function<void(TFEREK &)> &keys) {
  EditorRun run;
  // Queued before trigger, so it fires only after the modal loop is running and the editor is the
  // active modal widget. Capturing run by reference holds because runEditor does not return before
  // trigger does.
  QTimer::singleShot(0, [&] {
    auto *editor = qobject_cast<TFEREK *>(QApplication::activeModalWidget());
    // When no TFEREK is modal, run stays empty and the caller's comparisons fail.
    if (!editor)
      return;
    editor->activateWindow();
    // Waits for activation so that key clicks reach the editor and not another window.
    if (!QTest::qWaitForWindowActive(editor))
      return;
    run.title = editor->windowTitle();
    // Codes are read before keys runs, so they show the list as it opened, not after any edit.
    db::Dataset &list = *editor->dsdata->dataset();
    for (int i = 0; i < list.rowCount(); ++i)
      run.codes << list.valueAt(i, list.field(QStringLiteral("KODE")).index()).toString();
    keys(*editor);
  });
  entry->trigger(); // modal: returns when the editor is closed
  return run;
}

} // namespace

// The account menus as an administrator meets them: every entry opens its list in the account
// editor, and an account entered there by keyboard is on the server and in the list next time.
class TestAccountMenu : public QObject {
  Q_OBJECT
  ShopFixture f;

private Q_SLOTS:
  void initTestCase() {
    f.db = testdb::freshDemo();
    // Every account entry ends up here: the request's name, caption, class number and subclass
    // condition are passed unchanged to openAccountEditor under FMAIN().
    mainwindow::registerAccountListOpener([](const mainwindow::AccountListRequest &r) {
      openAccountEditor(FMAIN(), {r.name, r.caption, r.classNumber, r.subclassCondition});
    });
    f.login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
  }
  void cleanupTestCase() {
    f.logout();
    mainwindow::clearOpeners();
  }

  // One row per account entry: the action's name, the caption the editor must show, and the first
  // code its list must hold.
  void everyAccountEntryOpensItsList_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("firstCode");
    QTest::newRow("cash") << "REKKAS"
                          << "Daftar Akun Kas & Bank"
                          << "110.01";
    QTest::newRow("receivables") << "REKPIUTANG"
                                 << "Daftar Akun Piutang"
                                 << "130.01";
    QTest::newRow("inventory") << "REKPERSEDIAAN"
                               << "Daftar Akun Persediaan"
                               << "140.01";
    QTest::newRow("assets") << "REKHARTA"
                            << "Daftar Akun Harta"
                            << "170.01";
    QTest::newRow("payables") << "REKHUTANG"
                              << "Daftar Akun Hutang Lancar"
                              << "210.01";
    QTest::newRow("capital") << "REKMODAL"
                             << "Daftar Akun Modal"
                             << "310.01";
    QTest::newRow("production") << "REKBIAYAPRODUKSI"
                                << "Daftar Akun Biaya Produksi"
                                << "500.01";
    QTest::newRow("marketing") << "REKBIAYAMARKETING"
                               << "Daftar Akun Biaya Marketing"
                               << "610.01";
    QTest::newRow("general") << "REKBIAYAUMUM"
                             << "Daftar Akun Biaya Administrasi & Umum"
                             << "630.01";
    QTest::newRow("other costs") << "REKBIAYALAIN"
                                 << "Biaya Lain-Lain"
                                 << "650.01";
    QTest::newRow("other income") << "REKPENDAPATANLAIN"
                                  << "Daftar Akun Biaya Pendapatan Lain"
                                  << "430.01";
  }
  // Opens each entry, closes it at once with Escape, and checks only what was captured when the
  // editor opened.
  void everyAccountEntryOpensItsList() {
    QFETCH(QString, action);
    QFETCH(QString, title);
    QFETCH(QString, firstCode);
    QAction *entry = f.main->action(action);
    QVERIFY(entry);
    const EditorRun run = runEditor(entry, [](TFEREK &w) { QTest::keyClick(&w, Qt::Key_Escape); });
    QCOMPARE(run.title, title);
    QVERIFY(!run.codes.isEmpty());
    QCOMPARE(run.codes.first(), firstCode);
    QVERIFY(!f.main->findChild<TFEREK *>()); // freed when closed
  }

  void aPayableAccountEnteredByKeyboardStays() {
    ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("HAPUS")); // saving an account needs the deletion code
    QAction *entry = f.main->menuItem(QStringLiteral("DaftarAkunHutangLancar1"));
    QVERIFY(entry);
    QString focusAfterAdd;
    // F2 adds a record and should put focus on the code field, Return moves on to the next field,
    // and F9 saves before Escape closes.
    const EditorRun first = runEditor(entry, [&](TFEREK &w) {
      press(w, Qt::Key_F2); // Tambah
      focusAfterAdd = focused(w)->objectName();
      type(w, QStringLiteral("210.03"));
      press(w, Qt::Key_Return);
      type(w, QStringLiteral("Hutang Bank"));
      press(w, Qt::Key_F9); // Simpan
      QTest::keyClick(&w, Qt::Key_Escape);
    });
    QCOMPARE(first.title, QStringLiteral("Daftar Akun Hutang Lancar"));
    // Recorded right after F2, before any typing, so it shows where adding a record puts the
    // cursor.
    QCOMPARE(focusAfterAdd, QStringLiteral("Ekode"));
    // Zero left means the save did ask for input and took the scripted answer.
    QCOMPARE(prompts.pendingAnswers(), 0);
    // The editor fills in the other columns: subclass 210 and side K for this list, and an alias
    // of code and name, here 210.03 plus Hutang Bank giving 210.03 - Hutang Bank.
    QCOMPARE(f.admin(QStringLiteral(
                 "select concat_ws('|', kode, akun, nosubklasifikasi, dk, alias) from rekening "
                 "where kode = '210.03'")),
             QStringLiteral("210.03|Hutang Bank|210|K|210.03 - Hutang Bank"));
    // Opening the entry a second time reloads the list, so the new code must come back from the
    // server; on failure the message prints every code.
    const EditorRun again =
        runEditor(entry, [](TFEREK &w) { QTest::keyClick(&w, Qt::Key_Escape); });
    QVERIFY2(again.codes.contains(QStringLiteral("210.03")), qPrintable(again.codes.join(',')));
  }
};

QTEST_MAIN(TestAccountMenu)
#include "tst_accountmenu.moc"
