// The layout pass: bands stacked down the pages, a new page where the next band does not fit,
// page header and repeated column header at the top of each page, page footer at the bottom,
// expressions evaluated against the bound datasets, totals kept per band and per group.
#include "ui/report/report.h"
#include "ui/report/reportlayout.h"

#include <QFontMetricsF>
#include <QImage>
#include <QSet>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace report {

namespace {

// Tolerance in page units for the fit and body tests, so rounding in summed band heights does not
// push a band that exactly fits onto a new page.
constexpr double kEpsilon = 0.001;

// Running total of one aggregate; min and max mean something only once any is set, since the first
// value sets both.
struct Total {
  double sum = 0;
  int count = 0;
  double min = 0;
  double max = 0;
  bool any = false;

  void add(double v) {
    sum += v;
    ++count;
    min = any ? std::min(min, v) : v;
    max = any ? std::max(max, v) : v;
    any = true;
  }
};

// Variables match without case or spaces: 'Page #' and 'PAGE#' are the same name.
QString normalName(const QString &name) { return name.toUpper().remove(QLatin1Char(' ')); }

// Lays a report out while serving as the Scope of every expression it evaluates, so field values,
// page numbers and totals come from its current state: the row set for each dataset, the page
// being filled and the totals so far. run fills m_out and hands it back by move, so it is called
// once per object.
class Layouter : public Scope {
public:
  Layouter(const Report &report, int totalPages, const QDateTime &printTime)
      : m_report(report), m_totalPages(totalPages), m_printTime(printTime) {}

  PreparedReport run();
  bool usesTotalPages() const { return m_usesTotalPages; }

  QVariant field(const QString &dataset, const QString &field) const override;
  QVariant variable(const QString &name) const override;
  QVariant aggregate(const Aggregate &aggregate) const override;

private:
  // Parsed forms of a text and its optional highlight condition, built once in compile and found
  // by the design object's address.
  struct CompiledText {
    TextTemplate text;
    Expression highlight;
  };
  struct CompiledChart {
    Expression category;
    std::vector<Expression> values;
  };
  struct BandResult {
    double height = 0;
    std::vector<PlacedItem> items;
  };

  void compile();
  void compileText(const Text &text, const QString &where);
  const DataSource &sourceOf(const QString &dataset) const;

  BandResult evaluateBand(const Band &band, const QColor &fill);
  PlacedItem evaluateText(const Text &text, const QFont &font);
  PlacedItem evaluateChart(const Chart &chart);

  void startPage(const Page &design);
  void endPage();
  void placeBand(const Band *band, const QColor &fill = QColor());
  void place(const BandResult &result, double y);
  bool fits(double height) const { return m_y + height <= m_bottom + kEpsilon; }
  bool pageHasBody() const { return m_y > m_bodyTop + kEpsilon; }
  void newPage();

  void printData(const DataBand &band);
  void setRow(const DataSource &source, int row) { m_rows.insert(&source, row); }
  void openGroups(const DataBand &band, int from, bool firstRow);
  void closeGroups(const DataBand &band, int from);

  const Report &m_report;
  int m_totalPages;
  QDateTime m_printTime;
  bool m_usesTotalPages = false;
  PreparedReport m_out;

  std::unordered_map<const Text *, CompiledText> m_texts;
  std::unordered_map<const Chart *, CompiledChart> m_charts;
  // Totals of all texts in compile order; m_aggregateIndex maps each one to its slot in m_totals
  // and in every level of m_groupTotals.
  std::vector<std::shared_ptr<Aggregate>> m_aggregates;
  std::unordered_map<const Aggregate *, int> m_aggregateIndex;
  // Upper-cased names of the data bands in page bodies, the only bands a total may run over.
  QSet<QString> m_dataBands;
  // Totals running through the report, and per open group of the band being printed.
  std::vector<Total> m_totals;
  std::vector<std::vector<Total>> m_groupTotals;
  // Totals as they stood before the current data row was added; set only while that row's band is
  // placed, and read by endPage.
  const std::vector<Total> *m_totalsBeforeRow = nullptr;

  QHash<const DataSource *, int> m_rows; // the row being printed of a source
  // Sources by the name as a text spells it: one look-up per spelling, not per value read.
  mutable QHash<QString, const DataSource *> m_sourceByName;
  const Page *m_design = nullptr;
  const Page *m_footerOwner = nullptr;
  const DataBand *m_repeatHeaderOf = nullptr;
  const DataBand *m_dataBand = nullptr; // band whose rows are being printed
  int m_groupScope = -1;                // group level whose header or footer is being printed
  std::vector<QVariant> m_groupKeys;
  // Line# restarts with each data band and with each opened group; LineThrough# restarts only with
  // the data band and decides the stripe colour.
  int m_line = 0;
  int m_lineThrough = 0;
  int m_pageNumber = 0;
  // m_y is the next free position on the page, m_bottom where body bands must end above the page
  // footer, m_bodyTop where the body began below the headers.
  double m_y = 0;
  double m_bodyTop = 0;
  double m_bottom = 0;
};

// Parses a text and its highlight, checks that each total names a body data band, and registers
// the totals; any error is thrown again with the report, band and object names in front.
void Layouter::compileText(const Text &text, const QString &where) {
  try {
    CompiledText c;
    c.text = TextTemplate(text.text());
    if (text.highlight())
      c.highlight = Expression::parse(text.highlight()->condition);
    m_usesTotalPages = m_usesTotalPages || c.text.usesTotalPages();
    for (const auto &a : c.text.aggregates()) {
      if (!m_dataBands.contains(a->band().toUpper()))
        throw ReportError(QStringLiteral("a total over %1, which is no data band of the report")
                              .arg(a->band()));
      m_aggregateIndex[a.get()] = int(m_aggregates.size());
      m_aggregates.push_back(a);
    }
    m_texts[&text] = std::move(c);
  } catch (const ReportError &e) {
    throw ReportError(QStringLiteral("%1, %2: %3").arg(where, text.name(), e.message()));
  }
}

// Data band names are gathered from every page first, so a total may name a data band that appears
// on a later page. Chart expressions are parsed but their totals are not registered, so aggregate
// rejects them when evaluated.
void Layouter::compile() {
  for (const auto &page : m_report.pages())
    for (const auto &b : page->body())
      if (dynamic_cast<const DataBand *>(b.get()))
        m_dataBands.insert(b->name().toUpper());
  for (const auto &page : m_report.pages())
    for (const Band *band : page->allBands()) {
      const QString where = m_report.name() + QLatin1Char('.') + band->name();
      for (const auto &object : band->objects()) {
        if (object->kind() == Object::Kind::Text) {
          compileText(static_cast<const Text &>(*object), where);
        } else if (object->kind() == Object::Kind::Chart) {
          const auto &chart = static_cast<const Chart &>(*object);
          try {
            CompiledChart c;
            c.category = Expression::parse(chart.category());
            for (const auto &s : chart.series())
              c.values.push_back(Expression::parse(s.value));
            m_charts[&chart] = std::move(c);
          } catch (const ReportError &e) {
            throw ReportError(QStringLiteral("%1, %2: %3").arg(where, chart.name(), e.message()));
          }
        }
      }
    }
  // One running total per registered aggregate, all zeroed.
  m_totals.assign(m_aggregates.size(), Total());
}

// Only found sources are cached; an unbound name throws each time it is read.
const DataSource &Layouter::sourceOf(const QString &dataset) const {
  auto cached = m_sourceByName.constFind(dataset);
  if (cached != m_sourceByName.constEnd())
    return **cached;
  const DataSource *source = m_report.source(dataset);
  if (!source)
    throw ReportError(QStringLiteral("dataset %1 is not bound to report %2").arg(dataset, m_report.name()));
  m_sourceByName.insert(dataset, source);
  return *source;
}

// A field reads the row set for its source during printing or chart building, else the source's
// current row; a row outside the data, as in an empty dataset, gives null rather than an error.
QVariant Layouter::field(const QString &dataset, const QString &field) const {
  const DataSource &source = sourceOf(dataset);
  if (!source.hasField(field))
    throw ReportError(QStringLiteral("dataset %1 has no field \"%2\"").arg(dataset, field));
  const int row = m_rows.value(&source, source.currentRow());
  if (row < 0 || row >= source.rowCount())
    return {};
  return source.value(row, field);
}

// DATE, TIME and NOW all come from the one print time that layout shares between both passes;
// report variables are looked up by the name as written, not normalised.
QVariant Layouter::variable(const QString &name) const {
  const QString n = normalName(name);
  if (n == QLatin1String("PAGE#") || n == QLatin1String("PAGE"))
    return double(m_pageNumber);
  if (n == QLatin1String("TOTALPAGES#") || n == QLatin1String("TOTALPAGES"))
    return double(m_totalPages);
  if (n == QLatin1String("LINE#") || n == QLatin1String("LINE"))
    return double(m_line);
  if (n == QLatin1String("LINETHROUGH#") || n == QLatin1String("LINETHROUGH"))
    return double(m_lineThrough);
  if (n == QLatin1String("DATE"))
    return m_printTime.date();
  if (n == QLatin1String("TIME"))
    return m_printTime.time();
  if (n == QLatin1String("NOW"))
    return m_printTime;
  if (m_report.hasVariable(name))
    return m_report.variable(name);
  throw ReportError(QStringLiteral("unknown name %1").arg(name));
}

// Looks the total up by the Aggregate's address, so only aggregates registered by compileText are
// known.
QVariant Layouter::aggregate(const Aggregate &aggregate) const {
  const auto found = m_aggregateIndex.find(&aggregate);
  if (found == m_aggregateIndex.end()) // in a group condition, a highlight or a chart
    throw ReportError(QStringLiteral("a total over %1 can only stand in a text").arg(aggregate.band()));
  const int index = found->second;
  const Total *total = &m_totals[index];
  // In a group's own header or footer the total covers that group's rows.
  if (m_dataBand && m_groupScope >= 0 &&
      m_dataBand->name().compare(aggregate.band(), Qt::CaseInsensitive) == 0)
    total = &m_groupTotals[m_groupScope][index];
  // Avg over no rows is 0; Min and Max over no rows are null, which a text shows as empty. In a
  // group footer a total covers that group's rows; in its header, placed before any row is added,
  // it is still zero.
  switch (aggregate.kind()) {
  case Aggregate::Sum:
    return total->sum;
  case Aggregate::Count:
    return double(total->count);
  case Aggregate::Avg:
    return total->count ? total->sum / total->count : 0.0;
  case Aggregate::Min:
    return total->any ? QVariant(total->min) : QVariant();
  case Aggregate::Max:
    return total->any ? QVariant(total->max) : QVariant();
  }
  return {};
}

// Copies the design's look into a placed item, then lets a true highlight override fill, colour
// and boldness; a stretching text grows to the measured height of its final text but never shrinks
// below its design height.
PlacedItem Layouter::evaluateText(const Text &text, const QFont &font) {
  const CompiledText &c = m_texts.at(&text);
  PlacedItem item;
  item.kind = PlacedItem::Text;
  item.rect = text.rect();
  item.text = c.text.evaluate(*this, text.displayFormat(), text.hidesZeros());
  item.font = font;
  item.alignment = text.alignment();
  item.wordWrap = text.wordWrap();
  item.frame = text.frame();
  item.frameWidth = text.frameWidth();
  item.fill = text.fill();
  item.color = text.color();
  // The condition goes through QVariant::toBool, so the texts 'false' and '0' count as false.
  if (!c.highlight.isNull() && c.highlight.evaluate(*this).toBool()) {
    const Text::Highlight &h = *text.highlight();
    if (h.fill.isValid())
      item.fill = h.fill;
    if (h.color.isValid())
      item.color = h.color;
    if (h.bold)
      item.font.setBold(true);
  }
  if (text.stretches())
    item.rect.setHeight(std::max(item.rect.height(), textHeight(item)));
  return item;
}

// Evaluates the category and each series value for every row of the chart's dataset, overriding
// that source's row meanwhile, then restores whatever row was set before, so a chart inside a data
// band leaves that band's row in place.
PlacedItem Layouter::evaluateChart(const Chart &chart) {
  const CompiledChart &c = m_charts.at(&chart);
  auto data = std::make_shared<ChartData>();
  data->kind = chart.chartKind();
  data->title = chart.title();
  data->legend = chart.legend();
  for (const auto &s : chart.series())
    data->series.push_back({s.title, s.color, {}});
  const DataSource &source = sourceOf(chart.dataset());
  const bool had = m_rows.contains(&source);
  const int before = m_rows.value(&source);
  for (int row = 0; row < source.rowCount(); ++row) {
    setRow(source, row);
    data->categories.append(displayText(c.category.evaluate(*this), QString(), false));
    for (size_t i = 0; i < c.values.size(); ++i)
      data->series[i].values.push_back(c.values[i].evaluate(*this).toDouble());
  }
  if (had)
    setRow(source, before);
  else
    m_rows.remove(&source);
  PlacedItem item;
  item.kind = PlacedItem::Chart;
  item.rect = chart.rect();
  item.chart = data;
  return item;
}

// Evaluates the visible objects into band-relative items; the band grows to the lowest item
// bottom, so a stretched text makes it taller. The optional fill becomes the first item and is
// resized at the end to the final height.
Layouter::BandResult Layouter::evaluateBand(const Band &band, const QColor &fill) {
  BandResult result;
  result.height = band.height();
  if (fill.isValid()) {
    PlacedItem background;
    background.rect = QRectF(0, 0, m_design->contentWidth(), band.height());
    background.fill = fill;
    result.items.push_back(background);
  }
  for (const auto &object : band.objects()) {
    if (!object->isVisible())
      continue;
    PlacedItem item;
    try {
      switch (object->kind()) {
      case Object::Kind::Text: {
        const auto &text = static_cast<const Text &>(*object);
        item = evaluateText(text, text.resolvedFont(m_report.font()));
        break;
      }
      case Object::Kind::Line:
        item.kind = PlacedItem::Line;
        item.line = static_cast<const Line &>(*object).line();
        item.lineWidth = static_cast<const Line &>(*object).width();
        item.rect = object->rect();
        break;
      case Object::Kind::Chart:
        item = evaluateChart(static_cast<const Chart &>(*object));
        break;
      }
    } catch (const ReportError &e) {
      throw ReportError(QStringLiteral("%1.%2, %3: %4")
                            .arg(m_report.name(), band.name(), object->name(), e.message()));
    }
    result.height = std::max(result.height, item.rect.bottom());
    result.items.push_back(std::move(item));
  }
  if (fill.isValid())
    result.items.front().rect.setHeight(result.height);
  return result;
}

// Items are copied and shifted by the left margin of the current design and by y.
void Layouter::place(const BandResult &result, double y) {
  const QPointF origin(m_design->setup().margins.left(), y);
  PlacedPage &page = m_out.pages.back();
  for (PlacedItem item : result.items) {
    item.rect.translate(origin);
    item.line.translate(origin);
    page.items.push_back(std::move(item));
  }
}

// Footer space is taken off m_bottom first; then the page header and, while a data band repeats
// its header, that header are placed at the top. The repeated header is evaluated outside any
// group scope, so its totals are the report's.
void Layouter::startPage(const Page &design) {
  m_design = &design;
  m_footerOwner = &design;
  ++m_pageNumber;
  PlacedPage page;
  page.size = design.setup().size;
  m_out.pages.push_back(std::move(page));
  const PageSetup &setup = design.setup();
  m_y = setup.margins.top();
  m_bottom = setup.size.height() - setup.margins.bottom();
  if (const Band *footer = design.pageFooterBand(); footer && footer->isVisible())
    m_bottom -= footer->height();
  if (const Band *header = design.pageHeaderBand(); header && header->isVisible()) {
    const BandResult r = evaluateBand(*header, QColor());
    place(r, m_y);
    m_y += r.height;
  }
  if (m_repeatHeaderOf && m_repeatHeaderOf->headerBand() && m_repeatHeaderOf->headerBand()->isVisible()) {
    const int scope = m_groupScope;
    m_groupScope = -1;
    const BandResult r = evaluateBand(*m_repeatHeaderOf->headerBand(), QColor());
    m_groupScope = scope;
    place(r, m_y);
    m_y += r.height;
  }
  // Only body bands placed below this point make pageHasBody true.
  m_bodyTop = m_y;
}

// Places the footer of the design that opened this page at its bottom margin. When a data row is
// moving on to the next page, its values are taken out of the totals for the footer and put back
// afterwards, so footer totals cover only rows already placed.
void Layouter::endPage() {
  const Band *footer = m_footerOwner ? m_footerOwner->pageFooterBand() : nullptr;
  if (!footer || !footer->isVisible() || m_out.pages.empty())
    return;
  // A row that moves to the next page is not yet part of this page's totals.
  std::vector<Total> current;
  if (m_totalsBeforeRow) {
    current = m_totals;
    m_totals = *m_totalsBeforeRow;
  }
  const int scope = m_groupScope;
  m_groupScope = -1;
  const Page *design = m_design;
  // evaluateBand and place read m_design for width and margins, so it points at the footer's page
  // while the footer is built.
  m_design = m_footerOwner;
  const BandResult r = evaluateBand(*footer, QColor());
  const PageSetup &setup = m_footerOwner->setup();
  place(r, setup.size.height() - setup.margins.bottom() - r.height);
  m_design = design;
  m_groupScope = scope;
  if (m_totalsBeforeRow)
    m_totals = std::move(current);
}

// A continuation page uses the current design, which run may have switched to a later design that
// did not start a new page.
void Layouter::newPage() {
  endPage();
  startPage(*m_design);
}

// A band that does not fit moves to a new page unless the page has no body yet; there it is placed
// even if it overflows, so one oversized band cannot open pages without end.
void Layouter::placeBand(const Band *band, const QColor &fill) {
  if (!band || !band->isVisible())
    return;
  BandResult r = evaluateBand(*band, fill);
  if (!fits(r.height) && pageHasBody()) {
    newPage();
    r = evaluateBand(*band, fill); // its page number may have changed
  }
  place(r, m_y);
  m_y += r.height;
}

// For each level from from inward, the group's totals are reset, a group that starts a new page
// does so except on the first row, and the header stays with the first row by needing room for
// both.
void Layouter::openGroups(const DataBand &band, int from, bool firstRow) {
  const auto &groups = band.groups();
  for (int level = from; level < int(groups.size()); ++level) {
    const DataBand::Group &group = *groups[level];
    std::fill(m_groupTotals[level].begin(), m_groupTotals[level].end(), Total());
    if (group.startNewPage && !firstRow && pageHasBody())
      newPage();
    m_groupScope = level;
    if (group.header && group.header->isVisible() && !fits(group.header->height() + band.height()) &&
        pageHasBody())
      newPage();
    placeBand(group.header.get());
    m_groupScope = -1;
  }
  // Line# restarts when any group opens.
  if (from < int(groups.size()))
    m_line = 0;
}

// Closes innermost first, down to level from, each footer printed in its own group scope.
void Layouter::closeGroups(const DataBand &band, int from) {
  const auto &groups = band.groups();
  for (int level = int(groups.size()) - 1; level >= from; --level) {
    m_groupScope = level;
    placeBand(groups[level]->footer.get());
    m_groupScope = -1;
  }
}

// Header first; then per row any group footers and headers the keys call for, the totals updated
// and the band itself; then the remaining group footers and the band footer.
void Layouter::printData(const DataBand &band) {
  const DataSource &source = sourceOf(band.dataset());
  const int rows = source.rowCount();
  const auto &groups = band.groups();
  std::vector<Expression> conditions;
  for (const auto &g : groups) {
    try {
      conditions.push_back(Expression::parse(g->condition));
    } catch (const ReportError &e) {
      throw ReportError(QStringLiteral("%1.%2 group: %3").arg(m_report.name(), band.name(), e.message()));
    }
  }
  // Indices of the totals that run over this band, matched by name regardless of case.
  std::vector<int> mine;
  for (size_t i = 0; i < m_aggregates.size(); ++i)
    if (m_aggregates[i]->band().compare(band.name(), Qt::CaseInsensitive) == 0)
      mine.push_back(int(i));
  m_groupTotals.assign(groups.size(), std::vector<Total>(m_aggregates.size()));
  m_dataBand = &band;
  m_line = 0;
  m_lineThrough = 0;

  if (const Band *header = band.headerBand(); header && header->isVisible()) {
    // With rows, the header reads the first row and moves to a new page when it and one row do not
    // fit together; with none it prints with no row set.
    if (rows > 0) {
      setRow(source, 0);
      if (!fits(header->height() + band.height()) && pageHasBody())
        newPage();
    }
    placeBand(header);
  }
  if (band.repeatsHeader())
    m_repeatHeaderOf = &band;

  m_groupKeys.assign(groups.size(), QVariant());
  for (int row = 0; row < rows; ++row) {
    setRow(source, row);
    std::vector<QVariant> keys;
    for (const Expression &c : conditions)
      keys.push_back(c.evaluate(*this));
    // changed is the outermost level whose key differs from the last row, and every inner level
    // changes with it: with groups region and city, a new city in the same region gives 1, closing
    // and reopening only the city group. Row 0 opens every level; an unchanged row gets
    // groups.size() and opens none.
    int changed = row == 0 ? 0 : int(groups.size());
    for (int level = 0; row > 0 && level < int(groups.size()); ++level)
      if (keys[level] != m_groupKeys[level]) {
        changed = level;
        break;
      }
    if (row > 0 && changed < int(groups.size())) {
      // Footers print with the previous row set, so they show the values of the group's last row.
      setRow(source, row - 1);
      closeGroups(band, changed);
      setRow(source, row);
    }
    m_groupKeys = keys;
    openGroups(band, changed, row == 0);

    // The row's values are added before its band is placed, so texts in the row see totals that
    // include it.
    const std::vector<Total> before = m_totals;
    for (int i : mine) {
      const QVariant v = m_aggregates[i]->rowValue(*this);
      if (v.isNull() && m_aggregates[i]->kind() != Aggregate::Count)
        continue;
      const double d = v.toDouble();
      m_totals[i].add(d);
      // Each open group level receives the value too.
      for (auto &level : m_groupTotals)
        level[i].add(d);
    }
    ++m_line;
    ++m_lineThrough;
    // Points at the local copy only for the placeBand call, during which newPage may call endPage.
    m_totalsBeforeRow = &before;
    // Rows 2, 4, 6 and so on get the stripe colour when one is set.
    placeBand(&band, band.stripe().isValid() && m_lineThrough % 2 == 0 ? band.stripe() : QColor());
    m_totalsBeforeRow = nullptr;
  }
  if (rows > 0) {
    // The last row stays set while the remaining group footers print.
    setRow(source, rows - 1);
    closeGroups(band, 0);
  }
  // Cleared before the footer, so a page break the footer causes repeats no header.
  m_repeatHeaderOf = nullptr;
  placeBand(band.footerBand());
  m_dataBand = nullptr;
  // Later reads of this dataset fall back to its current row.
  m_rows.remove(&source);
}

// The first page design always opens a page; later designs open one only when they start on a new
// page, otherwise their bands continue on the current page under the new design. A report without
// pages yields no pages.
PreparedReport Layouter::run() {
  compile();
  m_out.name = m_report.name();
  bool first = true;
  for (const auto &page : m_report.pages()) {
    if (first || page->startsOnNewPage()) {
      if (!first)
        endPage();
      startPage(*page);
    } else {
      m_design = page.get();
    }
    first = false;
    for (const auto &band : page->body()) {
      if (const auto *data = dynamic_cast<const DataBand *>(band.get())) {
        if (data->isVisible())
          printData(*data);
      } else {
        placeBand(band.get());
      }
    }
  }
  if (!first)
    endPage();
  return std::move(m_out);
}

} // namespace

// Text is measured on a 1-by-1 image whose resolution is kMeasureDpi, so heights do not depend on
// any screen; it is built once on first use.
const QPaintDevice &measureDevice() {
  static const QImage device = [] {
    QImage image(1, 1, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(kMeasureDpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(kMeasureDpi / 0.0254)));
    return image;
  }();
  return device;
}

// Converts the item width less both horizontal gaps to pixels at the measuring resolution (at
// least one pixel), lets Qt lay the text out in a box tall enough never to clip, then converts the
// needed height back and adds both vertical gaps.
double textHeight(const PlacedItem &item) {
  const double pxPerMm = kMeasureDpi / 25.4;
  const QFontMetricsF metrics(item.font, &measureDevice());
  const double width = std::max(1.0, (item.rect.width() - 2 * kTextGapX) * pxPerMm);
  const int flags = int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0);
  const QRectF needed = metrics.boundingRect(QRectF(0, 0, width, 1e6), flags, item.text);
  return needed.height() / pxPerMm + 2 * kTextGapY;
}

// Lays out once with a page count of 0; only when some text reads TotalPages# does it lay out
// again with the count from that first pass. Both passes share one print time, so Date, Time and
// Now agree between them.
PreparedReport layout(const Report &report) {
  const QDateTime time =
      report.printTime().isValid() ? report.printTime() : QDateTime::currentDateTime();
  Layouter first(report, 0, time);
  PreparedReport pages = first.run();
  if (!first.usesTotalPages())
    return pages;
  // The page count is known only once: lay out again with it.
  Layouter second(report, pages.pageCount(), time);
  return second.run();
}

} // namespace report
