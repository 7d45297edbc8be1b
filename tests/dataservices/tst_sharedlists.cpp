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
  QTemporaryDir m_dir;

  TDM &dm() { return *f.dm; }
  QString admin(const QString &sql) { return f.admin(sql); }
  void login(const QString &name, const QString &type) { f.login(name, type); }


private Q_SLOTS:
  void initTestCase() { f.startDemo(QStringLiteral("SITI"), QStringLiteral("Administrator")); }
  void init() {
    for (db::Dataset *ds : {dm().REKENING, dm().REKKAS, dm().REKKASOPR, dm().REKHUTANG, dm().REKPIUTANG, dm().REKPERSEDIAAN}) {
      ds->cancelUpdates();
      ds->close();
    }
  }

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
      QStringList known = admin(QStringLiteral("select distinct %1 from brg where trim(%1) <> '' order by 1")
                                    .arg(QLatin1String(l.column)))
                              .split(u'\n');
      got.sort(Qt::CaseInsensitive);
      known.sort(Qt::CaseInsensitive);
      QCOMPARE(got, known);
    }
    QVERIFY(dm().ExJenis->items().contains("VESPA"));
    QCOMPARE(dm().ExKota->items(), QStringList{"tidak diisi"}); // the towns list is not filled
    QStringList brands = dm().ExMerk2->items(), sorted = brands;
    sorted.sort(Qt::CaseInsensitive);
    QCOMPARE(brands, sorted); // the brands are offered in order
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel), QStringLiteral("Menyiapkan data Merk Barang"));
  }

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
    QCOMPARE(ui::StatusLine::instance().text(ui::StatusLine::MessagePanel), QStringLiteral("Data CUSTOMER siap"));
    QCOMPARE(dm().MDESA->value("LABEL").toString(), QStringLiteral("Dago, Coblong, Kota Bandung, Jawa Barat"));
    QCOMPARE(dm().BARANG->rowCount(), admin(QStringLiteral("select count(*) from brg where aktif = 1")).toInt());
    QCOMPARE(dm().SUPPLIER->rowCount(), admin(QStringLiteral("select count(*) from ktk where s = 1 and aktif = 1")).toInt());
    QStringList cash = columnValues(*dm().REKKAS, "KODE"), sorted = cash;
    sorted.sort();
    QVERIFY(cash.size() >= 4);
    QCOMPARE(cash, sorted); // in KODE order
  }

  void theOperatorsCashAccountsAreThoseGrantedToHim() {
    admin(QStringLiteral("insert into rekeningakses (namauser, tipe, subtype, norek) values"
                         " ('AGUS', 'KAS KELUAR', 'KAS', '120.01'), ('AGUS', 'LAPORAN', 'BANK', '120.02'),"
                         " ('RINA', 'KAS KELUAR', 'KAS', '120.02')"));
    login(QStringLiteral("AGUS"), QStringLiteral("Marketing"));
    dm().REKKASOPR->open();
    QStringList granted = columnValues(*dm().REKKASOPR, "KODE");
    granted.sort();
    QCOMPARE(granted, (QStringList{"110.02", "120.01"}));
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
  }

  void savingAnAccountNeedsTheDeletionCode() {
    ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("salah")).answerInput(QStringLiteral("HAPUS")).answerInput(QStringLiteral("HAPUS"));
    db::Dataset &all = *dm().REKENING;
    all.open();
    QVERIFY(all.locate("KODE", "630.02"));
    all.edit();
    all.setValue("AKUN", "ATK & Fotokopi");
    QVERIFY_THROWS_EXCEPTION(db::Abort, all.post());
    QCOMPARE(all.state(), State::Edit);
    all.post(); // the general list applies at once
    QCOMPARE(admin(QStringLiteral("select akun from rekening where kode = '630.02'")), QStringLiteral("ATK & Fotokopi"));
    // the payables list keeps the change for the account editor to apply
    db::Dataset &payables = *dm().REKHUTANG;
    payables.open();
    QVERIFY(payables.locate("KODE", "210.02"));
    payables.edit();
    payables.setValue("AKUN", "Hutang Pihak Ketiga");
    payables.post();
    QVERIFY(payables.updatesPending());
    QCOMPARE(admin(QStringLiteral("select akun from rekening where kode = '210.02'")), QStringLiteral("Hutang Lain-Lain"));
  }

  void aNewAccountTakesTheSideOfItsList_data() {
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("dk");
    QTest::newRow("cash") << "REKKAS" << "D";
    QTest::newRow("inventory") << "REKPERSEDIAAN" << "D";
    QTest::newRow("receivables") << "REKPIUTANG" << "D";
    QTest::newRow("payables") << "REKHUTANG" << "K";
    QTest::newRow("operator's cash") << "REKKASOPR" << "K";
  }
  void aNewAccountTakesTheSideOfItsList() {
    QFETCH(QString, list);
    QFETCH(QString, dk);
    db::Dataset *ds = dm().dataset(list);
    ds->open();
    ds->append();
    QCOMPARE(ds->value("DK").toString(), dk);
    ds->cancel();
  }
};

QTEST_MAIN(TestSharedLists)
#include "tst_sharedlists.moc"
