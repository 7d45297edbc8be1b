/*
 * Tests the main window's frame: child windows as tabs in TabMDI, how closing the frame closes
 * them, status panels that follow the StatusLine singleton, the keyboard-state panel, a server
 * ping from panel 0 and skins stored in setting.ini. initTestCase puts setting.ini in a temporary
 * directory, and init resets the StatusLine and deletes the file, so every test starts from
 * defaults. Window is a child that can refuse to close, and closeButton finds a tab's close button
 * on whichever side the style places it.
 */
#include "scriptedprompts.h"
#include "testdb.h"

#include "common/inifile.h"
#include "dataservices/udm.h"
#include "mainwindow/Umain.h"
#include "mainwindow/statusbar.h"
#include "ui/skins.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QSysInfo>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// A child window that may refuse to close, as a window with unsaved work does.
class Window : public QWidget {
public:
  explicit Window(const QString &title, bool refuse = false) : refuse(refuse) {
    setWindowTitle(title);
  }
  // Public, so a test can let a refusing window close later.
  bool refuse;

protected:
  // Ignoring the event is what makes the host's close fail.
  void closeEvent(QCloseEvent *e) override { refuse ? e->ignore() : e->accept(); }
};

QWidget *closeButton(ui::TabHost *tabs, QWidget *child) {
  // The style decides on which side of a tab the close button sits; asking tabButton for the other
  // side would give null.
  const auto side = QTabBar::ButtonPosition(
      tabs->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, tabs->tabBar()));
  // Null for a tab without a close button, such as one made unclosable.
  return tabs->tabBar()->tabButton(tabs->indexOf(child), side);
}

} // namespace

// The frame around the child windows: tabs, status bar and skins.
class TestShell : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void childWindowsLiveInTabs();
  void closingTheMainWindowClosesEveryTab();
  void aWindowThatRefusesKeepsTheProgramOpen();
  void statusBarShowsTheStatusLineAtOnce();
  void keyboardStateInPanelSeven();
  void doubleClickOnPanelZeroPingsTheServer();
  void skinFromSettingIni_data();
  void skinFromSettingIni();
  void skinChosenFromTheMenuIsRemembered();

private:
  QString settingText() const;
  QTemporaryDir m_dir;
};

void TestShell::initTestCase() {
  TFMAIN::settingFile = m_dir.filePath(QStringLiteral("setting.ini"));
}

void TestShell::init() {
  // The singleton outlives each test, so texts set by one test are cleared here.
  ui::StatusLine::instance().reset();
  QFile::remove(TFMAIN::settingFile);
}

QString TestShell::settingText() const {
  QFile f(TFMAIN::settingFile);
  // An empty string when the file does not exist.
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void TestShell::childWindowsLiveInTabs() {
  TFMAIN w;
  w.show();
  QVERIFY(QTest::qWaitForWindowExposed(&w));
  ui::TabHost *tabs = w.TabMDI;
  auto *start = new Window(QStringLiteral("Menu Utama"));
  // The member attachTab and the free ui::attachTab both put windows into this one host.
  w.attachTab(start);
  tabs->setClosable(start, false);
  QPointer<QWidget> items = ui::attachTab(new Window(QStringLiteral("Daftar Barang")));
  QPointer<QWidget> sales = ui::attachTab(new Window(QStringLiteral("Penjualan")));
  QCOMPARE(tabs->count(), 3);
  QCOMPARE(tabs->currentWindow(), sales.data());
  // Attaching a window already in a tab returns it and makes it current.
  QCOMPARE(w.attachTab(items), items.data()); // asked again: brought forward, no second tab
  QCOMPARE(tabs->count(), 3);
  QCOMPARE(tabs->currentWindow(), items.data());

  QVERIFY(!closeButton(tabs, start));
  QVERIFY(closeButton(tabs, items) && closeButton(tabs, sales));
  tabs->setCaption(items, QStringLiteral("Barang"));
  QCOMPARE(tabs->tabBar()->tabText(tabs->indexOf(items)), QStringLiteral("Barang"));

  // The list of all tabs brings any of them forward.
  QMenu *list = tabs->listButton()->menu();
  // The tab list menu is filled when it is about to show, so the signal is emitted by hand; the
  // renamed "Barang" appears.
  Q_EMIT list->aboutToShow();
  QStringList entries;
  for (QAction *a : list->actions())
    entries << a->text();
  QCOMPARE(entries, (QStringList{"Menu Utama", "Barang", "Penjualan"}));
  list->actions().first()->trigger();
  QCOMPARE(tabs->currentWindow(), start);

  // Closing a tab closes its window; a window that closes itself leaves its tab.
  static_cast<QAbstractButton *>(closeButton(tabs, sales))->click();
  items->close();
  QCOMPARE(tabs->count(), 1);
  // The closed windows are freed later, so the check is polled.
  QTRY_VERIFY(!sales && !items); // freed
  QCOMPARE(tabs->currentWindow(), start);
}

void TestShell::closingTheMainWindowClosesEveryTab() {
  TFMAIN w;
  w.show();
  QPointer<QWidget> start = w.attachTab(new Window(QStringLiteral("Menu Utama")));
  w.TabMDI->setClosable(start, false);
  QPointer<QWidget> list = w.attachTab(new Window(QStringLiteral("Daftar Barang")));
  // Closing the frame closes every tab, the unclosable start page included.
  QVERIFY(w.close());
  QCOMPARE(w.TabMDI->count(), 0);
  QTRY_VERIFY(!start && !list);
}

void TestShell::aWindowThatRefusesKeepsTheProgramOpen() {
  TFMAIN w;
  w.show();
  QPointer<QWidget> start = w.attachTab(new Window(QStringLiteral("Menu Utama")));
  w.TabMDI->setClosable(start, false);
  QPointer<QWidget> list = w.attachTab(new Window(QStringLiteral("Daftar Barang")));
  auto *busy = new Window(QStringLiteral("Penjualan"), true);
  w.attachTab(busy);
  QVERIFY(!w.close());
  QVERIFY(w.isVisible());
  // Closing went from the last tab and stopped there: the start page is still open.
  QCOMPARE(w.TabMDI->count(), 3);
  // Once the window accepts, the frame closes and frees the remaining tabs.
  busy->refuse = false;
  QVERIFY(w.close());
  QTRY_VERIFY(!start && !list);
}

void TestShell::statusBarShowsTheStatusLineAtOnce() {
  TFMAIN w;
  const QStringList initial{
      "Server Info",   "Operator",          "Admin", QSysInfo::machineHostName(),
      "Ver. 2.2020.7", "Tokoria Motorindo", ""};
  // Panels 0 to 6 start with the server, operator, machine and version texts, and panel 6 empty.
  for (int i = 0; i < 7; ++i)
    QCOMPARE(w.sts->panel(i)->text(), initial[i]);
  // The panel shows the text at once, with no event loop in between.
  ui::StatusLine::instance().setText(6, QStringLiteral("Data BARANG siap"));
  QCOMPARE(w.sts->panel(6)->text(), QStringLiteral("Data BARANG siap"));
  auto *picture = w.sts->panel(0)->findChild<QLabel *>(QStringLiteral("picture"));
  QVERIFY(picture->isHidden());
  ui::StatusLine::instance().setPicture(0, 14);
  QVERIFY(!picture->isHidden());
}

void TestShell::keyboardStateInPanelSeven() {
  TFMAIN w;
  const ui::StatusLine &line = ui::StatusLine::instance();
  // Panel 7 starts as "INS"; Insert toggles it to "OVR", while Shift+Insert is left alone.
  QCOMPARE(line.text(7), QStringLiteral("INS"));
  QTest::keyClick(&w, Qt::Key_Insert);
  QCOMPARE(line.text(7), QStringLiteral("OVR"));
  QTest::keyClick(&w, Qt::Key_CapsLock);
  QTest::keyClick(&w, Qt::Key_NumLock);
  QCOMPARE(line.text(7), QStringLiteral("CAPS NUM OVR"));
  QTest::keyClick(&w, Qt::Key_Insert, Qt::ShiftModifier); // Shift+Insert pastes: no change
  QTest::keyClick(&w, Qt::Key_CapsLock);
  QTest::keyClick(&w, Qt::Key_Insert);
  // Caps Lock was pressed twice and Insert once more, so only NUM and INS remain.
  QCOMPARE(line.text(7), QStringLiteral("NUM INS"));
}

void TestShell::doubleClickOnPanelZeroPingsTheServer() {
  // A fresh empty database that the module's connection is pointed at below.
  const testdb::Params db = testdb::fresh();
  TFMAIN w;
  TDM dm;
  db::ConnectionSettings s = dm.server.settings();
  s.host = db.host;
  s.port = db.port;
  s.database = db.database;
  s.user = db.user;
  s.password = db.password;
  dm.server.setSettings(s);
  // Not connected before, so the double click on panel 0 is what connects.
  QVERIFY(!dm.server.connected());
  QTest::mouseDClick(w.sts->panel(0), Qt::LeftButton);
  QVERIFY(dm.server.connected());
  QCOMPARE(w.sts->panel(0)->text(), QStringLiteral("Tersambung"));
}

void TestShell::skinFromSettingIni_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("skin");
  QTest::newRow("no file") << QString() << "Wood (internal)";
  QTest::newRow("a built-in skin") << "WMP 2008 (internal)"
                                   << "WMP 2008 (internal)";
  // Names match without regard to case, and the built-in spelling is kept.
  QTest::newRow("in other letters") << "macos2 (INTERNAL)"
                                    << "MacOS2 (internal)";
  // An unknown name falls back to the default "Wood (internal)".
  QTest::newRow("a skin that is gone") << "Hilang"
                                       << "Wood (internal)";
}

void TestShell::skinFromSettingIni() {
  QFETCH(QString, stored);
  QFETCH(QString, skin);
  // A null value leaves setting.ini absent, since init deleted it.
  if (!stored.isNull())
    iniWriteString(TFMAIN::settingFile, QStringLiteral("SKIN"), QStringLiteral("Nama"), stored);
  const QString before = settingText();
  TFMAIN w;
  QCOMPARE(w.Skin->skinName(), skin);
  QVERIFY(!qApp->styleSheet().isEmpty());
  // The chosen skin's style sheet is applied to the whole application.
  QCOMPARE(qApp->styleSheet(), w.Skin->styleSheet());
  QCOMPARE(settingText(), before); // reading the skin writes nothing
}

void TestShell::skinChosenFromTheMenuIsRemembered() {
  QTemporaryDir skins;
  QFile file(skins.filePath(QStringLiteral("Toko Biru.qss")));
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("QMainWindow { background: #123456; }");
  file.close();
  TFMAIN w;
  // .qss files in this directory become skins named after the file, without its extension.
  w.Skin->setSkinDirectory(skins.path());
  QMenu *menu = w.menu(QStringLiteral("S1"));
  const auto choose = [menu](const QString &name) {
    Q_EMIT menu->aboutToShow();
    for (QAction *a : menu->actions())
      if (a->text() == name)
        return a->trigger();
    QFAIL(qPrintable(QStringLiteral("no skin ") + name));
  };
  Q_EMIT menu->aboutToShow();
  // Skins found on disk follow the built-in ones in the menu.
  QCOMPARE(menu->actions().last()->text(), QStringLiteral("Toko Biru"));
  choose(QStringLiteral("Toko Biru"));
  QCOMPARE(qApp->styleSheet(), QStringLiteral("QMainWindow { background: #123456; }"));
  QCOMPARE(
      iniReadString(TFMAIN::settingFile, QStringLiteral("SKIN"), QStringLiteral("Nama"), QString()),
      QStringLiteral("Toko Biru"));
  choose(QStringLiteral("MacOS2 (internal)"));
  // Choosing again replaces the stored name instead of adding a second "Nama=" line.
  QCOMPARE(settingText().count(QStringLiteral("Nama=")), 1);
  QCOMPARE(
      iniReadString(TFMAIN::settingFile, QStringLiteral("SKIN"), QStringLiteral("Nama"), QString()),
      QStringLiteral("MacOS2 (internal)"));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
