// The main window's status bar `sts`: the eight panels of the status line (ui::StatusLine), each
// repainted at once when its text or picture changes. Panel 6 takes the free width. Panel 7 shows
// the keyboard state (CAPS, NUM, SCRL and INS or OVR, the inactive ones greyed); the status bar
// keeps it itself. A double click on panel 0 asks for a ping of the server.
#pragma once
#include <QFrame>
#include <QStatusBar>
#include <array>

class QKeyEvent;
class QLabel;

class StatusPanel : public QFrame {
  Q_OBJECT
public:
  StatusPanel(int index, QWidget *parent);
  int index() const { return m_index; }
  QString text() const;
  void show(const QString &text, int picture);

Q_SIGNALS:
  void doubleClicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  int m_index;
  QLabel *m_picture;
  QLabel *m_text;
};

// Panel 7: which locks are on, and whether typing inserts or overwrites.
class KeyboardPanel : public QFrame {
  Q_OBJECT
public:
  explicit KeyboardPanel(QWidget *parent);
  void show(const QString &state); // the words that are on, e.g. "NUM INS"

private:
  QLabel *m_caps, *m_num, *m_scroll, *m_insert;
};

class MainStatusBar : public QStatusBar {
  Q_OBJECT
public:
  explicit MainStatusBar(QWidget *parent = nullptr);
  ~MainStatusBar() override;

  StatusPanel *panel(int index) const; // 0 to 6

Q_SIGNALS:
  void pingRequested();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void refresh(int panel);
  void writeKeyboardState();

  std::array<StatusPanel *, 7> m_panels{};
  KeyboardPanel *m_keyboard;
  // The keyboard state as panel 7 shows it.
  bool m_caps = false, m_num = false, m_scroll = false, m_overwrite = false;
  bool m_nativeLocks; // the platform reports the lock keys with each key (X11)
  const QKeyEvent *m_lastKey = nullptr;
  quint64 m_lastKeyTime = 0;
};
