#include "start/startup.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMainWindow>

namespace startup {

void prepareApplication(QApplication &app) {
  QApplication::setApplicationName(QStringLiteral("Tokoria"));
  QApplication::setOrganizationName(QStringLiteral("Tokoria"));
  QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  Q_UNUSED(app);
}

std::unique_ptr<QWidget> showFirstWindow() {
  auto window = std::make_unique<QMainWindow>();
  window->setObjectName(QStringLiteral("FMAIN"));
  window->setWindowTitle(QStringLiteral("Tokoria"));
  window->setCentralWidget(new QLabel(QStringLiteral("Tokoria")));
  window->resize(1024, 700);
  window->show();
  return window;
}

} // namespace startup
