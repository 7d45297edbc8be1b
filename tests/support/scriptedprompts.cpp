/*
 * Replaces the program's prompts and modal runner for the length of a test. Every prompt shown is
 * appended to a log. Questions and input prompts take their replies in order from one queue, where
 * each reply is marked as a question answer or an input answer and must match the prompt it meets.
 * Messages and info never take a reply. ScriptedModal wraps a given runner so that every modal
 * dialog is named in a list before it runs.
 */
#include "scriptedprompts.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

ScriptedPrompts::ScriptedPrompts() : m_previous(ui::installPrompts(this)) {}

ScriptedPrompts::~ScriptedPrompts() {
  ui::installPrompts(m_previous);
  // Replies left over fail the test, after the previous prompts are back in place.
  if (!m_answers.empty())
    QTest::qFail(
        qPrintable(
            QStringLiteral("%1 scripted answer(s) were never asked for").arg(m_answers.size())),
        __FILE__, __LINE__);
}

ScriptedPrompts &ScriptedPrompts::answer(ui::Answer answer) {
  m_answers.push_back({false, answer, std::nullopt});
  return *this;
}

ScriptedPrompts &ScriptedPrompts::answerInput(const QString &text) {
  m_answers.push_back({true, ui::Answer::Ok, text});
  return *this;
}

ScriptedPrompts &ScriptedPrompts::cancelInput() {
  m_answers.push_back({true, ui::Answer::Cancel, std::nullopt});
  return *this;
}

QStringList ScriptedPrompts::texts() const {
  QStringList list;
  for (const Shown &s : m_shown)
    list << s.text;
  return list;
}

QStringList ScriptedPrompts::texts(Kind kind) const {
  QStringList list;
  for (const Shown &s : m_shown)
    if (s.kind == kind)
      list << s.text;
  return list;
}

void ScriptedPrompts::message(const QString &text, ui::Icon icon) {
  // Logged before the optional modal box, so the text is recorded even when no box opens.
  m_shown.append({Kind::Message, text, QString(), icon, ui::Buttons::Ok, ui::Answer::Ok, false});
  if (!m_modalMessages)
    return;
  const QPointer<QWidget> before = QApplication::activeWindow();
  QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
  box.setObjectName(QStringLiteral("modalMessage"));
  // Events of the loop run first (focus moves, deferred deletions), then Enter answers.
  QTimer::singleShot(50, &box, [&box] {
    // Enter goes to whatever widget holds the focus at that moment, or to the box itself when none
    // does; accept() covers the case where that key did not close it.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &box;
    QTest::keyClick(target, Qt::Key_Return);
    if (box.isVisible())
      box.accept();
  });
  box.exec();
  // A window system gives the activation back to the window under the box; offscreen does not.
  if (before && QApplication::activeWindow() != before) {
    before->activateWindow();
    (void)QTest::qWaitForWindowActive(before);
  }
}

void ScriptedPrompts::info(const QString &text) {
  m_shown.append({Kind::Info, text, QStringLiteral("Informasi"), ui::Icon::None, ui::Buttons::Ok,
                  ui::Answer::None, false});
}

ui::Answer ScriptedPrompts::ask(const ui::Question &q) {
  m_shown.append({Kind::Question, q.text, q.caption, q.icon, q.buttons, q.defaultAnswer, false});
  // A question that meets an empty queue or an input reply fails the test and gets the refusing
  // button: No for Yes/No, Cancel otherwise; the queued reply stays in place.
  if (m_answers.empty() || m_answers.front().isInput) {
    QTest::qFail(qPrintable(QStringLiteral("unexpected question: ") + q.text), __FILE__, __LINE__);
    return q.buttons == ui::Buttons::YesNo ? ui::Answer::No : ui::Answer::Cancel;
  }
  const ui::Answer a = m_answers.front().answer;
  m_answers.pop_front();
  return a;
}

std::optional<QString> ScriptedPrompts::input(const ui::InputRequest &r) {
  m_shown.append({Kind::Input, r.label, r.caption, ui::Icon::None, ui::Buttons::OkCancel,
                  ui::Answer::Ok, r.password});
  if (m_answers.empty() || !m_answers.front().isInput) {
    QTest::qFail(qPrintable(QStringLiteral("unexpected input prompt: ") + r.caption), __FILE__,
                 __LINE__);
    return std::nullopt;
  }
  // cancelInput queues no text, so the program gets nullopt, as from a cancelled box.
  const std::optional<QString> text = m_answers.front().text;
  m_answers.pop_front();
  return text;
}

ScriptedModal::ScriptedModal(ui::ModalRunner runner) {
  m_previous = ui::setModalRunner([this, runner = std::move(runner)](QDialog &d) {
    m_dialogs << (d.objectName().isEmpty() ? QString::fromLatin1(d.metaObject()->className())
                                           : d.objectName());
    return runner(d);
  });
}

ScriptedModal::~ScriptedModal() {
  ui::setModalRunner(std::move(m_previous));
}
