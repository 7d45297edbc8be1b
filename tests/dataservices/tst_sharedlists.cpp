/*
 * Tests the data module against the demo shop database, which is started once for the class and
 * logged in as SITI, an Administrator. The tests cover the item attribute lists filled from
 * distinct brg values, the ordered master-data preparation with region files built from a
 * one-village list, and the operator's granted cash accounts. They also cover the deletion code
 * asked on saving and deleting accounts, the cost-list statement built from the operator's role
 * flags, and the DK side a new account takes. Server changes persist across tests, so tests that
 * change roles or the login put SITI back as Administrator before they end.
 */
#include "dataservices/regionfiles.h"
#include "dmfixture.h"
#include "scriptedprompts.h"
#include "ui/editproperties.h"
#include "ui/statusline.h"

#include <QTemporaryDir>
#include <QTest>

using State = db::Dataset::State;

// The demo shop through the data module: the item attribute lists of the setting step, every
// dataset the master-data step prepares, and the account lists.
class TestSharedLists : public QObject {
  Q_OBJECT
  DmFixture f;
  // Holds the lists and data folders that the preparation test builds its region files in.
  QTemporaryDir m_dir;

  TDM &dm() { return *f.dm; }
  QString admin(const QString &sql) { return f.admin(sql); }
  void login(const QString &name, const QString &type) { f.login(name, type); }


private Q_SLOTS:
  // The demo data is loaded once, so an edit or delete made by one test is still there for the
  // tests after it.
  void initTestCase() { f.startDemo(QStringLiteral("SITI"), QStringLiteral("Administrator")); }
  void init() {
    // The account lists are closed before each test, so the next open re-reads them from the
    // server as it is now.
    for (db::Dataset *ds : {dm().REKENING, dm().REKKAS, dm().REKKASOPR, dm().REKHUTANG, dm().REKPIUTANG,
                            dm().REKPERSEDIAAN, dm().REKHARTA, dm().REKBIAYA, dm().REKBIAYAUMUM, dm().REKPENDAPATANLAIN})
      ds->close();
  }

  // Item 901 has only empty, blank or NULL attributes, and item 902 adds new values. Filling twice
  // checks that each list is cleared first, since duplicates would break the comparison with the
  // distinct values. The towns list is given a marker value to show the fill leaves it alone.
  void theAttributeListsHoldEveryKnownValueAndNoEmptyOne() {
    admin(QStringLiteral("insert into brg (id, kode, nama, jenis, kelompok, golongan, merk) values"
                         " (901, 'X-1', 'Kosong', '', '   ', NULL, ''),"
                         " (902, 'X-2', 'Baru', 'VESPA', 'REM', 'AKSESORIS', 'Piaggio')"));
    dm().ExKota->setItems({"tidak diisi"});
    dm().fillItemAttributeLists();
    dm().fillItemAttributeLists(); // cleared before it is filled again
    const struct {
      ui::ComboListProperties *list;
      const char *column;
    } lists[] = {{dm().ExJenis, "jenis"}, {dm().ExKelompok, "kelompok"}, {dm().ExGolongan, "golongan"},
                 {dm().ExMerk2, "merk"}};
    for (const auto &l : lists) {
      QStringList got = l.list->items();
      for (const QString &entry : got)
        QVERIFY2(!entry.trimmed().isEmpty(), l.column);
      // admin returns one value per line, so splitting gives the distinct non-blank values present
      // in brg.
      QStringList known = admin(QStringLiteral("select distinct %1 from brg where trim(%1) <> '' order by 1")
                                    .arg(QLatin1String(l.column)))
                              .split(u'\n');
      // The sort ignores case because the list order and the server order need not match.
      got.sort(Qt::CaseInsensitive);
      known.sort(Qt::CaseInsensitive);
      QCOMPARE(got, known);
    }
    QVERIFY(dm().ExJenis->items().contains("VESPA"));
    QCOMPARE(dm().ExKota->items(), QStringList{"tidak diisi"}); // the towns list is not filled
    QStringList brands = dm().ExMerk2->items(), sorted = brands;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(brands, sorted); // the brands are offered in order
    // The status line keeps the message of the last list prepared, the brands.
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel), QStringLiteral("Menyiapkan data Merk Barang"));
  }

  // The step's datasets must come back in this exact order and each must be active once prepared.
  // The village datasets come first and rely on the region files loaded just before.
  void theMasterDataStepPreparesEveryDatasetInItsOrder() {
    // region files from a small list: the village tables are the step's first datasets
    const QString lists = m_dir.filePath("lists");
    writeFiles(lists, {{"provinsi.csv", "id,provinsi\n32,Jawa Barat\n"},
                       {"kabupaten.csv", "id,idprovinsi,kabupaten\n3273,32,Kota Bandung\n"},
                       {"kecamatan.csv", "id,idkabupaten,kecamatan\n327302,3273,Coblong\n"},
                       {"desa.csv", "id,idkecamatan,desa\n3273021001,327302,Dago\n"}});
    regions::writeRegionFiles(lists, m_dir.filePath("data"));
    dm().loadRegionData(m_dir.filePath("data"));

    const QList<db::Dataset *> order = dm().masterDataPreparationOrder();
    QStringList names;
    for (db::Dataset *ds : order) {
      QVERIFY(ds);
      names << ds->name();
      dm().prepareDataset(*ds);
      QVERIFY2(ds->isActive(), qPrintable(ds->name()));
    }
    QCOMPARE(names, (QStringList{"MPROVINSI", "MKABUPATEN", "MKECAMATAN", "MDESA", "MDESAALL", "DATAKODE",
                                 "GOLBARANG", "barangsatuan", "SATUAN", "BARANG", "stok", "LOKASI", "VLOKASI",
                                 "REKENING", "REKKAS", "REKKASOPR", "REKHUTANG", "REKPIUTANG", "KONTAK",
                                 "PEGAWAI", "SUPPLIER", "CUSTOMER"}));
    // The status line ends on the last dataset prepared.
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel), QStringLiteral("Data CUSTOMER siap"));
    QCOMPARE(dm().MDESA->value("LABEL").toString(), QStringLiteral("Dago, Coblong, Kota Bandung, Jawa Barat"));
    // The long lists come in the background; once in, they are whole.
    for (db::Dataset *ds : order)
      ds->waitUntilLoaded();
    QCOMPARE(dm().BARANG->rowCount(), admin(QStringLiteral("select count(*) from brg where aktif = 1")).toInt());
    QCOMPARE(dm().SUPPLIER->rowCount(), admin(QStringLiteral("select count(*) from ktk where s = 1 and aktif = 1")).toInt());
    QStringList cash = columnValues(*dm().REKKAS, "KODE"), sorted = cash;
    sorted.sort();
    QVERIFY(cash.size() >= 4);
    QCOMPARE(cash, sorted); // in KODE order
  }

  // Of the three grants inserted, only AGUS's KAS KELUAR grant of 120.01 shows up, and his LAPORAN
  // grant and RINA's grant do not. 110.02 is not among these rows, so it comes from the demo data.
  void theOperatorsCashAccountsAreThoseGrantedToHim() {
    admin(QStringLiteral("insert into rekeningakses (namauser, tipe, subtype, norek) values"
                         " ('AGUS', 'KAS KELUAR', 'KAS', '120.01'), ('AGUS', 'LAPORAN', 'BANK', '120.02'),"
                         " ('RINA', 'KAS KELUAR', 'KAS', '120.02')"));
    login(QStringLiteral("AGUS"), QStringLiteral("Marketing"));
    dm().REKKASOPR->open();
    QStringList granted = columnValues(*dm().REKKASOPR, "KODE");
    granted.sort();
    QCOMPARE(granted, (QStringList{"110.02", "120.01"}));
    // Logs SITI back in so later tests run as the administrator again.
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
  }

  void savingAnAccountNeedsTheDeletionCode() {
    ScriptedPrompts prompts;
    // The three answers are used in turn: the wrong one refuses the first post, the second lets
    // the retry through, and the third is used by the REKHARTA post.
    prompts.answerInput(QStringLiteral("salah")).answerInput(QStringLiteral("HAPUS")).answerInput(QStringLiteral("HAPUS"));
    db::Dataset &all = *dm().REKENING;
    all.open();
    QVERIFY(all.locate("KODE", "630.02"));
    all.edit();
    all.setValue("AKUN", "ATK & Fotokopi");
    // The refused post keeps the dataset in Edit, so the same change can be posted again.
    QVERIFY_THROWS_EXCEPTION(db::Abort, all.post());
    QCOMPARE(all.state(), State::Edit);
    all.post(); // the general list applies at once
    QCOMPARE(admin(QStringLiteral("select akun from rekening where kode = '630.02'")), QStringLiteral("ATK & Fotokopi"));
    // every account list writes at once, those the account editor edits included
    db::Dataset &assets = *dm().REKHARTA;
    assets.open();
    QVERIFY(assets.locate("KODE", "170.02"));
    assets.edit();
    assets.setValue("AKUN", "Kendaraan Operasional");
    assets.post();
    QCOMPARE(admin(QStringLiteral("select concat(akun, '|', alias) from rekening where kode = '170.02'")),
             QStringLiteral("Kendaraan Operasional|170.02 - Kendaraan Operasional"));
    // ALIAS is built as kode, a dash, then akun, and the list reads it back after the post.
    QCOMPARE(assets.value("ALIAS").toString(), QStringLiteral("170.02 - Kendaraan Operasional")); // read back
  }

  // A deletion asks for the code on every list; a wrong one or the server's refusal leaves the
  // account where it was, on the server and in the list.
  void deletingAnAccountNeedsTheCodeAndTheServersConsent_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("kode");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("cash, wrong code") << "REKKAS" << "110.02" << "salah" << "";
    QTest::newRow("payables, wrong code") << "REKHUTANG" << "210.02" << "salah" << "";
    QTest::newRow("system account") << "REKHUTANG" << "210.01" << "HAPUS"
                                    << "Data terlindungi oleh system, tidak diperkenankan mengoreksi atau menghapusnya";
  }
  // Whether the code is wrong or the server refuses, remove throws db::Abort. The account stays on
  // the server and in the list, and the list is still on the same row. Only the system-account row
  // expects the refusal text among the prompts.
  void deletingAnAccountNeedsTheCodeAndTheServersConsent() {
    QFETCH(QString, list);
    QFETCH(QString, kode);
    QFETCH(QString, code);
    QFETCH(QString, refusal);
    ScriptedPrompts prompts;
    prompts.answerInput(code);
    db::Dataset *ds = dm().dataset(list);
    ds->open();
    const int rows = ds->rowCount();
    QVERIFY(ds->locate("KODE", kode));
    QVERIFY_THROWS_EXCEPTION(db::Abort, ds->remove());
    QCOMPARE(admin(QStringLiteral("select count(*) from rekening where kode = '%1'").arg(kode)), QStringLiteral("1"));
    QCOMPARE(ds->rowCount(), rows);
    QCOMPARE(ds->value("KODE").toString(), kode);
    if (!refusal.isEmpty())
      QVERIFY2(prompts.texts().join('\n').contains(refusal), qPrintable(prompts.texts().join('\n')));
  }

  // With the right code, the delete goes through to the server. Since the database is shared,
  // 650.01 is gone for the rest of the run.
  void anAccountDeletedWithTheCodeIsGoneFromTheServer() {
    ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("HAPUS"));
    db::Dataset &costs = *dm().REKBIAYALAIN;
    costs.open();
    QVERIFY(costs.locate("KODE", "650.01"));
    costs.remove();
    QCOMPARE(admin(QStringLiteral("select count(*) from rekening where kode = '650.01'")), QStringLiteral("0"));
  }

  // The cost list by the operator's roles.
  void theCostListFollowsTheRoles_data() {
    // mk adds subclass 610, pd adds 500 and ad adds 620, joined with or in that order. For
    // example, all three flags give 610 or 500 or 620, and no flag gives a statement with no where
    // clause.
    QTest::addColumn<int>("mk");
    QTest::addColumn<int>("pd");
    QTest::addColumn<int>("ad");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("subclasses");
    QTest::newRow("no role") << 0 << 0 << 0 << "Select * from rekening" << "";
    QTest::newRow("marketing and administration")
        << 1 << 0 << 1 << "Select * from rekening where NOSUBKLASIFIKASI=610 or NOSUBKLASIFIKASI=620" << "610,620";
    QTest::newRow("production") << 0 << 1 << 0 << "Select * from rekening where NOSUBKLASIFIKASI=500" << "500";
    QTest::newRow("all three")
        << 1 << 1 << 1
        << "Select * from rekening where NOSUBKLASIFIKASI=610 or NOSUBKLASIFIKASI=500 or NOSUBKLASIFIKASI=620"
        << "500,610,620";
  }
  // The role flags are read at login, so the test logs in again after changing them. Opening
  // REKMODAL must also set REKBIAYA's statement, and the opened cost list must hold only the
  // expected subclasses, or every account when no role is set.
  void theCostListFollowsTheRoles() {
    QFETCH(int, mk);
    QFETCH(int, pd);
    QFETCH(int, ad);
    QFETCH(QString, sql);
    QFETCH(QString, subclasses);
    admin(QStringLiteral("update operator set mk = %1, pd = %2, ad = %3 where namauser = 'SITI'").arg(mk).arg(pd).arg(ad));
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
    QCOMPARE(dm().costListStatement(), sql);
    dm().REKMODAL->open(); // the capital list rebuilds it as well
    QCOMPARE(dm().REKBIAYA->sql(), sql);
    dm().REKMODAL->close();
    dm().REKBIAYA->open();
    QStringList seen = columnValues(*dm().REKBIAYA, "NOSUBKLASIFIKASI");
    seen.removeDuplicates();
    seen.sort();
    if (subclasses.isEmpty())
      QCOMPARE(dm().REKBIAYA->rowCount(), admin(QStringLiteral("select count(*) from rekening")).toInt());
    else
      QCOMPARE(seen.join(','), subclasses);
    // Clears the flags and logs in again so later tests see the cost list with no role.
    admin(QStringLiteral("update operator set mk = 0, pd = 0, ad = 0 where namauser = 'SITI'"));
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
  }

  // The DK value each list gives a new account, before any subclass is set.
  void aNewAccountTakesTheSideOfItsList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("dk");
    QTest::newRow("cash") << "REKKAS" << "D";
    QTest::newRow("inventory") << "REKPERSEDIAAN" << "D";
    QTest::newRow("receivables") << "REKPIUTANG" << "D";
    QTest::newRow("payables") << "REKHUTANG" << "K";
    QTest::newRow("operator's cash") << "REKKASOPR" << "D";
    QTest::newRow("fixed assets") << "REKHARTA" << "D";
    QTest::newRow("general costs") << "REKBIAYAUMUM" << "D";
    QTest::newRow("other costs") << "REKBIAYALAIN" << "D";
    QTest::newRow("other income") << "REKPENDAPATANLAIN" << "K";
  }
  // A new row takes its list's DK side. Setting subclass 410 switches it to K and 610 switches it
  // back to D, whatever list it is in. Cancelling drops the row, so nothing is saved.
  void aNewAccountTakesTheSideOfItsList() {
    QFETCH(QString, list);
    QFETCH(QString, dk);
    db::Dataset *ds = dm().dataset(list);
    ds->open();
    ds->append();
    QCOMPARE(ds->value("DK").toString(), dk);
    ds->setValue("NOSUBKLASIFIKASI", 410); // placed in another class: that class's side
    QCOMPARE(ds->value("DK").toString(), QStringLiteral("K"));
    ds->setValue("NOSUBKLASIFIKASI", 610);
    QCOMPARE(ds->value("DK").toString(), QStringLiteral("D"));
    ds->cancel();
  }
};

QTEST_MAIN(TestSharedLists)
#include "tst_sharedlists.moc"
