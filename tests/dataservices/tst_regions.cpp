/*
 * Tests how comma-separated region lists are turned into region data files, and how those files
 * are loaded into the data module's province, regency, district and village datasets. initTestCase
 * writes a small set of lists and converts them once into a shared data folder. Most tests then
 * load that folder into a fresh TDM. The failure tests first copy the folder with copyOfFiles and
 * spoil one file in the copy, so the shared folder stays whole for the other tests. The checks
 * cover the narrowing of linked datasets and lookups, the joined village rows, the single message
 * with db::Abort for a missing or bad file, the build's refusal of an orphan village, and the full
 * shipped lists.
 */
#include "dataservices/regionfiles.h"
#include "dataservices/udm.h"
#include "dmfixture.h"
#include "scriptedprompts.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using Kind = ScriptedPrompts::Kind;

// The region files: made from the region lists by the build, read by the master-data step into
// the village tables and the province > regency > district > village cascade.
class TestRegions : public QObject {
  Q_OBJECT
  QTemporaryDir m_dir;
  // Filled once in initTestCase and only read afterwards; a test that needs a broken file works on
  // a copy made by copyOfFiles.
  QString m_files; // the files made from the small lists below

  // Replaces the whole file with text. A failing QVERIFY here only returns from this helper, so
  // the calling test carries on.
  static void write(const QString &path, const QByteArray &text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  }

  // Two provinces; one village name holds a comma.
  static void writeLists(const QString &folder, const QByteArray &extraVillage = QByteArray()) {
    writeFiles(folder, {{"provinsi.csv", "id,provinsi\n11,Aceh\n32,Jawa Barat\n"},
                        {"kabupaten.csv", "id,idprovinsi,kabupaten\n1101,11,Kabupaten Aceh Selatan\n"
                                          "1102,11,Kabupaten Aceh Tenggara\n3273,32,Kota Bandung\n"},
                        {"kecamatan.csv", "id,idkabupaten,kecamatan\n110101,1101,Bakongan\n110201,1102,Lawe Alas\n"
                                          "327301,3273,Sukasari\n327302,3273,Coblong\n"},
                        {"desa.csv", "id,idkecamatan,desa\r\n1101012001,110101,Keude Bakongan\r\n"
                                     "1102012001,110201,\"Lawe Alas I, II\"\r\n3273011001,327301,Sarijadi\r\n"
                                     "3273021001,327302,Dago\r\n3273021002,327302,Lebakgede\r\n" +
                                         extraVillage}});
  }

  // A copy of the good files in a folder of its own, to spoil one of them.
  QString copyOfFiles(const QString &name) {
    // Each call gives the test or data row a folder named after it inside the temporary directory.
    const QString folder = m_dir.filePath(name);
    QDir().mkpath(folder);
    // Copies only the files that regions::fileLayouts() names, taking them from the shared data
    // folder.
    for (const regions::FileLayout &l : regions::fileLayouts())
      QFile::copy(m_files + u'/' + l.file, folder + u'/' + l.file);
    return folder;
  }


private Q_SLOTS:
  // Runs once for the whole class; the converted files in m_files are shared by every test after
  // it.
  void initTestCase() {
    QVERIFY(m_dir.isValid());
    writeLists(m_dir.filePath("lists"));
    m_files = m_dir.filePath("data");
    // Builds the data folder from the lists folder, the same step the build performs.
    regions::writeRegionFiles(m_dir.filePath("lists"), m_files);
  }

  // Locating a parent row narrows every level below it. With province 32 current, only Kota
  // Bandung is left. Its districts come in list order, and locating Coblong leaves Dago and
  // Lebakgede. Moving back to province 11 shows both Aceh regencies, and the lower levels follow
  // the first one, Aceh Selatan.
  void theCascadeNarrowsFromProvinceToVillage() {
    TDM dm;
    dm.loadRegionData(m_files);
    QVERIFY(dm.provinsi->locate("id", 32));
    QCOMPARE(columnValues(*dm.kabupaten, "kabupaten"), QStringList{"Kota Bandung"});
    // Sukasari comes before Coblong here because the dataset keeps the order of the lists, unlike
    // the lookup lists checked in the next test.
    QCOMPARE(columnValues(*dm.kecamatan, "kecamatan"), (QStringList{"Sukasari", "Coblong"}));
    QVERIFY(dm.kecamatan->locate("kecamatan", "Coblong"));
    QCOMPARE(columnValues(*dm.desa, "desa"), (QStringList{"Dago", "Lebakgede"}));
    QVERIFY(dm.provinsi->locate("id", 11));
    QCOMPARE(columnValues(*dm.kabupaten, "kabupaten"), (QStringList{"Kabupaten Aceh Selatan", "Kabupaten Aceh Tenggara"}));
    QCOMPARE(columnValues(*dm.kecamatan, "kecamatan"), QStringList{"Bakongan"}); // under the first regency
    QCOMPARE(columnValues(*dm.desa, "desa"), QStringList{"Keude Bakongan"});
  }

  // The shared cascading lookups: picking a province narrows the regencies' list, and so on.
  void choosingAProvinceInTheCascadingLookupsNarrowsTheLists() {
    TDM dm;
    dm.loadRegionData(m_files);
    QWidget window;
    // Each lookup edit is bound to a shared lookup property object of the module, and the cascade
    // runs through those objects.
    auto *eProvinsi = new ui::LookupEdit(QStringLiteral("eProvinsi"), dm.ExProvinsiEx, &window);
    auto *eKabupaten = new ui::LookupEdit(QStringLiteral("eKabupaten"), dm.ExKabupatenEx, &window);
    // Collects the texts a lookup's drop-down grid shows, row by row, from the column of the
    // lookup's list field.
    auto listed = [](ui::LookupProperties *lookup) {
      QStringList texts;
      ui::GridView *view = lookup->listView();
      for (int r = 0; r < view->rowCount(); ++r)
        texts << view->cellText(r, view->columnByFieldName(lookup->listField()));
      return texts;
    };
    window.show();
    // Row 1 of the province list is Jawa Barat, the second province, so the regency list shrinks
    // to its single regency.
    eProvinsi->pickRow(1);
    QCOMPARE(eProvinsi->lineEdit()->text(), QStringLiteral("Jawa Barat"));
    QCOMPARE(listed(dm.ExKabupatenEx), QStringList{"Kota Bandung"});
    // Kota Bandung is the only row left, and picking it fills the district list with its two
    // districts.
    eKabupaten->pickRow(0);
    QCOMPARE(listed(dm.ExKecamatanEx), (QStringList{"Coblong", "Sukasari"})); // in name order
    // Going back to Aceh lists both of its regencies. The village list follows the first district
    // of the first regency, which leaves only Keude Bakongan.
    eProvinsi->pickRow(0);
    QCOMPARE(listed(dm.ExKabupatenEx), (QStringList{"Kabupaten Aceh Selatan", "Kabupaten Aceh Tenggara"}));
    QCOMPARE(listed(dm.ExDesaEx), QStringList{"Keude Bakongan"});
  }

  // Loading the region data opens MDESAALL at once, while MDESA waits for the master-data step.
  // Once both are open, each holds all five villages, and each village row carries its parents'
  // ids and names plus a label joined as village, district, regency, province.
  void everyVillageNamesItsDistrictRegencyAndProvince() {
    TDM dm;
    dm.loadRegionData(m_files);
    QVERIFY(dm.MDESAALL->isActive());
    QVERIFY(!dm.MDESA->isActive()); // opened by the master-data step
    // The same checks run on both village datasets, so they must agree row for row.
    for (db::Dataset *ds : {dm.MDESA, dm.MDESAALL}) {
      ds->open();
      QCOMPARE(ds->rowCount(), 5);
      QVERIFY(ds->locate("IDDESA", 3273021001LL));
      QCOMPARE(ds->value("label").toString(), QStringLiteral("Dago, Coblong, Kota Bandung, Jawa Barat"));
      QCOMPARE(ds->value("idkecamatan").toLongLong(), 327302);
      QCOMPARE(ds->value("idkabupaten").toLongLong(), 3273);
      QCOMPARE(ds->value("idprovinsi").toLongLong(), 32);
      QCOMPARE(ds->value("id").toLongLong(), 3273021001LL);
      QCOMPARE((QStringList{ds->value("desa").toString(), ds->value("kecamatan").toString(),
                            ds->value("kabupaten").toString(), ds->value("provinsi").toString()}),
               (QStringList{"Dago", "Coblong", "Kota Bandung", "Jawa Barat"}));
      // The quoted name keeps its inner comma, which shows the CSV quoting was honoured and the
      // field was not split.
      QVERIFY(ds->locate("IDDESA", 1102012001LL));
      QCOMPARE(ds->value("desa").toString(), QStringLiteral("Lawe Alas I, II"));
    }
    dm.MPROVINSI->open();
    dm.MKABUPATEN->open();
    dm.MKECAMATAN->open();
    QCOMPARE(columnValues(*dm.MPROVINSI, "PROVINSI"), (QStringList{"Aceh", "Jawa Barat"}));
    // columnValues gives the ids back as strings, in regency order.
    QCOMPARE(columnValues(*dm.MKABUPATEN, "IDPROVINSI"), (QStringList{"11", "11", "32"}));
    QCOMPARE(columnValues(*dm.MKECAMATAN, "idkabupaten"), (QStringList{"1101", "1102", "3273", "3273"}));
  }

  // With kecamatan.dat gone, loading stops with db::Abort after exactly one message. The message
  // names the missing file by its native path and tells how to restore the folder. MDESAALL has no
  // fields, so the check comes before any file is read.
  void aMissingFileStopsTheStepAndSaysHowToRestoreIt() {
    const QString folder = copyOfFiles("missing");
    QFile::remove(folder + "/kecamatan.dat");
    TDM dm;
    ScriptedPrompts prompts;
    QVERIFY_THROWS_EXCEPTION(db::Abort, dm.loadRegionData(folder));
    const QStringList messages = prompts.texts(Kind::Message);
    QCOMPARE(messages.size(), 1);
    // On Windows the message shows backslashes, so the expected path is converted the same way.
    QVERIFY2(messages.first().contains(QDir::toNativeSeparators(folder + "/kecamatan.dat")), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains("Salin kembali folder \"data\""), qPrintable(messages.first()));
    QCOMPARE(dm.MDESAALL->fieldCount(), 0); // nothing was read
  }

  // Four ways a file can be bad: cut to half its size, replaced by another table's file,
  // overwritten with a plain CSV header, or saved from a dataset whose layout differs from the
  // expected one.
  void aDamagedOrForeignFileIsRefused_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("spoil");
    QTest::newRow("cut short") << "desa.dat" << "truncate";
    QTest::newRow("another table's file") << "provinsi.dat" << "kabupaten.dat";
    QTest::newRow("not a save at all") << "desa.json" << "text";
    QTest::newRow("a layout of another release") << "provinsi.dat" << "old layout";
  }
  // Every kind of spoil gives the same single message, which begins with the fixed text followed
  // by the spoiled file's native path.
  void aDamagedOrForeignFileIsRefused() {
    QFETCH(QString, file);
    QFETCH(QString, spoil);
    const QString folder = copyOfFiles(QTest::currentDataTag());
    const QString path = folder + u'/' + file;
    if (spoil == "truncate") {
      QFile f(path);
      QVERIFY(f.open(QIODevice::ReadWrite));
      // Halving the size leaves a file whose stored content stops midway.
      QVERIFY(f.resize(f.size() / 2));
    } else if (spoil == "text") {
      write(path, "id,idkecamatan,desa\n");
    } else if (spoil == "old layout") {
      // A two-field dataset of ID and NAMA, saved in the dataset's own file format but with a
      // layout that is not the one provinsi.dat must have.
      db::Dataset old(nullptr, "old");
      old.addField("ID", db::FieldType::LargeInt);
      old.addField("NAMA", db::FieldType::String, 100);
      old.open();
      old.append();
      old.setValue("ID", 11);
      old.setValue("NAMA", "Aceh");
      old.post();
      QFile::remove(path);
      old.saveToFile(path);
    } else {
      // Any other spoil value names a sibling file in the same folder, and its copy takes the
      // target's place.
      QFile::remove(path);
      QVERIFY(QFile::copy(folder + u'/' + spoil, path));
    }
    TDM dm;
    ScriptedPrompts prompts;
    QVERIFY_THROWS_EXCEPTION(db::Abort, dm.loadRegionData(folder));
    const QStringList messages = prompts.texts(Kind::Message);
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().startsWith("Berkas data wilayah rusak atau bukan untuk versi program ini:\n" +
                                         QDir::toNativeSeparators(path)),
             qPrintable(messages.first()));
  }

  void aVillageUnderAnUnknownDistrictStopsTheBuild() {
    const QString lists = m_dir.filePath("orphan");
    writeLists(lists, "9999012001,999901,Entah\r\n");
    try {
      regions::writeRegionFiles(lists, m_dir.filePath("orphan-out"));
      // Reached only if the conversion accepted the orphan row.
      QFAIL("the lists were taken");
    } catch (const db::DbError &e) {
      QVERIFY2(e.text().contains("desa.csv baris 7: induk 999901 tidak ada"), qPrintable(e.text()));
    }
  }

  // Converts the lists kept in the source tree and checks the row count of each level, with
  // MDESAALL matching MDESA. It also checks one label whose village name holds a comma with no
  // space after it.
  void theShippedRegionListsConvertCompletely() {
    const QString out = m_dir.filePath("shipped");
    regions::writeRegionFiles(QStringLiteral(TOKORIA_SOURCE_DIR "/data/wilayah"), out);
    TDM dm;
    dm.loadRegionData(out);
    QList<int> counts;
    for (db::Dataset *ds : {dm.MPROVINSI, dm.MKABUPATEN, dm.MKECAMATAN, dm.MDESA}) {
      ds->open();
      counts << ds->rowCount();
    }
    QCOMPARE(counts, (QList<int>{38, 514, 7285, 83762}));
    QCOMPARE(dm.MDESAALL->rowCount(), 83762);
    QVERIFY(dm.MDESAALL->locate("IDDESA", 1207281007LL));
    QCOMPARE(dm.MDESAALL->value("label").toString(),
             QStringLiteral("Lubuk Pakam I,II, Lubuk Pakam, Kabupaten Deli Serdang, Sumatera Utara"));
  }
};

QTEST_MAIN(TestRegions)
#include "tst_regions.moc"
