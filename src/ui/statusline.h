// What the status bar of the main window shows: eight panels, each a text and a picture number.
// The data module writes here; the main window binds its status bar to `changed` and repaints the
// panel at once. Tests read the texts back.
//
// Panels: 0 connection state, 1 operator name, 2 operator type, 3 computer name, 4 version,
// 5 company line, 6 progress and results (showStatus), 7 keyboard state.
#pragma once
#include <QObject>
#include <QString>
#include <array>

namespace ui {

class StatusLine : public QObject {
  Q_OBJECT
public:
  static constexpr int PanelCount = 8;
  static constexpr int MessagePanel = 6;

  static StatusLine &instance();

  QString text(int panel) const;
  int picture(int panel) const; // -1: none
  void setText(int panel, const QString &text);
  void setPicture(int panel, int picture);
  // Back to the texts the status bar starts with.
  void reset();

Q_SIGNALS:
  void changed(int panel);

private:
  StatusLine();
  std::array<QString, PanelCount> m_texts;
  std::array<int, PanelCount> m_pictures;
};

} // namespace ui
