// The layout pass behind Report::prepare, and the text measure the renderers share with it.
#pragma once
#include "ui/report/reportpages.h"

#include <QDateTime>

namespace report {

class Report;

PreparedReport layout(const Report &report);
// The height in millimetres the item's text needs at its width (gaps included).
double textHeight(const PlacedItem &item);

} // namespace report
