/*
 * Tests the report menu under "Laporan2", which the main window builds from stored reports by type
 * and subtype and from the operator type's template. Tests log an operator in and rebuild the
 * menu, then find entries and submenus by object name. Each entry is named "mlap" plus its report
 * id and carries the id in a "tag" property. Group submenus are named "mlapbapak2" or "mlapIbu2"
 * plus the type or subtype with blanks and punctuation dropped. init swaps the list-window opener
 * for one that records requests, and tests that add or delete rows work in their own fresh demo
 * database, switched back by a scope guard.
 */
#include "regionsample.h"
#include "scriptedprompts.h"
#include "shopfixture.h"

#include "dataservices/udm.h"
#include "mainwindow/Umain.h"
#include "mainwindow/openers.h"
#include "masterdata/udata.h"
#include "ui/datagrid.h"
#include "ui/gridview.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

// The report menu "&4. Laporan": stored reports grouped by type and subtype, shown as the
// operator type's report template says, each opening its report in a list window.
class TestReportMenu : public QObject {
  Q_OBJECT
  ShopFixture f;
  // Holds setting.ini and the sample region files named in initTestCase, and keeps them for the
  // whole run.
  QTemporaryDir m_dir;
  // Requests the recording opener has received, in click order; cleared in init so a test sees
  // only its own clicks.
  QList<mainwindow::QueryListRequest> m_opened;

  // Looked up on every call rather than kept, so it always follows the menu built by the latest
  // login.
  QMenu *root() const { return f.main->menu(QStringLiteral("Laporan2")); }
  // findChild searches at any depth, so an entry is found whether it sits in a type, a subtype or
  // directly in the report menu; null when no entry has that id.
  QAction *entry(int id) const {
    return root()->findChild<QAction *>(QStringLiteral("mlap%1").arg(id));
  }
  // The menu an entry sits in, by name ("Laporan2" directly under the report menu).
  static QString placeOf(const QAction *a) {
    // A null action gives "(none)", so a missing entry fails a QCOMPARE with a readable value
    // instead of crashing.
    return a ? a->parent()->objectName() : QStringLiteral("(none)");
  }

  // The ids of the report entries an operator can see.
  QList<int> shownReports() const {
    // Group actions also have names starting with "mlap" (see the groups compared below), so only
    // actions with a valid "tag" count as reports.
    QList<int> ids;
    for (QAction *a : root()->findChildren<QAction *>())
      if (a->objectName().startsWith(QLatin1String("mlap")) && a->property("tag").isValid() &&
          a->isVisible())
        ids << a->property("tag").toInt();
    // findChildren returns actions in creation order, while the expected lists are in ascending id
    // order.
    std::sort(ids.begin(), ids.end());
    return ids;
  }

  // Builds the report menu for the operator just logged in, so the entries follow that operator's
  // type.
  void login(const QString &user, const QString &type) {
    f.login(user, type);
    f.main->getmenulaporan();
  }

private Q_SLOTS:
  void initTestCase() {
    f.db = testdb::freshDemo();
    // The setting file and region files are redirected into the temporary directory, so the run
    // reads and writes them there.
    TFMAIN::settingFile = m_dir.filePath(QStringLiteral("setting.ini"));
    TDM::regionFolder = writeSampleRegionFiles(m_dir.filePath(QStringLiteral("data")));
  }
  void init() {
    m_opened.clear();
    // A bare QWidget named and titled as requested is enough for the tab host and the objectName
    // checks.
    mainwindow::registerQueryListOpener([this](const mainwindow::QueryListRequest &r) -> QWidget * {
      m_opened << r;
      auto *list = new QWidget;
      list->setObjectName(r.listName);
      list->setWindowTitle(r.title);
      return list;
    });
  }
  void cleanup() {
    f.logout();
    // Drops the recording opener; everyStoredReportRunsWithItsParameterFields registers the real
    // one for itself.
    mainwindow::clearOpeners();
  }

  void theDeveloperSeesEveryReportByTypeAndSubtype() {
    login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    QStringList groups;
    for (QAction *a : root()->actions())
      groups << a->objectName();
    // actions() lists only direct children, in insertion order, so this checks both the seven type
    // groups and their order.
    QCOMPARE(groups,
             (QStringList{"mlapbapak2Akuntansi", "mlapbapak2HutangPiutang", "mlapbapak2KasBank",
                          "mlapbapak2Pembelian", "mlapbapak2Penjualan", "mlapbapak2Persediaan",
                          "mlapbapak2Utility"}));
    // Sixteen visible entries, the same count the administrator row below lists.
    QCOMPARE(shownReports().size(), 16);
    // A type's reports without subtype sit in the type; a subtype in its type.
    QCOMPARE(placeOf(entry(11)), QStringLiteral("mlapbapak2KasBank"));
    // Reports 3 and 14 share one subtype submenu, which itself sits in the type menu, hence the
    // two parent() steps below.
    QCOMPARE(placeOf(entry(3)), QStringLiteral("mlapIbu2Sales"));
    QCOMPARE(placeOf(entry(14)), QStringLiteral("mlapIbu2Sales"));
    QCOMPARE(entry(3)->parent()->parent()->objectName(), QStringLiteral("mlapbapak2Penjualan"));
    // The texts read as stored, an ampersand included.
    QMenu *cash = root()->findChild<QMenu *>(QStringLiteral("mlapbapak2KasBank"));
    // A single "&" in a QMenu title marks a mnemonic, so the stored "Kas & Bank" shows as "&&" to
    // keep a literal ampersand.
    QCOMPARE(cash->title(), QStringLiteral("Kas && Bank"));
    QCOMPARE(entry(1)->text(), QStringLiteral("Penjualan Harian"));
    QCOMPARE(entry(1)->property("tag").toInt(), 1);
    // The message panel reports the menu as ready once it is built.
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel),
             QStringLiteral("Menu Laporan Siap"));
  }

  void anOperatorSeesWhatHisTypeMaySee_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QList<int>>("shown");
    // Expected ids are ascending, to match the sorted shownReports().
    QTest::newRow("cashier: report 5 hidden, others without a row")
        << "RINA"
        << "Kasir Penjualan" << QList<int>{1, 2, 4, 7, 9, 11};
    QTest::newRow("marketing") << "AGUS"
                               << "Marketing" << QList<int>{1, 2, 3, 4, 14};
    QTest::newRow("administrator")
        << "SITI"
        << "Administrator" << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 900};
  }
  void anOperatorSeesWhatHisTypeMaySee() {
    QFETCH(QString, user);
    QFETCH(QString, type);
    QFETCH(QList<int>, shown);
    login(user, type);
    QCOMPARE(shownReports(), shown);
    // Groups stay, even one whose reports are all hidden.
    QCOMPARE(root()->actions().size(), 7);
    for (QAction *group : root()->actions())
      QVERIFY(group->isVisible());
  }

  // Report 1's template title is set to null and report 2's to a single space; both must fall back
  // to the report's own title.
  void theOperatorReadsHisTemplatesTitle() {
    // A template row left without a title shows the report's own.
    f.admin(QStringLiteral("update laporantemplate set judul = null where namatemplate = "
                           "'Marketing' and idlaporan = 1; update laporantemplate set judul = ' ' "
                           "where namatemplate = 'Marketing' and idlaporan = 2"));
    // Copies the reports' titles back into both template rows when the test ends, so later tests
    // see the demo data.
    const auto restore = qScopeGuard([this] {
      f.admin(QStringLiteral("update laporantemplate lt join laporan l on l.id = lt.idlaporan set "
                             "lt.judul = l.judul where lt.namatemplate = 'Marketing' and "
                             "lt.idlaporan in (1, 2)"));
    });
    login(QStringLiteral("AGUS"), QStringLiteral("Marketing"));
    QCOMPARE(entry(3)->text(), QStringLiteral("Omset Sales"));
    QCOMPARE(entry(1)->text(), QStringLiteral("Penjualan Harian"));
    // A title of blanks counts as missing: the entry shows the stored report title, not the blank.
    QVERIFY(!entry(2)->text().trimmed().isEmpty());
    QCOMPARE(entry(2)->text(), f.admin(QStringLiteral("select judul from laporan where id = 2")));
    // Logging in again rebuilds the menu; the developer sees report 3's own title, not the
    // Marketing template's "Omset Sales".
    login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    QCOMPARE(entry(3)->text(), QStringLiteral("Penjualan per Sales"));
  }

  void typesAndSubtypesIgnoreBlanksAndPunctuation() {
    const testdb::Params demo = f.db;
    // A separate database, so the rows inserted below never reach the shared demo shop.
    f.db = testdb::freshDemo(QStringLiteral("_grup"));
    // Logs out first, since the session belongs to the other database, then points the fixture
    // back at the demo one.
    const auto restore = qScopeGuard([this, demo] {
      f.logout();
      f.db = demo;
    });
    // 101 and 102 differ only in punctuation and blanks; 103 and 105 have an empty or blank type
    // and subtype; 104 has a subtype but a null type.
    f.admin(QStringLiteral("insert into laporan (id, tipe, subtipe, urut, judul, isi) values "
                           "(101, 'Kas-Bank', '', 1, 'Kas A', 'select 1'), (102, 'Kas Bank', null, "
                           "2, 'Kas B', 'select 1'),"
                           "(103, '', '', 1, 'Tanpa Tipe', 'select 1'), (104, null, 'Harian', 1, "
                           "'Harian Saja', 'select 1'),"
                           "(105, '  ', ' ', 1, 'Spasi Saja', 'select 1')"));
    login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    QCOMPARE(entry(101)->parent(), entry(11)->parent()); // "Kas & Bank" of the demo shop as well
    QCOMPARE(entry(102)->parent(), entry(11)->parent());
    // One merged "KasBank" menu, not one per spelling.
    QCOMPARE(root()->findChildren<QMenu *>(QStringLiteral("mlapbapak2KasBank")).size(), 1);
    // With neither type nor subtype, the entry goes straight into the report menu.
    QCOMPARE(entry(103)->parent(), root());
    QCOMPARE(entry(105)->parent(), root());
    // A subtype without a type sits directly under the report menu, apart from the type's own.
    QMenu *harian = qobject_cast<QMenu *>(entry(104)->parent());
    QCOMPARE(harian->objectName(), QStringLiteral("mlapIbu2Harian"));
    QCOMPARE(harian->parent(), root());
    QVERIFY(entry(1)->parent() != harian);
  }

  void aReportOpensInItsListWindow() {
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    // Changed on the server after the menu was built: the click reads it again.
    f.admin(QStringLiteral("update laporan set isi = 'select 42 jawaban' where id = 8"));
    // The request carries the new SQL, so the click reads the report row again rather than using
    // what the menu saw when built.
    entry(8)->trigger();
    QCOMPARE(m_opened.size(), 1);
    // The list name is "lapmlap" plus the id, and the opened tab carries it as its object name.
    QCOMPARE(m_opened[0].listName, QStringLiteral("lapmlap8"));
    QCOMPARE(m_opened[0].title, QStringLiteral("Barang di Bawah Stok Minimal"));
    QCOMPARE(m_opened[0].sql, QStringLiteral("select 42 jawaban"));
    QCOMPARE(m_opened[0].reportId, 8);
    QCOMPARE(f.main->TabMDI->currentWindow()->objectName(), QStringLiteral("lapmlap8"));
    // A report that opens keeps its entry enabled, unlike a deleted one below.
    QVERIFY(entry(8)->isEnabled());
  }

  void aReportDeletedMeanwhileIsDisabledOnItsFirstClick() {
    const testdb::Params demo = f.db;
    f.db = testdb::freshDemo(QStringLiteral("_hapus"));
    const auto restore = qScopeGuard([this, demo] {
      f.logout();
      f.db = demo;
    });
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    // Template rows go first, then the report row itself.
    f.admin(QStringLiteral(
        "delete from laporantemplate where idlaporan = 13; delete from laporan where id = 13"));
    // Collects any message shown; none is expected, because the entry is only disabled.
    ScriptedPrompts prompts;
    entry(13)->trigger();
    QVERIFY(!entry(13)->isEnabled());
    QVERIFY(m_opened.isEmpty());
    QVERIFY(prompts.texts().isEmpty());
    // Gone from the module's list as well (another window reopened it).
    f.dm->LAPORAN->close();
    // Re-enabled by hand so the second click goes through the missing-report path again and
    // disables the entry once more.
    entry(13)->setEnabled(true);
    entry(13)->trigger();
    QVERIFY(!entry(13)->isEnabled());
    QVERIFY(m_opened.isEmpty());
  }

  void everyStoredReportRunsWithItsParameterFields() {
    // The program's own list window, after a whole master-data step.
    mainwindow::registerQueryListOpener([](const mainwindow::QueryListRequest &r) -> QWidget * {
      // Opens the program's real list window as a tab of the main window.
      return openQueryList(r.listName, r.title, r.sql, TFBData::Tabbed, FMAIN(), r.reportId);
    });
    f.login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    // Hooks the menu rebuild into the master-data step, so the entries looked up below come from
    // that rebuild.
    f.dm->menuStep = [this] { f.main->refreshMenus(); };
    f.dm->masterDataStep();
    f.main->show();
    // Expected parameter panels per report, written in the loop's panel order (PPeriode, pkontak,
    // PLokasi, PPegawai, PREKKAS, pbarang), since the lists are compared with ==.
    const QMap<int, QStringList> fields = {{1, {"PPeriode", "PLokasi"}},
                                           {2, {"PPeriode", "PLokasi"}},
                                           {3, {"PPeriode", "PPegawai"}},
                                           {4, {"PPeriode", "pkontak"}},
                                           {5, {"PPeriode"}},
                                           {6, {"PPeriode", "PLokasi", "pbarang"}},
                                           {7, {"PLokasi"}},
                                           {8, {}},
                                           {9, {"PPeriode", "pkontak"}},
                                           {10, {"PPeriode"}},
                                           {11, {"PPeriode", "PREKKAS"}},
                                           {12, {"PPeriode", "PREKKAS"}},
                                           {13, {"PPeriode", "pkontak"}},
                                           {14, {"PPegawai"}},
                                           {15, {"PPeriode"}}};
    // Stays empty over every report: no report may raise a message when run with its default
    // parameters.
    ScriptedPrompts prompts;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
      const QString report = QStringLiteral("laporan %1").arg(it.key());
      entry(it.key())->trigger();
      auto *list = qobject_cast<TFBData *>(f.main->TabMDI->currentWindow());
      QVERIFY2(list, qPrintable(report));
      QCOMPARE(list->objectName(), QStringLiteral("lapmlap%1").arg(it.key()));
      QCOMPARE(list->reportId(), it.key());
      QVERIFY(list->isQueryMode());
      QStringList shown;
      // isHidden reflects only explicit hiding, so the check does not depend on whether the tab is
      // on screen.
      for (QWidget *panel : {list->PPeriode, list->pkontak, list->PLokasi, list->PPegawai,
                             list->PREKKAS, list->pbarang})
        if (!panel->isHidden())
          shown << panel->objectName();
      QVERIFY2(shown == it.value(), qPrintable(report + QStringLiteral(": ") + shown.join(u',')));
      // After "Proses", an active dataset shows the report's SQL ran with those parameters.
      list->BtAppFilter->click(); // "Proses" with the fields as they open
      QVERIFY2(list->datasql->isActive(), qPrintable(report));
      QVERIFY2(prompts.texts().isEmpty(),
               qPrintable(report + QStringLiteral(": ") + prompts.texts().join(u'|')));
    }
    // Each report has its own list name, so all fifteen clicks opened a new tab beside the start
    // page.
    QCOMPARE(f.main->TabMDI->count(), 16); // the start page and one window per report
  }

  void refreshMenuShowsAnEditedTitleAtOnce() {
    login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    f.dm->PAGE1->setCurrentWidget(f.dm->TABLAP); // opens the stored reports
    db::Dataset &reports = *f.dm->LAPORAN;
    QVERIFY(reports.locate(QStringLiteral("ID"), 7));
    reports.edit();
    reports.setValue(QStringLiteral("JUDUL"), QStringLiteral("Nilai Persediaan"));
    // post writes to the server, which the admin query below confirms.
    reports.post();
    QCOMPARE(f.admin(QStringLiteral("select judul from laporan where id = 7")),
             QStringLiteral("Nilai Persediaan"));
    // Rebuilds the menu, so the new title shows without logging in again.
    f.dm->sSpeedButton2->click();
    QCOMPARE(entry(7)->text(), QStringLiteral("Nilai Persediaan"));
    // Puts back the demo title, so later tests read it unchanged.
    f.admin(QStringLiteral(
        "update laporan set judul = 'Stok dan Nilai Persediaan per Lokasi' where id = 7"));
  }

  void refreshMenuKeepsATitleStillBeingTyped() {
    login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    f.main->show();
    f.dm->PAGE1->setCurrentWidget(f.dm->TABLAP);
    db::Dataset &reports = *f.dm->LAPORAN;
    ui::GridView *view = f.dm->GLap;
    // The title typed into the grid, and "Refresh menu" pressed before leaving the row.
    QVERIFY(reports.locate(QStringLiteral("ID"), 7));
    // Maps the dataset's current row to its grid row and focuses the JUDUL cell there.
    f.dm->cxGridLap->focusCell(view->rowOfRecord(reports.currentRow()),
                               view->columnByFieldName(QStringLiteral("JUDUL")));
    QVERIFY(f.dm->cxGridLap->editFocusedCell());
    QTableView *table = f.dm->cxGridLap->table();
    // The in-place editor is a QLineEdit set as the index widget of the current cell.
    auto *editor = qobject_cast<QLineEdit *>(table->indexWidget(table->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Nilai Stok"));
    // Refresh while the cell is still being edited: the typed title is posted before the menu is
    // rebuilt.
    f.dm->sSpeedButton2->click();
    QCOMPARE(f.admin(QStringLiteral("select judul from laporan where id = 7")),
             QStringLiteral("Nilai Stok"));
    QCOMPARE(entry(7)->text(), QStringLiteral("Nilai Stok"));
    // Back in Browse, so the edit was posted rather than left pending or cancelled.
    QCOMPARE(reports.state(), db::Dataset::State::Browse);
    f.admin(QStringLiteral(
        "update laporan set judul = 'Stok dan Nilai Persediaan per Lokasi' where id = 7"));
  }
};

QTEST_MAIN(TestReportMenu)
#include "tst_reportmenu.moc"
