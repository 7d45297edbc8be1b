// The one guard for Qt entry points. Every slot and event handler that may reach the database
// runs its body through it, so no exception ever crosses into Qt's event loop:
//
//   connect(btSimpan, &QPushButton::clicked, this, ui::guarded([this] { btSimpanClick(); }));
//   void TFTtrans2::keyPressEvent(QKeyEvent *e) { ui::guard([&] { FormKeyDown(e); }); }
//
// db::Abort is swallowed (the operation was cancelled on purpose, or its error already shown);
// anything else is shown to the operator as an error message.
#pragma once
#include <functional>
#include <utility>

namespace ui {

// Returns true when the body ran to its end.
bool guard(const std::function<void()> &body) noexcept;

// A slot that runs `body` through the guard (the signal's arguments are not passed).
template <typename F> auto guarded(F body) {
  return [body = std::move(body)]() { guard(body); };
}

// Lets the grids' models report errors of cell edits the same way.
void installDatasetErrorReporting();

} // namespace ui
