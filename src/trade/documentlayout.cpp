#include "trade/documentlayout.h"

namespace documents {

using namespace report;

void setUpPage(Report &r, double left, double right, double top, double bottom) {
  Page &page = r.page();
  page.setSize(208, 140).setMargins(left, top, right, bottom);
  r.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
  OutputOptions &out = r.output();
  out.printerName = QStringLiteral("Default");
  out.dotMatrix = true;
  out.closePreviewAfterPrint = true;
}

// The rows of the lines with their column header, repeated on every page.
void addLines(Page &page, double width, std::initializer_list<Column> columns) {
  DataBand &rows = page.addData(QStringLiteral("MasterData1"), QStringLiteral("DSDATA"), L);
  Band &head = rows.header(L + 1);
  rows.setRepeatHeader(true);
  head.addHLine(0.2, 0, width);
  head.addHLine(L + 0.8, 0, width);
  for (const Column &c : columns) {
    Text &caption = head.addText(QString::fromLatin1(c.captionName), {c.x, 0.5, c.w, L},
                                 QString::fromLatin1(c.caption))
                        .setWordWrap(false);
    Text &value = rows.addText(QString::fromLatin1(c.valueName), {c.x, 0, c.w, L},
                               QString::fromLatin1(c.value))
                      .setWordWrap(false)
                      .setDisplayFormat(QStringLiteral("#0,.#"));
    if (c.right) {
      caption.alignRight();
      value.alignRight();
    }
  }
}

// Labels and their values down the left of a head, from line `first`.
void addFacts(Band &head, int first,
              std::initializer_list<std::pair<const char *, const char *>> facts) {
  int line = first;
  for (const auto &[caption, value] : facts) {
    head.addText({0, line * L, 24, L}, QString::fromLatin1(caption)).setWordWrap(false);
    head.addText({24, line * L, 70, L}, QString::fromLatin1(value)).setWordWrap(false);
    ++line;
  }
}

// The head every document starts with: the shop's name, the document's title, the page number
// and the facts of the ticket down the left from the fourth line.
Band &addHead(Page &page, double lines, const QString &title,
              std::initializer_list<std::pair<const char *, const char *>> facts) {
  const double width = page.contentWidth();
  Band &head = page.pageHeader(lines * L);
  head.addText(QStringLiteral("PERUSAHAAN"), {0, 0, 100, L}, QString())
      .setBold()
      .setWordWrap(false);
  head.addText(QStringLiteral("FAKTUR"), {56, L, 74, L}, title)
      .alignCenter()
      .setBold()
      .setWordWrap(false);
  head.addText({width - 30, 0, 30, L}, QStringLiteral("[Page#] / [TotalPages#]")).alignRight();
  addFacts(head, 3, facts);
  return head;
}

const char *const DateValue = ": [FormatDateTime('ddd,dd/MM/yyyy',<DSDATAT.\"TANGGAL\">)]";
// The paper number, or the transaction number where the ticket has none: a document always
// carries a number the customer can quote.
const char *const NumberValue = ": [IIF(Trim(<DSDATAT.\"NOBUKTI\">) = '', <DSDATAT.\"NOTRANS\">, "
                                "<DSDATAT.\"NOBUKTI\">)]";
const char *const SalesValue = ": [DSDATAT.\"PEGAWAI\"]";
const char *const OperatorValue = ": [Uppercase(<DSDATAT.\"OPERATOR\">)]";

QString amount(const char *column) {
  return QStringLiteral("[FormatFloat('#0,.# ',<DSDATAT.\"%1\">)]")
      .arg(QString::fromLatin1(column));
}

} // namespace documents
