/*
 * Implements the program's messages, questions, text input and info alerts with Qt widgets, behind
 * a Prompts interface that can be replaced. Every free function goes through prompts(), which uses
 * an installed implementation or the widget one, and dialogs run through runModal, which uses an
 * installed ModalRunner instead of exec when one is set. Info alerts are non-modal tool windows
 * that close themselves after InfoAlertMs or on a click.
 */
#include "ui/prompts.h"

#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {
namespace {

// The "Informasi" alert: a small frameless window at the bottom right of the screen. Alerts that
// come while one is showing stack upwards.
class InfoAlert : public QWidget {
public:
  explicit InfoAlert(const QString &text)
      : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("alert1"));
    // The alert owns itself: closing it, by timer or click, deletes it, and the destructor lowers
    // the count of open alerts.
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(QStringLiteral("Informasi"));
    auto *layout = new QVBoxLayout(this);
    auto *caption = new QLabel(QStringLiteral("Informasi"), this);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    auto *body = new QLabel(text, this);
    body->setWordWrap(true);
    body->setTextFormat(Qt::PlainText);
    layout->addWidget(caption);
    layout->addWidget(body);
    setStyleSheet(QStringLiteral("InfoAlert, QWidget#alert1 { background: #fffbe6; border: 1px solid #b0a060; }"));
    setMinimumWidth(280);
    setMaximumWidth(420);
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
      const QRect area = screen->availableGeometry();
      // Each alert moves up by the number of alerts alive: with a height of 60, the first sits 72
      // px above the area bottom, the second 140 px.
      ++s_open;
      move(area.right() - width() - 12, area.bottom() - (height() + 8) * s_open - 4);
    }
    // With the alert as context, the timer is dropped if a click closed and deleted it first.
    QTimer::singleShot(InfoAlertMs, this, &QWidget::close);
  }
  // The count never goes below zero, even for an alert that was made without a primary screen and
  // so never raised it.
  ~InfoAlert() override { s_open = std::max(0, s_open - 1); }

protected:
  void mousePressEvent(QMouseEvent *) override { close(); }

private:
  static inline int s_open = 0;
};

// Icon::None and any value not listed give NoIcon.
QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
  case Icon::Information:
    return QMessageBox::Information;
  case Icon::Warning:
    return QMessageBox::Warning;
  case Icon::Question:
    return QMessageBox::Question;
  case Icon::Critical:
    return QMessageBox::Critical;
  case Icon::None:
    break;
  }
  return QMessageBox::NoIcon;
}

// An empty caption shows the application's display name.
QString captionOr(const QString &caption) {
  return caption.isEmpty() ? QGuiApplication::applicationDisplayName() : caption;
}

class WidgetPrompts : public Prompts {
public:
  void message(const QString &text, Icon icon) override {
    QMessageBox box(boxIcon(icon), captionOr(QString()), text, QMessageBox::Ok);
    runModal(box);
  }

  Answer ask(const Question &q) override {
    // No buttons are given here; they are added below, each paired with the Answer it returns.
    QMessageBox box(boxIcon(q.icon), captionOr(q.caption), q.text);
    struct Pair {
      Answer answer;
      QMessageBox::StandardButton button;
    };
    std::vector<Pair> pairs;
    switch (q.buttons) {
    case Buttons::Ok:
      pairs = {{Answer::Ok, QMessageBox::Ok}};
      break;
    case Buttons::OkCancel:
      pairs = {{Answer::Ok, QMessageBox::Ok}, {Answer::Cancel, QMessageBox::Cancel}};
      break;
    case Buttons::YesNo:
      pairs = {{Answer::Yes, QMessageBox::Yes}, {Answer::No, QMessageBox::No}};
      break;
    case Buttons::YesNoCancel:
      pairs = {{Answer::Yes, QMessageBox::Yes},
               {Answer::No, QMessageBox::No},
               {Answer::Cancel, QMessageBox::Cancel}};
      break;
    }
    // A default button is set only when defaultAnswer is among this set's answers; otherwise the
    // message box chooses.
    for (const Pair &p : pairs) {
      box.addButton(p.button);
      if (p.answer == q.defaultAnswer)
        box.setDefaultButton(p.button);
    }
    runModal(box);
    // The clicked button is matched against the pairs; no match means the box was closed without
    // one.
    for (const Pair &p : pairs)
      if (box.clickedButton() == box.button(p.button))
        return p.answer;
    // Closed by Esc or the window's close button.
    return q.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }

  std::optional<QString> input(const InputRequest &r) override {
    QInputDialog dialog;
    dialog.setWindowTitle(captionOr(r.caption));
    dialog.setLabelText(r.label);
    dialog.setTextValue(r.text);
    dialog.setTextEchoMode(r.password ? QLineEdit::Password : QLineEdit::Normal);
    // Cancel gives nullopt, so callers can tell a cancelled input from an empty text.
    if (runModal(dialog) != QDialog::Accepted)
      return std::nullopt;
    return dialog.textValue();
  }

  void info(const QString &text) override { (new InfoAlert(text))->show(); }
};

WidgetPrompts g_widgetPrompts;
Prompts *g_prompts = nullptr;
ModalRunner g_runner;

} // namespace

Prompts &prompts() { return g_prompts ? *g_prompts : g_widgetPrompts; }

Prompts *installPrompts(Prompts *p) {
  // The widget implementation is reported as nullptr, so installing the returned value restores
  // it: install(a) returns nullptr, install(nullptr) then returns a.
  Prompts *previous = g_prompts ? g_prompts : &g_widgetPrompts;
  g_prompts = p;
  return previous == &g_widgetPrompts ? nullptr : previous;
}

void showMessage(const QString &text) { prompts().message(text, Icon::None); }
void showError(const QString &text) { prompts().message(text, Icon::Critical); }

bool confirm(const QString &text, const QString &caption, Answer defaultAnswer) {
  Question q;
  q.text = text;
  q.caption = caption;
  q.defaultAnswer = defaultAnswer;
  // Only Answer::Yes confirms; any other answer, including closing the box, gives false.
  return prompts().ask(q) == Answer::Yes;
}

std::optional<QString> inputText(const QString &caption, const QString &label,
                                 const QString &initial) {
  return prompts().input({caption, label, initial, false});
}

std::optional<QString> inputPassword(const QString &caption, const QString &label) {
  return prompts().input({caption, label, QString(), true});
}

void showInfo(const QString &text) { prompts().info(text); }

// An installed runner replaces exec for every dialog shown here, so nothing blocks in an event
// loop when one is set.
int runModal(QDialog &dialog) { return g_runner ? g_runner(dialog) : dialog.exec(); }

ModalRunner setModalRunner(ModalRunner runner) {
  // The previous runner is returned so its installer can put it back when done.
  ModalRunner previous = std::move(g_runner);
  g_runner = std::move(runner);
  return previous;
}

} // namespace ui
