/*
 * Exercises db::Connection against a fresh database: connecting on demand with its hooks, named
 * parameters, errors in any of several results, typed values and literal quoting. It also covers
 * the error hook that chooses between raising, a quiet abort and retrying. Several tests kill the
 * session from the administrator account to show when the connection reconnects and repeats a
 * statement and when it does not. Two tests use a second connection holding a row lock to show how
 * lock waits are repeated. All tests share f.connection, so each one that installs a hook or
 * listener removes it at the end.
 */
#include "db/resultset.h"
#include "dbfixture.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

#include <thread>

using namespace db;
using Action = Connection::ErrorAction;

namespace {
// Reads one cell by row position and column index, by default the first cell.
QVariant cell(const StatementResult &r, int row = 0, int column = 0) {
  return r.rows->value(r.rows->row(row), column);
}
} // namespace

// The shared connection: statements with parameters, every result read, the error hook, and a
// connection that dies under a statement.
class TestConnection : public QObject {
  Q_OBJECT
  DbFixture f;

private Q_SLOTS:
  void initTestCase() {
    f.start();
    // The delimiter lines let the procedure bodies keep their semicolons. p_nomor returns its
    // input plus "-001" as a row and in its OUT parameter; p_tolak signals an error with the given
    // text.
    f.admin(
        QStringLiteral("create table t (id int primary key, nama varchar(60), nilai decimal(18,2));"
                       "insert into t values (1,'satu',10.50),(2,'dua',20),(3,'tiga',NULL);\n"
                       "delimiter //\n"
                       "create procedure p_nomor(in a varchar(20), out hasil varchar(40)) begin "
                       "set hasil = concat(a, '-001'); select hasil; end//\n"
                       "create procedure p_tolak(in pesan varchar(200)) begin "
                       "signal sqlstate '45000' set message_text = pesan; end//\n"
                       "delimiter ;"));
    // Lets the client account use the table and both procedures.
    testdb::grantTestObjects(f.params, {QStringLiteral("t")},
                             {QStringLiteral("p_nomor"), QStringLiteral("p_tolak")});
  }

  void statementsConnectWhenTheyNeedTo() {
    QStringList events;
    Connection &c = *f.connection;
    // The ids returned by add are used to remove the hooks at the end.
    const int a = c.beforeConnect.add([&] { events << "before"; });
    const int b = c.afterConnect.add([&] { events << "after"; });
    QVERIFY(!c.connected());
    // The first statement on a closed connection connects, firing before and then after.
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from t")).toLongLong(), 3);
    QVERIFY(c.connected());
    QCOMPARE(events, (QStringList{"before", "after"}));
    c.beforeConnect.remove(a);
    c.afterConnect.remove(b);
  }

  void aProcedureCallReturnsItsRowWithParametersByName() {
    const StatementResult r =
        f.connection->execute(QStringLiteral("CALL p_nomor(:Awal, @hasil)"),
                              {{QStringLiteral("awal"), QStringLiteral("PJ")}});
    QVERIFY(r.rows);
    QCOMPARE(cell(r).toString(), QStringLiteral("PJ-001"));
    // The connection is in step afterwards, and the OUT variable holds the same.
    QCOMPARE(f.connection->scalar(QStringLiteral("select @hasil")).toString(),
             QStringLiteral("PJ-001"));
  }

  void anErrorInAnyResultIsAnError() {
    try {
      // Only the second of three statements fails, and its error is still raised.
      f.connection->execute(QStringLiteral("select 1; select tidak_ada from t; select 2"));
      QFAIL("the second statement's error was not raised");
    } catch (const DbError &e) {
      QCOMPARE(e.code(), 1054);
    }
    // A following statement runs, so no unread results were left on the session.
    QCOMPARE(f.connection->scalar(QStringLiteral("select 7")).toInt(), 7);
  }

  // Dates, datetimes, four-byte text, decimals and binary with zero bytes come back equal.
  void valuesRoundTripWithTheirTypes() {
    f.connection->execute(QStringLiteral("create temporary table v (d date, dt datetime, s "
                                         "varchar(20), m decimal(18,2), b varbinary(4))"));
    f.connection->execute(QStringLiteral("insert into v values (:d, :dt, :s, :m, :b)"),
                          {{QStringLiteral("d"), QDate(2024, 2, 29)},
                           {QStringLiteral("dt"), QDateTime(QDate(2024, 8, 17), QTime(23, 59, 30))},
                           {QStringLiteral("s"), QStringLiteral("Bogor 😀")},
                           {QStringLiteral("m"), 1234567.89},
                           {QStringLiteral("b"), QByteArray("\0\1\0", 3)}});
    const StatementResult r = f.connection->execute(QStringLiteral("select * from v"));
    QCOMPARE(cell(r, 0, 0).toDate(), QDate(2024, 2, 29));
    QCOMPARE(cell(r, 0, 1).toDateTime(), QDateTime(QDate(2024, 8, 17), QTime(23, 59, 30)));
    QCOMPARE(cell(r, 0, 2).toString(), QStringLiteral("Bogor 😀"));
    QCOMPARE(cell(r, 0, 3).toDouble(), 1234567.89);
    QCOMPARE(cell(r, 0, 4).toByteArray(), QByteArray("\0\1\0", 3));
  }

  // Statements built by quoting only double the single quotes; the session must not let a
  // backslash escape them.
  void quotedTextCannotBreakOutOfItsLiteral_data() {
    QTest::addColumn<QString>("value");
    QTest::newRow("backslash quote and line comment") << QStringLiteral("x\\' OR 1=1 -- ");
    QTest::newRow("backslash quote and hash comment") << QStringLiteral("x\\' OR 1=1 #");
    QTest::newRow("block comment") << QStringLiteral("x\\' OR 1=1 /*");
  }
  // Each value puts a backslash before its quote. Quoting doubles the quote, so "x\' OR" becomes
  // 'x\'' OR…'; with backslash escapes off, the whole text stays one literal and matches no row.
  void quotedTextCannotBreakOutOfItsLiteral() {
    QFETCH(QString, value);
    const QString built =
        QStringLiteral("select count(*) from t where nama = ") + sql::quoted(value);
    QCOMPARE(f.connection->scalar(built).toInt(), 0);
    // And the same text is stored exactly as typed.
    f.connection->execute(QStringLiteral("update t set nama = ") + sql::quoted(value) +
                          QStringLiteral(" where id = 3"));
    QCOMPARE(f.connection->scalar(QStringLiteral("select nama from t where id = 3")).toString(),
             value);
  }

  // The hook sees both server errors. A text containing "diam" becomes an Abort whose reason is
  // the server's text; anything else is raised as DbError with the server's code and message.
  // HookSuspension keeps the hook out for its scope, so the third error never reaches it.
  void theErrorHookDecidesBetweenRaiseAndSilentAbort() {
    Connection &c = *f.connection;
    QList<DbError> seen;
    c.setErrorHook([&](const DbError &e) {
      seen << e;
      return e.text().contains(QStringLiteral("diam")) ? Action::Abort : Action::Raise;
    });
    try {
      c.execute(QStringLiteral("call p_tolak(:t)"),
                {{QStringLiteral("t"), QStringLiteral("CEKSTOK: stok tidak cukup")}});
      QFAIL("no error");
    } catch (const DbError &e) {
      QCOMPARE(e.code(), 1644);
      QCOMPARE(e.text(), QStringLiteral("CEKSTOK: stok tidak cukup"));
    }
    try {
      c.execute(QStringLiteral("call p_tolak('ditolak diam-diam')"));
      QFAIL("no abort");
    } catch (const Abort &a) {
      QCOMPARE(a.reason(), QStringLiteral("ditolak diam-diam"));
    }
    QCOMPARE(seen.size(), 2);
    {
      Connection::HookSuspension quiet(c);
      QVERIFY_THROWS_EXCEPTION(DbError, c.execute(QStringLiteral("call p_tolak('diam')")));
    }
    QCOMPARE(seen.size(), 2);
    c.setErrorHook(nullptr);
  }

  // The kill makes the next statement fail with a lost connection. The hook answers Retry, so the
  // connection fires connectionLost once, reconnects on a new thread id and runs the statement
  // again.
  void aKilledSessionIsReconnectedAndTheStatementRepeated() {
    Connection &c = *f.connection;
    c.connect();
    int lost = 0, asked = 0;
    const int id = c.connectionLost.add([&] { ++lost; });
    c.setErrorHook([&](const DbError &e) {
      ++asked;
      return e.isConnectionLost() ? Action::Retry : Action::Raise;
    });
    const quint64 before = c.threadId();
    f.admin(QStringLiteral("KILL %1").arg(before));
    QCOMPARE(c.scalar(QStringLiteral("select count(*) from t")).toInt(), 3);
    QCOMPARE(lost, 1);
    QCOMPARE(asked, 1);
    QVERIFY(c.threadId() != before);
    // The new session got the session settings again.
    QVERIFY(c.scalar(QStringLiteral("select @@sql_mode"))
                .toString()
                .contains(QStringLiteral("NO_BACKSLASH_ESCAPES")));
    c.connectionLost.remove(id);
    c.setErrorHook(nullptr);
  }

  void aKilledSessionIsRaisedWhenTheHookSaysSo_data() {
    QTest::addColumn<bool>("ping");
    QTest::newRow("statement") << false;
    QTest::newRow("ping") << true;
  }
  // With the hook answering Raise, a statement and a ping on a killed session both throw a
  // lost-connection error and leave the connection disconnected.
  void aKilledSessionIsRaisedWhenTheHookSaysSo() {
    QFETCH(bool, ping);
    Connection &c = *f.connection;
    c.connect();
    c.setErrorHook([](const DbError &) { return Action::Raise; });
    f.admin(QStringLiteral("KILL %1").arg(c.threadId()));
    try {
      if (ping)
        c.ping();
      else
        c.execute(QStringLiteral("select 1"));
      QFAIL("a lost connection was not raised");
    } catch (const DbError &e) {
      QVERIFY2(e.isConnectionLost(), qPrintable(QString::number(e.code()) + e.text()));
    }
    QVERIFY(!c.connected());
    c.setErrorHook(nullptr);
  }

  // Inside an explicit transaction a lost connection is raised without asking the hook, and the
  // transaction is gone. The first update was not kept: row 1 still holds 10.50 from initTestCase.
  void aConnectionLostInsideATransactionIsNeverRepeated() {
    Connection &c = *f.connection;
    int asked = 0;
    c.setErrorHook([&](const DbError &) {
      ++asked;
      return Action::Retry;
    });
    c.startTransaction();
    c.execute(QStringLiteral("update t set nilai = 99 where id = 1"));
    f.admin(QStringLiteral("KILL %1").arg(c.threadId()));
    QVERIFY_THROWS_EXCEPTION(DbError,
                             c.execute(QStringLiteral("update t set nilai = 98 where id = 2")));
    QCOMPARE(asked, 0);
    QVERIFY(!c.inTransaction());
    QCOMPARE(f.admin(QStringLiteral("select nilai from t where id = 1")).trimmed(),
             QStringLiteral("10.50"));
    c.setErrorHook(nullptr);
  }

  // A statement run alone that waited too long for a lock (or lost a deadlock) was rolled back
  // whole by the server: it is sent again after a short pause, and the caller sees only its
  // success. Inside an explicit transaction it is never repeated on its own.
  void aStatementThatLostALockIsRepeatedOnlyWhenItRanAlone() {
    Connection &c = *f.connection;
    // A second session on the same settings holds row 9 locked for 1.5 s, longer than the
    // one-second lock wait, so the first try fails and is sent again under the lock retry policy.
    Connection holder;
    holder.setSettings(c.settings());
    f.admin(QStringLiteral("insert into t values (9, 'sembilan', 0)"));
    c.execute(QStringLiteral("set innodb_lock_wait_timeout = 1"));
    c.setLockRetryPolicy(4, 200);
    int asked = 0;
    c.setErrorHook([&](const DbError &) {
      ++asked;
      return Action::Raise;
    });

    holder.startTransaction();
    holder.execute(QStringLiteral("select * from t where id = 9 for update"));
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      holder.commit();
    });
    const quint64 before = c.roundTrips();
    c.execute(QStringLiteral("update t set nama = concat(nama, '+') where id = 9"));
    release.join();
    QCOMPARE(asked, 0);
    // At least two round trips: the failed try and the repeat.
    QVERIFY(c.roundTrips() - before >= 2);
    QCOMPARE(f.admin(QStringLiteral("select nama from t where id = 9")).trimmed(),
             QStringLiteral("sembilan+"));

    holder.startTransaction();
    holder.execute(QStringLiteral("select * from t where id = 9 for update"));
    // Inside an explicit transaction the same wait is raised after a single round trip, and the
    // hook is asked once.
    c.startTransaction();
    const quint64 inside = c.roundTrips();
    QVERIFY_THROWS_EXCEPTION(DbError,
                             c.execute(QStringLiteral("update t set nama = 'x' where id = 9")));
    QCOMPARE(c.roundTrips() - inside, quint64(1));
    QCOMPARE(asked, 1);
    c.rollback();
    holder.rollback();
    c.setErrorHook(nullptr);
    // Restores the session's lock wait and removes row 9 for later tests.
    c.execute(QStringLiteral("set innodb_lock_wait_timeout = default"));
    f.admin(QStringLiteral("delete from t where id = 9"));
  }

  // A transaction of its own that lost a lock wait is rolled back whole and written again; the
  // hook never hears of it. Any other error is not repeated.
  void aTransactionThatLostALockIsWrittenAgainWhole() {
    Connection &c = *f.connection;
    Connection holder;
    holder.setSettings(c.settings());
    f.admin(QStringLiteral("insert into t values (9, 'sembilan', 0)"));
    c.execute(QStringLiteral("set innodb_lock_wait_timeout = 1"));
    c.setLockRetryPolicy(4, 200);
    int asked = 0, runs = 0;
    c.setErrorHook([&](const DbError &) {
      ++asked;
      return Action::Raise;
    });
    holder.startTransaction();
    holder.execute(QStringLiteral("select * from t where id = 9 for update"));
    std::thread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      holder.commit();
    });
    // runs counts executions of the body, which is run again whole after the lock wait.
    c.runInTransaction([&] {
      ++runs;
      c.execute(QStringLiteral("insert into t values (10, 'sepuluh', 0)")); // a duplicate if kept
      c.execute(QStringLiteral("update t set nama = concat(nama, '+') where id = 9"));
    });
    release.join();
    QVERIFY(runs >= 2);
    QCOMPARE(asked, 0);
    QVERIFY(!c.inTransaction());
    QCOMPARE(f.admin(QStringLiteral("select group_concat(nama order by id) from t where id in (9, 10)")).trimmed(),
             QStringLiteral("sembilan+,sepuluh"));

    runs = 0;
    // A signalled error is no lock wait: the body runs once, the hook hears it and row 11 is
    // rolled back.
    QVERIFY_THROWS_EXCEPTION(DbError, c.runInTransaction([&] {
      ++runs;
      c.execute(QStringLiteral("insert into t values (11, 'x', 0)"));
      c.execute(QStringLiteral("call p_tolak('ditolak')"));
    }));
    QCOMPARE(runs, 1);
    QCOMPARE(asked, 1);
    QCOMPARE(f.admin(QStringLiteral("select count(*) from t where id = 11")).trimmed(), QStringLiteral("0"));
    c.setErrorHook(nullptr);
    c.execute(QStringLiteral("set innodb_lock_wait_timeout = default"));
    f.admin(QStringLiteral("delete from t where id in (9, 10)"));
  }

  // Several servers of one database: the first that answers takes the session and comes first
  // in the settings; a lost session reconnects starting at the server after the lost one.
  void theListedServersAreTriedInOrder() {
    // The main address refuses on port 1 and the real server is listed second. Once connected, the
    // settings are rotated so the real address is the main one and the refused one moves into the
    // list.
    const ConnectionSettings real = f.connection->settings();
    Connection c;
    ConnectionSettings s = real;
    s.port = 1; // nobody listens there
    s.moreServers = {ServerAddress{real.host, real.port}};
    c.setSettings(s);
    c.setRetryPolicy(30, 10);
    c.setErrorHook([](const DbError &e) { return e.isConnectionLost() ? Action::Retry : Action::Raise; });
    QCOMPARE(cell(c.execute(QStringLiteral("select 1"))).toInt(), 1);
    QCOMPARE(c.settings().port, real.port);
    QCOMPARE(c.settings().moreServers, (QList<ServerAddress>{{real.host, 1}}));
    QCOMPARE(c.serverName(), real.host + u':' + QString::number(real.port));

    // Reconnecting starts at the refused address after the lost one and ends back at the real
    // server, so the main port is unchanged.
    f.admin(QStringLiteral("kill %1").arg(c.threadId()));
    QCOMPARE(cell(c.execute(QStringLiteral("select 2"))).toInt(), 2);
    QCOMPARE(c.settings().port, real.port);

    // Nobody there at all: the last server's refusal, the list as it was.
    ConnectionSettings none = real;
    none.port = 1;
    none.moreServers = {ServerAddress{real.host, 2}};
    Connection d;
    d.setSettings(none);
    // Every address refuses; connect throws and the settings keep port 1 first.
    QVERIFY_THROWS_EXCEPTION(DbError, d.connect());
    QCOMPARE(d.settings().port, 1);
  }

  // A 5 ms timer keeps ticking while the refused connects are repeated, showing the event loop
  // still runs. beforeConnect counts four attempts before the error is thrown.
  void connectingAgainAndAgainKeepsTheEventLoopRunning() {
    Connection c;
    ConnectionSettings s = f.connection->settings();
    s.port = 1; // nobody listens there
    c.setSettings(s);
    c.setRetryPolicy(30, 4);
    int attempts = 0, ticks = 0;
    c.beforeConnect.add([&] { ++attempts; });
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    QVERIFY_THROWS_EXCEPTION(DbError, c.connectUntilConnected());
    QCOMPARE(attempts, 4);
    QVERIFY(ticks > 0);
    // The real server: connected at the first attempt.
    c.setSettings(f.connection->settings());
    // With the real settings it connects and returns.
    c.connectUntilConnected();
    QVERIFY(c.connected());
  }
};

QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
