/*
 * Tests the login window TFLogin on the demo database: the server list read from connection.ini,
 * focus moves, the developer code, operator checks, an unreachable server, Escape, and an operator
 * changing his own password through TFLogin::editOwnLogin. Each test writes its own connection
 * file, and where a prompt could appear it installs ScriptedPrompts so the texts shown can be
 * checked. The outcome of an attempt is read from Timer1: it is still active after a failed
 * attempt, stopped once the window is done, and its Tag holds OperatorAdmitted, DeveloperAdmitted
 * or Abandoned. The password tests build a TDM with dataModuleFor and drive the modal window
 * through ScriptedModal.
 */
#include "loginfixture.h"
#include "operatorlogin.h"
#include "recordedprogram.h"
#include "scriptedprompts.h"

#include "dataservices/udm.h"
#include "start/ulogin.h"
#include "ui/statusline.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

// The login window on the demo shop's operators.
class TestLogin : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { m_db = testdb::freshDemo(); }
  void serverListShowsOnlyForSeveralServers_data();
  void serverListShowsOnlyForSeveralServers();
  void chosenServerPointsTheLoginConnection();
  void incompleteEntriesOnlyMoveTheFocus();
  void developerCode_data();
  void developerCode();
  void operatorAdmittedByExactNameAndPassword();
  void noServerReachable();
  void escapeAbandons();
  void ownPasswordChangeNeedsAMatchingRepeat();
  void ownPasswordChangeRefusesAnotherOperator();
  void ownPasswordChangeWithoutTheOperatorsRow();

private:
  // Runs SQL with admin rights; results of several columns come back tab-separated, as the
  // password checks compare them.
  QString admin(const QString &sql) const { return testdb::admin(m_db, sql).trimmed(); }
  std::unique_ptr<TDM> dataModuleFor(const QString &operatorName);
  testdb::Params m_db;
};

void TestLogin::serverListShowsOnlyForSeveralServers_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("shown");
  QTest::addColumn<QStringList>("servers");
  // With no file the list is empty and hidden, and currentText is empty, which servers.value(0)
  // gives for an empty list.
  QTest::newRow("no file") << QString() << false << QStringList();
  QTest::newRow("one server") << "[SERVER]\nNAME=127.0.0.1\n" << false << QStringList{"SERVER"};
  // Sections without a NAME still count as servers, and the list comes out sorted.
  QTest::newRow("three, sorted") << "[toko b]\n[SERVER]\nNAME=x\n[Cabang]\n"
                                 << true << QStringList{"Cabang", "SERVER", "toko b"};
}

void TestLogin::serverListShowsOnlyForSeveralServers() {
  QFETCH(QString, file);
  QFETCH(bool, shown);
  QFETCH(QStringList, servers);
  ConnectionFile ini;
  // A null text means no file at all, so the empty file ConnectionFile made is removed.
  if (!file.isNull())
    ini.write(file);
  else
    QFile::remove(ini.path);
  TFLogin login;
  login.show();
  QVERIFY(QTest::qWaitForWindowActive(&login));
  QStringList items;
  for (int i = 0; i < login.cbserver->count(); ++i)
    items << login.cbserver->itemText(i);
  QCOMPARE(items, servers);
  QCOMPARE(login.cbserver->isVisible(), shown);
  QCOMPARE(login.lServer->isVisible(), shown);
  QCOMPARE(login.cbserver->currentText(), servers.value(0));
  // With the list shown the focus starts on it, otherwise on the name field.
  QCOMPARE(QApplication::focusWidget(),
           shown ? static_cast<QWidget *>(login.cbserver) : login.EUSER);
}

void TestLogin::chosenServerPointsTheLoginConnection() {
  ConnectionFile ini;
  // SERVER points at the test database, CABANG names only a host and an account, and RUSAK has a
  // port that is not a number.
  ini.write(ConnectionFile::section(QStringLiteral("SERVER"), m_db) +
            "[CABANG]\nNAME=10.1.2.3\nUSER=kasir\nPASSWORD=rahasia\n"
            "[RUSAK]\nPORT=bukan-angka\nDATABASE=toko2\n");
  TFLogin login;
  // The first by name: its own host and account, the built-in port and database.
  QCOMPARE(login.cbserver->currentText(), QStringLiteral("CABANG"));
  db::ConnectionSettings s = login.SERVER.settings();
  QCOMPARE(s.host, QStringLiteral("10.1.2.3"));
  QCOMPARE(s.port, 3052);
  QCOMPARE(s.database, QStringLiteral("tokoria"));
  QCOMPARE(s.user, QStringLiteral("kasir"));
  QCOMPARE(s.password, QStringLiteral("rahasia"));
  QVERIFY(login.serverNamesAccount());

  login.cbserver->setCurrentText(QStringLiteral("SERVER"));
  s = login.SERVER.settings();
  QCOMPARE(s.port, m_db.port);
  QCOMPARE(s.database, m_db.database);
  QCOMPARE(s.user, QStringLiteral("tokoria"));
  QCOMPARE(s.password, m_db.password); // the installation's own, from the file
  QVERIFY(login.serverNamesAccount());
  type(login, QStringLiteral("ADMIN"), QStringLiteral("admin"));
  // The right name and password on the test server end the window as an admitted operator.
  QCOMPARE(login.Timer1.Tag, int(TFLogin::OperatorAdmitted));
  QVERIFY(login.SERVER.connected());
  // The server checked the password and sent the operator's row without it: the password column
  // is empty, and no column holds the typed password or the stored one.
  QCOMPARE(login.DATALOGIN.rowCount(), 1);
  QCOMPARE(login.DATALOGIN.value(QStringLiteral("NAMAUSER")).toString(), QStringLiteral("ADMIN"));
  QVERIFY(login.DATALOGIN.value(QStringLiteral("katakunci")).isNull());
  // The stored password is read as hex and decoded, so the byte comparison below works whatever
  // bytes the column holds.
  const QByteArray stored = QByteArray::fromHex(
      admin("select hex(katakunci) from operator where namauser = 'ADMIN'").trimmed().toLatin1());
  QVERIFY(!stored.isEmpty());
  // Every column of the returned row is checked against both the typed text and the stored bytes,
  // and a failing column is named.
  for (int c = 0; c < login.DATALOGIN.fieldCount(); ++c) {
    const QVariant v = login.DATALOGIN.field(c).value();
    QVERIFY2(v.toString() != QLatin1String("admin") && v.toByteArray() != stored,
             qPrintable(login.DATALOGIN.field(c).name()));
  }

  // Another server: the connection to the first one is dropped; a port that is not a number
  // takes the built-in one.
  login.cbserver->setCurrentText(QStringLiteral("RUSAK"));
  // Choosing another server drops the open connection at once, and the missing host falls back to
  // 127.0.0.1.
  QVERIFY(!login.SERVER.connected());
  s = login.SERVER.settings();
  QCOMPARE(s.host, QStringLiteral("127.0.0.1"));
  QCOMPARE(s.port, 3052);
  QCOMPARE(s.database, QStringLiteral("toko2"));
}

void TestLogin::incompleteEntriesOnlyMoveTheFocus() {
  ScriptedPrompts prompts;
  ConnectionFile ini;
  // A second section makes the server list visible, so the focus starts on it.
  ini.write(ConnectionFile::section(QStringLiteral("SERVER"), m_db) +
            QStringLiteral("[TOKO LAIN]\nPORT=1\n"));
  TFLogin login;
  login.show();
  QVERIFY(QTest::qWaitForWindowActive(&login));
  QCOMPARE(QApplication::focusWidget(), login.cbserver);
  // On the server list Enter moves on, with Alt as well, even with the developer code typed.
  login.EPASS->setText(QStringLiteral("VenoPQ"));
  enterIn(login.cbserver, QString(), true);
  QCOMPARE(QApplication::focusWidget(), login.EUSER);
  enterIn(login.EUSER, QStringLiteral("ADMIN"));
  // With name and password filled, Enter on the name field makes an attempt; the running timer
  // shows it was not taken as the developer.
  QVERIFY(login.Timer1.isActive()); // the code in the password field is an ordinary password
  login.EPASS->clear();
  // With the password empty, Enter on the name field only moves the focus to the password.
  enterIn(login.EUSER, QStringLiteral("ADMIN"));
  QCOMPARE(QApplication::focusWidget(), login.EPASS);
  login.EUSER->clear();
  // With the name empty, Enter on the password goes to the server list and makes no attempt.
  enterIn(login.EPASS, QStringLiteral("admin"));
  QCOMPARE(QApplication::focusWidget(), login.cbserver);
  QVERIFY(login.Timer1.isActive());
  QVERIFY(login.L1->isVisible()); // only the attempt with the code went to the server
  QVERIFY(prompts.texts().isEmpty());
}

void TestLogin::developerCode_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<bool>("alt");
  QTest::addColumn<bool>("admitted");
  // Only the exact code with Alt+Enter admits; a change of letter case, a trailing blank or plain
  // Enter make it an ordinary attempt.
  QTest::newRow("the code with Alt+Enter") << "VenoPQ" << true << true;
  QTest::newRow("letter case counts") << "venopq" << true << false;
  QTest::newRow("with a blank") << "VenoPQ " << true << false;
  QTest::newRow("with plain Enter") << "VenoPQ" << false << false;
}

void TestLogin::developerCode() {
  QFETCH(QString, password);
  QFETCH(bool, alt);
  QFETCH(bool, admitted);
  ScriptedPrompts prompts;
  ConnectionFile ini;
  ini.write(ConnectionFile::section(QStringLiteral("SERVER"), m_db));
  TFLogin login;
  login.EUSER->setText(QStringLiteral("ADMIN"));
  enterIn(login.EPASS, password, alt);
  QCOMPARE(!login.Timer1.isActive(), admitted);
  QCOMPARE(login.Timer1.Tag, admitted ? int(TFLogin::DeveloperAdmitted) : int(TFLogin::Abandoned));
  // The developer passes without the server; plain Enter is an ordinary (failing) attempt.
  QCOMPARE(login.SERVER.connected(), !alt);
  // isVisibleTo is used because this window is never shown on screen.
  QCOMPARE(login.L1->isVisibleTo(&login), !alt);
  QVERIFY(prompts.texts().isEmpty());
}

void TestLogin::operatorAdmittedByExactNameAndPassword() {
  ScriptedPrompts prompts;
  ConnectionFile ini;
  ini.write(ConnectionFile::section(QStringLiteral("SERVER"), m_db));
  TFLogin login;
  login.show();
  QVERIFY(QTest::qWaitForWindowActive(&login));
  // Failed attempts show L1 and move on; nothing is counted, the right one still passes.
  const QStringList wrong[] = {
      {"SITI", "salah"}, {"siti", "siti123"}, {"SITI", "SITI123"}, {"SIT", "siti123"}};
  for (const QStringList &attempt : wrong) {
    type(login, attempt[0], attempt[1]);
    QVERIFY2(login.Timer1.isActive(), qPrintable(attempt.join(u'/')));
    QVERIFY(login.L1->isVisible());
    // After each failure the focus is back in the name field for the next try.
    QCOMPARE(QApplication::focusWidget(), login.EUSER);
  }
  type(login, QStringLiteral("SITI"), QStringLiteral("siti123"));
  QVERIFY(!login.Timer1.isActive());
  QCOMPARE(login.Timer1.Tag, int(TFLogin::OperatorAdmitted));
  QVERIFY(!login.L1->isVisible());
  QCOMPARE(login.DATALOGIN.value(QStringLiteral("NAMAUSER")).toString(), QStringLiteral("SITI"));
  QCOMPARE(login.DATALOGIN.value(QStringLiteral("tipe")).toString(),
           QStringLiteral("Administrator"));
  QVERIFY(prompts.texts().isEmpty());
}

void TestLogin::noServerReachable() {
  ScriptedPrompts prompts;
  ConnectionFile ini;
  // Nothing listens on port 1; the second entry shows the server list.
  ini.write(QStringLiteral("[A TUTUP]\nNAME=127.0.0.1\nPORT=1\nDATABASE=toko_tutup\n") +
            ConnectionFile::section(QStringLiteral("B"), m_db));
  TFLogin login;
  login.show();
  QVERIFY(QTest::qWaitForWindowActive(&login));
  login.EUSER->setFocus();
  type(login, QStringLiteral("ADMIN"), QStringLiteral("admin"));
  QVERIFY(login.Timer1.isActive());
  // Only Message prompts are counted here.
  const QStringList shown = prompts.texts(ScriptedPrompts::Kind::Message);
  QCOMPARE(shown.size(), 2); // the connection's own error, then which server was tried
  // The second message names the host, database and port read from the first section, the one
  // tried.
  QCOMPARE(shown.last(), QStringLiteral("Tidak ada server terpilih\nSERVER  :127.0.0.1\n"
                                        "DATABASE : toko_tutup\nPORT      : 1"));
  // The focus goes to the server list so another server can be chosen.
  QCOMPARE(QApplication::focusWidget(), login.cbserver);
  // The operator picks the other server and goes on.
  login.cbserver->setCurrentText(QStringLiteral("B"));
  type(login, QStringLiteral("ADMIN"), QStringLiteral("admin"));
  QCOMPARE(login.Timer1.Tag, int(TFLogin::OperatorAdmitted));
}

void TestLogin::escapeAbandons() {
  ConnectionFile ini;
  ini.write(QStringLiteral("[A]\n[B]\n"));
  // A fresh window for each field, with Tag preset to 7, so the check shows that Escape itself
  // writes Abandoned.
  for (const char *field : {"EUSER", "EPASS", "cbserver"}) {
    TFLogin login;
    login.Timer1.Tag = 7;
    QTest::keyClick(login.findChild<QWidget *>(QLatin1String(field)), Qt::Key_Escape);
    QVERIFY2(!login.Timer1.isActive(), field);
    QCOMPARE(login.Timer1.Tag, int(TFLogin::Abandoned));
  }
}

// Builds a TDM whose server settings are the test database's on top of its defaults, and puts the
// operator's name in field 1 of the status line and in DOPERATOR's OPR parameter. The status line
// is one shared instance, so it is reset first to drop what earlier tests left there.
std::unique_ptr<TDM> TestLogin::dataModuleFor(const QString &operatorName) {
  auto dm = std::make_unique<TDM>();
  db::ConnectionSettings s = dm->server.settings();
  s.host = m_db.host;
  s.port = m_db.port;
  s.database = m_db.database;
  s.user = m_db.user;
  s.password = m_db.password;
  dm->server.setSettings(s);
  ui::StatusLine::instance().reset();
  ui::StatusLine::instance().setText(1, operatorName);
  dm->DOPERATOR.setParam(QStringLiteral("OPR"), operatorName);
  return dm;
}

void TestLogin::ownPasswordChangeNeedsAMatchingRepeat() {
  ScriptedPrompts prompts;
  RecordedProgram program;
  const auto dm = dataModuleFor(QStringLiteral("DEDI"));
  QStringList labels;
  // The lambda drives the dialog once it opens, and its return value is taken as the dialog's
  // result.
  ScriptedModal modal([&labels](QDialog &dialog) {
    auto &login = static_cast<TFLogin &>(dialog);
    login.show(); // the window opens with the focus in the name field, its name filled in
    const QWidget *focus =
        QTest::qWaitForWindowActive(&login) ? QApplication::focusWidget() : nullptr;
    labels << (focus ? focus->objectName() : QStringLiteral("no focus"));
    // lPass shows which step the window is at: the old password, then the new one, then its
    // repeat.
    labels << login.EUSER->text() << login.lPass->text();
    enterIn(login.EPASS, QStringLiteral("dedi123")); // the old password
    labels << login.lPass->text();
    enterIn(login.EPASS, QStringLiteral("Baru-77"));
    labels << login.lPass->text();
    // A repeat that differs sends the window back to asking for the new password, with a prompt.
    enterIn(login.EPASS, QStringLiteral("baru-77")); // not the same
    labels << login.lPass->text();
    enterIn(login.EPASS, QStringLiteral("Baru-77"));
    enterIn(login.EPASS, QStringLiteral("Baru-77"));
    // After the new password is given twice and saved, mode reads 1 and the name field is cleared.
    labels << QString::number(login.mode()) << login.EUSER->text();
    return int(QDialog::Accepted);
  });
  QVERIFY(TFLogin::editOwnLogin());
  QCOMPARE(labels, (QStringList{"EUSER", "DEDI", "Pass :", "Password Baru :",
                                "Ulangi Password Kembali : ", "Password Baru :", "1", ""}));
  QCOMPARE(prompts.texts(), (QStringList{"Password tidak sesuai silahkan ulangi kembali",
                                         "Password berhasil diganti dan tersimpan"}));
  // The saved change records a start and then a terminate; the refused change below records
  // nothing.
  QCOMPARE(program.events, (QStringList{"start", "terminate"}));
  // Stored enciphered by the server; the rest of the row is as it was.
  QCOMPARE(admin("select cast(aes_decrypt(katakunci, unhex(sha2('qarvelt',512))) as char), "
                 "katakunci = 'Baru-77', tipe, aktif from operator where namauser = 'DEDI'"),
           QStringLiteral("Baru-77\t0\tGudang\t1"));
  // At his next login the new password is the one that admits him.
  QVERIFY(logsIn(m_db, QStringLiteral("DEDI"), QStringLiteral("Baru-77")));
  QVERIFY(!logsIn(m_db, QStringLiteral("DEDI"), QStringLiteral("dedi123")));
}

void TestLogin::ownPasswordChangeRefusesAnotherOperator() {
  ScriptedPrompts prompts;
  RecordedProgram program;
  const auto dm = dataModuleFor(QStringLiteral("DEDI"));
  QStringList seen;
  ScriptedModal modal([&seen](QDialog &dialog) {
    auto &login = static_cast<TFLogin &>(dialog);
    login.EUSER->setText(QStringLiteral("SITI"));
    // SITI's name with her right password, typed while DEDI is the operator on the status line.
    enterIn(login.EPASS, QStringLiteral("siti123")); // her right password, but not his row
    enterIn(login.EPASS, QStringLiteral("siti123"));
    // The window stays at the old-password step and DATALOGIN never enters editing.
    seen << login.lPass->text() << (login.DATALOGIN.isEditing() ? "editing" : "browsing");
    QTest::keyClick(login.EPASS, Qt::Key_Escape);
    seen << QString::number(login.result());
    return login.result();
  });
  QVERIFY(TFLogin::editOwnLogin());
  QCOMPARE(seen, (QStringList{"Pass :", "browsing", QString::number(QDialog::Rejected)}));
  QVERIFY(prompts.texts().isEmpty());
  QVERIFY(program.events.isEmpty());
  // SITI's stored password is unchanged.
  QCOMPARE(admin("select cast(aes_decrypt(katakunci, unhex(sha2('qarvelt',512))) as char) "
                 "from operator where namauser = 'SITI'"),
           QStringLiteral("siti123"));
}

void TestLogin::ownPasswordChangeWithoutTheOperatorsRow() {
  // DEVELOPER has no row in operator, so editOwnLogin returns false without opening the window.
  const auto dm = dataModuleFor(QStringLiteral("DEVELOPER"));
  ScriptedModal modal([](QDialog &) { return int(QDialog::Accepted); });
  QVERIFY(!TFLogin::editOwnLogin());
  QVERIFY(modal.dialogs().isEmpty());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
