// The master data editor's tools: points by brand, merging two codes, the operator list and the
// connection page. Each is a page of its own with its own Simpan and Batal.
#include "masterdata/UEDATA.h"

#include "common/datasethelpers.h"
#include "common/inifile.h"
#include "dataservices/operatorpasswords.h"
#include "dataservices/udm.h"
#include "db/command.h"
#include "db/datasource.h"
#include "ui/datagrid.h"
#include "ui/dbedits.h"
#include "ui/editproperties.h"
#include "ui/gridview.h"
#include "ui/guard.h"
#include "ui/lookupedit.h"
#include "ui/prompts.h"
#include "ui/statusline.h"
#include "ui/tabhost.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Same as the records file's label helper, except that a null buddy is allowed and simply leaves
// the label unlinked.
QLabel *caption(const char *text, QWidget *buddy, QWidget *parent) {
  auto *label = new QLabel(QString::fromUtf8(text), parent);
  if (buddy)
    label->setBuddy(buddy);
  return label;
}

// These edits are plain and unbound; their text is read and written only by the page's own save
// code.
QLineEdit *lineEdit(const char *name, QWidget *parent) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(QString::fromLatin1(name));
  return e;
}

// With no tab host the editor gets no owner and opens as a top-level window.
QWidget *editorOwner() {
  return ui::tabHost() ? ui::tabHost()->window() : nullptr;
}

// Opens the editor modally on a tool page; Accepted when it was saved.
int openTool(QWidget *TFEDATA::*page) {
  // page names a member such as &TFEDATA::tabupoin; editor.*page reads that member from this new
  // editor, whose constructor built the pages. The editor lives on the stack, so each call builds
  // a fresh one that is destroyed when runModal returns.
  TFEDATA editor(editorOwner());
  editor.showPage(editor.*page);
  editor.P1Tag = 0;
  editor.btrefreshClick();
  return ui::runModal(editor);
}

} // namespace

// --- points by brand -----------------------------------------------------------------------------

void TFEDATA::createPointsPage() {
  // With no DM the brand box gets no list to choose from.
  TDM *dm = DM();
  tabupoin = new QWidget;
  tabupoin->setObjectName(QStringLiteral("tabupoin"));
  emerkpoin = new ui::DBComboBox(QStringLiteral("emerkpoin"), dm ? dm->ExMerk2 : nullptr, tabupoin);
  EUPOIN = lineEdit("EUPOIN", tabupoin);
  auto *form = new QFormLayout(tabupoin);
  form->addRow(caption("&Merk :", emerkpoin, tabupoin), emerkpoin);
  form->addRow(caption("&Poin :", EUPOIN, tabupoin), EUPOIN);

  Page page;
  page.widget = tabupoin;
  page.caption = QStringLiteral("Poin");
  page.size = QSize(223, 200);
  // Runs each time the page opens: it hides the add button and clears both fields so no earlier
  // entry is saved again by mistake.
  page.prepare = [this] {
    bttambah->hide();
    EUPOIN->clear();
    emerkpoin->setEditValue(QVariant());
    emerkpoin->setCurrentText(QString());
    emerkpoin->setFocus();
  };
  page.save = [this] { return savePointsByBrand(); };
  addPage(std::move(page));
}

// Returns true only after the update ran; a missing DM, empty points or a server error return
// false.
bool TFEDATA::savePointsByBrand() {
  TDM *dm = DM();
  if (!dm)
    return false;
  // Surrounding spaces are dropped, so " 5 " is saved as "5" and "   " counts as empty.
  const QString points = EUPOIN->text().trimmed();
  if (points.isEmpty()) {
    ui::showInfo(QStringLiteral("Poin belum diisi"));
    EUPOIN->setFocus();
    return false;
  }
  // The points are text of the unit rows: stored exactly as typed, never read as SQL.
  db::Command update(&dm->server, QStringLiteral("upoin"),
                     QStringLiteral("update brgsatuan set poin = :poin where id in "
                                    "(select id from brg where merk = :merk)"));
  update.setParam(QStringLiteral("poin"), points);
  // The brand is taken from the combo's visible text, and the update changes every unit row whose
  // item id belongs to that brand.
  update.setParam(QStringLiteral("merk"), emerkpoin->currentText());
  try {
    update.execute();
  } catch (const db::DbError &e) {
    ui::showInfo(e.text());
    return false;
  }
  ui::showInfo(QStringLiteral("Perubahan Poin Berhasil"));
  return true;
}

// --- merging two codes ---------------------------------------------------------------------------

void TFEDATA::createMergePage() {
  TabGabung = new QWidget;
  TabGabung->setObjectName(QStringLiteral("TabGabung"));
  // The title is shown in a bold copy of the label's own font.
  auto *title = new QLabel(QStringLiteral("PROCEDURE PENGGABUNGAN KODE"), TabGabung);
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  auto *notice = new QLabel(
      QStringLiteral(
          "Penggabungan kode dilakukan jika 1 Data tercatat 2 kode Data maka di "
          "perlukan Procedure ini.\nPersyaratan,  Semua  Transaksi /  Form di semua  "
          "komputer klien  harus  ditutup,   Kode 1  dan \nKode 2 / Kode pengganti harus "
          "sudah terdaftar.\nProcedure ini  Merubah semua  Kode 1  menjadi Kode 2,  lalu"
          "  Kode 1 akan  dihapus otomatis."),
      TabGabung);
  notice->setWordWrap(true);
  // Its lines wrapped at the page's width stay whole.
  notice->setMinimumHeight(notice->heightForWidth(530));
  CBDATA = new QComboBox(TabGabung);
  CBDATA->setObjectName(QStringLiteral("CBDATA"));
  // Each entry is also the name of a DM dataset, which CBDATAChange looks up by that text.
  CBDATA->addItems({QStringLiteral("BARANG"), QStringLiteral("KONTAK"), QStringLiteral("LOKASI")});
  // Both lookups start with no list; CBDATAChange gives them one when the page opens or the kind
  // changes.
  E1 = new ui::LookupEdit(QStringLiteral("E1"), nullptr, TabGabung);
  E2 = new ui::LookupEdit(QStringLiteral("E2"), nullptr, TabGabung);
  BtProses = new QPushButton(QStringLiteral("Proses"), TabGabung);
  BtProses->setObjectName(QStringLiteral("BtProses"));
  BtProses->setAutoDefault(false);
  connect(CBDATA, &QComboBox::currentTextChanged, this, ui::guarded([this] { CBDATAChange(); }));
  // A successful merge closes the editor as Accepted, the same outcome as the page's save.
  connect(BtProses, &QPushButton::clicked, this, ui::guarded([this] {
            if (BtProsesClick())
              done(QDialog::Accepted);
          }));

  auto *form = new QFormLayout;
  form->addRow(caption("&Data :", CBDATA, TabGabung), CBDATA);
  form->addRow(caption("Kode &1 :", E1, TabGabung), E1);
  form->addRow(caption("Kode &2 :", E2, TabGabung), E2);
  auto *layout = new QVBoxLayout(TabGabung);
  layout->addWidget(title);
  layout->addWidget(notice);
  layout->addLayout(form);
  layout->addWidget(BtProses, 0, Qt::AlignRight);
  layout->addStretch(1);

  Page page;
  page.widget = TabGabung;
  page.caption = QStringLiteral("Penggabungan Kode");
  page.size = QSize(568, 294);
  // Opening the page runs CBDATAChange, so the lookups match the kind already selected.
  page.prepare = [this] { CBDATAChange(); };
  page.save = [this] { return BtProsesClick(); };
  addPage(std::move(page));
}

// Points both lookups at the chosen kind's list and clears them. When DM or the kind's dataset is
// missing it returns early and leaves everything as it was. The window is renamed after the kind,
// e.g. GABUNGKODEKONTAK.
void TFEDATA::CBDATAChange() {
  TDM *dm = DM();
  const QString kind = CBDATA->currentText();
  db::Dataset *data = dm ? dm->dataset(kind) : nullptr;
  if (!data)
    return;
  // LOKASI keeps the default ExLokasi list; BARANG and KONTAK switch to their label lists.
  ui::LookupPropertiesBase *list = dm->ExLokasi;
  if (kind == QLatin1String("BARANG"))
    list = dm->ExBarangLabel;
  else if (kind == QLatin1String("KONTAK"))
    list = dm->ExKontakLabel;
  openIfClosed(data);
  for (ui::LookupEdit *e : {E1, E2}) {
    e->setSharedProperties(list);
    e->setEditValue(QVariant());
  }
  // dsdata now serves the chosen kind's dataset, which BtProsesClick reads back to turn ids into
  // codes.
  dsdata->setDataset(data);
  setObjectName(QStringLiteral("GABUNGKODE") + kind);
  setWindowTitle(QStringLiteral("Penggabungan kode data ") + kind);
}

bool TFEDATA::BtProsesClick() {
  TDM *dm = DM();
  db::Dataset *data = dsdata->dataset();
  if (!dm || !data)
    return false;
  const QString kind = CBDATA->currentText();
  // BARANG's key field is named in lower case; KONTAK and LOKASI use ID.
  const QString key = kind == QLatin1String("BARANG") ? QStringLiteral("id") : QStringLiteral("ID");
  // The lookups give the record's key; the server is given its code.
  QString codes[2];
  ui::LookupEdit *edits[2] = {E1, E2};
  for (int i = 0; i < 2; ++i) {
    const QVariant id = edits[i]->editValue();
    const QVariant code =
        id.isNull() ? QVariant() : data->lookup(key, {id}, QStringLiteral("KODE"));
    // An invalid result means no record with that id was found; a null one means the record has no
    // code. Either way it stops at that field.
    if (!code.isValid() || code.isNull()) {
      ui::showInfo(QStringLiteral("KODE BARANG : ") + edits[i]->lineEdit()->text() +
                   QStringLiteral(" Tidak terdaftar"));
      edits[i]->setFocus();
      return false;
    }
    codes[i] = code.toString();
  }
  // For BARANG with codes A1 and A2 this asks "Gabungkan BARANG A1 ke A2?" followed by "A1 akan
  // dihapus.", so the first code is the one removed.
  if (!ui::confirm(
          QStringLiteral("Gabungkan %1 %2 ke %3?\n%2 akan dihapus.").arg(kind, codes[0], codes[1])))
    return false;
  // The server procedure receives both codes and the kind and does the merge itself.
  db::Command merge(&dm->server, QStringLiteral("gabungkode"),
                    QStringLiteral("CALL GABUNGKODE(:kode1, :kode2, :jenis)"));
  merge.setParam(QStringLiteral("kode1"), codes[0]);
  merge.setParam(QStringLiteral("kode2"), codes[1]);
  merge.setParam(QStringLiteral("jenis"), kind);
  try {
    merge.execute();
  } catch (const db::DbError &e) {
    ui::showInfo(e.text());
    return false;
  }
  // The lists that showed the first code read the server again.
  for (db::Dataset *list : {dm->BARANG, dm->KONTAK, dm->CUSTOMER, dm->SUPPLIER, dm->PEGAWAI,
                            dm->LOKASI, dm->VLOKASI, dm->stok})
    if (list && list->isActive())
      list->refresh();
  return true;
}

// --- operators -----------------------------------------------------------------------------------

void TFEDATA::createOperatorPage() {
  // Builds the operator grid in three bands (general data, access rights, and an untitled band)
  // plus a password button, with save and cancel that hold or drop the list's pending changes.
  TDM *dm = DM();
  TABLOGIN = new QWidget;
  TABLOGIN->setObjectName(QStringLiteral("TABLOGIN"));
  dslogin = new db::DataSource(QStringLiteral("dslogin"), nullptr, this);
  GOperator = new ui::GridView(QStringLiteral("GOperator"), dslogin, TABLOGIN);
  // Appending is allowed so new operators can be added as new grid rows.
  GOperator->setAppendingAllowed(true);
  GOperator->setBanded(true);
  // Bands: each column joins the band added last.
  auto column = [&](const char *field, const char *title, ui::ColumnFlags flags = {}) {
    return GOperator->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), flags);
  };
  GOperator->addBand(QStringLiteral("Data Umum"));
  column("NAMAUSER", "Nama Operator")->setWidth(110);
  // The stored password never shows: the column is empty, its hint says it stays as it is.
  ui::GridColumn *pw = column("", "Kata Kunci", ui::ReadOnly);
  pw->setValueProvider([](int) { return QVariant(QString()); });
  pw->setHint(QStringLiteral("tidak diubah"));
  pw->setWidth(110);
  // Its button (or Ctrl+Enter, or a double click) asks for a new one.
  auto *pwButton = new ui::ButtonTextProperties(QStringLiteral("ExKataKunci"), this);
  pwButton->setReadOnly(true);
  pw->setProperties(pwButton);
  // The button's index argument is ignored; any click opens the same password prompt.
  connect(pwButton, &ui::ButtonTextProperties::buttonClicked, this,
          [this](int) { setOperatorPassword(); });
  ui::GridColumn *type = column("TIPE", "Tipe");
  auto *types = new ui::ComboListProperties(QStringLiteral("ExTipeOperator"), this);
  types->setItems({QStringLiteral("SUPERVISOR"), QStringLiteral("Marketing"),
                   QStringLiteral("Gudang"), QStringLiteral("Administrator"),
                   QStringLiteral("Kasir Penjualan")});
  type->setProperties(types);
  type->setWidth(110);
  GOperator->addBand(QStringLiteral("Hak Akses"));
  // PD, SETTINGDATA and EDL columns exist but are hidden; every access column is 72 wide and uses
  // DM's ExCek properties only when DM is present.
  for (const auto &[field, title, hidden] :
       {std::tuple{"MK", "Marketing", false}, std::tuple{"AD", "Admin Umum", false},
        std::tuple{"SP", "Supervisor", false}, std::tuple{"PD", "Produksi", true},
        std::tuple{"SETTINGDATA", "Setting Tabel", true}, std::tuple{"EDL", "EDL", true}}) {
    ui::GridColumn *c = column(field, title, hidden ? ui::Hidden : ui::ColumnFlags{});
    c->setWidth(72);
    if (dm)
      c->setProperties(dm->ExCek);
  }
  // The untitled band holds AKTIF and the hidden SYSTEM column.
  GOperator->addBand(QString());
  ui::GridColumn *active = column("AKTIF", "Aktif");
  if (dm)
    active->setProperties(dm->ExCek);
  column("SYSTEM", "SYSTEM", ui::Hidden);
  cxGridOperator = new ui::DataGrid(QStringLiteral("cxGridOperator"), GOperator, TABLOGIN);
  // Only a double click in the password column asks for a password; other cells behave as usual.
  connect(cxGridOperator, &ui::DataGrid::cellDoubleClicked, this, ui::guarded([this, pw] {
            if (cxGridOperator->focusedColumn() == pw)
              setOperatorPassword();
          }));
  btKataKunci = new QPushButton(QStringLiteral("Kata Kunci ..."), TABLOGIN);
  btKataKunci->setObjectName(QStringLiteral("btKataKunci"));
  btKataKunci->setAutoDefault(false);
  connect(btKataKunci, &QPushButton::clicked, this, ui::guarded([this] { setOperatorPassword(); }));

  auto *hint = new QLabel(
      QStringLiteral("Tekat Tombol pada kolo, password untuk mengganti password"), TABLOGIN);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(hint, 1);
  bottom->addWidget(btKataKunci);
  auto *layout = new QVBoxLayout(TABLOGIN);
  layout->addWidget(cxGridOperator, 1);
  layout->addLayout(bottom);

  Page page;
  page.widget = TABLOGIN;
  page.caption = QStringLiteral("Data User");
  page.size = QSize(519, 400);
  page.source = dslogin;
  // Sets the window title and opens the operator list if it is closed before holding its changes.
  page.prepare = [this] {
    setWindowTitle(QStringLiteral("Data User Akses"));
    if (db::Dataset *list = dslogin->dataset()) {
      openIfClosed(list);
      // The editor holds the list's changes until Simpan, deletions too.
      list->setTag(2);
    }
  };
  // Commits typed text, posts an open edit, then sends every held change to the server. On a
  // server error the message is shown, false is returned and the tag stays 2, so the changes stay
  // held.
  page.save = [this] {
    db::Dataset *list = dslogin->dataset();
    if (!list)
      return true;
    commitTyped(*list);
    if (list->isEditing())
      list->post(); // a refusal leaves the row in edit and the window open
    try {
      list->applyUpdates();
    } catch (const db::DbError &e) {
      ui::showInfo(e.text());
      return false;
    }
    // The tag is cleared only after the updates were accepted.
    list->setTag(0);
    return true;
  };
  // Clears the tag, abandons an open row edit and drops every held change, so Batal leaves the
  // list as the server has it.
  page.cancel = [this] {
    db::Dataset *list = dslogin->dataset();
    if (!list)
      return;
    list->setTag(0);
    if (list->isEditing())
      list->cancel();
    list->cancelUpdates();
  };
  addPage(std::move(page));
}

// The prompt works on the list's current row; with no dataset it does nothing.
void TFEDATA::setOperatorPassword() {
  if (db::Dataset *list = dslogin->dataset())
    operators::askPassword(*list);
}

// Nothing opens without DM. Both dsdata and dslogin are set to DATALOGIN before btrefreshClick, so
// the refresh and the grid see the same list.
void openOperators() {
  TDM *dm = DM();
  if (!dm)
    return;
  TFEDATA editor(editorOwner());
  editor.showPage(editor.TABLOGIN);
  editor.dsdata->setDataset(&dm->DATALOGIN);
  editor.dslogin->setDataset(&dm->DATALOGIN);
  editor.P1Tag = 0;
  editor.btrefreshClick();
  ui::runModal(editor);
  // However the window closed, no change of it is left behind for a later save.
  dm->DATALOGIN.setTag(0);
  if (dm->DATALOGIN.updatesPending())
    dm->DATALOGIN.cancelUpdates();
}

// --- connection ----------------------------------------------------------------------------------

void TFEDATA::createConnectionPage() {
  TabKoneksi = new QWidget;
  TabKoneksi->setObjectName(QStringLiteral("TabKoneksi"));
  Eserver = lineEdit("Eserver", TabKoneksi);
  EDatabase = lineEdit("EDatabase", TabKoneksi);
  EPort = lineEdit("EPort", TabKoneksi);
  // Only whole numbers from 0 to 65535 can be typed.
  EPort->setValidator(new QIntValidator(0, 65535, EPort));
  auto *form = new QFormLayout(TabKoneksi);
  form->addRow(caption("&Server :", Eserver, TabKoneksi), Eserver);
  form->addRow(caption("&Database :", EDatabase, TabKoneksi), EDatabase);
  form->addRow(caption("&Port :", EPort, TabKoneksi), EPort);

  Page page;
  page.widget = TabKoneksi;
  page.caption = QStringLiteral("Koneksi");
  page.size = QSize(420, 170);
  page.prepare = [this] { Eserver->setFocus(); };
  // Writes the three trimmed values under SERVER in connectionFile and always returns true; the
  // status text says they apply only when the program is started again.
  page.save = [this] {
    const QString section = QStringLiteral("SERVER");
    iniWriteString(connectionFile, section, QStringLiteral("NAME"), Eserver->text().trimmed());
    iniWriteString(connectionFile, section, QStringLiteral("DATABASE"),
                   EDatabase->text().trimmed());
    iniWriteString(connectionFile, section, QStringLiteral("PORT"), EPort->text().trimmed());
    ui::StatusLine::instance().setText(
        ui::StatusLine::MessagePanel,
        QStringLiteral("Pengaturan koneksi disimpan, berlaku saat program dijalankan lagi"));
    return true;
  };
  page.cancel = [] {}; // never touches a dataset
  addPage(std::move(page));
}

void openConnectionPage(const QString &server, const QString &port, const QString &database,
                        const QString &file) {
  QWidget *owner = editorOwner();
  // An editor already created under the owner with this name is reused; otherwise a new one is
  // made and owned by made, which destroys it when this function returns.
  TFEDATA *found = owner ? owner->findChild<TFEDATA *>(QStringLiteral("FEDATAKONEKSI")) : nullptr;
  std::unique_ptr<TFEDATA> made;
  if (!found) {
    made = std::make_unique<TFEDATA>(owner);
    made->setObjectName(QStringLiteral("FEDATAKONEKSI"));
    found = made.get();
  }
  TFEDATA &editor = *found;
  editor.showPage(editor.TabKoneksi);
  editor.P1Tag = 0;
  editor.btrefreshClick();
  // The file and field values are set after btrefreshClick, so the dialog opens with the caller's
  // values whatever the refresh does.
  editor.connectionFile = file;
  editor.Eserver->setText(server);
  editor.EPort->setText(port);
  editor.EDatabase->setText(database);
  editor.Eserver->setFocus();
  ui::runModal(editor);
}

// The dialog result is discarded; the save reports its outcome itself.
void openPointsByBrand() {
  openTool(&TFEDATA::tabupoin);
}

// The result is discarded here too; a successful merge has already refreshed the open lists.
void openMergeCodes() {
  openTool(&TFEDATA::TabGabung);
}
