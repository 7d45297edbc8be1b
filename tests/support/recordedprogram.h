// Stands in for starting a new instance of the program and ending this one: records what was
// asked, in order ("start", "terminate"), and starts nothing. Installed until the end of the scope.
#pragma once
#include "ui/programcontrol.h"

#include <QStringList>

class RecordedProgram : public ui::ProgramControl {
public:
  explicit RecordedProgram(bool startSucceeds = true);
  ~RecordedProgram() override;
  RecordedProgram(const RecordedProgram &) = delete;
  RecordedProgram &operator=(const RecordedProgram &) = delete;

  QStringList events;

  bool startNewInstance() override;
  void terminate() override;

private:
  bool m_startSucceeds;
  ui::ProgramControl *m_previous;
};
