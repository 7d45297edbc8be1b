/*
 * Tests DataGrid, the table widget over a GridView of the six shop items. init builds a fresh
 * window for every test, with id hidden, nama read-only, merk not focusable and Enter moving to
 * the next cell. cleanup destroys the window before the dataset the view points at. The tests
 * drive the grid with keys and clicks. They check that focus follows the dataset and the dataset
 * follows focus, that rows are appended and edited, and that refused values and key handlers are
 * reported through ScriptedPrompts without closing the editor. They also cover filtering, the
 * navigator, printing and sorting from the header.
 */
#include "db/errors.h"
#include "gridsamples.h"
#include "scriptedprompts.h"
#include "ui/datagrid.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace ui;

// The grid widget: the focus and the dataset follow each other, keys move from cell to cell and
// append, cells edit the dataset, check boxes post at once, the find panel and filter row filter,
// the navigator runs the window's buttons.
class TestDataGrid : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> items;
  // view and grid are owned by window as its child widgets. They are rebuilt in init and invalid
  // after cleanup.
  GridView *view = nullptr;
  DataGrid *grid = nullptr;
  std::unique_ptr<QWidget> window;

  QTableView *table() const { return grid->table(); }
  GridColumn *col(const char *field) const { return view->columnByFieldName(QLatin1String(field)); }
  // Formats the focused cell as field@row, for example kode@4, so that one comparison checks both
  // the column and the row.
  QString current() const {
    return grid->focusedColumn()->fieldName() + u'@' +
           QString::number(table()->currentIndex().row());
  }

private Q_SLOTS:
  void initTestCase() { samples::installSettings(); }

  void init() {
    items = samples::shopItems();
    window = std::make_unique<QWidget>();
    view = new GridView(QStringLiteral("GD"), nullptr, window.get());
    // The view is created without a data source and given the dataset directly.
    view->setDataset(items.get());
    view->addColumn(QStringLiteral("id"), QString(), Hidden);
    view->addColumn(QStringLiteral("kode"), QStringLiteral("Kode"));
    view->addColumn(QStringLiteral("nama"), QStringLiteral("Nama"), ReadOnly);
    view->addColumn(QStringLiteral("merk"), QStringLiteral("Merk"), NotFocusable);
    view->addColumn(QStringLiteral("harga"), QStringLiteral("Harga"));
    view->setEnterMovesToNextCell(true);
    grid = new DataGrid(QStringLiteral("cxGrid1"), view, window.get());
    window->resize(800, 400);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  }
  // The window goes first because its view still refers to items. The reverse order would leave
  // the view pointing at a destroyed dataset.
  void cleanup() {
    window.reset();
    items.reset();
  }

  // Checks both directions. Selecting row 3 moves the dataset to row 3, and locating KC-02, the
  // sixth item, moves the table and the view to row 5.
  void theFocusAndTheDatasetFollowEachOther() {
    table()->setCurrentIndex(view->model()->index(3, 0));
    QCOMPARE(items->currentRow(), 3);
    items->locate(QStringLiteral("kode"), QStringLiteral("KC-02"));
    QCOMPARE(table()->currentIndex().row(), 5);
    QCOMPARE(view->focusedRecord(), 5);
  }

  // The beforePost handler makes every post throw Abort. Leaving edited row 0 must try to post it,
  // so the failure sends focus back to row 0 and keeps the row in edit. QTRY waits because the
  // return of focus passes through the event loop.
  void aRowThatCannotBeWrittenKeepsTheFocus() {
    items->beforePost.add([](db::Dataset &) { throw db::Abort(); });
    items->first();
    items->edit();
    items->setValue(QStringLiteral("harga"), 1);
    table()->setCurrentIndex(view->model()->index(2, 1));
    QTRY_COMPARE(table()->currentIndex().row(), 0);
    QCOMPARE(items->currentRow(), 0);
    QVERIFY(items->isEditing());
  }

  // Trace: kode, then nama, skipping merk, then harga, then kode on the next row. From kode@5, two
  // Tabs reach harga@5, and Return past the last cell appends row index 6. Backtab from that
  // untouched row cancels it.
  void enterGoesFromCellToCellOverFocusableColumnsAndAppendsAtTheEnd() {
    grid->focusCell(4, col("kode"));
    QCOMPARE(current(), QStringLiteral("kode@4"));
    QTest::keyClick(table(), Qt::Key_Return);
    QCOMPARE(current(), QStringLiteral("nama@4")); // read-only still takes the focus
    QTest::keyClick(table(), Qt::Key_Return);
    QCOMPARE(current(), QStringLiteral("harga@4")); // the brand does not
    QTest::keyClick(table(), Qt::Key_Return);
    QCOMPARE(current(), QStringLiteral("kode@5"));
    QTest::keyClick(table(), Qt::Key_Tab);
    QTest::keyClick(table(), Qt::Key_Tab);
    QTest::keyClick(table(), Qt::Key_Return);
    // Past the last cell: a new row.
    QCOMPARE(items->state(), db::Dataset::State::Insert);
    QCOMPARE(items->rowCount(), 7);
    QCOMPARE(current(), QStringLiteral("kode@6"));
    QTest::keyClick(table(), Qt::Key_Backtab);
    QCOMPARE(current(), QStringLiteral("harga@5")); // the untouched new row went away
    QCOMPARE(items->rowCount(), 6);
  }

  // With appending off, Return on the last cell of the last row neither adds a row nor moves.
  void noRowIsAppendedWhereAppendingIsNotAllowed() {
    view->setAppendingAllowed(false);
    grid->focusCell(5, col("harga"));
    QTest::keyClick(table(), Qt::Key_Return);
    QCOMPARE(items->rowCount(), 6);
    QCOMPARE(current(), QStringLiteral("harga@5"));
  }

  // The key 1 opens the editor holding "1". Typing "250,5" makes "1250,5", which is read with a
  // comma decimal as 1250.5. The dataset only enters edit once the editor is committed, which the
  // explicit edit and post bring about here.
  void typingIntoACellEditsTheRowAndAPostWritesWhatIsStillOpen() {
    grid->focusCell(1, col("harga"));
    QTest::keyClick(table(), Qt::Key_1);
    auto *editor = qobject_cast<QLineEdit *>(table()->indexWidget(table()->currentIndex()));
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("250,5"));
    QCOMPARE(editor->text(), QStringLiteral("1250,5"));
    QVERIFY(!items->isEditing()); // nothing written yet
    // The window's save while the editor is still open writes it first.
    items->edit();
    items->post();
    QCOMPARE(items->value(QStringLiteral("harga")).toDouble(), 1250.5);
    QCOMPARE(view->cellText(1, col("harga")), QStringLiteral("1250,5"));
  }

  // A value refused in a cell is told in a real modal box; its editor stays open under it and
  // after it, and nothing ends the program: a number, a date and a lookup whose choice the
  // dataset refuses.
  void aRefusedValueLeavesItsCellInEdit_data() {
    // Each row gives the field, the text typed into its editor, and the one message expected in
    // the prompts.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << "harga"
                            << "abc"
                            << "'abc' bukan angka yang sah";
    // The message quotes the date with separators, although it was typed as digits only.
    QTest::newRow("date") << "tgl"
                          << "31022024"
                          << "'31/02/2024' bukan tanggal yang sah";
    QTest::newRow("lookup") << "satuan"
                            << "LUSIN"
                            << "Satuan LUSIN tidak boleh";
  }
  void aRefusedValueLeavesItsCellInEdit() {
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    // A single row with known values, which the test checks again at the end to prove nothing was
    // written.
    db::Dataset lines(nullptr, QStringLiteral("DETAIL"));
    lines.addField(QStringLiteral("harga"), db::FieldType::Decimal, 18, 2);
    lines.addField(QStringLiteral("tgl"), db::FieldType::Date);
    lines.addField(QStringLiteral("satuan"), db::FieldType::Integer);
    lines.open();
    lines.append();
    lines.setValue(QStringLiteral("harga"), 1000);
    lines.setValue(QStringLiteral("tgl"), QDate(2024, 8, 17));
    lines.setValue(QStringLiteral("satuan"), 1);
    lines.post();
    db::Dataset units(nullptr, QStringLiteral("SATUAN"));
    units.addField(QStringLiteral("ID"), db::FieldType::Integer);
    units.addField(QStringLiteral("SATUAN"), db::FieldType::String, 20);
    units.open();
    // Units 1 and 3 exist, so LUSIN is a valid lookup choice that only the change handler refuses.
    for (const auto &[id, name] : {std::pair{1, "PCS"}, std::pair{3, "LUSIN"}}) {
      units.append();
      units.setValue(QStringLiteral("ID"), id);
      units.setValue(QStringLiteral("SATUAN"), QString::fromLatin1(name));
      units.post();
    }
    LookupProperties ExSatuan(QStringLiteral("ExSatuan"), &units, QStringLiteral("ID"),
                              {QStringLiteral("SATUAN")});
    // Refuses satuan 3 while the field changes, showing the message before the Abort that undoes
    // the change.
    lines.onFieldChange.add([](db::Dataset &ds, db::Field &f) {
      if (f.name() == QLatin1String("satuan") && f.value().toInt() == 3) {
        showMessage(QStringLiteral("Satuan LUSIN tidak boleh"));
        throw db::Abort();
      }
    });
    ScriptedPrompts prompts; // outlives the window: a closing editor may still speak
    // Messages appear in a real modal box while the editor is open, which is the case this test
    // covers.
    prompts.setModalMessages(true);
    QWidget host;
    auto *v = new GridView(QStringLiteral("GL"), nullptr, &host);
    v->setDataset(&lines);
    v->addColumn(QStringLiteral("harga"), QStringLiteral("Harga"));
    v->addColumn(QStringLiteral("tgl"), QStringLiteral("Tanggal"));
    v->addColumn(QStringLiteral("satuan"), QStringLiteral("Satuan"))->setProperties(&ExSatuan);
    v->setEnterMovesToNextCell(true);
    auto *g = new DataGrid(QStringLiteral("cxGrid2"), v, &host);
    host.resize(600, 300);
    host.show();
    // Waits for an active window, because the checks below read QApplication::focusWidget, which
    // is null while the window is inactive.
    QVERIFY(QTest::qWaitForWindowActive(&host));
    g->table()->setFocus();
    g->focusCell(0, v->columnByFieldName(field));
    QTest::keyClick(g->table(), Qt::Key_F2); // the editor opens
    QWidget *editor = g->table()->indexWidget(g->table()->currentIndex());
    QVERIFY(editor);
    auto *text = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    QVERIFY(text);
    // Selects all, deletes, then goes Home, so the typed text replaces the old value completely
    // instead of adding to it.
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Delete);
    QTest::keyClick(text, Qt::Key_Home);
    QTest::keyClicks(text, typed);
    // A QPointer becomes null if the editor is deleted, so alive proves the editor survived the
    // modal box.
    const QPointer<QWidget> alive(editor);
    // Enter writes the value (a lookup whose list is open picks from it first).
    for (int i = 0; i < 2 && prompts.texts().isEmpty(); ++i)
      QTest::keyClick(text, Qt::Key_Return);
    QCOMPARE(prompts.texts(), QStringList{message});
    QVERIFY(alive);
    QCOMPARE(g->table()->indexWidget(g->table()->currentIndex()), editor);
    QVERIFY(editor->isAncestorOf(QApplication::focusWidget()) ||
            QApplication::focusWidget() == editor);
    // Escape closes the editor. Any edit left open is cancelled, after which all three fields must
    // still hold their first values.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!g->table()->indexWidget(g->table()->currentIndex()));
    if (lines.isEditing())
      lines.cancel();
    QCOMPARE(lines.value(QStringLiteral("harga")).toDouble(), 1000.0);
    QCOMPARE(lines.value(QStringLiteral("tgl")).toDate(), QDate(2024, 8, 17));
    QCOMPARE(lines.value(QStringLiteral("satuan")).toInt(), 1);
  }

  // A read-only cell refuses editFocusedCell, and a typed letter neither opens an editor nor puts
  // the dataset in edit.
  void aReadOnlyCellOpensNoEditor() {
    grid->focusCell(0, col("nama"));
    QVERIFY(!grid->editFocusedCell());
    QTest::keyClick(table(), Qt::Key_A);
    QVERIFY(!table()->indexWidget(table()->currentIndex()));
    QVERIFY(!items->isEditing());
  }

  // Row 3 is KB-01, the only inactive item. Space writes "1" and posts at once, so the dataset is
  // not left editing, and a click on the cell centre writes "0" back.
  void checkBoxesWriteOneOrZeroAndPostAtOnce() {
    CheckProperties ExCek(QStringLiteral("ExCek"));
    GridColumn *aktif = view->addColumn(QStringLiteral("aktif"), QStringLiteral("Aktif"));
    aktif->setProperties(&ExCek);
    grid->focusCell(3, aktif);
    QCOMPARE(items->value(QStringLiteral("aktif")).toString(), QStringLiteral("0"));
    QTest::keyClick(table(), Qt::Key_Space);
    QCOMPARE(items->value(QStringLiteral("aktif")).toString(), QStringLiteral("1"));
    QVERIFY(!items->isEditing());
    const QRect cell = table()->visualRect(table()->currentIndex());
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(items->value(QStringLiteral("aktif")).toString(), QStringLiteral("0"));
  }

  // The find text "kec" keeps the two kecap items. The merk filter "ABC" then leaves only KC-02,
  // brand "ABC Ban", which becomes current. Each filter holds on its own: clearing find keeps 1
  // row, and clearing merk restores all 6. merk is not focusable but still gets a filter editor.
  void theFindPanelAndTheFilterRowFilterAsTyped() {
    view->setFindPanelVisible(true);
    view->setFilterRowVisible(true);
    QVERIFY(grid->findEdit()->isVisible());
    QTest::keyClicks(grid->findEdit(), QStringLiteral("kec"));
    QCOMPARE(view->recordCount(), 2);
    QLineEdit *merk = grid->filterRowEditor(col("merk"));
    QVERIFY(merk && merk->isVisible());
    QTest::keyClicks(merk, QStringLiteral("ABC"));
    QCOMPARE(view->recordCount(), 1);
    QCOMPARE(items->value(QStringLiteral("kode")).toString(),
             QStringLiteral("KC-02")); // the focus moved the dataset
    grid->findEdit()->clear();
    QCOMPARE(view->recordCount(), 1);
    merk->clear();
    QCOMPARE(view->recordCount(), 6);
  }

  // createColumnsFromFields replaces the five columns with one per field, seven in total. The
  // filter row must still have an editor for the new merk column once endUpdate runs.
  void columnsMadeAnewInOneUpdateWhileTheGridShows() {
    // A list restoring its layout: the old columns go and options change before the update ends.
    view->setFilterRowVisible(true);
    view->beginUpdate();
    view->createColumnsFromFields();
    view->setFooterVisible(true);
    view->endUpdate();
    QCOMPARE(view->model()->columnCount(), items->fieldCount());
    QVERIFY(grid->filterRowEditor(col("merk")));
  }

  // onKeyDown sees each key before the grid. Setting handled on Return stops the grid from moving,
  // so the focus stays at kode@0, and both keys are recorded in order.
  void theWindowSeesKeysFirst() {
    QStringList seen;
    view->onKeyDown = [&seen](GridKey &k) {
      seen << QString::number(k.key);
      if (k.key == Qt::Key_F3 || k.key == Qt::Key_Return)
        k.handled = true;
    };
    grid->focusCell(0, col("kode"));
    QTest::keyClick(table(), Qt::Key_F3);
    QTest::keyClick(table(), Qt::Key_Return);
    QCOMPARE(current(), QStringLiteral("kode@0")); // Enter was the window's
    QCOMPARE(seen, (QStringList{QString::number(Qt::Key_F3), QString::number(Qt::Key_Return)}));
  }

  // A window's key handler that refuses (a refused save, a failed query) while a cell editor is
  // open tells the operator and leaves the editor as it was; the program goes on.
  void aRefusingKeyHandlerInACellEditorIsReported() {
    // F9 throws a DbError whose text is reported. F8 throws Abort and adds no text, so exactly one
    // message is expected. Both times the editor keeps "1" and stays open.
    ScriptedPrompts prompts;
    view->onKeyDown = [](GridKey &k) {
      k.handled = k.key == Qt::Key_F9 || k.key == Qt::Key_F8;
      if (k.key == Qt::Key_F9)
        throw db::DbError(0, QStringLiteral("Stok tidak cukup"));
      if (k.key == Qt::Key_F8)
        throw db::Abort();
    };
    grid->focusCell(1, col("harga"));
    QTest::keyClick(table(), Qt::Key_1);
    auto *editor = qobject_cast<QLineEdit *>(table()->indexWidget(table()->currentIndex()));
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_F9);
    QTest::keyClick(editor, Qt::Key_F8);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Stok tidak cukup")});
    QCOMPARE(table()->indexWidget(table()->currentIndex()), editor);
    QCOMPARE(editor->text(), QStringLiteral("1"));
  }

  // addButton returns the new button's index, which is passed to onButtonClick. Only NavRefresh is
  // marked handled, so Last, Append, Cancel and Delete keep their own actions. Last reaches row 5,
  // Cancel drops the appended row, and Delete asks first and removes one row after Yes.
  void theNavigatorRunsExtraButtonsAndTheWindowsOwnActions() {
    view->setNavigatorVisible(true);
    int clicked = -1;
    const int setting = grid->navigator()->addButton(QStringLiteral("Setting"));
    grid->navigator()->onButtonClick = [&clicked](int button, bool &handled) {
      clicked = button;
      handled = button == GridView::NavRefresh;
    };
    grid->navigator()->button(setting)->click();
    QCOMPARE(clicked, setting);
    grid->navigator()->click(GridView::NavLast);
    QCOMPARE(items->currentRow(), 5);
    QCOMPARE(grid->navigator()->infoText(), QStringLiteral("Data 6 dari 6"));
    grid->navigator()->click(GridView::NavAppend);
    QCOMPARE(items->state(), db::Dataset::State::Insert);
    grid->navigator()->click(GridView::NavCancel);
    QCOMPARE(items->rowCount(), 6);
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Yes);
    grid->navigator()->click(GridView::NavDelete);
    QCOMPARE(items->rowCount(), 5);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Hapus data ini?")});
  }

  // Searching "ban" keeps BN-01, BN-02, KC-01 (brand Bango) and KC-02 (brand "ABC Ban"). Grouped
  // by merk, each group holds one row, so each prints a group row, a data row and a footer: 4 * 3
  // = 12 rows. The harga sum is 35000 + 185000 + 23500.5 + 9000 = 252500.5. The hidden id column
  // is left out of the captions.
  void theGridPrintsAsShownWithEveryGroupOpen() {
    view->setBanded(true);
    view->addBand(QStringLiteral("Barang"));
    col("harga")->setFooterSummary(SummaryKind::Sum, QStringLiteral("#,0"));
    col("harga")->setGroupFooterSummary(SummaryKind::Sum, QStringLiteral("#,0"));
    view->setFooterVisible(true);
    view->groupBy(col("merk"), 0); // every group closed on screen
    view->setFindText(QStringLiteral("ban"));
    QCOMPARE(view->rowCount(), 4);
    QCOMPARE(grid->bandCaptions(), QStringList{QStringLiteral("Barang")});
    QStringList captions;
    for (const auto &c : grid->columns())
      captions << c.caption;
    QCOMPARE(captions, (QStringList{"Kode", "Nama", "Merk", "Harga"}));
    QCOMPARE(grid->rowCount(), 12); // 4 groups, each with its rows and footer
    QCOMPARE(grid->row(0).kind, report::PrintableGrid::Row::Group);
    QCOMPARE(grid->row(0).texts, QStringList{QStringLiteral("Merk : ABC Ban")});
    QCOMPARE(grid->row(1).texts.first(), QStringLiteral("KC-02"));
    QCOMPARE(grid->row(2).texts.last(), QStringLiteral("9.000"));
    QCOMPARE(grid->footerTexts().last(), QStringLiteral("252.501")); // 252.500,5 rounded
    QCOMPARE(grid->filterText(), QStringLiteral("Cari 'ban'"));
    report::GridPrintOptions options;
    // A fixed print time and machine name keep the printed page's text the same on every run.
    options.printTime = QDateTime(QDate(2024, 8, 17), QTime(10, 30));
    options.machineName = QStringLiteral("KASIR-1");
    const report::PreparedReport printed =
        report::printGrid(*grid, options, QStringLiteral("FORMBarang"));
    const QString page = printed.pageTexts(0).join(u' ');
    for (const char *text :
         {"Barang", "Merk : IRC", "BN-01", "KC-01", "252.501", "Cari 'ban'", "Halaman : 1 dari 1"})
      QVERIFY2(page.contains(QLatin1String(text)), qPrintable(page));
  }

  // With two bands and harga moved to the second, the header stacks band captions above the column
  // captions, so it is more than two font lines tall. A click three quarters of the way down hits
  // harga's column caption and sorts ascending, putting the cheapest item, KC-02 at 9000, first. A
  // click at y = 3 hits the band caption and leaves the sort as it was.
  void headerClicksSortAndBandsShowAboveTheColumns() {
    view->beginUpdate();
    view->setBanded(true);
    view->addBand(QStringLiteral("Barang"));
    view->addBand(QStringLiteral("Harga"));
    col("harga")->setBandIndex(1);
    view->endUpdate();
    QCoreApplication::processEvents();
    QHeaderView *header = table()->horizontalHeader();
    QVERIFY(header->sizeHint().height() > 2 * header->fontMetrics().height());
    const int harga = static_cast<int>(view->visibleColumns().indexOf(col("harga")));
    const int y = header->sizeHint().height() * 3 / 4;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(harga) + 5, y));
    QCOMPARE(col("harga")->sortOrder(), GridColumn::Ascending);
    QCOMPARE(view->cellText(0, col("kode")), QStringLiteral("KC-02"));
    // A click on the band caption above does not sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(harga) + 5, 3));
    QCOMPARE(col("harga")->sortOrder(), GridColumn::Ascending);
  }
};

QTEST_MAIN(TestDataGrid)
#include "tst_datagrid.moc"
