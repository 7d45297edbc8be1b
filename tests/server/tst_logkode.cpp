#include "sqlsession.h"

#include <QTest>

// The log of supervisor codes: the client's account adds to it and the server stamps the time
// and the account; nobody changes or removes a row; the stored report lists it for supervisors.
class TestLogKode : public QObject {
  Q_OBJECT
  testdb::Params db;

private Q_SLOTS:
  void initTestCase() { db = testdb::freshDemo(); }

  void theClientAddsAndNeverChangesOrRemoves() {
    SqlSession client(db);
    client.must(QStringLiteral(
        "insert into log_kode_supervisor (waktu, kode, hasil, operator, kdpc, jendela, baris, akun)"
        " values ('2001-01-01', 'hapus', 'diterima', 'RINA', 'K01', 'BARANG', 'kode = X', "
        "'palsu')"));
    QCOMPARE(client.scalar(QStringLiteral(
                 "select concat(date(waktu) = curdate(), ' ', akun like 'tokoria@%') "
                 "from log_kode_supervisor")),
             QStringLiteral("1 1"));
    const struct {
      const char *sql, *refusal;
    } refused[] = {
        {"update log_kode_supervisor set operator = 'BUDI'",
         "Log kode supervisor tidak dapat diubah"},
        {"delete from log_kode_supervisor", "Log kode supervisor tidak dapat dihapus"},
    };
    // The client's account has no right to; the administrator meets the table's own refusal.
    for (const auto &r : refused) {
      const SqlResult asClient = client.exec(QLatin1String(r.sql));
      QVERIFY(!asClient.ok);
      QCOMPARE(asClient.code, 1142u);
      SqlSession admin(db, SqlSession::Admin);
      const SqlResult res = admin.exec(QLatin1String(r.sql));
      QVERIFY(!res.ok);
      QCOMPARE(res.error, QLatin1String(r.refusal));
    }
    QVERIFY(!client.exec(QStringLiteral("truncate table log_kode_supervisor")).ok);
    QCOMPARE(client.scalar(QStringLiteral("select operator from log_kode_supervisor")),
             QStringLiteral("RINA"));
  }

  void theStoredReportListsItForSupervisors() {
    SqlSession admin(db, SqlSession::Admin);
    QCOMPARE(admin.scalar(QStringLiteral(
                 "select group_concat(t.namatemplate order by t.namatemplate) from laporan l "
                 "join laporantemplate t on t.idlaporan = l.id and t.tampil = 1 "
                 "where l.judul = 'Log Kode Supervisor'")),
             QStringLiteral("Administrator,SUPERVISOR"));
    QString sql =
        admin.scalar(QStringLiteral("select isi from laporan where judul = 'Log Kode Supervisor'"));
    sql.replace(QStringLiteral(":TGL1"), QStringLiteral("curdate()"))
        .replace(QStringLiteral(":TGL2"), QStringLiteral("curdate()"));
    SqlSession client(db);
    QVERIFY(client.exec(sql).ok);
  }
};

QTEST_MAIN(TestLogKode)
#include "tst_logkode.moc"
