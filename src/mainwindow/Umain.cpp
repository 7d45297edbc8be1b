// The main window: creation, tabs, skin, status bar, closing.
#include "mainwindow/Umain.h"

#include "common/UTK.h"
#include "common/inifile.h"
#include "dataservices/udm.h"
#include "mainwindow/statusbar.h"
#include "ui/guard.h"
#include "ui/skins.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSysInfo>

namespace {
QPointer<TFMAIN> g_main;
}

TFMAIN *FMAIN() { return g_main; }

void TFMAIN::showApplicationTitle() {
  // The platform adds the application's title to a window's title only when the window's title
  // is set, and admission names the application after this window exists: so the title carries
  // it itself, as a task bar shows it.
  const QString application = QGuiApplication::applicationDisplayName();
  const bool named = !application.isEmpty() && application != QCoreApplication::applicationName();
  setWindowTitle(named ? QStringLiteral("Form Utama \u2014 ") + application
                       : QStringLiteral("Form Utama"));
}

QString TFMAIN::settingFile = QStringLiteral("setting.ini");
QString TFMAIN::connectionFile = QStringLiteral("connection.ini");

TFMAIN::TFMAIN(QWidget *parent)
    : QMainWindow(parent), TabMDI(new ui::TabHost(this)), sts(new MainStatusBar(this)),
      AC1(new QObject(this)), MMENU1(menuBar()), Skin(new ui::SkinManager(this)),
      K1(new TK(this)) {
  setObjectName(QStringLiteral("FMAIN"));
  showApplicationTitle();
  connect(qGuiApp, &QGuiApplication::applicationDisplayNameChanged, this,
          &TFMAIN::showApplicationTitle);
  g_main = this;
  AC1->setObjectName(QStringLiteral("AC1"));
  MMENU1->setObjectName(QStringLiteral("MMENU1"));
  K1->setObjectName(QStringLiteral("K1"));
  K1->hide();
  setCentralWidget(TabMDI);
  setStatusBar(sts);
  ui::setTabHost(TabMDI);

  createActions();
  createMenus();
  connect(sts, &MainStatusBar::pingRequested, this, ui::guarded([this] { pingServer(); }));
  // The status line tells what is in front now, not what an earlier window or action said.
  connect(TabMDI, &ui::TabHost::currentWindowChanged, this,
          [this](QWidget *child) { showStatus(TabMDI->caption(child)); });

  // Creation step: the skin from setting.ini, the computer name in panel 3.
  loadSkin();
  ui::StatusLine::instance().setText(3, QSysInfo::machineHostName().left(256));

  // Maximised; without a window manager (a bare X server) the size is taken by hand.
  if (const QScreen *screen = QGuiApplication::primaryScreen())
    setGeometry(screen->availableGeometry());
  setWindowState(windowState() | Qt::WindowMaximized);
}

TFMAIN::~TFMAIN() {
  if (ui::tabHost() == TabMDI)
    ui::setTabHost(nullptr);
}

QWidget *TFMAIN::attachTab(QWidget *child) { return TabMDI->attachTab(child); }

QAction *TFMAIN::action(const QString &name) const {
  return AC1->findChild<QAction *>(name, Qt::FindDirectChildrenOnly);
}

QAction *TFMAIN::menuItem(const QString &name) const {
  for (QAction *a : MMENU1->findChildren<QAction *>(name))
    if (a->parent() != AC1)
      return a;
  return nullptr;
}

QMenu *TFMAIN::menu(const QString &name) const { return MMENU1->findChild<QMenu *>(name); }

void TFMAIN::loadSkin() {
  Skin->setSkinDirectory(appDir() + QStringLiteral("Skins"));
  const QString name =
      iniReadString(settingFile, QStringLiteral("SKIN"), QStringLiteral("Nama"), ui::SkinManager::defaultSkin());
  if (!Skin->setSkinName(name))
    Skin->setSkinName(ui::SkinManager::defaultSkin());
  Skin->setActive(true);
  // From now on every change of the skin is remembered for the next start.
  connect(Skin, &ui::SkinManager::skinChanged, this, ui::guarded([this] {
            iniWriteString(settingFile, QStringLiteral("SKIN"), QStringLiteral("Nama"), Skin->skinName());
          }));
}

void TFMAIN::fillSkinMenu(QMenu *menu) {
  menu->clear();
  auto *group = new QActionGroup(menu);
  for (const QString &name : Skin->availableSkins()) {
    QAction *a = menu->addAction(name);
    a->setCheckable(true);
    a->setChecked(name == Skin->skinName());
    group->addAction(a);
    connect(a, &QAction::triggered, this, [this, name] { Skin->setSkinName(name); });
  }
}

windows::ConnectionPageValues TFMAIN::connectionPageValues() {
  const QString section = QStringLiteral("SERVER");
  return {iniReadString(connectionFile, section, QStringLiteral("NAME"), QStringLiteral("LOCALHOST")),
          iniReadString(connectionFile, section, QStringLiteral("PORT"), QStringLiteral("3052")),
          iniReadString(connectionFile, section, QStringLiteral("DATABASE"),
                        TDM::builtInSettings().database),
          connectionFile};
}

void TFMAIN::pingServer() {
  if (TDM *dm = DM())
    dm->server.ping();
}

void TFMAIN::showStatus(const QString &text) {
  ui::StatusLine::instance().setText(ui::StatusLine::MessagePanel, text);
}

void TFMAIN::notAvailable(const QString &title) { showStatus(title + QStringLiteral(" belum tersedia")); }

void TFMAIN::closeEvent(QCloseEvent *event) {
  // Every tab closes, the start page of the data module too (it goes last and removes this
  // workstation's working rows). A window that refuses, as when the operator keeps the program
  // open after a failed clean-up, keeps the main window open as well.
  if (!TabMDI->closeAll()) {
    event->ignore();
    return;
  }
  event->accept();
}

bool TFMAIN::event(QEvent *event) {
  // The hints of menu items would otherwise cover the status panels.
  if (event->type() == QEvent::StatusTip)
    return true;
  return QMainWindow::event(event);
}
