#include "listfixture.h"

#include "common/inifile.h"
#include "ui/gridlayout.h"
#include "ui/statusline.h"

#include <QFile>
#include <QLocale>

void ListFixture::start(bool demo, const QString &operatorName, const QString &type, bool fresh) {
  editorCalls.clear();
  windowCalls.clear();
  editorSaves = false;
  if (dm && (fresh || demo != m_demo))
    stop();
  if (!dm) {
    QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    m_demo = demo;
    params = demo ? testdb::freshDemo() : testdb::fresh();
    if (!demo)
      testdb::admin(params, QStringLiteral(
          "insert into operator (namauser, katakunci, tipe, ad) values ('SITI', 'siti123', 'Administrator', 1);"
          "update operator_key set kunci = 'SETTING' where id = 'setting';"
          "update operator_key set kunci = 'HAPUS' where id = 'hapus';"));
    dm = std::make_unique<TDM>();
    db::ConnectionSettings s = dm->server.settings();
    s.host = params.host;
    s.port = params.port;
    s.database = params.database;
    dm->server.setSettings(s);
    dm->server.setRetryPolicy(20, 25); // a test never waits for ever
    dm->EPC = QStringLiteral("K01");
    ensureSharedLists();
    dm->registerEditor([this](db::Dataset &ds) {
      const char *state = ds.state() == db::Dataset::State::Insert ? "insert"
                          : ds.state() == db::Dataset::State::Edit ? "edit"
                                                                   : "browse";
      const QVariant id = ds.value(QStringLiteral("id"));
      editorCalls << ds.name() + u' ' + QLatin1String(state) + u' ' +
                         (id.isNull() ? QStringLiteral("null") : id.toString());
      return editorSaves;
    });
  }
  login(operatorName, type);
}

void ListFixture::login(const QString &operatorName, const QString &type) {
  ui::StatusLine::instance().reset();
  ui::StatusLine::instance().setText(1, operatorName);
  ui::StatusLine::instance().setText(2, type);
  dm->DOPERATOR.close();
  dm->DOPERATOR.setParam(QStringLiteral("OPR"), operatorName);
  // Lists that depend on the operator are read again for the new one.
  if (db::Dataset *own = dm->dataset(QStringLiteral("REKKASOPR")))
    own->close();
}

void ListFixture::registerWindow(const QString &code) {
  dm->registerTransactionWindow(code, [this](const QString &c, const QVariant &number) {
    windowCalls << c + u' ' + (number.isNull() ? QStringLiteral("null") : number.toString());
  });
}

db::Dataset &ListFixture::shared(const QString &name) const {
  db::Dataset *ds = dm->dataset(name);
  if (!ds)
    qFatal("the data module has no dataset %s", qPrintable(name));
  return *ds;
}

void ListFixture::stop() {
  dm.reset();
  editorCalls.clear();
  windowCalls.clear();
}

// The shared lists the windows read, as the data module declares them; a data module that
// already has one keeps its own.
void ListFixture::ensureSharedLists() {
  TDM *m = dm.get();
  const auto make = [m](const char *name, const char *sql) -> db::Dataset * {
    const QString n = QString::fromLatin1(name);
    if (m->dataset(n))
      return nullptr;
    auto *ds = new db::Dataset(&m->server, n, QString::fromLatin1(sql), m);
    ds->beforeOpen.add([m](db::Dataset &d) { m->DATAbOpen(d); });
    return ds;
  };
  if (db::Dataset *ds = make("BARANG", "select barang.*, stok / coalesce(isi,1) stokbuku, "
                                       "concat(nama,' (',KODE,')') label from barang\nwhere aktif = 1")) {
    ds->setUpdateTable(QStringLiteral("brg"), {QStringLiteral("id")});
    ds->afterInsert.add([m](db::Dataset &d) { m->DATAaEdit(d); });
    ds->afterEdit.add([m](db::Dataset &d) { m->DATAaEdit(d); });
    ds->afterCancel.add([m](db::Dataset &d) { m->DATAaCancel(d); });
    ds->beforeDelete.add([m](db::Dataset &d) { m->DATAbdelete(d); });
  }
  make("KONTAK", "select kontak.*, concat(nama,' (',kode,')') label from kontak");
  make("PEGAWAI", "select kontak.*, concat(nama,' (',kode,')') label from kontak\nwhere P = 1 and aktif = 1");
  make("VLOKASI", "Select * from lokasi where AKTIF = 1;");
  make("SATUAN", "select * from satuan");
  make("REKENING", "Select rekening.* from rekening order by kode");
  make("REKKAS", "Select * from rekening where NOSUBKLASIFIKASI>=110 and NOSUBKLASIFIKASI<130 order by kode");
  if (db::Dataset *ds = make("REKKASOPR",
                             "select rekening.* from rekening inner join (select distinct norek, namauser "
                             "from rekeningakses where akses = 1) a on a.norek = rekening.kode "
                             "where a.namauser = :OPR order by kode"))
    ds->beforeOpen.add([m](db::Dataset &d) { d.setParam(QStringLiteral("OPR"), m->currentUserName()); });
  const char *lists[][2] = {
      {"PJ", "select id, notrans, idlokasi, lokasi, idkontak, kontak, idpegawai, pegawai, idpengirim, "
             "pengirim, tanggal, keterangan, nilai, diskon, nilaitotal total, bayar, kredit, potongnota, "
             "pembayaran, saldo , tempo, poin, operator from transaksi where kdtrans = :kode and "
             "cast(tanggal as date) >= :tgl1 and cast(tanggal as date) <= :tgl2"},
      {"PB", "select id, notrans, kdtrans, nobukti, tanggal, nilai, nilaitotal, bayar, kredit, kontak "
             "from transaksi where kdtrans = :kode and cast(tanggal as date) >= :tgl1 and "
             "cast(tanggal as date) <= :tgl2"}};
  for (const auto &l : lists)
    if (db::Dataset *ds = make(l[0], l[1])) {
      ds->setParam(QStringLiteral("KODE"), QString::fromLatin1(l[0]));
      ds->setStatement(db::Dataset::Statement::Delete, QStringLiteral("delete from tr where id = :OLD_ID;"));
      ds->beforeDelete.add([m](db::Dataset &d) { m->DATAbdelete(d); });
      ds->afterInsert.add([m](db::Dataset &d) { m->TRAfterInsert(d); });
      ds->afterEdit.add([m](db::Dataset &d) { m->TRAfterEdit(d); });
    }
}

void removeListFiles(const QString &listName) {
  const QString prn = appDir() + QStringLiteral("Grids/") + listName + QStringLiteral(".prn");
  for (const QString &f : {ui::gridLayoutFile(listName), ui::gridPropertiesFile(listName), prn})
    QFile::remove(f);
}
