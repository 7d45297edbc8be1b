/*
 * Tests that edit widgets bound to a dataset field through a DataSource show the current row's
 * value, put the row into edit as keys arrive, and write the value back on Return, on commit, on
 * post or when the row is left. Each test starts from a fresh eight-field dataset holding two
 * posted rows, positioned on the first. The add helper binds each edit and parents it to a window.
 * Tests drive the edits with simulated keys, explicit textEdited emissions and commit calls, then
 * check the dataset's values, its editing state and the prompt texts recorded by a
 * ScriptedPrompts.
 */
#include "gridsamples.h"
#include "scriptedprompts.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"

#include <QTest>

using namespace ui;

// Bound edits: they show the current row, put it into edit as the operator types, write what he
// confirmed (and what is still pending when the row is posted), refuse when the row refuses, and
// read numbers and dates the Indonesian way.
class TestDbEdits : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> ds;
  // The single source every edit in a test binds to; it is recreated in each init around the new
  // dataset.
  std::unique_ptr<db::DataSource> source;
  // Parent of every edit made by add, so resetting it deletes all the edits of the test.
  std::unique_ptr<QWidget> window;

  // Binds first and parents second, and returns the same pointer with its own type so the test can
  // call the subclass's methods.
  template <typename T> T *add(T *edit, const char *field) {
    edit->bind(source.get(), QLatin1String(field));
    edit->setParent(window.get());
    return edit;
  }

private Q_SLOTS:
  // Runs once for the whole test case, not before each test.
  void initTestCase() { samples::installSettings(); }
  void init() {
    ds = std::make_unique<db::Dataset>(nullptr, QStringLiteral("KONTAK"));
    ds->addField(QStringLiteral("KODE"), db::FieldType::String, 10);
    // A decimal field of size 18 with 2 decimals; the number tests rely on its fractional value
    // 1234567.5.
    ds->addField(QStringLiteral("PLAFON"), db::FieldType::Decimal, 18, 2);
    ds->addField(QStringLiteral("QTY"), db::FieldType::Integer);
    ds->addField(QStringLiteral("TGL"), db::FieldType::Date);
    ds->addField(QStringLiteral("WAKTU"), db::FieldType::DateTime);
    ds->addField(QStringLiteral("AKTIF"), db::FieldType::String, 1);
    ds->addField(QStringLiteral("TIPE"), db::FieldType::Integer);
    ds->addField(QStringLiteral("CATATAN"), db::FieldType::Memo);
    ds->open();
    // Two rows: C001 with PLAFON 1234567.5 and C002 with 0; both have AKTIF "1", TIPE 2 and TGL
    // 17/08/2024, while QTY, WAKTU and CATATAN stay unset.
    for (int i = 0; i < 2; ++i) {
      ds->append();
      ds->setValue(QStringLiteral("KODE"),
                   i == 0 ? QStringLiteral("C001") : QStringLiteral("C002"));
      ds->setValue(QStringLiteral("PLAFON"), i == 0 ? 1234567.5 : 0.0);
      ds->setValue(QStringLiteral("AKTIF"), QStringLiteral("1"));
      ds->setValue(QStringLiteral("TIPE"), 2);
      ds->setValue(QStringLiteral("TGL"), QDate(2024, 8, 17));
      ds->post();
    }
    // Edits bound after this point show the first row, C001.
    ds->first();
    source = std::make_unique<db::DataSource>(QStringLiteral("dskontak"), ds.get());
    window = std::make_unique<QWidget>();
  }
  // The window goes first, so the bound edits are destroyed while the source and dataset they
  // point at still exist.
  void cleanup() {
    window.reset();
    source.reset();
    ds.reset();
  }

  void aTextEditShowsEditsAndWritesOnEnter() {
    auto *EKODE = add(new DBEdit(QStringLiteral("EKODEKONTAK")), "KODE");
    // Upper case turns the typed "c9x" into "C9X".
    EKODE->setUpperCase(true);
    QCOMPARE(EKODE->text(), QStringLiteral("C001"));
    // The edit's length limit follows the KODE field size of 10.
    QCOMPARE(EKODE->maxLength(), 10);
    EKODE->selectAll();
    QTest::keyClicks(EKODE, QStringLiteral("c9x"));
    QCOMPARE(EKODE->text(), QStringLiteral("C9X"));
    // The first key put the row into edit, yet the field keeps its old value until the edit
    // confirms.
    QVERIFY(ds->isEditing());
    QCOMPARE(ds->value(QStringLiteral("KODE")).toString(), QStringLiteral("C001")); // not yet
    QTest::keyClick(EKODE, Qt::Key_Return);
    QCOMPARE(ds->value(QStringLiteral("KODE")).toString(), QStringLiteral("C9X"));
    // Cancelling the row discards the written value, and the edit shows the stored C001 again.
    ds->cancel();
    QCOMPARE(EKODE->text(), QStringLiteral("C001"));
    // Moving to another row refreshes the edit.
    ds->next();
    QCOMPARE(EKODE->text(), QStringLiteral("C002"));
  }

  void aPostWritesWhatIsStillPendingAndALeftRowKeepsIt() {
    auto *EKODE = add(new DBEdit(QStringLiteral("EKODE")), "KODE");
    auto *ECATATAN = add(new DBMemo(QStringLiteral("ECATATAN")), "CATATAN");
    EKODE->selectAll();
    QTest::keyClicks(EKODE, QStringLiteral("BARU"));
    // The memo text is set with no key event, but post still writes it along with the uncommitted
    // KODE text.
    ECATATAN->setPlainText(QStringLiteral("baris satu\nbaris dua"));
    ds->post();
    ds->first();
    QCOMPARE(ds->value(QStringLiteral("KODE")).toString(), QStringLiteral("BARU"));
    QCOMPARE(ds->value(QStringLiteral("CATATAN")).toString(),
             QStringLiteral("baris satu\nbaris dua"));
    // Typed, then the row is left: what was typed is written, not lost.
    EKODE->selectAll();
    QTest::keyClicks(EKODE, QStringLiteral("LAGI"));
    // Leaving the row posts it, and the pending typed text goes with it.
    ds->next();
    ds->first();
    QCOMPARE(ds->value(QStringLiteral("KODE")).toString(), QStringLiteral("LAGI"));
  }

  void aRowThatRefusesTheEditKeepsTheControlAsItWas() {
    auto *EKODE = add(new DBEdit(QStringLiteral("EKODE")), "KODE");
    // Every attempt to edit is aborted, so the first key must be undone rather than left in the
    // control.
    ds->beforeEdit.add([](db::Dataset &) { throw db::Abort(); });
    QTest::keyClicks(EKODE, QStringLiteral("X"));
    QCOMPARE(EKODE->text(), QStringLiteral("C001"));
    QVERIFY(!ds->isEditing());
    // A read-only dataset leaves the box checked, because AKTIF stays "1".
    ds->setReadOnly(true);
    auto *AKTIF = add(new DBCheckBox(QStringLiteral("AKTIF"), QStringLiteral("Aktif")), "AKTIF");
    AKTIF->click();
    QVERIFY(AKTIF->isChecked());
  }

  void numbersAreShownAndReadTheIndonesianWay() {
    auto *ePLAFON =
        add(new DBNumberEdit(QStringLiteral("ePLAFON"), QStringLiteral("#,0.##")), "PLAFON");
    auto *eQTY = add(new DBNumberEdit(QStringLiteral("eQTY")), "QTY");
    // Pattern "#,0.##" with dots for thousands and a comma for decimals: 1234567.5 shows as
    // "1.234.567,5".
    QCOMPARE(ePLAFON->text(), QStringLiteral("1.234.567,5"));
    ePLAFON->setText(QStringLiteral("2.500,75"));
    // setText alone does not emit textEdited, so the signal is sent by hand to mark the text as
    // pending for commit.
    Q_EMIT ePLAFON->textEdited(ePLAFON->text());
    QVERIFY(ePLAFON->commit());
    QCOMPARE(ds->value(QStringLiteral("PLAFON")).toDouble(), 2500.75);
    QCOMPARE(ePLAFON->text(), QStringLiteral("2.500,75"));
    // "12,6" reads as 12.6; QTY is an integer field, so 13 is what gets written.
    eQTY->setText(QStringLiteral("12,6"));
    Q_EMIT eQTY->textEdited(eQTY->text());
    QVERIFY(eQTY->commit());
    QCOMPARE(ds->value(QStringLiteral("QTY")).toLongLong(), 13LL); // a whole-number field
    ScriptedPrompts prompts;
    ePLAFON->setText(QStringLiteral("dua ribu"));
    Q_EMIT ePLAFON->textEdited(ePLAFON->text());
    // Refused text fails commit, leaves the field at 2500.75 and puts the last good value back in
    // the control.
    QVERIFY(!ePLAFON->commit());
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("'dua ribu' bukan angka yang sah")});
    QCOMPARE(ds->value(QStringLiteral("PLAFON")).toDouble(), 2500.75);
    QCOMPARE(ePLAFON->text(), QStringLiteral("2.500,75"));
  }

  void aBadNumberStopsThePost() {
    auto *ePLAFON = add(new DBNumberEdit(QStringLiteral("ePLAFON")), "PLAFON");
    ScriptedPrompts prompts;
    ePLAFON->setText(QStringLiteral("12abc"));
    Q_EMIT ePLAFON->textEdited(ePLAFON->text());
    // The pending bad text makes post throw Abort, and the row stays in edit with one prompt
    // shown.
    QVERIFY_THROWS_EXCEPTION(db::Abort, ds->post());
    QVERIFY(ds->isEditing());
    QCOMPARE(prompts.texts().size(), 1);
  }

  void datesAreTypedThroughTheirMask_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value");
    // Only the digits are typed; the mask supplies the separators, a two-digit year of 24 gives
    // 2024, and blank input writes a null value.
    QTest::newRow("date") << "dd/MM/yyyy"
                          << "TGL"
                          << "31012025" << QVariant(QDate(2025, 1, 31));
    QTest::newRow("two-digit year") << "dd/MM/yy"
                                    << "TGL"
                                    << "170824" << QVariant(QDate(2024, 8, 17));
    QTest::newRow("date and time")
        << "dd/MM/yyyy HH:mm"
        << "WAKTU"
        << "170820241430" << QVariant(QDateTime(QDate(2024, 8, 17), QTime(14, 30)));
    QTest::newRow("blank is null") << "dd/MM/yyyy"
                                   << "TGL"
                                   << "" << QVariant();
  }
  void datesAreTypedThroughTheirMask() {
    QFETCH(QString, pattern);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);
    // The Latin-1 temporary lives until the end of this statement, long enough for bind inside add
    // to use it.
    auto *e = add(new DBDateEdit(QStringLiteral("ETGL"), pattern), field.toLatin1().constData());
    // Clearing the text and going Home makes typing start at the first position of the mask.
    e->lineEdit()->selectAll();
    QTest::keyClick(e->lineEdit(), Qt::Key_Delete);
    QTest::keyClick(e->lineEdit(), Qt::Key_Home);
    QTest::keyClicks(e->lineEdit(), typed);
    QVERIFY(e->commit());
    QCOMPARE(ds->value(field), value);
  }

  void anImpossibleDateIsRefused() {
    auto *e = add(new DBDateEdit(QStringLiteral("ETGL")), "TGL");
    // With no pattern given, the date shows as dd/MM/yyyy.
    QCOMPARE(e->lineEdit()->text(), QStringLiteral("17/08/2024"));
    ScriptedPrompts prompts;
    e->lineEdit()->setText(QStringLiteral("31/02/2024"));
    Q_EMIT e->lineEdit()->textEdited(e->lineEdit()->text());
    // 31 February does not exist, so commit fails and TGL keeps 17/08/2024.
    QVERIFY(!e->commit());
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("'31/02/2024' bukan tanggal yang sah")});
    QCOMPARE(ds->value(QStringLiteral("TGL")).toDate(), QDate(2024, 8, 17));
  }

  void boxesAndListsWriteAsTheyAreChosen() {
    // Each stored value maps to a caption; TIPE holds 2 in every row, so the box opens on "Alamat
    // Penagihan".
    ImageComboProperties ExTipeAlamat(QStringLiteral("ExTipeAlamat"),
                                      {{1, QStringLiteral("Alamat Rumah")},
                                       {2, QStringLiteral("Alamat Penagihan")},
                                       {3, QStringLiteral("Kantor")}});
    auto *AKTIF =
        add(new DBCheckBox(QStringLiteral("sDBCheckBox1"), QStringLiteral("Aktif")), "AKTIF");
    auto *TIPE =
        add(new DBImageComboBox(QStringLiteral("cxDBImageComboBox1"), &ExTipeAlamat), "TIPE");
    QVERIFY(AKTIF->isChecked());
    QCOMPARE(TIPE->currentText(), QStringLiteral("Alamat Penagihan"));
    // Unchecking writes "0" into AKTIF at once.
    AKTIF->click();
    QCOMPARE(ds->value(QStringLiteral("AKTIF")).toString(), QStringLiteral("0"));
    // Changing the index does not count as a choice, so activated is emitted as a user pick would;
    // index 2 stands for value 3.
    TIPE->setCurrentIndex(2);
    Q_EMIT TIPE->activated(2);
    QCOMPARE(ds->value(QStringLiteral("TIPE")).toInt(), 3);
    // Cancel restores both fields, and both controls follow.
    ds->cancel();
    QVERIFY(AKTIF->isChecked());
    QCOMPARE(TIPE->currentText(), QStringLiteral("Alamat Penagihan"));
  }
};

QTEST_MAIN(TestDbEdits)
#include "tst_dbedits.moc"
