// The layout pass behind Report::prepare, and the text measure the renderers share with it.
#pragma once
#include "ui/report/reportpages.h"

class QPaintDevice;

namespace report {

class Report;

PreparedReport layout(const Report &report);
// The height in millimetres the item's text needs at its width (gaps included).
double textHeight(const PlacedItem &item);
// Texts are measured at printer resolution (600 dpi) on this device, so what is laid out agrees
// with what the printer draws.
const QPaintDevice &measureDevice();
constexpr double kMeasureDpi = 600;

} // namespace report
