/*
 * Tests how an operator type's menu template, kept as rows of menutemplate, sets which main-menu
 * items and start-page buttons are visible after login, and how the Menu command rewrites the menu
 * catalogue. Tests log in through the fixture and cleanup logs out after each one. Applying a
 * template is done by getmenu, by refreshMenus, or by masterDataStep through the menuStep callback
 * the test installs. visibility() and shownButtons() take snapshots, so a test can compare the
 * designed menu with the result. addOperator writes an operator and its template rows straight
 * through SQL.
 */
#include "regionsample.h"
#include "scriptedprompts.h"
#include "shopfixture.h"

#include "dataservices/udm.h"
#include "mainwindow/Umain.h"
#include "ui/statusline.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// The operator type's menu template over the main menu and the start page's buttons, and the
// menu catalogue that templates are made from.
class TestMenuTemplates : public QObject {
  Q_OBJECT
  ShopFixture f;
  QTemporaryDir m_dir;

  // qFatal ends the whole run rather than failing one test, so a renamed item stops everything at
  // once.
  QAction *item(const char *name) const {
    QAction *a = f.main->menuItem(QLatin1String(name));
    if (!a)
      qFatal("no menu item %s", name);
    return a;
  }

  // Every menu item down to the third level by name (the report menu aside), with its visibility.
  QMap<QString, bool> visibility() const {
    // A QMap keyed by object name, so two snapshots compare by name whatever the menu order;
    // unnamed items are left out.
    QMap<QString, bool> shown;
    const auto add = [&shown](QAction *a) {
      if (!a->objectName().isEmpty())
        shown.insert(a->objectName(), a->isVisible());
    };
    for (QAction *top : f.main->MMENU1->actions()) {
      if (top->objectName() == QLatin1String("Laporan2"))
        continue;
      add(top);
      for (QAction *second : top->menu()->actions()) {
        add(second);
        if (second->menu())
          for (QAction *third : second->menu()->actions())
            add(third);
      }
    }
    return shown;
  }

  // A visible item to choose, in the menu or one of its submenus.
  static bool hasChoice(const QMenu *menu) {
    // A submenu item counts only when its submenu has a visible choice, except the S1 submenu,
    // which counts as a choice whatever it holds.
    for (const QAction *a : menu->actions())
      if (a->isVisible() && !a->isSeparator() &&
          (!a->menu() || a->menu()->objectName() == QLatin1String("S1") || hasChoice(a->menu())))
        return true;
    return false;
  }

  QStringList shownButtons() const {
    QStringList names;
    // Fixed order of the seven buttons; expected lists in the tests must follow this order.
    for (QToolButton *b : {f.dm->BTPB, f.dm->BTPJ, f.dm->BTPP, f.dm->BTTAGIHAN, f.dm->BTKK,
                           f.dm->BTMutasi, f.dm->ToolButton1})
      if (!b->isHidden())
        names << b->objectName();
    return names;
  }

  // A type of operator with its own template rows (name, tampil).
  void addOperator(const QString &name, const QString &type,
                   const QList<QPair<QString, int>> &rows) {
    // Deleting first makes the operator and its template exactly the given rows, even when a name
    // or type was used before. Quotes in the name are doubled, so O'NEIL becomes 'O''NEIL' in the
    // statement.
    f.admin(
        QStringLiteral(
            "delete from operator where namauser = '%1'; delete from menutemplate where "
            "namatemplate = '%2'; "
            "insert into operator (namauser, katakunci, tipe, aktif) values ('%1', 'x', '%2', 1)")
            .arg(QString(name).replace(u'\'', QStringLiteral("''")), type));
    // Every row gets urut 1.
    for (const auto &[kode, tampil] : rows)
      f.admin(QStringLiteral("insert into menutemplate (namatemplate, kodemenu, urut, tampil) "
                             "values ('%1', '%2', 1, %3)")
                  .arg(type, kode)
                  .arg(tampil));
  }

private Q_SLOTS:
  void initTestCase() {
    f.db = testdb::freshDemo();
    TFMAIN::settingFile = m_dir.filePath(QStringLiteral("setting.ini"));
    // Region files are written into the temporary directory and TDM reads them from there.
    TDM::regionFolder = writeSampleRegionFiles(m_dir.filePath(QStringLiteral("data")));
  }
  void cleanup() { f.logout(); }

  // Expected per type: whether purchases show, how many report items show, and whether the
  // back-office menu shows.
  void theMasterDataStepBuildsTheOperatorsMenus_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("purchases");
    QTest::addColumn<int>("reports");
    QTest::addColumn<bool>("backOffice");
    QTest::newRow("developer") << "DEVELOPER"
                               << "DEVELOPER" << true << 16 << true;
    QTest::newRow("cashier") << "RINA"
                             << "Kasir Penjualan" << false << 6 << false;
    QTest::newRow("warehouse") << "DEDI"
                               << "Gudang" << false << 3 << true;
  }
  void theMasterDataStepBuildsTheOperatorsMenus() {
    QFETCH(QString, user);
    QFETCH(QString, type);
    QFETCH(bool, purchases);
    QFETCH(int, reports);
    QFETCH(bool, backOffice);
    f.login(user, type);
    f.dm->menuStep = [this] { f.main->refreshMenus(); }; // as the program installs it
    // The step must finish with the status Selesai and leave tbutama enabled.
    f.dm->masterDataStep();
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel),
             QStringLiteral("Selesai"));
    QVERIFY(f.dm->tbutama->isEnabled());
    QCOMPARE(item("ActBeli1")->isVisible(), purchases);
    // The purchase button has to follow the purchase item.
    QCOMPARE(!f.dm->BTPB->isHidden(), purchases);
    int shown = 0;
    // findChildren searches nested submenus too; only actions that carry a tag property count as
    // reports.
    for (QAction *a : f.main->menu(QStringLiteral("Laporan2"))->findChildren<QAction *>())
      if (a->property("tag").isValid() && a->isVisible())
        ++shown;
    QCOMPARE(shown, reports);
    // No top-level menu opens with nothing in it.
    QCOMPARE(f.main->menu(QStringLiteral("BackOffice"))->menuAction()->isVisible(), backOffice);
    for (QAction *top : f.main->MMENU1->actions())
      if (top->isVisible())
        QVERIFY2(hasChoice(top->menu()), qPrintable(top->objectName()));
  }

  void theDeveloperKeepsTheWholeDesignedMenu() {
    f.login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    // Snapshot of the menu as built, before any template is applied.
    const QMap<QString, bool> designed = visibility();
    const QStringList buttons = shownButtons();
    f.main->refreshMenus();
    QCOMPARE(visibility(), designed);
    QCOMPARE(shownButtons(), buttons);
    // The developer keeps all seven buttons.
    QCOMPARE(buttons.size(), 7);
    QVERIFY(designed.value(QStringLiteral("Coba1")));      // no template mentions it
    QVERIFY(!designed.value(QStringLiteral("N6Satuan1"))); // hidden by design
  }

  void eachGovernedItemShowsAsTheTemplateSays_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("type");
    QTest::newRow("cashier") << "RINA"
                             << "Kasir Penjualan";
    QTest::newRow("warehouse") << "DEDI"
                               << "Gudang";
    QTest::newRow("marketing") << "AGUS"
                               << "Marketing";
    QTest::newRow("supervisor") << "BUDI"
                                << "SUPERVISOR";
  }
  void eachGovernedItemShowsAsTheTemplateSays() {
    QFETCH(QString, user);
    QFETCH(QString, type);
    f.login(user, type);
    const QMap<QString, bool> designed = visibility();
    // Snapshot taken before getmenu, so designed holds the visibility before the template.
    f.main->getmenu();
    // The item codes whose template row has tampil 1; any other value, or no row, means hidden.
    const QStringList allowed =
        f.admin(QStringLiteral(
                    "select kodemenu from menutemplate where namatemplate = '%1' and tampil = 1")
                    .arg(type))
            .split(u'\n', Qt::SkipEmptyParts);
    const QMap<QString, bool> shown = visibility();
    // Top-level menus keep what they were unless nothing in them is left to choose; second-level
    // menus keep what they were; every other item shows exactly when the template allows it.
    const QStringList tops = {"menu_file", "Daftar_Data", "BackOffice", "FrontOffice", "Utility"};
    const QStringList keepTheirOwn = {"M_MENU", "AkunRekening1", "S1"};
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
      const bool expected = tops.contains(it.key())
                                ? designed.value(it.key()) && hasChoice(f.main->menu(it.key()))
                            : keepTheirOwn.contains(it.key()) ? designed.value(it.key())
                                                              : allowed.contains(it.key());
      QVERIFY2(it.value() == expected, qPrintable(it.key()));
    }
    // Deeper items are not touched.
    QVERIFY(item("DaftarAkunBiayaProduksi2")->isVisible());
    // getmenu must finish with this status text.
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel),
             QStringLiteral("Penyiapan Menu Selesai"));
  }

  // AkunRekening1 keeps its own visibility while every listed item under it is hidden by the
  // cashier's template.
  void theAccountsMenuStaysWhileItsItemsGo() {
    f.login(QStringLiteral("RINA"), QStringLiteral("Kasir Penjualan"));
    f.main->getmenu();
    QVERIFY(item("AkunRekening1")->isVisible());
    for (const char *third :
         {"DaftarRekeningKas1", "BiayaLainLain1", "PengeluaranOperasional1", "Kewajiban1"})
      QVERIFY2(!item(third)->isVisible(), third);
  }

  void aHiddenRowHidesLikeAMissingOne() {
    // Three tampil values, 0, 1 and 2; only the row with 1 may show.
    addOperator(QStringLiteral("TAMU"), QStringLiteral("Tamu"),
                {{QStringLiteral("ActJual1"), 0},
                 {QStringLiteral("PIUTANG1"), 1},
                 {QStringLiteral("N7"), 2}});
    f.login(QStringLiteral("TAMU"), QStringLiteral("Tamu"));
    f.main->getmenu();
    QVERIFY(!item("ActJual1")->isVisible());      // TAMPIL 0
    QVERIFY(!item("ActReturJual1")->isVisible()); // no row
    QVERIFY(!item("N7")->isVisible());            // anything but 1 hides
    QVERIFY(item("PIUTANG1")->isVisible());
    // The sales button hides along with ActJual1.
    QVERIFY(f.dm->BTPJ->isHidden());
  }

  void theStartPageButtonsFollowTheirItems_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("type");
    // Each code listed becomes a template row with tampil 1.
    QTest::addColumn<QStringList>("rows"); // for a type of its own; empty: the demo shop's
    QTest::addColumn<QStringList>("buttons");
    const QString exit = QStringLiteral("ToolButton1");
    QTest::newRow("cashier: the purchase row is hidden")
        << "RINA"
        << "Kasir Penjualan" << QStringList()
        << QStringList{"BTPJ", "BTPP", "BTTAGIHAN", "BTKK", exit};
    QTest::newRow("warehouse") << "DEDI"
                               << "Gudang" << QStringList() << QStringList{"BTMutasi", exit};
    QTest::newRow("marketing") << "AGUS"
                               << "Marketing" << QStringList() << QStringList{"BTPJ", exit};
    QTest::newRow("supervisor") << "BUDI"
                                << "SUPERVISOR" << QStringList()
                                << QStringList{"BTPB", "BTPJ",     "BTPP", "BTTAGIHAN",
                                               "BTKK", "BTMutasi", exit};
    QTest::newRow("no start-page rows: only Keluar")
        << "TAMU"
        << "Tamu" << QStringList{"KELUAR", "DaftarBarang1"} << QStringList{exit};
    // A single back-office row, Kaskeluar1, is enough to show BTKK; the exit button shows in every
    // case.
    QTest::newRow("cash out of the back office")
        << "TAMU"
        << "Tamu" << QStringList{"Kaskeluar1"} << QStringList{"BTKK", exit};
    QTest::newRow("transfer of the utility menu")
        << "TAMU"
        << "Tamu" << QStringList{"MutasiPindahLokasiBarang"} << QStringList{"BTMutasi", exit};
  }
  void theStartPageButtonsFollowTheirItems() {
    QFETCH(QString, user);
    QFETCH(QString, type);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, buttons);
    // An empty list keeps the demo shop's own template for the type.
    if (!rows.isEmpty()) {
      QList<QPair<QString, int>> template_;
      for (const QString &r : rows)
        template_ << qMakePair(r, 1);
      addOperator(user, type, template_);
    }
    f.login(user, type);
    f.main->getmenu();
    QCOMPARE(shownButtons(), buttons);
  }

  void anOperatorNameWithAQuoteIsReadSafely() {
    addOperator(QStringLiteral("O'NEIL"), QStringLiteral("Tamu"),
                {{QStringLiteral("ActJual1"), 1}});
    ScriptedPrompts prompts;
    // A name with a quote must log in and load its template; no prompt means nothing failed.
    f.login(QStringLiteral("O'NEIL"), QStringLiteral("Tamu"));
    f.main->getmenu();
    QVERIFY(item("ActJual1")->isVisible());
    QVERIFY(!item("ActBeli1")->isVisible());
    QVERIFY(prompts.texts().isEmpty());
  }

  void writingTheCatalogueTwiceRenumbersTheSameRows() {
    const testdb::Params original = f.db;
    // A separate database, so the catalogue edits below leave the shared demo untouched.
    f.db = testdb::freshDemo(QStringLiteral("_katalog"));
    // The guard logs out and restores the database even when a check below returns early.
    const auto restore = qScopeGuard([this, original] {
      f.logout();
      f.db = original;
    });
    // Ordered by kode, so the comparison does not depend on the urut numbers being rewritten;
    // missing values show as "-".
    const QString all = QStringLiteral(
        "select kode, caption, hint, urut, ifnull(catagory, '-'), ifnull(klas, '-'), "
        "ifnull(subklas, '-') from menu order by kode");
    const QString reference = f.admin(all);
    const QString rows = f.admin(QStringLiteral("select count(*) from menu"));
    // A catalogue out of date: numbers shifted, a caption changed, rows missing.
    f.admin(QStringLiteral(
        "update menu set urut = urut + 500; update menu set caption = 'Jual' where kode = "
        "'ActJual1';"
        "delete from menu where kode in ('N2', 'Kewajiban1', 'DaftarAkunHutangLancar1')"));
    f.login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    ScriptedPrompts prompts;
    // Run twice: the second run, on a catalogue just rewritten, must give the same rows and the
    // same message.
    item("Menu2")->trigger();
    item("Menu2")->trigger();
    QCOMPARE(prompts.texts(), QStringList(2, QStringLiteral("Data Menu berhasil diperbarui")));
    QCOMPARE(f.admin(all), reference);
    // Numbering has to run from 1 to the row count with no gaps at the ends, so with 120 rows the
    // result is "120 1 120".
    QCOMPARE(f.admin(QStringLiteral(
                 "select concat(count(*), ' ', min(urut), ' ', max(urut)) from menu")),
             rows + QStringLiteral(" 1 ") + rows);
  }
};

QTEST_MAIN(TestMenuTemplates)
#include "tst_menutemplates.moc"
