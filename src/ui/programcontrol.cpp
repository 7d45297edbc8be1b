#include "ui/programcontrol.h"

#include "ui/prompts.h"

#include <QApplication>
#include <QProcess>

namespace ui {
namespace {

class ProcessControl : public ProgramControl {
public:
  bool startNewInstance() override {
    return QProcess::startDetached(QCoreApplication::applicationFilePath(), QStringList());
  }

  void terminate() override {
    // Closing the windows lets the main window close its tabs, so the data module removes this
    // workstation's working rows before the program ends.
    QApplication::closeAllWindows();
    // A window that refused to close (the operator kept it) keeps the program running.
    for (QWidget *w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowType() != Qt::Tool && w->windowType() != Qt::Popup &&
          w->windowType() != Qt::ToolTip)
        return;
    QCoreApplication::exit(0);
  }
};

ProcessControl g_processControl;
ProgramControl *g_control = nullptr;

} // namespace

ProgramControl &programControl() { return g_control ? *g_control : g_processControl; }

ProgramControl *installProgramControl(ProgramControl *control) {
  ProgramControl *previous = g_control;
  g_control = control;
  return previous;
}

bool restartProgram() {
  if (!programControl().startNewInstance()) {
    showError(QStringLiteral("Program tidak dapat dijalankan ulang:\n") +
              QCoreApplication::applicationFilePath());
    return false;
  }
  programControl().terminate();
  return true;
}

} // namespace ui
