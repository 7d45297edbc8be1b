/*
 * Implements the report design model: chained setters on texts, charts, bands and pages, the
 * methods that add owned objects and bands, and lookups by name. Every object and band belongs to
 * its parent through a unique_ptr, and each add method returns a reference to the new element.
 * That reference stays valid for as long as the parent lives. Bands that occur once are made on
 * their first request and only resized on later requests. Name lookups walk the page's bands in a
 * fixed order, compare names case-insensitively and return the first match.
 */
#include "ui/report/reportmodel.h"

namespace report {

namespace {

// Adds an object or band to the list that owns it.
template <typename T, typename Base, typename... Args>
T &addOwned(std::vector<std::unique_ptr<Base>> &owner, Args &&...args) {
  auto item = std::make_unique<T>(std::forward<Args>(args)...);
  // The reference is taken before the move empties item. It survives later push_backs because the
  // vector reallocates only its pointers, never the object itself.
  T &ref = *item;
  owner.push_back(std::move(item));
  return ref;
}

// A band that comes once (a page header, a column header): made on first use, its height set on
// every use.
Band &singleBand(std::unique_ptr<Band> &band, const QString &name, double height) {
  // On a repeat call the name argument is ignored, so the band keeps its first name and its
  // objects and only its height changes.
  if (!band)
    band = std::make_unique<Band>(name, height);
  else
    band->setHeight(height);
  return *band;
}

} // namespace

Text &Text::setText(const QString &text) {
  m_text = text;
  return *this;
}

QStringList Text::lines() const {
  QString t = m_text;
  // Windows line ends are folded first so no line keeps a trailing "\r". For example, "a\r\nb"
  // splits into "a" and "b".
  t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  return t.split(QLatin1Char('\n'));
}

Text &Text::setLines(const QStringList &lines) {
  m_text = lines.join(QLatin1Char('\n'));
  return *this;
}

Text &Text::setLine(int index, const QString &line) {
  // Missing lines are padded with empty ones. For example, text "a" with setLine(2, "c") becomes
  // "a", "", "c", stored as "a\n\nc".
  QStringList all = m_text.isEmpty() ? QStringList() : lines();
  while (all.size() <= index)
    all.append(QString());
  all[index] = line;
  return setLines(all);
}

Text &Text::setFont(const QFont &font) {
  m_font = font;
  return *this;
}

Text &Text::setFontSize(double points) {
  m_pointSize = points;
  return *this;
}

QFont Text::resolvedFont(const QFont &reportFont) const {
  // Size and weight apply on top of whichever font is chosen. For example, setFontSize(8) alone
  // gives the report font at 8 points.
  QFont f = m_font.value_or(reportFont);
  if (m_pointSize)
    f.setPointSizeF(*m_pointSize);
  if (m_bold)
    f.setBold(*m_bold);
  return f;
}

Text &Text::setBold(bool bold) {
  m_bold = bold;
  return *this;
}

Text &Text::setAlignment(Qt::Alignment alignment) {
  // An axis left unset gets its default, so setAlignment(Qt::AlignRight) stores
  // AlignRight|AlignTop. alignRight and alignCenter pass along the current vertical flags so those
  // are kept.
  if (!(alignment & Qt::AlignVertical_Mask))
    alignment |= Qt::AlignTop;
  if (!(alignment & Qt::AlignHorizontal_Mask))
    alignment |= Qt::AlignLeft;
  m_alignment = alignment;
  return *this;
}

Text &Text::setFrame(int edges, double width) {
  m_frame = edges;
  m_frameWidth = width;
  return *this;
}

Text &Text::setDisplayFormat(const QString &pattern) {
  m_displayFormat = pattern;
  return *this;
}

Text &Text::setHideZeros(bool hide) {
  m_hideZeros = hide;
  return *this;
}

Text &Text::setWordWrap(bool wrap) {
  m_wordWrap = wrap;
  return *this;
}

Text &Text::setStretch(bool stretch) {
  m_stretch = stretch;
  return *this;
}

Text &Text::setFill(const QColor &fill) {
  m_fill = fill;
  return *this;
}

Text &Text::setColor(const QColor &color) {
  m_color = color;
  return *this;
}

Text &Text::setHighlight(const QString &condition, const QColor &fill, const QColor &color,
                         bool bold) {
  // A text holds only one highlight, and each call replaces the previous one.
  m_highlight = Highlight{condition, fill, color, bold};
  return *this;
}

Chart &Chart::setDataset(const QString &dataset) {
  m_dataset = dataset;
  return *this;
}

Chart &Chart::setCategory(const QString &expression) {
  m_category = expression;
  return *this;
}

Chart &Chart::addSeries(const QString &title, const QString &value, const QColor &color) {
  // Series keep the order of the calls.
  m_series.push_back({title, value, color});
  return *this;
}

Chart &Chart::setKind(ChartData::Kind kind) {
  m_kind = kind;
  return *this;
}

Chart &Chart::setTitle(const QString &title) {
  m_title = title;
  return *this;
}

Chart &Chart::setLegend(bool shown) {
  m_legend = shown;
  return *this;
}

Band &Band::setHeight(double height) {
  m_height = height;
  return *this;
}

Band &Band::setVisible(bool visible) {
  m_visible = visible;
  return *this;
}

Text &Band::addText(const QRectF &rect, const QString &text) {
  return addText(QString(), rect, text);
}

Text &Band::addText(const QString &name, const QRectF &rect, const QString &text) {
  return addOwned<Text>(m_objects, name, rect, text);
}

Line &Band::addLine(const QLineF &line, double width) {
  return addOwned<Line>(m_objects, QString(), line, width);
}

Line &Band::addHLine(double y, double x1, double x2, double width) {
  return addLine(QLineF(x1, y, x2, y), width);
}

Chart &Band::addChart(const QString &name, const QRectF &rect) {
  return addOwned<Chart>(m_objects, name, rect);
}

Object *Band::findObject(const QString &name) const {
  // An empty name never matches, so unnamed objects cannot be found by name. This includes every
  // line, since addLine always passes an empty name.
  if (name.isEmpty())
    return nullptr;
  for (const auto &o : m_objects)
    if (o->name().compare(name, Qt::CaseInsensitive) == 0)
      return o.get();
  return nullptr;
}

Band &DataBand::header(double height) {
  // The header is named after the data band, so a band "Items" gets "ItemsHeader".
  return singleBand(m_header, name() + QStringLiteral("Header"), height);
}

DataBand &DataBand::setRepeatHeader(bool repeat) {
  m_repeatHeader = repeat;
  return *this;
}

Band &DataBand::footer(double height) {
  return singleBand(m_footer, name() + QStringLiteral("Footer"), height);
}

DataBand::Group &DataBand::addGroup(const QString &condition, double headerHeight,
                                    double footerHeight) {
  auto group = std::make_unique<Group>();
  // Groups are numbered from 1 in the order they are added. The second group of "Items" makes
  // "ItemsGroup2Header" and "ItemsGroup2Footer".
  const QString n = QStringLiteral("%1Group%2").arg(name()).arg(m_groups.size() + 1);
  group->condition = condition;
  group->header = std::make_unique<Band>(n + QStringLiteral("Header"), headerHeight);
  group->footer = std::make_unique<Band>(n + QStringLiteral("Footer"), footerHeight);
  m_groups.push_back(std::move(group));
  return *m_groups.back();
}

DataBand &DataBand::setStripe(const QColor &color) {
  m_stripe = color;
  return *this;
}

Page &Page::setSize(double widthMm, double heightMm) {
  m_setup.size = QSizeF(widthMm, heightMm);
  return *this;
}

Page &Page::setMargins(double left, double top, double right, double bottom) {
  m_setup.margins = QMarginsF(left, top, right, bottom);
  return *this;
}

Band &Page::pageHeader(double height) {
  return singleBand(m_pageHeader, QStringLiteral("PageHeader"), height);
}

Band &Page::pageFooter(double height) {
  return singleBand(m_pageFooter, QStringLiteral("PageFooter"), height);
}

Band &Page::addBand(const QString &name, double height) {
  return addOwned<Band>(m_body, name, height);
}

DataBand &Page::addData(const QString &name, const QString &dataset, double height) {
  return addOwned<DataBand>(m_body, name, dataset, height);
}

Page &Page::setStartOnNewPage(bool newPage) {
  m_newPage = newPage;
  return *this;
}

std::vector<const Band *> Page::allBands() const {
  // The order is the page header, then each body band followed by its column header, its group
  // header and footer pairs and its footer, then the page footer. findBand and findObject return
  // the first match in this order, so a later duplicate name is shadowed.
  std::vector<const Band *> bands;
  if (m_pageHeader)
    bands.push_back(m_pageHeader.get());
  for (const auto &b : m_body) {
    bands.push_back(b.get());
    if (auto *data = dynamic_cast<const DataBand *>(b.get())) {
      if (data->headerBand())
        bands.push_back(data->headerBand());
      for (const auto &g : data->groups()) {
        bands.push_back(g->header.get());
        bands.push_back(g->footer.get());
      }
      if (data->footerBand())
        bands.push_back(data->footerBand());
    }
  }
  if (m_pageFooter)
    bands.push_back(m_pageFooter.get());
  return bands;
}

Band *Page::findBand(const QString &name) const {
  for (const Band *b : allBands())
    if (b->name().compare(name, Qt::CaseInsensitive) == 0)
      return const_cast<Band *>(b);
  return nullptr;
}

Object *Page::findObject(const QString &name) const {
  for (const Band *b : allBands())
    if (Object *o = b->findObject(name))
      return o;
  return nullptr;
}

} // namespace report
