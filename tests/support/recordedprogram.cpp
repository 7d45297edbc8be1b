/*
 * Installs itself as the program control for its lifetime, restores the previous one on
 * destruction, and appends each request to events.
 */
#include "recordedprogram.h"

RecordedProgram::RecordedProgram(bool startSucceeds)
    : m_startSucceeds(startSucceeds), m_previous(ui::installProgramControl(this)) {}

RecordedProgram::~RecordedProgram() { ui::installProgramControl(m_previous); }

bool RecordedProgram::startNewInstance() {
  events << QStringLiteral("start");
  return m_startSucceeds;
}

void RecordedProgram::terminate() { events << QStringLiteral("terminate"); }
