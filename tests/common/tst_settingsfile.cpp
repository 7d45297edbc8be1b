// Settings files beside the program: reading with defaults, writing in place, one file whatever
// the letter case of its name.
#include "common/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// QVERIFY2 in a helper returns only from the helper on failure; the test goes on with the failure
// still recorded. The content reaches the disk when QFile closes as it goes out of scope.
void writeFile(const QString &path, const QByteArray &content) {
  QFile file(path);
  QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
  file.write(content);
}

// A file that cannot be opened reads as "<missing>", which matches no expected content, so a
// missing file fails the comparison instead of passing as empty.
QByteArray readFile(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestSettingsFile : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt Test calls init before every test slot; the fresh temporary folder keeps each test's files
  // apart, and the previous folder is removed when the pointer takes the new one.
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }

  // Section and key names match in any letter case, blanks around names and values are trimmed,
  // lines starting with ";" are skipped, and iniReadSections keeps each name's case as written, in
  // file order.
  void readsIgnoringLetterCase() {
    const QString path = dir_->filePath("connection.ini");
    writeFile(path, "; koneksi\n[Server]\n  Name = 10.0.0.5  \nport=3307\n[cabang]\nNAME=toko2\n");
    QCOMPARE(iniReadString(path, "SERVER", "NAME", "LOCALHOST"), QString("10.0.0.5"));
    QCOMPARE(iniReadString(path, "server", "Port", "3052"), QString("3307"));
    QCOMPARE(iniReadString(path, "Cabang", "name", ""), QString("toko2"));
    QCOMPARE(iniReadInteger(path, "SERVER", "PORT", 0), 3307);
    QCOMPARE(iniReadSections(path), QStringList({"Server", "cabang"}));
  }

  // A missing file, section or key gives the default passed in, as does a null IniFile pointer.
  void missingFileSectionOrKeyGivesDefaults() {
    const QString missing = dir_->filePath("nothing.ini");
    QCOMPARE(iniReadString(missing, "SERVER", "PORT", "3052"), QString("3052"));
    QCOMPARE(iniReadInteger(missing, "Print", "Orientation", 1), 1);
    QCOMPARE(iniReadBool(missing, "Print", "OneGroupPerPage", true), true);
    QCOMPARE(iniReadSections(missing), QStringList());
    QVERIFY(!QFile::exists(missing)); // reading never creates the file

    const QString path = dir_->filePath("setting.ini");
    writeFile(path, "[SKIN]\nNama=Wood (internal)\n");
    QCOMPARE(iniReadString(path, "OTHER", "Nama", "x"), QString("x"));
    QCOMPARE(iniReadString(path, "SKIN", "Warna", "x"), QString("x"));
    QCOMPARE(readStringFrom(nullptr, "SKIN", "Nama", "none"), QString("none"));
  }

  // Reading as an integer accepts only a whole number that fits an int, else the default; reading
  // as a flag gives true only for 1, false for any other integer, and the default for anything
  // else, such as "ya", "1.5" or 99999999999, which is past the int range.
  void flagsAndIntegers_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("integer"); // with default -1
    QTest::addColumn<bool>("flagDefaultFalse");
    QTest::addColumn<bool>("flagDefaultTrue");
    QTest::newRow("1") << "1" << 1 << true << true;
    QTest::newRow("0") << "0" << 0 << false << false;
    QTest::newRow("2 is not true") << "2" << 2 << false << false;
    QTest::newRow("negative") << "-7" << -7 << false << false;
    QTest::newRow("not a number") << "ya" << -1 << false << true;
    QTest::newRow("empty") << "" << -1 << false << true;
    QTest::newRow("decimal") << "1.5" << -1 << false << true;
    QTest::newRow("too large") << "99999999999" << -1 << false << true;
  }

  void flagsAndIntegers() {
    QFETCH(QString, stored);
    QFETCH(int, integer);
    QFETCH(bool, flagDefaultFalse);
    QFETCH(bool, flagDefaultTrue);
    const QString path = dir_->filePath("x.prn");
    writeFile(path, "[Print]\nOneGroupPerPage=" + stored.toUtf8() + "\n");
    QCOMPARE(iniReadInteger(path, "print", "onegrouppERPAGE", -1), integer);
    QCOMPARE(iniReadBool(path, "Print", "OneGroupPerPage", false), flagDefaultFalse);
    QCOMPARE(iniReadBool(path, "Print", "OneGroupPerPage", true), flagDefaultTrue);
    const IniFile file(path);
    QCOMPARE(readIntegerFrom(&file, "Print", "OneGroupPerPage", -1), integer);
    QCOMPARE(readBoolFrom(&file, "Print", "OneGroupPerPage", true), flagDefaultTrue);
  }

  // Writing an existing key changes only its line, keeping the key's own letter case, the
  // comments, blank lines and CRLF endings; the blanks around "=" in "PORT = 3052" are not kept,
  // so the line becomes "PORT=3307".
  void writeReplacesInPlaceAndKeepsEveryOtherLine() {
    const QString path = dir_->filePath("connection.ini");
    writeFile(path, "; server list\r\n"
                    "[SERVER]\r\n"
                    "Name=old-host\r\n"
                    "\r\n"
                    "# port below\r\n"
                    "PORT = 3052\r\n"
                    "\r\n"
                    "[CABANG]\r\n"
                    "NAME=toko2\r\n");
    iniWriteString(path, "server", "name", "new-host");
    iniWriteInteger(path, "Server", "Port", 3307);
    QCOMPARE(readFile(path), QByteArray("; server list\r\n"
                                        "[SERVER]\r\n"
                                        "Name=new-host\r\n"
                                        "\r\n"
                                        "# port below\r\n"
                                        "PORT=3307\r\n"
                                        "\r\n"
                                        "[CABANG]\r\n"
                                        "NAME=toko2\r\n"));
  }

  // A new key goes after the last key of its section, before the blank line that ends it; a
  // section not found in any letter case is added at the end. The file ended without a newline, so
  // one is added before "PORT" and before "[Print]", and the last line still has none; a true flag
  // is written as 1.
  void newKeysAndSectionsGoToTheirEnd() {
    const QString path = dir_->filePath("connection.ini");
    writeFile(path, "[SERVER]\nNAME=a\n\n[CABANG]\nNAME=b");
    iniWriteString(path, "SERVER", "DATABASE", "tokoria");
    iniWriteString(path, "cabang", "PORT", "3052");
    iniWriteBool(path, "Print", "OneGroupPerPage", true);
    QCOMPARE(readFile(path), QByteArray("[SERVER]\nNAME=a\nDATABASE=tokoria\n\n"
                                        "[CABANG]\nNAME=b\nPORT=3052\n"
                                        "[Print]\nOneGroupPerPage=1"));
  }

  // A missing folder is created along with the file, and a new file uses LF endings with a final
  // newline.
  void writeCreatesFileAndFolder() {
    const QString path = dir_->filePath("Grids/stoklokasi.prn");
    iniWriteInteger(path, "Print", "Orientation", 2);
    QCOMPARE(readFile(path), QByteArray("[Print]\nOrientation=2\n"));
  }

  // Each part of the path is matched to an existing entry in any letter case, so "setting.ini",
  // "SETTING.INI" and "grids" all reach "Setting.ini" and "GRIDS", and the listing shows no new
  // name.
  void oneFileWhateverTheLetterCase() {
    // The skin is written as "Setting.ini" and read as "setting.ini": one file either way.
    writeFile(dir_->filePath("Setting.ini"), "[SKIN]\nNama=Wood (internal)\n");
    QDir(dir_->path()).mkdir("GRIDS");
    const QString lower = dir_->filePath("setting.ini");
    QCOMPARE(iniReadString(lower, "SKIN", "Nama", ""), QString("Wood (internal)"));
    iniWriteString(lower, "SKIN", "Nama", "MacOS2 (internal)");
    iniWriteString(dir_->filePath("SETTING.INI"), "SKIN", "Nama", "WMP 2008 (internal)");
    iniWriteInteger(dir_->filePath("grids/daftar.prn"), "Print", "Orientation", 1);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({"GRIDS", "Setting.ini"}));
    // Changing the skin twice keeps only the last name.
    QCOMPARE(readFile(dir_->filePath("Setting.ini")),
             QByteArray("[SKIN]\nNama=WMP 2008 (internal)\n"));
    QVERIFY(QFile::exists(dir_->filePath("GRIDS/daftar.prn")));
  }

  // Relative names start from the program folder and a backslash works as a separator. Both
  // results are saved before the folder is removed, so a failed check cannot leave it behind.
  void relativeNamesStartAtTheProgramDirectory() {
    QVERIFY(appDir().endsWith(QDir::separator()));
    QCOMPARE(QDir::cleanPath(appDir()), QDir::cleanPath(QCoreApplication::applicationDirPath()));
    // A folder of our own beside the test program, removed afterwards.
    const QString folder =
        QStringLiteral("tst_settings_%1").arg(QCoreApplication::applicationPid());
    const QString absolute = QDir::cleanPath(appDir() + folder + "/stoklokasi.prn");
    QCOMPARE(settingsFilePath(folder + "\\stoklokasi.prn"), absolute);
    iniWriteBool(folder + "\\stoklokasi.prn", "Print", "OneGroupPerPage", true);
    const bool written = QFile::exists(absolute);
    const bool flag = iniReadBool(folder + "/stoklokasi.prn", "Print", "OneGroupPerPage", false);
    QDir(appDir() + folder).removeRecursively();
    QVERIFY(written);
    QVERIFY(flag);
  }

  // existed() reports that the file was there when the IniFile was opened. "footer" written in
  // another letter case replaces the existing "Footer", since the reread gives true, and new
  // sections and keys keep the order they were first written.
  void manyWritesOnOneOpenFile() {
    const QString path = dir_->filePath("BROWSERTRANSAKSIPJ.ini");
    writeFile(path, "[Grid]\nFooter=0\n");
    IniFile file(path);
    QVERIFY(file.existed());
    writeBoolTo(file, "Grid", "GroupByBox", false);
    writeBoolTo(file, "Grid", "footer", true);
    for (const char *field : {"NOTRANS", "TANGGAL"}) {
      writeIntegerTo(file, field, "width", 80);
      writeStringTo(file, field, "tittle", QString(field).toLower());
      writeIntegerTo(file, field, "Footerkind", 1);
    }
    // Nothing reaches the disk before save().
    QCOMPARE(readFile(path), QByteArray("[Grid]\nFooter=0\n"));
    QVERIFY(file.isModified());
    file.save();
    QVERIFY(!file.isModified());

    const IniFile reread(path);
    QCOMPARE(reread.sections(), QStringList({"Grid", "NOTRANS", "TANGGAL"}));
    QCOMPARE(reread.keys("notrans"), QStringList({"width", "tittle", "Footerkind"}));
    QCOMPARE(readIntegerFrom(&reread, "TANGGAL", "FooterKind", 0), 1);
    QCOMPARE(readBoolFrom(&reread, "grid", "FOOTER", false), true);
    QCOMPARE(readStringFrom(&reread, "Tanggal", "TITTLE", ""), QString("tanggal"));
  }

  // With repeated names, the first section and first key that match in any letter case are read
  // and written; the later copies stay as they were.
  void firstOfRepeatedNamesCounts() {
    const QString path = dir_->filePath("dup.ini");
    writeFile(path, "[A]\nk=1\nK=2\n[a]\nk=3\n");
    QCOMPARE(iniReadInteger(path, "A", "k", 0), 1);
    iniWriteInteger(path, "a", "K", 9);
    QCOMPARE(readFile(path), QByteArray("[A]\nk=9\nK=2\n[a]\nk=3\n"));
  }

  // Each line break in a value, CRLF or a lone LF, turns into one blank, so the text after it
  // never becomes a key of its own; non-ASCII text reads back unchanged.
  void valuesStayOnTheirLine() {
    const QString path = dir_->filePath("text.ini");
    iniWriteString(path, "Grid", "tittle", "Nama\r\nBARU=1\nBarang");
    iniWriteString(path, "Grid", "Lokasi", QString::fromUtf8("Gudang Utama – Cabang Bandung ✓"));
    QCOMPARE(iniReadString(path, "Grid", "tittle", ""), QString("Nama BARU=1 Barang"));
    QVERIFY(!IniFile(path).contains("Grid", "BARU"));
    QCOMPARE(iniReadString(path, "Grid", "Lokasi", ""),
             QString::fromUtf8("Gudang Utama – Cabang Bandung ✓"));
  }

  // A byte order mark at the start is skipped when reading and written back in front when saving.
  void byteOrderMarkKept() {
    const QString path = dir_->filePath("bom.ini");
    writeFile(path, "\xEF\xBB\xBF[SKIN]\nNama=Wood (internal)\n");
    QCOMPARE(iniReadString(path, "SKIN", "Nama", ""), QString("Wood (internal)"));
    iniWriteString(path, "SKIN", "Nama", "x");
    QCOMPARE(readFile(path), QByteArray("\xEF\xBB\xBF[SKIN]\nNama=x\n"));
  }

  // Failures to read or write throw SettingsFileError. A plain file where a folder is needed
  // blocks making the folder, so that write throws too.
  void failuresReachTheCaller() {
    // A folder where the file should be: it cannot be read or written.
    const QString blocked = dir_->filePath("blocked.ini");
    QVERIFY(QDir(dir_->path()).mkdir("blocked.ini"));
    QVERIFY_THROWS_EXCEPTION(SettingsFileError, iniReadString(blocked, "A", "b", "d"));
    QVERIFY_THROWS_EXCEPTION(SettingsFileError, iniWriteString(blocked, "A", "b", "v"));
    QCOMPARE(iniReadInteger(blocked, "A", "b", 7), 7); // the one reader that never fails

    // A file where a folder should be.
    writeFile(dir_->filePath("plain"), "x");
    QVERIFY_THROWS_EXCEPTION(SettingsFileError,
                             iniWriteString(dir_->filePath("plain/sub.ini"), "A", "b", "v"));
  }

private:
  std::unique_ptr<QTemporaryDir> dir_;
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which applicationDirPath in
// relativeNamesStartAtTheProgramDirectory needs.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
