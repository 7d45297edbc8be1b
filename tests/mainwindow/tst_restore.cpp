/*
 * Tests the database restore window as a supervisor: a backup to a gzip file, a restore from it,
 * and refusal of broken or foreign files and mistyped confirmations. census() takes a fingerprint
 * of the database (per-table checksums plus counts of views, triggers and routines), and tests
 * compare it before and after to show a restore brought everything back or left it as it was.
 * window() builds a restore window that uses the backup script in the source tree and the
 * fixture's backup and admin accounts, and chooseFile replaces the file dialog with a fixed
 * answer. The refusal tests read the backup that aBackupRestoresTheShopAsItWas writes, so that
 * test must run first.
 */
#include "scriptedprompts.h"
#include "shopfixture.h"

#include "mainwindow/URestore.h"
#include "mainwindow/Umain.h"
#include "ui/filechooser.h"
#include "ui/tabhost.h"

#include <QAction>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

// "Restore Database": a supervisor backs the shop up and restores it; the restore refuses a file
// that is not a whole backup and leaves the database as it was.
class TestRestore : public QObject {
  Q_OBJECT
  ShopFixture f;
  // Holds the backup and the refused test files for the whole run.
  QTemporaryDir dir;
  QString backup;

  // Every table with the checksum of its rows (the log of supervisor codes aside), and how many
  // views, triggers and routines the database has.
  QString census() const {
    // Backquoted, comma-separated base table names, ready to pass to CHECKSUM TABLE.
    const QString tables = f.admin(QStringLiteral(
        "select group_concat(concat('`', table_name, '`') order by table_name) from "
        "information_schema.tables where table_schema=database() and table_type='BASE TABLE' "
        "and table_name <> 'log_kode_supervisor'")); // each try of the code is on record
    return f.admin(QStringLiteral("checksum table ") + tables +
                   QStringLiteral("; select (select count(*) from information_schema.views where "
                                  "table_schema=database()), (select count(*) from "
                                  "information_schema.triggers where trigger_schema=database()), "
                                  "(select count(*) from information_schema.routines where "
                                  "routine_schema=database())"));
  }

  std::unique_ptr<TFRestore> window() {
    auto w = std::make_unique<TFRestore>();
    // TOKORIA_SOURCE_DIR is set at build time, so the backup script runs from the source tree.
    w->toolPath = QStringLiteral(TOKORIA_SOURCE_DIR "/scripts/dbbackup");
    // The installation's accounts, as connection.ini names them on the server's machine.
    w->backupAccount = {f.db.backupUser, f.db.backupPassword};
    w->adminAccount = {f.db.adminUser, f.db.adminPassword};
    return w;
  }

  void chooseFile(const QString &path) {
    // Every file request, save or open, gets this path whatever it asks.
    ui::setFileChooser([path](const ui::FileRequest &) { return path; });
  }

private Q_SLOTS:
  void initTestCase() {
    f.db = testdb::freshDemo();
    backup = dir.filePath(QStringLiteral("toko.sql.gz"));
  }
  // Every test runs as the supervisor BUDI.
  void init() { f.login(QStringLiteral("BUDI"), QStringLiteral("SUPERVISOR")); }
  void cleanup() {
    // Puts the normal file chooser back, so no later test receives a stale path.
    ui::setFileChooser({});
    f.logout();
  }

  void theMenuOpensTheWindow() {
    f.main->menuItem(QStringLiteral("Coba1"))->trigger();
    QVERIFY(qobject_cast<TFRestore *>(f.main->TabMDI->currentWindow()));
  }

  // Backed up, changed, restored: every table is as it was at the backup, with its views,
  // triggers and routines.
  void aBackupRestoresTheShopAsItWas() {
    const QString before = census();
    ScriptedPrompts prompts;
    auto w = window();
    chooseFile(backup);
    w->btCadangkan->click();
    QCOMPARE(prompts.texts(), QStringList{QStringLiteral("Data tersimpan di ") + backup});
    QCOMPARE(w->ProgressBar1->value(), 100);

    // Changes both rows and row counts, so the census must differ before the restore.
    f.admin(QStringLiteral("update brg set nama = concat(nama, ' X') limit 3; "
                           "insert into operator_key(id, keterangan) values ('ekstra', 'x')"));
    QVERIFY(census() != before);

    prompts.clear();
    // Answers are used in order: the setting code first, then the typed confirmation.
    prompts.answerInput(QStringLiteral("SETTING")).answerInput(QStringLiteral("PULIHKAN"));
    w->btPulihkan->click();
    QCOMPARE(prompts.texts().last(), QStringLiteral("Database %1 berhasil dipulihkan dari %2.\n"
                                                    "Jalankan ulang Tokoria di setiap komputer.")
                                         .arg(f.db.database, backup));
    QCOMPARE(census(), before);
    // After a successful restore no "<database>_pulih" database is left on the server.
    QVERIFY(f.admin(QStringLiteral("show databases like '%1_pulih'").arg(f.db.database)).isEmpty());
  }

  // Refused files and a confirmation not typed leave every row where it was.
  void aRestoreRefusesWhatIsNotAWholeBackup_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QString>("message");
    QFile whole(backup);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Half of a real backup; no confirmation is queued, because the file is refused before one is
    // asked for.
    QTest::newRow("truncated") << bytes.left(bytes.size() / 2) << QString()
                               << "Berkas tidak dapat dipulihkan: berkas bukan cadangan Tokoria "
                                  "atau rusak";
    QTest::newRow("another file") << QByteArray("bukan cadangan") << QString()
                                  << "Berkas tidak dapat dipulihkan: berkas bukan cadangan Tokoria "
                                     "atau rusak";
    // Lowercase is refused, so the confirmation must match exactly.
    QTest::newRow("wrong confirmation") << bytes << "pulihkan"
                                        << "Konfirmasi tidak sesuai, pemulihan dibatalkan";
  }
  void aRestoreRefusesWhatIsNotAWholeBackup() {
    QFETCH(QByteArray, content);
    QFETCH(QString, confirmation);
    QFETCH(QString, message);
    const QString file = dir.filePath(QStringLiteral("coba.sql.gz"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(content);
    out.close();
    // A row added after the backup was taken, so a restore that went ahead would drop it and
    // change the census.
    f.admin(QStringLiteral("insert into operator_key(id, keterangan) values ('penanda', 'x')"));
    const QString before = census();

    ScriptedPrompts prompts;
    prompts.answerInput(QStringLiteral("SETTING"));
    // A confirmation is queued only for the row that gets far enough to be asked.
    if (!confirmation.isEmpty())
      prompts.answerInput(confirmation);
    auto w = window();
    chooseFile(file);
    w->btPulihkan->click();
    QCOMPARE(prompts.texts().last(), message);
    QCOMPARE(census(), before);
    f.admin(QStringLiteral("delete from operator_key where id='penanda'"));
  }

  void withoutTheSettingCodeNothingIsAsked() {
    ScriptedPrompts prompts;
    // Cancels the setting-code prompt, so the restore stops before any file is chosen.
    prompts.cancelInput();
    bool asked = false;
    ui::setFileChooser([&asked](const ui::FileRequest &) {
      asked = true;
      return QString();
    });
    window()->btPulihkan->click();
    QVERIFY(!asked);
  }
};

QTEST_MAIN(TestRestore)
#include "tst_restore.moc"
