#include "dmfixture.h"

#include "ui/statusline.h"

void DmFixture::start(const QString &operatorName, const QString &type) {
  params = testdb::fresh();
  // Three operators with their roles, and supervisor codes the tests know (the server enciphers
  // what the client writes in plain text).
  testdb::admin(params, QStringLiteral(R"(
insert into operator (namauser, tipe, ad, mk, pd, sp) values
  ('budi', 'Administrator', 1, 0, 0, 0), ('sari', 'Supervisor', 0, 0, 0, 1), ('o''neil', 'Kasir', 0, 1, 0, 0);
update operator_key set kunci = 'atur123' where id = 'setting';
update operator_key set kunci = 'hapus456' where id = 'hapus';
)"));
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
  ui::StatusLine::instance().reset();
  ui::StatusLine::instance().setText(1, operatorName);
  ui::StatusLine::instance().setText(2, type);
  dm->DOPERATOR.close();
  dm->DOPERATOR.setParam(QStringLiteral("OPR"), operatorName);
}
