/*
 * Drives the grid settings dialog through a scripted modal. run installs a ScriptedModal, and when
 * showGridSettings opens the dialog the modal hands it to the test's script and returns the
 * dialog's result code, which becomes showGridSettings's answer. Each test gets a fresh dataset,
 * window and GridView from init, and the grid's columns come from the dataset's fields. The editor
 * kinds come from the repository, which initTestCase fills once. cleanup deletes any inspector
 * left open under the shared name before it drops the window.
 */
#include "gridsamples.h"
#include "scriptedprompts.h"
#include "ui/UOI.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/ucxsetgrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace ui;

// The grid settings dialog: it changes every selected column of the live grid, its summary
// checks follow the footer kind, and it closes with or without "Simpan"; the inspector beside it.
class TestGridSettings : public QObject {
  Q_OBJECT
  std::unique_ptr<db::Dataset> items;
  std::unique_ptr<QWidget> window;
  GridView *GD = nullptr;
  EditRepository repo;

  // Clears the old selection, then selects each entry whose text starts with one of the names
  // followed by ": ". So "kode" picks "kode: …" but not another field that merely begins with
  // "kode".
  static void select(TFcxsetgrid &d, const QStringList &fields) {
    d.l1->clearSelection();
    for (int i = 0; i < d.l1->count(); ++i)
      for (const QString &f : fields)
        if (d.l1->item(i)->text().startsWith(f + QStringLiteral(": ")))
          d.l1->item(i)->setSelected(true);
  }
  GridColumn *col(const char *f) const { return GD->columnByFieldName(QLatin1String(f)); }

  // Runs the dialog with a script; the script's answer is the dialog's result.
  bool run(const std::function<void(TFcxsetgrid &)> &script) {
    // The script runs while the dialog is up. d.result() is read after the script, so a key
    // pressed in the script, such as F9 or Escape, decides what run returns.
    ScriptedModal modal([&script](QDialog &d) {
      script(static_cast<TFcxsetgrid &>(d));
      return d.result();
    });
    return showGridSettings(&repo, GD);
  }

private Q_SLOTS:
  void initTestCase() {
    samples::installSettings();
    // The dialog's list of editor kinds is expected to be exactly these three names, in this
    // order.
    repo.add(new NumberProperties(QStringLiteral("ExCalc"), QStringLiteral("#,.##")));
    repo.add(new CheckProperties(QStringLiteral("ExCek")));
    repo.add(new TextProperties(QStringLiteral("ExRataKanan")));
  }
  void init() {
    items = samples::shopItems();
    window = std::make_unique<QWidget>();
    GD = new GridView(QStringLiteral("GD"), nullptr, window.get());
    GD->setDataset(items.get());
    GD->createColumnsFromFields();
  }
  void cleanup() {
    // The inspector is a top-level window and not a child of window, so resetting window would not
    // remove it. Deleting it here keeps the later count of one inspector window true.
    if (TFOI *oi = findInspector(QStringLiteral("cxsetdrid")))
      delete oi;
    window.reset();
  }

  void theDialogListsTheColumnsAndTheEditorKinds() {
    QStringList entries, kinds;
    bool checked = true;
    QString name, caption;
    run([&](TFcxsetgrid &d) {
      name = d.objectName();
      caption = d.windowTitle();
      for (int i = 0; i < d.l1->count(); ++i)
        entries << d.l1->item(i)->text();
      for (int i = 0; i < d.ETipeEditor->count(); ++i)
        kinds << d.ETipeEditor->itemText(i);
      // Entries are checkable, and a checked entry means a visible column;
      // escKeepsTheChangesOnScreenButSaysNo unchecks nama and it hides.
      checked = d.l1->item(0)->checkState() == Qt::Checked;
    });
    QCOMPARE(name, QStringLiteral("fsetGD"));
    QCOMPARE(caption, QStringLiteral("Setting Table"));
    QCOMPARE(entries.first(), QStringLiteral("id: id"));
    // There is one entry per dataset field, written as "field: caption". The sample dataset gives
    // seven of them, the first being "id: id".
    QCOMPARE(entries.size(), 7);
    QCOMPARE(kinds, (QStringList{"ExCalc", "ExCek", "ExRataKanan"}));
    QVERIFY(checked);
  }

  void enteredValuesGoToEverySelectedColumn() {
    // A value entered with Return goes to each column selected at that moment. Because the list is
    // reselected before the caption step, kode, nama and merk keep their captions.
    const bool saved = run([](TFcxsetgrid &d) {
      select(d, {QStringLiteral("kode"), QStringLiteral("nama"), QStringLiteral("merk")});
      d.EWidth->setText(QStringLiteral("120"));
      QTest::keyClick(d.EWidth, Qt::Key_Return);
      d.EMinWidth->setText(QStringLiteral("50"));
      QTest::keyClick(d.EMinWidth, Qt::Key_Return);
      // A single footer pattern is written to the footer, group footer and group patterns alike,
      // as the checks below show.
      d.EFooterFormat->setText(QStringLiteral("#,0"));
      QTest::keyClick(d.EFooterFormat, Qt::Key_Return);
      select(d, {QStringLiteral("harga")});
      d.ECaption->setText(QStringLiteral("Harga Jual"));
      QTest::keyClick(d.ECaption, Qt::Key_Return);
      d.EHAlign->setCurrentIndex(1);
      Q_EMIT d.EHAlign->activated(1);
      // For harga this check maps to filteringWithFindPanel.
      d.Cekcepat->click(); // off
      d.ETipeEditor->setCurrentIndex(d.ETipeEditor->findText(QStringLiteral("ExCalc")));
      Q_EMIT d.ETipeEditor->activated(d.ETipeEditor->currentIndex());
      // F9 accepts the dialog, so run returns true.
      QTest::keyClick(&d, Qt::Key_F9);
    });
    QVERIFY(saved);
    for (const char *f : {"kode", "nama", "merk"}) {
      QCOMPARE(col(f)->width(), 120);
      QCOMPARE(col(f)->minWidth(), 50);
      QCOMPARE(col(f)->footerFormat(), QStringLiteral("#,0"));
      QCOMPARE(col(f)->groupFooterFormat(), QStringLiteral("#,0"));
      QCOMPARE(col(f)->groupFormat(), QStringLiteral("#,0"));
    }
    // stok was never selected, so it keeps the width createColumnsFromFields gave it.
    QCOMPARE(col("stok")->width(), 60);
    QCOMPARE(col("harga")->caption(), QStringLiteral("Harga Jual"));
    // Index 1 of EHAlign maps to right alignment.
    QCOMPARE(col("harga")->headerAlignment(), int(GridColumn::AlignRight));
    QVERIFY(!col("harga")->filteringWithFindPanel());
    QCOMPARE(col("harga")->repositoryItemName(), QStringLiteral("ExCalc"));
  }

  void groupSummariesFollowTheFooterKind() {
    run([](TFcxsetgrid &d) {
      select(d, {QStringLiteral("stok")});
      // cekGroup is clicked before the footer kind is set, yet the group summary still ends up as
      // Count. So the group kind follows later changes to the footer kind.
      d.cekGroup->click();
      d.ETipeFooter->setCurrentIndex(4); // "Jumlah Data"
      Q_EMIT d.ETipeFooter->activated(4);
      select(d, {QStringLiteral("harga")});
      d.ETipeFooter->setCurrentIndex(1); // "Total Nilai"
      Q_EMIT d.ETipeFooter->activated(1);
      d.cekGroupFooter->click(); // copies the footer kind
    });
    QCOMPARE(col("stok")->footerSummary().kind, SummaryKind::Count);
    QCOMPARE(col("stok")->groupSummary().kind, SummaryKind::Count);
    // stok's group footer check was never touched, so it stays None, and harga's group row summary
    // likewise.
    QCOMPARE(col("stok")->groupFooterSummary().kind, SummaryKind::None);
    QCOMPARE(col("harga")->groupFooterSummary().kind, SummaryKind::Sum);
    QCOMPARE(col("harga")->groupSummary().kind, SummaryKind::None);
    // The group rows now count their items.
    GD->groupBy(col("merk"), 0);
    // Grouped by merk, each group row shows stok's Count group summary. The first brand holds a
    // single item.
    QVERIFY(GD->groupText(0).contains(QStringLiteral("Jumlah = 1")));
    // This second run starts from the saved state. harga's group footer check is on, so one click
    // turns it off.
    run([](TFcxsetgrid &d) {
      select(d, {QStringLiteral("harga")});
      d.cekGroupFooter->click(); // unchecked: none
    });
    QCOMPARE(col("harga")->groupFooterSummary().kind, SummaryKind::None);
  }

  void escKeepsTheChangesOnScreenButSaysNo() {
    const bool saved = run([](TFcxsetgrid &d) {
      // Check changes apply to the live grid at once, so they stay even though Escape makes the
      // result false.
      d.l1->item(2)->setCheckState(Qt::Unchecked); // nama
      d.cekexpand->click();
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    QVERIFY(!saved);
    QVERIFY(!col("nama")->isVisible());
    QVERIFY(GD->alwaysExpandGroups());
    QVERIFY(!window->findChild<TFcxsetgrid *>()); // freed once closed
  }

  void deleteClearsTheEditorKind() {
    // kode gets an editor kind first, so the dialog shows it when kode is selected and Delete has
    // something to clear.
    col("kode")->setProperties(repo.find(QStringLiteral("ExCek")));
    QString shown;
    run([&](TFcxsetgrid &d) {
      select(d, {QStringLiteral("kode")});
      shown = d.ETipeEditor->currentText();
      // Delete on the kind combo removes the column's properties instead of choosing another kind.
      QTest::keyClick(d.ETipeEditor, Qt::Key_Delete);
    });
    QCOMPARE(shown, QStringLiteral("ExCek"));
    QCOMPARE(col("kode")->properties(), nullptr);
  }

  void theInspectorFollowsTheSelectedColumn() {
    QObject *first = nullptr, *second = nullptr;
    int inspectors = 0;
    run([&](TFcxsetgrid &d) {
      // bt1 opens the inspector on the grid itself. Selecting a list entry afterwards retargets
      // that same inspector to the column.
      d.bt1->click();
      first = findInspector(QStringLiteral("cxsetdrid"))->inspected();
      select(d, {QStringLiteral("merk")});
      second = findInspector(QStringLiteral("cxsetdrid"))->inspected();
      // Showing an inspector under the same name reuses the one window, which is what the count
      // below checks.
      showInspector(col("harga"), QStringLiteral("cxsetdrid"));
      for (QWidget *w : QApplication::topLevelWidgets())
        inspectors += w->objectName() == QStringLiteral("AOIcxsetdrid");
    });
    QCOMPARE(first, GD);
    QCOMPARE(second, col("merk"));
    QCOMPARE(inspectors, 1);
    TFOI *oi = findInspector(QStringLiteral("cxsetdrid"));
    // The title names the grid GD followed by the field harga.
    QCOMPARE(oi->windowTitle(), QStringLiteral("Object Inspector - GDharga"));
    // setValue writes a property by name to the inspected object and reports whether it succeeded.
    QVERIFY(oi->setValue(QStringLiteral("width"), 140));
    QCOMPARE(col("harga")->width(), 140);
    // Retargeting to GD exposes grid properties such as findPanelHint, more than 20 rows of them.
    retargetInspector(GD, QStringLiteral("cxsetdrid"));
    QVERIFY(oi->setValue(QStringLiteral("findPanelHint"), QStringLiteral("Cari di sini")));
    QCOMPARE(GD->findPanelHint(), QStringLiteral("Cari di sini"));
    QVERIFY(oi->inspector()->rowCount() > 20);
  }
};

QTEST_MAIN(TestGridSettings)
#include "tst_gridsettings.moc"
