// Driving the master data editor as an operator does: keys go to whatever holds the focus.
#pragma once
#include <QString>
#include <Qt>

class QDialog;
class QWidget;

namespace editorkeys {

// Shows the editor as the active window, so the focus and the mnemonics work.
void activate(QDialog &editor);
QWidget *focused();
void type(const QString &text);
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Enter until the focus leaves the field it is in (a lookup's first Enter picks from its list).
void enterToNext();
// Types into a field reached by its label's mnemonic (Alt + letter), replacing what it holds.
void typeAt(char mnemonic, const QString &text);

} // namespace editorkeys
