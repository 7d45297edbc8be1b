// Drawing prepared pages with QPainter: on images for the preview, on a PDF writer, on a
// printer chosen by name.
#include "ui/report/reportoutput.h"

#include "ui/textfit.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QValueAxis>
#include <cmath>

namespace report {

namespace {

// A chart is laid out as on a screen of this resolution, then scaled into its rectangle, so
// its fonts keep their proportion to the page at any output resolution.
constexpr double kChartLayoutDpi = 96;

// Builds a Qt Charts chart from the prepared data and draws it into target. The chart is laid out
// in a scene at kChartLayoutDpi from the item's millimetre size. scene.render then scales that
// layout into target, ignoring aspect ratio because both come from the same rectangle.
void paintChart(QPainter &painter, const QRectF &target, const ChartData &data, double mmWidth,
                double mmHeight) {
  auto *chart = new QChart;
  chart->setAnimationOptions(QChart::NoAnimation);
  chart->setBackgroundVisible(false);
  chart->setTitle(data.title);
  chart->legend()->setVisible(data.legend);
  chart->legend()->setAlignment(Qt::AlignBottom);
  // The range starts at zero both ways, so the axis always includes zero: values 3 and 12 give
  // 0..12, and -5 and 4 give -5..4. With no values, or all zeros, high equals low and the range
  // becomes 0..1.
  double low = 0, high = 0;
  for (const auto &s : data.series)
    for (double v : s.values) {
      low = std::min(low, v);
      high = std::max(high, v);
    }
  auto *categories = new QBarCategoryAxis;
  categories->append(data.categories);
  auto *values = new QValueAxis;
  values->setRange(low, high > low ? high : low + 1);
  values->applyNiceNumbers();
  // Labels are whole numbers, written with the Indonesian locale's separators.
  values->setLabelFormat(QStringLiteral("%.0f"));
  chart->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
  chart->setLocalizeNumbers(true);
  chart->addAxis(categories, Qt::AlignBottom);
  chart->addAxis(values, Qt::AlignLeft);
  if (data.kind == ChartData::Bars) {
    auto *series = new QBarSeries;
    // Each data series becomes one bar set, and all the sets share the category axis.
    for (const auto &s : data.series) {
      auto *set = new QBarSet(s.title);
      for (double v : s.values)
        set->append(v);
      if (s.color.isValid())
        set->setColor(s.color);
      series->append(set);
    }
    chart->addSeries(series);
    series->attachAxis(categories);
    series->attachAxis(values);
  } else {
    for (const auto &s : data.series) {
      auto *series = new QLineSeries;
      series->setName(s.title);
      for (size_t i = 0; i < s.values.size(); ++i)
        series->append(double(i) + 0.5, s.values[i]);
      if (s.color.isValid())
        series->setColor(s.color);
      chart->addSeries(series);
      series->attachAxis(values);
      // Line points sit in the middle of their category.
      auto *x = new QValueAxis;
      // The hidden axis runs from 0 to the category count (at least 1), and each line series gets
      // its own. With 4 categories the points at x = 0.5, 1.5, 2.5 and 3.5 fall in the middle of
      // each band.
      x->setRange(0, std::max<double>(1, double(data.categories.size())));
      x->setVisible(false);
      chart->addAxis(x, Qt::AlignTop);
      series->attachAxis(x);
    }
  }
  QGraphicsScene scene;
  scene.addItem(chart); // the scene owns the chart
  // Layout size in pixels at 96 dpi: a 100 × 60 mm chart is laid out at about 378 × 227 px,
  // whatever the output resolution.
  const QSizeF size(mmWidth * kChartLayoutDpi / 25.4, mmHeight * kChartLayoutDpi / 25.4);
  chart->setGeometry(QRectF(QPointF(0, 0), size));
  scene.setSceneRect(QRectF(QPointF(0, 0), size));
  scene.render(&painter, target, scene.sceneRect(), Qt::IgnoreAspectRatio);
}

namespace {

// Figures only: amounts, quantities, dates ("1.234.567,5", "-", "31/12/2026").
bool isFigures(const QString &text) {
  // Matches digits, signs, separators, slashes, colons, spaces and newlines with at least one
  // digit or minus. A lone "-" matches, so a dash placeholder counts as a figure.
  static const QRegularExpression figures(
      QStringLiteral("^[-+0-9.,/: \\n]*[0-9-][-+0-9.,/: \\n]*$"));
  return figures.match(text).hasMatch();
}

// A figure wider than its box prints whole in a smaller font: a cut amount would be a wrong
// amount. Other texts keep their font and are cut at the box as before.
QFont figureFont(const QFont &font, const QString &text, double width, QPaintDevice *device) {
  // Only figures get a new font, taken from ui::fontToFit for the given width on this device.
  return isFigures(text) ? ui::fontToFit(font, text, width, device) : font;
}

} // namespace

// Draws one item scaled by k, in device pixels per millimetre, from origin. A text item draws its
// fill, then its frame edges, then its text clipped to the box. Pens are at least one device pixel
// wide, so thin frames and rules stay visible.
void paintItem(QPainter &painter, const PlacedItem &item, double k, QPointF origin) {
  const QRectF rect(origin + item.rect.topLeft() * k, item.rect.size() * k);
  switch (item.kind) {
  case PlacedItem::Text: {
    if (item.fill.isValid())
      painter.fillRect(rect, item.fill);
    if (item.frame != NoFrame) {
      painter.setPen(QPen(Qt::black, std::max(1.0, item.frameWidth * k)));
      if (item.frame & FrameLeft)
        painter.drawLine(rect.topLeft(), rect.bottomLeft());
      if (item.frame & FrameTop)
        painter.drawLine(rect.topLeft(), rect.topRight());
      if (item.frame & FrameRight)
        painter.drawLine(rect.topRight(), rect.bottomRight());
      if (item.frame & FrameBottom)
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    // An empty text still gets its fill and frame.
    if (item.text.isEmpty())
      return;
    painter.save();
    painter.setClipRect(rect);
    painter.setPen(item.color.isValid() ? item.color : QColor(Qt::black));
    const QRectF inner =
        rect.adjusted(kTextGapX * k, kTextGapY * k, -kTextGapX * k, -kTextGapY * k);
    // Wrapping text keeps its font; a single-line figure may be drawn smaller to fit the inner
    // width.
    painter.setFont(item.wordWrap
                        ? item.font
                        : figureFont(item.font, item.text, inner.width(), painter.device()));
    painter.drawText(inner, int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0),
                     item.text);
    painter.restore();
    return;
  }
  case PlacedItem::Line:
    painter.setPen(QPen(Qt::black, std::max(1.0, item.lineWidth * k)));
    painter.drawLine(QLineF(origin + item.line.p1() * k, origin + item.line.p2() * k));
    return;
  case PlacedItem::Chart:
    if (item.chart)
      paintChart(painter, rect, *item.chart, item.rect.width(), item.rect.height());
    return;
  }
}

// A 297 × 210 mm page is wider than it is high, so it becomes a 210 × 297 mm size in landscape.
// The margins are zero because item positions are measured from the page's corner.
QPageLayout pageLayout(const PlacedPage &page) {
  // Paper sizes are named portrait; a wider than high page is the same paper turned.
  const bool landscape = page.size.width() > page.size.height();
  const QSizeF portrait = landscape ? page.size.transposed() : page.size;
  const QPageSize size(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
  return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// The caller sets the first page's layout before painter.begin. Each later page sets its own
// layout before newPage, so pages of different sizes or orientations share one document.
void paintAll(QPagedPaintDevice &device, QPainter &painter, const PreparedReport &report) {
  for (int i = 0; i < report.pageCount(); ++i) {
    if (i > 0) {
      device.setPageLayout(pageLayout(report.pages[i]));
      device.newPage();
    }
    paintPage(painter, report.pages[i]);
  }
}

} // namespace

bool isDefaultPrinter(const QString &printerName) {
  return printerName.isEmpty() ||
         printerName.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0;
}

double TextOptions::charactersPerInch() const {
  if (!condensed)
    return cpi;
  // Condensed pitch: 12 cpi becomes 20, and 10 (or any other value) becomes 17.14.
  return cpi == 12 ? 20.0 : 17.14;
}

void paintPage(QPainter &painter, const PlacedPage &page, QPointF origin) {
  // Pixels per millimetre from the device's logical DPI: the 600 dpi PDF writer gives about 23.6.
  const double k = painter.device()->logicalDpiX() / 25.4;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  for (const PlacedItem &item : page.items)
    paintItem(painter, item, k, origin);
  painter.restore();
}

QImage pageImage(const PlacedPage &page, double dpi) {
  // A4 (210 × 297 mm) at 96 dpi gives 794 × 1123 px.
  const QSize size(int(std::lround(page.size.width() * dpi / 25.4)),
                   int(std::lround(page.size.height() * dpi / 25.4)));
  QImage image(size, QImage::Format_RGB32);
  // Setting the dots per metre makes the painter's logicalDpiX, which paintPage reads, match dpi,
  // so the page fills the image exactly.
  image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
  image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
  image.fill(Qt::white);
  QPainter painter(&image);
  paintPage(painter, page);
  return image;
}

bool writePdf(const PreparedReport &report, const QString &path, QString *error) {
  // An empty report is refused before any file is opened.
  if (report.pages.empty()) {
    if (error)
      *error = QStringLiteral("Laporan tidak mempunyai halaman");
    return false;
  }
  QPdfWriter writer(path);
  // paintPage takes its scale from this resolution, so items are placed at 600 dpi.
  writer.setResolution(600);
  writer.setTitle(report.name);
  writer.setCreator(QStringLiteral("Tokoria"));
  writer.setPageLayout(pageLayout(report.pages.front()));
  QPainter painter;
  if (!painter.begin(&writer)) {
    if (error)
      *error = QStringLiteral("File PDF tidak dapat ditulis: %1").arg(path);
    return false;
  }
  paintAll(writer, painter, report);
  if (!painter.end()) {
    if (error)
      *error = QStringLiteral("File PDF tidak dapat ditulis: %1").arg(path);
    return false;
  }
  return true;
}

bool printPages(const PreparedReport &report, const QString &printerName, QString *error) {
  // The printer is looked up first, so a missing printer is reported even for an empty report.
  const bool byDefault = isDefaultPrinter(printerName);
  const QPrinterInfo info =
      byDefault ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) {
    if (error)
      *error = byDefault ? QStringLiteral("Tidak ada printer default")
                         : QStringLiteral("Printer \"%1\" tidak ditemukan").arg(printerName);
    return false;
  }
  if (report.pages.empty()) {
    if (error)
      *error = QStringLiteral("Laporan tidak mempunyai halaman");
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  // Full-page mode puts the painter's origin at the paper's corner, which matches the zero margins
  // of pageLayout.
  printer.setFullPage(true);
  printer.setDocName(report.name);
  printer.setPageLayout(pageLayout(report.pages.front()));
  QPainter painter;
  if (!painter.begin(&printer)) {
    if (error)
      *error = QStringLiteral("Printer \"%1\" tidak dapat dipakai").arg(info.printerName());
    return false;
  }
  paintAll(printer, painter, report);
  painter.end();
  return true;
}

} // namespace report
