// Tokoria: the program entry.
#include "start/startup.h"

#include <QApplication>

int main(int argc, char *argv[]) {
  QApplication app(argc, argv);
  startup::prepareApplication(app);
  auto window = startup::showFirstWindow();
  return app.exec();
}
