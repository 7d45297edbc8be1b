/*
 * Tests filterViewByText and filterViewByValue on a GridView over the six-row shop-item dataset.
 * init gives the view five columns, with harga tagged NotSearched and stok Hidden, so text is
 * matched only against kode, nama and merk in their display order. As the filter-tree test shows,
 * the text becomes an And of one Or group per word, each item a LIKE '%word%' on one searched
 * column, and only the view's rows are filtered, never the dataset. Other tests follow the filter
 * through edits, appends, removals and rows copied in.
 */
#include "gridsamples.h"
#include "ui/gridview.h"
#include "ui/wordfilter.h"

#include <QTest>

using namespace ui;

// The word filter of the search popup and lookup lists, and the value filter of the trade lines.
class TestWordFilter : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> items;
  std::unique_ptr<GridView> view;

  // Reads the kode cell of each shown row in view order, so expected lists must keep dataset
  // order.
  QStringList shownCodes() const {
    QStringList out;
    for (int r = 0; r < view->rowCount(); ++r)
      out << view->cellText(r, view->columnByFieldName(QStringLiteral("kode")));
    return out;
  }

private Q_SLOTS:
  void initTestCase() { samples::installSettings(); }

  void init() {
    items = samples::shopItems();
    view = std::make_unique<GridView>(QStringLiteral("GSTOK"));
    view->setDataset(items.get());
    view->addColumn(QStringLiteral("kode"), QStringLiteral("Kode"));
    view->addColumn(QStringLiteral("nama"), QStringLiteral("Nama"));
    view->addColumn(QStringLiteral("merk"), QStringLiteral("Merk"));
    view->addColumn(QStringLiteral("harga"), QStringLiteral("Harga"), NotSearched);
    view->addColumn(QStringLiteral("stok"), QStringLiteral("Stok"), Hidden);
  }

  void wordsMustEachOccurInSomeSearchedColumn_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");
    // Dataset order; expected whenever the filter is cleared.
    const QStringList all{"BN-01", "BN-02", "KC-01", "KB-01", "LP-01", "KC-02"};
    // Matching is by substring in any searched column, so the KC rows match "ban" as well.
    QTest::newRow("one word, any column, any case")
        << "ban" << QStringList{"BN-01", "BN-02", "KC-01", "KC-02"};
    QTest::newRow("two words in one column") << "BAN motor" << QStringList{"BN-01", "BN-02"};
    QTest::newRow("two words in different columns") << "kecap bango" << QStringList{"KC-01"};
    // Both words must match: "kec" drops the BN rows.
    QTest::newRow("several spaces are one separator")
        << "  ban    kec " << QStringList{"KC-01", "KC-02"};
    QTest::newRow("a word in the code") << "kb-0" << QStringList{"KB-01"};
    // The text occurs only in a column left out of the search, so no row matches.
    QTest::newRow("a tagged column is never searched") << "35000" << QStringList{};
    QTest::newRow("a hidden column is never searched") << "40" << QStringList{};
    QTest::newRow("no row has it") << "oli" << QStringList{};
    QTest::newRow("spaces only clear the filter") << "    " << all;
    QTest::newRow("nothing clears the filter") << "" << all;
  }
  void wordsMustEachOccurInSomeSearchedColumn() {
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    // An earlier filter is set first, so each row shows the new text replaces it rather than
    // narrowing it.
    filterViewByText(view.get(), QStringLiteral("lampu")); // a filter before, to be replaced
    filterViewByText(view.get(), text);
    QCOMPARE(shownCodes(), codes);
    // The filter is active only when the text has a non-space character.
    QCOMPARE(view->filter().isActive(), !text.trimmed().isEmpty());
    QCOMPARE(currentSearchView(), view.get());
  }

  void theFilterIsOneGroupPerWordOverTheSearchedColumns() {
    filterViewByText(view.get(), QStringLiteral("ban motor"));
    const FilterGroup &root = view->filter().root();
    QCOMPARE(root.boolOperator(), BoolOperator::And);
    QCOMPARE(root.count(), 2);
    // Group 1 belongs to "motor"; its items follow column order kode, nama, merk, so item 2 is
    // merk.
    const FilterGroup *second = root.groupAt(1);
    QCOMPARE(second->boolOperator(), BoolOperator::Or);
    QCOMPARE(second->count(), 3);
    QCOMPARE(second->itemAt(2)->fieldName, QStringLiteral("merk"));
    QCOMPARE(second->itemAt(2)->op, FilterOperator::Like);
    QCOMPARE(second->itemAt(2)->value.toString(), QStringLiteral("%motor%"));
    QCOMPARE(root.text(),
             QStringLiteral("(kode LIKE '%ban%' OR nama LIKE '%ban%' OR merk LIKE '%ban%') AND "
                            "(kode LIKE '%motor%' OR nama LIKE '%motor%' OR merk LIKE '%motor%')"));
  }

  void columnsFollowTheirDisplayOrderAndVisibility() {
    // The brand moved first and the name hidden: only code and brand are searched.
    view->moveColumn(view->columnByFieldName(QStringLiteral("merk")), 0);
    view->columnByFieldName(QStringLiteral("nama"))->setVisible(false);
    filterViewByText(view.get(), QStringLiteral("motor"));
    QCOMPARE(shownCodes(), QStringList{});
    const FilterGroup *g = view->filter().root().groupAt(0);
    QCOMPARE(g->count(), 2);
    QCOMPARE(g->itemAt(0)->fieldName, QStringLiteral("merk"));
  }

  void theDatasetItselfIsNeverFiltered() {
    filterViewByText(view.get(), QStringLiteral("kecap"));
    // The view shows two records while the dataset keeps all six and is not filtered.
    QCOMPARE(view->recordCount(), 2);
    QCOMPARE(items->rowCount(), 6);
    QVERIFY(!items->isFiltered());
  }

  void changedTextsAreSearchedAsTheyNowStand() {
    filterViewByText(view.get(), QStringLiteral("oli"));
    QCOMPARE(view->recordCount(), 0);
    items->locate(QStringLiteral("kode"), QStringLiteral("LP-01"));
    items->edit();
    items->setValue(QStringLiteral("nama"), QStringLiteral("Oli Mesin 1 L"));
    items->post();
    // The edited name is searched as it now reads, and in any case.
    filterViewByText(view.get(), QStringLiteral("OLI"));
    QCOMPARE(shownCodes(), QStringList{"LP-01"});
  }

  void theFilterFollowsRowsThatComeGoAndAreReadAgain() {
    filterViewByText(view.get(), QStringLiteral("kecap"));
    // The appended row joins the active "kecap" filter without it being applied again.
    items->append();
    items->setValue(QStringLiteral("kode"), QStringLiteral("KC-03"));
    items->setValue(QStringLiteral("nama"), QStringLiteral("Kecap Ikan"));
    items->post();
    QCOMPARE(shownCodes(), (QStringList{"KC-01", "KC-02", "KC-03"}));
    items->first();
    // first() moved to BN-01, so this removes that row.
    items->remove(); // BN-01: every row after it moves up
    filterViewByText(view.get(), QStringLiteral("ban"));
    QCOMPARE(shownCodes(), (QStringList{"BN-02", "KC-01", "KC-02"}));
    // Rows read anew (here: copied in) are filtered as they now are.
    auto others = samples::items({{7, "OL-01", "Oli Mesin", "Federal", 1, 1, "1"},
                                  {8, "BN-09", "Ban Dalam Sepeda", "IRC", 1, 1, "1"}});
    // Copying replaces the rows, and the "ban" filter still set keeps only BN-09.
    items->copyFrom(*others);
    QCOMPARE(shownCodes(), QStringList{QStringLiteral("BN-09")});
  }

  void aValueFilterHidesRowsOnceTheyAreWritten() {
    // Keeps rows whose stok is not 0, which drops KC-02.
    QVERIFY(filterViewByValue(view.get(), QStringLiteral("stok"), 0, FilterOperator::NotEqual));
    QCOMPARE(shownCodes(), (QStringList{"BN-01", "BN-02", "KC-01", "KB-01", "LP-01"}));
    // A row set to 0 stays while it is edited and goes when it is written.
    items->locate(QStringLiteral("kode"), QStringLiteral("BN-02"));
    items->edit();
    items->setValue(QStringLiteral("stok"), 0);
    // The edited row stays shown until post writes it.
    QCOMPARE(view->recordCount(), 5);
    items->post();
    QCOMPARE(shownCodes(), (QStringList{"BN-01", "KC-01", "KB-01", "LP-01"}));
    // A new row shows at once, before it has a value.
    items->append();
    // An appended row shows at the end at once and goes again on cancel.
    QCOMPARE(view->recordCount(), 5);
    QCOMPARE(view->recordAt(view->rowCount() - 1), items->currentRow());
    items->cancel();
    QCOMPARE(view->recordCount(), 4);
  }
};

QTEST_MAIN(TestWordFilter)
#include "tst_wordfilter.moc"
