/*
 * Builds the parts shared by ticket documents on a report. setUpPage fixes the page, font and
 * printer output. addHead places the page header with the shop-name and title objects, the page
 * counter and the facts. addLines adds a data band whose header of captions between two rules
 * repeats on every page. Positions are millimetres, with Line as the vertical step.
 */
#include "tickets/ticketdocuments.h"

namespace ticketdocs {

using report::Band;
using report::DataBand;
using report::OutputOptions;
using report::Page;
using report::Report;
using report::Text;

void setUpPage(Report &r, double left, double right, double top, double bottom) {
  Page &page = r.page();
  // setMargins takes left, top, right, bottom, so setUpPage's arguments (left, right, top, bottom)
  // are reordered here.
  page.setSize(208, 140).setMargins(left, top, right, bottom);
  r.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
  OutputOptions &out = r.output();
  out.printerName = QStringLiteral("Default");
  out.dotMatrix = true;
  out.closePreviewAfterPrint = true;
}

DataBand &addLines(Page &page, double width, std::initializer_list<Column> columns,
                   const QString &dataset, const QString &bandName) {
  DataBand &rows = page.addData(bandName, dataset, Line);
  // The header is Line + 1 high: one rule at 0.2 mm above the captions, which sit at 0.5, and a
  // second rule just below them at Line + 0.8.
  Band &head = rows.header(Line + 1);
  rows.setRepeatHeader(true);
  head.addHLine(0.2, 0, width);
  head.addHLine(Line + 0.8, 0, width);
  for (const Column &c : columns) {
    Text &caption = head.addText(QString::fromLatin1(c.captionName), {c.x, 0.5, c.w, Line},
                                 QString::fromLatin1(c.caption))
                        .setWordWrap(false);
    Text &value = rows.addText(QString::fromLatin1(c.valueName), {c.x, 0, c.w, Line},
                               QString::fromLatin1(c.value))
                      .setWordWrap(false)
                      .setDisplayFormat(QStringLiteral("#0,.#"));
    // A right-aligned column aligns its caption and its value alike, so numbers line up under
    // their heading.
    if (c.right) {
      caption.alignRight();
      value.alignRight();
    }
  }
  return rows;
}

void addFacts(Band &head, int first, Facts facts, double x, double captionWidth) {
  // Each fact takes one line. With first = 3, the second fact sits at 4 × Line, about 16.9 mm
  // down, and its value is 70 mm wide, starting right after the caption.
  int line = first;
  for (const auto &[caption, value] : facts) {
    head.addText({x, line * Line, captionWidth, Line}, QString::fromLatin1(caption))
        .setWordWrap(false);
    head.addText({x + captionWidth, line * Line, 70, Line}, QString::fromLatin1(value))
        .setWordWrap(false);
    ++line;
  }
}

Band &addHead(Page &page, double lines, const QString &title, Facts facts) {
  const double width = page.contentWidth();
  Band &head = page.pageHeader(lines * Line);
  head.addText(QStringLiteral("PERUSAHAAN"), {0, 0, 100, Line}, QString())
      .setBold()
      .setWordWrap(false);
  head.addText(QStringLiteral("FAKTUR"), {56, Line, 74, Line}, title)
      .alignCenter()
      .setBold()
      .setWordWrap(false);
  // The 30 mm counter box starts at width - 30, so its right edge meets the content's.
  head.addText({width - 30, 0, 30, Line}, QStringLiteral("[Page#] / [TotalPages#]")).alignRight();
  addFacts(head, 3, facts);
  return head;
}

} // namespace ticketdocs
