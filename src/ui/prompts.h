// Every way the program asks or tells the operator, behind one replaceable implementation:
// plain message boxes, questions, text and password input, and the non-blocking "Informasi"
// alert. Windows never call QMessageBox themselves; tests install a scripted implementation
// (tests/support/scriptedprompts.h) so nothing ever blocks.
//
// Modal windows go through runModal(), which tests replace in the same way.
#pragma once
#include <QString>
#include <functional>
#include <optional>

class QDialog;

namespace ui {

enum class Answer { None, Ok, Cancel, Yes, No };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Question, Critical };

struct Question {
  QString text;
  QString caption; // empty: the program's name
  Buttons buttons = Buttons::YesNo;
  Answer defaultAnswer = Answer::Yes;
  Icon icon = Icon::Question;
};

struct InputRequest {
  QString caption;
  QString label;
  QString text; // shown at first
  bool password = false; // shows * for each character
};

class Prompts {
public:
  virtual ~Prompts() = default;
  // A plain modal message box with an OK button.
  virtual void message(const QString &text, Icon icon) = 0;
  virtual Answer ask(const Question &question) = 0;
  // The text typed, or nothing when the operator did not confirm with OK.
  virtual std::optional<QString> input(const InputRequest &request) = 0;
  // The alert captioned "Informasi": shows the text, closes by itself or by a click, never blocks.
  virtual void info(const QString &text) = 0;
};

// The implementation in use (message boxes and alert windows unless one was installed).
Prompts &prompts();
// Installs an implementation the caller keeps alive; nullptr restores the real one. Returns the
// previous one.
Prompts *installPrompts(Prompts *prompts);

// Shortcuts for the usual cases.
void showMessage(const QString &text); // plain, no symbol
void showError(const QString &text);   // an error the operator must see
bool confirm(const QString &text, const QString &caption = QString(),
             Answer defaultAnswer = Answer::Yes); // Yes/No: true for Yes
std::optional<QString> inputText(const QString &caption, const QString &label,
                                 const QString &initial = QString());
std::optional<QString> inputPassword(const QString &caption, const QString &label);
void showInfo(const QString &text);

// --- modal windows ------------------------------------------------------------------------------
// Shows a dialog modally and returns its result (QDialog::exec() unless a runner was installed).
using ModalRunner = std::function<int(QDialog &)>;
int runModal(QDialog &dialog);
// Installs a runner; an empty one restores exec(). Returns the previous runner.
ModalRunner setModalRunner(ModalRunner runner);

// How long the "Informasi" alert stays before it closes by itself.
constexpr int InfoAlertMs = 5000;

} // namespace ui
