/*
 * Tests drive startup::Startup against a fresh demo database, with a factory that builds the real
 * TFMAIN main window, either step by step (begin, then waitForLogin, then admit and finish on
 * admission) or through run(), which returns without an event loop when start-up ends.
 * initTestCase makes the database, sends the settings file and region files into a temporary
 * folder, and records every message-panel text. init writes a connection file naming that database
 * and builds a new Startup for each test. cleanup deletes the Startup, then the main window and
 * the data module.
 */
#include "loginfixture.h"
#include "regionsample.h"
#include "scriptedprompts.h"

#include "dataservices/udm.h"
#include "mainwindow/Umain.h"
#include "start/startup.h"
#include "start/ulogin.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

// The start-up sequence with the real main window, on the demo shop.
class TestStartup : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void escapeEndsTheProgramWithoutADataModule();
  void loginWindowClosedBySystemCountsAsAbandoned();
  void developerAdmitted();
  void operatorAdmitted_data();
  void operatorAdmitted();
  void closingTheMainWindowClosesTheStartPageAndItsWork();
  void unreadableOperatorRowIsReportedAndStartUpGoesOn();
  void unknownWorkstationEndsTheProgram();

private:
  // Starts the sequence; `keys` runs inside the login's wait.
  int startAndLogin(const std::function<void(TFLogin &)> &keys);
  QStringList progress() const { return m_progress; }

  testdb::Params m_db;
  QTemporaryDir m_settings;
  std::unique_ptr<ConnectionFile> m_ini;
  std::unique_ptr<startup::Startup> m_start;
  QStringList m_progress; // every text of status panel 6, in order
};

void TestStartup::initTestCase() {
  m_db = testdb::freshDemo();
  // Settings written during start-up go into the temporary folder, which QTemporaryDir removes
  // when the test object is destroyed.
  TFMAIN::settingFile = m_settings.filePath(QStringLiteral("setting.ini"));
  TDM::regionFolder = writeSampleRegionFiles(m_settings.filePath(QStringLiteral("data")));
  // Connected once for the whole run; init clears m_progress, so each test sees only its own
  // messages, and texts of other panels are ignored.
  connect(&ui::StatusLine::instance(), &ui::StatusLine::changed, this, [this](int panel) {
    if (panel == ui::StatusLine::MessagePanel)
      m_progress << ui::StatusLine::instance().text(panel);
  });
}

void TestStartup::init() {
  // Panels 1 and 2 keep the previous test's operator and type unless reset.
  ui::StatusLine::instance().reset();
  m_progress.clear();
  // The old connection file is destroyed before the new one is created, so two never exist at
  // once.
  m_ini.reset();
  m_ini = std::make_unique<ConnectionFile>();
  m_ini->write(ConnectionFile::section(QStringLiteral("SERVER"), m_db));
  m_start = std::make_unique<startup::Startup>([] { return new TFMAIN; });
}

void TestStartup::cleanup() {
  // A delete of a null FMAIN() or DM(), as after an abandoned login, does nothing.
  m_start.reset();
  delete FMAIN();
  delete DM();
  // developerAdmitted sets the display name, and a later test would otherwise inherit it.
  QGuiApplication::setApplicationDisplayName(QString());
}

int TestStartup::startAndLogin(const std::function<void(TFLogin &)> &keys) {
  m_start->begin();
  TFLogin *login = m_start->login();
  // The zero timer fires only once waitForLogin processes events, so the keys reach a login window
  // already shown; with login as context the call is dropped if that window is gone first.
  QTimer::singleShot(0, login, [login, keys] { keys(*login); });
  return m_start->waitForLogin();
}

void TestStartup::escapeEndsTheProgramWithoutADataModule() {
  QPointer<QWidget> main;
  // main is captured by reference; this is sound because run() returns before main leaves scope,
  // and QPointer turns null if the window is deleted.
  QTimer::singleShot(0, this, [this, &main] {
    main = m_start->mainWindow();
    QVERIFY(main->isVisible() && m_start->login()->isVisible());
    QTest::keyClick(m_start->login()->EUSER, Qt::Key_Escape);
  });
  // No event loop runs: the program ends at once.
  QCOMPARE(m_start->run(), 0);
  QVERIFY(!DM());
  QVERIFY(main && !main->isVisible());
  // The login window goes away only after further event processing, so QTRY polls.
  QTRY_VERIFY(!m_start->login());
}

void TestStartup::loginWindowClosedBySystemCountsAsAbandoned() {
  // A close from outside, not a key, and the result is still Abandoned rather than an error.
  QCOMPARE(startAndLogin([](TFLogin &login) { login.close(); }), int(TFLogin::Abandoned));
  // finish is still called after an abandoned login, and it must not create a data module.
  m_start->finish();
  QVERIFY(!DM());
}

void TestStartup::developerAdmitted() {
  QCOMPARE(
      startAndLogin([](TFLogin &login) { enterIn(login.EPASS, QStringLiteral("VenoPQ"), true); }),
      int(TFLogin::DeveloperAdmitted));
  m_start->admit();
  m_start->finish();
  const ui::StatusLine &line = ui::StatusLine::instance();
  // Panel 1 holds the user and panel 2 the operator type; a developer has DEVELOPER in both.
  QCOMPARE(line.text(1), QStringLiteral("DEVELOPER"));
  QCOMPARE(line.text(2), QStringLiteral("DEVELOPER"));
  QCOMPARE(QGuiApplication::applicationDisplayName(),
           QStringLiteral("Sorvatek Management Bussines"));
  // The main window, created before the admission, carries the title as a task bar shows it.
  QCOMPARE(m_start->mainWindow()->windowTitle(),
           QString::fromUtf8("Form Utama \u2014 Sorvatek Management Bussines"));
  TDM *dm = DM();
  QVERIFY(dm);
  QCOMPARE(dm->DOPERATOR.param(QStringLiteral("OPR")).toString(), QStringLiteral("DEVELOPER"));
  QVERIFY(dm->DOPERATOR.isActive());
  // The data module's server uses the database named in the connection file written by init.
  QCOMPARE(dm->server.settings().database, m_db.database);
  QVERIFY(progress().contains(QStringLiteral("Dashboard Siap")));
  QCOMPARE(progress().last(), QStringLiteral("Selesai"));
  QCOMPARE(dm->workstationCode(), QStringLiteral("K00")); // the developer's workstation
  // The start page is the first tab, without a close button; the main window is there to work in.
  ui::TabHost *tabs = FMAIN()->TabMDI;
  QCOMPARE(tabs->childWindow(0), dm);
  QVERIFY(!tabs->isClosable(dm));
  QVERIFY(FMAIN()->isVisible() && FMAIN()->isEnabled());
  QTRY_VERIFY(!m_start->login());
}

// Each row gives the operator, the type expected in panel 2, and whether the dashboard step
// reports "Dashboard Siap"; only the administrator expects it.
void TestStartup::operatorAdmitted_data() {
  QTest::addColumn<QString>("user");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("type");
  QTest::addColumn<bool>("dashboard");
  QTest::newRow("administrator") << "SITI"
                                 << "siti123"
                                 << "Administrator" << true;
  QTest::newRow("cashier") << "RINA"
                           << "rina123"
                           << "Kasir Penjualan" << false;
  QTest::newRow("supervisor") << "BUDI"
                              << "budi123"
                              << "SUPERVISOR" << false;
}

void TestStartup::operatorAdmitted() {
  QFETCH(QString, user);
  QFETCH(QString, password);
  QFETCH(QString, type);
  QFETCH(bool, dashboard);
  // [&] is sound: the lambda runs inside waitForLogin, before user and password leave scope.
  QCOMPARE(startAndLogin([&](TFLogin &login) {
             login.EUSER->setText(user);
             enterIn(login.EPASS, password);
           }),
           int(TFLogin::OperatorAdmitted));
  m_start->admit();
  m_start->finish();
  QCOMPARE(ui::StatusLine::instance().text(1), user);
  QCOMPARE(ui::StatusLine::instance().text(2), type);
  TDM *dm = DM();
  QCOMPARE(dm->DOPERATOR.param(QStringLiteral("OPR")).toString(), user);
  QCOMPARE(dm->DOPERATOR.value(QStringLiteral("NAMAUSER")).toString(), user);
  QCOMPARE(progress().contains(QStringLiteral("Dashboard Siap")), dashboard);
  // The one-time connect step saw the operator: a supervisor's operator list holds everyone.
  QCOMPARE(dm->DATALOGIN.rowCount() > 1, type == QLatin1String("SUPERVISOR"));
  // This computer is the demo shop's workstation K01.
  QCOMPARE(dm->workstationCode(), QStringLiteral("K01"));
  QCOMPARE(progress().last(), QStringLiteral("Selesai"));
}

void TestStartup::closingTheMainWindowClosesTheStartPageAndItsWork() {
  startAndLogin([](TFLogin &login) { enterIn(login.EPASS, QStringLiteral("VenoPQ"), true); });
  m_start->admit();
  m_start->finish();
  // Both rows go into the database shared by all tests: 901 belongs to K00, the developer's
  // workstation, and 902 to K01.
  testdb::admin(m_db, QStringLiteral("insert into temptrans (id, notrans, kdtrans, oleh) values "
                                     "(901, 'PJ-A', 'PJ', 'K00'), (902, 'PJ-B', 'PJ', 'K01')"));
  // close() returning true means the main window accepted closing.
  QVERIFY(FMAIN()->close());
  // The data module goes only after queued events run, hence QTRY.
  QTRY_VERIFY(!DM());
  // The working rows of this workstation went with the data module; another's stay.
  QCOMPARE(testdb::admin(
               m_db,
               QStringLiteral("select group_concat(notrans) from temptrans where id in (901, 902)"))
               .trimmed(),
           QStringLiteral("PJ-B"));
  // Row 902 survives the close, so it is removed here, or later tests on m_db would see it.
  testdb::admin(m_db, QStringLiteral("delete from temptrans where id = 902"));
}

void TestStartup::unreadableOperatorRowIsReportedAndStartUpGoesOn() {
  ScriptedPrompts prompts;
  // A separate copy, so m_db keeps its operator table for the other tests.
  const testdb::Params broken = testdb::freshDemo(QStringLiteral("_broken"));
  testdb::admin(broken, QStringLiteral("rename table operator to operator_lama"));
  m_ini->write(ConnectionFile::section(QStringLiteral("SERVER"), broken));
  // A new Startup is made once the connection file names the broken copy.
  m_start = std::make_unique<startup::Startup>([] { return new TFMAIN; });
  startAndLogin([](TFLogin &login) { enterIn(login.EPASS, QStringLiteral("VenoPQ"), true); });
  m_start->admit();
  m_start->finish();
  // The failed read of the operator row is shown as an information prompt naming NAMAUSER, and
  // start-up still reaches "Selesai" with the main window visible.
  QVERIFY(prompts.texts(ScriptedPrompts::Kind::Info).contains(QStringLiteral("NAMAUSER")));
  QVERIFY(FMAIN()->isVisible());
  QCOMPARE(progress().last(), QStringLiteral("Selesai"));
}

void TestStartup::unknownWorkstationEndsTheProgram() {
  ScriptedPrompts prompts;
  // A computer the shop does not know keeps the code K02, which this server does not know either.
  const testdb::Params noK02 = testdb::freshDemo(QStringLiteral("_tanpak02"));
  testdb::admin(noK02, QStringLiteral("delete from klien where klien = 'K02'"));
  m_ini->write(ConnectionFile::section(QStringLiteral("SERVER"), noK02));
  m_start = std::make_unique<startup::Startup>([] { return new TFMAIN; });
  QTimer::singleShot(0, this, [this] {
    // This computer under a name the shop does not know.
    ui::StatusLine::instance().setText(3, QStringLiteral("KOMPUTER-ASING"));
    m_start->login()->EUSER->setText(QStringLiteral("SITI"));
    enterIn(m_start->login()->EPASS, QStringLiteral("siti123"));
  });
  QCOMPARE(m_start->run(), 0); // ends without an event loop
  // Exactly one message, and start-up stops before "Selesai" with the main window hidden.
  QCOMPARE(prompts.texts(ScriptedPrompts::Kind::Message),
           QStringList{QStringLiteral("Klien PC tidak di kenali server")});
  QVERIFY(!FMAIN()->isVisible());
  QVERIFY(progress().last() != QLatin1String("Selesai"));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
