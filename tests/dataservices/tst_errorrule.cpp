/*
 * Tests the data module's error rule against a live database. initTestCase creates poin_t with a
 * trigger that raises a server error carrying any chosen text, and catat_t for counting inserts.
 * The refused-post rows check which texts become plain messages and which become "SERVER says :"
 * alerts. The lost-connection tests kill the module's session from the admin connection and answer
 * the reconnect question Yes or No through ScriptedPrompts, and the last test checks ui::guard.
 * All tests share one fixture f, so their connection and settings carry from one test to the next.
 */
#include "dmfixture.h"
#include "scriptedprompts.h"
#include "ui/guard.h"
#include "ui/statusline.h"

#include <QTest>

using Kind = ScriptedPrompts::Kind;

// Every database error passes the data module's error rule: the server's own refusals as plain
// messages, other errors as "SERVER says :" alerts, both ending the operation silently; a lost
// connection asks whether to reconnect.
class TestErrorRule : public QObject {
  Q_OBJECT
  DmFixture f;

private Q_SLOTS:
  void initTestCase() {
    f.start();
    // The trigger refuses any update whose new name starts with "tolak:" and raises the rest as
    // the message; position 7 skips the six characters of "tolak:".
    f.admin(QStringLiteral("create table poin_t (id int primary key, nama varchar(80));"
                           "insert into poin_t values (1, 'awal'); create table catat_t (n int);\n"
                           "delimiter //\n"
                           "create trigger poin_t_cek before update on poin_t for each row begin "
                           "if new.nama like 'tolak:%' then set @pesan = substring(new.nama, 7); "
                           "signal sqlstate '45000' set message_text = @pesan; end if; end//\n"
                           "delimiter ;"));
    // Granting access lets the module's own user read and write both tables.
    testdb::grantTestObjects(f.params, {QStringLiteral("poin_t"), QStringLiteral("catat_t")});
  }

  void aRefusedPostIsShownOnceAndTheRowStaysInEdit_data() {
    QTest::addColumn<QString>("serverText");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("shown");
    // Each row holds the text raised, the prompt kind expected and the text shown.
    QTest::newRow("data change refused")
        << "Perubahan data tidak dizinkan: periode ditutup" << int(Kind::Message)
        << "Perubahan data tidak dizinkan: periode ditutup";
    // The known refusal texts are recognised in any letter case and are shown unchanged.
    QTest::newRow("return recorded, any case")
        << "Nota ini TERCATAT ADA RETUR" << int(Kind::Message) << "Nota ini TERCATAT ADA RETUR";
    QTest::newRow("points paid") << "Poin sudah terbayar" << int(Kind::Message)
                                 << "Poin sudah terbayar";
    // A text that matches no known refusal becomes an Info prompt, prefixed with "SERVER says :"
    // and a newline.
    QTest::newRow("any other server error") << "CEKSTOK: stok tidak cukup" << int(Kind::Info)
                                            << "SERVER says :\nCEKSTOK: stok tidak cukup";
  }
  void aRefusedPostIsShownOnceAndTheRowStaysInEdit() {
    QFETCH(QString, serverText);
    QFETCH(int, kind);
    QFETCH(QString, shown);
    ScriptedPrompts prompts;
    db::Dataset ds(&f.dm->server, QStringLiteral("POIN"), QStringLiteral("select * from poin_t"));
    ds.setUpdateTable(QStringLiteral("poin_t"));
    int postErrors = 0, afterPosts = 0;
    ds.onPostError.add([&](db::Dataset &, const db::DbError &) { ++postErrors; });
    ds.afterPost.add([&](db::Dataset &) { ++afterPosts; });
    ds.open();
    ds.edit();
    ds.setValue(QStringLiteral("nama"), QString(QStringLiteral("tolak:") + serverText));
    // After its one prompt the rule ends the post by throwing db::Abort.
    QVERIFY_THROWS_EXCEPTION(db::Abort, ds.post());
    // The row stays in Edit with the user's value, so it can be corrected and posted again.
    QCOMPARE(ds.state(), db::Dataset::State::Edit);
    QCOMPARE(ds.value(QStringLiteral("nama")).toString(), QStringLiteral("tolak:") + serverText);
    QCOMPARE(prompts.shown().size(), 1);
    QCOMPARE(int(prompts.shown().first().kind), kind);
    QCOMPARE(prompts.shown().first().text, shown);
    QCOMPARE(postErrors, 0); // the caller's own error handling never sees it
    QCOMPARE(afterPosts, 0);
    // The table still holds "awal", because the update never committed.
    QCOMPARE(f.admin(QStringLiteral("select nama from poin_t")), QStringLiteral("awal"));
  }

  // Over TCP the first statement after a kill says "Lost connection ...", over the socket the
  // server "has gone away": both are a lost connection.
  void aLostConnectionAsksAndYesReconnectsAndRepeats_data() {
    QTest::addColumn<bool>("socket");
    QTest::newRow("tcp") << false;
    QTest::newRow("socket") << true;
  }
  void aLostConnectionAsksAndYesReconnectsAndRepeats() {
    QFETCH(bool, socket);
    db::ConnectionSettings s = f.dm->server.settings();
    // The TCP settings are kept so that the end of the test can restore them for the tests that
    // follow.
    const db::ConnectionSettings tcp = s;
    s.socket = socket ? f.params.socket : QString();
    f.dm->server.disconnect();
    f.dm->server.setSettings(s);
    // catat_t is emptied so that the count after the repeat is exactly 1.
    f.admin(QStringLiteral("delete from catat_t"));
    f.dm->server.connect();
    // KILL from the admin connection ends the module's session, found by its thread id. The module
    // learns of it only at its next statement.
    f.admin(QStringLiteral("KILL %1").arg(f.dm->server.threadId()));
    QStringList panel0;
    // Every text that panel 0 takes is recorded, because "Menyambung kembali" is replaced by
    // "Tersambung" before execSql returns.
    auto c = QObject::connect(&ui::StatusLine::instance(), &ui::StatusLine::changed, [&](int p) {
      if (p == 0)
        panel0 << ui::StatusLine::instance().text(0);
    });
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::Yes);
    f.dm->execSql(QStringLiteral("insert into catat_t values (1)"));
    QObject::disconnect(c);
    QCOMPARE(prompts.shown().size(), 1);
    const ScriptedPrompts::Shown &q = prompts.shown().first();
    QCOMPARE(q.text, QStringLiteral("Koneksi terputus,\r\nSambungkan kembali?"));
    QCOMPARE(q.caption, QStringLiteral("Perhatian"));
    QCOMPARE(q.defaultAnswer, ui::Answer::No);
    QCOMPARE(q.icon, ui::Icon::Warning);
    // Exactly one row means the statement ran once, after reconnecting.
    QCOMPARE(f.admin(QStringLiteral("select count(*) from catat_t")), QStringLiteral("1"));
    QVERIFY(panel0.contains(QStringLiteral("Menyambung kembali")));
    QCOMPARE(ui::StatusLine::instance().text(0), QStringLiteral("Tersambung"));
    // Picture 14 goes with the connected text; the No case below leaves picture 12.
    QCOMPARE(ui::StatusLine::instance().picture(0), 14);
    f.dm->server.setSettings(tcp);
  }

  void aLostConnectionAnsweredNoReachesTheCaller() {
    // connect first, so that there is a live session to kill.
    f.dm->server.connect();
    f.admin(QStringLiteral("KILL %1").arg(f.dm->server.threadId()));
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::No);
    // Answered No, the connection error goes on to the caller as a db::DbError.
    try {
      f.dm->execSql(QStringLiteral("select 1"));
      QFAIL("the lost connection did not reach the caller");
    } catch (const db::DbError &e) {
      QVERIFY(e.isConnectionLost());
    }
    QCOMPARE(prompts.texts(Kind::Question).size(), 1);
    // Panel 0 keeps the reconnecting text, since no reconnect took place.
    QCOMPARE(ui::StatusLine::instance().text(0), QStringLiteral("Menyambung kembali"));
    QCOMPARE(ui::StatusLine::instance().picture(0), 12);
  }

  void theGuardSwallowsAbortAndReportsAnythingElse() {
    ScriptedPrompts prompts;
    // db::Abort is silent: guard returns false and shows nothing.
    QVERIFY(!ui::guard([] { throw db::Abort(); }));
    QVERIFY(prompts.shown().isEmpty());
    QVERIFY(
        !ui::guard([] { throw db::DbError(0, QStringLiteral("Kolom 'x' tidak ada di BARANG")); }));
    QVERIFY(!ui::guard([] { throw std::runtime_error("habis"); }));
    // A DbError and a std::exception each show their plain text as a message with the critical
    // icon.
    QCOMPARE(prompts.texts(Kind::Message), (QStringList{"Kolom 'x' tidak ada di BARANG", "habis"}));
    QCOMPARE(prompts.shown().first().icon, ui::Icon::Critical);
    // guard returns true when the body finishes without throwing.
    QVERIFY(ui::guard([] {}));
  }
};

QTEST_MAIN(TestErrorRule)
#include "tst_errorrule.moc"
