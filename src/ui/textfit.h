// Text that must read whole (an amount, a quantity) in a box too narrow for it is written in a
// smaller font rather than cut: a cut amount would be a wrong amount.
#pragma once
#include <QFont>
#include <QString>

class QWidget;

class QPaintDevice;

namespace ui {

// The font, made smaller so that the widest line of `text` fits `width` (measured on `device`,
// the screen when none); never below `minScale` of its size. The font itself when it fits.
QFont fontToFit(const QFont &font, const QString &text, double width,
                QPaintDevice *device = nullptr, double minScale = 0);

// A title or a total that must stand out: bold, `scale` times the widget's font size.
void setEmphasis(QWidget *widget, double scale);

} // namespace ui
