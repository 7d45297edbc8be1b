// The program's start-up: application-wide settings and the first window.
#pragma once
#include <QWidget>
#include <memory>

class QApplication;

namespace startup {

// Settings every run needs before the first window: names, the Indonesian locale (the
// machine's own is C), the style.
void prepareApplication(QApplication &app);

// Creates and shows the first window; the caller runs the event loop.
std::unique_ptr<QWidget> showFirstWindow();

} // namespace startup
