/*
 * Tests the contact page of the master data editor through real keystrokes. init restarts the
 * shared fixture and replaces its recording editor hook with one that opens the real editor. It
 * also loads the sample region files, which are written once into a temporary folder, and opens
 * the customer and employee lists. Each test installs a ScriptedModal whose function runs inside
 * the editor while it is modal, records what it saw into locals and returns a result. The test
 * checks those locals and the server's rows after the dialog closes.
 */
#include "editorkeys.h"
#include "listfixture.h"
#include "regionsample.h"
#include "scriptedprompts.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "masterdata/UEDATA.h"
#include "masterdata/udata.h"
#include "ui/cardview.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace editorkeys;

// The master data editor's contact page: the code stored first, the region hierarchy from the
// quick village search, further addresses and channels.
class TestContactEditor : public QObject {
  Q_OBJECT
  ListFixture f;
  // Lives for the whole case, so the region files written in initTestCase stay on disk until it
  // ends.
  QTemporaryDir m_dir;

  db::Dataset &customers() { return *f.dm->CUSTOMER; }

private Q_SLOTS:
  void initTestCase() {
    // The folder is kept in a static member of TDM, so it outlives each data module that start
    // creates.
    TDM::regionFolder = writeSampleRegionFiles(m_dir.filePath(QStringLiteral("data")));
  }
  void init() {
    f.start();
    // Replaces the fixture's recording hook: a save counts only when the editor was accepted.
    f.dm->registerEditor(
        [](db::Dataset &ds) { return openEditorForDataset(ds) == QDialog::Accepted; });
    f.dm->loadRegionData(TDM::regionFolder);
    openIfClosed(&customers());
    openIfClosed(f.dm->PEGAWAI); // its current row is an employee: the flags must not follow it
  }
  void cleanupTestCase() { f.stop(); }

  void newCustomerByKeyboard();
  void aRefusedCodeLeavesNoAddress();
  void anExistingContactOpensWhole();
};

void TestContactEditor::newCustomerByKeyboard() {
  TFBData *list = openDataList(QStringLiteral("FORMCUSTOMER"), QStringLiteral("Daftar Pelanggan"),
                               customers(), QStringLiteral("ID"));
  // Owns the list window, so it is deleted when the test ends even if a check fails.
  std::unique_ptr<TFBData> owner(list);
  QVERIFY(QTest::qWaitForWindowExposed(list));
  bool closedUntilStored = false, openAfterStoring = false, ownFlags = false;
  QVariantList regions;
  QVariant id;
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    db::Dataset &contact = customers();
    activate(editor);
    // Until the code is stored, the contact panel is disabled and only the code field has the
    // focus.
    closedUntilStored = !editor.pekontak->isEnabled() && focused() == editor.EKODEKONTAK;
    type(QStringLiteral("cust-uji"));
    // Enter on the code must store it: the row is left in edit with tag 0, the panel is enabled
    // and the focus moves on to the name.
    key(Qt::Key_Return);
    openAfterStoring = editor.pekontak->isEnabled() && focused() == editor.ENAMAKONTAK &&
                       contact.state() == db::Dataset::State::Edit && contact.tag() == 0;
    // The id is read once the code is stored. It is used after the dialog closes to find the
    // contact's rows on the server.
    id = contact.value(QStringLiteral("id"));
    type(QStringLiteral("Pelanggan Uji"));
    key(Qt::Key_Return);
    // The flags shown are the customer's own, not those of the current employee.
    ownFlags = editor.CekC->isChecked() && !editor.CekP->isChecked() && !editor.CekS->isChecked();
    // Alt+W reaches the region search field, and its text is replaced by the search.
    typeAt('w', QStringLiteral("notopra"));
    key(Qt::Key_Return); // picks the village from the list
    // Records the four region levels that picking the village filled, from province down to
    // village.
    for (const char *level : {"idprovinsi", "idkabupaten", "idkecamatan", "iddesa"})
      regions << contact.value(QString::fromLatin1(level));
    editor.GALAMAT->appendCard();
    db::Dataset &addresses = *f.dm->kontakalamat;
    addresses.setValue(QStringLiteral("tipealamat"), 2);
    addresses.setValue(QStringLiteral("ALAMAT"), QStringLiteral("Jl. Bhayangkara 12"));
    editor.GALAMAT->commitCard();
    db::Dataset &channels = *f.dm->kontakperson;
    channels.append();
    channels.setValue(QStringLiteral("tipekontak"), 1);
    channels.setValue(QStringLiteral("URAIAN"), QStringLiteral("0812-555-0101"));
    editor.ENAMAKONTAK->setFocus();
    // F9 is pressed with the focus on the name field, and the editor's result afterwards becomes
    // the modal's outcome.
    key(Qt::Key_F9);
    return editor.result();
  });
  // F2 on the list's grid opens the editor, and the scripted function above runs inside this call.
  QTest::keyClick(list->cxGrid1->table(), Qt::Key_F2);
  QCOMPARE(modal.dialogs(), QStringList{QStringLiteral("FEDATA")});
  QVERIFY(closedUntilStored);
  QVERIFY(openAfterStoring);
  QVERIFY(ownFlags);
  // The expected ids nest, so each level's id starts with its parent's, e.g. 3471 begins with 34.
  QCOMPARE(regions, (QVariantList{34, 3471, 347106, 3471061002LL}));
  const QString contact = id.toString();
  QCOMPARE(
      f.admin(QStringLiteral("select concat_ws('/', kode, nama, c, s, p) from ktk where id = ") +
              contact),
      QStringLiteral("CUST-UJI/Pelanggan Uji/1/0/0"));
  QCOMPARE(f.admin(QStringLiteral("select w.label from ktkinfo i join v_wilayah w on "
                                  "w.iddesa = i.iddesa and w.idkecamatan = i.idkecamatan and "
                                  "w.idkabupaten = i.idkabupaten and w.idprovinsi = i.idprovinsi "
                                  "where i.id = ") +
                   contact),
           QStringLiteral("Notoprajan, Ngampilan, Kota Yogyakarta, Daerah Istimewa Yogyakarta"));
  QCOMPARE(f.admin(QStringLiteral("select group_concat(concat_ws('/', tipealamat, alamat)) from "
                                  "ktkalamat where idkontak = ") +
                   contact),
           QStringLiteral("2/Jl. Bhayangkara 12"));
  QCOMPARE(f.admin(QStringLiteral("select group_concat(concat_ws('/', tipekontak, uraian)) from "
                                  "ktkkontak where idkontak = ") +
                   contact),
           QStringLiteral("1/0812-555-0101"));
  // Nothing may remain in temp_kontak after the save.
  QCOMPARE(f.admin(QStringLiteral("select count(*) from temp_kontak")), QStringLiteral("0"));
  QCOMPARE(customers().state(), db::Dataset::State::Browse);
}

void TestContactEditor::aRefusedCodeLeavesNoAddress() {
  ScriptedPrompts prompts;
  QVariant id;
  bool stayedClosed = false;
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    db::Dataset &contact = customers();
    id = contact.value(QStringLiteral("id"));
    QTest::keyClicks(editor.EKODEKONTAK, QStringLiteral("C001")); // another customer's code
    QTest::keyClick(editor.EKODEKONTAK, Qt::Key_Return);
    // A refused code must keep the page locked: the panel and the address grid stay disabled, the
    // row stays an unsaved insert and the code field stays open for another try.
    stayedClosed = !editor.pekontak->isEnabled() && !editor.GALAMAT->isEnabled() &&
                   contact.state() == db::Dataset::State::Insert && contact.tag() == 0 &&
                   editor.EKODEKONTAK->isEnabled();
    QTest::keyClick(editor.EKODEKONTAK, Qt::Key_Escape);
    return editor.result();
  });
  // Appending to the customer list opens the editor through the hook registered in init.
  customers().append();
  QVERIFY(stayedClosed);
  // Exactly one message was shown, and it must name the duplicate code.
  QCOMPARE(prompts.texts().size(), 1);
  QVERIFY2(prompts.texts().at(0).contains(QStringLiteral("C001 sudah dipakai")),
           qPrintable(prompts.texts().at(0)));
  // The two counts are summed: neither a contact row nor an address row may exist for the id the
  // new row had.
  QCOMPARE(f.admin(QStringLiteral("select (select count(*) from ktk where id = %1) + "
                                  "(select count(*) from ktkalamat where idkontak = %1)")
                       .arg(id.toString())),
           QStringLiteral("0"));
  QCOMPARE(customers().state(), db::Dataset::State::Browse);
}

void TestContactEditor::anExistingContactOpensWhole() {
  struct Case {
    db::Dataset *list;
    const char *code;
    bool division;
  };
  openIfClosed(f.dm->PEGAWAI);
  // A customer and an employee are each opened for editing. The division field is expected to be
  // enabled only for the customer.
  for (const Case &c : {Case{&customers(), "C001", true}, Case{f.dm->PEGAWAI, "P001", false}}) {
    QVERIFY(c.list->locate(QStringLiteral("KODE"), QString::fromLatin1(c.code)));
    QString seen;
    ScriptedModal modal([&](QDialog &d) {
      auto &editor = static_cast<TFEDATA &>(d);
      seen = QStringLiteral("%1 code %2 panel %3 division %4")
                 .arg(editor.windowTitle())
                 .arg(editor.EKODEKONTAK->isEnabled())
                 .arg(editor.pekontak->isEnabled())
                 .arg(editor.eDEVISI->isEnabled());
      // Rejecting leaves the row as it was, so the list must return to browse.
      return int(QDialog::Rejected);
    });
    c.list->edit();
    // For an existing contact the code is locked and the panel is open at once.
    QCOMPARE(seen, QStringLiteral("Data code 0 panel 1 division %1").arg(int(c.division)));
    QCOMPARE(c.list->state(), db::Dataset::State::Browse);
  }
}

QTEST_MAIN(TestContactEditor)
#include "tst_contacteditor.moc"
