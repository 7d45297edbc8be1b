/*
 * Tests TFMAIN's menu tree and how its actions reach their windows, with no login. Each test gets
 * a new main window in init, and cleanup destroys it, clears the registered openers and deletes
 * DM(). Items are triggered by object name. Results are read from the status line's message panel,
 * from the prompts ScriptedPrompts captures, or from the requests that opener callbacks registered
 * through mainwindow record. Setting and connection files point into a temporary directory for the
 * whole run. An item whose window has no opener reports that in the status line instead of
 * prompting.
 */
#include "recordedprogram.h"
#include "scriptedprompts.h"
#include "testdb.h"

#include "common/inifile.h"
#include "dataservices/udm.h"
#include "mainwindow/Umain.h"
#include "mainwindow/openers.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

// The main menu and the actions: the whole tree, and how each family of actions finds its window.
class TestMenus : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();
  void cleanup();
  void menuTreeMatchesTheCatalogueOfTheDatabase();
  void itemsShareActionsButNotVisibility();
  void actionsCarryTheirParameters_data();
  void actionsCarryTheirParameters();
  void windowsNotBuiltYetSaySoInTheStatusLine_data();
  void windowsNotBuiltYetSaySoInTheStatusLine();
  void dataListAction();
  void transactionAction_data();
  void transactionAction();
  void accountAndOtherCommandsReachTheirOpeners();
  void connectionPageReadsConnectionIni();
  void switchingOperatorStartsTheNewInstanceFirst();
  void keluarClosesTheMainWindow();

private:
  // QVERIFY2 inside a helper only returns from the helper: a missing item marks the test failed,
  // but the caller goes on to its own checks.
  void trigger(const char *item) {
    QAction *a = m_main->menuItem(QLatin1String(item));
    QVERIFY2(a, item);
    a->trigger();
  }
  // Text of the status line's message panel, which windowsNotBuiltYetSaySoInTheStatusLine and
  // accountAndOtherCommandsReachTheirOpeners check.
  QString status() const { return ui::StatusLine::instance().text(ui::StatusLine::MessagePanel); }

  QTemporaryDir m_dir;
  // Held by pointer so that init and cleanup can give every test function a window of its own.
  std::unique_ptr<TFMAIN> m_main;
};

void TestMenus::initTestCase() {
  // Static paths, set once before any TFMAIN is built, so no test reads or writes setting or
  // connection files outside the temporary directory.
  TFMAIN::settingFile = m_dir.filePath(QStringLiteral("setting.ini"));
  TFMAIN::connectionFile = m_dir.filePath(QStringLiteral("connection.ini"));
}

void TestMenus::init() {
  // Cleared before each test so a message left by an earlier test cannot satisfy a status check.
  ui::StatusLine::instance().reset();
  m_main = std::make_unique<TFMAIN>();
}

void TestMenus::cleanup() {
  m_main.reset();
  mainwindow::clearOpeners();
  delete DM();
}

void TestMenus::menuTreeMatchesTheCatalogueOfTheDatabase() {
  // The reference data holds the catalogue the "Menu" command writes: every item down to the
  // third level by name, caption, hint, category of its action, its menus, in menu order.
  const testdb::Params db = testdb::fresh();
  // Each line of the admin output must equal a row built below, field for field and in the same
  // order. The ifnull calls turn missing category and menus into the empty strings an unbound or
  // top-level item gives.
  const QStringList catalogue =
      testdb::admin(db, QStringLiteral("select kode, caption, hint, ifnull(catagory, ''), ifnull(klas, ''), "
                                       "ifnull(subklas, '') from menu order by urut"))
          .split(u'\n', Qt::SkipEmptyParts);
  QStringList tree;
  // A separator's caption counts as "-". The category comes from the action the item is bound to
  // and is empty when there is none.
  const auto row = [this](QAction *item, const QString &top, const QString &second) {
    const QAction *action = m_main->boundAction(item);
    const QString category = action ? action->property("category").toString() : QString();
    return QStringList{item->objectName(), item->isSeparator() ? QStringLiteral("-") : item->text(),
                       item->statusTip(), category, top, second}
        .join(u'\t');
  };
  // Walks at most three levels deep in menu order, which must match the catalogue's order by urut.
  for (QAction *top : m_main->MMENU1->actions()) {
    if (top->objectName() == QLatin1String("Laporan2")) // built from the stored reports
      continue;
    tree << row(top, QString(), QString());
    for (QAction *second : top->menu()->actions()) {
      tree << row(second, top->objectName(), QString());
      if (second->menu())
        for (QAction *third : second->menu()->actions())
          if (!third->objectName().isEmpty()) // the skins under "Skin" are not menu items
            tree << row(third, top->objectName(), second->objectName());
    }
  }
  QCOMPARE(tree, catalogue);
}

// Looks these items up by name without checking for null, so each of them must exist in the built
// tree.
void TestMenus::itemsShareActionsButNotVisibility() {
  // Hidden and disabled by design.
  for (const char *hidden : {"M_MENU", "LaporanAkunRekening1", "MenuLaporan1", "MenuDataTransaksi1", "N6Satuan1"})
    QVERIFY2(!m_main->menuItem(QLatin1String(hidden))->isVisible(), hidden);
  QVERIFY(!m_main->menuItem(QStringLiteral("mniSettingTanggal1"))->isEnabled());
  QVERIFY(!m_main->action(QStringLiteral("acPindahBarang"))->isEnabled());
  // Two items of one action: each shows or hides on its own.
  QAction *front = m_main->menuItem(QStringLiteral("kasmasuk2"));
  QAction *back = m_main->menuItem(QStringLiteral("kasmasuk1"));
  QCOMPARE(m_main->boundAction(front), m_main->action(QStringLiteral("KASMASUK")));
  QCOMPARE(m_main->boundAction(back), m_main->boundAction(front));
  back->setVisible(false);
  QVERIFY(front->isVisible());
  // An item may be bound to an action of another name; here DaftarCustomer1 must reach SUPPLIER.
  QCOMPARE(m_main->boundAction(m_main->menuItem(QStringLiteral("DaftarCustomer1"))),
           m_main->action(QStringLiteral("SUPPLIER")));
}

// For account actions, helpKeyword holds the subclass condition and tag the class number, the same
// values accountAndOtherCommandsReachTheirOpeners expects in the account request.
void TestMenus::actionsCarryTheirParameters_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("hint");
  QTest::addColumn<QString>("keyword");
  QTest::addColumn<int>("tag");
  QTest::newRow("item list") << "BARANG" << "&1. Daftar Barang" << "Daftar Barang" << "ID" << 0;
  // An empty keyword is expected for an action that carries none.
  QTest::newRow("groups, no key") << "GOLBARANG" << "&2. Kelompok Akuntansi Persediaan" << "Kelompok Akuntansi Persediaan" << "" << 0;
  QTest::newRow("locations") << "LOKASI" << "8&. Lokasi" << "Daftar Lokasi" << "LOKASI" << 0;
  QTest::newRow("sales returns") << "Returjual" << "&2. Return Penjualan" << "Retur Penjualan" << "RJ" << 0;
  QTest::newRow("points") << "POINSALES" << "&7. Pembayaran Poin Sales / Bonus Penjualan" << "Pembayaran Poin Sales / Bonus Penjualan" << "GP" << 0;
  QTest::newRow("transfer") << "acMutasi" << "Mutasi / Pindah Lokasi Barang" << "Mutasi / Pindah Lokasi Barang" << "PL" << 0;
  QTest::newRow("assets") << "REKHARTA" << "Daftar Akun Harta" << "Daftar Akun Harta"
                          << "170 or (NOSUBKLASIFIKASI >= 160 and NOSUBKLASIFIKASI <190)" << 1;
  QTest::newRow("other income") << "REKPENDAPATANLAIN" << "Daftar Akun Biaya Pendapatan Lain" << "Daftar Akun Biaya Pendapatan Lain" << "810" << 8;
}

void TestMenus::actionsCarryTheirParameters() {
  QFETCH(QString, action);
  QFETCH(QString, caption);
  QFETCH(QString, hint);
  QFETCH(QString, keyword);
  QFETCH(int, tag);
  const QAction *a = m_main->action(action);
  QVERIFY(a);
  QCOMPARE(a->text(), caption);
  QCOMPARE(a->statusTip(), hint);
  QCOMPARE(a->property("helpKeyword").toString(), keyword);
  QCOMPARE(a->property("tag").toInt(), tag);
}

// With no opener registered, the status line shows the window's caption followed by "belum
// tersedia", for example Penjualan for ActJual1.
void TestMenus::windowsNotBuiltYetSaySoInTheStatusLine_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<QString>("text");
  QTest::newRow("stock per location") << "stoklokasi2" << "Stok Per Lokasi belum tersedia";
  QTest::newRow("not settled") << "HutangAwal" << "Hutang Awal belum tersedia";
  QTest::newRow("account list") << "DaftarRekeningKas1" << "Daftar Akun Kas & Bank belum tersedia";
  QTest::newRow("transaction list") << "ActJual1" << "Penjualan belum tersedia";
  QTest::newRow("connection page") << "Koneksi" << "Koneksi belum tersedia";
  QTest::newRow("own password") << "AcEdituser1" << "Ubah Data Operator belum tersedia";
}

void TestMenus::windowsNotBuiltYetSaySoInTheStatusLine() {
  QFETCH(QString, item);
  QFETCH(QString, text);
  ScriptedPrompts prompts;
  m_main->menuItem(item)->trigger();
  QCOMPARE(status(), text);
  // The fallback only writes the status line and never raises a prompt.
  QVERIFY(prompts.texts().isEmpty());
}

void TestMenus::dataListAction() {
  ScriptedPrompts prompts;
  // With no data module, the item must prompt once naming the dataset BARANG.
  trigger("DaftarBarang1"); // no data module yet
  QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Data BARANG tidak ditemukan")});

  auto *dm = new TDM;
  db::Dataset *items = dm->BARANG; // the module's own item list
  QList<mainwindow::DataListRequest> asked;
  // The opener itself returns an open window found by the tab host, so repeated triggers reuse
  // FORMBARANG instead of stacking copies.
  mainwindow::registerDataListOpener([&asked](const mainwindow::DataListRequest &r) -> QWidget * {
    asked << r;
    if (QWidget *open = ui::tabHost()->findWindow(r.listName))
      return open;
    auto *list = new QWidget;
    list->setObjectName(r.listName);
    list->setWindowTitle(r.title);
    return list;
  });
  trigger("DaftarBarang1");
  // A second tab becomes current between the two triggers, so the second trigger has to bring
  // FORMBARANG forward again.
  m_main->TabMDI->attachTab(new QWidget); // another window comes forward meanwhile
  trigger("DaftarBarang1");
  // The opener is asked on every trigger; reusing the window is left to it.
  QCOMPARE(asked.size(), 2);
  QCOMPARE(asked[0].name, QStringLiteral("BARANG"));
  QCOMPARE(asked[0].listName, QStringLiteral("FORMBARANG"));
  QCOMPARE(asked[0].title, QStringLiteral("Daftar Barang"));
  QCOMPARE(asked[0].keyColumn, QStringLiteral("ID"));
  QCOMPARE(asked[0].dataset, items);
  // The extra widget and one FORMBARANG make two tabs, so the second trigger added none.
  QCOMPARE(m_main->TabMDI->count(), 2);
  QCOMPARE(m_main->TabMDI->currentWindow()->objectName(), QStringLiteral("FORMBARANG"));
  QCOMPARE(m_main->TabMDI->caption(m_main->TabMDI->currentWindow()), QStringLiteral("Daftar Barang"));
  // Still only the prompt from the first trigger, before a module existed.
  QCOMPARE(prompts.texts().size(), 1);
}

void TestMenus::transactionAction_data() {
  QTest::addColumn<bool>("component");
  // Failure 1 throws DbError and failure 2 throws Abort inside the opener.
  QTest::addColumn<int>("failure"); // 0 none, 1 database error, 2 cancelled
  QTest::addColumn<QString>("message");
  QTest::newRow("list by code") << false << 0 << QString();
  // With no list for the code, the message starts with the dataset name PJ. With the module's
  // query it starts with the form title. Both end with the error text after a newline.
  QTest::newRow("list by code fails") << false << 1 << "Dataset PJNot Found :\nTabel hilang";
  QTest::newRow("list on the module's query") << true << 0 << QString();
  QTest::newRow("list on the query fails") << true << 1 << "Pembuatan Form Penjualan Gagal :\nTabel hilang";
  QTest::newRow("cancelled quietly") << true << 2 << QString();
}

void TestMenus::transactionAction() {
  QFETCH(bool, component);
  QFETCH(int, failure);
  QFETCH(QString, message);
  ScriptedPrompts prompts;
  auto *dm = new TDM;
  db::Dataset *query = dm->PJ; // the module's own list of the code
  // Deleting the module's list and nulling the member makes the request carry a null dataset,
  // which the comparison below expects.
  if (!component) {            // a module without a list for the code
    delete dm->PJ;
    dm->PJ = query = nullptr;
  }
  QList<mainwindow::TransactionListRequest> asked;
  mainwindow::registerTransactionListOpener([&](const mainwindow::TransactionListRequest &r) -> QWidget * {
    asked << r;
    // Error number 1146 with its text; only the text appears in the message.
    if (failure == 1)
      throw db::DbError(1146, QStringLiteral("Tabel hilang"));
    // Abort must close quietly: no prompt and no tab.
    if (failure == 2)
      throw db::Abort();
    return new QWidget;
  });
  trigger("ActJual1");
  QCOMPARE(asked.size(), 1);
  QCOMPARE(asked[0].code, QStringLiteral("PJ"));
  QCOMPARE(asked[0].title, QStringLiteral("Penjualan"));
  QCOMPARE(asked[0].dataset, query);
  QCOMPARE(prompts.texts(), message.isEmpty() ? QStringList() : QStringList{message});
  // A tab is added only when the opener returns a window.
  QCOMPARE(m_main->TabMDI->count(), failure ? 0 : 1);
}

void TestMenus::accountAndOtherCommandsReachTheirOpeners() {
  QList<mainwindow::AccountListRequest> accounts;
  mainwindow::registerAccountListOpener([&](const mainwindow::AccountListRequest &r) { accounts << r; });
  int stockWindows = 0;
  // Registered once, under the name of the window the command opens.
  windows::registerWindow(QStringLiteral("TFBLOKASI"), [&] { ++stockWindows; });
  // This asset item goes to the account opener, with the same values the REKHARTA action carries.
  trigger("HartaTetapBerujud1");
  trigger("stoklokasi2");
  trigger("StokPerLokasi"); // the same command from the Utility menu
  // Both stock items reach the one TFBLOKASI callback, so it counts two.
  QCOMPARE(stockWindows, 2);
  QCOMPARE(accounts.size(), 1);
  QCOMPARE(accounts[0].name, QStringLiteral("REKHARTA"));
  QCOMPARE(accounts[0].caption, QStringLiteral("Daftar Akun Harta"));
  QCOMPARE(accounts[0].classNumber, 1);
  QCOMPARE(accounts[0].subclassCondition,
           QStringLiteral("170 or (NOSUBKLASIFIKASI >= 160 and NOSUBKLASIFIKASI <190)"));
  // With openers registered, no fallback message may appear.
  QVERIFY(status().isEmpty());
}

void TestMenus::connectionPageReadsConnectionIni() {
  QList<mainwindow::ConnectionPageValues> shown;
  mainwindow::registerConnectionPage([&](const mainwindow::ConnectionPageValues &v) { shown << v; });
  // Removing the file makes the first trigger show the built-in defaults.
  QFile::remove(TFMAIN::connectionFile);
  trigger("Koneksi");
  // Section and key names are written in both cases; the second page shows both values, so the
  // test expects lookups to ignore case.
  iniWriteString(TFMAIN::connectionFile, QStringLiteral("server"), QStringLiteral("name"), QStringLiteral("kantor-pusat"));
  iniWriteString(TFMAIN::connectionFile, QStringLiteral("SERVER"), QStringLiteral("PORT"), QStringLiteral("3307"));
  // A database entry under CABANG is written but must not change the database shown.
  iniWriteString(TFMAIN::connectionFile, QStringLiteral("CABANG"), QStringLiteral("DATABASE"), QStringLiteral("cabang"));
  trigger("Koneksi");
  QCOMPARE(shown.size(), 2);
  // The default is the database the login uses, not a file.
  const QString defaultDatabase = TDM::builtInSettings().database;
  QCOMPARE(shown[0].server, QStringLiteral("LOCALHOST"));
  QCOMPARE(shown[0].port, QStringLiteral("3052"));
  QCOMPARE(shown[0].database, defaultDatabase);
  QCOMPARE(shown[1].server, QStringLiteral("kantor-pusat"));
  QCOMPARE(shown[1].port, QStringLiteral("3307"));
  QCOMPARE(shown[1].database, defaultDatabase);
  // The page also receives the path of the file it read.
  QCOMPARE(shown[1].file, TFMAIN::connectionFile);
}

void TestMenus::switchingOperatorStartsTheNewInstanceFirst() {
  {
    RecordedProgram program;
    trigger("PindahOperator1");
    // The new instance has to start before this one ends, so a failed start cannot leave no
    // program running.
    QCOMPARE(program.events, (QStringList{"start", "terminate"}));
  }
  ScriptedPrompts prompts;
  // Built with false, the recorder's start fails, so the program must not terminate and must show
  // one prompt.
  RecordedProgram failing(false);
  trigger("PindahOperator1");
  QCOMPARE(failing.events, QStringList{QStringLiteral("start")}); // this one goes on
  QCOMPARE(prompts.texts().size(), 1);
  QVERIFY(prompts.texts().first().startsWith(QStringLiteral("Program tidak dapat dijalankan ulang")));
}

void TestMenus::keluarClosesTheMainWindow() {
  // The window is shown and exposed first, so isVisible afterwards reflects the close and not a
  // window that was never on screen.
  m_main->show();
  QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
  trigger("KELUAR");
  QVERIFY(!m_main->isVisible());
}

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
