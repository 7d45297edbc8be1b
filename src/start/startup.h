// The program's start-up: the main window behind the login window, a message-pumping wait for
// the login's outcome, and on admission the title, the operator in status panels 1 and 2 and the
// preparation after login (preparation.h). Then the event loop runs until the main window closes.
//
// The main window comes from a factory (the program entry passes the real one), so this folder
// does not depend on the main window's.
#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>

class QApplication;
class TFLogin;

namespace startup {

// Settings every run needs before the first window: names, the Indonesian locale (the machine's
// own is C), the style the skins build on.
void prepareApplication(QApplication &app);

class Startup {
public:
  using MainWindowFactory = std::function<QWidget *()>;
  explicit Startup(MainWindowFactory createMainWindow);
  ~Startup();
  Startup(const Startup &) = delete;
  Startup &operator=(const Startup &) = delete;

  // The whole sequence; returns the program's exit code.
  int run();

  // Its steps, in order (run() calls them; tests drive them one by one).
  void begin();       // the main window created and shown, the login window shown over it
  int waitForLogin(); // pumps messages while the login waits; the outcome (TFLogin::Outcome)
  void admit();       // outcome 1 or 2: the title, status panels 1 and 2, the preparation
  void finish();      // closes the login window if it is still there

  QWidget *mainWindow() const { return m_main; }
  TFLogin *login() const { return m_login; }
  int outcome() const { return m_outcome; }

private:
  MainWindowFactory m_createMainWindow;
  QPointer<QWidget> m_main;
  QPointer<TFLogin> m_login;
  int m_outcome = 0;
};

} // namespace startup
