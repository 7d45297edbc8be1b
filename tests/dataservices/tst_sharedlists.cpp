#include "dataservices/regionfiles.h"
#include "dataservices/udm.h"
#include "scriptedprompts.h"
#include "testdb.h"
#include "ui/editproperties.h"
#include "ui/statusline.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using State = db::Dataset::State;

// The demo shop through the data module: the item attribute lists of the setting step, every
// dataset the master-data step prepares, and the account lists.
class TestSharedLists : public QObject {
  Q_OBJECT
  testdb::Params m_db;
  std::unique_ptr<TDM> m_dm;
  QTemporaryDir m_dir;

  TDM &dm() { return *m_dm; }
  QString admin(const QString &sql) { return testdb::admin(m_db, sql).trimmed(); }

  void login(const QString &name, const QString &type) {
    ui::StatusLine::instance().setText(1, name);
    ui::StatusLine::instance().setText(2, type);
    dm().DOPERATOR.close();
    dm().DOPERATOR.setParam(QStringLiteral("OPR"), name);
  }

  static QStringList column(db::Dataset &ds, const char *field) {
    QStringList values;
    const int c = ds.field(QString::fromLatin1(field)).index();
    for (int r = 0; r < ds.rowCount(); ++r)
      values << ds.valueAt(r, c).toString();
    return values;
  }

private Q_SLOTS:
  void initTestCase() {
    m_db = testdb::freshDemo();
    m_dm = std::make_unique<TDM>();
    db::ConnectionSettings s = dm().server.settings();
    s.host = m_db.host;
    s.port = m_db.port;
    s.database = m_db.database;
    dm().server.setSettings(s);
    dm().server.setRetryPolicy(20, 25);
    ui::StatusLine::instance().reset();
    login(QStringLiteral("SITI"), QStringLiteral("Administrator"));
  }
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
    QDir().mkpath(lists);
    for (const auto &[name, text] : {std::pair{"provinsi.csv", "id,provinsi\n32,Jawa Barat\n"},
                                     std::pair{"kabupaten.csv", "id,idprovinsi,kabupaten\n3273,32,Kota Bandung\n"},
                                     std::pair{"kecamatan.csv", "id,idkabupaten,kecamatan\n327302,3273,Coblong\n"},
                                     std::pair{"desa.csv", "id,idkecamatan,desa\n3273021001,327302,Dago\n"}}) {
      QFile f(lists + u'/' + QLatin1String(name));
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(text);
    }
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
    QStringList cash = column(*dm().REKKAS, "KODE"), sorted = cash;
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
    QStringList granted = column(*dm().REKKASOPR, "KODE");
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
