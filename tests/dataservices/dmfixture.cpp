/*
 * Builds a data module over a private test database for each test class. start seeds three
 * operators and two supervisor codes through the admin connection, while startDemo uses a copy of
 * the demo data without seeding. Both then call createModule, which points a new TDM's server
 * settings at that database, and login, which records the operator on the status line and in
 * DOPERATOR's parameter. The module is left unconnected until a test needs it. writeFiles and
 * columnValues are small helpers the tests share.
 */
#include "dmfixture.h"

#include "ui/statusline.h"

#include <QDir>
#include <QFile>

void DmFixture::start(const QString &operatorName, const QString &type) {
  // Each call makes a new database, and createModule reads its host, port and name from params.
  params = testdb::fresh();
  // Three operators with their roles, and supervisor codes the tests know (the server enciphers
  // what the client writes in plain text).
  testdb::admin(params, QStringLiteral(R"(
insert into operator (namauser, tipe, ad, mk, pd, sp) values
  ('budi', 'Administrator', 1, 0, 0, 0), ('sari', 'Supervisor', 0, 0, 0, 1), ('o''neil', 'Kasir', 0, 1, 0, 0);
update operator_key set kunci = 'atur123' where id = 'setting';
update operator_key set kunci = 'hapus456' where id = 'hapus';
)"));
  createModule(operatorName, type);
}

void DmFixture::startDemo(const QString &operatorName, const QString &type) {
  params = testdb::freshDemo();
  createModule(operatorName, type);
}

void DmFixture::createModule(const QString &operatorName, const QString &type) {
  dm = std::make_unique<TDM>();
  db::ConnectionSettings s = dm->server.settings();
  s.host = params.host;
  s.port = params.port;
  s.database = params.database;
  dm->server.setSettings(s);
  dm->server.setRetryPolicy(20, 25); // a test never waits for ever
  login(operatorName, type);
}

void DmFixture::login(const QString &operatorName, const QString &type) {
  // Reset first, so panels from an earlier login do not linger.
  ui::StatusLine::instance().reset();
  ui::StatusLine::instance().setText(1, operatorName);
  ui::StatusLine::instance().setText(2, type);
  // DOPERATOR is closed before its parameter changes, so the next open reads the new operator.
  dm->DOPERATOR.close();
  dm->DOPERATOR.setParam(QStringLiteral("OPR"), operatorName);
}

void writeFiles(const QString &folder, std::initializer_list<std::pair<const char *, QByteArray>> files) {
  QDir().mkpath(folder);
  for (const auto &[name, text] : files) {
    QFile f(QDir(folder).filePath(QLatin1String(name)));
    // A short write counts as a failure just like a failed open, and qFatal stops the whole test
    // run.
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
      qFatal("cannot write %s", qPrintable(f.fileName()));
  }
}

QStringList columnValues(const db::Dataset &ds, const char *field) {
  QStringList values;
  // The column index is looked up once; the loop then reads that column from every row.
  const int c = ds.field(QString::fromLatin1(field)).index();
  for (int r = 0; r < ds.rowCount(); ++r)
    values << ds.valueAt(r, c).toString();
  return values;
}
