#include "dmfixture.h"

#include "ui/statusline.h"

void DmFixture::start(const QString &operatorName, const QString &type) {
  params = testdb::fresh();
  // The tables of the data module's core, as far as the rules read them.
  testdb::admin(params, QStringLiteral(R"(
create table if not exists operator (id int auto_increment primary key, namauser varchar(40) not null unique,
  tipe varchar(40), katakunci varchar(200), AD int default 0, MK int default 0, PD int default 0, SP int default 0);
create table if not exists operator_key (id varchar(20) primary key, kunci varbinary(200));
create table if not exists harga (id int primary key, KODE varchar(10), NAMA varchar(40));
create table if not exists temptrans (notrans varchar(30) primary key, kdtrans varchar(2), oleh varchar(20));
create table if not exists brg (id int primary key, kode varchar(30));
create table if not exists temp_barang (id int primary key, kode varchar(30));
create table if not exists ktk (id int primary key, kode varchar(30));
create table if not exists temp_kontak (id int primary key, kode varchar(30));
delete from operator; delete from operator_key; delete from harga; delete from temptrans;
insert into operator (namauser, tipe, AD, MK, PD, SP) values
  ('budi', 'Administrator', 1, 0, 0, 0), ('sari', 'Supervisor', 0, 0, 0, 1), ('o''neil', 'Kasir', 0, 1, 0, 0);
insert into operator_key values
  ('setting', aes_encrypt('atur123', unhex(sha2('qarvelt',512)))),
  ('hapus', aes_encrypt('hapus456', unhex(sha2('qarvelt',512))));
insert into harga values (1,'JUAL1','Eceran'),(2,'JUAL2','Grosir'),(3,'JUAL3','Partai'),(4,'BELI','Beli');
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
