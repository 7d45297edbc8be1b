// Shared pick lists: the list views and lookups every window picks items, contacts, accounts,
// locations, units and regions from, the other shared edit kinds, the item attribute lists of the
// item editor, and the list of datasets the master-data step prepares.
#include "dataservices/udm.h"

#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/lookupedit.h"
#include "ui/wordfilter.h"

namespace {

using ui::ColumnFlags;
using ui::GridView;

// The columns of a list view: field, caption (empty: the field's label), flags.
struct Col {
  // field names the dataset field. A null caption passes an empty caption to addColumn, and flags
  // default to none.
  const char *field;
  const char *caption = nullptr;
  ColumnFlags flags = {};
};

// Builds a read-only list view over dataset, owned by owner with no parent widget, and adds the
// columns in the given order.
GridView *listView(QObject *owner, const char *name, db::Dataset *dataset, std::initializer_list<Col> columns) {
  auto *view = new GridView(QString::fromLatin1(name), nullptr, owner);
  view->setDataset(dataset);
  view->setEditingAllowed(false);
  for (const Col &c : columns)
    view->addColumn(QString::fromLatin1(c.field), c.caption ? QString::fromLatin1(c.caption) : QString(), c.flags);
  return view;
}

// Gives a view's column an edit kind. The field must be one of the view's columns, since the
// column found is used without a check.
void useKind(GridView *view, const char *field, ui::EditProperties *kind) {
  view->columnByFieldName(QString::fromLatin1(field))->setProperties(kind);
}

// Clears the list, then takes the rows of the statement in their order.
void fillFrom(TDM &dm, ui::ComboListProperties &list, const QString &sql) {
  // The helper dataset bantu is closed before its statement changes and closed again at the end,
  // so it never stays open with this statement. Only the first column of each row becomes an item.
  list.clearItems();
  dm.bantu.close();
  dm.bantu.setSql(sql);
  dm.bantu.open();
  for (int r = 0; r < dm.bantu.rowCount(); ++r)
    list.addItem(dm.bantu.valueAt(r, 0).toString());
  dm.bantu.close();
}

} // namespace

void TDM::createLookups() {
  // The repository is owned by this data module. Every edit kind below is added to it, and the
  // kind returned by add is kept in a member.
  Repository = new ui::EditRepository(this);
  Repository->setObjectName(QStringLiteral("Repository"));
  auto &repo = *Repository;

  // --- edit kinds the list views use as well ---
  ExCalc = repo.add(new ui::NumberProperties(QStringLiteral("ExCalc"), QStringLiteral("#,.##")));
  ExCalcBulat = repo.add(new ui::NumberProperties(QStringLiteral("ExCalcBulat"), QStringLiteral("#,.")));
  ExCek = repo.add(new ui::CheckProperties(QStringLiteral("ExCek")));
  ExMemo = repo.add(new ui::MemoProperties(QStringLiteral("ExMemo")));
  ExDate = repo.add(new ui::DateProperties(QStringLiteral("ExDate"), QStringLiteral("dd/MM/yy")));
  ExDatetime = repo.add(new ui::DateProperties(QStringLiteral("ExDatetime"), QStringLiteral("dd/MM/yyyy HH:mm")));
  ExRataKanan = repo.add(new ui::TextProperties(QStringLiteral("ExRataKanan")));
  ExRataKanan->setAlignment(Qt::AlignRight);
  ExTipeAlamat = repo.add(new ui::ImageComboProperties(
      QStringLiteral("ExTipeAlamat"),
      {{1, QStringLiteral("Alamat Rumah")}, {2, QStringLiteral("Alamat Penagihan")}, {3, QStringLiteral("Kantor")}}));
  ExTipeKontakPerson = repo.add(new ui::ImageComboProperties(
      QStringLiteral("ExTipeKontakPerson"),
      {{1, QStringLiteral("Hanphone")}, {2, QStringLiteral("Telp Rumah")}, {3, QStringLiteral("Telp Kantor")},
       {4, QStringLiteral("Fax")}, {5, QStringLiteral("Email")}, {6, QStringLiteral("Whatsap")},
       {7, QStringLiteral("Facebook")}, {8, QStringLiteral("Website")}, {9, QStringLiteral("Instagram")}}));

  // --- plain lists ---
  auto plain = [&repo](const char *name, db::Dataset *list, const char *key, const char *shown) {
    // A plain lookup stores the key field of the chosen row of list and shows the one named
    // display field.
    return repo.add(new ui::LookupProperties(QString::fromLatin1(name), list, QString::fromLatin1(key),
                                             {QString::fromLatin1(shown)}));
  };
  ExLokasi = plain("ExLokasi", VLOKASI, "ID", "KODE");
  // HARGA is passed by address, while the other lists are already pointers.
  ExHarga = plain("ExHarga", &HARGA, "KODE", "NAMA");
  ExSatuan = plain("ExSatuan", SATUAN, "ID", "SATUAN");
  ExGOLBARANG = plain("ExGOLBARANG", GOLBARANG, "ID", "NAMA");
  ExRekHutang = plain("ExRekHutang", REKHUTANG, "kode", "alias");
  ExRekPiutang = plain("ExRekPiutang", REKPIUTANG, "kode", "alias");
  Exreklabel = plain("Exreklabel", REKENING, "kode", "alias");
  Exrekpersediaancb = plain("Exrekpersediaancb", REKPERSEDIAAN, "KODE", "ALIAS");
  ExBarangLabel = plain("ExBarangLabel", BARANG, "id", "label");
  // Of the plain lookups, only this one and the four region lookups below are sorted.
  ExBarangLabel->setSorted(true);
  ExProvinsi = plain("ExProvinsi", MPROVINSI, "ID", "PROVINSI");
  ExKabupaten = plain("ExKabupaten", MKABUPATEN, "ID", "KABUPATEN");
  ExKecamatan = plain("ExKecamatan", MKECAMATAN, "ID", "KECAMATAN");
  ExDesa = plain("ExDesa", MDESA, "IDDESA", "DESA");
  // The second set of region lookups reads from the lowercase datasets provinsi to desa, with
  // lowercase key and display fields.
  ExProvinsiEx = plain("ExProvinsiEx", provinsi, "id", "provinsi");
  ExKabupatenEx = plain("ExKabupatenEx", kabupaten, "id", "kabupaten");
  ExKecamatanEx = plain("ExKecamatanEx", kecamatan, "id", "kecamatan");
  ExDesaEx = plain("ExDesaEx", desa, "id", "desa");
  for (ui::LookupProperties *cascade : {ExProvinsiEx, ExKabupatenEx, ExKecamatanEx, ExDesaEx})
    cascade->setSorted(true);
  // Reads MDESAALL keyed by IDDESA, like GDESA below, but as a plain list showing LABEL.
  ExDesaAll2 = plain("ExDesaAll2", MDESAALL, "IDDESA", "LABEL");

  // --- list views ---
  using ui::Hidden;
  using ui::NotSearched;
  // id is kept as a hidden column; the item lookups below key on it.
  GBarang = listView(this, "GBarang", BARANG,
                     {{"id", nullptr, Hidden}, {"kode", "Kode"}, {"nama", "Nama"}, {"golongan", "Golongan"},
                      {"kelompok", "Kelompok"}, {"jenis", "Jenis"}, {"merk", "Merk"}, {"satuan", "Satuan"},
                      {"isi", "Isi"}, {"stok", "Stok"}, {"poin", "Poin"}, {"aktif", "Aktif"},
                      {"qtydos", "Dos"}, {"rak", "Rak"}});
  useKind(GBarang, "aktif", ExCek);
  GPegawai = listView(this, "GPegawai", PEGAWAI,
                      {{"KODE", "Kode"}, {"NAMA", "Nama"}, {"JABATAN", "Jabatan"}, {"LABEL", "Label", Hidden}});
  GSupplier = listView(this, "GSupplier", SUPPLIER,
                       {{"KODE", "Kode"}, {"NAMA", "Nama"}, {"PERUSAHAAN", "Perusahaan"}, {"AKTIF", "Aktif"},
                        {"LABEL", "Label", Hidden}});
  GKontak = listView(this, "GKontak", KONTAK, {{"KODE"}, {"NAMA"}, {"LABEL", nullptr, Hidden}, {"alamat"}, {"kota"}});
  // Four account lists share these columns, with V visible as a check box. GRek uses its own set,
  // with V hidden as well.
  const std::initializer_list<Col> accountColumns{{"KODE"}, {"AKUN"}, {"V"}, {"ALIAS", nullptr, Hidden}};
  GRek = listView(this, "GRek", REKENING, {{"KODE"}, {"AKUN"}, {"V", nullptr, Hidden}, {"ALIAS", nullptr, Hidden}});
  GRekKas = listView(this, "GRekKas", REKKAS, accountColumns);
  GRekPiutang = listView(this, "GRekPiutang", REKPIUTANG, accountColumns);
  GRekHutang = listView(this, "GRekHutang", REKHUTANG, accountColumns);
  GRekPersediaan = listView(this, "GRekPersediaan", REKPERSEDIAAN, accountColumns);
  for (GridView *accounts : {GRekKas, GRekPiutang, GRekHutang, GRekPersediaan})
    useKind(accounts, "V", ExCek);
  // A list with every column hidden could not be picked from: the operator's cash accounts show
  // their code and name like the other account lists.
  GRekKasOpr = listView(this, "GRekKasOpr", REKKASOPR,
                        {{"KODE"}, {"AKUN"}, {"V", nullptr, Hidden}, {"ALIAS", nullptr, Hidden}});
  // Only LABEL and IDDESA are shown, and IDDESA is marked NotSearched. The region ids and names
  // stay as hidden columns.
  GDESA = listView(this, "GDESA", MDESAALL,
                   {{"LABEL"}, {"IDDESA", nullptr, NotSearched}, {"idprovinsi", nullptr, Hidden},
                    {"idkabupaten", nullptr, Hidden}, {"idkecamatan", nullptr, Hidden}, {"id", nullptr, Hidden},
                    {"provinsi", nullptr, Hidden}, {"kabupaten", nullptr, Hidden}, {"kecamatan", nullptr, Hidden},
                    {"desa", nullptr, Hidden}});

  // --- lookups with a list view ---
  auto grid = [&repo](const char *name, GridView *view, const char *key, const char *shown) {
    // Every grid lookup stores key from its view's dataset, shows the shown field, and has a
    // sizeable popup until set otherwise.
    auto *lookup = repo.add(new ui::GridLookupProperties(QString::fromLatin1(name), view, QString::fromLatin1(key),
                                                         QString::fromLatin1(shown)));
    lookup->setPopupSizeable(true);
    return lookup;
  };
  // Widens a popup to 1000 by 500. sizeable defaults to true; passing false fixes the size, as
  // ExKontakKode does.
  auto wide = [](ui::GridLookupProperties *lookup, bool sizeable = true) {
    lookup->setPopupSize(1000, 500);
    lookup->setPopupSizeable(sizeable);
    return lookup;
  };
  // Three lookups over one view: each stores ID, and only the shown field differs (NAMA, KODE or
  // LABEL).
  ExPegNama = wide(grid("ExPegNama", GPegawai, "ID", "NAMA"));
  ExPegKode = wide(grid("ExPegKode", GPegawai, "ID", "KODE"));
  ExPegawaiLabel = wide(grid("ExPegawaiLabel", GPegawai, "ID", "LABEL"));
  // Customers show their division by the employee's code and their regions by name.
  GCustomer = listView(this, "GCustomer", CUSTOMER,
                       {{"KODE", "Kode"}, {"NAMA", "Nama"}, {"IDDEVISI", "Devisi"}, {"ALAMAT", "Alamat"},
                        {"LABEL", "Label", Hidden}, {"IDPROVINSI", "Provinsi"}, {"IDKABUPATEN", "Kabupaten"},
                        {"IDKECAMATAN", "Kecamatan"}, {"IDDESA", "Desa"}, {"AKTIF", "Aktif"}});
  // IDDEVISI is shown through ExPegKode, so the customer view has to be built after the employee
  // lookups. The region ids go through the plain region lookups made above.
  useKind(GCustomer, "IDDEVISI", ExPegKode);
  useKind(GCustomer, "IDPROVINSI", ExProvinsi);
  useKind(GCustomer, "IDKABUPATEN", ExKabupaten);
  useKind(GCustomer, "IDKECAMATAN", ExKecamatan);
  useKind(GCustomer, "IDDESA", ExDesa);
  useKind(GCustomer, "AKTIF", ExCek);
  // Rows are sorted by the hidden LABEL column.
  GCustomer->sortBy(GCustomer->columnByFieldName(QStringLiteral("LABEL")), ui::GridColumn::Ascending);
  ExCustnama = wide(grid("ExCustnama", GCustomer, "ID", "NAMA"));
  ExCustKode = wide(grid("ExCustKode", GCustomer, "ID", "KODE"));
  ExCustomerLabel = wide(grid("ExCustomerLabel", GCustomer, "ID", "LABEL"));
  ExSupNama = wide(grid("ExSupNama", GSupplier, "ID", "NAMA"));
  ExSupKode = wide(grid("ExSupKode", GSupplier, "ID", "KODE"));
  ExSupplierLabel = wide(grid("ExSupplierLabel", GSupplier, "ID", "LABEL"));
  // The item lookups keep the sizeable popup from grid and only get a width of 1000, not the wide
  // height.
  ExBarangNama = grid("ExBarangNama", GBarang, "id", "nama");
  ExBarangKode = grid("ExBarangKode", GBarang, "id", "kode");
  for (ui::GridLookupProperties *items : {ExBarangNama, ExBarangKode})
    items->setPopupWidth(1000);
  // Wide, but fixed in size.
  ExKontakKode = wide(grid("ExKontakKode", GKontak, "ID", "KODE"), false);
  // The label lookup over contacts is 800 wide and not sizeable.
  ExKontakLabel = grid("ExKontakLabel", GKontak, "ID", "LABEL");
  ExKontakLabel->setPopupWidth(800);
  ExKontakLabel->setPopupSizeable(false);
  ExRek = grid("ExRek", GRek, "KODE", "ALIAS");
  ExRekKas = grid("ExRekKas", GRekKas, "KODE", "ALIAS");
  // Starts on the operator view; chooseOperatorCashAccounts may swap it for the full cash list.
  ExRekkasOpr = grid("ExRekkasOpr", GRekKasOpr, "KODE", "ALIAS");
  ExRekPersediaanLabel = grid("ExRekPersediaanLabel", GRekPersediaan, "KODE", "ALIAS");
  // The popup is 200 high and fixed.
  ExDesaAll = grid("ExDesaAll", GDESA, "IDDESA", "LABEL");
  ExDesaAll->setPopupHeight(200);
  ExDesaAll->setPopupSizeable(false);

  // --- item attribute lists ---
  auto attributes = [&repo](const char *name) {
    // Each call adds an empty combo list. fillItemAttributeLists fills ExJenis, ExKelompok,
    // ExGolongan and ExMerk2 from the item table.
    return repo.add(new ui::ComboListProperties(QString::fromLatin1(name)));
  };
  ExJenis = attributes("ExJenis");
  ExKelompok = attributes("ExKelompok");
  ExGolongan = attributes("ExGolongan");
  ExMerk2 = attributes("ExMerk2");
  // Brands are sorted and narrow down as the user types.
  ExMerk2->setSorted(true);
  ExMerk2->setFilterWhileTyping(true);
  ExKota = attributes("ExKota");
}

// createLookups must have run first, since the combo list members are dereferenced here. Each step
// shows a status message, then replaces one list with the distinct non-empty values of one column
// of barang through fillFrom.
void TDM::fillItemAttributeLists() {
  showStatus(QStringLiteral("Menyiapkan data Kota")); // the list of towns is not filled
  showStatus(QStringLiteral("Menyiapkan data Jenis Barang"));
  fillFrom(*this, *ExJenis, QStringLiteral("select distinct Jenis from barang where Jenis <> ''"));
  showStatus(QStringLiteral("Menyiapkan data Kelompok Barang"));
  fillFrom(*this, *ExKelompok, QStringLiteral("select distinct kelompok from barang where kelompok <> ''"));
  showStatus(QStringLiteral("Menyiapkan data Golongan Barang"));
  fillFrom(*this, *ExGolongan, QStringLiteral("select distinct Golongan from barang where Golongan <> ''"));
  showStatus(QStringLiteral("Menyiapkan data Merk Barang"));
  fillFrom(*this, *ExMerk2, QStringLiteral("select distinct Merk from barang where Merk <> ''"));
}

// Developers pick from every cash account in GRekKas; everyone else picks from GRekKasOpr. The
// call must come after createLookups has made both views and the lookup.
void TDM::chooseOperatorCashAccounts() { ExRekkasOpr->setView(isDeveloper() ? GRekKas : GRekKasOpr); }

// These forward to the ui functions of the same name and add nothing.
bool TDM::isDroppedDown(const QWidget *edit) { return ui::isDroppedDown(edit); }
void TDM::lookupResetTag1(ui::LookupEditBase &edit) { ui::lookupResetTag1(edit); }
void TDM::lookupResetTag0(ui::LookupEditBase &edit) { ui::lookupResetTag0(edit); }
void TDM::lookupApplyTypedText(ui::LookupEditBase &edit) { ui::lookupApplyTypedText(edit); }
void TDM::clearLookupFilter(QWidget *edit) { ui::clearLookupFilter(edit); }

// The datasets in the order the master-data step prepares them: region tables first, then codes,
// item groups, units and items with stock, then locations, the account lists and finally the
// contact lists.
QList<db::Dataset *> TDM::masterDataPreparationOrder() const {
  return {MPROVINSI, MKABUPATEN, MKECAMATAN, MDESA,   MDESAALL,  DATAKODE,   GOLBARANG, barangsatuan,
          SATUAN,    BARANG,     stok,       LOKASI,  VLOKASI,   REKENING,   REKKAS,    REKKASOPR,
          REKHUTANG, REKPIUTANG, KONTAK,     PEGAWAI, SUPPLIER,  CUSTOMER};
}
