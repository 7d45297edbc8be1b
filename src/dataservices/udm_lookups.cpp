// Shared pick lists: the item attribute lists of the item editor, and the list of datasets the
// master-data step prepares.
#include "dataservices/udm.h"

namespace {
// Clears the list, then takes the rows of the statement in their order.
void fillFrom(TDM &dm, QStringList &list, const QString &sql) {
  list.clear();
  dm.bantu.close();
  dm.bantu.setSql(sql);
  dm.bantu.open();
  for (int r = 0; r < dm.bantu.rowCount(); ++r)
    list << dm.bantu.valueAt(r, 0).toString();
  dm.bantu.close();
}
} // namespace

void TDM::fillItemAttributeLists() {
  showStatus(QStringLiteral("Menyiapkan data Kota")); // the list of towns is not filled
  showStatus(QStringLiteral("Menyiapkan data Jenis Barang"));
  fillFrom(*this, ExJenis, QStringLiteral("select distinct Jenis from barang where Jenis <> ''"));
  showStatus(QStringLiteral("Menyiapkan data Kelompok Barang"));
  fillFrom(*this, ExKelompok, QStringLiteral("select distinct kelompok from barang where kelompok <> ''"));
  showStatus(QStringLiteral("Menyiapkan data Golongan Barang"));
  fillFrom(*this, ExGolongan, QStringLiteral("select distinct Golongan from barang where Golongan <> ''"));
  showStatus(QStringLiteral("Menyiapkan data Merk Barang"));
  fillFrom(*this, ExMerk2, QStringLiteral("select distinct Merk from barang where Merk <> ''"));
}

QList<db::Dataset *> TDM::masterDataPreparationOrder() const {
  return {MPROVINSI, MKABUPATEN, MKECAMATAN, MDESA,   MDESAALL,  DATAKODE,   GOLBARANG, barangsatuan,
          SATUAN,    BARANG,     stok,       LOKASI,  VLOKASI,   REKENING,   REKKAS,    REKKASOPR,
          REKHUTANG, REKPIUTANG, KONTAK,     PEGAWAI, SUPPLIER,  CUSTOMER};
}
