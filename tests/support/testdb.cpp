#include "testdb.h"

#include "db/connection.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstdio>
#include <cstdlib>

namespace testdb {
namespace {

[[noreturn]] void fail(const QString &why) {
  std::fprintf(stderr, "test database: %s\n", qPrintable(why));
  std::exit(2);
}

QString runClient(const Params &p, const QString &database, const QString &input,
                  bool asAdmin = true) {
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
  proc.write(input.toUtf8());
  proc.closeWriteChannel();
  proc.waitForFinished(-1);
  if (proc.exitStatus() != QProcess::NormalExit || proc.exitCode() != 0)
    fail(QStringLiteral("mariadb client failed: ") +
         QString::fromUtf8(proc.readAllStandardError()));
  return QString::fromUtf8(proc.readAllStandardOutput());
}

} // namespace

bool available() {
  return qEnvironmentVariableIsSet("TOKORIA_TEST_SOCKET");
}

Params server() {
  if (!available())
    fail(QStringLiteral("no test server: run the tests through scripts/test"));
  Params p;
  p.socket = qEnvironmentVariable("TOKORIA_TEST_SOCKET");
  p.port = qEnvironmentVariableIntValue("TOKORIA_TEST_PORT");
  return p;
}

static Params copyTemplate(const char *templateVariable, const QString &suffix) {
  Params p = server();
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
  return p;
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
  db::ConnectionSettings s = connection.settings();
  s.host = p.host;
  s.port = p.port;
  s.database = p.database;
  connection.setSettings(s);
  connection.setRetryPolicy(20, 25);
}

} // namespace testdb
