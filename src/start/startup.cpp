#include "start/startup.h"

#include "start/preparation.h"
#include "start/ulogin.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>

namespace startup {

void prepareApplication(QApplication &app) {
  QApplication::setApplicationName(QStringLiteral("Tokoria"));
  QApplication::setOrganizationName(QStringLiteral("Tokoria"));
  QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
    app.setStyle(style);
}

Startup::Startup(MainWindowFactory createMainWindow)
    : m_createMainWindow(std::move(createMainWindow)) {}

Startup::~Startup() {
  delete m_login;
  delete m_main; // when the program ended before its event loop
}

void Startup::begin() {
  m_main = m_createMainWindow();
  m_main->show();
  m_login = new TFLogin;
  // Over the main window, which takes no input until the login is done.
  m_login->setWindowModality(Qt::ApplicationModal);
  m_login->show();
  m_login->Timer1.Tag = TFLogin::Abandoned;
}

int Startup::waitForLogin() {
  // The login's handlers run inside this loop. A login window closed by the system ends the
  // wait as abandoned; one that is gone altogether too.
  while (m_login && m_login->Timer1.isActive())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  m_outcome = m_login ? m_login->Timer1.Tag : TFLogin::Abandoned;
  return m_outcome;
}

void Startup::admit() {
  QGuiApplication::setApplicationDisplayName(QStringLiteral("Sorvatek Management Bussines"));
  ui::StatusLine &line = ui::StatusLine::instance();
  if (m_outcome == TFLogin::OperatorAdmitted) {
    line.setText(1, m_login->DATALOGIN.value(QStringLiteral("NAMAUSER")).toString());
    line.setText(2, m_login->DATALOGIN.value(QStringLiteral("tipe")).toString());
  } else {
    line.setText(1, QStringLiteral("DEVELOPER"));
    line.setText(2, QStringLiteral("DEVELOPER"));
  }
  prepareAfterLogin(*m_login, m_outcome);
}

void Startup::finish() {
  if (m_login) {
    m_login->close();
    m_login->deleteLater();
  }
}

int Startup::run() {
  begin();
  if (waitForLogin() > TFLogin::Abandoned)
    admit();
  finish();
  // Abandoned, or ended by the preparation (a workstation the server does not know): no loop.
  if (m_outcome == TFLogin::Abandoned || !m_main || m_main->isHidden()) {
    if (m_main)
      m_main->close();
    return 0;
  }
  m_main->setAttribute(Qt::WA_DeleteOnClose);
  QObject::connect(m_main, &QObject::destroyed, qApp, &QCoreApplication::quit);
  m_main->show();
  return QApplication::exec();
}

} // namespace startup
