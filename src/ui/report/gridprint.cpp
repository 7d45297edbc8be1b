/*
 * Lays out a PrintableGrid as pages of placed text cells and returns them as a PreparedReport.
 * GridLayout picks the orientation, scales the column widths to the room between the margins, then
 * walks the grid's rows top to bottom, opening a new page with its band and header rows whenever
 * the next row does not fit. printGrid runs the layout first, so the page count is known, and then
 * adds to every page the items of the caller's page-header callback and the left and right footer
 * texts with their placeholders filled in.
 */
#include "ui/report/gridprint.h"
#include "ui/report/reportlayout.h"

#include "common/displayformat.h"
#include "common/inifile.h"

#include <QFontMetricsF>
#include <QSysInfo>
#include <cmath>

namespace report {

namespace {

const QColor kHeaderFill(0xe4, 0xe4, 0xe4);
const QColor kGroupFill(0xf0, 0xf0, 0xf0);
constexpr double kGridLine = 0.1;
constexpr double kGroupIndent = 4;

// One single-line text cell with a thin grid frame: only the horizontal part of the alignment is
// kept and the text is always centred vertically in the row.
PlacedItem cell(const QRectF &rect, const QString &text, const QFont &font,
                Qt::Alignment alignment, const QColor &fill = QColor(), int frame = FrameAll) {
  PlacedItem item;
  item.kind = PlacedItem::Text;
  item.rect = rect;
  item.text = text;
  item.font = font;
  item.alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
  item.wordWrap = false;
  item.frame = frame;
  item.frameWidth = kGridLine;
  item.fill = fill;
  return item;
}

// The font's line height, measured on the measuring device, converted from kMeasureDpi device
// units to millimetres (25.4 mm per inch), plus the text gap above and below and 1 mm more.
double rowHeight(const QFont &font) {
  return QFontMetricsF(font, &measureDevice()).height() * 25.4 / kMeasureDpi + 2 * kTextGapY + 1.0;
}

class GridLayout {
public:
  GridLayout(const PrintableGrid &grid, const GridPrintOptions &options)
      : m_grid(grid), m_options(options), m_columns(grid.columns()), m_bands(grid.bandCaptions()) {
    m_setup = options.page;
    // The grid's own width converted from pixels at 96 per inch to millimetres; columns totalling
    // 960 px come to 254 mm.
    const double naturalWidth = [&] {
      double w = 0;
      for (const auto &c : m_columns)
        w += c.width;
      return w * 25.4 / 96;
    }();
    // The usable width in portrait, from the shorter paper side; for the default A4, 210 - 5 - 5 =
    // 200 mm, so Auto turns landscape once the columns pass about 756 px.
    const double portraitRoom = std::min(m_setup.size.width(), m_setup.size.height()) -
                                m_setup.margins.left() - m_setup.margins.right();
    const bool landscape =
        options.orientation == GridPrintOptions::Landscape ||
        (options.orientation == GridPrintOptions::Auto && naturalWidth > portraitRoom);
    const QSizeF s = m_setup.size;
    // Keeps the size when its orientation already matches the choice and swaps width and height
    // otherwise, so a landscape A4 request gives 297 x 210.
    m_setup.size = landscape == (s.width() > s.height()) ? s : s.transposed();
    m_width = m_setup.size.width() - m_setup.margins.left() - m_setup.margins.right();
    m_bottom = m_setup.size.height() - m_setup.margins.bottom();
    m_rowHeight = rowHeight(options.font);
    m_bold = options.font;
    m_bold.setBold(true);
    // Width fitted to the page: every column keeps its share of the grid's width.
    double total = 0;
    // Every column counts at least 1, so a zero-width column still gets a narrow slot; widths 100
    // and 300 on 200 mm of room give 50 mm and 150 mm.
    for (const auto &c : m_columns)
      total += std::max(1.0, c.width);
    double x = m_setup.margins.left();
    for (const auto &c : m_columns) {
      const double w = total > 0 ? std::max(1.0, c.width) / total * m_width : 0;
      m_left.push_back(x);
      m_widths.push_back(w);
      x += w;
    }
  }

  // A level-0 group row opens a new page under oneGroupPerPage only after the first group and only
  // when the current page already holds rows, so no page is left with headers alone. The footer
  // and filter rows follow the last row.
  std::vector<PlacedPage> run() {
    newPage();
    bool groupSeen = false;
    const int rows = m_grid.rowCount();
    for (int i = 0; i < rows; ++i) {
      const PrintableGrid::Row row = m_grid.row(i);
      if (row.kind == PrintableGrid::Row::Group && row.level == 0) {
        if (m_options.oneGroupPerPage && groupSeen && m_hasRows)
          newPage();
        groupSeen = true;
      }
      // A group row never stays alone at the bottom of a page.
      const bool keepWithNext = row.kind == PrintableGrid::Row::Group && i + 1 < rows;
      // The grid's last row needs only its own height, even when it is a group row.
      ensure(keepWithNext ? 2 * m_rowHeight : m_rowHeight);
      placeRow(row);
    }
    const QStringList footer = m_grid.footerTexts();
    if (!footer.isEmpty()) {
      ensure(m_rowHeight);
      placeTexts(footer, kHeaderFill, m_bold);
    }
    const QString filter = m_grid.filterText();
    if (!filter.isEmpty()) {
      ensure(m_rowHeight);
      page().items.push_back(cell(QRectF(m_setup.margins.left(), m_y, m_width, m_rowHeight),
                                  filter, m_options.font, Qt::AlignLeft, kGroupFill));
      m_y += m_rowHeight;
    }
    // The pages are moved out, so the layout is meant to run once.
    return std::move(m_pages);
  }

  const PageSetup &setup() const { return m_setup; }
  double width() const { return m_width; } // between the margins

private:
  PlacedPage &page() { return m_pages.back(); }

  // A new page opens only when the page already holds a row; a row taller than an empty page is
  // placed anyway instead of opening pages without end. The 0.001 mm allows for rounding.
  void ensure(double height) {
    if (m_y + height > m_bottom + 0.001 && m_hasRows)
      newPage();
  }

  // The header rows do not count as rows: m_hasRows stays false until a data, group or footer row
  // is placed.
  void newPage() {
    PlacedPage p;
    p.size = m_setup.size;
    m_pages.push_back(std::move(p));
    m_y = m_setup.margins.top();
    m_hasRows = false;
    if (!m_bands.isEmpty())
      placeBandRow();
    for (size_t i = 0; i < m_columns.size(); ++i)
      page().items.push_back(cell(QRectF(m_left[i], m_y, m_widths[i], m_rowHeight),
                                  m_columns[i].caption, m_bold, m_columns[i].headerAlignment,
                                  kHeaderFill));
    m_y += m_rowHeight;
  }

  // One caption over each run of neighbouring columns of the same band.
  void placeBandRow() {
    // Columns with bands 0, 0, 1 give one caption across the first two and one over the third; a
    // band index outside bandCaptions() prints an empty caption.
    size_t i = 0;
    while (i < m_columns.size()) {
      size_t j = i;
      double w = 0;
      while (j < m_columns.size() && m_columns[j].band == m_columns[i].band)
        w += m_widths[j++];
      const int band = m_columns[i].band;
      page().items.push_back(cell(QRectF(m_left[i], m_y, w, m_rowHeight),
                                  band >= 0 && band < m_bands.size() ? m_bands.at(band) : QString(),
                                  m_bold, Qt::AlignHCenter, kHeaderFill));
      i = j;
    }
    m_y += m_rowHeight;
  }

  // Missing texts print as empty cells and texts beyond the last column are dropped; cells use the
  // column's data alignment, not its header alignment.
  void placeTexts(const QStringList &texts, const QColor &fill, const QFont &font) {
    for (size_t i = 0; i < m_columns.size(); ++i)
      page().items.push_back(cell(QRectF(m_left[i], m_y, m_widths[i], m_rowHeight),
                                  int(i) < texts.size() ? texts.at(int(i)) : QString(), font,
                                  m_columns[i].alignment, fill));
    m_y += m_rowHeight;
    m_hasRows = true;
  }

  void placeRow(const PrintableGrid::Row &row) {
    switch (row.kind) {
    case PrintableGrid::Row::Data:
      placeTexts(row.texts, QColor(), m_options.font);
      return;
    case PrintableGrid::Row::GroupFooter:
      placeTexts(row.texts, kGroupFill, m_options.font);
      return;
    case PrintableGrid::Row::Group: {
      // Each group level indents 4 mm; the group cell spans the rest of the width and shows only
      // its first text, empty when there is none.
      const double indent = kGroupIndent * row.level;
      page().items.push_back(cell(QRectF(m_setup.margins.left() + indent, m_y, m_width - indent,
                                         m_rowHeight),
                                  row.texts.value(0), m_bold, Qt::AlignLeft, kGroupFill));
      m_y += m_rowHeight;
      m_hasRows = true;
      return;
    }
    }
  }

  // References: the layout must not outlive the grid or the options it was built from.
  const PrintableGrid &m_grid;
  const GridPrintOptions &m_options;
  std::vector<PrintableGrid::Column> m_columns;
  QStringList m_bands;
  PageSetup m_setup;
  // Left edge and width of each column in millimetres, in the order of m_columns.
  std::vector<double> m_left, m_widths;
  // m_y is the top of the next row; m_bottom is the paper height minus the bottom margin.
  double m_width = 0, m_bottom = 0, m_rowHeight = 0, m_y = 0;
  QFont m_bold;
  bool m_hasRows = false;
  std::vector<PlacedPage> m_pages;
};

// Each placeholder is replaced wherever it appears; any other bracketed text stays as written.
QString pageFooterText(QString text, int page, int total, const QString &machine,
                       const QDateTime &time) {
  text.replace(QLatin1String("[Page #]"), QString::number(page));
  text.replace(QLatin1String("[Total Pages]"), QString::number(total));
  text.replace(QLatin1String("[Machine Name]"), machine);
  text.replace(QLatin1String("[Date & Time Printed]"),
               formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), time));
  text.replace(QLatin1String("[Date Printed]"), formatDateTime(QStringLiteral("dd/mm/yyyy"), time));
  text.replace(QLatin1String("[Time Printed]"), formatDateTime(QStringLiteral("hh:nn"), time));
  return text;
}

} // namespace

// The rect gets its position and the full header width first, then its height from textHeight of
// the finished item.
void GridPageHeader::addText(const QString &text, double top, const QFont &font,
                             Qt::Alignment alignment, const QColor &background) {
  PlacedItem item;
  item.kind = PlacedItem::Text;
  item.font = font;
  item.text = text;
  item.wordWrap = false;
  item.alignment = (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop;
  item.fill = background;
  item.rect = QRectF(area.left(), area.top() + top, area.width(), 1);
  item.rect.setHeight(textHeight(item));
  items.push_back(std::move(item));
}

void GridPrintOptions::readPrintFile(const QString &path) {
  const int o = iniReadInteger(path, QStringLiteral("Print"), QStringLiteral("Orientation"),
                               int(orientation));
  // A value outside 0 to 2, such as 3 or -1, keeps the current orientation.
  if (o >= Portrait && o <= Auto)
    orientation = Orientation(o);
  try {
    oneGroupPerPage =
        iniReadBool(path, QStringLiteral("Print"), QStringLiteral("OneGroupPerPage"), oneGroupPerPage);
  } catch (const SettingsFileError &) {
    // An unreadable print file prints with the defaults, as a missing one does.
  }
}

PreparedReport printGrid(const PrintableGrid &grid, const GridPrintOptions &options,
                         const QString &name) {
  GridLayout layout(grid, options);
  PreparedReport out;
  out.name = name;
  out.pages = layout.run();
  const PageSetup &setup = layout.setup();
  // Time and machine name are fixed once, so every page carries the same print stamp.
  const QDateTime time = options.printTime.isValid() ? options.printTime : QDateTime::currentDateTime();
  const QString machine = options.machineName.isEmpty() ? QSysInfo::machineHostName() : options.machineName;
  const double width = layout.width();
  const int total = out.pageCount();
  for (int i = 0; i < total; ++i) {
    PlacedPage &page = out.pages[size_t(i)];
    if (options.pageHeader) {
      GridPageHeader header;
      header.page = i + 1;
      header.totalPages = total;
      // With the defaults the header area runs from 6.35 mm to the 26.7 mm top margin, 20.35 mm
      // high.
      header.area = QRectF(setup.margins.left(), options.headerOffset, width,
                           setup.margins.top() - options.headerOffset);
      options.pageHeader(header);
      for (PlacedItem &item : header.items)
        page.items.push_back(std::move(item));
    }
    // With the defaults on A4 portrait the footer area starts at 297 - 10 = 287 mm and is 10 -
    // 6.35 = 3.65 mm high.
    const QRectF footer(setup.margins.left(), setup.size.height() - setup.margins.bottom(), width,
                        setup.margins.bottom() - options.footerOffset);
    // Both footer texts share the same area, one aligned left and one right, without a frame; an
    // empty text is skipped.
    for (const auto &[text, alignment] :
         {std::pair{options.footerLeft, Qt::AlignLeft}, std::pair{options.footerRight, Qt::AlignRight}}) {
      if (text.isEmpty())
        continue;
      PlacedItem item = cell(footer, pageFooterText(text, i + 1, total, machine, time),
                             options.font, alignment, QColor(), NoFrame);
      page.items.push_back(std::move(item));
    }
  }
  return out;
}

} // namespace report
