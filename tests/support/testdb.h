// Databases for tests: each test executable gets its own copy of the loaded schema (made by
// scripts/test from server/), so tests can run side by side and start from a known state.
#pragma once
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace testdb {

struct Params {
  QString host = QStringLiteral("127.0.0.1");
  int port = 0;
  QString socket;
  QString database;
  QString user = QStringLiteral("tokoria");            // the client's account
  QString password;                                    // see readAccounts
  QString adminUser = QStringLiteral("tokoria_admin"); // the scripts' account
  QString adminPassword;
  QString backupUser = QStringLiteral("tokoria_backup"); // reads, for backups
  QString backupPassword;
};

// Fills in the passwords scripts/db made for the server of `p.socket` (its `accounts` file, or the
// one TOKORIA_TEST_ACCOUNTS names). server() does it; a benchmark given a socket calls it.
void readAccounts(Params &p);

// True when the test server of scripts/test is there (its environment is set).
bool available();

// The server without a database chosen; fails the calling test's process when unavailable.
Params server();

// Drops and recreates the database `tokoria_t_<test name><suffix>` from the template dump of
// the loaded schema and returns its parameters. Aborts with a clear message on failure.
Params fresh(const QString &suffix = QString());

// The same with the demo shop loaded as well.
Params freshDemo(const QString &suffix = QString());

// Lets the client's account read and write tables (and run procedures) a test made for itself
// in the database of `p`: the shop's own rights name the shop's tables only.
void grantTestObjects(const Params &p, const QStringList &tables,
                      const QStringList &procedures = {});

// Runs statements through the mariadb client as the administrator; returns its output
// (tab-separated rows, no column names). Aborts on a failing statement.
QString admin(const Params &p, const QString &sql);

// Points a connection (the data module's `server`) at the database, keeping its account, and
// bounds its connect-until-connected loop so a test never waits for ever.
void pointAt(db::Connection &connection, const Params &p);

// The same as the client's own account (data rights only), to prove the client may do it.
QString client(const Params &p, const QString &sql);

} // namespace testdb
