// The master data editor's simple record pages: locations, item groups for accounting and fixed
// assets.
#include "masterdata/UEDATA.h"

#include "dataservices/udm.h"
#include "db/datasource.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/lookupedit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds a field label whose & mnemonic moves focus to the buddy field; the text is read as UTF-8
// so accented captions keep their letters.
QLabel *caption(const char *text, QWidget *buddy, QWidget *parent) {
  auto *label = new QLabel(QString::fromUtf8(text), parent);
  label->setBuddy(buddy);
  return label;
}

// Creates a named edit bound to one field of the given source, so typing in it changes that field
// of the source's current record.
ui::DBEdit *textEdit(const char *name, db::DataSource *source, const char *field, QWidget *parent) {
  auto *e = new ui::DBEdit(QString::fromLatin1(name), parent);
  e->bind(source, QString::fromLatin1(field));
  return e;
}

// An account field: the account's code, shown by its alias.
ui::LookupEdit *accountEdit(const char *name, db::Dataset *accounts, db::DataSource *source,
                            const char *field, QWidget *parent) {
  // The stored value is the account's KODE and the visible text is its ALIAS; a null accounts
  // dataset, as passed when DM() is missing, still yields a bound edit.
  auto *e = new ui::LookupEdit(QString::fromLatin1(name), accounts, QStringLiteral("KODE"),
                               {QStringLiteral("ALIAS")}, parent);
  e->bind(source, QString::fromLatin1(field));
  return e;
}

} // namespace

// Builds the location page's widgets, lays them out, and registers the page with its dataset name,
// source and key edits through addPage.
void TFEDATA::createLocationPage() {
  TabLokasi = new QWidget;
  TabLokasi->setObjectName(QStringLiteral("TabLokasi"));
  // Created with no dataset; every edit below binds to it, so they all follow whatever dataset the
  // source is given later.
  dslokasi = new db::DataSource(QStringLiteral("dslokasi"), nullptr, this);
  EKODELOKASI = textEdit("EKODELOKASI", dslokasi, "KODE", TabLokasi);
  // Codes are forced to upper case as they are typed, so "jkt" is stored as "JKT".
  EKODELOKASI->setUpperCase(true);
  ENAMALOKASI = textEdit("ENAMALOKASI", dslokasi, "NAMA", TabLokasi);
  sDBEdit1 = textEdit("sDBEdit1", dslokasi, "ALAMAT", TabLokasi);
  sDBEdit5 = textEdit("sDBEdit5", dslokasi, "FAX", TabLokasi);
  sDBEdit6 = textEdit("sDBEdit6", dslokasi, "PIMPINAN", TabLokasi);
  sDBEdit4 = textEdit("sDBEdit4", dslokasi, "TELP", TabLokasi);
  // TELP stays bound to the source but is hidden and given no form row, so the phone number is
  // neither shown nor typed on this page.
  sDBEdit4->hide();
  CLOKASI = new ui::DBCheckBox(QStringLiteral("CLOKASI"), QString(), TabLokasi);
  // AKTIF holds the text "1" when ticked and "0" when not, rather than a boolean.
  CLOKASI->setValues(QStringLiteral("1"), QStringLiteral("0"));
  CLOKASI->bind(dslokasi, QStringLiteral("AKTIF"));

  // The form has no owner yet; it is placed in the tab by the vertical layout further down, above
  // the notice box.
  auto *form = new QFormLayout;
  form->addRow(caption("&Kode :", EKODELOKASI, TabLokasi), EKODELOKASI);
  form->addRow(caption("&Nama :", ENAMALOKASI, TabLokasi), ENAMALOKASI);
  form->addRow(caption("&Alamat :", sDBEdit1, TabLokasi), sDBEdit1);
  form->addRow(caption("&Fax :", sDBEdit5, TabLokasi), sDBEdit5);
  form->addRow(caption("&Pimpinan :", sDBEdit6, TabLokasi), sDBEdit6);
  form->addRow(caption("Aktif : ", CLOKASI, TabLokasi), CLOKASI);
  auto *box = new QGroupBox(QStringLiteral("Procedure Data Lokasi :"), TabLokasi);
  auto *notice = new QLabel(
      QStringLiteral("Perubahan    data   Lokasi  baik  Penambahan,  Penghapusan  maupun perubahan\n"
                     "membawa    pengaruh   terhadap   tampilan   Form  [Stok  Lokasi].   Disarankan\n"
                     "untuk menutup setiap Form sebelum melakukan perubahan, setelah melakukan \n"
                     "Perubahan, Simpan dan masuk  pada Form [Stok Lokasi] Tekan  tombol  Setting\n"
                     "dan Aktifkan / Pilih Lokasi2 yang aktif."),
      box);
  notice->setObjectName(QStringLiteral("LLOKASI"));
  (new QVBoxLayout(box))->addWidget(notice);
  // The trailing stretch keeps the form and notice at the top when the window is taller than they
  // need.
  auto *layout = new QVBoxLayout(TabLokasi);
  layout->addLayout(form);
  layout->addWidget(box);
  layout->addStretch(1);

  // codeField is the upper-cased code edit and firstField the name edit; the page opens at 450 by
  // 400.
  Page page;
  page.widget = TabLokasi;
  page.caption = QStringLiteral("Lokasi");
  page.size = QSize(450, 400);
  page.datasets = {QStringLiteral("LOKASI")};
  page.source = dslokasi;
  page.codeField = EKODELOKASI;
  page.firstField = ENAMALOKASI;
  addPage(std::move(page));
}

void TFEDATA::createGroupPage() {
  // DM() may be null, in which case every account lookup below gets a null list.
  TDM *dm = DM();
  tabgolongan = new QWidget;
  tabgolongan->setObjectName(QStringLiteral("tabgolongan"));
  dsbaranggol = new db::DataSource(QStringLiteral("dsbaranggol"), nullptr, this);
  EKODEGOLONGAN = textEdit("EKODEGOLONGAN", dsbaranggol, "KODE", tabgolongan);
  EKODEGOLONGAN->setUpperCase(true);
  ENAMAGOLONGAN = textEdit("ENAMAGOLONGAN", dsbaranggol, "NAMA", tabgolongan);
  // Unlike the location page, the group name is upper-cased as well as the code.
  ENAMAGOLONGAN->setUpperCase(true);
  // Only the stock (Persediaan) field offers the REKPERSEDIAAN accounts; the other five account
  // fields all share the REK2 list.
  db::Dataset *stock = dm ? dm->dataset(QStringLiteral("REKPERSEDIAAN")) : nullptr;
  db::Dataset *all = dm ? dm->dataset(QStringLiteral("REK2")) : nullptr;
  EREKGOLONGAN = accountEdit("EREKGOLONGAN", stock, dsbaranggol, "REK", tabgolongan);
  EREKHPP = accountEdit("EREKHPP", all, dsbaranggol, "REKHPP", tabgolongan);
  EREKPAKAI = accountEdit("EREKPAKAI", all, dsbaranggol, "REKPAKAI", tabgolongan);
  EREKRUSAK = accountEdit("EREKRUSAK", all, dsbaranggol, "REKRUSAK", tabgolongan);
  EREKOPNAME = accountEdit("EREKOPNAME", all, dsbaranggol, "REKOPNAME", tabgolongan);
  EREKJUAL = accountEdit("EREKJUAL", all, dsbaranggol, "REKJUAL", tabgolongan);
  // The form is set directly on the tab, with no notice or stretch around it.
  auto *form = new QFormLayout(tabgolongan);
  form->addRow(caption("&Kode :", EKODEGOLONGAN, tabgolongan), EKODEGOLONGAN);
  form->addRow(caption("&Nama Golongan Akutansi :", ENAMAGOLONGAN, tabgolongan), ENAMAGOLONGAN);
  form->addRow(caption("&Persediaan :", EREKGOLONGAN, tabgolongan), EREKGOLONGAN);
  form->addRow(caption("&Harga Pokok (Produksi) :", EREKHPP, tabgolongan), EREKHPP);
  form->addRow(caption("Biaya P&emakaian Barang :", EREKPAKAI, tabgolongan), EREKPAKAI);
  form->addRow(caption("Biaya Kerugian Rusak / &Hilang :", EREKRUSAK, tabgolongan), EREKRUSAK);
  form->addRow(caption("Selisih Pene&suaian Persediaan :", EREKOPNAME, tabgolongan), EREKOPNAME);
  form->addRow(caption("Pen&jualan :", EREKJUAL, tabgolongan), EREKJUAL);

  Page page;
  page.widget = tabgolongan;
  page.caption = QStringLiteral("Golongan");
  page.size = QSize(530, 370);
  page.datasets = {QStringLiteral("GOLBARANG")};
  page.source = dsbaranggol;
  page.codeField = EKODEGOLONGAN;
  page.firstField = ENAMAGOLONGAN;
  addPage(std::move(page));
}

// Builds the fixed asset page with text, memo, account, number and date fields, all bound to
// dsharta.
void TFEDATA::createAssetPage() {
  TDM *dm = DM();
  TABHARTA = new QWidget;
  TABHARTA->setObjectName(QStringLiteral("TABHARTA"));
  dsharta = new db::DataSource(QStringLiteral("dsharta"), nullptr, this);
  kodeharta = textEdit("kodeharta", dsharta, "KODE", TABHARTA);
  ENAMAASET = textEdit("ENAMAASET", dsharta, "NAMA", TABHARTA);
  EKETERANGAN = new ui::DBMemo(QStringLiteral("EKETERANGAN"), TABHARTA);
  EKETERANGAN->bind(dsharta, QStringLiteral("KETERANGAN"));
  // The description memo is capped at 70 pixels so it does not push the fields below out of view.
  EKETERANGAN->setMaximumHeight(70);
  // The asset's account among the asset accounts; the account it was paid from among the cash
  // and bank accounts.
  EREKHARTA = accountEdit("EREKHARTA", dm ? dm->dataset(QStringLiteral("REKHARTA")) : nullptr,
                          dsharta, "REK", TABHARTA);
  EREKASAL = accountEdit("EREKASAL", dm ? dm->dataset(QStringLiteral("REKKAS")) : nullptr, dsharta,
                         "REKASAL", TABHARTA);
  // The "#0" format shows the useful life as a whole number; the "bulan" label placed beside it
  // marks the unit as months.
  eUMUR = new ui::DBNumberEdit(QStringLiteral("eUMUR"), QStringLiteral("#0"), TABHARTA);
  eUMUR->bind(dsharta, QStringLiteral("UMUR"));
  ETGLPEROLEHAN = new ui::DBDateEdit(QStringLiteral("ETGLPEROLEHAN"), QStringLiteral("dd/MM/yyyy"),
                                     TABHARTA);
  ETGLPEROLEHAN->bind(dsharta, QStringLiteral("TGLPEROLEHAN"));
  // The "#,.##" format is used for the purchase price.
  eHARGA = new ui::DBNumberEdit(QStringLiteral("eHARGA"), QStringLiteral("#,.##"), TABHARTA);
  eHARGA->bind(dsharta, QStringLiteral("HARGA"));
  ETGPEMANFAATAN = new ui::DBDateEdit(QStringLiteral("ETGPEMANFAATAN"),
                                      QStringLiteral("dd/MM/yyyy"), TABHARTA);
  ETGPEMANFAATAN->bind(dsharta, QStringLiteral("TGPEMANFAATAN"));

  // The life edit and its unit label share one form row; the stretch keeps them together on the
  // left.
  auto *life = new QHBoxLayout;
  life->addWidget(eUMUR);
  life->addWidget(new QLabel(QStringLiteral("bulan"), TABHARTA));
  life->addStretch(1);
  auto *form = new QFormLayout(TABHARTA);
  form->addRow(caption("&Kode : ", kodeharta, TABHARTA), kodeharta);
  form->addRow(caption("&Nama : ", ENAMAASET, TABHARTA), ENAMAASET);
  form->addRow(caption("K&eterangan :", EKETERANGAN, TABHARTA), EKETERANGAN);
  form->addRow(caption("Akutansi :", EREKHARTA, TABHARTA), EREKHARTA);
  form->addRow(caption("Akutansi Asal Perolehan :", EREKASAL, TABHARTA), EREKASAL);
  form->addRow(caption("Masa Manfaat :", eUMUR, TABHARTA), life);
  form->addRow(caption("&Tanggal Perolehan :", ETGLPEROLEHAN, TABHARTA), ETGLPEROLEHAN);
  form->addRow(caption("Harga Perolehan :", eHARGA, TABHARTA), eHARGA);
  form->addRow(caption("&Tanggal Pemanfaatan :", ETGPEMANFAATAN, TABHARTA), ETGPEMANFAATAN);

  // Unlike the other two pages, size, codeField and firstField are left at Page's defaults.
  Page page;
  page.widget = TABHARTA;
  page.caption = QStringLiteral("Harta");
  page.datasets = {QStringLiteral("HARTA")};
  page.source = dsharta;
  addPage(std::move(page));
}
