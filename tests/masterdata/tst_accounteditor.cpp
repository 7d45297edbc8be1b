/*
 * Tests the account editor as opened for one account group, checking what it offers and what
 * reaches the server. open builds the editor from a list name, caption, class and sub-class
 * condition and keeps it in a guarded pointer, so cleanup can close whatever is still open. The
 * database is started fresh once for the whole case, so changes made by one test stay for the
 * tests after it.
 */
#include "listfixture.h"
#include "scriptedprompts.h"

#include "masterdata/UEREK.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using State = db::Dataset::State;

// The account editor over the demo shop's chart of accounts: the class and sub-class choices of a
// group, new accounts, corrections and deletions as the server sees them.
class TestAccountEditor : public QObject {
  Q_OBJECT
  ListFixture f;
  // A QPointer, so it becomes null when the editor deletes itself on closing; escCancelsAnEntry...
  // waits on exactly that.
  QPointer<TFEREK> w;

  QString admin(const QString &sql) { return f.admin(sql); }
  // Returns null when prepareAccountEditor gives no editor, as for an unknown list name; only a
  // real editor is shown.
  TFEREK *open(const char *list, const char *caption, int klas, const char *condition) {
    w = prepareAccountEditor(nullptr, {QString::fromLatin1(list), QString::fromUtf8(caption), klas,
                                       QString::fromLatin1(condition)});
    if (w)
      w->show();
    return w;
  }
  TFEREK *cash() {
    return open("REKKAS", "Daftar Akun Kas && Bank", 1, "110 or NOSUBKLASIFIKASI = 120");
  }
  db::Dataset &data() { return *w->dsdata->dataset(); }
  // Reads the sub-class numbers from the rows of SUBKLAS in order, which are the ones the group's
  // condition let through.
  QStringList subclasses() {
    QStringList all;
    for (int i = 0; i < w->SUBKLAS->rowCount(); ++i)
      all << w->SUBKLAS->valueAt(i, w->SUBKLAS->field("NOSUBKLASIFIKASI").index()).toString();
    return all;
  }
  // Picks by key rather than by row, so the test does not depend on the order of the lookup's
  // list.
  void chooseSubclass(int subclass) {
    ui::LookupProperties *p = w->ESubklas->ownProperties();
    w->ESubklas->pickRow(p->rowForKey(subclass));
  }

private Q_SLOTS:
  void initTestCase() {
    f.start(true, QStringLiteral("SITI"), QStringLiteral("Administrator"), true);
  }
  void cleanup() {
    if (w)
      w->close();
    // Flushes deferred deletions, so an editor closed during the test is really gone before the
    // next test opens another.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void cleanupTestCase() { f.stop(); }

  void aGroupOffersItsClassAndSubclassesOnly() {
    QVERIFY(cash());
    QCOMPARE(w->windowTitle(), QStringLiteral("Daftar Akun Kas & Bank"));
    QVERIFY(!w->EKlas->isEnabled()); // one class
    QVERIFY(w->ESubklas->isEnabled());
    // With the condition "110 or NOSUBKLASIFIKASI = 120" the list holds exactly 110 and 120 and no
    // sub-class of another group.
    QCOMPARE(subclasses(), (QStringList{"110", "120"})); // the "or" of the condition stays inside
    QVERIFY(!w->Ekode->isEnabled());
    QCOMPARE(data().rowCount(),
             admin("select count(*) from rekening where nosubklasifikasi in (110, 120)").toInt());
    w->close();
    QVERIFY(open("REKHUTANG", "Daftar Akun Hutang Lancar", 2, "210"));
    QVERIFY(!w->ESubklas->isEnabled());
    QCOMPARE(subclasses(), QStringList{"210"});
    // An unknown list name gives no editor at all.
    QVERIFY(!open("TIDAKADA", "Tidak ada", 0, ""));
  }

  void aNewAccountTakesTheChosenSubclassAndItsSide() {
    ScriptedPrompts prompts; // the cash list saves without the code
    QVERIFY(cash());
    chooseSubclass(120);
    w->bttambah->click();
    QCOMPARE(data().state(), State::Insert);
    QVERIFY(w->Ekode->isEnabled());
    QCOMPARE(w->focusWidget(), w->Ekode);
    QCOMPARE(data().value("NOSUBKLASIFIKASI").toInt(), 120);
    // A new account in sub-class 120 starts with V set to 1. The saved row below shows side D and
    // an alias built as "code - name".
    QCOMPARE(data().value("V").toInt(), 1);
    data().setValue("KODE", "120.03");
    data().setValue("AKUN", "Bank Mandiri");
    w->BtSimpan->click();
    QCOMPARE(data().state(), State::Browse);
    QCOMPARE(admin("select concat_ws('|', akun, nosubklasifikasi, dk, v, alias) from rekening "
                   "where kode = '120.03'"),
             QStringLiteral("Bank Mandiri|120|D|1|120.03 - Bank Mandiri"));
  }

  // A correction keeps the account's sub-class, whatever sub-class row happens to be current.
  void aCorrectionKeepsTheSubclass() {
    ScriptedPrompts prompts;
    QVERIFY(cash());
    chooseSubclass(110);
    // The current sub-class row is 110 while the edited account belongs to 120, and the saved row
    // must still say 120.
    QVERIFY(data().locate("KODE", "120.01"));
    w->sBitBtn2->click();
    QCOMPARE(data().state(), State::Edit);
    data().setValue("AKUN", "Bank BCA Utama");
    w->BtSimpan->click();
    QCOMPARE(
        admin("select concat_ws('|', akun, nosubklasifikasi) from rekening where kode = '120.01'"),
        QStringLiteral("Bank BCA Utama|120"));
    // a sub-class picked during the correction moves it
    QVERIFY(data().locate("KODE", "120.02"));
    w->sBitBtn2->click();
    chooseSubclass(110);
    w->BtSimpan->click();
    QCOMPARE(admin("select nosubklasifikasi from rekening where kode = '120.02'"),
             QStringLiteral("110"));
    w->close();
    // the asset group offers 160 to 180; 170.01 stays in the list of 170
    prompts.answerInput(QStringLiteral("HAPUS"));
    QVERIFY(open("REKHARTA", "Daftar Akun Harta", 1,
                 "170 or (NOSUBKLASIFIKASI >= 160 and NOSUBKLASIFIKASI <190)"));
    QCOMPARE(subclasses(), (QStringList{"160", "170", "180"}));
    QVERIFY(data().locate("KODE", "170.01"));
    w->sBitBtn2->click();
    data().setValue("AKUN", "Peralatan & Perabot Toko");
    w->BtSimpan->click();
    QCOMPARE(
        admin("select concat_ws('|', akun, nosubklasifikasi) from rekening where kode = '170.01'"),
        QStringLiteral("Peralatan & Perabot Toko|170"));
    // The corrected account is still in the list, because its sub-class 170 lies inside the
    // group's range.
    QVERIFY(data().locate("KODE", "170.01"));
  }

  void aWrongDeletionCodeLeavesTheAccounts() {
    // A snapshot of every account's code and name, compared again after the refused deletion.
    const QString before =
        admin("select group_concat(concat_ws('|', kode, akun) order by kode) from rekening");
    ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("salah"));
    QVERIFY(open("REKBIAYAUMUM", "Daftar Akun Biaya Administrasi && Umum", 6, "630"));
    QVERIFY(data().locate("KODE", "630.03"));
    // Delete asks for the code. A wrong one must leave every account untouched and the row still
    // current.
    w->sBitBtn3->click();
    QCOMPARE(admin("select group_concat(concat_ws('|', kode, akun) order by kode) from rekening"),
             before);
    QVERIFY(data().locate("KODE", "630.03"));
    // with the code it goes
    prompts.answerInput(QStringLiteral("HAPUS"));
    w->sBitBtn3->click();
    QCOMPARE(admin("select count(*) from rekening where kode = '630.03'"), QStringLiteral("0"));
  }

  void escCancelsAnEntryAndClosingRefreshesTheGeneralList() {
    QVERIFY(cash());
    w->bttambah->click();
    QTest::keyClicks(w->Ekode, QStringLiteral("110.09"));
    // Esc while entering cancels the insert but keeps the window open.
    QTest::keyClick(w->Ekode, Qt::Key_Escape);
    QCOMPARE(data().state(), State::Browse);
    QVERIFY(w->isVisible());
    admin(
        "insert into rekening (kode, akun, nosubklasifikasi) values ('110.08', 'Kas Cabang', 110)");
    // The row inserted behind the editor's back is not in the shared list yet; it must appear only
    // once the editor has closed.
    f.dm->REK->open();
    QVERIFY(!f.dm->REK->locate("KODE", "110.08"));
    QTest::keyClick(w, Qt::Key_Escape); // at rest Esc is Batal: the window closes
    // QTRY_VERIFY keeps the event loop running until the window is deleted and the pointer clears.
    QTRY_VERIFY(!w);
    QVERIFY(f.dm->REK->locate("KODE", "110.08"));
  }
};

QTEST_MAIN(TestAccountEditor)
#include "tst_accounteditor.moc"
