/*
 * Tests the workstation page that the master data editor shows when masterDataStep runs on
 * KOMPUTER-ASING. A demo database and sample region files are made once. Each test then builds a
 * new TDM whose status line holds operator, role and computer name, and whose editor hook counts
 * an accepted dialog as success. ScriptedModal answers each modal dialog with a lambda and records
 * the dialog names, so the checks run inside that lambda while the editor is open.
 */
#include "regionsample.h"
#include "scriptedprompts.h"
#include "testdb.h"

#include "dataservices/udm.h"
#include "masterdata/UEDATA.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/statusline.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// The master data editor's workstation page, as the master-data step opens it for a computer
// that the shop does not know yet.
class TestWorkstations : public QObject {
  Q_OBJECT
  testdb::Params m_db;
  // Holds the sample region files that TDM::regionFolder points at for the whole test case.
  QTemporaryDir m_dir;
  std::unique_ptr<TDM> m_dm;

  QString admin(const QString &sql) const { return testdb::admin(m_db, sql).trimmed(); }

  // The administrator logged in on a computer called KOMPUTER-ASING.
  void start() {
    ui::StatusLine::instance().reset();
    ui::StatusLine::instance().setText(1, QStringLiteral("SITI"));
    ui::StatusLine::instance().setText(2, QStringLiteral("Administrator"));
    ui::StatusLine::instance().setText(3, QStringLiteral("KOMPUTER-ASING"));
    m_dm = std::make_unique<TDM>();
    testdb::pointAt(m_dm->server, m_db);
    m_dm->DOPERATOR.setParam(QStringLiteral("OPR"), QStringLiteral("SITI"));
    // The data module opens its editors through this hook; only QDialog::Accepted counts as done.
    m_dm->registerEditor(
        [](db::Dataset &ds) { return openEditorForDataset(ds) == QDialog::Accepted; });
  }

  static QStringList column(const ui::GridView *view, const char *field) {
    QStringList texts;
    for (int r = 0; r < view->rowCount(); ++r)
      texts << view->cellText(r, view->columnByFieldName(QString::fromLatin1(field)));
    return texts;
  }

  // Every workstation as code=name in id order, compared before and after a step.
  QString workstations() const {
    return admin(QStringLiteral("select group_concat(klien, '=', nama order by id) from klien"));
  }

private Q_SLOTS:
  void initTestCase() {
    m_db = testdb::freshDemo();
    TDM::regionFolder = writeSampleRegionFiles(m_dir.filePath(QStringLiteral("data")));
  }
  void init() { start(); }
  void cleanup() { m_dm.reset(); }

  void cancellingKeepsTheSettingsCode() {
    const QString before = workstations();
    // The checks run in an inner void lambda because QCOMPARE and QVERIFY return on failure, which
    // the outer lambda returning int cannot do. On failure, Escape and the result still follow.
    ScriptedModal modal([](QDialog &d) {
      auto &editor = static_cast<TFEDATA &>(d);
      // The workstation page alone, sized for it, listing every workstation.
      [&] {
        QCOMPARE(editor.windowTitle(), QStringLiteral("Data"));
        QCOMPARE(editor.P1->currentWidget(), editor.tabPC);
        QVERIFY(editor.P1->tabBar()->isHidden());
        QCOMPARE(editor.size(), QSize(345, 511));
        QCOMPARE(editor.P1Tag, 1);
        QCOMPARE(column(editor.GPC, "KLIEN"), (QStringList{"K00", "K01", "K02", "K03", "K04"}));
        QCOMPARE(editor.GPC->columnByFieldName(QStringLiteral("KLIEN"))->caption(),
                 QStringLiteral("KODE"));
        QVERIFY(editor.EKLIEN->isEnabled());
        // A name typed and then cancelled changes nothing.
        editor.ENAMAPC->setFocus();
        QTest::keyClicks(editor.ENAMAPC, QStringLiteral("X"));
        QTest::keyClick(editor.ENAMAPC, Qt::Key_Return);
      }();
      QTest::keyClick(&editor, Qt::Key_Escape);
      return editor.result();
    });
    m_dm->masterDataStep();
    QCOMPARE(modal.dialogs(), QStringList{QStringLiteral("FEDATA")});
    // After Escape the workstation code is still K02, the klien dataset is back in browse, and the
    // table is unchanged.
    QCOMPARE(m_dm->workstationCode(), QStringLiteral("K02"));
    QCOMPARE(m_dm->KLIEN->state(), db::Dataset::State::Browse);
    QCOMPARE(workstations(), before);
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel),
             QStringLiteral("Selesai"));
  }

  void doubleClickingARowMakesItThisComputer() {
    ScriptedModal modal([](QDialog &d) {
      auto &editor = static_cast<TFEDATA &>(d);
      editor.show();
      QTableView *table = editor.cxGridPC->table();
      // The row is found by its code rather than by a fixed index.
      const int row = column(editor.GPC, "KLIEN").indexOf(QStringLiteral("K03"));
      const QRect cell = table->visualRect(table->model()->index(row, 1));
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
      QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
      return editor.result();
    });
    m_dm->masterDataStep();
    // Double-clicking K03 makes it this computer's code and stores KOMPUTER-ASING as its name.
    QCOMPARE(m_dm->workstationCode(), QStringLiteral("K03"));
    QCOMPARE(admin(QStringLiteral("select nama from klien where klien = 'K03'")),
             QStringLiteral("KOMPUTER-ASING"));
    // The next start finds this computer at once.
    m_dm.reset();
    start();
    // Rejects any dialog; none may open, since the name is now known.
    ScriptedModal none([](QDialog &) { return int(QDialog::Rejected); });
    m_dm->masterDataStep();
    QVERIFY(none.dialogs().isEmpty());
    QCOMPARE(m_dm->workstationCode(), QStringLiteral("K03"));
    // Renames K03 so that KOMPUTER-ASING is unknown again in the next test.
    admin(QStringLiteral("update klien set nama = 'GUDANG-PC' where klien = 'K03'"));
  }

  void aDatasetWithoutItsPageIsRefused() {
    ScriptedPrompts prompts;
    ScriptedModal modal([](QDialog &) { return int(QDialog::Accepted); });
    // VLOKASI has no page in the editor: the call returns 0, opens no dialog and shows one prompt.
    QCOMPARE(openEditorForDataset(*m_dm->VLOKASI), 0);
    QVERIFY(modal.dialogs().isEmpty());
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Dataset tidag terintergrasi: VLOKASI")});
  }
};

QTEST_MAIN(TestWorkstations)
#include "tst_workstations.moc"
