/*
 * Tests the data module's shared operations. init starts a fresh fixture for every test, so each
 * one begins before the one-time connect step has run. statusTexts records each message panel text
 * posted while a callable runs. The tests cover the first connection reading price level names and
 * the operator list, next id numbering, openQuery, the status messages of prepareDataset, and
 * closeQuery removing this workstation's temptrans rows or asking what to do when it cannot.
 */
#include "dataservices/operatorpasswords.h"
#include "dmfixture.h"
#include "scriptedprompts.h"
#include "ui/statusline.h"

#include <QLineEdit>
#include <QTest>

using Kind = ScriptedPrompts::Kind;

// The data module's shared operations, its one-time connect step, and closing.
class TestOperations : public QObject {
  Q_OBJECT
  DmFixture f;

  // The connection is dropped on both exits, and any exception is rethrown, so the lambda never
  // outlives texts.
  QStringList statusTexts(const std::function<void()> &run) {
    QStringList texts;
    auto c = QObject::connect(&ui::StatusLine::instance(), &ui::StatusLine::changed, [&](int p) {
      if (p == ui::StatusLine::MessagePanel)
        texts << ui::StatusLine::instance().text(p);
    });
    try {
      run();
    } catch (...) {
      QObject::disconnect(c);
      throw;
    }
    QObject::disconnect(c);
    return texts;
  }

private Q_SLOTS:
  void init() { f.start(); }

  void theFirstConnectionReadsThePriceLevelsAndTheOperatorsOnce() {
    // Tag 0 means the one-time step has not run yet.
    QCOMPARE(f.dm->server.tag(), 0);
    const auto levelNames = [this] {
      QStringList names;
      for (int level = 1; level <= 5; ++level)
        names << f.dm->priceLevelName(level);
      return names;
    };
    QCOMPARE(levelNames(), (QStringList{"Eceran", "Partai", "Sales", "", ""})); // the settings' own
    f.admin(QStringLiteral("update harga set nama = 'Bengkel' where kode = 'JUAL2'"));
    f.admin(QStringLiteral(
        "delete from harga where kode = 'JUAL5'")); // a level without a row keeps its name
    // With JUAL5's row deleted, level 5 keeps the text set here.
    f.dm->HJUAL5->setText(QStringLiteral("Harga 5"));
    f.dm->server.connectUntilConnected();
    // The first successful connection runs the step and sets the tag to 1.
    QCOMPARE(f.dm->server.tag(), 1);
    QCOMPARE(levelNames(), (QStringList{"Eceran", "Bengkel", "Sales", "Grosir", "Harga 5"}));
    QCOMPARE(f.dm->Hjual3->text(), QStringLiteral("Sales")); // the settings page shows them
    // budi is logged in, so the operator list is limited to budi's own row.
    QCOMPARE(f.dm->DATALOGIN.sql(), operators::select(QStringLiteral("where namauser = 'budi'")));
    QCOMPARE(f.dm->DATALOGIN.rowCount(), 1);
    QCOMPARE(ui::StatusLine::instance().text(0), QStringLiteral("Tersambung"));
    QCOMPARE(ui::StatusLine::instance().picture(0), 14);
    // Once per run: another login's name does not change the list on a later connection.
    f.dm->server.disconnect();
    QCOMPARE(ui::StatusLine::instance().text(0), QStringLiteral("Terputus!"));
    f.login(QStringLiteral("sari"), QStringLiteral("Supervisor"));
    // The step does not run again, so the list keeps budi's filter although sari is now logged in.
    f.dm->server.connectUntilConnected();
    QCOMPARE(f.dm->DATALOGIN.sql(), operators::select(QStringLiteral("where namauser = 'budi'")));
  }

  void theOperatorListDependsOnWhoLoggedIn_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("rows");
    QTest::newRow("supervisor") << "sari"
                                << "Supervisor"
                                << operators::select(
                                       QStringLiteral("where namauser not like 'DEVELOPER'"))
                                << 4;
    // The single quote is doubled inside the literal, giving 'o''neil'.
    QTest::newRow("a quote in the name stays inside the literal")
        << "o'neil"
        << "Kasir" << operators::select(QStringLiteral("where namauser = 'o''neil'")) << 1;
    // rows -1 means DATALOGIN is expected to stay closed, as the isActive check below tests.
    QTest::newRow("developer keeps the whole list") << "DEVELOPER"
                                                    << "DEVELOPER" << operators::select() << -1;
  }
  void theOperatorListDependsOnWhoLoggedIn() {
    QFETCH(QString, name);
    QFETCH(QString, type);
    QFETCH(QString, sql);
    QFETCH(int, rows);
    f.login(name, type);
    f.dm->server.connect();
    QCOMPARE(f.dm->DATALOGIN.sql(), sql);
    QCOMPARE(f.dm->DATALOGIN.isActive(), rows >= 0);
    if (rows >= 0)
      QCOMPARE(f.dm->DATALOGIN.rowCount(), rows);
  }

  void nextIdsCountFromOneOnEmptyTables() {
    f.admin(QStringLiteral("create table kosong (id int primary key)"));
    testdb::grantTestObjects(f.params, {QStringLiteral("kosong")});
    // An empty table gives 1, and the name is written lowercase into bantu's query.
    QCOMPARE(f.dm->nextId(QStringLiteral("KOSONG")), 1);
    QCOMPARE(f.dm->bantu.sql(), QStringLiteral("Select Max(id) from kosong"));
    f.admin(QStringLiteral("insert into kosong values (7),(3)"));
    // The rows 7 and 3 give max 7 + 1 = 8, whatever the case of the name.
    QCOMPARE(f.dm->nextId(QStringLiteral("Kosong")), 8);
    QCOMPARE(f.dm->nextId(QStringLiteral("SATUAN")), 16); // the fifteen units of the reference data
    QVERIFY_THROWS_EXCEPTION(db::DbError,
                             f.dm->nextId(QStringLiteral("kosong; drop table kosong")));
    // Items and contacts count over the permanent and the staging table.
    QCOMPARE(f.dm->nextItemId(), 1);
    f.admin(QStringLiteral(
        "insert into temp_barang (id, kode, nama, isi) values (9, 'B9', 'Barang', 1)"));
    // The staged item 9 counts, giving 10.
    QCOMPARE(f.dm->nextItemId(), 10);
    QCOMPARE(f.dm->nextContactId(), 2); // the general customer
    f.admin(
        QStringLiteral("insert into temp_kontak (id, kode, nama) values (12, 'K12', 'Kontak')"));
    // The staged contact 12 gives 13.
    QCOMPARE(f.dm->nextContactId(), 13);
  }

  void openQueryTakesValuesInOrderAndFailsQuietly() {
    ScriptedPrompts prompts;
    db::Dataset q(&f.dm->server, QStringLiteral("q"));
    // The values are bound in order, :sp to 1 and :ad to 0, and the two extra values are ignored,
    // as paramCount shows.
    QVERIFY(f.dm->openQuery(
        q, QStringLiteral("select namauser from operator where SP = :sp and AD = :ad"),
        {1, 0, QStringLiteral("ignored"), 42}));
    QCOMPARE(q.rowCount(), 1);
    QCOMPARE(q.paramCount(), 2);
    QCOMPARE(q.value(QStringLiteral("namauser")).toString(), QStringLiteral("sari"));
    // A failing query returns false, leaves q closed and shows no prompt.
    QVERIFY(!f.dm->openQuery(q, QStringLiteral("select * from tidak_ada where x = :x"), {1}));
    QVERIFY(!q.isActive());
    QVERIFY(prompts.shown().isEmpty());
  }

  void preparingTellsTheStatusLineEvenWhenOpeningFails() {
    db::Dataset ok(&f.dm->server, QStringLiteral("HARGA2"), QStringLiteral("select * from harga"));
    // One message is posted before opening and one once the data is ready.
    QCOMPARE(statusTexts([&] { f.dm->prepareDataset(ok); }),
             (QStringList{"Menyiapkan data HARGA2", "Data HARGA2 siap"}));
    QVERIFY(ok.isActive());
    // A query already open is refreshed.
    f.admin(QStringLiteral("insert into harga (kode, nama) values ('KHUSUS','Khusus')"));
    // prepareQuery refreshes a query that is already open: the six levels plus KHUSUS make 7 rows.
    f.dm->prepareQuery(ok);
    QCOMPARE(ok.rowCount(), 7);
    ScriptedPrompts prompts;
    db::Dataset bad(&f.dm->server, QStringLiteral("RUSAK"),
                    QStringLiteral("select * from tidak_ada"));
    QStringList texts;
    // Opening fails with db::Abort after one info prompt, yet the ready message is still shown.
    QVERIFY_THROWS_EXCEPTION(db::Abort, texts = statusTexts([&] { f.dm->prepareDataset(bad); }));
    QCOMPARE(ui::StatusLine::instance().text(6), QStringLiteral("Data RUSAK siap"));
    QCOMPARE(prompts.texts(Kind::Info).size(), 1);
  }

  void closingRemovesOnlyThisWorkstationsWorkingRows() {
    f.dm->setWorkstationCode(QStringLiteral("PC01"));
    // Rows 1 and 2 belong to PC01 and row 3 to PC02, so only PJ-2 should remain.
    f.admin(QStringLiteral("insert into temptrans (id, notrans, kdtrans, oleh) values "
                           "(1,'PJ-1','PJ','PC01'),(2,'PB-1','PB','PC01'),(3,'PJ-2','PJ','PC02')"));
    ScriptedPrompts prompts;
    // closeQuery returns true once the rows are removed and the server is disconnected.
    QVERIFY(f.dm->closeQuery());
    QCOMPARE(f.admin(QStringLiteral("select group_concat(notrans) from temptrans")),
             QStringLiteral("PJ-2"));
    QVERIFY(!f.dm->server.connected());
    QVERIFY(prompts.shown().isEmpty());
  }

  void closingAsksWhetherToForceWhenTheRowsCannotBeRemoved_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Yes closes") << int(ui::Answer::Yes) << true;
    QTest::newRow("No keeps the program open") << int(ui::Answer::No) << false;
  }
  void closingAsksWhetherToForceWhenTheRowsCannotBeRemoved() {
    QFETCH(int, answer);
    QFETCH(bool, closes);
    // With the table renamed, removing the working rows fails, which leads to the force question.
    f.admin(QStringLiteral("rename table temptrans to temptrans_lain"));
    f.dm->setWorkstationCode(QStringLiteral("PC01"));
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer(answer));
    // Yes forces the close and returns true; No returns false and keeps the program open.
    QCOMPARE(f.dm->closeQuery(), closes);
    const QStringList questions = prompts.texts(Kind::Question);
    QCOMPARE(questions.size(), 1);
    // The question starts with the error heading, carries the server's message naming temptrans,
    // and ends by asking whether to force the close.
    QVERIFY2(questions.first().startsWith(QStringLiteral("Kesalahan :\n")),
             qPrintable(questions.first()));
    QVERIFY(questions.first().contains(QStringLiteral("temptrans")));
    QVERIFY(questions.first().endsWith(QStringLiteral("\n\nPaksa Tutup?")));
  }

  void closingWhileTheServerIsDownKeepsTryingFirst() {
    db::ConnectionSettings s = f.dm->server.settings();
    // Port 1 makes every connection attempt fail.
    s.port = 1;
    f.dm->server.setSettings(s);
    // The policy's second value, 5, matches the five attempts counted below.
    f.dm->server.setRetryPolicy(10, 5);
    int attempts = 0;
    f.dm->server.beforeConnect.add([&] { ++attempts; });
    ScriptedPrompts prompts;
    prompts.answer(ui::Answer::No);
    // After the retries run out the force question is asked once, and No keeps the program open.
    QVERIFY(!f.dm->closeQuery());
    QCOMPARE(attempts, 5);
    QCOMPARE(prompts.texts(Kind::Question).size(), 1);
    QCOMPARE(ui::StatusLine::instance().text(0), QStringLiteral("Menyambukan..."));
    QCOMPARE(ui::StatusLine::instance().picture(0), 13);
  }
};

QTEST_MAIN(TestOperations)
#include "tst_operations.moc"
