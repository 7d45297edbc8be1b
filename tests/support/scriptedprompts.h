// Scripted prompts for tests: records every text the program shows and answers questions and
// input prompts from a queue, so no test ever blocks on a modal box.
//
//   ScriptedPrompts prompts;                      // installed until the end of the scope
//   prompts.answer(ui::Answer::Yes).answerInput(QStringLiteral("rahasia"));
//   ... drive the program ...
//   QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Kata kunci salah")});
//
// A question or input with no answer queued fails the test (and is answered No / Cancel); answers
// still queued when the object goes away fail it too.
//
// ScriptedModal replaces the runner of modal windows in the same way:
//   ScriptedModal modal([](QDialog &d) { ...; return int(QDialog::Accepted); });
#pragma once
#include "ui/prompts.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <optional>

class ScriptedPrompts : public ui::Prompts {
public:
  enum class Kind { Message, Question, Input, Info };
  struct Shown {
    Kind kind;
    QString text; // the message, question or input label
    QString caption;
    ui::Icon icon = ui::Icon::None;
    ui::Buttons buttons = ui::Buttons::Ok;
    ui::Answer defaultAnswer = ui::Answer::None;
    bool password = false;
  };

  ScriptedPrompts();
  ~ScriptedPrompts() override;
  ScriptedPrompts(const ScriptedPrompts &) = delete;
  ScriptedPrompts &operator=(const ScriptedPrompts &) = delete;

  ScriptedPrompts &answer(ui::Answer answer);       // the next question
  ScriptedPrompts &answerInput(const QString &text); // the next input, confirmed with OK
  ScriptedPrompts &cancelInput();                    // the next input, cancelled

  const QList<Shown> &shown() const { return m_shown; }
  QStringList texts() const;           // every text, in order
  QStringList texts(Kind kind) const;  // only those of one kind
  void clear() { m_shown.clear(); }
  // Messages open a real modal box that takes the focus and runs its own event loop, answered by
  // Enter as an operator answers it (what a cell editor meets when its value is refused).
  void setModalMessages(bool on) { m_modalMessages = on; }
  int pendingAnswers() const { return int(m_answers.size()); }

  void message(const QString &text, ui::Icon icon) override;
  ui::Answer ask(const ui::Question &question) override;
  std::optional<QString> input(const ui::InputRequest &request) override;
  void info(const QString &text) override;

private:
  struct Reply {
    bool isInput;
    ui::Answer answer;
    std::optional<QString> text;
  };
  std::deque<Reply> m_answers;
  QList<Shown> m_shown;
  ui::Prompts *m_previous;
  bool m_modalMessages = false;
};

class ScriptedModal {
public:
  explicit ScriptedModal(ui::ModalRunner runner);
  ~ScriptedModal();
  // objectName (or class name) of every dialog shown, in order.
  const QStringList &dialogs() const { return m_dialogs; }

private:
  ui::ModalRunner m_previous;
  QStringList m_dialogs;
};
