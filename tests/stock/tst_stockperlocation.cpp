/*
 * Drives TFBLOKASI, whose tab tabsemua lists the stok dataset: one column per active location,
 * captioned with the location's code, plus the price-level columns. Its tab tablokasi lists
 * stoklokasi for the single location chosen in ELOKASI. The helpers open the window, switch tab
 * and refresh, look up a cell by item code, and collect the visible captions. Tests change
 * location 2's code and locations' active flags. cleanup restores every location to active and
 * location 2 to GUDANG.
 */
#include "scriptedprompts.h"
#include "stockfixture.h"

#include "dataservices/windowregistry.h"
#include "stock/UBSTOKLOKASI.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/report/reportoutput.h"
#include "ui/report/reportpreview.h"

#include <QDialog>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

// Stock per location: every item's stock at every active location side by side (whatever the
// locations' codes hold), the stock of one location, the price levels' names, and printing.
class TestStockPerLocation : public QObject {
  Q_OBJECT
  StockFixture f;

  TFBLOKASI *open() {
    windows::window(QStringLiteral("TFBLOKASI"))();
    QCoreApplication::processEvents();
    return qobject_cast<TFBLOKASI *>(f.current());
  }
  // A switch of tab alone does not load the list. The refresh button has to be clicked.
  TFBLOKASI *allStock() {
    TFBLOKASI *w = open();
    w->P1->setCurrentWidget(w->tabsemua);
    w->btrefresh->click();
    return w;
  }
  // A missing item gives the string "no row", so it cannot be mistaken for a stock of 0.
  static QVariant cell(db::Dataset &ds, const QString &code, const QString &column) {
    if (!ds.locate(QStringLiteral("kode"), code))
      return QStringLiteral("no row");
    return ds.value(column);
  }
  static QStringList captions(ui::GridView *view) {
    QStringList c;
    for (ui::GridColumn *column : view->visibleColumns())
      c << column->caption();
    return c;
  }

private Q_SLOTS:
  void initTestCase() { f.start(); }
  void cleanup() {
    f.closeWindows();
    f.value(QStringLiteral("update lokasi set aktif = 1; update lokasi set kode = 'GUDANG' "
                           "where id = 2"));
  }
  void cleanupTestCase() { f.finish(); }

  void everyLocationSideBySide_data() {
    QTest::addColumn<QString>("code");
    QTest::newRow("plain") << "GUDANG";
    // The code holds a double quote, a backtick and a single quote, so the column built from it
    // must survive each kind of quoting.
    QTest::newRow("quotes of every kind") << "GU\"D`A'NG";
  }
  void everyLocationSideBySide() {
    QFETCH(QString, code);
    ScriptedPrompts prompts;
    // The copy keeps code unchanged for the later lookups. Only the copy has its single quotes
    // doubled for the SQL literal.
    QString quoted = code;
    f.value(QStringLiteral("update lokasi set kode = '%1' where id = 2")
                .arg(quoted.replace(u'\'', QStringLiteral("''"))));
    f.setStock(QStringLiteral("SP0088"), TOKO, 19);
    f.setStock(QStringLiteral("SP0088"), GUDANG, 40);
    // Zero stock still gives CABANG a cell, holding 0.
    f.setStock(QStringLiteral("SP0088"), CABANG, 0);
    TFBLOKASI *w = allStock();
    QVERIFY(prompts.texts().isEmpty());
    QCOMPARE(cell(*w->stok, QStringLiteral("SP0088"), QStringLiteral("TOKO")).toDouble(), 19.0);
    QCOMPARE(cell(*w->stok, QStringLiteral("SP0088"), code).toDouble(), 40.0);
    QCOMPARE(cell(*w->stok, QStringLiteral("SP0088"), QStringLiteral("CABANG")).toDouble(), 0.0);
    const QStringList shown = captions(w->GStokView);
    QVERIFY2(shown.contains(code) && shown.contains(QStringLiteral("TOKO")),
             qPrintable(shown.join(u',')));
    // Price levels 1 to 5 each show a column captioned with the data module's name for that level.
    for (int level = 1; level <= 5; ++level)
      QVERIFY2(shown.contains(f.dm->priceLevelName(level)), qPrintable(shown.join(u',')));
  }

  // With no active location there is nothing side by side: an empty list, not an error.
  void noActiveLocationGivesAnEmptyList() {
    ScriptedPrompts prompts;
    f.value(QStringLiteral("update lokasi set aktif = 0"));
    TFBLOKASI *w = allStock();
    QVERIFY(prompts.texts().isEmpty());
    QVERIFY(!w->stok->isActive());
    QCOMPARE(w->GStokView->visibleColumns().size(), 0);
  }

  // One location: the items with stock there, none with none or less; the list offers every
  // location.
  void theStockOfOneLocation() {
    ScriptedPrompts prompts;
    // Location 3 is made inactive first, so the one-location list is checked with an inactive
    // location present.
    f.value(QStringLiteral("update lokasi set aktif = 0 where id = 3"));
    f.setStock(QStringLiteral("SP0001"), CABANG, 5);
    f.setStock(QStringLiteral("SP0004"), CABANG, 0);
    f.setStock(QStringLiteral("SP0005"), CABANG, -2);
    TFBLOKASI *w = open();
    // The window opens on the one-location tab, with its location lookup enabled.
    QCOMPARE(w->P1->currentWidget(), w->tablokasi);
    QVERIFY(w->ELOKASI->isEnabled());
    w->ELOKASI->setEditValue(CABANG);
    w->btrefresh->click();
    // Only positive stock lists: 5 shows, while 0 and −2 give no row.
    QCOMPARE(cell(*w->stoklokasi, QStringLiteral("SP0001"), QStringLiteral("stok")).toDouble(),
             5.0);
    QCOMPARE(cell(*w->stoklokasi, QStringLiteral("SP0004"), QStringLiteral("stok")),
             QVariant(QStringLiteral("no row")));
    QCOMPARE(cell(*w->stoklokasi, QStringLiteral("SP0005"), QStringLiteral("stok")),
             QVariant(QStringLiteral("no row")));
    w->P1->setCurrentWidget(w->tabsemua);
    QVERIFY(!w->ELOKASI->isEnabled());
    QVERIFY(prompts.texts().isEmpty());
  }

  void printingCarriesTheShopAndTheCaption() {
    ScriptedPrompts prompts;
    QTemporaryDir dir;
    QString text;
    // Every modal dialog is taken for a print preview. Its pages are turned into text, and the
    // dialog is accepted.
    ScriptedModal modal([&](QDialog &d) {
      const QString path = dir.filePath(QStringLiteral("stock.pdf"));
      auto &preview = static_cast<report::PreviewDialog &>(d).preview();
      if (!report::writePdf(preview.pages(), path))
        qFatal("no PDF written");
      QProcess p;
      p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
      p.waitForFinished(30000);
      text = QString::fromUtf8(p.readAllStandardOutput());
      return int(QDialog::Accepted);
    });
    // The company name set on the data module is expected in the printed header.
    f.dm->EPerusahaan->setText(QStringLiteral("Tokoria Motor"));
    TFBLOKASI *w = allStock();
    w->BtCetak->click();
    QVERIFY2(text.contains(QLatin1String("Tokoria Motor")) &&
                 text.contains(QLatin1String("Stok Per Lokasi")) &&
                 text.contains(QLatin1String("SP0088")) && text.contains(QLatin1String("GUDANG")),
             qPrintable(text.left(2000)));
  }
};

QTEST_MAIN(TestStockPerLocation)
#include "tst_stockperlocation.moc"
