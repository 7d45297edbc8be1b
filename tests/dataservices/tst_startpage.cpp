/*
 * Drives the data module's start page through the fixture. Each test logs an operator in with a
 * type and a computer name, then clicks buttons or calls steps and checks widgets, the workstation
 * code and database rows. A slot connected once in initTestCase copies every text written to the
 * status line's message panel into m_progress, so tests can check the first and last progress text
 * of a step; login empties that list. Menu steps are replaced by counting lambdas and windows are
 * registered as recording lambdas, so the tests see what was reached without building real menus
 * or windows. cleanup drops the module and clears the window registry after every test run.
 */
#include "dmfixture.h"
#include "regionsample.h"
#include "scriptedprompts.h"

#include "dataservices/windowregistry.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"
#include "ui/report/reportpreview.h"
#include "ui/statusline.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSysInfo>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

// The start page "Menu Utama": its pages by operator type, the master-data step with the
// workstation, the big buttons, the dashboard step and the report editor page.
class TestStartPage : public QObject {
  Q_OBJECT
  DmFixture f;
  // Lives for the whole run and holds the sample region files, plus the never-created folder used
  // for the missing-file case.
  QTemporaryDir m_dir;
  // Filled only by the slot connected in initTestCase.
  QStringList m_progress; // every text of status panel 6, in order

  // The module exists only after login creates it and cleanup resets it, so every test logs in
  // before touching dm().
  TDM &dm() { return *f.dm; }

  // Builds a fresh module for the operator and writes the computer name into status panel 3, by
  // default this machine's host name. It then empties the progress list so only this test's texts
  // are checked.
  void login(const QString &user, const QString &type,
             const QString &computer = QSysInfo::machineHostName()) {
    f.createModule(user, type);
    ui::StatusLine::instance().setText(3, computer);
    m_progress.clear();
  }

private Q_SLOTS:
  // Runs once: points the fixture at a fresh demo database and writes the region files into the
  // temporary folder. That folder is stored in the static TDM::regionFolder, which the master-data
  // step reads.
  void initTestCase() {
    f.params = testdb::freshDemo();
    TDM::regionFolder = writeSampleRegionFiles(m_dir.filePath(QStringLiteral("data")));
    // The slot stays connected for the whole run and keeps only message-panel changes, so texts of
    // other panels never reach m_progress.
    connect(&ui::StatusLine::instance(), &ui::StatusLine::changed, this, [this](int panel) {
      if (panel == ui::StatusLine::MessagePanel)
        m_progress << ui::StatusLine::instance().text(panel);
    });
  }
  // Runs after every test function and every data row, so each row gets a newly created module.
  void cleanup() {
    f.dm.reset();
    windows::clear(); // the openers below hold on to the tests' own lists
  }

  // Each row gives the operator and type, whether the developer-only tab bar and tabs show,
  // whether the dashboard panel Prep shows, and the workstation code after the step.
  void eachOperatorTypeGetsItsOwnStartPage_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("developer");
    QTest::addColumn<bool>("dashboard");
    QTest::addColumn<QString>("workstation");
    // With the same computer name, the developer row expects K00 where the other rows expect K01.
    QTest::newRow("developer, always K00") << "DEVELOPER"
                                           << "DEVELOPER" << true << true << "K00";
    QTest::newRow("supervisor") << "BUDI"
                                << "SUPERVISOR" << false << true << "K01";
    QTest::newRow("cashier") << "RINA"
                             << "Kasir Penjualan" << false << false << "K01";
  }
  void eachOperatorTypeGetsItsOwnStartPage() {
    QFETCH(QString, user);
    QFETCH(QString, type);
    QFETCH(bool, developer);
    QFETCH(bool, dashboard);
    QFETCH(QString, workstation);
    // Before the step the workstation is K02, the settings' code; after it, it is the row's
    // expected code.
    login(user, type);
    int menus = 0;
    // The counter shows the menu step ran exactly once without building any menus.
    dm().menuStep = [&menus] { ++menus; };
    QVERIFY(!dm().tbutama->isEnabled()); // until the step ends
    QCOMPARE(dm().workstationCode(), QStringLiteral("K02"));
    // The click runs the whole master-data step before returning, so everything below checks its
    // results.
    dm().btmasterdata->click();

    QCOMPARE(menus, 1);
    // Selesai is the last progress text of a step that finished.
    QCOMPARE(m_progress.last(), QStringLiteral("Selesai"));
    QVERIFY(dm().tbutama->isEnabled());
    QCOMPARE(dm().workstationCode(), workstation);
    // The region rows come from the sample files written in initTestCase.
    QVERIFY(dm().MDESAALL->rowCount() > 0);
    QTabWidget *pages = dm().PAGE1;
    QCOMPARE(pages->currentWidget(), dm().TABWELCOME);
    // Only the developer sees the tab bar and the report and settings tabs; for other operators
    // the welcome tab has an empty title.
    QCOMPARE(!pages->tabBar()->isHidden(), developer);
    QCOMPARE(pages->isTabVisible(pages->indexOf(dm().TABLAP)), developer);
    QCOMPARE(pages->isTabVisible(pages->indexOf(dm().TABSETTING)), developer);
    QCOMPARE(pages->tabText(0), developer ? QStringLiteral("Selamat Datang...") : QString());
    QCOMPARE(!dm().Prep->isHidden(), dashboard);
    // The start page greets the operator in the shop's name.
    QCOMPARE(dm().TABWELCOME->findChild<QLabel *>(QStringLiteral("LPERUSAHAAN"))->text(),
             QStringLiteral("Tokoria Motor"));
    QCOMPARE(dm().TABWELCOME->findChild<QLabel *>(QStringLiteral("LOPERATOR"))->text(), user);
    // A workstation row made here is numbered from the table.
    dm().PC.append();
    QCOMPARE(dm().PC.value(QStringLiteral("ID")).toInt(), 6);
    // Cancel discards the appended row, so nothing is written to the table.
    dm().PC.cancel();
  }

  // Points regionFolder at a folder that does not exist, so the step finds no region file. The
  // module is parented to a shown window to check that the failure closes it.
  void aMissingRegionFileEndsTheProgram() {
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    QWidget main;
    dm().setParent(&main);
    // The guard unparents the module on every exit, including a failed check. Without it,
    // destroying the local main widget would also delete the module that the fixture releases in
    // cleanup.
    const auto release = qScopeGuard([this] { dm().setParent(nullptr); });
    main.show();
    const QString saved = TDM::regionFolder;
    TDM::regionFolder = m_dir.filePath(QStringLiteral("kosong"));
    int menus = 0;
    dm().menuStep = [&menus] { ++menus; };
    ScriptedPrompts prompts;
    dm().btmasterdata->click(); // the click's guard ends the step quietly after the message
    // Restored before any check, so a failing check cannot leave later tests on the empty folder.
    TDM::regionFolder = saved;
    QCOMPARE(prompts.texts().size(), 1);
    QVERIFY(
        prompts.texts().first().startsWith(QLatin1String("Berkas data wilayah tidak ditemukan")));
    // The step stops before the menus, before enabling the toolbar and before reporting Selesai,
    // and the main window is hidden.
    QCOMPARE(menus, 0); // no menus built for this operator
    QVERIFY(!dm().tbutama->isEnabled());
    QVERIFY(!m_progress.contains(QStringLiteral("Selesai")));
    QVERIFY(!main.isVisible());
    // The settings' code is another workstation's: closing leaves its working rows alone.
    f.admin(QStringLiteral(
        "insert into temptrans (id, notrans, kdtrans, oleh) values (971, 'PJ-K02', 'PJ', 'K02')"));
    QVERIFY(dm().closeQuery());
    QCOMPARE(f.admin(QStringLiteral("select count(*) from temptrans where id = 971")),
             QStringLiteral("1"));
    // Removed by hand so later tests start without this working row.
    f.admin(QStringLiteral("delete from temptrans where id = 971"));
  }

  void anUnknownComputerChoosesItsWorkstation_data() {
    QTest::addColumn<QString>("chosen"); // the row the operator takes; empty: he cancels
    QTest::addColumn<QString>("workstation");
    // Cancelling keeps K02 from the settings; taking the K03 row makes K03 the workstation.
    QTest::newRow("cancelled: the settings' code") << ""
                                                   << "K02";
    QTest::newRow("a row taken") << "K03"
                                 << "K03";
  }
  // A computer name with no workstation makes the step hand the KLIEN dataset to the registered
  // editor. This editor locates the chosen row and returns true, or returns false to cancel.
  void anUnknownComputerChoosesItsWorkstation() {
    QFETCH(QString, chosen);
    QFETCH(QString, workstation);
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"),
          QStringLiteral("KOMPUTER-ASING"));
    QStringList edited;
    dm().registerEditor([&](db::Dataset &ds) {
      edited << ds.name();
      if (chosen.isEmpty())
        return false;
      ds.locate(QStringLiteral("KLIEN"), chosen);
      return true;
    });
    dm().masterDataStep();
    // The editor ran exactly once, and only for KLIEN.
    QCOMPARE(edited, QStringList{QStringLiteral("KLIEN")});
    QCOMPARE(dm().workstationCode(), workstation);
    // The workstation code is also set as the KLIEN parameter of the PC dataset.
    QCOMPARE(dm().PC.param(QStringLiteral("KLIEN")).toString(), workstation);
    QCOMPARE(m_progress.last(), QStringLiteral("Selesai"));
  }

  void theBigButtonsOpenTheWindowsOfTheirCodes() {
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    // Enabled by hand because the master-data step, which enables it, is not run here.
    dm().tbutama->setEnabled(true);
    // With no window registered, each button writes its own caption followed by "belum tersedia"
    // on the status line.
    for (QToolButton *b : {dm().BTPB, dm().BTTAGIHAN}) { // nothing registered yet
      b->click();
      QCOMPARE(m_progress.last(), b->text() + QStringLiteral(" belum tersedia"));
    }
    QStringList opened;
    for (const char *code : {"PB", "PJ", "PP", "KK", "PL", "KM"})
      dm().registerTransactionWindow(
          QString::fromLatin1(code), [&opened](const QString &c, const QVariant &number) {
            // A null number means a new transaction, recorded as the code plus " baru".
            opened << c + (number.isNull() ? QStringLiteral(" baru") : number.toString());
          });
    // A plain window, not a transaction window; BTTAGIHAN reaches it.
    dm().registerWindow(QStringLiteral("TFREKAPHP"),
                        [&opened] { opened << QStringLiteral("rekap"); });
    // The expected list follows the click order: BTTAGIHAN opens the rekap window and BTMutasi
    // opens PL. So a button's name need not match the code it opens, and the registered KM is
    // never reached.
    for (QToolButton *b :
         {dm().BTPB, dm().BTPJ, dm().BTPP, dm().BTTAGIHAN, dm().BTKK, dm().BTMutasi})
      b->click();
    QCOMPARE(opened, (QStringList{"PB baru", "PJ baru", "PP baru", "rekap", "KK baru", "PL baru"}));
  }

  void keluarAsksBeforeClosingTheProgram() {
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    QWidget main;
    dm().setParent(&main);
    const auto release = qScopeGuard([this] { dm().setParent(nullptr); });
    dm().tbutama->setEnabled(true);
    main.show();
    ScriptedPrompts prompts;
    // Answers are used in the order queued: No for the first click, which leaves the window shown,
    // and Yes for the second, which hides it.
    prompts.answer(ui::Answer::No).answer(ui::Answer::Yes);
    dm().ToolButton1->click();
    QVERIFY(main.isVisible());
    dm().ToolButton1->click();
    QVERIFY(!main.isVisible());
    // Both clicks asked the same question.
    QCOMPARE(prompts.texts(), QStringList(2, QStringLiteral("Menutup Aplikasi, Yakin?")));
  }

  void theDashboardStepReadsItsQueriesForTheReportDate() {
    login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    // The preview of an earlier run gives way to the new one.
    QPointer<QWidget> earlier = new QLabel(QStringLiteral("pratinjau"));
    // The earlier preview is reparented into panel P1.
    dm().showDashboardPreview(earlier);
    QCOMPARE(earlier->parentWidget(), dm().P1);
    dm().TGLLAP->setEditValue(QDate(2024, 8, 17));
    dm().btrefresh->click();
    // The QPointer turns null once its widget is deleted, so this shows the refresh deleted the
    // earlier preview.
    QVERIFY(!earlier);
    const QList<db::Dataset *> queries = dm().dashboardQueries();
    // Six dashboard queries, all open after the refresh; those read from the server take the
    // report date as TGL2.
    QCOMPARE(queries.size(), 6);
    for (db::Dataset *q : queries) {
      QVERIFY2(q->isActive(), qPrintable(q->name()));
      if (!q->isMemory()) // AA and CC hold A_PIUTANG's rows
        QCOMPARE(q->param(QStringLiteral("TGL2")).toDate(), QDate(2024, 8, 17));
    }
    auto *preview = dm().P1->findChild<report::PreviewWidget *>();
    QVERIFY(preview);
    // The rebuilt preview has at least two pages.
    QVERIFY(preview->pageCount() >= 2);
    // The step reports its start first and its end last on the message panel.
    QCOMPARE(m_progress.first(), QStringLiteral("Menyiapkan Data Dashboard"));
    QCOMPARE(m_progress.last(), QStringLiteral("Dashboard Siap"));
  }

  // The report table opens only when its tab is shown, and each post goes straight to the
  // database. That is checked behind the client's back with admin queries.
  void theReportEditorWritesEachChangeAtOnce() {
    login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    int menus = 0;
    dm().reportMenuStep = [&menus] { ++menus; };
    QVERIFY(!dm().LAPORAN->isActive());
    dm().PAGE1->setCurrentWidget(dm().TABLAP);
    QVERIFY(dm().LAPORAN->isActive());
    QCOMPARE(dm().cxGridLap->view(), dm().GLap);
    // Grouped by type, then subtype: "Penjualan" holds its subtypes.
    QStringList groups;
    // Counts only top-level group rows of GLap, one per report type.
    for (int r = 0; r < dm().GLap->rowCount(); ++r)
      if (dm().GLap->rowKind(r) == ui::GridView::RowKind::Group && dm().GLap->groupLevel(r) == 0)
        groups << dm().GLap->groupText(r);
    QCOMPARE(groups.size(), 7); // with "Utility" (the supervisor-code log)
    db::Dataset &reports = *dm().LAPORAN;
    // Report 12's PARAM is changed here and written back at the end.
    QVERIFY(reports.locate(QStringLiteral("ID"), 12));
    reports.edit();
    reports.setValue(QStringLiteral("PARAM"), QStringLiteral("Akun kas, periode"));
    reports.post();
    QCOMPARE(f.admin(QStringLiteral("select param from laporan where id = 12")),
             QStringLiteral("Akun kas, periode"));
    // Read before appending: the new row must take max(id) + 1, for example 40 when the highest id
    // is 39.
    const QString next = f.admin(QStringLiteral("select max(id) + 1 from laporan")).trimmed();
    reports.append();
    reports.setValue(QStringLiteral("JUDUL"), QStringLiteral("Laporan Baru"));
    reports.post();
    QCOMPARE(f.admin(QStringLiteral("select id from laporan where judul = 'Laporan Baru'")), next);
    // sSpeedButton2 runs the report menu step, counted once.
    dm().sSpeedButton2->click();
    QCOMPARE(menus, 1);
    // Removes the new report and restores report 12's PARAM, so reruns against this database start
    // from the same rows.
    f.admin(QStringLiteral("delete from laporan where id = %1; update laporan set param = 'Akun "
                           "kas / bank, periode' where id = 12")
                .arg(next));
  }
};

QTEST_MAIN(TestStartPage)
#include "tst_startpage.moc"
