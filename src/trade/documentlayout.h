// The pieces the trading documents are built of: the half-page dot-matrix form (208 x 140 mm),
// the lines with their column header repeated on every page, the head with the shop's name, the
// title and the ticket's facts, and the header values every document prints the same way.
#pragma once
#include "ui/report/report.h"

#include <initializer_list>
#include <utility>

namespace documents {

constexpr double L = 25.4 / 6; // one dot-matrix line

// A column of a document's lines: its place, its header caption and its row text.
struct Column {
  double x, w;
  const char *captionName, *caption, *valueName, *value;
  bool right;
};

// The form's page, font and output (printer "Default", dot-matrix, the preview closes after
// printing).
void setUpPage(report::Report &r, double left, double right, double top = 8, double bottom = 5);
// The rows of the lines (band MasterData1 over DSDATA) with their column header.
void addLines(report::Page &page, double width, std::initializer_list<Column> columns);
// Labels and their values down the left of a head, from line `first`.
void addFacts(report::Band &head, int first,
              std::initializer_list<std::pair<const char *, const char *>> facts);
// The head: the shop's name (PERUSAHAAN), the title (FAKTUR), the page number and the facts.
report::Band &addHead(report::Page &page, double lines, const QString &title,
                      std::initializer_list<std::pair<const char *, const char *>> facts);

// The facts of a head as the invoices print them, each after ": ".
extern const char *const DateValue;
extern const char *const NumberValue;
extern const char *const SalesValue;
extern const char *const OperatorValue;

// A header amount in the pattern "#0,.# ".
QString amount(const char *column);

} // namespace documents
