/*
 * Checks from the client account's side what the demo database lets it do with operators,
 * supervisor codes and settings. One client and one admin session are created once and shared by
 * every test. The admin session reads what the client may not and puts some values back. admitted
 * asks the server's login routine which operator a name and password let in. Two data-driven tests
 * feed name and password pairs, and statements that must be refused for want of a right, checked
 * by their error codes. The supervisor code and the closing-date setting are restored after their
 * tests, while some operators' passwords are left changed for later tests.
 */
#include "sqlsession.h"

#include <QtTest>

// Passwords and supervisor codes stay on the server: the client's account checks them through
// routines and cannot read them, enciphered or not; it writes a password as typed and the server
// enciphers it. The books and the shop's settings are out of the account's reach.
class TestLogin : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() {
    m_db = testdb::freshDemo();
    // Both sessions are owned by raw pointer and deleted in cleanupTestCase.
    m_client = new SqlSession(m_db);
    m_admin = new SqlSession(m_db, SqlSession::Admin);
  }
  void cleanupTestCase() {
    delete m_client;
    delete m_admin;
  }
  void loginRoutineAdmitsOnlyTheExactNameAndPassword_data();
  void loginRoutineAdmitsOnlyTheExactNameAndPassword();
  void theClientCannotReadPasswordsOrTouchTheBooks_data();
  void theClientCannotReadPasswordsOrTouchTheBooks();
  void aPasswordWrittenAsTypedIsStoredEnciphered_data();
  void aPasswordWrittenAsTypedIsStoredEnciphered();
  void anEmptyPasswordKeepsTheStoredOne();
  void supervisorCodesAreCheckedOnTheServer();
  void settingsChangeOnlyWithTheSettingCode();

private:
  testdb::Params m_db;
  SqlSession *m_client = nullptr;
  SqlSession *m_admin = nullptr;
  // The operator the login routine admits for these, or nothing.
  QString admitted(const QString &name, const QString &password) {
    // Both values go through SqlSession::quote, so the quote row tests the routine and not the
    // string building. A refused login matches no row, which the rows below expect as an empty
    // string.
    return m_client->scalar(
        QStringLiteral("select namauser from operator where id = masuk_operator(%1, %2)")
            .arg(SqlSession::quote(name), SqlSession::quote(password)));
  }
};

void TestLogin::loginRoutineAdmitsOnlyTheExactNameAndPassword_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("expected");
  // The rows check an exact match: case matters in both name and password, trailing spaces are not
  // trimmed, and an empty password or another operator's password is refused.
  QTest::newRow("right") << "RINA"
                         << "rina123"
                         << "RINA";
  QTest::newRow("administrator") << "ADMIN"
                                 << "admin"
                                 << "ADMIN";
  QTest::newRow("wrong password") << "RINA"
                                  << "rina124"
                                  << "";
  QTest::newRow("password in other case") << "RINA"
                                          << "RINA123"
                                          << "";
  QTest::newRow("name in other case") << "rina"
                                      << "rina123"
                                      << "";
  QTest::newRow("another's password") << "RINA"
                                      << "admin"
                                      << "";
  QTest::newRow("empty password") << "RINA"
                                  << ""
                                  << "";
  QTest::newRow("trailing space") << "RINA"
                                  << "rina123 "
                                  << "";
  // Quoted as a literal, this name and password must simply fail to match any operator.
  QTest::newRow("quote") << "RINA' or '1'='1"
                         << "x' or '1'='1"
                         << "";
}

void TestLogin::loginRoutineAdmitsOnlyTheExactNameAndPassword() {
  QFETCH(QString, name);
  QFETCH(QString, password);
  QFETCH(QString, expected);
  QCOMPARE(admitted(name, password), expected);
}

void TestLogin::theClientCannotReadPasswordsOrTouchTheBooks_data() {
  QTest::addColumn<QString>("sql");
  QTest::newRow("passwords") << "select katakunci from operator";
  QTest::newRow("every column of operator") << "select * from operator";
  QTest::newRow("password in a condition") << "select id from operator where katakunci is not null";
  QTest::newRow("supervisor codes") << "select kunci from operator_key";
  QTest::newRow("the cipher's key") << "select kunci_sandi()";
  QTest::newRow("the closing date")
      << "update konfigurasi set nilai = '2099-12-31' where kode = 'TUTUPBUKU'";
  QTest::newRow("a new setting") << "insert into konfigurasi (kode, nilai) values ('X', 'Y')";
  QTest::newRow("journal") << "delete from j";
  QTest::newRow("movements") << "delete from trdmutasi";
  QTest::newRow("stock") << "update stok set stok = stok + 1";
  QTest::newRow("values") << "update brgnilai set nilai = 0";
  QTest::newRow("ticket lines") << "delete from trd";
  QTest::newRow("credit") << "delete from trkredit";
  QTest::newRow("cash") << "delete from kas";
  QTest::newRow("a posted header") << "update tr set tanggal = now()";
  QTest::newRow("numbering") << "update penomoran set nomor = 0";
  QTest::newRow("the supervisor-code log") << "delete from log_kode_supervisor";
  QTest::newRow("the rights themselves") << "call beri_hak_klien('tokoria', '%')";
  QTest::newRow("another database") << "select count(*) from mysql.user";
}

void TestLogin::theClientCannotReadPasswordsOrTouchTheBooks() {
  QFETCH(QString, sql);
  const SqlResult r = m_client->exec(sql);
  // Every statement listed in the data must fail for the client.
  QVERIFY2(!r.ok, qPrintable(QStringLiteral("allowed: ") + sql));
  // refused for want of a right (1142 table, 1143 column, 1370 routine, 1044 database), not for
  // some other error
  QVERIFY2(QList<unsigned>({1142, 1143, 1370, 1044}).contains(r.code), qPrintable(r.error));
}

void TestLogin::aPasswordWrittenAsTypedIsStoredEnciphered_data() {
  QTest::addColumn<QString>("password");
  QTest::newRow("ordinary") << "Rahasia-2024";
  QTest::newRow("sixteen characters") << "abcdefghijklmnop";
  QTest::newRow("with a quote") << "it's mine";
  QTest::newRow("not ascii") << "kunci-é€";
}

void TestLogin::aPasswordWrittenAsTypedIsStoredEnciphered() {
  QFETCH(QString, password);
  // as the login window's own change writes it
  m_client->must(
      QStringLiteral(
          "update operator set NAMAUSER = 'DEDI', katakunci = %1 where namauser = 'DEDI'")
          .arg(SqlSession::quote(password)));
  QCOMPARE(admitted(QStringLiteral("DEDI"), password), QStringLiteral("DEDI"));
  // Read by the admin, since the client cannot see the column: 0 means the stored value differs
  // from the typed text.
  QCOMPARE(
      m_admin->scalar(QStringLiteral("select katakunci = %1 from operator where namauser = 'DEDI'")
                          .arg(SqlSession::quote(password))),
      QStringLiteral("0"));
  // and a new operator the same way
  m_client->must(
      QStringLiteral(
          "delete from operator where namauser = 'BARU';"
          "insert into operator (namauser, katakunci, tipe) values ('BARU', %1, 'Gudang')")
          .arg(SqlSession::quote(password)));
  QCOMPARE(admitted(QStringLiteral("BARU"), password), QStringLiteral("BARU"));
}

void TestLogin::anEmptyPasswordKeepsTheStoredOne() {
  // The client writes back rows it read without the password: the stored one stays.
  m_client->must(
      QStringLiteral("update operator set katakunci = null, aktif = 1 where namauser = 'AGUS';"
                     "update operator set katakunci = '', tipe = tipe where namauser = 'AGUS'"));
  QCOMPARE(admitted(QStringLiteral("AGUS"), QStringLiteral("agus123")), QStringLiteral("AGUS"));
  // Checked through a routine because the client cannot read the password column.
  QCOMPARE(m_client->scalar(QStringLiteral(
               "select operator_bersandi(id) from operator where namauser = 'AGUS'")),
           QStringLiteral("1"));
  // An enciphered value copied by the administrator is not enciphered twice.
  m_admin->must(QStringLiteral(
      "update operator o join operator a on a.namauser = 'AGUS' set o.katakunci = a.katakunci "
      "where o.namauser = 'SITI'"));
  // SITI now logs in with AGUS's password, so the copied value was kept as it was.
  QCOMPARE(admitted(QStringLiteral("SITI"), QStringLiteral("agus123")), QStringLiteral("SITI"));
}

void TestLogin::supervisorCodesAreCheckedOnTheServer() {
  const auto check = [this](const QString &id, const QString &typed) {
    return m_client->scalar(QStringLiteral("select cek_kode(%1, %2)")
                                .arg(SqlSession::quote(id), SqlSession::quote(typed)));
  };
  // The stored code for hapus is HAPUS, restored at the end, and the check is case-sensitive.
  QCOMPARE(check(QStringLiteral("hapus"), QStringLiteral("HAPUS")), QStringLiteral("1"));
  QCOMPARE(check(QStringLiteral("hapus"), QStringLiteral("hapus")), QStringLiteral("0"));
  QCOMPARE(check(QStringLiteral("setting"), QStringLiteral("HAPUS")), QStringLiteral("0"));
  QCOMPARE(check(QStringLiteral("setting"), QString()), QStringLiteral("0"));
  // An unknown code id yields NULL, which scalar shows as \N.
  QCOMPARE(check(QStringLiteral("lain"), QStringLiteral("HAPUS")), QStringLiteral("\\N"));
  // After the admin changes the code, only the new one passes; the old one is then put back for
  // later tests.
  m_admin->must(QStringLiteral("update operator_key set kunci = 'Hapus-99' where id = 'hapus'"));
  QCOMPARE(check(QStringLiteral("hapus"), QStringLiteral("Hapus-99")), QStringLiteral("1"));
  QCOMPARE(check(QStringLiteral("hapus"), QStringLiteral("HAPUS")), QStringLiteral("0"));
  m_admin->must(QStringLiteral("update operator_key set kunci = 'HAPUS' where id = 'hapus'"));
}

void TestLogin::settingsChangeOnlyWithTheSettingCode() {
  const auto closing = [this] {
    return m_admin->scalar(
        QStringLiteral("select nilai from konfigurasi where kode = 'TUTUPBUKU'"));
  };
  const QString before = closing();
  const SqlResult wrong =
      m_client->exec(QStringLiteral("call ubah_konfigurasi('TUTUPBUKU', '2099-12-31', 'HAPUS')"));
  QVERIFY(!wrong.ok);
  QVERIFY2(wrong.error.contains(QStringLiteral("Kata kunci salah")), qPrintable(wrong.error));
  QCOMPARE(closing(), before);
  m_client->must(QStringLiteral("call ubah_konfigurasi('TUTUPBUKU', '2024-03-31', 'SETTING')"));
  QCOMPARE(closing(), QStringLiteral("2024-03-31"));
  // Restores the original closing date, quoted as a literal.
  m_client->must(QStringLiteral("call ubah_konfigurasi('TUTUPBUKU', %1, 'SETTING')")
                     .arg(SqlSession::quote(before)));
  QCOMPARE(closing(), before);
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
