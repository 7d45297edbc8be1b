/*
 * Shrinks a font so that the widest line of a text fits a given width, and makes a widget's font
 * larger and bold.
 */
#include "ui/textfit.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QWidget>
#include <algorithm>

namespace ui {

QFont fontToFit(const QFont &font, const QString &text, double width, QPaintDevice *device,
                double minScale) {
  if (width <= 0)
    return font;
  const QFontMetricsF metrics = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
  double widest = 0;
  for (const QString &line : text.split(QLatin1Char('\n')))
    widest = std::max(widest, metrics.horizontalAdvance(line));
  if (widest <= width)
    return font;
  // Example: widest 200 and width 150 give 150 / 200 * 0.98 = 0.735, which is used unless minScale
  // is larger, aiming slightly under the width.
  const double scale = std::max(minScale, width / widest * 0.98);
  QFont smaller = font;
  // A font set in pixels reports pointSizeF -1, so its pixel size is scaled instead and kept at
  // least 1.
  if (font.pointSizeF() > 0)
    smaller.setPointSizeF(font.pointSizeF() * scale);
  else
    smaller.setPixelSize(std::max(1, int(font.pixelSize() * scale)));
  return smaller;
}

void setEmphasis(QWidget *widget, double scale) {
  QFont font = widget->font();
  font.setPointSizeF(font.pointSizeF() * scale);
  font.setBold(true);
  widget->setFont(font);
}

} // namespace ui
