// Starting a new instance of the program and ending this one ("Pindah Operator", the restart after
// an operator changed his own password), behind one replaceable implementation: tests install
// their own, so no test ever starts a process or leaves its event loop.
#pragma once
#include <QString>

namespace ui {

class ProgramControl {
public:
  virtual ~ProgramControl() = default;
  // Starts the program's own executable again as a separate process; false when it could not be
  // started.
  virtual bool startNewInstance() = 0;
  // Ends this instance: closes its windows (the main window closes its tabs and the data module)
  // and leaves the event loop.
  virtual void terminate() = 0;
};

// The implementation in use (the real one unless one was installed).
ProgramControl &programControl();
// Installs an implementation the caller keeps alive; nullptr restores the real one. Returns the
// previous one (nullptr for the real one).
ProgramControl *installProgramControl(ProgramControl *control);

// Starts a new instance and, once it runs, ends this one. When the new instance cannot be started
// the operator is told and this one goes on; returns whether it was started.
bool restartProgram();

} // namespace ui
