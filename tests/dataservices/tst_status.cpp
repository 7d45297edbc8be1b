/*
 * Checks the data module's status-line and prompt helpers, the operator and role tests, the
 * supervisor-code prompts and the caption of an MDI tab. The fixture starts once and each login
 * replaces the operator. ScriptedPrompts supplies typed answers and collects what was shown, by
 * kind. Supervisor codes are checked against operator_key, whose rows a data row may delete and
 * then restore.
 */
#include "dmfixture.h"
#include "scriptedprompts.h"
#include "ui/statusline.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

using Kind = ScriptedPrompts::Kind;

// Status line, roles and supervisor codes.
class TestStatus : public QObject {
  Q_OBJECT
  DmFixture f;

private Q_SLOTS:
  // Starts the fixture once; every test function shares its module and database.
  void initTestCase() { f.start(); }

  void statusTextsGoToTheirPanels() {
    // showStatus writes to panel 6, while setStatusPanel writes to the numbered panel given.
    f.dm->showStatus(QStringLiteral("Tiket : PJ-0001"));
    f.dm->setStatusPanel(3, QStringLiteral("KASIR-1"));
    QCOMPARE(ui::StatusLine::instance().text(6), QStringLiteral("Tiket : PJ-0001"));
    QCOMPARE(ui::StatusLine::instance().text(3), QStringLiteral("KASIR-1"));
    ScriptedPrompts prompts;
    // showInfo raises an info prompt rather than a status text.
    f.dm->showInfo(QStringLiteral("Transaksi tersimpan"));
    QCOMPARE(prompts.texts(Kind::Info), QStringList{"Transaksi tersimpan"});
  }

  void theOperatorAndTheDeveloperComeFromTheStatusLine() {
    f.login(QStringLiteral("budi"), QStringLiteral("Administrator"));
    // The operator's name is returned as given, in lower case.
    QCOMPARE(f.dm->currentUserName(), QStringLiteral("budi"));
    QVERIFY(!f.dm->isDeveloper());
    f.login(QStringLiteral("dev"), QStringLiteral("developer"));
    QVERIFY(!f.dm->isDeveloper()); // the test is exact
    // With both name and type DEVELOPER the module reports a developer.
    f.login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    QVERIFY(f.dm->isDeveloper());
  }

  // DOPERATOR stays closed after login and is opened by the first role test. A Supervisor counts
  // as SP but not as AD.
  void roleTestsOpenTheOperatorRowWhenNeeded() {
    f.login(QStringLiteral("sari"), QStringLiteral("Supervisor"));
    QVERIFY(!f.dm->DOPERATOR.isActive());
    QVERIFY(f.dm->isRoleSP());
    QVERIFY(f.dm->DOPERATOR.isActive());
    QVERIFY(!f.dm->isRoleAD());
    // The name holds a single quote; the lookup still works, and a Kasir type is only MK.
    f.login(QStringLiteral("o'neil"), QStringLiteral("Kasir"));
    QCOMPARE((QList<bool>{f.dm->isRoleAD(), f.dm->isRoleMK(), f.dm->isRolePD(), f.dm->isRoleSP()}),
             (QList<bool>{false, true, false, false}));
  }

  // A row names the prompt, what is typed, whether the key row is removed first, the expected
  // result and the prompts of each kind. A wrong or unknown code shows as a message for settings
  // and as an info alert for deletion; a cancel shows neither. HAPUS456 failing against hapus456
  // shows the comparison keeps case.
  void supervisorCodes_data() {
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<QString>("typed"); // "<cancel>" cancels the prompt
    QTest::addColumn<bool>("removeKey");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("alerts");
    QTest::newRow("settings: right code") << false << "atur123" << false << true << QStringList() << QStringList();
    QTest::newRow("settings: wrong code") << false << "atur" << false << false << QStringList{"Kata kunci salah"} << QStringList();
    QTest::newRow("settings: cancelled") << false << "<cancel>" << false << false << QStringList() << QStringList();
    QTest::newRow("settings: no key row") << false << "atur123" << true << false << QStringList{"kode key tidak dikenal"} << QStringList();
    QTest::newRow("deletion: right code") << true << "hapus456" << false << true << QStringList() << QStringList();
    QTest::newRow("deletion: wrong code") << true << "HAPUS456" << false << false << QStringList() << QStringList{"Kata kunci salah"};
    QTest::newRow("deletion: cancelled") << true << "<cancel>" << false << false << QStringList() << QStringList();
    QTest::newRow("deletion: no key row") << true << "hapus456" << true << false << QStringList() << QStringList{"kode key tidah dikenal"};
  }
  void supervisorCodes() {
    QFETCH(bool, deletion);
    QFETCH(QString, typed);
    QFETCH(bool, removeKey);
    QFETCH(bool, result);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, alerts);
    // Closed so the ask opens it again and sees this row's operator_key contents.
    f.dm->oprkey.close();
    if (removeKey)
      f.admin(QStringLiteral("delete from operator_key where id = '%1'").arg(deletion ? "hapus" : "setting"));
    ScriptedPrompts prompts;
    if (typed == QLatin1String("<cancel>"))
      prompts.cancelInput();
    else
      prompts.answerInput(typed);
    QCOMPARE(deletion ? f.dm->askDeleteCode() : f.dm->askSettingCode(), result);
    // The first prompt shown is the code input, a password field with the caption of its kind.
    const ScriptedPrompts::Shown &input = prompts.shown().first();
    QCOMPARE(input.caption, deletion ? QStringLiteral("Masukkan kode penghapusan") : QStringLiteral("Masukkan kode Setting"));
    QVERIFY(input.password);
    QCOMPARE(prompts.texts(Kind::Message), messages);
    QCOMPARE(prompts.texts(Kind::Info), alerts);
    // Puts the removed key row back with its code so later rows find it.
    if (removeKey)
      f.admin(QStringLiteral("insert into operator_key (id, kunci) values ('%1', '%2')")
                  .arg(deletion ? "hapus" : "setting", deletion ? "hapus456" : "atur123"));
  }

  // setTabCaption titles the QMdiSubWindow that holds the widget; a widget outside any MDI area
  // keeps an empty title.
  void aTabCaptionFollowsItsChildWindow() {
    QMdiArea area;
    auto *child = new QWidget;
    QMdiSubWindow *sub = area.addSubWindow(child);
    f.dm->setTabCaption(child, QStringLiteral("Penjualan PJ-0001"));
    QCOMPARE(sub->windowTitle(), QStringLiteral("Penjualan PJ-0001"));
    QWidget loose;
    f.dm->setTabCaption(&loose, QStringLiteral("x")); // no tab: nothing happens
    QCOMPARE(loose.windowTitle(), QString());
  }
};

QTEST_MAIN(TestStatus)
#include "tst_status.moc"
