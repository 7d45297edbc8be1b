// The print preview driven without a blocking exec(): pages, zoom, saving, and printing on a
// machine without a printer.
#include "reportsamples.h"
#include "ui/prompts.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace report;

class ReportPreviewTest : public QObject {
  Q_OBJECT

  static QAction *action(QWidget &w, const char *name) {
    QAction *a = w.findChild<QAction *>(QLatin1String(name));
    if (!a)
      qFatal("no action %s", name);
    return a;
  }

  // Shares of the page's pixels that are not white: the page is drawn, not blank.
  static double inked(const QImage &image) {
    int dark = 0;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2)
        dark += qGray(image.pixel(x, y)) < 128;
    return double(dark) / ((image.width() / 2) * (image.height() / 2));
  }

  void prepare(Report &rep, samples::InvoiceData &data) {
    samples::declareInvoice(rep);
    data.bindTo(rep);
    rep.setText("PERUSAHAAN", "TOKO SUMBER REJEKI");
  }

private Q_SLOTS:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia)); }
  void cleanup() { ui::setModalRunner(nullptr); }

  // An amount wider than its box prints whole in a smaller font, never with its leading digits
  // cut at the box's edge.
  void anAmountWiderThanItsBoxPrintsWhole() {
    report::PlacedPage page;
    page.size = QSizeF(80, 24);
    const auto amount = [&page](const QRectF &rect) {
      report::PlacedItem item;
      item.rect = rect;
      item.text = QStringLiteral("30.000.000.247.360 ");
      item.font = QFont(QStringLiteral("DejaVu Sans Mono"), 10);
      item.alignment = Qt::AlignRight | Qt::AlignTop;
      item.wordWrap = false;
      page.items.push_back(item);
    };
    amount(QRectF(2, 2, 76, 8));  // room to spare
    amount(QRectF(2, 12, 19, 8)); // the width of an invoice's total column
    constexpr double dpi = 300;
    const QImage image = report::pageImage(page, dpi);
    // The ink inside a box, in pixels.
    const auto ink = [&image](const QRectF &mm) {
      const QRect box(QPoint(int(mm.left() * dpi / 25.4), int(mm.top() * dpi / 25.4)),
                      QPoint(int(mm.right() * dpi / 25.4), int(mm.bottom() * dpi / 25.4)));
      QRect found;
      for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
          if (qGray(image.pixel(x, y)) < 128)
            found |= QRect(x, y, 1, 1);
      return std::make_pair(box, found);
    };
    const auto [wideBox, wide] = ink(QRectF(2, 2, 76, 8));
    const auto [narrowBox, narrow] = ink(QRectF(2, 12, 19, 8));
    QVERIFY(!wide.isEmpty() && !narrow.isEmpty());
    QVERIFY2(narrow.height() < wide.height(), "the narrow box prints a smaller font");
    QVERIFY2(narrow.left() > narrowBox.left() + 1, "the first digit is inside the box");
    QVERIFY(narrow.right() < narrowBox.right());
  }

  void pagesAndZoom() {
    Report rep("rep");
    samples::InvoiceData data(20);
    prepare(rep, data);
    PreviewDialog dialog;
    dialog.resize(900, 650);
    dialog.show(); // offscreen: sizes are real, nothing blocks
    PreviewWidget &preview = dialog.preview();
    preview.setPages(rep.prepare(), rep.output());
    QCOMPARE(preview.pageCount(), 2);
    QCOMPARE(preview.findChild<QLabel *>("lHalaman")->text(), QString("1 / 2"));
    QVERIFY(!action(preview, "actPrior")->isEnabled());
    QVERIFY(action(preview, "actPrintText")->isVisible()); // a dot-matrix form

    // The invoice opens showing the whole page.
    const QSize room = preview.findChild<QScrollArea *>("PreviewPages")->viewport()->size();
    QVERIFY(preview.currentImage().width() <= room.width());
    QVERIFY(preview.currentImage().height() <= room.height());
    QVERIFY(inked(preview.currentImage()) > 0.005);

    action(preview, "actNext")->trigger();
    QCOMPARE(preview.currentPage(), 1);
    QVERIFY(!action(preview, "actNext")->isEnabled());
    QTest::keyClick(&preview, Qt::Key_Home);
    QCOMPARE(preview.currentPage(), 0);
    QTest::keyClick(&preview, Qt::Key_End);
    QCOMPARE(preview.currentPage(), 1);
    preview.nextPage(); // past the end stays on the last page
    QCOMPARE(preview.currentPage(), 1);

    const int whole = preview.currentImage().width();
    action(preview, "actZoomIn")->trigger();
    QVERIFY(preview.currentImage().width() > whole);
    action(preview, "actPageWidth")->trigger();
    QVERIFY(std::abs(preview.currentImage().width() - (room.width() - 16)) <= 2);
    preview.setZoom(1.0);
    // Real size: 208 mm at the screen's resolution.
    QCOMPARE(preview.currentImage().width(), int(std::lround(208 * preview.logicalDpiX() / 25.4)));

    // TOKORIA_REPORT_KEEP keeps a picture of the preview to look at.
    const QString keep = qEnvironmentVariable("TOKORIA_REPORT_KEEP");
    if (!keep.isEmpty()) {
      preview.showWholePage();
      preview.firstPage();
      QCoreApplication::processEvents(); // the toolbar lays out its shown actions
      dialog.grab().save(keep + "/preview.png");
    }
  }

  // showPreview gives the pages before the dialog shows: the page fits the room it gets then.
  void aPreviewFilledBeforeItShowsFitsOnceShown() {
    Report rep("rep");
    samples::InvoiceData data(3);
    prepare(rep, data);
    PreviewDialog dialog;
    PreviewWidget &preview = dialog.preview();
    preview.setPages(rep.prepare(), rep.output());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QSize room = preview.findChild<QScrollArea *>("PreviewPages")->viewport()->size();
    QTRY_VERIFY(preview.currentImage().width() >= room.width() - 16 - 2 ||
                preview.currentImage().height() >= room.height() - 16 - 2);
  }

  void printingWithoutAPrinterSaysWhy() {
    Report rep("rep");
    samples::InvoiceData data(3);
    prepare(rep, data);
    rep.output().printerName = "EPSON-LX310";
    rep.output().closePreviewAfterPrint = true;
    PreviewDialog dialog;
    dialog.preview().setPages(rep.prepare(), rep.output());
    QSignalSpy printed(&dialog.preview(), &PreviewWidget::printed);
    QSignalSpy finished(&dialog, &QDialog::finished);
    action(dialog.preview(), "actPrint")->trigger();
    QCOMPARE(printed.count(), 0);
    QCOMPARE(finished.count(), 0); // the preview stays open on a failure
    QCOMPARE(dialog.preview().statusText(), QString("Printer \"EPSON-LX310\" tidak ditemukan"));
    action(dialog.preview(), "actPrintText")->trigger();
    QCOMPARE(printed.count(), 0);
    QVERIFY(!dialog.preview().statusText().isEmpty());
  }

  void savingAsPdfWritesThePreviewedPages() {
    Report rep("rep");
    samples::InvoiceData data(20);
    prepare(rep, data);
    QTemporaryDir dir;
    PreviewWidget preview;
    preview.setPages(rep.prepare(), rep.output());
    const QString path = dir.filePath("faktur.pdf");
    preview.askPdfPath = [&] { return path; };
    action(preview, "actSavePdf")->trigger();
    const QStringList pages = samples::pdfPages(path);
    QCOMPARE(pages.size(), 2);
    QVERIFY(pages[1].contains("BRG020"));
    preview.askPdfPath = [] { return QString(); }; // cancelled: nothing written, no message
    QFile::remove(path);
    QVERIFY(!preview.saveAsPdfAsked());
    QVERIFY(!QFile::exists(path));
  }

  void showPreviewRunsThroughTheRunner() {
    Report rep("Repdo");
    samples::InvoiceData data(3);
    prepare(rep, data);
    rep.output().previewCloseButton = false; // the delivery order's preview has none
    int shown = 0, pages = 0;
    bool closeButton = true;
    QString title;
    ui::setModalRunner([&](QDialog &dialog) {
      ++shown;
      auto &preview = dynamic_cast<PreviewDialog &>(dialog).preview();
      pages = preview.pageCount();
      closeButton = action(preview, "actClose")->isVisible();
      title = dialog.windowTitle();
      return int(QDialog::Accepted);
    });
    QString error;
    QVERIFY(showPreview(rep, nullptr, &error));
    QCOMPARE(shown, 1);
    QCOMPARE(pages, 1);
    QVERIFY(!closeButton);
    QVERIFY(title.contains("Repdo"));
    // A broken template shows no preview and says why.
    rep.setText("PERUSAHAAN", "[DSDATAT.\"TIDAKADA\"]");
    QVERIFY(!showPreview(rep, nullptr, &error));
    QCOMPARE(shown, 1);
    QVERIFY(error.contains("TIDAKADA"));
  }
};

QTEST_MAIN(ReportPreviewTest)
#include "tst_reportpreview.moc"
