// The shared master datasets: items and their units and groups, units of measure, contacts with
// their addresses and channels, stock, locations, fixed assets, workstations and the rules of the
// operator list.
#include "dataservices/udm.h"

#include "dataservices/operatorpasswords.h"

#include "ui/prompts.h"

#include <QDateTime>

namespace {

using Dataset = db::Dataset;

// The item as the client stages it: the server carries temp_barang into brg.
const char *const ItemColumns[] = {
    "id",      "idgol",       "kode",      "nama",    "merk",  "golongan", "kelompok",   "jenis",
    "aktif",   "defsatuan",   "deskripsi", "gambar",  "kd",    "kg",       "pembagi",    "qtydos",
    "hdasar",  "stokminimal", "supplier",  "minimal", "stok",  "rak",      "isi",        "beli",
    "jual",    "jual1",       "jual2",     "jual3",   "jual4", "jual5",    "markupbeli", "markup1",
    "markup2", "markup3",     "markup4",   "markup5", "poin"};

// The columns of temp_kontak that contactStaging writes, in this order. Adding a name here adds it
// to both the insert list and the update list.
const char *const ContactColumns[] = {"id",
                                      "kode",
                                      "nama",
                                      "c",
                                      "s",
                                      "p",
                                      "golongan",
                                      "jabatan",
                                      "perusahaan",
                                      "defalamat",
                                      "alamat",
                                      "kota",
                                      "idprovinsi",
                                      "idkabupaten",
                                      "iddesa",
                                      "tipealamat",
                                      "alamat_lama",
                                      "idkecamatan",
                                      "aktif",
                                      "iddevisi",
                                      "prosentase_sales",
                                      "hutang",
                                      "piutang",
                                      "saldo_awal",
                                      "saldo",
                                      "plafon",
                                      "tipe",
                                      "alamat_kirim",
                                      "defkontak",
                                      "tipekontak",
                                      "uraian"};

// Builds the statement for the temp_barang staging row. Each ItemColumns name becomes a column and
// a parameter of the same name after a colon, and every column except id and idgol is also set on
// a duplicate key. With update, oldkode goes first, bound to :Old_kode, and the update part gains
// oldkode=:old_kode right after kode. It then begins kode = :kode, oldkode=:old_kode, nama =
// :nama.
QString itemStaging(bool update) {
  QStringList columns, values, sets;
  if (update) {
    columns << QStringLiteral("oldkode");
    values << QStringLiteral(":Old_kode");
  }
  for (const char *c : ItemColumns) {
    const QString name = QString::fromLatin1(c);
    columns << name;
    values << u':' + name;
    if (name != QLatin1String("id") && name != QLatin1String("idgol")) {
      sets << name + QStringLiteral(" = :") + name;
      if (update && name == QLatin1String("kode"))
        sets << QStringLiteral("oldkode=:old_kode");
    }
  }
  return QStringLiteral("INSERT INTO temp_barang\n  (") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(")\nVALUES\n  (") + values.join(QStringLiteral(", ")) +
         QStringLiteral(")\nON DUPLICATE KEY UPDATE\n  ") + sets.join(QStringLiteral(", "));
}

// Same shape as itemStaging but for temp_kontak and with no old key: all ContactColumns are
// inserted, and all but id are updated on a duplicate key. Every contact list uses this one
// statement for both insert and update.
QString contactStaging() {
  QStringList columns, values, sets;
  for (const char *c : ContactColumns) {
    const QString name = QString::fromLatin1(c);
    columns << name;
    values << u':' + name;
    if (name != QLatin1String("id"))
      sets << name + QStringLiteral(" = :") + name;
  }
  return QStringLiteral("INSERT INTO temp_kontak\n  (") + columns.join(QStringLiteral(", ")) +
         QStringLiteral(")\nVALUES\n  (") + values.join(QStringLiteral(", ")) +
         QStringLiteral(")\non duplicate key update\n  ") + sets.join(QStringLiteral(", "));
}

// stokbuku divides the stock by the unit content and counts a null isi as 1, so stok 24 with isi
// 12 gives 2. label joins the name and code as nama (KODE).
const QString ItemSelect = QStringLiteral("select barang.*, stok / coalesce(isi,1) stokbuku, "
                                          "concat(nama,' (',KODE,')') label from barang");
const QString ContactSelect =
    QStringLiteral("select kontak.*, concat(nama,' (',kode,')') label from kontak");

// Item and contact rows are read back from the server after an insert or update, and again before
// an edit starts.
constexpr auto ReadBackAlways =
    Dataset::RefreshAfterInsert | Dataset::RefreshAfterUpdate | Dataset::RefreshBeforeEdit;

// Treats invalid, null and whitespace-only values as empty; byte arrays are trimmed as bytes. A
// value of 0 reads as "0" and is not empty.
bool isEmptyValue(const QVariant &v) {
  if (!v.isValid() || v.isNull())
    return true;
  if (v.metaType().id() == QMetaType::QByteArray)
    return v.toByteArray().trimmed().isEmpty();
  return v.toString().trimmed().isEmpty();
}

// Sets the field only if this dataset has it; a missing field is skipped without error.
void setIfThere(Dataset &ds, const char *field, const QVariant &value) {
  if (db::Field *f = ds.findField(QString::fromLatin1(field)))
    f->setValue(value);
}

} // namespace

// Every shared dataset runs on the server connection and is owned by this data module.
db::Dataset *TDM::sharedDataset(const QString &name, const QString &sql) {
  return new db::Dataset(&server, name, sql, this);
}

// Connect before open, insert, edit, post and refresh.
void TDM::bindCommonRules(db::Dataset &ds) {
  // SATUAN and LOKASI take these five handlers. BARANG, barangsatuan and the contact lists bind
  // the same events one by one, with their own handlers for some of them.
  ds.beforeOpen.add([this](Dataset &d) { DATAbOpen(d); });
  ds.beforeInsert.add([this](Dataset &d) { DATAbinsert(d); });
  ds.beforeEdit.add([this](Dataset &d) { DATAbEdit(d); });
  ds.beforePost.add([this](Dataset &d) { DATAbpost(d); });
  ds.beforeRefresh.add([this](Dataset &d) { DATAbRefresh(d); });
}

// The order matters: createLookups reads dataset pointers such as BARANG, KONTAK, PEGAWAI and
// VLOKASI, so those datasets must exist before it runs. The dashboard comes last.
void TDM::createSharedDatasets() {
  createMasterDatasets();
  createTransactionLists();
  createAccountLists();
  createRegionTables();
  createLookups();
  createDashboard();
}

void TDM::createMasterDatasets() {
  // Both an insert and an edit end in DATAaEdit.
  auto editorRules = [this](Dataset &ds) {
    ds.afterInsert.add([this](Dataset &d) { DATAaEdit(d); });
    ds.afterEdit.add([this](Dataset &d) { DATAaEdit(d); });
  };
  // A new row's id comes from nextId for the named table, which can differ from the update table:
  // GOLBARANG numbers from BARANGGOLONGAN but writes to brggolongan.
  auto nextIdOf = [this](Dataset &ds, const QString &table) {
    ds.onNewRecord.add(
        [this, table](Dataset &d) { d.setValue(QStringLiteral("id"), nextId(table)); });
  };

  // --- items ---
  BARANG =
      sharedDataset(QStringLiteral("BARANG"), ItemSelect + QStringLiteral("\nwhere aktif = 1"));
  // Inserts and updates go to the temp_barang staging table. A delete goes straight to brg by the
  // old id, and a refresh reads the row back from barang with the same extra columns as the list.
  BARANG->setStatement(Dataset::Statement::Insert, itemStaging(false));
  BARANG->setStatement(Dataset::Statement::Update, itemStaging(true));
  BARANG->setStatement(Dataset::Statement::Delete,
                       QStringLiteral("DELETE FROM brg\nWHERE\n  ID = :Old_ID"));
  BARANG->setStatement(Dataset::Statement::Refresh,
                       ItemSelect + QStringLiteral(" where id = :ID;"));
  BARANG->setRefreshOptions(ReadBackAlways);
  BARANG->beforeOpen.add([this](Dataset &d) { DATAbOpen(d); });
  BARANG->beforeInsert.add([this](Dataset &d) { DATAbinsert(d); });
  // Items replace DATAbEdit and DATAbpost with their own rules, which check rights, drop a staging
  // row and fill in a new id.
  BARANG->beforeEdit.add([this](Dataset &d) { itemBeforeEdit(d); });
  BARANG->beforePost.add([this](Dataset &d) { itemBeforePost(d); });
  BARANG->beforeRefresh.add([this](Dataset &d) { DATAbRefresh(d); });
  editorRules(*BARANG);
  // The staging table named here is the one afterStagedPost clears on a quiet post.
  BARANG->afterPost.add([this](Dataset &d) { afterStagedPost(d, "temp_barang"); });
  // The flag must not outlive a cancelled item (a later edit would skip the editor).
  BARANG->afterCancel.add([this](Dataset &d) { DATAaCancel(d); });
  BARANG->beforeDelete.add([this](Dataset &d) { DATAbdelete(d); });
  BARANG->onNewRecord.add([this](Dataset &d) { itemDefaults(d); });
  // The price columns jual1 to jual5 are relabelled each time the list opens.
  BARANG->afterOpen.add([this](Dataset &d) { priceLevelLabels(d); });

  // The units list is opened per item: its idbarang parameter selects the brgsatuan rows whose id
  // is the item's id.
  barangsatuan = sharedDataset(QStringLiteral("barangsatuan"),
                               QStringLiteral("select * from brgsatuan where id = :idbarang"));
  barangsatuan->setUpdateTable(QStringLiteral("brgsatuan"));
  barangsatuan->beforeOpen.add([this](Dataset &d) { DATAbOpen(d); });
  // Adding a unit to an item that is not saved yet first saves the item.
  barangsatuan->beforeInsert.add([this](Dataset &d) { unitBeforeInsert(d); });
  barangsatuan->beforeEdit.add([this](Dataset &d) { DATAbEdit(d); });
  barangsatuan->beforePost.add([this](Dataset &d) { DATAbpost(d); });
  barangsatuan->beforeRefresh.add([this](Dataset &d) { DATAbRefresh(d); });
  barangsatuan->afterCancel.add([this](Dataset &d) { DATAaCancel(d); });
  // A new unit row takes the current item's id and is active.
  barangsatuan->onNewRecord.add([this](Dataset &d) {
    d.setValue(QStringLiteral("id"), BARANG->value(QStringLiteral("id")));
    d.setValue(QStringLiteral("Aktif"), 1);
  });
  barangsatuan->afterOpen.add([this](Dataset &d) { priceLevelLabels(d); });

  GOLBARANG =
      sharedDataset(QStringLiteral("GOLBARANG"), QStringLiteral("Select * from brggolongan"));
  GOLBARANG->setUpdateTable(QStringLiteral("brggolongan"));
  GOLBARANG->setFilterCaseInsensitive(true);
  editorRules(*GOLBARANG);
  GOLBARANG->afterPost.add([this](Dataset &d) { DATAaPost(d); });
  GOLBARANG->afterCancel.add([this](Dataset &d) { DATAaCancel(d); });
  GOLBARANG->beforeDelete.add([this](Dataset &d) { DATAbdelete(d); });
  nextIdOf(*GOLBARANG, QStringLiteral("BARANGGOLONGAN"));

  SATUAN = sharedDataset(QStringLiteral("SATUAN"), QStringLiteral("select * from satuan"));
  SATUAN->setUpdateTable(QStringLiteral("satuan"));
  // Among these datasets, only the unit table uses optimistic locking.
  SATUAN->setOptimisticLocking(true);
  bindCommonRules(*SATUAN);
  editorRules(*SATUAN);
  SATUAN->afterPost.add([this](Dataset &d) { DATAaPost(d); });
  SATUAN->afterCancel.add([this](Dataset &d) { DATAaDelete(d); });
  SATUAN->beforeDelete.add([this](Dataset &d) { DATAbdeleteEx(d); });
  nextIdOf(*SATUAN, QStringLiteral("SATUAN"));
  openWhenLoaded(*SATUAN);

  // --- contacts ---
  const QString staging = contactStaging();
  // Builds one contact list. An empty where reads all contacts; otherwise the clause follows the
  // select on its own line. byKode makes delete and refresh use KODE, as PEGAWAI, CUSTOMER and
  // SUPPLIER do, while KONTAK uses ID.
  auto contact = [&](const QString &name, const QString &where, bool byKode) {
    Dataset *ds =
        sharedDataset(name, where.isEmpty() ? ContactSelect : ContactSelect + u'\n' + where);
    // Creation step: every contact list writes contacts the way KONTAK does.
    ds->setStatement(Dataset::Statement::Insert, staging);
    ds->setStatement(Dataset::Statement::Update, staging);
    ds->setStatement(Dataset::Statement::Delete,
                     byKode ? QStringLiteral("DELETE FROM KTK\nWHERE\n  KODE = :Old_KODE")
                            : QStringLiteral("DELETE FROM KTK\nWHERE\n  ID = :Old_ID"));
    ds->setStatement(Dataset::Statement::Refresh,
                     ContactSelect + (byKode ? QStringLiteral("\nwhere KODE = :KODE")
                                             : QStringLiteral("\nWHERE ID = :ID")));
    ds->setRefreshOptions(ReadBackAlways);
    ds->setFilterCaseInsensitive(true);
    ds->beforeOpen.add([this](Dataset &d) { DATAbOpen(d); });
    ds->beforeInsert.add([this](Dataset &d) { DATAbinsert(d); });
    ds->beforeEdit.add([this](Dataset &d) { DATAbEditEx(d); });
    // Employees post through DATAbpost; every other contact list posts through DATAbpostEx.
    if (name == QLatin1String("PEGAWAI"))
      ds->beforePost.add([this](Dataset &d) { DATAbpost(d); });
    else
      ds->beforePost.add([this](Dataset &d) { DATAbpostEx(d); });
    ds->beforeRefresh.add([this](Dataset &d) { DATAbRefresh(d); });
    editorRules(*ds);
    // Contacts stage into temp_kontak, so a quiet post clears that table.
    ds->afterPost.add([this](Dataset &d) { afterStagedPost(d, "temp_kontak"); });
    ds->afterCancel.add([this](Dataset &d) { DATAaCancel(d); });
    ds->beforeDelete.add([this](Dataset &d) { DATAbdelete(d); });
    ds->afterDelete.add([this](Dataset &d) { DATAaDelete(d); });
    ds->onNewRecord.add([this](Dataset &d) { contactDefaults(d); });
    return ds;
  };
  KONTAK = contact(QStringLiteral("KONTAK"), QString(), false);
  PEGAWAI = contact(QStringLiteral("PEGAWAI"), QStringLiteral("WHERE P = 1 and aktif = 1;"), true);
  CUSTOMER =
      contact(QStringLiteral("CUSTOMER"), QStringLiteral("WHERE C = 1 and aktif = 1;"), true);
  SUPPLIER =
      contact(QStringLiteral("SUPPLIER"), QStringLiteral("WHERE S = 1 and aktif = 1;"), true);

  // Addresses and contact channels are read per contact through the id parameter, which also fills
  // idkontak in new rows.
  kontakalamat = sharedDataset(QStringLiteral("kontakalamat"),
                               QStringLiteral("select * from ktkalamat where idkontak = :id"));
  kontakalamat->setUpdateTable(QStringLiteral("ktkalamat"));
  kontakperson = sharedDataset(QStringLiteral("kontakperson"),
                               QStringLiteral("select * from ktkkontak where idkontak = :id"));
  kontakperson->setUpdateTable(QStringLiteral("ktkkontak"));
  // Each list numbers from its own table: several rows of one contact are saved one after the
  // other, so every new row needs a number its table does not hold yet.
  for (const auto &[list, table] :
       {std::pair{kontakalamat, "ktkalamat"}, std::pair{kontakperson, "ktkkontak"}})
    list->onNewRecord.add([this, table](Dataset &d) {
      d.setValue(QStringLiteral("id"), nextId(QString::fromLatin1(table)));
      d.setValue(QStringLiteral("idkontak"), d.param(QStringLiteral("id")));
    });

  // --- stock, locations, assets, workstations ---
  stok = sharedDataset(QStringLiteral("stok"), QStringLiteral("select * from stok"));
  stok->beforeRefresh.add(
      [this](Dataset &) { showStatus(QStringLiteral("Merefresh Keseluruhan Stok Barang")); });
  stok->afterRefresh.add([this](Dataset &) {
    // The time follows the text directly, with no space between them.
    showStatus(QStringLiteral("Stok Update") +
               QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")));
  });

  LOKASI = sharedDataset(QStringLiteral("LOKASI"), QStringLiteral("Select * from lokasi"));
  LOKASI->setUpdateTable(QStringLiteral("lokasi"));
  LOKASI->setFilterCaseInsensitive(true);
  bindCommonRules(*LOKASI);
  editorRules(*LOKASI);
  LOKASI->afterPost.add([this](Dataset &d) { DATAaPost(d); });
  LOKASI->afterCancel.add([this](Dataset &d) { DATAaCancel(d); });
  LOKASI->beforeDelete.add([this](Dataset &d) { DATAbdelete(d); });
  LOKASI->afterDelete.add([this](Dataset &d) { DATAaDelete(d); });
  nextIdOf(*LOKASI, QStringLiteral("LOKASI"));

  // The active locations carry only the delete rule.
  VLOKASI = sharedDataset(QStringLiteral("VLOKASI"),
                          QStringLiteral("Select * from lokasi where AKTIF = 1;"));
  VLOKASI->beforeDelete.add([this](Dataset &d) { DATAbdelete(d); });
  // The active locations every ticket chooses from follow each change of the location list.
  auto activeLocationsAgain = [this](Dataset &) {
    // A closed list is left alone and reads the change when it next opens.
    if (VLOKASI->isActive())
      VLOKASI->refresh();
  };
  LOKASI->afterPost.add(activeLocationsAgain);
  LOKASI->afterDelete.add(activeLocationsAgain);

  HARTA = sharedDataset(QStringLiteral("HARTA"), QStringLiteral("Select * from harta"));
  HARTA->setUpdateTable(QStringLiteral("harta"));
  editorRules(*HARTA);
  HARTA->afterPost.add([this](Dataset &d) { DATAaPost(d); });
  HARTA->afterCancel.add([this](Dataset &d) { DATAaCancel(d); });
  HARTA->beforeDelete.add([this](Dataset &d) { DATAbdelete(d); });
  HARTA->afterDelete.add([this](Dataset &d) { DATAaDelete(d); });
  nextIdOf(*HARTA, QStringLiteral("HARTA"));

  // The workstation page of the editor names this computer's row, so the list writes.
  KLIEN = sharedDataset(QStringLiteral("KLIEN"), QStringLiteral("Select * from klien"));
  // KLIEN writes to klien and numbers new rows from nextId; it has none of the common rules.
  KLIEN->setUpdateTable(QStringLiteral("klien"));
  nextIdOf(*KLIEN, QStringLiteral("KLIEN"));

  // --- operators ---
  DATALOGIN.beforeInsert.add([this](Dataset &d) { operatorGuard(d); });
  DATALOGIN.beforeEdit.add([this](Dataset &d) { operatorGuard(d); });
  DATALOGIN.beforeDelete.add([this](Dataset &d) { operatorGuard(d); });
  // The password rule runs on every post of the operator list, after operatorGuard has let the
  // insert or edit start.
  DATALOGIN.beforePost.add([this](Dataset &d) { operatorPassword(d); });
  // A deletion goes to the server at once, unless a window holds the list's changes until it
  // saves them (tag 2, the operator page of the master data editor).
  DATALOGIN.afterDelete.add([](Dataset &d) {
    // Tag 2 keeps the deletion cached until that window applies its updates; any other tag sends
    // it at once.
    if (d.tag() != 2)
      d.applyUpdates();
  });
}

// --- rules ---------------------------------------------------------------------------------------

void TDM::deleteStagingRow(const char *stagingTable, const QVariant &id) {
  // The staging table name is spliced into the statement text, while the id is bound as a
  // parameter. The command runs at once, outside any dataset.
  db::Command staging(
      &server, QStringLiteral("staging"),
      QStringLiteral("delete from %1 where id = :id").arg(QLatin1String(stagingTable)));
  staging.setParam(QStringLiteral("id"), id);
  staging.execute();
}

// The post follow-up; a quiet post (a window saving the row itself) skips it, but its staging
// row goes all the same: no staging row outlives a post.
void TDM::afterStagedPost(db::Dataset &ds, const char *stagingTable) {
  // A non-zero tag marks a quiet post. DATAaPost is called either way, and only a quiet post
  // deletes the staging row here; unitBeforeInsert, for one, posts the item with tag 1.
  const bool quiet = ds.tag() != 0;
  DATAaPost(ds);
  if (quiet)
    deleteStagingRow(stagingTable, ds.value(QStringLiteral("id")));
}

void TDM::itemDefaults(db::Dataset &ds) {
  // New items start active with a content of 1. They take the group of the current GOLBARANG row
  // when that list is open, and no group otherwise.
  ds.setValue(QStringLiteral("AKTIF"), 1);
  ds.setValue(QStringLiteral("isi"), 1);
  ds.setValue(QStringLiteral("idgol"),
              GOLBARANG->isActive() ? GOLBARANG->value(QStringLiteral("id")) : QVariant());
}

void TDM::itemBeforeEdit(db::Dataset &ds) {
  // The connection is restored first. Only developers and SP role users may edit; anyone else sees
  // a message, and the Abort cancels the edit.
  server.connectUntilConnected();
  if (!isDeveloper() && !isRoleSP()) {
    ui::showMessage(QStringLiteral("User tidak tercatat untuk hak akses data ini"));
    throw db::Abort();
  }
  deleteStagingRow("temp_barang", ds.value(QStringLiteral("id"))); // a leftover of an earlier save
}

// An empty id (null, invalid or blank) gets a new item id, while an id of 0 is kept. The staging
// row for the id is then dropped, so the staging insert that follows starts with no row for that
// id.
void TDM::itemBeforePost(db::Dataset &ds) {
  server.connectUntilConnected();
  if (isEmptyValue(ds.value(QStringLiteral("id"))))
    ds.setValue(QStringLiteral("id"), nextItemId());
  deleteStagingRow("temp_barang", ds.value(QStringLiteral("id")));
}

// Acts only while the item itself is still being inserted; when the item already exists, the unit
// is added straight away. The user must agree to save the item first, or the Abort cancels the new
// unit.
void TDM::unitBeforeInsert(db::Dataset &units) {
  server.connectUntilConnected();
  if (BARANG->state() != db::Dataset::State::Insert)
    return;
  if (!ui::confirm(QStringLiteral(
          "Untuk Menambahkan Satuan, Data Harus disimpan terlebih dahulu..., Lanjutkan?")))
    throw db::Abort();
  BARANG->setTag(1); // saved here, not through the editor
  // Tag 1 makes afterStagedPost treat this post as quiet. If the post or the edit throws, the tag
  // goes back to 0 before the error is passed on.
  try {
    BARANG->post();
    BARANG->edit(); // takes the flag back
  } catch (...) {
    BARANG->setTag(0);
    throw;
  }
  // The units of the item just saved (it had no id while it was new).
  units.setParam(QStringLiteral("idbarang"), BARANG->value(QStringLiteral("id")));
  // The refresh reads the units again, with the saved item's id as the parameter.
  units.refresh();
}

// TIPE takes the list's name. KONTAK marks a new contact as customer, supplier and employee, while
// each other list marks only its own flag: a new SUPPLIER row gets TIPE SUPPLIER and s set, with c
// and p untouched. The id comes from nextId for ktk, and AKTIF and TAMPIL are set only where the
// list has them.
void TDM::contactDefaults(db::Dataset &ds) {
  const QString name = ds.name();
  ds.setValue(QStringLiteral("TIPE"), name);
  const bool all = name == QLatin1String("KONTAK");
  if (all || name == QLatin1String("CUSTOMER"))
    ds.setValue(QStringLiteral("c"), true);
  if (all || name == QLatin1String("SUPPLIER"))
    ds.setValue(QStringLiteral("s"), true);
  if (all || name == QLatin1String("PEGAWAI"))
    ds.setValue(QStringLiteral("p"), true);
  ds.setValue(QStringLiteral("id"), nextId(QStringLiteral("ktk")));
  followContactLists(ds);
  setIfThere(ds, "AKTIF", 1);
  setIfThere(ds, "TAMPIL", 1);
}

// Developers and SP role users pass. Everyone else gets a message, and the Abort stops the insert,
// edit or delete.
void TDM::operatorGuard(db::Dataset &) {
  if (isDeveloper() || isRoleSP())
    return;
  ui::showMessage(QStringLiteral("Operator tidak dijinkan menambah dan menghapus data ini"));
  throw db::Abort();
}

// A new operator needs a password (written as typed: the server enciphers it).
void TDM::operatorPassword(db::Dataset &ds) {
  operators::requirePassword(ds);
}

// Relabels whichever of jual1 to jual5 the dataset has, using priceLevelName for that level;
// missing fields are skipped.
void TDM::priceLevelLabels(db::Dataset &ds) {
  for (int level = 1; level <= 5; ++level)
    if (db::Field *f = ds.findField(QStringLiteral("jual%1").arg(level)))
      f->setDisplayLabel(priceLevelName(level));
}
