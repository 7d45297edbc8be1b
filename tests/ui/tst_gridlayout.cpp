/*
 * Tests saving and restoring a list's column layout in its .ini file, and storing and loading the
 * view's own properties in a separate file. An EditRepository filled once holds number and check
 * properties and two styles, which restores look up by name. Each test uses files named after its
 * own test function and removes them before and after it runs. layoutOf flattens every band and
 * column attribute into text, so a restored view can be compared with the view that was saved in a
 * single comparison.
 */
#include "common/inifile.h"
#include "gridsamples.h"
#include "scriptedprompts.h"
#include "ui/editproperties.h"
#include "ui/gridlayout.h"
#include "ui/gridview.h"

#include <QFile>
#include <QTest>

using namespace ui;

// A list's layout files: the column layout (.ini) saved and restored, its defaults and what it
// ignores, and the view's own stored properties (.cx).
class TestGridLayout : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> items;
  std::unique_ptr<db::DataSource> ds;
  // Looked up by name when a layout or properties file names a kind or style.
  EditRepository repo;
  NumberProperties *ExCalc = nullptr;
  GridStyle *groupStyle = nullptr;
  // Base name of the layout and properties files for the running test.
  QString list;

  // The three bands have no columns; restoreGridLayout adds columns from the dataset.
  std::unique_ptr<GridView> bandedView() {
    auto v = std::make_unique<GridView>(QStringLiteral("GD"), ds.get());
    v->setBanded(true);
    v->addBand(QStringLiteral("Satu"));
    v->addBand(QStringLiteral("Dua"));
    v->addBand(QStringLiteral("Tiga"));
    return v;
  }
  // One line per band and per column, in view order; equal text for two views means every listed
  // attribute matches, including order.
  static QString layoutOf(const GridView &v) {
    QStringList out;
    for (int b = 0; b < v.bandCount(); ++b)
      out << QStringLiteral("band %1 %2 %3")
                 .arg(b)
                 .arg(v.band(b)->caption())
                 .arg(v.band(b)->isVisible());
    for (const GridColumn *c : v.columns())
      out << QStringLiteral("%1 vis%2 w%3 min%4 '%5' band%6 col%7 row%8 lines%9")
                     .arg(c->fieldName())
                     .arg(c->isVisible())
                     .arg(c->width())
                     .arg(c->minWidth())
                     .arg(c->caption())
                     .arg(c->bandIndex())
                     .arg(c->colIndex())
                     .arg(c->rowIndex())
                     .arg(c->lineCount()) +
                 QStringLiteral(" align%1 sort%2/%3 group%4 foot%5'%6' gfoot%7 grp%8 jenis'%9'")
                     .arg(c->headerAlignment())
                     .arg(c->sortIndex())
                     .arg(c->sortOrderCode())
                     .arg(c->groupIndex())
                     .arg(c->footerKindCode())
                     .arg(c->footerFormat())
                     .arg(c->groupFooterKindCode())
                     .arg(c->groupKindCode())
                     .arg(c->repositoryItemName()) +
                 QStringLiteral(" find%1 auto%2 op%3 best%4 dt%5")
                     .arg(c->filteringWithFindPanel())
                     .arg(c->autoWidthSizable())
                     .arg(c->filterRowOperatorCode())
                     .arg(c->bestFitMaxWidth())
                     .arg(c->dateTimeGrouping());
    return out.join(u'\n');
  }

private Q_SLOTS:
  void initTestCase() {
    samples::installSettings();
    // Kept as pointers so tests can compare what a restore assigns with the objects held by the
    // repository.
    ExCalc = repo.add(new NumberProperties(QStringLiteral("ExCalc"), QStringLiteral("#,.##")));
    repo.add(new CheckProperties(QStringLiteral("ExCek")));
    groupStyle = repo.add(new GridStyle(QStringLiteral("StyleGroup")));
    repo.add(new GridStyle(QStringLiteral("StyleHeader")));
  }
  void init() {
    items = samples::shopItems();
    items->field(QStringLiteral("nama")).setDisplayLabel(QStringLiteral("Nama Barang"));
    ds = std::make_unique<db::DataSource>(QStringLiteral("dsView"), items.get());
    // The test function name makes the file unique per test, so a file left by one test cannot
    // feed another.
    list = QStringLiteral("TESTLAYOUT") + QString::fromLatin1(QTest::currentTestFunction());
    QFile::remove(gridLayoutFile(list));
    QFile::remove(gridPropertiesFile(list));
  }
  void cleanup() {
    QFile::remove(gridLayoutFile(list));
    QFile::remove(gridPropertiesFile(list));
  }

  void aBandedLayoutComesBackAsSaved() {
    auto v = bandedView();
    // With no file yet, the restore fills the view with one column per dataset field.
    restoreGridLayout(&repo, v.get(), list); // the columns of the dataset, no file yet
    v->band(1)->setCaption(QStringLiteral("Harga dan Stok"));
    v->band(2)->setVisible(false);
    v->setGroupStyle(groupStyle);
    v->setGroupByBox(true);
    v->setFooterVisible(true);
    GridColumn *kode = v->columnByFieldName(QStringLiteral("kode"));
    GridColumn *nama = v->columnByFieldName(QStringLiteral("nama"));
    GridColumn *merk = v->columnByFieldName(QStringLiteral("merk"));
    GridColumn *harga = v->columnByFieldName(QStringLiteral("harga"));
    GridColumn *stok = v->columnByFieldName(QStringLiteral("stok"));
    v->columnByFieldName(QStringLiteral("id"))->setVisible(false);
    // Moving harga to the front must survive the round trip, as the later check on the first
    // column shows.
    v->moveColumn(harga, 0);
    harga->setBandIndex(1);
    stok->setBandIndex(1);
    stok->setColIndex(0);
    harga->setColIndex(1);
    merk->setBandIndex(2);
    merk->setRowIndex(1);
    merk->setLineCount(2);
    kode->setMinWidth(30);
    kode->setWidth(95);
    kode->setBestFitMaxWidth(200);
    nama->setCaption(QStringLiteral("Nama"));
    nama->setHeaderAlignment(GridColumn::AlignLeft);
    nama->setFilteringWithFindPanel(false);
    nama->setFilterRowOperatorCode(int(FilterOperator::BeginsWith));
    nama->setAutoWidthSizable(false);
    harga->setProperties(ExCalc);
    harga->setFooterSummary(SummaryKind::Sum, QStringLiteral("#,.##"));
    harga->setGroupFooterSummary(SummaryKind::Sum, QStringLiteral("#,.##"));
    stok->setGroupSummary(SummaryKind::Count);
    v->sortBy(kode, GridColumn::Descending);
    v->groupBy(merk, 0);
    // Snapshot taken before saving, to compare with a fresh view restored from the same file.
    const QString before = layoutOf(*v);
    saveGridLayout(v.get(), list);

    auto again = bandedView();
    // The restore into a fresh three-band view must rebuild columns, band placement, sorting,
    // grouping, summaries and the edit kind.
    restoreGridLayout(&repo, again.get(), list);
    QCOMPARE(layoutOf(*again), before);
    QCOMPARE(again->columns().first()->fieldName(), QStringLiteral("harga"));
    QCOMPARE(again->groupStyle(), groupStyle);
    QVERIFY(again->groupByBox() && again->footerVisible());
    QCOMPARE(again->groupedColumns().first()->fieldName(), QStringLiteral("merk"));
    // The footer summary is recomputed over the dataset and shown with the stored "#,.##" pattern,
    // dots grouping thousands.
    QCOMPARE(again->footerText(again->columnByFieldName(QStringLiteral("harga"))),
             QStringLiteral("1.547.500,5"));
  }

  void onlyTheGroupStyleIsTakenBack() {
    auto v = bandedView();
    restoreGridLayout(&repo, v.get(), list);
    v->setGroupStyle(groupStyle);
    v->setHeaderStyle(repo.findStyle(QStringLiteral("StyleHeader")));
    saveGridLayout(v.get(), list);
    IniFile ini(gridLayoutFile(list));
    // The header style name is written to the file even though the restore does not take it back.
    QCOMPARE(ini.readString(QStringLiteral("GridStyle"), QStringLiteral("Header"), QString()),
             QStringLiteral("StyleHeader"));
    // The "-" default tells a missing key from a written empty one; the footer key is present but
    // empty.
    QCOMPARE(
        ini.readString(QStringLiteral("GridStyle"), QStringLiteral("Footer"), QStringLiteral("-")),
        QString());
    auto again = bandedView();
    restoreGridLayout(&repo, again.get(), list);
    QCOMPARE(again->groupStyle(), groupStyle);
    // Only the group style is assigned on restore, so the header style stays unset.
    QCOMPARE(again->headerStyle(), nullptr);
  }

  void withoutAFileEveryFieldShowsWithTheDefaults() {
    // Hidden at the field level, which the restored column must follow.
    items->field(QStringLiteral("aktif")).setVisible(false);
    GridView v(QStringLiteral("GD"), ds.get());
    // A column added before the restore is replaced by the one built from the field.
    v.addColumn(QStringLiteral("kode"), QStringLiteral("lama")); // replaced
    restoreGridLayout(&repo, &v, list);
    // One column for each of the seven fields, with width 60, centred header, the field's display
    // label and a "contains" filter.
    QCOMPARE(v.columnCount(), 7);
    for (const GridColumn *c : v.columns()) {
      QCOMPARE(c->width(), 60);
      QCOMPARE(c->headerAlignment(), int(GridColumn::AlignCenter));
      QCOMPARE(c->caption(), items->field(c->fieldName()).displayLabel());
      QCOMPARE(c->filterRowOperator(), FilterOperator::Contains);
    }
    QCOMPARE(v.columnByFieldName(QStringLiteral("nama"))->caption(), QStringLiteral("Nama Barang"));
    QVERIFY(
        !v.columnByFieldName(QStringLiteral("aktif"))->isVisible()); // a field the dataset hides
    QVERIFY(!v.groupByBox());
  }

  void aNewFieldGetsTheDefaultsAndAnUnknownSectionIsIgnored() {
    // A layout written before the dataset had `stok`, with a section for a field it no longer has.
    IniFile ini(gridLayoutFile(list));
    const QStringList fields{QStringLiteral("id"),    QStringLiteral("kode"),
                             QStringLiteral("nama"),  QStringLiteral("merk"),
                             QStringLiteral("harga"), QStringLiteral("aktif")};
    for (int i = 0; i < fields.size(); ++i) {
      // The stored order is the field order reversed: id at 5 down to aktif at 0, each with width
      // 111.
      ini.writeInteger(fields[i], QStringLiteral("index"), fields.size() - 1 - i); // reversed
      ini.writeInteger(fields[i], QStringLiteral("width"), 111);
    }
    // A section for a field the dataset lacks, which must not create a column.
    ini.writeString(QStringLiteral("HILANG"), QStringLiteral("tittle"), QStringLiteral("Hilang"));
    ini.writeInteger(QStringLiteral("HILANG"), QStringLiteral("index"), 0);
    // Keys read in any case.
    ini.writeInteger(QStringLiteral("harga"), QStringLiteral("footerkind"), 4);
    ini.writeString(QStringLiteral("harga"), QStringLiteral("JENIS"), QStringLiteral("ExCalc"));
    // A kind the repository does not hold leaves the column with no properties, so the default
    // editor is used.
    ini.writeString(QStringLiteral("kode"), QStringLiteral("Jenis"), QStringLiteral("ExTidakAda"));
    ini.save();
    GridView v(QStringLiteral("GD"), ds.get());
    restoreGridLayout(&repo, &v, list);
    QStringList order;
    for (const GridColumn *c : v.columns())
      order << c->fieldName();
    // stok takes its field position (5) among the stored indexes: beside id, stored at 5.
    QCOMPARE(order, (QStringList{"aktif", "harga", "merk", "nama", "kode", "id", "stok"}));
    GridColumn *stok = v.columnByFieldName(QStringLiteral("stok"));
    // stok had no section, so it gets the default width and stays visible.
    QCOMPARE(stok->width(), 60);
    QVERIFY(stok->isVisible());
    QCOMPARE(v.columnByFieldName(QStringLiteral("kode"))->width(), 111);
    QCOMPARE(v.columnByFieldName(QStringLiteral("harga"))->footerSummary().kind,
             SummaryKind::Count);
    QCOMPARE(v.columnByFieldName(QStringLiteral("harga"))->properties(), ExCalc);
    QCOMPARE(v.columnByFieldName(QStringLiteral("kode"))->properties(),
             nullptr); // unknown kind: default editor
    QVERIFY(!v.columnByFieldName(QStringLiteral("HILANG")));
  }

  void aViewWithoutDataIsLeftAlone() {
    ScriptedPrompts prompts;
    // One view has no DataSource and the other a DataSource with no dataset; each restore only
    // shows its prompt and leaves the view as it was.
    GridView noSource(QStringLiteral("GD"));
    noSource.addColumn(QStringLiteral("x"));
    restoreGridLayout(&repo, &noSource, list);
    db::DataSource empty(QStringLiteral("dsKosong"));
    GridView noDataset(QStringLiteral("GD2"), &empty);
    restoreGridLayout(&repo, &noDataset, list);
    QCOMPARE(prompts.texts(), (QStringList{QStringLiteral("Datasource Not set"),
                                           QStringLiteral("Dataset Not set")}));
    QCOMPARE(noSource.columnCount(), 1);
  }

  void theStoredPropertiesComeBack() {
    auto v = bandedView();
    v->band(0)->setFixedLeft(true);
    v->band(2)->setCaption(QStringLiteral("Ketiga"));
    v->setFindPanelVisible(true);
    v->setFindPanelHint(QStringLiteral("Pencarian cepat masuk sini..."));
    v->setFilterRowVisible(true);
    v->setFilterRowHint(QStringLiteral("Filter data di sini..."));
    v->setNavigatorVisible(true);
    v->setNavigatorButtons((1 << GridView::NavFirst) | (1 << GridView::NavRefresh));
    v->setInsertingAllowed(false);
    v->setAlwaysExpandGroups(true);
    v->setRowHeight(24);
    v->setGroupStyle(groupStyle);
    // Written to the properties file, not to the .ini layout.
    storeGridProperties(v.get(), gridPropertiesFile(list));

    // A plain view with no bands; banding and the three bands must come from the file.
    GridView again(QStringLiteral("GD"), ds.get());
    // The repository resolves the stored group style name back to the same object.
    QVERIFY(loadGridProperties(&again, gridPropertiesFile(list), &repo));
    QVERIFY(again.isBanded() && again.findPanelVisible() && again.filterRowVisible() &&
            again.navigatorVisible());
    QCOMPARE(again.findPanelHint(), QStringLiteral("Pencarian cepat masuk sini..."));
    QCOMPARE(again.filterRowHint(), QStringLiteral("Filter data di sini..."));
    QCOMPARE(again.navigatorButtons(), v->navigatorButtons());
    QVERIFY(!again.insertingAllowed() && again.alwaysExpandGroups());
    QCOMPARE(again.rowHeight(), 24);
    QCOMPARE(again.bandCount(), 3);
    QVERIFY(again.band(0)->fixedLeft());
    QCOMPARE(again.band(2)->caption(), QStringLiteral("Ketiga"));
    QCOMPARE(again.groupStyle(), groupStyle);

    GridView untouched(QStringLiteral("GD3"), ds.get());
    // A missing file returns false and leaves the view untouched.
    QVERIFY(!loadGridProperties(&untouched, gridPropertiesFile(list + QStringLiteral("X"))));
    QFile damaged(gridPropertiesFile(list));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("{ rusak");
    damaged.close();
    // A file that cannot be parsed throws SettingsFileError rather than returning false.
    QVERIFY_THROWS_EXCEPTION(SettingsFileError,
                             loadGridProperties(&untouched, gridPropertiesFile(list)));
  }
};

QTEST_MAIN(TestGridLayout)
#include "tst_gridlayout.moc"
