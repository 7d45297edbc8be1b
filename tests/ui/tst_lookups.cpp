/*
 * Exercises lookup edits that write a key into a detail dataset and show a text taken from a list.
 * init uses the shop items as the list in GridView GBarang, with a hidden id column. It adds a
 * GridLookupProperties that keys on id, shows kode and asks for a 1000 by 500 popup. A one-row
 * DETAIL dataset sits behind the DataSource the edits bind to. The window is shown and exposed
 * before each test, since popup widths are checked against the screen. cleanup releases the window
 * before the data source and datasets.
 */
#include "gridsamples.h"
#include "scriptedprompts.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/wordfilter.h"

#include <QLineEdit>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace ui;

// Lookups: the typed words filter the open list, the marks of an open and a closed list, picking
// and typing a value, narrowing to a parent's value, and which edits count as drop-downs.
class TestLookups : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> items; // the list
  std::unique_ptr<db::Dataset> lines; // what the edits write to
  std::unique_ptr<db::DataSource> dsLines;
  GridView *GBarang = nullptr;
  GridLookupProperties *ExBarangKode = nullptr;
  std::unique_ptr<QWidget> window;

  // Builds an open in-memory dataset. Fields whose name starts with "ID" in any case are integers,
  // and the rest are 40-character strings. Each row's values go to the fields by position, and the
  // cursor is left on the first row.
  static std::unique_ptr<db::Dataset> memory(const QString &name, const QStringList &fields,
                                             const QList<QVariantList> &rows) {
    auto ds = std::make_unique<db::Dataset>(nullptr, name);
    for (const QString &f : fields)
      ds->addField(f,
                   f.startsWith(QLatin1String("ID"), Qt::CaseInsensitive) ? db::FieldType::Integer
                                                                          : db::FieldType::String,
                   40);
    ds->open();
    for (const QVariantList &r : rows) {
      ds->append();
      for (int i = 0; i < r.size(); ++i)
        ds->field(i).setValue(r[i]);
      ds->post();
    }
    ds->first();
    return ds;
  }

  // Reads kode from each display row of GBarang, so the result reflects whatever filter the list
  // has at the moment.
  QStringList listCodes() const {
    QStringList out;
    for (int r = 0; r < GBarang->rowCount(); ++r)
      out << GBarang->cellText(r, GBarang->columnByFieldName(QStringLiteral("kode")));
    return out;
  }

private Q_SLOTS:
  void initTestCase() { samples::installSettings(); }

  void init() {
    items = samples::shopItems();
    window = std::make_unique<QWidget>();
    GBarang = new GridView(QStringLiteral("GBarang"), nullptr, window.get());
    GBarang->setDataset(items.get());
    GBarang->addColumn(QStringLiteral("id"), QString(), Hidden);
    GBarang->addColumn(QStringLiteral("kode"), QStringLiteral("Kode"));
    GBarang->addColumn(QStringLiteral("nama"), QStringLiteral("Nama"));
    GBarang->addColumn(QStringLiteral("merk"), QStringLiteral("Merk"));
    ExBarangKode =
        new GridLookupProperties(QStringLiteral("ExBarangKode"), GBarang, QStringLiteral("id"),
                                 QStringLiteral("kode"), window.get());
    ExBarangKode->setPopupSize(1000, 500);
    lines = memory(QStringLiteral("DETAIL"), {QStringLiteral("IDBARANG"), QStringLiteral("KET")},
                   {{QVariant(), QStringLiteral("a")}});
    dsLines = std::make_unique<db::DataSource>(QStringLiteral("dsdetail"), lines.get());
    window->resize(600, 300);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  // The window, whose edits are bound to dsLines, goes before dsLines, and dsLines goes before the
  // datasets it wraps.
  void cleanup() {
    window.reset();
    dsLines.reset();
    lines.reset();
    items.reset();
  }

  void typedWordsFilterTheOpenListAndClosingClearsIt() {
    auto *eKODE = new GridLookupEdit(QStringLiteral("eKODE"), ExBarangKode, window.get());
    eKODE->bind(dsLines.get(), QStringLiteral("IDBARANG"));
    eKODE->show();
    // With immediate drop-down, typing opens the list and filters it by the typed words to KC-01
    // and KC-02. tag is 1 while the list is open.
    QTest::keyClicks(eKODE->lineEdit(), QStringLiteral("ban kec"));
    QVERIFY(eKODE->isDroppedDown());
    QCOMPARE(eKODE->tag(), 1);
    QCOMPARE(listCodes(), (QStringList{"KC-01", "KC-02"}));
    QCOMPARE(eKODE->popupGrid()->view(), GBarang);
    // The popup asks for 1000 pixels of width but is capped at the screen's available width.
    QCOMPARE(eKODE->popupGrid()->window()->width(),
             std::min(1000, eKODE->screen()->availableGeometry().width()));
    // Down then Return picks KC-02, closes the list and sets tag back to 0.
    QTest::keyClick(eKODE->lineEdit(), Qt::Key_Down);
    QTest::keyClick(eKODE->lineEdit(), Qt::Key_Return);
    QVERIFY(!eKODE->isDroppedDown());
    QCOMPARE(eKODE->tag(), 0);
    QCOMPARE(GBarang->rowCount(), 6); // the filter went with the list
    QVERIFY(!GBarang->filter().isActive());
    // KC-02's id is 6 and it is the sixth item, at row index 5.
    QCOMPARE(lines->value(QStringLiteral("IDBARANG")).toInt(), 6);
    QCOMPARE(eKODE->lineEdit()->text(), QStringLiteral("KC-02"));
    QCOMPARE(items->currentRow(), 5); // the list's cursor followed the pick
  }

  // A narrow field opens a list as wide as its columns, every name whole; closed, the field
  // shows the start of a long name.
  void theListShowsNamesWholeAndTheFieldTheirStart() {
    auto *names =
        new GridLookupProperties(QStringLiteral("ExBarangNama"), GBarang, QStringLiteral("id"),
                                 QStringLiteral("nama"), window.get());
    auto *eNAMA = new GridLookupEdit(QStringLiteral("eNAMA"), names, window.get());
    eNAMA->bind(dsLines.get(), QStringLiteral("IDBARANG"));
    eNAMA->setFixedWidth(90);
    eNAMA->show();
    eNAMA->dropDown();
    QVERIFY(eNAMA->isDroppedDown());
    DataGrid *list = eNAMA->popupGrid();
    const GridColumn *nama = GBarang->columnByFieldName(QStringLiteral("nama"));
    // The list column widens to hold the longest name whole, and the popup widens to hold all
    // visible columns, even though the field is only 90 wide.
    QVERIFY(nama->width() >=
            list->table()->fontMetrics().horizontalAdvance(QStringLiteral("Ban Luar Motor 80/90")));
    int columns = 0;
    for (const GridColumn *c : GBarang->visibleColumns())
      columns += c->width();
    QVERIFY2(list->window()->width() >= columns, qPrintable(QString::number(columns)));
    QTest::keyClick(eNAMA->lineEdit(), Qt::Key_Down);
    QTest::keyClick(eNAMA->lineEdit(), Qt::Key_Return);
    QVERIFY(eNAMA->lineEdit()->text().startsWith(QLatin1String("Ban ")));
    // After a pick the cursor sits at 0, so the narrow field shows the start of a long name.
    QCOMPARE(eNAMA->lineEdit()->cursorPosition(), 0);
    // A value shown from the row too.
    lines->edit();
    // Changing the bound key from the dataset side also updates the text: id 4 shows its name,
    // again from the start.
    lines->setValue(QStringLiteral("IDBARANG"), 4);
    lines->post();
    QCOMPARE(eNAMA->lineEdit()->text(), QStringLiteral("Kabel Listrik 2x1,5"));
    QCOMPARE(eNAMA->lineEdit()->cursorPosition(), 0);
  }

  void typingWhileTheListIsClosedDoesNotFilter() {
    // Without immediate drop-down, typing leaves the list closed, and applying the typed text does
    // not filter it, so all six rows stay.
    ExBarangKode->setImmediateDropDown(false);
    auto *eKODE = new GridLookupEdit(QStringLiteral("eKODE"), ExBarangKode, window.get());
    eKODE->bind(dsLines.get(), QStringLiteral("IDBARANG"));
    QTest::keyClicks(eKODE->lineEdit(), QStringLiteral("lp"));
    QVERIFY(!eKODE->isDroppedDown());
    lookupApplyTypedText(*eKODE);
    QCOMPARE(GBarang->rowCount(), 6);
    // Leaving the edit takes the row whose text begins with what was typed.
    QVERIFY(eKODE->commit());
    // "lp" begins LP-01, whose id is 5.
    QCOMPARE(lines->value(QStringLiteral("IDBARANG")).toInt(), 5);
    // A text no row has keeps the value.
    eKODE->lineEdit()->setText(QStringLiteral("XX-99"));
    Q_EMIT eKODE->lineEdit()->textEdited(QStringLiteral("XX-99"));
    QVERIFY(eKODE->commit());
    QCOMPARE(lines->value(QStringLiteral("IDBARANG")).toInt(), 5);
    // The text returns to LP-01, the text of the kept key.
    QCOMPARE(eKODE->lineEdit()->text(), QStringLiteral("LP-01"));
  }

  void escClosesTheListWithoutAPick() {
    auto *eKODE = new GridLookupEdit(QStringLiteral("eKODE"), ExBarangKode, window.get());
    eKODE->bind(dsLines.get(), QStringLiteral("IDBARANG"));
    eKODE->dropDown();
    // isDroppedDown answers the same for the inner line edit as for the edit itself.
    QVERIFY(isDroppedDown(eKODE->lineEdit()));
    QTest::keyClick(eKODE->lineEdit(), Qt::Key_Down);
    QTest::keyClick(eKODE->lineEdit(), Qt::Key_Escape);
    QVERIFY(!eKODE->isDroppedDown());
    // Escape after moving in the list writes nothing, so IDBARANG stays null.
    QVERIFY(lines->field(QStringLiteral("IDBARANG")).isNull());
  }

  void aPlainLookupFiltersItsListFieldsAndWritesTheKey() {
    auto units = memory(QStringLiteral("SATUAN"),
                        {QStringLiteral("ID"), QStringLiteral("SATUAN"), QStringLiteral("KET")},
                        {{1, QStringLiteral("PCS"), QStringLiteral("biji")},
                         {2, QStringLiteral("DUS"), QStringLiteral("kotak isi 12")},
                         {3, QStringLiteral("LUSIN"), QStringLiteral("12 biji")}});
    LookupProperties ExSatuan(QStringLiteral("ExSatuan"), units.get(), QStringLiteral("ID"),
                              {QStringLiteral("SATUAN"), QStringLiteral("KET")});
    auto *eSATUAN = new LookupEdit(QStringLiteral("eSATUAN"), &ExSatuan, window.get());
    eSATUAN->bind(dsLines.get(), QStringLiteral("IDBARANG"));
    QTest::keyClicks(eSATUAN->lineEdit(), QStringLiteral("12"));
    // "12" matches DUS through "kotak isi 12" and LUSIN through "12 biji", two of three rows. The
    // filter joins a LIKE on each list field with OR.
    QCOMPARE(ExSatuan.listView()->recordCount(), 2); // both list fields are searched
    QCOMPARE(ExSatuan.listView()->filter().root().text(),
             QStringLiteral("(SATUAN LIKE '%12%' OR KET LIKE '%12%')"));
    QVERIFY(!cxgfilter(&ExSatuan, QStringLiteral("   "))); // spaces only: cleared, always false
    QCOMPARE(ExSatuan.listView()->recordCount(), 3);
    QVERIFY(!ExSatuan.listView()->filter().isActive());
    // closeUp(false) closes without a pick, so the typed "lusin" is matched only on commit.
    eSATUAN->closeUp(false);
    eSATUAN->lineEdit()->setText(QStringLiteral("lusin"));
    Q_EMIT eSATUAN->lineEdit()->textEdited(QStringLiteral("lusin"));
    eSATUAN->closeUp(false);
    QVERIFY(eSATUAN->commit()); // any case
    // "lusin" matches LUSIN, so key 3 is written and the text becomes the list's own "LUSIN".
    QCOMPARE(lines->value(QStringLiteral("IDBARANG")).toInt(), 3);
    QCOMPARE(eSATUAN->lineEdit()->text(), QStringLiteral("LUSIN"));
    // An unbound lookup keeps its own value.
    LookupEdit ELOKASI(QStringLiteral("ELOKASI"), &ExSatuan);
    QSignalSpy changed(&ELOKASI, &LookupEdit::editValueChanged);
    // pickRow(1) takes DUS, whose key 2 becomes the edit value, and editValueChanged fires once.
    ELOKASI.pickRow(1);
    QCOMPARE(ELOKASI.editValue().toInt(), 2);
    QCOMPARE(changed.count(), 1);
  }

  void aLookupNarrowsToItsParentsValueAndTheListCursorCarriesCascades() {
    auto provinsi =
        memory(QStringLiteral("provinsi"), {QStringLiteral("id"), QStringLiteral("provinsi")},
               {{11, QStringLiteral("Aceh")}, {32, QStringLiteral("Jawa Barat")}});
    auto kabupaten =
        memory(QStringLiteral("kabupaten"),
               {QStringLiteral("id"), QStringLiteral("idprovinsi"), QStringLiteral("kabupaten")},
               {{1101, 11, QStringLiteral("Kab. Aceh Selatan")},
                {3201, 32, QStringLiteral("Kab. Bogor")},
                {3273, 32, QStringLiteral("Kota Bandung")}});
    LookupProperties ExProvinsiEx(QStringLiteral("ExProvinsiEx"), provinsi.get(),
                                  QStringLiteral("id"), {QStringLiteral("provinsi")});
    LookupProperties ExKabupaten(QStringLiteral("ExKabupaten"), kabupaten.get(),
                                 QStringLiteral("id"), {QStringLiteral("kabupaten")});
    LookupEdit eIDPROVINSI(QStringLiteral("eIDPROVINSI"), &ExProvinsiEx);
    LookupEdit eIDKABUPATEN(QStringLiteral("eIDKABUPATEN"), &ExKabupaten);
    // While the list is open, narrowTo limits the kabupaten rows to those whose idprovinsi equals
    // the parent edit's value.
    eIDKABUPATEN.narrowTo(QStringLiteral("idprovinsi"), &eIDPROVINSI);
    // Row 1 is Jawa Barat, id 32. The open list shows its two regencies, and closing it restores
    // all three.
    eIDPROVINSI.pickRow(1);
    eIDKABUPATEN.dropDown();
    QCOMPARE(ExKabupaten.listView()->recordCount(), 2);
    eIDKABUPATEN.closeUp(false);
    QCOMPARE(ExKabupaten.listView()->recordCount(), 3);
    // Linked in memory, the regencies follow the province the lookup picked.
    kabupaten->setMaster(provinsi.get(), {{QStringLiteral("idprovinsi"), QStringLiteral("id")}});
    // pickRow(0) moves the province cursor to Aceh, id 11, so only 1101 Kab. Aceh Selatan is left.
    eIDPROVINSI.pickRow(0);
    QCOMPARE(kabupaten->rowCount(), 1);
    QCOMPARE(eIDKABUPATEN.properties()->textAt(0), QStringLiteral("Kab. Aceh Selatan"));
  }

  void whichEditsAreDropDownsAndWhenTheyAreOpen() {
    ComboListProperties ExMerk2(QStringLiteral("ExMerk2"));
    ImageComboProperties ExTipe(QStringLiteral("ExTipe"), {{1, QStringLiteral("Satu")}});
    DBDateEdit date(QStringLiteral("ETANGGAL"));
    DBComboBox combo(QStringLiteral("EMERK"), &ExMerk2);
    GridLookupEdit lookup(QStringLiteral("eKODE"), ExBarangKode);
    DBImageComboBox image(QStringLiteral("ETIPE"), &ExTipe);
    DBEdit text(QStringLiteral("EKET"));
    QVERIFY(isDropDownEdit(&date) && isDropDownEdit(date.lineEdit()));
    QVERIFY(isDropDownEdit(&combo) && isDropDownEdit(&lookup) && isDropDownEdit(lookup.lineEdit()));
    QVERIFY(!isDropDownEdit(&image) && !isDropDownEdit(&text) && !isDropDownEdit(nullptr));
    // isDroppedDown follows dropDown and closeUp, and it is false for an edit that is no drop-down
    // at all.
    QVERIFY(!isDroppedDown(&date) && !isDroppedDown(&lookup));
    date.dropDown();
    lookup.dropDown();
    QVERIFY(isDroppedDown(date.lineEdit()) && isDroppedDown(&lookup));
    QVERIFY(!isDroppedDown(&text));
    date.closeUp();
    QVERIFY(!isDroppedDown(&date));
  }

  void clearingALookupFilterLeavesOtherEditsAlone() {
    GridLookupEdit lookup(QStringLiteral("eKODE"), ExBarangKode);
    // filterViewByText narrows GBarang to the two kecap rows. Clearing through a plain edit leaves
    // that filter, while clearing through a lookup over GBarang removes it.
    filterViewByText(GBarang, QStringLiteral("kecap"));
    DBEdit text(QStringLiteral("EKET"));
    clearLookupFilter(&text);
    QCOMPARE(GBarang->recordCount(), 2);
    clearLookupFilter(&lookup);
    QCOMPARE(GBarang->recordCount(), 6);
    // A lookup without a list says so.
    ScriptedPrompts prompts;
    GridLookupEdit bare(QStringLiteral("eBARE"));
    clearLookupFilter(&bare);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("FAIL eBARE")});
  }
};

QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
