// Printing a list window's grid as the operator sees it: band captions and column headers on
// every page, rows with their group rows, group footers and the footer, the filter text when
// the grid is filtered; the caller draws its own lines (company, caption, period) in the page
// header; the page footer carries "Halaman : [Page #] dari [Total Pages]" and
// "dicetak : [Machine Name] [Date & Time Printed]". The result is a prepared report, so it
// previews, prints and saves as PDF like any document.
#pragma once
#include "ui/report/reportmodel.h"
#include "ui/report/reportpages.h"

#include <QDateTime>
#include <QFont>
#include <QStringList>
#include <functional>
#include <vector>

namespace report {

// What grid printing reads of a grid; the widget kit's grid implements it.
class PrintableGrid {
public:
  virtual ~PrintableGrid() = default;

  struct Column {
    QString caption;
    double width = 60; // as shown, in the grid's own units (pixels); scaled to the page
    Qt::Alignment alignment = Qt::AlignLeft;
    Qt::Alignment headerAlignment = Qt::AlignHCenter;
    int band = 0; // index into bandCaptions()
  };
  struct Row {
    enum Kind { Data, Group, GroupFooter };
    Kind kind = Data;
    int level = 0;     // group level (0: outermost) of a Group or GroupFooter row
    QStringList texts; // Data and GroupFooter: one per column; Group: the group's text
  };

  // Captions of the bands above the columns; empty when the grid has no bands.
  virtual QStringList bandCaptions() const = 0;
  // The visible columns, left to right.
  virtual std::vector<Column> columns() const = 0;
  // Rows as displayed, group rows expanded.
  virtual int rowCount() const = 0;
  virtual Row row(int index) const = 0;
  // The footer's texts, one per column; empty when the grid shows no footer.
  virtual QStringList footerTexts() const = 0;
  // The filter as the filter bar shows it; empty when the grid is not filtered.
  virtual QString filterText() const = 0;
};

// The header area of one printed page, handed to the caller's page-header callback.
class GridPageHeader {
public:
  int page = 0;       // from 1
  int totalPages = 0;
  QRectF area;        // millimetres on the page, above the grid
  // A line of text across the header area, `top` millimetres below its top edge.
  void addText(const QString &text, double top, const QFont &font,
               Qt::Alignment alignment = Qt::AlignRight, const QColor &background = Qt::white);
  std::vector<PlacedItem> items;
};

struct GridPrintOptions {
  // A4 portrait, margins 5 mm left and right, 26.7 mm top, 10 mm bottom.
  PageSetup page{{210, 297}, {5, 26.7, 5, 10}};
  double headerOffset = 6.35; // top of the page header area from the paper's edge
  double footerOffset = 6.35; // bottom of the page footer area from the paper's edge
  enum Orientation { Portrait = 0, Landscape = 1, Auto = 2 };
  Orientation orientation = Portrait;
  bool oneGroupPerPage = false;
  QFont font{QStringLiteral("DejaVu Sans"), 8};
  std::function<void(GridPageHeader &)> pageHeader;
  QString footerLeft = QStringLiteral("Halaman : [Page #] dari [Total Pages]");
  QString footerRight = QStringLiteral("dicetak : [Machine Name] [Date & Time Printed]");
  QDateTime printTime;   // now when not set
  QString machineName;   // this computer's name when not set

  // The list's print settings file: section "Print", keys "Orientation" (integer) and
  // "OneGroupPerPage" (1/0); a missing file or key keeps the current value.
  void readPrintFile(const QString &path);
};

PreparedReport printGrid(const PrintableGrid &grid, const GridPrintOptions &options,
                         const QString &name = QString());

} // namespace report
