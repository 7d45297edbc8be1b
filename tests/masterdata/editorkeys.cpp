/*
 * Drives a dialog through the keyboard as an operator would. Every key goes to whatever widget
 * holds the application's focus, so activate must run first for the focus and the Alt mnemonics to
 * reach the dialog.
 */
#include "editorkeys.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

namespace editorkeys {

void activate(QDialog &editor) {
  editor.show();
  QApplication::setActiveWindow(&editor);
  if (!QTest::qWaitForWindowActive(&editor))
    qWarning("the editor did not become the active window");
}

QWidget *focused() {
  QWidget *w = QApplication::focusWidget();
  if (!w)
    qFatal("nothing has the focus");
  return w;
}

void type(const QString &text) {
  QTest::keyClicks(focused(), text);
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(focused(), k, modifiers);
}

void enterToNext() {
  QWidget *start = focused();
  // Stops after three Enters, so a field that keeps the focus cannot hang the test.
  for (int i = 0; i < 3 && focused() == start; ++i)
    key(Qt::Key_Return);
}

void typeAt(char mnemonic, const QString &text) {
  // Maps a lowercase letter onto Qt's consecutive letter keys, e.g. 'w' gives Key_A + 22 = Key_W.
  // Ctrl+A then selects the field's text, so the typing replaces it.
  key(Qt::Key(Qt::Key_A + (mnemonic - 'a')), Qt::AltModifier);
  key(Qt::Key_A, Qt::ControlModifier);
  type(text);
}

} // namespace editorkeys
