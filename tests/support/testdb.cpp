/*
 * Gives each test a private database on the test server that scripts/test starts. server() reads
 * the socket, port and passwords from the environment and the accounts file. copyTemplate drops
 * and recreates a database named after the test, loads a template dump and grants the client
 * account its rights there. Every statement goes through the mariadb client over the socket, and
 * any failure ends the whole process.
 */
#include "testdb.h"

#include "db/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>

namespace testdb {
namespace {

// Ends the whole process with status 2, not just the current test, with the reason on stderr.
[[noreturn]] void fail(const QString &why) {
  std::fprintf(stderr, "test database: %s\n", qPrintable(why));
  std::exit(2);
}

QString runClient(const Params &p, const QString &database, const QString &input,
                  bool asAdmin = true) {
  // --no-defaults keeps option files out, and -N with -B gives tab-separated rows without column
  // names, which is the shape admin() returns; the database is left off for server-wide
  // statements.
  QStringList args{QStringLiteral("--no-defaults"),
                   QStringLiteral("--default-character-set=utf8mb4"),
                   QStringLiteral("--socket=") + p.socket,
                   QStringLiteral("-u") + (asAdmin ? p.adminUser : p.user),
                   QStringLiteral("-p") + (asAdmin ? p.adminPassword : p.password),
                   QStringLiteral("-N"),
                   QStringLiteral("-B")};
  if (!database.isEmpty())
    args << database;
  QProcess proc;
  proc.start(QStringLiteral("mariadb"), args);
  if (!proc.waitForStarted())
    fail(QStringLiteral("cannot start the mariadb client"));
  // The statements go in on standard input, and closing it lets the client run them and quit;
  // waitForFinished(-1) waits with no time limit.
  proc.write(input.toUtf8());
  proc.closeWriteChannel();
  proc.waitForFinished(-1);
  // A failing statement gives a non-zero exit, so any one statement of a batch aborts the process
  // with the client's error text.
  if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
    fail(QStringLiteral("mariadb client failed: ") +
         QString::fromUtf8(proc.readAllStandardError()));
  return QString::fromUtf8(proc.readAllStandardOutput());
}

} // namespace

bool available() {
  return qEnvironmentVariableIsSet("TOKORIA_TEST_SOCKET");
}

void readAccounts(Params &p) {
  QString path = qEnvironmentVariable("TOKORIA_TEST_ACCOUNTS");
  if (path.isEmpty())
    path = QFileInfo(p.socket).absolutePath() + QStringLiteral("/accounts");
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    fail(QStringLiteral("the server's accounts file is missing: ") + path);
  // Lines are KEY=value, and the value is everything after the first '=', so a password may itself
  // contain '='. Unknown keys are ignored, and a later line wins over an earlier one with the same
  // key.
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    const QString key = line.section(u'=', 0, 0), value = line.section(u'=', 1);
    if (key == QLatin1String("CLIENT_PASS"))
      p.password = value;
    else if (key == QLatin1String("ADMIN_PASS"))
      p.adminPassword = value;
    else if (key == QLatin1String("BACKUP_PASS"))
      p.backupPassword = value;
  }
  if (p.password.isEmpty() || p.adminPassword.isEmpty())
    fail(QStringLiteral("the server's accounts file lacks a password: ") + path);
}

Params server() {
  if (!available())
    fail(QStringLiteral("no test server: run the tests through scripts/test"));
  Params p;
  p.socket = qEnvironmentVariable("TOKORIA_TEST_SOCKET");
  p.port = qEnvironmentVariableIntValue("TOKORIA_TEST_PORT");
  readAccounts(p);
  return p;
}

// The rights scripts/db gives the client on the shop's database.
static void grantClient(const Params &p) {
  runClient(p, p.database,
            QStringLiteral(
                "CALL cabut_hak_klien('%1', 'localhost'); CALL beri_hak_klien('%1', 'localhost');"
                "CALL cabut_hak_klien('%1', '127.0.0.1'); CALL beri_hak_klien('%1', '127.0.0.1');")
                .arg(p.user));
}

static Params copyTemplate(const char *templateVariable, const QString &suffix) {
  Params p = server();
  // With TOKORIA_TEST_NAME unset the name is adhoc; e.g. name "header" with suffix "_demo" gives
  // tokoria_t_header_demo.
  const QString name = qEnvironmentVariable("TOKORIA_TEST_NAME", QStringLiteral("adhoc"));
  p.database = QStringLiteral("tokoria_t_") + name + suffix;
  runClient(p, QString(),
            QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` "
                           "CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;")
                .arg(p.database));
  QFile dump(qEnvironmentVariable(templateVariable));
  if (!dump.open(QIODevice::ReadOnly))
    fail(QStringLiteral("template dump missing: ") + dump.fileName());
  runClient(p, p.database, QString::fromUtf8(dump.readAll()));
  grantClient(p); // on this database alone, as scripts/db gives them on the shop's
  return p;
}

void grantTestObjects(const Params &p, const QStringList &tables, const QStringList &procedures) {
  QString sql;
  // Builds one batch granting each table and procedure to both host forms of the client account;
  // e.g. two tables and one procedure make six GRANT statements.
  for (const char *host : {"localhost", "127.0.0.1"}) {
    const QString to = QStringLiteral(" TO '%1'@'%2';").arg(p.user, QLatin1String(host));
    for (const QString &t : tables)
      sql += QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON `%1`").arg(t) + to;
    for (const QString &proc : procedures)
      sql += QStringLiteral("GRANT EXECUTE ON PROCEDURE `%1`").arg(proc) + to;
  }
  runClient(p, p.database, sql);
}

Params fresh(const QString &suffix) {
  return copyTemplate("TOKORIA_TEST_TEMPLATE", suffix);
}

Params freshDemo(const QString &suffix) {
  return copyTemplate("TOKORIA_TEST_TEMPLATE_DEMO", suffix + QStringLiteral("_demo"));
}

QString admin(const Params &p, const QString &sql) {
  return runClient(p, p.database, sql);
}

QString client(const Params &p, const QString &sql) {
  return runClient(p, p.database, sql, false);
}

void pointAt(db::Connection &connection, const Params &p) {
  // Starts from the connection's current settings, so every field other than host, port, database
  // and account keeps its value.
  db::ConnectionSettings s = connection.settings();
  s.host = p.host;
  s.port = p.port;
  s.database = p.database;
  s.user = p.user;
  s.password = p.password;
  connection.setSettings(s);
  connection.setRetryPolicy(20, 25);
}

} // namespace testdb
