/*
 * Tests showSearchPopup and showSearchPopupWithSource on the six-row shop-item dataset shown
 * through the view GSTOK. ScriptedModal is handed each dialog instead of a modal run, so each test
 * can drive the TFXCari window by keys or mouse and then return its result; its dialogs() lists
 * what it was handed. init rebuilds the dataset, data source and view before every test and
 * installs a key handler that only counts calls. Tests check the value chosen, the window state
 * captured inside the runner, and the view as it is left afterwards.
 */
#include "gridsamples.h"
#include "scriptedprompts.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/ucxcari.h"

#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace ui;

// The search window: a single match returns at once, Esc leaves the caller's value alone, the
// keys of the window, and the view afterwards has its data source and handlers back.
class TestSearchPopup : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> items;
  std::unique_ptr<db::DataSource> dsBarang;
  std::unique_ptr<GridView> GSTOK;
  // Counts calls to GSTOK's own onKeyDown; it must stay 0 while the window handles keys and reach
  // 1 when the handler is called directly.
  int ownKeys = 0;

  // Unchecked static_cast: every dialog the runner receives in these tests is assumed to be the
  // search window.
  static TFXCari &window(QDialog &d) { return static_cast<TFXCari &>(d); }

private Q_SLOTS:
  void initTestCase() { samples::installSettings(); }

  void init() {
    items = samples::shopItems();
    dsBarang = std::make_unique<db::DataSource>(QStringLiteral("dsBarang"), items.get());
    GSTOK = std::make_unique<GridView>(QStringLiteral("GSTOK"), dsBarang.get());
    GSTOK->addColumn(QStringLiteral("kode"), QStringLiteral("Kode"));
    GSTOK->addColumn(QStringLiteral("nama"), QStringLiteral("Nama"));
    GSTOK->addColumn(QStringLiteral("merk"), QStringLiteral("Merk"));
    // harga is tagged NotSearched, so typed text is not matched against it.
    GSTOK->addColumn(QStringLiteral("harga"), QStringLiteral("Harga"), NotSearched);
    ownKeys = 0;
    GSTOK->onKeyDown = [this](GridKey &) { ++ownKeys; };
  }

  void aSingleMatchIsChosenWithoutTheWindow() {
    // The runner rejects anything it gets, yet the call must succeed with no dialog shown: "kabel"
    // matches one row only, so KB-01 is returned directly.
    ScriptedModal modal([](QDialog &) { return int(QDialog::Rejected); });
    QVariant kode;
    QVERIFY(showSearchPopup(GSTOK.get(), QStringLiteral("KODE"), QStringLiteral("KODE,NAMA,MERK"),
                            QStringLiteral("kabel"), kode));
    QCOMPARE(kode.toString(), QStringLiteral("KB-01"));
    QVERIFY(modal.dialogs().isEmpty());
  }

  void escLeavesTheValueAsItWas_data() {
    QTest::addColumn<bool>("inGrid");
    QTest::newRow("in the search field") << false;
    QTest::newRow("in the grid") << true;
  }
  void escLeavesTheValueAsItWas() {
    QFETCH(bool, inGrid);
    int shownRows = -1;
    QString title, text = QStringLiteral("-");
    ScriptedModal modal([&](QDialog &d) {
      TFXCari &w = window(d);
      shownRows = w.cxg1->view()->rowCount();
      title = w.windowTitle();
      text = w.Ecari->text();
      QTest::keyClick(inGrid ? static_cast<QWidget *>(w.cxg1->table()) : w.Ecari, Qt::Key_Escape);
      // Esc has already set the dialog's result, so returning it makes showSearchPopup report a
      // cancel and leave kode as "tetap".
      return d.result();
    });
    QVariant kode(QStringLiteral("tetap"));
    // With no search columns and no text the window still opens and lists all six rows.
    QVERIFY(!showSearchPopup(GSTOK.get(), QStringLiteral("KODE"), QString(), QString(), kode));
    QCOMPARE(kode.toString(), QStringLiteral("tetap"));
    QCOMPARE(shownRows, 6); // no text: every row
    QCOMPARE(title, QStringLiteral("Pencarian"));
    QCOMPARE(text, QString());
    QCOMPARE(modal.dialogs(), QStringList{QStringLiteral("FXCari")});
  }

  void theKeysOfTheWindow() {
    QString caption;
    bool upReturned = false, downToGrid = false;
    int typed = -1, entered = -1;
    ScriptedModal modal([&](QDialog &d) {
      TFXCari &w = window(d);
      w.show();
      QTest::keyClicks(w.Ecari, QStringLiteral("kecap"));
      // Typing alone leaves all six records; only Return narrows "kecap" to two.
      typed = w.cxg1->view()->recordCount(); // only Enter filters
      QTest::keyClick(w.Ecari, Qt::Key_Return);
      entered = w.cxg1->view()->recordCount();
      QTest::keyClick(w.Ecari, Qt::Key_Down);
      // Lets the queued focus change run before hasFocus is read.
      QTest::qWait(1);
      downToGrid = w.cxg1->table()->hasFocus();
      QTest::keyClick(w.cxg1->table(), Qt::Key_Up); // on the first row: back to the search field
      upReturned = w.Ecari->hasFocus();
      // Row 1 is the second filtered row; F2 puts its code, KC-02, in the title, and Return then
      // chooses it.
      w.cxg1->focusCell(1, nullptr);
      QTest::keyClick(w.cxg1->table(), Qt::Key_F2);
      caption = w.windowTitle();
      QTest::keyClick(w.cxg1->table(), Qt::Key_Return);
      return d.result();
    });
    QVariant kode;
    QVERIFY(showSearchPopup(GSTOK.get(), QStringLiteral("KODE"), QStringLiteral("KODE"), QString(),
                            kode));
    QCOMPARE(typed, 6);
    QCOMPARE(entered, 2);
    QVERIFY(downToGrid);
    QVERIFY(upReturned);
    QCOMPARE(caption, QStringLiteral("KC-02"));
    QCOMPARE(kode.toString(), QStringLiteral("KC-02"));
    QCOMPARE(ownKeys, 0); // the caller's handler saw none of the window's keys
  }

  void aDoubleClickChooses() {
    bool exposed = false;
    ScriptedModal modal([&](QDialog &d) {
      TFXCari &w = window(d);
      w.resize(800, 400);
      w.show();
      exposed = QTest::qWaitForWindowExposed(&w);
      QTableView *t = w.cxg1->table();
      // Row 2, column 1 is the third row's name cell; choosing it yields id 3.
      const QRect cell = t->visualRect(t->model()->index(2, 1));
      QTest::mouseClick(t->viewport(), Qt::LeftButton, {},
                        cell.center()); // the first click of a double click
      QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, cell.center());
      return d.result();
    });
    QVariant id;
    QVERIFY(showSearchPopup(GSTOK.get(), QStringLiteral("id"), QString(), QString(), id));
    QVERIFY(exposed);
    QCOMPARE(id.toInt(), 3); // a field the view has no column for
  }

  void theViewGetsItsSourceAndHandlersBack() {
    auto others = samples::items(
        {{9, "OT-1", "Lain", "X", 1, 1, "1"}, {10, "OT-2", "Lain juga", "X", 1, 1, "1"}},
        QStringLiteral("LAIN"));
    db::DataSource dsLain(QStringLiteral("dsLain"), others.get());
    int rowsShown = 0;
    ScriptedModal modal([&](QDialog &d) {
      rowsShown = window(d).cxg1->view()->rowCount();
      window(d).cxg1->focusCell(1, nullptr);
      return int(QDialog::Accepted);
    });
    QVariant kode;
    // The window lists dsLain's two rows instead of the view's own; focusing row 1 chooses OT-2.
    QVERIFY(showSearchPopupWithSource(GSTOK.get(), QStringLiteral("KODE"), QString(),
                                      QStringLiteral("lain"), kode, &dsLain));
    QCOMPARE(rowsShown, 2);
    QCOMPARE(kode.toString(), QStringLiteral("OT-2"));
    // After the popup the view has its own data source and dataset again, its key handler still
    // counts, and no double-click handler is left behind.
    QCOMPARE(GSTOK->dataSource(), dsBarang.get());
    QCOMPARE(GSTOK->dataset(), items.get());
    GridKey k;
    GSTOK->onKeyDown(k);
    QCOMPARE(ownKeys, 1);
    QVERIFY(!GSTOK->onCellDblClick);
    // The filter stays as the search left it.
    QVERIFY(GSTOK->filter().isActive());
  }
};

QTEST_MAIN(TestSearchPopup)
#include "tst_searchpopup.moc"
