// The print preview: the prepared pages on screen, not editable, with page navigation, zoom,
// whole page and page width, print (to the report's printer), print as text (dot-matrix forms)
// and save as PDF. The widget can sit inside a window (the daily cash report shows its preview
// in place); PreviewDialog shows it as a modal window.
#pragma once
#include "ui/report/reportoutput.h"
#include "ui/report/reportpages.h"

#include <QDialog>
#include <QWidget>
#include <functional>

class QAction;
class QLabel;
class QScrollArea;
class QToolBar;

namespace report {

class Report;

class PreviewWidget : public QWidget {
  Q_OBJECT
public:
  explicit PreviewWidget(QWidget *parent = nullptr);

  void setPages(PreparedReport pages, const OutputOptions &options);
  const PreparedReport &pages() const { return m_pages; }
  const OutputOptions &options() const { return m_options; }

  int pageCount() const { return m_pages.pageCount(); }
  int currentPage() const { return m_page; } // from 0
  void setCurrentPage(int page);
  void firstPage() { setCurrentPage(0); }
  void previousPage() { setCurrentPage(m_page - 1); }
  void nextPage() { setCurrentPage(m_page + 1); }
  void lastPage() { setCurrentPage(pageCount() - 1); }

  // 1.0 shows the page at its real size on the screen.
  double zoom() const { return m_zoom; }
  void setZoom(double zoom);
  void zoomIn();
  void zoomOut();
  void showWholePage();
  void showPageWidth();

  // Each returns false and shows why in the preview's status line.
  bool print();
  bool printText();
  bool saveAsPdf(const QString &path);
  // Asks for the file (askPdfPath) and saves; false when the operator cancels.
  bool saveAsPdfAsked();
  std::function<QString()> askPdfPath; // defaults to a save-file dialog

  QString statusText() const;
  QImage currentImage() const { return m_image; }

Q_SIGNALS:
  void printed();
  void closeRequested();

protected:
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;

private:
  enum class Fit { None, WholePage, PageWidth };
  void applyFit();
  void render();
  void updateState();
  void report(const QString &message);
  // Reports how a print went and tells the window when it was sent.
  bool sentToPrinter(bool sent, const QString &error);
  double screenDpi() const;

  PreparedReport m_pages;
  OutputOptions m_options;
  int m_page = 0;
  double m_zoom = 1.0;
  Fit m_fit = Fit::PageWidth;
  QImage m_image;
  QToolBar *m_toolbar;
  QScrollArea *m_scroll;
  QLabel *m_view;
  QLabel *m_pageLabel;
  QLabel *m_status;
  QAction *m_first, *m_previous, *m_next, *m_last, *m_printText, *m_close;
  QAction *m_exportExcel, *m_exportCsv;
};

class PreviewDialog : public QDialog {
  Q_OBJECT
public:
  explicit PreviewDialog(QWidget *parent = nullptr);
  PreviewWidget &preview() { return *m_preview; }

private:
  PreviewWidget *m_preview;
};

// Prepares the report and shows its preview modally (through ui::runModal, which tests
// replace). A broken template shows nothing and returns false with the reason.
bool showPreview(const Report &report, QWidget *parent = nullptr, QString *error = nullptr);
bool showPreview(PreparedReport pages, const OutputOptions &options, QWidget *parent = nullptr);

} // namespace report
