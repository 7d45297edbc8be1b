// Where a prepared report goes: the screen (preview pages as images), a printer by name, a PDF
// file, and the dot-matrix text output (a character grid with ESC/P codes, to a raw printer
// queue or a file). Every output draws the same prepared pages.
#pragma once
#include "ui/report/reportpages.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>

class QPainter;
class QWidget;

namespace report {

// The dot-matrix printer's own font: 10 or 12 characters per inch, condensed (about 17 or 20
// per inch), six lines per inch.
struct TextOptions {
  int cpi = 10;           // 10 (pica) or 12 (elite)
  bool condensed = false; // SI: 10 cpi becomes 17.14, 12 becomes 20
  double charactersPerInch() const;
  static constexpr double linesPerInch = 6;
};

enum class PreviewZoom { WholePage, PageWidth, Actual };

struct OutputOptions {
  QString printerName = QStringLiteral("Default"); // "Default": the system's default printer
  bool dotMatrix = false; // the document is a dot-matrix form: offer the text output
  TextOptions text;
  PreviewZoom zoom = PreviewZoom::PageWidth;
  bool closePreviewAfterPrint = false;
  bool previewCloseButton = true;
  // Set where the pages print a list: the preview then offers "Ekspor ke Excel…" and "Ekspor ke
  // CSV…" and calls this with the choice (true for Excel) to export the list's rows.
  std::function<void(bool excel, QWidget *parent)> exportList;
};

// Draws one page at the device's own resolution; `origin` is its top-left corner in pixels.
void paintPage(QPainter &painter, const PlacedPage &page, QPointF origin = {});
// The page as a white image at the given resolution.
QImage pageImage(const PlacedPage &page, double dpi);

bool writePdf(const PreparedReport &report, const QString &path, QString *error = nullptr);
// "Default" (any case) or an empty name means the system's default printer.
bool isDefaultPrinter(const QString &printerName);
bool printPages(const PreparedReport &report, const QString &printerName,
                QString *error = nullptr);

// The pages on a character grid, with the ESC/P codes for the pitch and the page length.
QByteArray dotMatrixText(const PreparedReport &report, const TextOptions &options);
// The grid alone, one QString per page (no control codes); for the screen and for checks.
QStringList textPages(const PreparedReport &report, const TextOptions &options);
bool writeText(const QByteArray &bytes, const QString &path, QString *error = nullptr);
// Sends the bytes untouched to the printer's queue (lp -o raw).
bool sendRaw(const QByteArray &bytes, const QString &printerName, QString *error = nullptr);

} // namespace report
