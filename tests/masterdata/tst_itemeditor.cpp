/*
 * Tests the item page of the master data editor: markup text turning into prices, unit rows,
 * duplicate codes, the picture, new units of measure and the price level labels. newItem opens the
 * BARANG list if needed, installs a ScriptedModal whose callback gets the dialog as TFEDATA, then
 * appends a row so the registered editor opens; the callback's return value ends the dialog.
 * Keystrokes come from the editorkeys helpers or from QTest directly, and results are read both
 * from the dataset and from the server through f.admin. init restarts the fixture and registers
 * the editor before every test.
 */
#include "editorkeys.h"
#include "listfixture.h"
#include "scriptedprompts.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "masterdata/UEDATA.h"
#include "masterdata/udata.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/dbimage.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace editorkeys;

// The master data editor's item page: prices from markups, the unit rows and saving.
class TestItemEditor : public QObject {
  Q_OBJECT
  ListFixture f;

  db::Dataset &items() { return *f.dm->BARANG; }
  void useTheEditor() {
    f.dm->registerEditor(
        [](db::Dataset &ds) { return openEditorForDataset(ds) == QDialog::Accepted; });
  }
  // A new item, with the editor driven by `drive`.
  int newItem(const std::function<int(TFEDATA &)> &drive) {
    // The list must be open before append can start a new row.
    openIfClosed(&items());
    int result = -1;
    // result keeps the callback's return value and stays -1 if the dialog never appeared.
    ScriptedModal modal([&](QDialog &d) { return result = drive(static_cast<TFEDATA &>(d)); });
    items().append();
    return result;
  }
  // One text per item: its unit rows ordered by idsatuan and joined by spaces, each as
  // satuan/isi/beli/jual1/markup1, e.g. "PCS/1.0000/10000.00/11450.00/10+5".
  QString unitRows(const QString &code) const {
    return f.admin(
        QStringLiteral(
            "select group_concat(concat_ws('/', s.satuan, u.isi, u.beli, u.jual1, "
            "u.markup1) order by u.idsatuan separator ' ') "
            "from brgsatuan u join brg b on b.id = u.id join satuan s on s.id = u.idsatuan "
            "where b.kode = '") +
        code + u'\'');
  }

private Q_SLOTS:
  void init() {
    f.start();
    useTheEditor();
  }
  void cleanupTestCase() { f.stop(); }

  void markupGivesThePrice_data();
  void markupGivesThePrice();
  void aRefusedSaveKeepsTheEditorOpen();
  void aUnitRowNeedsItsUnit();
  void newItemByKeyboard();
  void thePictureIsStoredAsPng();
  void aNewUnitOfMeasureFromTheUnitField();
  void unnamedPriceLevelsAreHidden();
};

void TestItemEditor::markupGivesThePrice_data() {
  // Columns: the HDASAR base field and its value, the markup edit to type into, the typed text,
  // the price field read back, the expected price (null when none is computed) and the markup text
  // expected afterwards.
  QTest::addColumn<QString>("base");
  QTest::addColumn<double>("baseValue");
  QTest::addColumn<QString>("markupEdit");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("priceField");
  QTest::addColumn<QVariant>("price");
  QTest::addColumn<QString>("markup");
  const QVariant none;
  QTest::newRow("chained on the purchase price") << "BELI" << 10000.0 << "EMARKUP1"
                                                 << "10+5"
                                                 << "JUAL1" << QVariant(11450.0) << "10+5";
  // A single percentage on the base: 10% of 10000 gives 11000.
  QTest::newRow("one percentage") << "BELI" << 10000.0 << "EMARKUP1"
                                  << "10"
                                  << "JUAL1" << QVariant(11000.0) << "10";
  QTest::newRow("a leading minus") << "BELI" << 10000.0 << "EMARKUP2"
                                   << "-10"
                                   << "JUAL2" << QVariant(9000.0) << "-10";
  QTest::newRow("a minus between terms") << "BELI" << 10000.0 << "EMARKUP3"
                                         << "10-5"
                                         << "JUAL3" << QVariant(10550.0) << "10-5";
  // Typed "1a0 x" must end as the text "10x" and price as 10% on 10000.
  QTest::newRow("letters never reach a markup") << "BELI" << 10000.0 << "EMARKUP5"
                                                << "1a0 x"
                                                << "JUAL5" << QVariant(11000.0) << "10x";
  QTest::newRow("base on level 1, level 2") << "JUAL1" << 20000.0 << "EMARKUP2"
                                            << "10"
                                            << "JUAL2" << QVariant(22000.0) << "10";
  // A minus markup also works downwards: -20% on a JUAL1 base of 20000 gives a BELI of 16000.
  QTest::newRow("base on level 1, purchase price") << "JUAL1" << 20000.0 << "EMARKUPBELI"
                                                   << "-20"
                                                   << "BELI" << QVariant(16000.0) << "-20";
  // A markup on the base's own level leaves the base at 20000.
  QTest::newRow("the base is never computed from itself") << "JUAL1" << 20000.0 << "EMARKUP1"
                                                          << "10"
                                                          << "JUAL1" << QVariant(20000.0) << "10";
  // With a base of 0 the price must stay empty or 0 while the markup text is still kept.
  QTest::newRow("a base of 0 computes nothing") << "BELI" << 0.0 << "EMARKUP1"
                                                << "10"
                                                << "JUAL1" << none << "10";
}

void TestItemEditor::markupGivesThePrice() {
  QFETCH(QString, base);
  QFETCH(double, baseValue);
  QFETCH(QString, markupEdit);
  QFETCH(QString, typed);
  QFETCH(QString, priceField);
  QFETCH(QVariant, price);
  QFETCH(QString, markup);
  newItem([&](TFEDATA &editor) {
    db::Dataset &item = items();
    // HDASAR names the field the markups are applied to, and its value is set right after.
    item.setValue(QStringLiteral("HDASAR"), base);
    item.setValue(base, baseValue);
    auto *edit = editor.findChild<ui::DBEdit *>(markupEdit);
    if (!edit)
      qFatal("no %s", qPrintable(markupEdit));
    edit->setFocus();
    QTest::keyClicks(edit, typed);
    QTest::keyClick(edit, Qt::Key_Return);
    // Enter again in the same field changes nothing more.
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    const QVariant shown = item.value(priceField);
    // QCOMPARE and QVERIFY return from the enclosing function on failure, so they sit in a void
    // lambda and the callback can still return its int.
    [&] {
      if (price.isNull())
        QVERIFY2(shown.isNull() || shown.toDouble() == 0, qPrintable(shown.toString()));
      else
        QCOMPARE(shown.toDouble(), price.toDouble());
      QCOMPARE(edit->text(), markup);
      // The markup field is MARKUPBELI for BELI, otherwise MARKUP plus the level digit, e.g. JUAL3
      // gives MARKUP3.
      QCOMPARE(item.value(QStringLiteral("MARKUP") + (priceField == QLatin1String("BELI")
                                                          ? QStringLiteral("BELI")
                                                          : priceField.right(1)))
                   .toString(),
               markup);
    }();
    // Rejecting closes without saving; the Browse state checked afterwards shows the insert was
    // cancelled.
    return int(QDialog::Rejected);
  });
  QCOMPARE(items().state(), db::Dataset::State::Browse);
}

void TestItemEditor::aRefusedSaveKeepsTheEditorOpen() {
  ScriptedPrompts prompts;
  // The message panel is cleared so that a "tersimpan" left by an earlier step cannot spoil the
  // check at the end.
  ui::StatusLine::instance().setText(ui::StatusLine::MessagePanel, QString());
  bool stayed = false;
  newItem([&](TFEDATA &editor) {
    db::Dataset &item = items();
    editor.EKODEBARANG->setFocus();
    // Typed in lower case; the check below expects SP0001 in upper case.
    QTest::keyClicks(editor.EKODEBARANG, QStringLiteral("sp0001")); // taken by another item
    QTest::keyClick(editor.EKODEBARANG, Qt::Key_Return);
    QTest::keyClicks(editor.ENAMA, QStringLiteral("Kembaran"));
    QTest::keyClick(editor.ENAMA, Qt::Key_F9);
    // Result 0 means the dialog is still open, and the row must still be an insert holding both
    // typed values.
    stayed = editor.result() == 0 && item.state() == db::Dataset::State::Insert &&
             item.value(QStringLiteral("KODE")).toString() == QLatin1String("SP0001") &&
             item.value(QStringLiteral("NAMA")).toString() == QLatin1String("Kembaran") &&
             item.tag() == 0;
    // Escape abandons the insert and closes the dialog.
    QTest::keyClick(editor.ENAMA, Qt::Key_Escape);
    return editor.result();
  });
  QVERIFY(stayed);
  // Exactly one prompt, the one naming the taken code.
  QCOMPARE(prompts.texts().size(), 1);
  QVERIFY2(prompts.texts().at(0).contains(QStringLiteral("SP0001 sudah dipakai")),
           qPrintable(prompts.texts().at(0)));
  QVERIFY(!ui::StatusLine::instance()
               .text(ui::StatusLine::MessagePanel)
               .contains(QStringLiteral("tersimpan")));
  QCOMPARE(items().state(), db::Dataset::State::Browse);
  QCOMPARE(f.admin(QStringLiteral("select count(*) from brg where nama = 'Kembaran'")),
           QStringLiteral("0"));
}

void TestItemEditor::aUnitRowNeedsItsUnit() {
  ScriptedPrompts prompts;
  QString focus;
  newItem([&](TFEDATA &editor) {
    activate(editor);
    typeAt('k', QStringLiteral("TST-02"));
    key(Qt::Key_Return);
    // Adding a unit row without a unit must prompt and put the focus back on the unit field.
    editor.sBitBtn2->click();
    // The parent's name is read, since the focused widget sits inside the ESatuan control.
    if (QWidget *w = QApplication::focusWidget(); w && w->parentWidget())
      focus = w->parentWidget()->objectName();
    [&] { QCOMPARE(items().state(), db::Dataset::State::Insert); }();
    return int(QDialog::Rejected);
  });
  QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Satuan belum diisi")});
  QCOMPARE(focus, QStringLiteral("ESatuan"));
  QCOMPARE(f.admin(QStringLiteral("select count(*) from brg where kode = 'TST-02'")),
           QStringLiteral("0"));
}

void TestItemEditor::newItemByKeyboard() {
  TFBData *list = openDataList(QStringLiteral("FORMBARANG"), QStringLiteral("Daftar Barang"),
                               items(), QStringLiteral("ID"));
  // The list window is owned here so it is deleted when the test ends.
  std::unique_ptr<TFBData> owner(list);
  QVERIFY(QTest::qWaitForWindowExposed(list));
  QVariant jual1AfterMarkup;
  ScriptedPrompts prompts;
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    activate(editor);
    type(QStringLiteral("tst-01")); // the code field has the focus
    enterToNext();
    type(QStringLiteral("Barang Uji"));
    typeAt('h', QStringLiteral("Harga Beli"));
    enterToNext();
    typeAt('s', QStringLiteral("PCS"));
    enterToNext(); // Isi
    enterToNext(); // Beli
    type(QStringLiteral("10000"));
    enterToNext(); // its markup
    enterToNext(); // Jual 1
    enterToNext(); // its markup
    type(QStringLiteral("10+5"));
    key(Qt::Key_Return);
    jual1AfterMarkup = items().value(QStringLiteral("JUAL1"));
    // Alt+T presses Tambah through its mnemonic.
    key(Qt::Key_T, Qt::AltModifier); // Tambah: the item is stored with its first unit
    QTest::qWait(300);               // a button's mnemonic clicks it a moment later
    activate(editor);
    typeAt('s', QStringLiteral("DUS"));
    enterToNext();
    // Ctrl+A selects the Isi text so typing 12 replaces it.
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("12"));
    key(Qt::Key_Return);
    key(Qt::Key_F9);
    return editor.result();
  });
  // F2 in the list's grid opens the editor, which must be the only dialog shown.
  QTest::keyClick(list->cxGrid1->table(), Qt::Key_F2);
  QCOMPARE(modal.dialogs(), QStringList{QStringLiteral("FEDATA")});
  QCOMPARE(jual1AfterMarkup.toDouble(), 11450.0);
  QCOMPARE(f.admin(QStringLiteral("select concat(b.nama, '/', s.satuan) from brg b join satuan s "
                                  "on s.id = b.defsatuan where b.kode = 'TST-01'")),
           QStringLiteral("Barang Uji/PCS"));
  // The DUS row, with an isi of 12, takes the same beli, jual1 and markup as the first unit.
  QCOMPARE(unitRows(QStringLiteral("TST-01")),
           QStringLiteral("PCS/1.0000/10000.00/11450.00/10+5 DUS/12.0000/10000.00/11450.00/10+5"));
  // temp_barang must be left empty once the item is saved.
  QCOMPARE(f.admin(QStringLiteral("select count(*) from temp_barang")), QStringLiteral("0"));
  QCOMPARE(items().state(), db::Dataset::State::Browse);
  QCOMPARE(items().tag(), 0);
  // The sales window's code lookup offers it at once.
  QVERIFY(f.dm->ExBarangKode->rowForText(QStringLiteral("TST-01")) >= 0);
}

void TestItemEditor::thePictureIsStoredAsPng() {
  QTemporaryDir dir;
  // The picture is written as a JPG file, so a PNG signature in the stored bytes together with the
  // same size shows it was stored as PNG.
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const QString file = dir.filePath(QStringLiteral("gambar.jpg"));
  QVERIFY(picture.save(file, "JPG"));
  newItem([&](TFEDATA &editor) {
    QTest::keyClicks(editor.EKODEBARANG, QStringLiteral("TST-03"));
    QTest::keyClick(editor.EKODEBARANG, Qt::Key_Return);
    editor.egambar->loadFile(file);
    QTest::keyClick(editor.ENAMA, Qt::Key_F9);
    return editor.result();
  });
  // Read back as hex, since f.admin returns text and the picture is binary.
  const QByteArray stored = QByteArray::fromHex(
      f.admin(QStringLiteral("select hex(gambar) from brg where kode = 'TST-03'")).toLatin1());
  QVERIFY(stored.startsWith("\x89PNG"));
  QCOMPARE(QImage::fromData(stored).size(), QSize(40, 20));
}

void TestItemEditor::aNewUnitOfMeasureFromTheUnitField() {
  QStringList pages;
  // One callback serves the item page and each units dialog opened by F2, telling them apart by
  // P1's current page; pages records the order, the first units dialog is cancelled with "batal"
  // and Escape, and the second, at three pages, saves "karung" with F9.
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    activate(editor);
    if (editor.P1->currentWidget() == editor.tabsatuan) {
      pages << QStringLiteral("units");
      type(pages.size() == 3 ? QStringLiteral("karung") : QStringLiteral("batal"));
      key(pages.size() == 3 ? Qt::Key_F9 : Qt::Key_Escape);
      return editor.result();
    }
    pages << QStringLiteral("item");
    type(QStringLiteral("TST-04"));
    // Moves to the unit field without typing, so F2 opens the units dialog for a new unit.
    typeAt('s', QString());
    key(Qt::Key_F2); // cancelled: the field stays empty
    activate(editor);
    const QVariant afterCancel = items().value(QStringLiteral("defsatuan"));
    typeAt('s', QString());
    key(Qt::Key_F2); // saved: the new unit is the item's
    activate(editor);
    // Checked in a lambda so a failing QVERIFY does not break the int return.
    [&] { QVERIFY(afterCancel.isNull()); }();
    key(Qt::Key_F9);
    return editor.result();
  });
  openIfClosed(&items());
  items().append();
  QCOMPARE(pages, (QStringList{"item", "units", "units"}));
  // The saved unit is stored in upper case and becomes the item's default unit.
  QCOMPARE(f.admin(QStringLiteral("select s.satuan from brg b join satuan s on s.id = b.defsatuan "
                                  "where b.kode = 'TST-04'")),
           QStringLiteral("KARUNG"));
  // The cancelled unit was never written.
  QCOMPARE(f.admin(QStringLiteral("select count(*) from satuan where satuan = 'BATAL'")),
           QStringLiteral("0"));
}

void TestItemEditor::unnamedPriceLevelsAreHidden() {
  // Names for the five price levels; the last two are empty.
  const QStringList names{"Eceran", "Partai", "Sales", "", ""};
  // These shared fields hold the level names; their texts are saved so they can be restored
  // afterwards.
  QLineEdit *fields[] = {f.dm->HJUAL1, f.dm->HJUAL2, f.dm->Hjual3, f.dm->HJUAL4, f.dm->HJUAL5};
  QStringList before;
  for (int i = 0; i < 5; ++i) {
    before << fields[i]->text();
    fields[i]->setText(names[i]);
  }
  QStringList shown;
  newItem([&](TFEDATA &editor) {
    for (int level = 1; level <= 5; ++level) {
      const ui::GridColumn *column =
          editor.GSatuan->columnByFieldName(QStringLiteral("JUAL%1").arg(level));
      // Each entry is the label, then 1 or 0 for the visible price edit, markup edit and grid
      // column, then the caption when the column shows.
      shown << QStringLiteral("%1:%2%3%4%5")
                   .arg(editor.LJUAL[level - 1]->text())
                   .arg(!editor.EJUAL[level - 1]->isHidden())
                   .arg(!editor.EMARKUP[level - 1]->isHidden())
                   .arg(column->isVisible())
                   .arg(column->isVisible() ? column->caption() : QString());
    }
    return int(QDialog::Rejected);
  });
  // Restored before the compare, so a failure cannot leave the changed names for later tests.
  for (int i = 0; i < 5; ++i)
    fields[i]->setText(before[i]);
  // Named levels show their name in the label and column, e.g. "Eceran : :111Eceran"; unnamed ones
  // keep the label "Jual 4 :" with the edit, markup and column hidden.
  QCOMPARE(shown, (QStringList{"Eceran : :111Eceran", "Partai : :111Partai", "Sales : :111Sales",
                               "Jual 4 ::000", "Jual 5 ::000"}));
}

QTEST_MAIN(TestItemEditor)
#include "tst_itemeditor.moc"
