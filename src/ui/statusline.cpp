/*
 * Holds the eight status-bar panels as one process-wide instance. Each setter stores a text or a
 * picture number for a valid panel and emits changed with that panel's index. Indices outside
 * 0..PanelCount-1 are ignored on write and give an empty text or -1 on read.
 */
#include "ui/statusline.h"

namespace ui {

StatusLine &StatusLine::instance() {
  static StatusLine line;
  return line;
}

StatusLine::StatusLine() { reset(); }

void StatusLine::reset() {
  m_texts = {QStringLiteral("Server Info"),   QStringLiteral("Operator"),
             QStringLiteral("Admin"),         QStringLiteral("KOmputer NAme"),
             QStringLiteral("Ver. 2.2020.7"), QStringLiteral("Tokoria Motorindo"),
             QString(),                       QString()};
  // -1 marks every panel as having no picture.
  m_pictures.fill(-1);
  // Every panel is signalled, so bound views repaint all of them after a reset.
  for (int i = 0; i < PanelCount; ++i)
    Q_EMIT changed(i);
}

QString StatusLine::text(int panel) const {
  return panel >= 0 && panel < PanelCount ? m_texts[size_t(panel)] : QString();
}

int StatusLine::picture(int panel) const {
  return panel >= 0 && panel < PanelCount ? m_pictures[size_t(panel)] : -1;
}

void StatusLine::setText(int panel, const QString &text) {
  if (panel < 0 || panel >= PanelCount)
    return;
  m_texts[size_t(panel)] = text;
  Q_EMIT changed(panel);
}

void StatusLine::setPicture(int panel, int picture) {
  if (panel < 0 || panel >= PanelCount)
    return;
  m_pictures[size_t(panel)] = picture;
  Q_EMIT changed(panel);
}

} // namespace ui
