// A prepared report: pages of positioned objects in millimetres, the one result of a layout
// pass. The preview, the printer, PDF and the dot-matrix text output all draw from it.
#pragma once
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace report {

// Space between a text object's edge and its text, in millimetres.
constexpr double kTextGapX = 0.5;
constexpr double kTextGapY = 0.2;

// Frame edges of a text object.
enum Frame { NoFrame = 0, FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// What a chart shows, read from its dataset when the report was prepared.
struct ChartData {
  enum Kind { Bars, Lines };
  struct Series {
    QString title;
    QColor color;
    std::vector<double> values;
  };
  Kind kind = Bars;
  QString title;
  QStringList categories;
  std::vector<Series> series;
  bool legend = true;
};

struct PlacedItem {
  enum Kind { Text, Line, Chart };
  Kind kind = Text;
  QRectF rect; // on the page, from its top-left corner
  // Text
  QString text;
  QFont font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
  bool wordWrap = true;
  int frame = NoFrame;
  double frameWidth = 0.2;
  QColor fill;  // invalid: none
  QColor color; // invalid: black
  // Line
  QLineF line;
  double lineWidth = 0.2;
  // Chart
  std::shared_ptr<const ChartData> chart;
};

struct PlacedPage {
  QSizeF size; // millimetres
  std::vector<PlacedItem> items;
};

struct PreparedReport {
  QString name;
  std::vector<PlacedPage> pages;
  int pageCount() const { return int(pages.size()); }
  // The texts of a page in reading order (top to bottom, left to right); for checks.
  QStringList pageTexts(int page) const;
};

} // namespace report
