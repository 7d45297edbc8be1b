#include "sqlsession.h"

#include <QtTest>

// Passwords and supervisor codes are kept enciphered; the login query reads the plain password
// back, and a plain password written by the client (its own password change) is enciphered.
class TestLogin : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { m_db = testdb::freshDemo(); }
  void loginQueryReadsThePlainPassword();
  void ownPasswordChangeIsStoredEnciphered_data();
  void ownPasswordChangeIsStoredEnciphered();
  void rewritingTheStoredValueKeepsThePassword();
  void supervisorCodesReadBack();

private:
  testdb::Params m_db;
};

static const char *kLogin =
    "select operator.*, aes_decrypt(katakunci,unhex(SHA2('qarvelt',512))) pw\nfrom operator ";

static QString passwordOf(SqlSession &s, const QString &user) {
  const SqlResult r = s.must(QString::fromLatin1(kLogin));
  const int name = r.columns.indexOf(QStringLiteral("namauser"));
  const int pw = r.columns.indexOf(QStringLiteral("pw"));
  for (const QStringList &row : r.rows)
    if (row.at(name) == user)
      return row.at(pw);
  return QStringLiteral("(no operator)");
}

void TestLogin::loginQueryReadsThePlainPassword() {
  SqlSession s(m_db);
  QCOMPARE(passwordOf(s, QStringLiteral("ADMIN")), QStringLiteral("admin"));
  QCOMPARE(passwordOf(s, QStringLiteral("RINA")), QStringLiteral("rina123"));
  // what is stored is not the password
  QCOMPARE(s.scalar(QStringLiteral(
               "select count(*) from operator where katakunci like '%123' or katakunci = 'admin'")),
           QStringLiteral("0"));
}

void TestLogin::ownPasswordChangeIsStoredEnciphered_data() {
  QTest::addColumn<QString>("password");
  QTest::newRow("ordinary") << "Rahasia-2024";
  QTest::newRow("sixteen characters") << "abcdefghijklmnop";
  QTest::newRow("with a quote") << "it's mine";
  QTest::newRow("empty") << "";
}

void TestLogin::ownPasswordChangeIsStoredEnciphered() {
  QFETCH(QString, password);
  SqlSession s(m_db);
  // the login window posts exactly the name and the plain new password
  s.must(QStringLiteral("update operator set NAMAUSER = 'DEDI', katakunci = %1 where id = %2")
             .arg(SqlSession::quote(password),
                  s.scalar(QStringLiteral("select id from operator where namauser = 'DEDI'"))));
  QCOMPARE(passwordOf(s, QStringLiteral("DEDI")), password);
  QCOMPARE(s.scalar(QStringLiteral("select katakunci = %1 from operator where namauser = 'DEDI'")
                        .arg(SqlSession::quote(password))),
           QStringLiteral("0"));
}

void TestLogin::rewritingTheStoredValueKeepsThePassword() {
  SqlSession s(m_db);
  // an editor that writes the row back with the value it read (or a new operator with an
  // enciphered value) does not encipher twice
  s.must(
      QStringLiteral("update operator set katakunci = katakunci, aktif = 1 where namauser = 'AGUS';"
                     "update operator o join operator a on a.namauser = 'AGUS' set o.katakunci = "
                     "a.katakunci where o.namauser = 'SITI';"
                     "insert into operator (namauser, katakunci, tipe) select 'BARU', katakunci, "
                     "'Gudang' from operator where namauser = 'AGUS'"));
  QCOMPARE(passwordOf(s, QStringLiteral("AGUS")), QStringLiteral("agus123"));
  QCOMPARE(passwordOf(s, QStringLiteral("SITI")), QStringLiteral("agus123"));
  QCOMPARE(passwordOf(s, QStringLiteral("BARU")), QStringLiteral("agus123"));
  s.must(QStringLiteral(
      "insert into operator (namauser, katakunci, tipe) values ('LAIN', 'lain-1', 'Gudang')"));
  QCOMPARE(passwordOf(s, QStringLiteral("LAIN")), QStringLiteral("lain-1"));
}

void TestLogin::supervisorCodesReadBack() {
  SqlSession s(m_db);
  const SqlResult r =
      s.must(QStringLiteral("select pk.*, aes_decrypt(kunci,unhex(SHA2('qarvelt',512))) pw from "
                            "operator_key pk order by id"));
  QCOMPARE(r.rows.size(), 2);
  QCOMPARE(r.rows.at(0).first(), QStringLiteral("hapus"));
  QCOMPARE(r.rows.at(0).last(), QStringLiteral("HAPUS"));
  QCOMPARE(r.rows.at(1).first(), QStringLiteral("setting"));
  QCOMPARE(r.rows.at(1).last(), QStringLiteral("SETTING"));
  s.must(QStringLiteral("update operator_key set kunci = 'Hapus-99' where id = 'hapus'"));
  QCOMPARE(s.scalar(QStringLiteral("select cast(aes_decrypt(kunci,unhex(SHA2('qarvelt',512))) as "
                                   "char) from operator_key where id = 'hapus'")),
           QStringLiteral("Hapus-99"));
}

QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
