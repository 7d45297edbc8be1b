/*
 * Drives the master data editor dialog (TFEDATA) through its points-by-brand, code merge, operator
 * and location pages. Each test scripts the dialog with a ScriptedModal callback and the message
 * boxes with ScriptedPrompts, then checks the server through f.admin queries once the call that
 * showed the dialog returns. init restarts the fixture before every test and registers
 * openEditorForDataset as the data module's editor, so appending to a shared list opens the
 * editor. Untouched data is proven by comparing row counts, or md5 digests of ordered group_concat
 * output, taken before and after.
 */
#include "listfixture.h"
#include "scriptedprompts.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "masterdata/UEDATA.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The master data editor's tools: points by brand, merging two codes, the operator list; and the
// location page.
class TestEditorTools : public QObject {
  Q_OBJECT
  ListFixture f;

private Q_SLOTS:
  void init() {
    f.start(true, QStringLiteral("BUDI"), QStringLiteral("SUPERVISOR"));
    // The registered editor reports true only when the dialog ends Accepted.
    f.dm->registerEditor(
        [](db::Dataset &ds) { return openEditorForDataset(ds) == QDialog::Accepted; });
  }
  // The fixture is restarted in every init but stopped only once, after the last test.
  void cleanupTestCase() { f.stop(); }

  void pointsByBrandAreStoredAsTyped();
  void pointsMustBeGiven();
  void mergeMovesAContactAndRemovesIt();
  void mergeOfAnOpenTicketsContactIsRefused();
  void newOperatorLogsInWithHisPassword();
  void batalKeepsADeletedOperator();
  void newLocation();
};

void TestEditorTools::pointsByBrandAreStoredAsTyped() {
  // A brand with a quote in its name, so the brand's quoting is exercised as well.
  f.admin(QStringLiteral("update brg set merk = 'O''Neil' where id in (1, 2)"));
  // A digest over every unit row of the other brands; coalesce turns a null poin into '-' so a row
  // going from null to a value also changes the digest.
  const QString others = QStringLiteral(
      "select md5(group_concat(concat_ws('/', s.id, s.idsatuan, coalesce(s.poin, '-')) order by s.id, "
      "s.idsatuan)) from brgsatuan s join brg b on b.id = s.id where b.merk <> 'O''Neil'");
  const QString before = f.admin(others);
  // A chained markup, a decimal comma, and a text carrying a quote and SQL comment marks; each
  // must land in poin exactly as typed.
  for (const QString &points : {QStringLiteral("10+5"), QStringLiteral("2,5"),
                               QStringLiteral("1'; delete from brgsatuan; -- '")}) {
    ScriptedPrompts prompts;
    bool accepted = false;
    ScriptedModal modal([&](QDialog &d) {
      auto &editor = static_cast<TFEDATA &>(d);
      editor.emerkpoin->setCurrentText(QStringLiteral("O'Neil"));
      editor.EUPOIN->setText(points);
      editor.BtSimpan->click();
      // The result is read right after the click, while the dialog is still in the callback, so a
      // refused save shows up as not Accepted.
      accepted = editor.result() == QDialog::Accepted;
      return editor.result();
    });
    openPointsByBrand();
    QVERIFY(accepted);
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Perubahan Poin Berhasil")});
    // Every O'Neil unit row must hold one distinct poin equal to the typed text, and the row count
    // must equal all unit rows of items 1 and 2; e.g. with three such rows and "10+5" the expected
    // text is "3:1:10+5".
    QCOMPARE(f.admin(QStringLiteral("select concat(count(*), ':', count(distinct s.poin), ':', "
                                    "max(s.poin)) from brgsatuan s join brg b on b.id = s.id "
                                    "where b.merk = 'O''Neil'")),
             QStringLiteral("%1:1:%2")
                 .arg(f.admin(QStringLiteral("select count(*) from brgsatuan where id in (1, 2)")),
                      points));
    // No unit row of another brand may change.
    QCOMPARE(f.admin(others), before);
  }
}

void TestEditorTools::pointsMustBeGiven() {
  // Digest of poin over the whole table, compared after the refused save.
  const QString before = f.admin(QStringLiteral("select md5(group_concat(coalesce(poin, '-') "
                                                "order by id, idsatuan)) from brgsatuan"));
  ScriptedPrompts prompts;
  bool stayedOpen = false;
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    editor.emerkpoin->setCurrentText(QStringLiteral("Federal Parts"));
    // Text of only spaces counts as no points given.
    editor.EUPOIN->setText(QStringLiteral("  "));
    editor.BtSimpan->click();
    stayedOpen = editor.result() != QDialog::Accepted;
    // The save was refused and left the dialog open, so Btbatal closes it.
    editor.Btbatal->click();
    return editor.result();
  });
  openPointsByBrand();
  QVERIFY(stayedOpen);
  QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Poin belum diisi")});
  QCOMPARE(f.admin(QStringLiteral("select md5(group_concat(coalesce(poin, '-') order by id, "
                                  "idsatuan)) from brgsatuan")),
           before);
}

void TestEditorTools::mergeMovesAContactAndRemovesIt() {
  // Transaction counts for both contacts are taken before the merge so the sum can be checked
  // afterwards.
  const QString moved = f.admin(QStringLiteral("select count(*) from tr where idkontak = 41"));
  const QString kept = f.admin(QStringLiteral("select count(*) from tr where idkontak = 40"));
  // Contact 41 must own transactions, or moving them would prove nothing.
  QVERIFY(moved.toInt() > 0);
  // CUSTOMER is opened here so that, after the merge, it can be checked to have been read again.
  openIfClosed(f.dm->CUSTOMER);
  ScriptedPrompts prompts;
  // Yes answers the single confirmation prompt, whose text must name both codes.
  prompts.answer(ui::Answer::Yes);
  QString caption;
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    // Selecting KONTAK also sets the caption, so the title is read after the selection.
    editor.CBDATA->setCurrentText(QStringLiteral("KONTAK"));
    caption = editor.windowTitle();
    editor.E1->setEditValue(41); // C002
    editor.E2->setEditValue(40); // C001
    editor.BtSimpan->click();
    return editor.result();
  });
  openMergeCodes();
  QCOMPARE(caption, QStringLiteral("Penggabungan kode data KONTAK"));
  QCOMPARE(prompts.texts().size(), 1);
  QVERIFY2(prompts.texts().at(0).contains(QStringLiteral("C002")) &&
               prompts.texts().at(0).contains(QStringLiteral("C001")),
           qPrintable(prompts.texts().at(0)));
  QCOMPARE(f.admin(QStringLiteral("select count(*) from ktk where id = 41")), QStringLiteral("0"));
  // Every transaction of contact 41 now belongs to 40, so the new count is the sum of both earlier
  // counts.
  QCOMPARE(f.admin(QStringLiteral("select count(*) from tr where idkontak = 40")),
           QString::number(moved.toInt() + kept.toInt()));
  // The shared lists read the server again.
  QVERIFY(!f.dm->CUSTOMER->locate(QStringLiteral("KODE"), QStringLiteral("C002")));
}

void TestEditorTools::mergeOfAnOpenTicketsContactIsRefused() {
  f.start(true, QStringLiteral("BUDI"), QStringLiteral("SUPERVISOR"), true);
  // An open ticket in temptrans that refers to contact 41 should block the merge.
  f.admin(QStringLiteral("insert into temptrans (id, notrans, kdtrans, idkontak) "
                         "values (990001, 'UJI-TERBUKA', 'PJ', 41)"));
  ScriptedPrompts prompts;
  prompts.answer(ui::Answer::Yes);
  bool stayedOpen = false;
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    editor.CBDATA->setCurrentText(QStringLiteral("KONTAK"));
    editor.E1->setEditValue(41);
    editor.E2->setEditValue(40);
    editor.BtSimpan->click();
    stayedOpen = editor.result() != QDialog::Accepted;
    editor.Btbatal->click();
    return editor.result();
  });
  openMergeCodes();
  QVERIFY(stayedOpen);
  // Two prompts: the confirmation answered Yes at index 0, then the refusal naming C002 at index
  // 1.
  QCOMPARE(prompts.texts().size(), 2);
  QVERIFY2(prompts.texts().at(1).contains(
               QStringLiteral("kontak C002 masih dipakai transaksi yang sedang dibuka")),
           qPrintable(prompts.texts().at(1)));
  // The refused merge leaves contact 41 in place.
  QCOMPARE(f.admin(QStringLiteral("select count(*) from ktk where id = 41")), QStringLiteral("1"));
}

void TestEditorTools::newOperatorLogsInWithHisPassword() {
  ScriptedPrompts prompts;
  // The password given to the input prompt contains a quote and a space, so both must survive
  // storing.
  prompts.answerInput(QStringLiteral("ra'hasia 1"));
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    // The new row is added straight to the shared DATALOGIN list while the dialog is open.
    db::Dataset &list = f.dm->DATALOGIN;
    list.append();
    list.setValue(QStringLiteral("NAMAUSER"), QStringLiteral("TES1"));
    list.setValue(QStringLiteral("TIPE"), QStringLiteral("Gudang"));
    list.setValue(QStringLiteral("AKTIF"), 1);
    // btKataKunci raises the input prompt, which is answered with the scripted password.
    editor.btKataKunci->click();
    editor.BtSimpan->click();
    return editor.result();
  });
  openOperators();
  QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Masukkan Password")});
  // What the login compares with the typed password.
  QCOMPARE(f.admin(QStringLiteral("select cast(aes_decrypt(katakunci, unhex(sha2('qarvelt', 512))) "
                                  "as char) from operator where namauser = 'TES1'")),
           QStringLiteral("ra'hasia 1"));
  // Nothing is left pending, so the row reached the server.
  QVERIFY(!f.dm->DATALOGIN.updatesPending());

  // A new operator without a password is refused and nothing is written.
  ScriptedPrompts refused;
  // The password prompt is cancelled, leaving the new operator without one.
  refused.cancelInput();
  bool stayedOpen = false;
  ScriptedModal again([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    db::Dataset &list = f.dm->DATALOGIN;
    list.append();
    list.setValue(QStringLiteral("NAMAUSER"), QStringLiteral("TES2"));
    editor.BtSimpan->click();
    // isEditing shows the unsaved row was neither posted nor dropped by the refused save.
    stayedOpen = editor.result() != QDialog::Accepted && list.isEditing();
    editor.Btbatal->click();
    return editor.result();
  });
  openOperators();
  QVERIFY(stayedOpen);
  // contains is used because other prompts may appear besides the refusal.
  QVERIFY(refused.texts().contains(QStringLiteral("Kata Kunci Belum dibuat")));
  QCOMPARE(f.admin(QStringLiteral("select count(*) from operator where namauser = 'TES2'")),
           QStringLiteral("0"));
}

void TestEditorTools::batalKeepsADeletedOperator() {
  // The operator is inserted on the server, so the list is refreshed to show it.
  f.admin(QStringLiteral("insert into operator (namauser, katakunci, tipe, aktif) "
                         "values ('TES3', 'x', 'Gudang', 1)"));
  db::Dataset &list = f.dm->DATALOGIN;
  if (list.isActive())
    list.refresh();
  // First pass deletes TES3 in the list and cancels; second pass only saves, proving the abandoned
  // deletion is not kept as a pending change.
  for (bool thenSaveAnother : {false, true}) {
    ScriptedModal modal([&](QDialog &d) {
      auto &editor = static_cast<TFEDATA &>(d);
      if (thenSaveAnother) {
        editor.BtSimpan->click(); // nothing of the abandoned deletion may be written now
        return editor.result();
      }
      if (list.locate(QStringLiteral("NAMAUSER"), QStringLiteral("TES3")))
        list.remove();
      editor.Btbatal->click();
      return editor.result();
    });
    openOperators();
    QCOMPARE(f.admin(QStringLiteral("select count(*) from operator where namauser = 'TES3'")),
             QStringLiteral("1"));
    // The cancelled deletion also leaves the row visible in the list.
    QVERIFY(list.locate(QStringLiteral("NAMAUSER"), QStringLiteral("TES3")));
  }
}

void TestEditorTools::newLocation() {
  openIfClosed(f.dm->LOKASI);
  ScriptedModal modal([&](QDialog &d) {
    auto &editor = static_cast<TFEDATA &>(d);
    // Typed in lower case; the check below expects the code stored as GD9.
    QTest::keyClicks(editor.EKODELOKASI, QStringLiteral("gd9"));
    QTest::keyClicks(editor.ENAMALOKASI, QStringLiteral("Gudang Uji"));
    // F9 saves the location and closes the dialog.
    QTest::keyClick(editor.ENAMALOKASI, Qt::Key_F9);
    return editor.result();
  });
  // Appending to LOKASI opens the registered editor.
  f.dm->LOKASI->append();
  // aktif comes out as 1 although the test never set it.
  QCOMPARE(f.admin(QStringLiteral("select concat_ws('/', nama, aktif) from lokasi where kode = 'GD9'")),
           QStringLiteral("Gudang Uji/1"));
}

QTEST_MAIN(TestEditorTools)
#include "tst_editortools.moc"
