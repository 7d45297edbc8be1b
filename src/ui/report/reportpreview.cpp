/*
 * Shows a prepared report one page at a time as an image inside a scroll area, under a toolbar for
 * printing, saving, exporting, navigation and zoom. setPages stores the pages and options and goes
 * back to the first page. Each page or zoom change then runs applyFit, which turns the fit mode
 * into a zoom factor from the viewport size, and render, which draws the current page with
 * pageImage at screen DPI times zoom and refreshes the toolbar through updateState. Print, text
 * print and PDF results go to the status line, and a successful print emits printed, which
 * PreviewDialog may turn into accept.
 */
#include "ui/report/reportpreview.h"
#include "ui/prompts.h"
#include "ui/report/report.h"

#include <QAction>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {
// setZoom and applyFit clamp to these bounds, so zooming in step by step from 1.0 reaches exactly
// 8.0 on the tenth step, because 1.25^10 ≈ 9.3 is clamped.
constexpr double kMinZoom = 0.1;
constexpr double kMaxZoom = 8.0;
} // namespace

PreviewWidget::PreviewWidget(QWidget *parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ReportPreview"));
  setFocusPolicy(Qt::StrongFocus);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  m_toolbar = new QToolBar(this);
  m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Creates a toolbar action, connects its triggered signal to the given lambda and returns it.
  // SP_CustomBase marks an action with no icon, and an empty key sequence sets no shortcut.
  auto add = [&](const char *name, const QString &text, QStyle::StandardPixmap icon,
                 const QKeySequence &key, auto slot) {
    QAction *a = m_toolbar->addAction(text);
    if (icon != QStyle::SP_CustomBase)
      a->setIcon(style()->standardIcon(icon));
    a->setObjectName(QLatin1String(name));
    if (!key.isEmpty())
      a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  // Navigation shows its icons only (low priority); the rest shows its words.
  auto iconOnly = [](QAction *a, const QString &tip) {
    // In text-beside-icon mode a low-priority action shows its icon alone, so the tooltip carries
    // its name.
    a->setPriority(QAction::LowPriority);
    a->setToolTip(tip);
    return a;
  };
  const auto none = QStyle::SP_CustomBase;
  add("actPrint", QStringLiteral("Cetak"), QStyle::SP_DialogOkButton, QKeySequence::Print,
      [this] { print(); });
  // Kept so that updateState can show it only for dot-matrix reports.
  m_printText = add("actPrintText", QStringLiteral("Cetak Teks"), none, {}, [this] { printText(); });
  add("actSavePdf", QStringLiteral("Simpan PDF"), QStyle::SP_DialogSaveButton, QKeySequence::Save,
      [this] { saveAsPdfAsked(); });
  // Both export actions call the option's callback, when one is set, with the preview as the
  // dialog parent; updateState hides them when there is no callback.
  m_exportExcel = add("actExportExcel", QStringLiteral("Ekspor ke Excel\u2026"), none, {}, [this] {
    if (m_options.exportList)
      m_options.exportList(true, this);
  });
  m_exportCsv = add("actExportCsv", QStringLiteral("Ekspor ke CSV\u2026"), none, {}, [this] {
    if (m_options.exportList)
      m_options.exportList(false, this);
  });
  m_toolbar->addSeparator();
  m_first = iconOnly(add("actFirst", QStringLiteral("Awal"), QStyle::SP_MediaSkipBackward, {},
                         [this] { firstPage(); }),
                     QStringLiteral("Halaman pertama"));
  m_previous = iconOnly(add("actPrior", QStringLiteral("Sebelumnya"), QStyle::SP_MediaSeekBackward,
                            {}, [this] { previousPage(); }),
                        QStringLiteral("Halaman sebelumnya"));
  m_pageLabel = new QLabel(m_toolbar);
  m_pageLabel->setObjectName(QStringLiteral("lHalaman"));
  m_pageLabel->setAlignment(Qt::AlignCenter);
  // Sized for the widest expected "page / count" text plus 12 pixels, so the toolbar does not
  // shift as the numbers grow.
  m_pageLabel->setMinimumWidth(m_pageLabel->fontMetrics().horizontalAdvance(QStringLiteral("9999 / 9999")) + 12);
  m_toolbar->addWidget(m_pageLabel);
  m_next = iconOnly(add("actNext", QStringLiteral("Berikutnya"), QStyle::SP_MediaSeekForward, {},
                        [this] { nextPage(); }),
                    QStringLiteral("Halaman berikutnya"));
  m_last = iconOnly(add("actLast", QStringLiteral("Akhir"), QStyle::SP_MediaSkipForward, {},
                        [this] { lastPage(); }),
                    QStringLiteral("Halaman terakhir"));
  m_toolbar->addSeparator();
  add("actZoomOut", QStringLiteral("\u2212"), none, QKeySequence::ZoomOut, [this] { zoomOut(); })
      ->setToolTip(QStringLiteral("Perkecil"));
  add("actZoomIn", QStringLiteral("+"), none, QKeySequence::ZoomIn, [this] { zoomIn(); })
      ->setToolTip(QStringLiteral("Perbesar"));
  add("actWholePage", QStringLiteral("Satu Halaman"), none, {}, [this] { showWholePage(); });
  add("actPageWidth", QStringLiteral("Lebar Halaman"), none, {}, [this] { showPageWidth(); });
  m_toolbar->addSeparator();
  m_close = add("actClose", QStringLiteral("Tutup"), QStyle::SP_DialogCloseButton, {},
                [this] { Q_EMIT closeRequested(); });
  layout->addWidget(m_toolbar);

  // The scroll area does not resize the label, so render sizes it to the image; a page larger than
  // the viewport then gets scrollbars.
  m_view = new QLabel;
  m_view->setAlignment(Qt::AlignCenter);
  m_scroll = new QScrollArea(this);
  m_scroll->setObjectName(QStringLiteral("PreviewPages"));
  m_scroll->setAlignment(Qt::AlignCenter);
  m_scroll->setBackgroundRole(QPalette::Dark);
  m_scroll->setWidget(m_view);
  m_scroll->setWidgetResizable(false);
  layout->addWidget(m_scroll, 1);

  m_status = new QLabel(this);
  m_status->setObjectName(QStringLiteral("lStatus"));
  m_status->setContentsMargins(6, 2, 6, 2);
  layout->addWidget(m_status);

  // The default prompt suggests the report's name with ".pdf". Code that drives the widget without
  // a dialog can replace askPdfPath.
  askPdfPath = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Simpan PDF"),
                                        m_pages.name + QStringLiteral(".pdf"),
                                        QStringLiteral("PDF (*.pdf)"));
  };
  // Sets the toolbar state before any pages arrive: with no pages all four navigation actions are
  // disabled, and the text print and export actions are hidden.
  updateState();
}

void PreviewWidget::setPages(PreparedReport pages, const OutputOptions &options) {
  m_pages = std::move(pages);
  m_options = options;
  m_page = 0;
  // Only Actual leaves fit mode and starts at zoom 1.0, the page's real size. The fit modes take
  // their zoom from applyFit.
  m_fit = options.zoom == PreviewZoom::WholePage   ? Fit::WholePage
          : options.zoom == PreviewZoom::PageWidth ? Fit::PageWidth
                                                   : Fit::None;
  if (m_fit == Fit::None)
    m_zoom = 1.0;
  m_status->clear();
  // The fit runs before render so that the first image already has the fitted zoom.
  applyFit();
  render();
}

void PreviewWidget::setCurrentPage(int page) {
  if (pageCount() == 0)
    return;
  // Out-of-range requests are clamped, so previousPage on the first page and nextPage on the last
  // page stop at the check below. A page is still drawn when no image exists yet.
  page = std::clamp(page, 0, pageCount() - 1);
  if (page == m_page && !m_image.isNull())
    return;
  m_page = page;
  // Pages may differ in size, so the fit is worked out again for the new page.
  applyFit();
  render();
}

void PreviewWidget::setZoom(double zoom) {
  // An explicit zoom leaves fit mode, so later resizes keep this zoom.
  m_fit = Fit::None;
  m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
  render();
}

void PreviewWidget::zoomIn() { setZoom(m_zoom * 1.25); }
void PreviewWidget::zoomOut() { setZoom(m_zoom / 1.25); }

void PreviewWidget::showWholePage() {
  m_fit = Fit::WholePage;
  applyFit();
  render();
}

void PreviewWidget::showPageWidth() {
  m_fit = Fit::PageWidth;
  applyFit();
  render();
}

// Screen pixels per inch used for the preview, never below 72.
double PreviewWidget::screenDpi() const { return std::max(72, logicalDpiX()); }

void PreviewWidget::applyFit() {
  if (m_fit == Fit::None || pageCount() == 0)
    return;
  // Page size in screen pixels at zoom 1. For example, a 210 mm width at 96 dpi is 210 * 96 / 25.4
  // ≈ 793.7 px.
  const QSizeF page = m_pages.pages[size_t(m_page)].size * screenDpi() / 25.4;
  // The room is the viewport less 16 pixels each way. A viewport that is not laid out yet leaves
  // no room, and the zoom stays as it was.
  const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
  if (room.width() <= 0 || room.height() <= 0)
    return;
  // Page width fits the width alone; whole page takes the smaller of the two ratios. For example,
  // a room of 984×600 for a 793.7×1122.5 px page gives a width zoom of 1.24 and a whole-page zoom
  // of 0.53.
  const double width = room.width() / page.width();
  const double whole = std::min(width, room.height() / page.height());
  m_zoom = std::clamp(m_fit == Fit::WholePage ? whole : width, kMinZoom, kMaxZoom);
}

void PreviewWidget::render() {
  if (pageCount() == 0) {
    m_image = QImage();
    m_view->clear();
  } else {
    // Drawing at screen DPI times zoom makes the image's pixel size equal to the page at that
    // zoom.
    m_image = pageImage(m_pages.pages[size_t(m_page)], screenDpi() * m_zoom);
    m_view->setPixmap(QPixmap::fromImage(m_image));
    m_view->resize(m_image.size());
  }
  updateState();
}

void PreviewWidget::updateState() {
  const int n = pageCount();
  // Page numbers are shown from 1. With no pages the label is empty, and the comparisons below
  // disable all four navigation actions because m_page is 0.
  m_pageLabel->setText(n ? QStringLiteral("%1 / %2").arg(m_page + 1).arg(n) : QString());
  m_first->setEnabled(m_page > 0);
  m_previous->setEnabled(m_page > 0);
  m_next->setEnabled(m_page + 1 < n);
  m_last->setEnabled(m_page + 1 < n);
  m_printText->setVisible(m_options.dotMatrix);
  m_close->setVisible(m_options.previewCloseButton);
  m_exportExcel->setVisible(bool(m_options.exportList));
  m_exportCsv->setVisible(bool(m_options.exportList));
}

void PreviewWidget::report(const QString &message) { m_status->setText(message); }

QString PreviewWidget::statusText() const { return m_status->text(); }

bool PreviewWidget::print() {
  QString error;
  return sentToPrinter(printPages(m_pages, m_options.printerName, &error), error);
}

// Sends the ESC/P character grid, unchanged, to the printer's queue instead of drawing the pages.
bool PreviewWidget::printText() {
  QString error;
  return sentToPrinter(
      sendRaw(dotMatrixText(m_pages, m_options.text), m_options.printerName, &error), error);
}

bool PreviewWidget::sentToPrinter(bool sent, const QString &error) {
  if (!sent) {
    report(error);
    return false;
  }
  // The status names the printer as configured, which may be "Default".
  report(QStringLiteral("Dicetak ke %1").arg(m_options.printerName));
  Q_EMIT printed();
  return true;
}

bool PreviewWidget::saveAsPdf(const QString &path) {
  QString error;
  if (!writePdf(m_pages, path, &error)) {
    report(error);
    return false;
  }
  report(QStringLiteral("Disimpan: %1").arg(path));
  return true;
}

bool PreviewWidget::saveAsPdfAsked() {
  const QString path = askPdfPath ? askPdfPath() : QString();
  // A cancelled prompt gives an empty path, which returns false and leaves the status line
  // unchanged.
  return !path.isEmpty() && saveAsPdf(path);
}

void PreviewWidget::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  // The scroll area takes its new size after this widget's (a dialog showing lays out its
  // children in turn): the page is fitted once the layout has settled.
  QTimer::singleShot(0, this, [this] {
    // The image is redrawn only when the fitted zoom changed by more than 0.001, so a resize that
    // keeps the zoom causes no new render.
    if (m_fit != Fit::None && pageCount() > 0) {
      const double before = m_zoom;
      applyFit();
      if (std::abs(before - m_zoom) > 0.001)
        render();
    }
  });
}

// The page keys, Home, End and plus/minus call the same methods as the toolbar. Any other key goes
// to QWidget, which passes it on to the parent.
void PreviewWidget::keyPressEvent(QKeyEvent *event) {
  switch (event->key()) {
  case Qt::Key_PageDown:
    nextPage();
    break;
  case Qt::Key_PageUp:
    previousPage();
    break;
  case Qt::Key_Home:
    firstPage();
    break;
  case Qt::Key_End:
    lastPage();
    break;
  case Qt::Key_Plus:
    zoomIn();
    break;
  case Qt::Key_Minus:
    zoomOut();
    break;
  default:
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
}

PreviewDialog::PreviewDialog(QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("FPreview"));
  setWindowTitle(QStringLiteral("Preview"));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_preview = new PreviewWidget(this);
  layout->addWidget(m_preview);
  // The close action rejects the dialog. A successful print accepts it, but only when the options
  // ask to close after printing.
  connect(m_preview, &PreviewWidget::closeRequested, this, &QDialog::reject);
  connect(m_preview, &PreviewWidget::printed, this, [this] {
    if (m_preview->options().closePreviewAfterPrint)
      accept();
  });
  resize(1000, 720);
}

bool showPreview(PreparedReport pages, const OutputOptions &options, QWidget *parent) {
  PreviewDialog dialog(parent);
  if (!pages.name.isEmpty())
    dialog.setWindowTitle(QStringLiteral("Preview - %1").arg(pages.name));
  // The pages are set before the dialog runs, so the first image exists when it shows; the
  // deferred fit in resizeEvent then adjusts the zoom to the real size.
  dialog.preview().setPages(std::move(pages), options);
  ui::runModal(dialog);
  // Returns true whatever way the dialog was closed.
  return true;
}

bool showPreview(const Report &report, QWidget *parent, QString *error) {
  PreparedReport pages;
  // A report that fails to prepare returns false with the reason in error, and no window opens.
  return report.prepare(pages, error) && showPreview(std::move(pages), report.output(), parent);
}

} // namespace report
