// The master data editor's contact page (customers, suppliers, employees and all contacts): the
// contact's own data, its main address with the region hierarchy, further addresses as cards and
// further contact channels.
#include "masterdata/UEDATA.h"

#include "common/datasethelpers.h"
#include "dataservices/udm.h"
#include "db/datasource.h"
#include "ui/cardview.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Converts a Latin-1 C string to a QString; every widget object name and field name on this page
// passes through it.
QString name(const char *n) {
  return QString::fromLatin1(n);
}

// Compares field names without regard to case, so a change reported as "IDDESA" still matches
// "iddesa".
bool isField(const QString &field, const char *n) {
  return field.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
}

} // namespace

// Builds the page in one pass. The contact's own editors bind to dskontak, the address cards to
// dsalamat and the channel grid to dscp. The layout is then assembled and the page is registered
// with addPage. All three data sources start with no dataset; prepareContactPage attaches the
// address and channel datasets each time the page is prepared.
void TFEDATA::createContactPage() {
  TDM *dm = DM();
  TabKontak = new QWidget;
  TabKontak->setObjectName(QStringLiteral("TabKontak"));
  dskontak = new db::DataSource(QStringLiteral("dskontak"), nullptr, this);
  dsalamat = new db::DataSource(QStringLiteral("dsalamat"), nullptr, this);
  dscp = new db::DataSource(QStringLiteral("dscp"), nullptr, this);

  pekontak = new QWidget(TabKontak);
  pekontak->setObjectName(QStringLiteral("pekontak"));

  // Creates an editor bound to a dskontak field under the given parent. The parent is a parameter
  // because the code field lives on TabKontak, outside pekontak.
  auto text = [&](const char *n, const char *field, QWidget *parent) {
    auto *e = new ui::DBEdit(name(n), parent);
    e->bind(dskontak, name(field));
    return e;
  };
  // Check boxes store "1" when ticked and "0" when cleared in their field.
  auto check = [&](const char *n, const char *caption, const char *field) {
    auto *c = new ui::DBCheckBox(name(n), QString::fromUtf8(caption), pekontak);
    c->setValues(QStringLiteral("1"), QStringLiteral("0"));
    c->bind(dskontak, name(field));
    return c;
  };
  auto region = [&](const char *n, const char *field, ui::LookupProperties *list) {
    auto *e = new ui::LookupEdit(name(n), list, pekontak);
    e->bind(dskontak, name(field));
    return e;
  };
  // Shows a field's value without letting it be edited or reached by Tab, and draws it without a
  // frame so it reads as text.
  auto shownNumber = [&](const char *n, const char *field) {
    ui::DBEdit *e = text(n, field, pekontak);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->setFrame(false);
    return e;
  };

  // The code editor is parented to TabKontak rather than pekontak, so it stays usable while
  // prepareContactPage keeps pekontak disabled. The event filter sends Return/Enter here to
  // EKODEKONTAKKeyDown.
  EKODEKONTAK = text("EKODEKONTAK", "KODE", TabKontak);
  EKODEKONTAK->setUpperCase(true);
  EKODEKONTAK->installEventFilter(this);
  ENAMAKONTAK = text("ENAMAKONTAK", "NAMA", pekontak);
  sDBEdit13 = text("sDBEdit13", "PERUSAHAAN", pekontak);
  sDBEdit14 = text("sDBEdit14", "JABATAN", pekontak);
  ePLAFON = new ui::DBNumberEdit(QStringLiteral("ePLAFON"), QStringLiteral("#,.##"), pekontak);
  ePLAFON->bind(dskontak, QStringLiteral("PLAFON"));
  // Each list-based editor gets null properties when there is no data module, so the page can
  // still be built without one.
  eDEVISI = new ui::GridLookupEdit(QStringLiteral("eDEVISI"), dm ? dm->ExPegawaiLabel : nullptr,
                                   pekontak);
  eDEVISI->bind(dskontak, QStringLiteral("IDDEVISI"));
  sDBCheckBox1 = check("sDBCheckBox1", "Aktif", "AKTIF");
  // The role flags belong to the contact being edited.
  CekP = check("CekP", "Pegawai", "P");
  CekS = check("CekS", "Transaksi Pembelian (Supplier)", "S");
  CekC = check("CekC", "Transaksi Penjualan (Customer)", "C");
  Etipekontak = new ui::DBImageComboBox(QStringLiteral("Etipekontak"),
                                        dm ? dm->ExTipeKontakPerson : nullptr, pekontak);
  Etipekontak->bind(dskontak, QStringLiteral("tipekontak"));
  euraian = text("euraian", "uraian", pekontak);
  EALAMAT = text("EALAMAT", "ALAMAT", pekontak);
  cxDBImageComboBox1 = new ui::DBImageComboBox(QStringLiteral("cxDBImageComboBox1"),
                                               dm ? dm->ExTipeAlamat : nullptr, pekontak);
  cxDBImageComboBox1->bind(dskontak, QStringLiteral("tipealamat"));
  eIDPROVINSI = region("eIDPROVINSI", "IDPROVINSI", dm ? dm->ExProvinsi : nullptr);
  eIDKABUPATEN = region("eIDKABUPATEN", "IDKABUPATEN", dm ? dm->ExKabupaten : nullptr);
  eIDKECAMATAN = region("eIDKECAMATAN", "IDKECAMATAN", dm ? dm->ExKecamatan : nullptr);
  eIDDESA = region("eIDDESA", "IDDESA", dm ? dm->ExDesa : nullptr);
  // Each list shows only what lies under the level above.
  eIDKABUPATEN->narrowTo(QStringLiteral("IDPROVINSI"), eIDPROVINSI);
  eIDKECAMATAN->narrowTo(QStringLiteral("idkabupaten"), eIDKABUPATEN);
  eIDDESA->narrowTo(QStringLiteral("IDKECAMATAN"), eIDKECAMATAN);
  // The quick search writes the same IDDESA field as eIDDESA. A village picked here reaches
  // dskontakDataChange, which fills in the province, regency and district above it.
  eIDDESAALL =
      new ui::GridLookupEdit(QStringLiteral("eIDDESAALL"), dm ? dm->ExDesaAll : nullptr, pekontak);
  eIDDESAALL->bind(dskontak, QStringLiteral("IDDESA"));
  // Each read-only number sits beside its region editor. sDBText1 is moved to TabKontak further
  // down so it shows next to the code.
  sDBText1 = shownNumber("sDBText1", "id");
  sDBText2 = shownNumber("sDBText2", "idprovinsi");
  sDBText3 = shownNumber("sDBText3", "idkabupaten");
  sDBText4 = shownNumber("sDBText4", "idkecamatan");
  sDBText5 = shownNumber("sDBText5", "iddesa");

  // --- further addresses as cards ---
  GALAMATView = new ui::GridView(QStringLiteral("GALAMATView"), dsalamat, pekontak);
  GALAMATView->setAppendingAllowed(true);
  // ID and IDKONTAK stay in the view as hidden columns, keeping each row's keys without showing
  // them.
  GALAMATView->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
  GALAMATView->addColumn(QStringLiteral("IDKONTAK"), QString(), ui::Hidden);
  // Each entry gives a field, its caption and the edit properties for it. A null entry leaves a
  // plain column. The regency column is bound to the IDKOTA field.
  const std::tuple<const char *, const char *, ui::EditProperties *> addressColumns[] = {
      {"tipealamat", "Tipe", dm ? dm->ExTipeAlamat : nullptr},
      {"ALAMAT", "Alamat", nullptr},
      {"IDPROVINSI", "Provinsi", dm ? dm->ExProvinsi : nullptr},
      {"IDKOTA", "Kabupaten", dm ? dm->ExKabupaten : nullptr},
      {"IDKECAMATAN", "Kecamatan", dm ? dm->ExKecamatan : nullptr},
      {"IDDESA", "Desa", dm ? dm->ExDesa : nullptr},
      {"KOTA1", "KOTA1", nullptr}};
  for (const auto &[field, caption, kind] : addressColumns) {
    ui::GridColumn *c = GALAMATView->addColumn(name(field), name(caption));
    if (kind)
      c->setProperties(kind);
  }
  // The card view presents the rows of GALAMATView, so appending in the view adds an address card.
  GALAMAT = new ui::CardView(QStringLiteral("GALAMAT"), GALAMATView, pekontak);

  // --- further contact channels ---
  Gcp = new ui::GridView(QStringLiteral("Gcp"), dscp, pekontak);
  Gcp->setAppendingAllowed(true);
  Gcp->addColumn(QStringLiteral("ID"), QString(), ui::Hidden);
  Gcp->addColumn(QStringLiteral("IDKONTAK"), QString(), ui::Hidden);
  // The type column takes the contact-type list only when a data module exists; its width is set
  // either way.
  ui::GridColumn *kind = Gcp->addColumn(QStringLiteral("tipekontak"), QStringLiteral("TIPE"));
  if (dm)
    kind->setProperties(dm->ExTipeKontakPerson);
  kind->setWidth(110);
  Gcp->addColumn(QStringLiteral("URAIAN"), QStringLiteral("URAIAN"))->setWidth(200);
  cxGridCp = new ui::DataGrid(QStringLiteral("cxGridCp"), Gcp, pekontak);

  // --- layout ---
  auto label = [](const char *caption, QWidget *buddy, QWidget *parent) {
    auto *l = new QLabel(QString::fromUtf8(caption), parent);
    if (buddy)
      l->setBuddy(buddy);
    return l;
  };
  auto *own = new QGridLayout;
  int row = 0;
  // With no extra widget, the field spans columns 1 and 2. With one, the field takes column 1 and
  // the extra takes column 2; for example, "&Provinsi" puts eIDPROVINSI in column 1 and sDBText2
  // in column 2.
  auto addRow = [&](const char *caption, QWidget *field, QWidget *extra = nullptr) {
    own->addWidget(label(caption, field, pekontak), row, 0);
    own->addWidget(field, row, 1, 1, extra ? 1 : 2);
    if (extra)
      own->addWidget(extra, row, 2);
    ++row;
  };
  addRow("&Nama :", ENAMAKONTAK);
  addRow("P&erusahaan :", sDBEdit13);
  addRow("&Jabatan :", sDBEdit14);
  addRow("&Plafon :", ePLAFON);
  addRow("Divisi :", eDEVISI);
  // The check boxes carry their own captions, so they skip addRow and just take the field column.
  own->addWidget(sDBCheckBox1, row++, 1);
  own->addWidget(CekP, row++, 1, 1, 2);
  own->addWidget(CekS, row++, 1, 1, 2);
  own->addWidget(CekC, row++, 1, 1, 2);
  addRow("Contact :", Etipekontak, euraian);
  addRow("&Alamat :", EALAMAT);
  addRow("Tipe Alamat :", cxDBImageComboBox1);
  addRow("&Provinsi :", eIDPROVINSI, sDBText2);
  addRow("K&abupaten :", eIDKABUPATEN, sDBText3);
  addRow("Ke&camatan :", eIDKECAMATAN, sDBText4);
  addRow("&Desa :", eIDDESA, sDBText5);
  addRow("Pencarian &Wilayah Cepat :", eIDDESAALL);
  // The stretch on the row after the last one keeps the rows packed at the top.
  own->setRowStretch(row, 1);
  own->setColumnStretch(1, 1);

  auto *more = new QVBoxLayout;
  more->addWidget(new QLabel(QStringLiteral("Alamat lain"), pekontak));
  // The stretch factors 2 and 1 give the address cards two thirds of the spare height and the
  // channel grid one third.
  more->addWidget(GALAMAT, 2);
  more->addWidget(new QLabel(QStringLiteral("Kontak lain"), pekontak));
  more->addWidget(cxGridCp, 1);
  auto *panel = new QHBoxLayout(pekontak);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addLayout(own, 1);
  panel->addLayout(more, 1);

  auto *codeRow = new QHBoxLayout;
  codeRow->addWidget(label("&Kode :", EKODEKONTAK, TabKontak));
  codeRow->addWidget(EKODEKONTAK, 1);
  codeRow->addWidget(new QLabel(QStringLiteral("ID :"), TabKontak));
  // sDBText1 was created under pekontak; reparenting it keeps the ID visible and outside the area
  // that gets disabled.
  sDBText1->setParent(TabKontak);
  codeRow->addWidget(sDBText1);
  auto *layout = new QVBoxLayout(TabKontak);
  layout->addLayout(codeRow);
  layout->addWidget(pekontak, 1);

  // Lists the dataset names this page is registered for. It also names dskontak as the source, the
  // code editor and the field that receives focus first.
  Page page;
  page.widget = TabKontak;
  page.caption = QStringLiteral("Kontak");
  page.size = QSize(860, 511);
  page.datasets = {QStringLiteral("KONTAK"), QStringLiteral("SUPPLIER"), QStringLiteral("PEGAWAI"),
                   QStringLiteral("CUSTOMER")};
  page.source = dskontak;
  page.codeField = EKODEKONTAK;
  page.firstField = ENAMAKONTAK;
  page.prepare = [this] { prepareContactPage(); };
  addPage(std::move(page));
}

// Runs each time the page is prepared. A contact in Edit state gets the whole page. Any other
// state, or no dataset at all, leaves only the code field usable until EKODEKONTAKKeyDown enables
// the rest.
void TFEDATA::prepareContactPage() {
  TDM *dm = DM();
  db::Dataset *contact = dskontak->dataset();
  const bool editing = contact && contact->state() == db::Dataset::State::Edit;
  // A new contact is stored by its code before anything else may be given.
  pekontak->setEnabled(editing);
  // The lists the page picks from.
  if (dm)
    for (db::Dataset *list :
         {dm->MPROVINSI, dm->MKABUPATEN, dm->MKECAMATAN, dm->MDESA, dm->MDESAALL, dm->PEGAWAI})
      openIfClosed(list);
  // The lookups are refreshed only after their lists were opened above, so each one sees the
  // opened data.
  for (ui::LookupEditBase *lookup : std::initializer_list<ui::LookupEditBase *>{
           eIDPROVINSI, eIDKABUPATEN, eIDKECAMATAN, eIDDESA, eIDDESAALL, eDEVISI})
    lookup->refresh(true);
  // The address and channel views are attached here rather than in createContactPage, and are left
  // with no dataset when there is no data module.
  dsalamat->setDataset(dm ? dm->kontakalamat : nullptr);
  dscp->setDataset(dm ? dm->kontakperson : nullptr);
  // When the dataset being edited is named PEGAWAI, the division editor is disabled; for every
  // other dataset it stays editable.
  const bool employees = contact && contact->name() == QLatin1String("PEGAWAI");
  eDEVISI->setEnabled(!employees);
  // Field changes of the contact are routed to dskontakDataChange, which acts only on the village
  // field.
  onFieldChange(contact, [this](const QString &field) { dskontakDataChange(field); });
}

// Runs on Return/Enter in the code field. It does nothing if there is no dataset, the typed code
// cannot be committed, the code is blank, or the record is not being edited. An inserted contact
// is posted first: if the post fails, focus goes back to the code; if the post succeeds but leaves
// the record not editable, the dialog closes as accepted; otherwise the code is locked. In every
// case that gets past these checks, the rest of the page is enabled and focus goes to the name.
void TFEDATA::EKODEKONTAKKeyDown() {
  db::Dataset *contact = dskontak->dataset();
  if (!contact || !EKODEKONTAK->commit())
    return;
  if (EKODEKONTAK->text().trimmed().isEmpty() || !contact->isEditing())
    return;
  if (contact->state() == db::Dataset::State::Insert) {
    bool editing = false;
    // Addresses and channels belong to a contact the server holds: the rest of the page opens
    // only once the code is stored.
    if (!quietPost(*contact, &editing)) {
      EKODEKONTAK->setFocus();
      return;
    }
    if (!editing) {
      done(QDialog::Accepted);
      return;
    }
    EKODEKONTAK->setEnabled(false);
  }
  pekontak->setEnabled(true);
  ENAMAKONTAK->setFocus();
}

// Fills the region levels from a chosen village. It acts only on the iddesa field and only while
// eIDDESAALL's tag is zero. It also needs the all-villages list to be active and the village to be
// non-null. Looking the village's own IDDESA up first confirms that the village exists in the
// list; an unknown village leaves the other levels untouched.
void TFEDATA::dskontakDataChange(const QString &field) {
  if (!isField(field, "iddesa") || eIDDESAALL->tag() != 0)
    return;
  TDM *dm = DM();
  db::Dataset *contact = dskontak->dataset();
  if (!dm || !contact || !dm->MDESAALL || !dm->MDESAALL->isActive())
    return;
  const QVariant village = contact->value(QStringLiteral("IDDESA"));
  if (village.isNull())
    return;
  const QString key = QStringLiteral("IDDESA");
  if (dm->MDESAALL->lookup(key, {village}, key).isNull())
    return;
  // The record is put into editing before values are written, if it was not already.
  if (!contact->isEditing())
    contact->edit();
  // Each level is copied from the village's row in the all-villages list. Writing these fields
  // raises further changes, but the handler returns at once because they are not iddesa. For
  // example, if village V's row holds province P, regency K and district C, those three values
  // land in the contact.
  for (const char *level : {"idprovinsi", "idkabupaten", "idkecamatan"})
    contact->setValue(name(level), dm->MDESAALL->lookup(key, {village}, name(level)));
}
