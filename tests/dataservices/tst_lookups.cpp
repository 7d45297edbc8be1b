/*
 * Tests the data module's shared lookup definitions against the demo shop database. initTestCase
 * starts the demo as SITI and grants one extra cash account. It then writes a small set of region
 * CSV files, converts and loads them, and prepares every master dataset in the module's order so
 * that each lookup's list is open. Each test opens a lookup edit inside a fresh window made by
 * init and destroyed by cleanup, types into it, and reads the list's grid view through shown. The
 * edits are children of that window, so resetting it deletes them between tests.
 */
#include "dataservices/regionfiles.h"
#include "dmfixture.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/statusline.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

// The shared lookups over the demo shop: every definition finds its fields, typing into an open
// list keeps the rows holding every word, the quick region search, the customer list's names for
// division and regions, and the operator's cash accounts.
class TestLookups : public QObject {
  Q_OBJECT
  DmFixture f;
  // Holds both the raw region lists and the converted region data; it is removed together with the
  // test object.
  QTemporaryDir m_dir;
  // Parent of every lookup edit a test opens; it is recreated for each test, so edits from one
  // test never linger into the next.
  std::unique_ptr<QWidget> m_window;

  TDM &dm() { return *f.dm; }
  QString admin(const QString &sql) { return f.admin(sql); }
  void login(const QString &name, const QString &type) { f.login(name, type); }

  // Region files of part of Yogyakarta, where the demo shop's customers live.
  void writeRegionFiles(const QString &folder) {
    // The CSVs are written under a separate lists folder and passed with folder to
    // regions::writeRegionFiles; initTestCase then loads the region data from folder only.
    const QString lists = m_dir.filePath(QStringLiteral("lists"));
    // Each level names its parent's id: kecamatan 347113 Umbulharjo sits under kabupaten 3471 Kota
    // Yogyakarta, under provinsi 34. Semaki and Warungboto are its two villages, which is what the
    // region search test expects to find.
    writeFiles(lists, {{"provinsi.csv", "id,provinsi\n34,Daerah Istimewa Yogyakarta\n"},
                       {"kabupaten.csv", "id,idprovinsi,kabupaten\n3404,34,Kabupaten Sleman\n3471,34,Kota Yogyakarta\n"},
                       {"kecamatan.csv", "id,idkabupaten,kecamatan\n340401,3404,Gamping\n347106,3471,Ngampilan\n"
                                         "347113,3471,Umbulharjo\n"},
                       {"desa.csv", "id,idkecamatan,desa\n3404012004,340401,Trihanggo\n3471061001,347106,Ngampilan\n"
                                    "3471061002,347106,Notoprajan\n3471131001,347113,Semaki\n"
                                    "3471131004,347113,Warungboto\n"}});
    regions::writeRegionFiles(lists, folder);
  }

  // Reads one column's text for every row the view currently shows, in display order; tests use it
  // after typing to see what the filter kept.
  static QStringList shown(ui::GridView *view, const char *field) {
    QStringList out;
    for (int r = 0; r < view->rowCount(); ++r)
      out << view->cellText(r, view->columnByFieldName(QString::fromLatin1(field)));
    return out;
  }

  // Builds the edit on the given lookup properties as a child of m_window and shows it, so key
  // clicks reach it and the window deletes it at cleanup.
  template <typename Edit, typename Props> Edit *openLookup(const char *name, Props *props) {
    auto *edit = new Edit(QString::fromLatin1(name), props, m_window.get());
    edit->show();
    return edit;
  }

private Q_SLOTS:
  void initTestCase() {
    f.startDemo(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    // Grants SITI account 110.02, which the cash account test expects among the operator's
    // accounts.
    admin(QStringLiteral("insert into rekeningakses (namauser, tipe, subtype, norek) values ('SITI', 'KAS KELUAR', 'KAS', '110.02')"));
    writeRegionFiles(m_dir.filePath(QStringLiteral("data")));
    dm().loadRegionData(m_dir.filePath(QStringLiteral("data")));
    // Preparing in masterDataPreparationOrder opens the lists the lookups read; the field test
    // requires every list to be active.
    for (db::Dataset *ds : dm().masterDataPreparationOrder())
      dm().prepareDataset(*ds);
    dm().HARGA.open();
    dm().REKPERSEDIAAN->open(); // opened by the master data editor, not by the step
  }
  void init() {
    m_window = std::make_unique<QWidget>();
    m_window->resize(600, 300);
    m_window->show();
    // Key clicks need an exposed window; waiting here keeps typing tests from running before the
    // window is mapped.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
  }
  void cleanup() { m_window.reset(); }

  // A misspelt field would leave a lookup showing nothing: every key, shown field and list column
  // of every shared lookup is a field of its list.
  void everySharedLookupFindsItsFieldsInItsList() {
    // Only direct children of the Repository are counted, and the count is pinned at 36, so an
    // added or lost definition fails here first.
    const auto lookups = dm().Repository->findChildren<ui::LookupPropertiesBase *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(lookups.size(), 36);
    for (ui::LookupPropertiesBase *lookup : lookups) {
      db::Dataset *list = lookup->listDataset();
      QVERIFY2(list && list->isActive(), qPrintable(lookup->name()));
      QVERIFY2(list->findField(lookup->keyField()), qPrintable(lookup->name() + u' ' + lookup->keyField()));
      QVERIFY2(list->findField(lookup->listField()), qPrintable(lookup->name() + u' ' + lookup->listField()));
      // Every column of the lookup's list view must also name a field of its list, just as the key
      // and the shown field must.
      for (ui::GridColumn *c : lookup->listView()->columns())
        QVERIFY2(list->findField(c->fieldName()), qPrintable(lookup->name() + u' ' + c->fieldName()));
    }
  }

  void typedWordsKeepTheItemsHoldingEveryWord() {
    auto *eBARANG = openLookup<ui::GridLookupEdit>("eBARANG", dm().ExBarangNama);
    // Mixed case and a doubled space: the two words must each appear, in any case, somewhere in
    // the item's fields.
    QTest::keyClicks(eBARANG->lineEdit(), QStringLiteral("BAN  irc"));
    QVERIFY(eBARANG->isDroppedDown());
    QStringList codes = shown(dm().GBarang, "kode");
    // The expected codes come straight from the server: active items whose joined fields contain
    // both words, each word checked on its own.
    QStringList expected = admin(QStringLiteral(
        "select kode from barang where aktif = 1"
        " and concat_ws('|', kode, nama, golongan, kelompok, jenis, merk, satuan, rak) like '%ban%'"
        " and concat_ws('|', kode, nama, golongan, kelompok, jenis, merk, satuan, rak) like '%irc%'")).split(u'\n');
    codes.sort();
    expected.sort();
    // Keeps the test from passing on an empty or single-row match.
    QVERIFY(expected.size() > 1);
    QCOMPARE(codes, expected);
    QTest::keyClick(eBARANG->lineEdit(), Qt::Key_Escape);
    QCOMPARE(dm().GBarang->rowCount(), dm().BARANG->rowCount()); // closing clears the filter
  }

  void theQuickRegionSearchFindsAVillageByAnyOfItsLevels() {
    auto *eIDDESAALL = openLookup<ui::GridLookupEdit>("eIDDESAALL", dm().ExDesaAll);
    // "yogya" alone matches all five villages through the province name; "umbul" narrows the rows
    // to the two villages of Umbulharjo.
    QTest::keyClicks(eIDDESAALL->lineEdit(), QStringLiteral("yogya umbul"));
    QCOMPARE(shown(dm().GDESA, "LABEL"),
             (QStringList{"Semaki, Umbulharjo, Kota Yogyakarta, Daerah Istimewa Yogyakarta",
                          "Warungboto, Umbulharjo, Kota Yogyakarta, Daerah Istimewa Yogyakarta"}));
    QTest::keyClick(eIDDESAALL->lineEdit(), Qt::Key_Escape);
    // The text is cleared so that the key is typed on its own.
    eIDDESAALL->lineEdit()->clear();
    QTest::keyClicks(eIDDESAALL->lineEdit(), QStringLiteral("3471131004")); // the key is not searched
    // 3471131004 is Warungboto's id, yet no row matches, because only the label text is searched.
    QCOMPARE(dm().GDESA->rowCount(), 0);
    QTest::keyClick(eIDDESAALL->lineEdit(), Qt::Key_Escape);
  }

  void theCustomerListNamesDivisionAndRegions() {
    ui::GridView &customers = *dm().GCustomer;
    QVERIFY(dm().CUSTOMER->locate(QStringLiteral("KODE"), QStringLiteral("C001")));
    const int record = dm().CUSTOMER->currentRow();
    auto text = [&](const char *field) {
      // displayText gives the shown text of a lookup column, so the region id columns read as
      // names.
      return customers.displayText(record, customers.columnByFieldName(QString::fromLatin1(field)));
    };
    QCOMPARE(text("IDDEVISI"), QStringLiteral("P006"));
    QCOMPARE((QStringList{text("IDPROVINSI"), text("IDKABUPATEN"), text("IDKECAMATAN"), text("IDDESA")}),
             (QStringList{"Daerah Istimewa Yogyakarta", "Kota Yogyakarta", "Umbulharjo", "Warungboto"}));
    QStringList labels;
    // Raw LABEL values are read in display order; comparing them with a case-insensitive sort of
    // themselves checks that the list is ordered by label, ignoring case.
    for (int r = 0; r < customers.rowCount(); ++r)
      labels << customers.value(customers.recordAt(r), customers.columnByFieldName(QStringLiteral("LABEL"))).toString();
    QStringList sorted = labels;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QCOMPARE(labels, sorted);
  }

  void theCashAccountLookupFollowsWhoIsLoggedIn() {
    login(QStringLiteral("DEVELOPER"), QStringLiteral("DEVELOPER"));
    // chooseOperatorCashAccounts is called again after each login, because it picks the list view
    // from whoever is logged in at that moment.
    dm().chooseOperatorCashAccounts();
    QCOMPARE(dm().ExRekkasOpr->listView(), dm().GRekKas);
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    dm().chooseOperatorCashAccounts();
    QCOMPARE(dm().ExRekkasOpr->listView(), dm().GRekKasOpr);
    auto *eREK = openLookup<ui::GridLookupEdit>("eREK", dm().ExRekkasOpr);
    eREK->dropDown();
    QStringList granted = shown(dm().GRekKasOpr, "KODE");
    granted.sort();
    // 110.02 is here only because initTestCase granted it to SITI.
    QCOMPARE(granted, (QStringList{"110.01", "110.02", "120.01", "120.02"}));
    eREK->closeUp(false);
  }
};

QTEST_MAIN(TestLookups)
#include "tst_lookups.moc"
