// The pieces every ticket's half-page dot-matrix document is made of (invoices, delivery notes,
// return notes, cash vouchers, transfer notes, count sheets): the page of 208 x 140 mm in a
// fixed-pitch font, a head with the shop's name, the document's title, the page number and the
// ticket's facts down the left, and the lines with their column header repeated on every page.
//
//   ticketdocs::setUpPage(rep, 6, 5);
//   report::Band &head = ticketdocs::addHead(rep.page(), 8, QStringLiteral("BUKTI KAS"),
//                                            {{"TANGGAL", ": [MASTER.\"TANGGAL\"]"}});
//   ticketdocs::addLines(rep.page(), width, {{0, 8, "", "No.", "", "[Line#] ", true}}, "DETAIL");
#pragma once
#include "ui/report/report.h"

#include <initializer_list>
#include <utility>

namespace ticketdocs {

// One dot-matrix line (6 lines per inch), in millimetres.
constexpr double Line = 25.4 / 6;

// A column of a document's lines: its place, its header caption and its row text (names empty
// for unnamed objects), right-aligned or not.
struct Column {
  double x, w;
  const char *captionName, *caption, *valueName, *value;
  bool right;
};

using Facts = std::initializer_list<std::pair<const char *, const char *>>;

// The half page for the dot-matrix printer: 208 x 140 mm with these margins, the fixed-pitch
// font, the default printer, the preview closing after printing.
void setUpPage(report::Report &report, double left, double right, double top = 8,
               double bottom = 5);

// The rows of `dataset` as band `bandName` with their column header, repeated on every page;
// values take the number pattern "#0,.#".
report::DataBand &addLines(report::Page &page, double width, std::initializer_list<Column> columns,
                           const QString &dataset = QStringLiteral("DSDATA"),
                           const QString &bandName = QStringLiteral("MasterData1"));

// Captions and their values down a head from line `first`, captions `captionWidth` wide from `x`.
void addFacts(report::Band &head, int first, Facts facts, double x = 0, double captionWidth = 24);

// The head a document starts with: the shop's name (object PERUSAHAAN), the title (object
// FAKTUR) centred on the second line, the page number at the right, and the facts down the left
// from the fourth line.
report::Band &addHead(report::Page &page, double lines, const QString &title, Facts facts);

} // namespace ticketdocs
