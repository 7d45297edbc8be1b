/*
 * Checks the demo shop data set in four ways. One test loads every numbered SQL file of server/
 * and then server/demo/ into a scratch database through the mariadb client, timing the run and
 * failing on any error or printed warning. The other tests share one database prepared once in
 * initTestCase. A data-driven test runs one orphan-counting query per reference and expects 0 from
 * each, another checks the operator templates and some size figures, and the last passes the books
 * to bookViolations and checks counts of posted transactions.
 */
#include "buku.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

// The demo shop: server/ with the demo loads in seconds, and every reference in its data leads to
// an existing row.
class TestDemo : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Runs once before every test; all tests but loadsInSeconds open their sessions on these
  // parameters.
  void initTestCase() { m_db = testdb::freshDemo(); }
  void loadsInSeconds();
  void everyReferenceResolves_data();
  void everyReferenceResolves();
  void everyOperatorTypeHasItsTemplates();
  void itsBooksHoldTogether();

private:
  testdb::Params m_db;
};

// The environment variable wins over the compile-time path, so the SQL can be read from another
// tree; an empty value counts as unset.
static QString sourceDir() {
  const QString env = qEnvironmentVariable("TOKORIA_SOURCE_DIR");
  return env.isEmpty() ? QStringLiteral(TOKORIA_SOURCE_DIR) : env;
}

// Loads every file as scripts/db reset does: each from its own folder, in name order.
void TestDemo::loadsInSeconds() {
  // A database of its own, dropped at the end, so the timed load never touches m_db; DROP DATABASE
  // IF EXISTS clears any copy left by a run that stopped before reaching that drop.
  testdb::Params p = testdb::server();
  p.database = QStringLiteral("tokoria_t_server_demo_load");
  QProcess create;
  // --no-defaults keeps option files out of the client's settings; every load below reuses these
  // arguments with the admin account over the socket.
  QStringList base{QStringLiteral("--no-defaults"), QStringLiteral("--default-character-set=utf8mb4"),
                   QStringLiteral("--socket=") + p.socket, QStringLiteral("-u") + p.adminUser,
                   QStringLiteral("-p") + p.adminPassword};
  create.start(QStringLiteral("mariadb"), base + QStringList{QStringLiteral("-e"),
                                                             QStringLiteral("DROP DATABASE IF EXISTS %1; CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci").arg(p.database)});
  QVERIFY(create.waitForFinished(60000) && create.exitCode() == 0);

  // Top-level files come first, then the demo's, each list in QDir::Name order; the [0-9]* filter
  // skips any file whose name does not start with a digit.
  QStringList files;
  const QDir server(sourceDir() + QStringLiteral("/server"));
  for (const QString &f : server.entryList({QStringLiteral("[0-9]*.sql")}, QDir::Files, QDir::Name))
    files << server.filePath(f);
  const QDir demo(server.filePath(QStringLiteral("demo")));
  for (const QString &f : demo.entryList({QStringLiteral("[0-9]*.sql")}, QDir::Files, QDir::Name))
    files << demo.filePath(f);
  // Fails early if the folders were not found, instead of timing an empty load as a pass.
  QVERIFY(files.size() > 5);

  QElapsedTimer clock;
  clock.start();
  for (const QString &file : files) {
    QProcess load;
    // Each script runs from its own folder, so any relative path it uses resolves from there.
    load.setWorkingDirectory(QFileInfo(file).absolutePath());
    load.setStandardInputFile(file);
    // --show-warnings makes the client print warnings to standard output, which the check below
    // turns into a failure.
    load.start(QStringLiteral("mariadb"), base + QStringList{QStringLiteral("--show-warnings"), p.database});
    QVERIFY(load.waitForFinished(120000));
    const QString errors = QString::fromUtf8(load.readAllStandardError());
    const QString output = QString::fromUtf8(load.readAllStandardOutput());
    QVERIFY2(load.exitCode() == 0, qPrintable(file + QLatin1Char('\n') + errors));
    // Only the first 2000 characters of the output go into the failure message.
    QVERIFY2(!output.contains(QStringLiteral("Warning")), qPrintable(file + QLatin1Char('\n') + output.left(2000)));
  }
  // The timer covers only the loads, not creating the database; the whole run must stay under
  // 30000 ms.
  const qint64 ms = clock.elapsed();
  qInfo("server/ with the demo shop loaded in %lld ms", ms);
  QVERIFY2(ms < 30000, "the demo shop must load in seconds");
  testdb::admin(p, QStringLiteral("DROP DATABASE ") + p.database);
}

// Each row is named by the first string and runs the second; where a reference may be absent, the
// query adds "is not null" so only set references count. The region checks also require the
// parent's own link to match, for example a contact's village must lie in that contact's district.
void TestDemo::everyReferenceResolves_data() {
  QTest::addColumn<QString>("orphans");
  // each statement counts rows whose reference leads nowhere
  const char *checks[][2] = {
      {"item group", "select count(*) from brg b left join brggolongan g on g.id = b.idgol where b.idgol is not null and g.id is null"},
      {"item default unit", "select count(*) from brg b left join brgsatuan u on u.id = b.id and u.idsatuan = b.defsatuan where u.id is null"},
      {"unit of measure", "select count(*) from brgsatuan u left join satuan s on s.id = u.idsatuan where s.id is null"},
      {"price level of the base", "select count(*) from brg b left join harga h on h.kode = b.hdasar where b.hdasar is not null and h.kode is null"},
      {"group accounts", "select count(*) from (select rek r from brggolongan union all select rekhpp from brggolongan union all select rekjual from brggolongan union all select rekopname from brggolongan union all select rekpakai from brggolongan union all select rekrusak from brggolongan) x where x.r is not null and x.r not in (select kode from rekening)"},
      {"code accounts", "select count(*) from (select rek r from datakode union all select rekkredit from datakode union all select rekdiskon from datakode union all select rekbiaya from datakode union all select rekhpp from datakode union all select rek_pembulatan from datakode) x where x.r is not null and x.r not in (select kode from rekening)"},
      {"account sub-class", "select count(*) from rekening r left join subklas s on s.nosubklasifikasi = r.nosubklasifikasi where s.nosubklasifikasi is null"},
      {"contact info", "select count(*) from ktkinfo i left join ktk k on k.id = i.id where k.id is null"},
      {"contact division", "select count(*) from ktkinfo i left join ktk k on k.id = i.iddevisi where i.iddevisi is not null and (k.id is null or k.p <> 1)"},
      {"contact village", "select count(*) from ktkinfo i left join wil_desa d on d.id = i.iddesa where i.iddesa is not null and (d.id is null or d.idkecamatan <> i.idkecamatan)"},
      {"contact district", "select count(*) from ktkinfo i left join wil_kecamatan c on c.id = i.idkecamatan where i.idkecamatan is not null and (c.id is null or c.idkabupaten <> i.idkabupaten)"},
      {"contact regency", "select count(*) from ktkinfo i left join wil_kabupaten k on k.id = i.idkabupaten where i.idkabupaten is not null and (k.id is null or k.idprovinsi <> i.idprovinsi)"},
      {"address contact", "select count(*) from ktkalamat a left join ktk k on k.id = a.idkontak where k.id is null"},
      {"address village", "select count(*) from ktkalamat a left join wil_desa d on d.id = a.iddesa where a.iddesa is not null and d.id is null"},
      {"channel contact", "select count(*) from ktkkontak a left join ktk k on k.id = a.idkontak where k.id is null"},
      {"rack location", "select count(*) from rak r left join lokasi l on l.kode = r.lokasi where l.id is null"},
      {"placed item and rack", "select count(*) from peletakan p left join rak r on r.id = p.id left join brg b on b.kode = p.kode where r.id is null or b.id is null"},
      {"granted operator and account", "select count(*) from rekeningakses a left join operator o on o.namauser = a.namauser left join rekening r on r.kode = a.norek where o.id is null or r.kode is null"},
      {"grant pair", "select count(*) from rekeningakses a left join rekeningakses_klas k on k.klasakses = a.tipe and k.subklasakses = a.subtype where k.klasakses is null"},
      {"report grant", "select count(*) from laporanakseskas a left join laporan l on l.id = a.idlaporan left join operator o on o.namauser = a.namauser where l.id is null or o.id is null"},
      {"menu template entry", "select count(*) from menutemplate t left join menu m on m.kode = t.kodemenu where m.kode is null"},
      {"report template entry", "select count(*) from laporantemplate t left join laporan l on l.id = t.idlaporan where l.id is null"},
      {"asset accounts", "select count(*) from harta h where h.rek not in (select kode from rekening) or h.rekasal not in (select kode from rekening)"},
  };
  for (const auto &c : checks)
    QTest::newRow(c[0]) << QString::fromUtf8(c[1]);
}

// scalar returns text, so the count is compared with the string "0".
void TestDemo::everyReferenceResolves() {
  QFETCH(QString, orphans);
  SqlSession s(m_db);
  QCOMPARE(s.scalar(orphans), QStringLiteral("0"));
}

// A template counts only when its tampil is 1. Further, there must be exactly five operator types,
// at least 250 items and three locations.
void TestDemo::everyOperatorTypeHasItsTemplates() {
  SqlSession s(m_db);
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from operator o where not exists (select 1 from menutemplate t where t.namatemplate = o.tipe and t.tampil = 1)")),
           QStringLiteral("0"));
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from operator o where not exists (select 1 from laporantemplate t where t.namatemplate = o.tipe and t.tampil = 1)")),
           QStringLiteral("0"));
  QCOMPARE(s.scalar(QStringLiteral("select count(distinct tipe) from operator")), QStringLiteral("5"));
  QVERIFY(s.scalar(QStringLiteral("select count(*) from brg")).toInt() >= 250);
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from lokasi")), QStringLiteral("3"));
}

// Three months of business, all posted through the windows' procedures.
void TestDemo::itsBooksHoldTogether() {
  SqlSession s(m_db, SqlSession::Admin);
  const QStringList v = bookViolations(s);
  QVERIFY2(v.isEmpty(), qPrintable(v.join(QLatin1Char('\n'))));
  // At least 150 sales, exactly twelve transaction kinds, no transaction left unposted in
  // temptrans, some credit still open, and max(tanggal) < curdate() yields 1 only when every
  // transaction is dated before today.
  QVERIFY(s.scalar(QStringLiteral("select count(*) from tr where kdtrans = 'PJ'")).toInt() >= 150);
  QCOMPARE(s.scalar(QStringLiteral("select count(distinct kdtrans) from tr")), QStringLiteral("12"));
  QCOMPARE(s.scalar(QStringLiteral("select count(*) from temptrans")), QStringLiteral("0"));
  QVERIFY(s.scalar(QStringLiteral("select count(*) from trkredit where saldo > 0")).toInt() > 0);
  QCOMPARE(s.scalar(QStringLiteral("select max(tanggal) < curdate() from tr")), QStringLiteral("1"));
}

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
