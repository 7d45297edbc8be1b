/*
 * Checks how a GridView turns a sample dataset of six shop items into display rows. init builds a
 * fresh dataset and a view with six columns before each test, and it keeps pointers to the columns
 * the tests read. column() flattens one column over every display row and writes group rows as
 * their bracketed group text. Each test then changes the find text, grouping, sorting, bands or
 * editor properties, and it compares texts, counts or row kinds.
 */
#include "gridsamples.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/gridviewmodel.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace ui;

// What a grid view makes of its dataset's rows: summaries with their patterns, groups, order,
// bands, row numbers and the texts of lookup and check columns.
class TestGridView : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> items;
  std::unique_ptr<GridView> view;
  GridColumn *kode = nullptr, *merk = nullptr, *harga = nullptr, *stok = nullptr, *aktif = nullptr;

  // A group row has no cell for c, so its group text is shown in brackets instead. This lets one
  // list compare group rows and records in order. Group footer rows go through cellText.
  QStringList column(GridColumn *c) const {
    QStringList out;
    for (int r = 0; r < view->rowCount(); ++r)
      out << (view->rowKind(r) == GridView::RowKind::Group
                  ? QStringLiteral("[") + view->groupText(r) + u']'
                  : view->cellText(r, c));
    return out;
  }

private Q_SLOTS:
  void initTestCase() { samples::installSettings(); }

  void init() {
    items = samples::shopItems();
    view = std::make_unique<GridView>(QStringLiteral("GD"));
    view->setDataset(items.get());
    kode = view->addColumn(QStringLiteral("kode"), QStringLiteral("Kode"));
    view->addColumn(QStringLiteral("nama"), QStringLiteral("Nama"));
    merk = view->addColumn(QStringLiteral("merk"), QStringLiteral("Merk"));
    harga = view->addColumn(QStringLiteral("harga"), QStringLiteral("Harga"));
    stok = view->addColumn(QStringLiteral("stok"), QStringLiteral("Stok"));
    aktif = view->addColumn(QStringLiteral("aktif"), QStringLiteral("Aktif"));
  }

  void theModelIsAProperTableModel() {
    // The tester watches every model signal and index while the steps below filter, group, expand,
    // append and remove. Any inconsistency fails the test through QtTest.
    QAbstractItemModelTester tester(view->model(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    view->setFindText(QStringLiteral("ban"));
    view->groupBy(merk, 0);
    view->expandAllGroups(true);
    // Appending while grouped and removing after ungrouping covers row inserts and removals in
    // both shapes of the model.
    items->append();
    items->setValue(QStringLiteral("kode"), QStringLiteral("ZZ"));
    items->post();
    view->clearGrouping();
    items->last();
    items->remove();
  }

  // kind is the integer passed to GridColumn::summaryKind: 0 none, 1 sum, 2 minimum, 3 maximum, 4
  // count and 5 average, as the row names show.
  void footerSummariesFollowTheirKindsAndPatterns_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("text");
    // The output uses '.' for thousands and ',' for decimals. "#,.##" keeps up to two decimals, so
    // the sum of prices shows as 1.547.500,5.
    QTest::newRow("sum") << 1 << "#,.##"
                         << "1.547.500,5";
    // With no decimal places the half rounds up, giving 1.547.501.
    QTest::newRow("sum, whole numbers") << 1 << "#,."
                                        << "1.547.501";
    QTest::newRow("minimum") << 2 << "#,0.00"
                             << "9.000,00";
    // Quoted text in a pattern is copied as is.
    QTest::newRow("maximum with words") << 3 << "\"Maks \"#,0"
                                        << "Maks 1.250.000";
    // An empty pattern still shows the count of six rows.
    QTest::newRow("count") << 4 << ""
                           << "6";
    // The average is 1547500.5 / 6 = 257916.75, shown with up to two decimals.
    QTest::newRow("average") << 5 << "#,0.##"
                             << "257.916,75";
    // Kind none shows empty text whatever the pattern.
    QTest::newRow("none") << 0 << "#,0"
                          << "";
  }
  void footerSummariesFollowTheirKindsAndPatterns() {
    QFETCH(int, kind);
    QFETCH(QString, format);
    QFETCH(QString, text);
    harga->setFooterSummary(GridColumn::summaryKind(kind), format);
    QCOMPARE(view->footerText(harga), text);
  }

  void footerSummariesCountOnlyTheRowsShownAndFollowEdits() {
    stok->setFooterSummary(SummaryKind::Sum, QStringLiteral("#,0"));
    // The sum of stok over all six rows is 84. After the find text "kecap" only the two kecap rows
    // count, giving 40.
    QCOMPARE(view->footerText(stok), QStringLiteral("84"));
    view->setFindText(QStringLiteral("kecap"));
    QCOMPARE(view->footerText(stok), QStringLiteral("40"));
    items->locate(QStringLiteral("kode"), QStringLiteral("KC-01"));
    items->edit();
    // The footer changes before post. A sum of 1000 with KC-01 at 1000 means KC-01 alone held the
    // 40, and cancel restores that.
    items->setValue(QStringLiteral("stok"), 1000);
    QCOMPARE(view->footerText(stok), QStringLiteral("1.000")); // the row being edited counts
    items->cancel();
    QCOMPARE(view->footerText(stok), QStringLiteral("40"));
  }

  void groupsShowTheirRowsAndSummaries() {
    // A seventh item under IRC with stok 8.
    items->append();
    items->setValue(QStringLiteral("kode"), QStringLiteral("BN-03"));
    items->setValue(QStringLiteral("merk"), QStringLiteral("IRC"));
    items->setValue(QStringLiteral("stok"), 8);
    items->post();
    // The group row summary has no pattern, while the group footer uses "#,0".
    stok->setGroupSummary(SummaryKind::Sum, QString());
    stok->setGroupFooterSummary(SummaryKind::Sum, QStringLiteral("#,0"));
    view->groupBy(merk, 0);
    // Collapsed until opened, in order of the group value.
    QCOMPARE(column(kode).size(), 6);
    // A group row reads "caption : value" followed by its group summary in parentheses. ABC Ban's
    // stok total is 0.
    QCOMPARE(column(kode).first(), QStringLiteral("[Merk : ABC Ban  (Stok Total = 0)]"));
    view->setAlwaysExpandGroups(true);
    const QStringList rows = column(kode);
    // Expanded, each group is its group row, its records and a group footer row, and the footer
    // row gives an empty kode text.
    QCOMPARE(rows.mid(0, 3), (QStringList{"[Merk : ABC Ban  (Stok Total = 0)]", "KC-02", ""}));
    const int irc = int(rows.indexOf(QStringLiteral("[Merk : IRC  (Stok Total = 20)]")));
    QVERIFY(irc > 0);
    // IRC's records keep dataset order, and its footer sits three rows below the group row:
    // BN-01's 12 plus the new 8 makes 20.
    QCOMPARE(rows.mid(irc + 1, 2), (QStringList{"BN-01", "BN-03"}));
    QCOMPARE(view->rowKind(irc + 3), GridView::RowKind::GroupFooter);
    QCOMPARE(view->groupFooterText(irc + 3, stok), QStringLiteral("20"));
    // recordCount counts records, not display rows, so it is seven after the append.
    QCOMPARE(view->recordCount(), 7);
  }

  void groupsKeepTheirExpandedStateAcrossChanges() {
    view->groupBy(merk, 0);
    // Only Bango is expanded, so the six group rows plus its one record make seven.
    const int bango = int(column(kode).indexOf(QStringLiteral("[Merk : Bango]")));
    view->setGroupExpanded(bango, true);
    QCOMPARE(view->rowCount(), 7);
    QCOMPARE(view->cellText(bango + 1, kode), QStringLiteral("KC-01"));
    items->refresh(); // the rows are read again; the open group stays open
    QCOMPARE(view->rowCount(), 7);
    QVERIFY(view->isGroupExpanded(bango));
  }

  void sortingOrdersTheRowsByValueNotByText() {
    view->sortBy(harga, GridColumn::Descending);
    QCOMPARE(column(kode), (QStringList{"KB-01", "BN-02", "LP-01", "BN-01", "KC-01", "KC-02"}));
    view->sortBy(merk, GridColumn::Ascending); // any case: "ABC Ban" before "Bango" before "IRC"
    QCOMPARE(column(merk).mid(0, 3), (QStringList{"ABC Ban", "Bango", "Eterna"}));
    view->clearSorting();
    // Without sorting, the rows return to dataset order, which starts with BN-01. The dataset
    // itself still holds six rows.
    QCOMPARE(column(kode).first(), QStringLiteral("BN-01"));
    QCOMPARE(items->rowCount(), 6);
  }

  void bandedColumnsShowBandByBandAndJoinTheBandTheyAreMovedInto() {
    // Each band takes the columns added after it, so kode and nama join the first band and harga
    // and stok the second.
    view->clearColumns();
    view->setBanded(true);
    view->addBand(QStringLiteral("Informasi Barang"));
    kode = view->addColumn(QStringLiteral("kode"));
    view->addColumn(QStringLiteral("nama"));
    view->addBand(QStringLiteral("Jumlah"));
    harga = view->addColumn(QStringLiteral("harga"));
    stok = view->addColumn(QStringLiteral("stok"));
    auto names = [this] {
      QStringList out;
      for (const GridColumn *c : view->visibleColumns())
        out << c->fieldName();
      return out;
    };
    QCOMPARE(names(), (QStringList{"kode", "nama", "harga", "stok"}));
    // Moving band 1 to position 0 moves its columns with it.
    view->moveBand(1, 0);
    QCOMPARE(names(), (QStringList{"harga", "stok", "kode", "nama"}));
    view->moveVisibleColumn(0, 4); // harga dragged to the end: into the other band
    QCOMPARE(names(), (QStringList{"stok", "kode", "nama", "harga"}));
    // Crossing into the other band changes harga's band index, because the visible order follows
    // the bands first.
    QCOMPARE(harga->bandIndex(), kode->bandIndex());
    // band(1) by now holds kode, nama and harga, so hiding it leaves only stok.
    view->band(1)->setVisible(false);
    QCOMPARE(names(), (QStringList{"stok"}));
  }

  void rowNumbersCountTheRowsAsShown() {
    // The row number column goes first among the visible columns and takes neither focus nor
    // edits. It numbers display rows after filtering, so the two rows found get 1 and 2.
    GridColumn *no = view->addRowNumberColumn();
    QCOMPARE(view->visibleColumns().first(), no);
    QCOMPARE(no->caption(), QStringLiteral("No"));
    QVERIFY(!no->isFocusable() && !no->isEditable());
    view->setFindText(QStringLiteral("kecap"));
    QCOMPARE(column(no), (QStringList{"1", "2"}));
    QCOMPARE(column(kode), (QStringList{"KC-01", "KC-02"}));
  }

  void editorKindsGiveTheTextsOfLookupsImageCombosAndChecks() {
    // A second dataset serves as the lookup's list, keyed by the integer ID.
    auto brands = std::make_unique<db::Dataset>(nullptr, QStringLiteral("MERK"));
    brands->addField(QStringLiteral("ID"), db::FieldType::Integer);
    brands->addField(QStringLiteral("NAMA"), db::FieldType::String, 30);
    brands->open();
    for (const auto &[id, name] :
         std::vector<std::pair<int, const char *>>{{12, "Dua Belas"}, {35000, "Tiga Lima"}}) {
      brands->append();
      brands->setValue(QStringLiteral("ID"), id);
      brands->setValue(QStringLiteral("NAMA"), QString::fromUtf8(name));
      brands->post();
    }
    LookupProperties lookup(QStringLiteral("ExMerk"), brands.get(), QStringLiteral("ID"),
                            {QStringLiteral("NAMA")});
    // The image combo maps the value 12 to its text, and the first row's stok is 12.
    ImageComboProperties combo(QStringLiteral("ExTipe"), {{12, QStringLiteral("Dua belas buah")}});
    CheckProperties check(QStringLiteral("ExCek"));
    harga->setProperties(&lookup);
    QCOMPARE(view->cellText(0, harga), QStringLiteral("Tiga Lima")); // 35000.00 finds the key 35000
    stok->setProperties(&combo);
    QCOMPARE(view->cellText(0, stok), QStringLiteral("Dua belas buah"));
    aktif->setProperties(&check);
    // With a check editor, column 5 (aktif) gives a check state: row 3 is unchecked and row 0 is
    // checked.
    QCOMPARE(view->model()->index(3, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    QCOMPARE(view->model()->index(0, 5).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // The lookup follows its list: a renamed brand shows at once.
    brands->last();
    brands->edit();
    brands->setValue(QStringLiteral("NAMA"), QStringLiteral("Baru"));
    brands->post();
    QCOMPARE(view->cellText(0, harga), QStringLiteral("Baru"));
    // A search finds what the cell shows, not the key behind it.
    view->setFindText(QStringLiteral("baru"));
    QCOMPARE(view->recordCount(), 1);
  }

  void aGridOverOneHundredThousandRowsReadsThemInPlace() {
    auto big = std::make_unique<db::Dataset>(nullptr, QStringLiteral("BESAR"));
    big->addField(QStringLiteral("n"), db::FieldType::Integer);
    big->open();
    for (int i = 0; i < 100000; ++i) {
      big->append();
      big->setValue(QStringLiteral("n"), i);
      big->post();
    }
    GridView v(QStringLiteral("GBesar"));
    v.setDataset(big.get());
    GridColumn *n = v.addColumn(QStringLiteral("n"));
    QCOMPARE(v.rowCount(), 100000);
    QCOMPARE(v.recordAt(99999), 99999); // no index of its own while unfiltered and unsorted
    // Sorting descending shows 99999 in display row 0 and moves record 0 to row 99999.
    v.sortBy(n, GridColumn::Descending);
    QCOMPARE(v.cellText(0, n), QStringLiteral("99999"));
    QCOMPARE(v.rowOfRecord(0), 99999);
  }
};

QTEST_MAIN(TestGridView)
#include "tst_gridview.moc"
