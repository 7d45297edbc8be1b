// The master data editor `TFEDATA` (caption "Data"): one modal window with a page per kind of
// master record or tool; the page tabs never show, so the window looks made for the kind it was
// opened for. The data module opens it (through the editor it was given at start-up) for a row of
// a shared master dataset in insert or edit, and keeps or cancels the row by its result:
//
//   dm.registerEditor([](db::Dataset &ds) {
//     return openEditorForDataset(ds) == QDialog::Accepted;
//   });
//
// Pages so far: items (`TabBarang`, BARANG with its units), contacts (`TabKontak`, KONTAK,
// SUPPLIER, PEGAWAI, CUSTOMER with their addresses and channels), units of measure (`tabsatuan`,
// SATUAN) and the workstations (`tabPC`, KLIEN). Each page is made by a function of its own
// (UEDATA_<kind>.cpp) and added with addPage(): its widget, caption, window size, the datasets it
// edits, its preparation, and its code field and first descriptive field.
//
// Saving posts the record here, and the window closes with Yes only once the post went through:
// a record the server refuses stays in edit in the open window, as typed. A page that stores its
// record before the end (the item at its first unit, the contact at its code) does so quietly
// (quietPost), and the flag that keeps the data module's editor rule away never outlives it.
//
// Keys of every field: Enter moves to the next field (unless a drop-down list is open), F9 saves,
// Esc cancels (unless a drop-down list is open), F2 in the unit field adds a unit of measure.
#pragma once
#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QLineEdit;
class QToolButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace ui {
class CardView;
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBImage;
class DBImageComboBox;
class DBMemo;
class DBNumberEdit;
class DataGrid;
class GridLookupEdit;
class GridView;
class LookupEdit;
} // namespace ui

class TFEDATA : public QDialog {
  Q_OBJECT
public:
  explicit TFEDATA(QWidget *parent = nullptr);
  ~TFEDATA() override;

  // --- the window as a whole ------------------------------------------------------------------
  QTabWidget *P1;         // the pages; its tabs are hidden
  int P1Tag = 0;          // the mode: 1 opened for a dataset (openEditorForDataset), 0 by a command
  db::DataSource *dsdata; // the dataset the window was opened for
  QPushButton *BtSimpan, *Btbatal;
  QPushButton *btrefresh, *bttambah; // hidden: page preparation, and "Tambah" (as Simpan)

  // The page that edits datasets of that name, or nullptr.
  QWidget *pageForDataset(const QString &datasetName) const;
  // Makes a page the active one.
  void showPage(QWidget *page);
  // Prepares the active page: window size, its data source on dsdata's dataset, the code field
  // enabled only for a new record, the focus, then the page's own preparation.
  void btrefreshClick();
  // Saves: posts the record of dsdata when it is being edited and closes with Yes; a refused
  // post leaves the window open.
  void BtSimpanClick();
  // Cancels the record of dsdata if it is being edited and closes (not Yes).
  void BtbatalClick();

  // --- items (TabBarang) -----------------------------------------------------------------------
  // The item BARANG and its unit rows barangsatuan. The item's own price fields are the buffer of
  // one unit (defsatuan): choosing a unit loads its row, "Tambah" writes the buffer back as that
  // unit's row and starts the next one.
  QWidget *TabBarang = nullptr;
  db::DataSource *dsbarang = nullptr, *dsbarangsatuan = nullptr;
  ui::DBEdit *EKODEBARANG = nullptr, *ENAMA = nullptr;
  ui::DBComboBox *EGOL = nullptr, *EJENIS = nullptr, *EKELOMPOK = nullptr, *EMERK = nullptr;
  ui::LookupEdit *EIDGOL = nullptr, *CBHDSR = nullptr, *ESatuan = nullptr;
  ui::DBCheckBox *cektampil = nullptr, *cekSTOKMINIMAL = nullptr;
  ui::DBNumberEdit *EPEMBAGI = nullptr, *EMINIMAL = nullptr, *EQTY = nullptr;
  ui::DBMemo *MSUPPLIER = nullptr;
  QTabWidget *PBarang = nullptr; // the pages "&Harga :" and "Gambar"
  QWidget *TabHarga = nullptr, *TabGambar = nullptr;
  QToolButton *bttambahsatuan = nullptr; // a new unit of measure (also F2 in ESatuan)
  ui::DBNumberEdit *eISI = nullptr, *eBELI = nullptr;
  ui::DBNumberEdit *EJUAL[5] = {}; // EJUAL1 ... EJUAL5
  ui::DBEdit *EMARKUPBELI = nullptr;
  ui::DBEdit *EMARKUP[5] = {}; // EMARKUP1 ... EMARKUP5
  QLabel *LJUAL[5] = {}, *LMARKUP[5] = {};
  ui::DBEdit *EPOIN = nullptr;
  QPushButton *sBitBtn2 = nullptr; // "Tambah": the buffer as its unit's row
  ui::GridView *GSatuan = nullptr;
  ui::DataGrid *cxGridSatuan = nullptr;
  ui::DBImage *egambar = nullptr;
  QPushButton *sButton1 = nullptr, *btPasteGambar = nullptr, *btHapusGambar = nullptr;
  // Copies the unit row of defsatuan into the buffer; a unit without a row leaves it.
  void isibarang();
  // "Tambah": a new item is first stored (quietly) with its units opened for it; an item that
  // exists gets the buffer written as the row of its unit, and the buffer starts the next unit.
  // Without a unit nothing is written and the unit field takes the focus.
  void sBitBtn2Click();
  // Enter in a markup field (index 0 for EMARKUPBELI, 1 to 5 for EMARKUP1 ... EMARKUP5): stores
  // the text and sets the price from the base price (HDASAR) unless it is the base itself.
  void EMARKUP1KeyDown(int index);
  // A new unit of measure through the units page; it goes into the unit field.
  void bttambahsatuanClick();

  // --- contacts (TabKontak) --------------------------------------------------------------------
  QWidget *TabKontak = nullptr;
  db::DataSource *dskontak = nullptr, *dsalamat = nullptr, *dscp = nullptr;
  ui::DBEdit *EKODEKONTAK = nullptr, *ENAMAKONTAK = nullptr, *sDBEdit13 = nullptr,
             *sDBEdit14 = nullptr, *euraian = nullptr, *EALAMAT = nullptr;
  ui::DBNumberEdit *ePLAFON = nullptr;
  ui::GridLookupEdit *eDEVISI = nullptr, *eIDDESAALL = nullptr;
  ui::DBCheckBox *sDBCheckBox1 = nullptr, *CekP = nullptr, *CekS = nullptr, *CekC = nullptr;
  ui::DBImageComboBox *Etipekontak = nullptr, *cxDBImageComboBox1 = nullptr;
  ui::LookupEdit *eIDPROVINSI = nullptr, *eIDKABUPATEN = nullptr, *eIDKECAMATAN = nullptr,
                 *eIDDESA = nullptr;
  ui::DBEdit *sDBText1 = nullptr, *sDBText2 = nullptr, *sDBText3 = nullptr, *sDBText4 = nullptr,
             *sDBText5 = nullptr;
  QWidget *pekontak = nullptr; // everything after the code: enabled once the contact is stored
  ui::GridView *GALAMATView = nullptr, *Gcp = nullptr;
  ui::CardView *GALAMAT = nullptr;
  ui::DataGrid *cxGridCp = nullptr;
  // Enter in the code: stores the contact quietly and opens the rest of the page.
  void EKODEKONTAKKeyDown();
  // A village chosen anywhere but while the quick search's list is open fills its district,
  // regency and province.
  void dskontakDataChange(const QString &fieldName);

  // --- units of measure (tabsatuan) ------------------------------------------------------------
  QWidget *tabsatuan = nullptr;
  db::DataSource *dssatuan = nullptr;
  ui::DBEdit *ESatuan2 = nullptr;

  // --- workstations (tabPC) --------------------------------------------------------------------
  // The workstation list KLIEN: its code and computer name, and the grid GPC of all workstations.
  // Double-clicking a row gives that workstation this computer's name and closes with Yes: how a
  // computer the server does not know yet takes its workstation code at start.
  QWidget *tabPC = nullptr;
  db::DataSource *dsklien = nullptr;
  ui::DBEdit *EKLIEN = nullptr, *ENAMAPC = nullptr;
  ui::GridView *GPC = nullptr;
  ui::DataGrid *cxGridPC = nullptr;
  void GPCCellDblClick();

  // --- locations (TabLokasi) -------------------------------------------------------------------
  QWidget *TabLokasi = nullptr;
  db::DataSource *dslokasi = nullptr;
  ui::DBEdit *EKODELOKASI = nullptr, *ENAMALOKASI = nullptr, *sDBEdit1 = nullptr,
             *sDBEdit4 = nullptr, *sDBEdit5 = nullptr, *sDBEdit6 = nullptr;
  ui::DBCheckBox *CLOKASI = nullptr;

  // --- item groups for accounting (tabgolongan) -------------------------------------------------
  QWidget *tabgolongan = nullptr;
  db::DataSource *dsbaranggol = nullptr;
  ui::DBEdit *EKODEGOLONGAN = nullptr, *ENAMAGOLONGAN = nullptr;
  ui::LookupEdit *EREKGOLONGAN = nullptr, *EREKHPP = nullptr, *EREKPAKAI = nullptr,
                 *EREKRUSAK = nullptr, *EREKOPNAME = nullptr, *EREKJUAL = nullptr;

  // --- fixed assets (TABHARTA) ------------------------------------------------------------------
  QWidget *TABHARTA = nullptr;
  db::DataSource *dsharta = nullptr;
  ui::DBEdit *kodeharta = nullptr, *ENAMAASET = nullptr;
  ui::DBMemo *EKETERANGAN = nullptr;
  ui::LookupEdit *EREKHARTA = nullptr, *EREKASAL = nullptr;
  ui::DBNumberEdit *eUMUR = nullptr, *eHARGA = nullptr;
  ui::DBDateEdit *ETGLPEROLEHAN = nullptr, *ETGPEMANFAATAN = nullptr;

  // --- operators (TABLOGIN) ---------------------------------------------------------------------
  // The shared operator list DATALOGIN with cached updates: every change stays in the list until
  // Simpan applies them; Batal drops them. A stored password never shows: the "Kata Kunci" column
  // stays empty, and a password given here is written as typed (the server enciphers it).
  QWidget *TABLOGIN = nullptr;
  db::DataSource *dslogin = nullptr;
  ui::GridView *GOperator = nullptr;
  ui::DataGrid *cxGridOperator = nullptr;
  QPushButton *btKataKunci = nullptr;
  // Asks for a new password of the current operator row and puts it into the row.
  void setOperatorPassword();

  // --- connection (TabKoneksi) ------------------------------------------------------------------
  // The server entry of the connection settings file; a change takes effect at the next start.
  QWidget *TabKoneksi = nullptr;
  QLineEdit *Eserver = nullptr, *EDatabase = nullptr, *EPort = nullptr;
  QString connectionFile;

  // --- sales points by brand (tabupoin) ---------------------------------------------------------
  QWidget *tabupoin = nullptr;
  ui::DBComboBox *emerkpoin = nullptr;
  QLineEdit *EUPOIN = nullptr;
  // Sets the points of every unit row of every item of the brand; false when refused.
  bool savePointsByBrand();

  // --- merging two codes (TabGabung) ------------------------------------------------------------
  QWidget *TabGabung = nullptr;
  QComboBox *CBDATA = nullptr;
  ui::LookupEdit *E1 = nullptr, *E2 = nullptr; // the code to disappear, the code replacing it
  QPushButton *BtProses = nullptr;
  void CBDATAChange();
  // Merges E1 into E2 after a question naming both; true when the server merged them.
  bool BtProsesClick();

protected:
  void keyPressEvent(QKeyEvent *event) override; // allkdown
  void reject() override;                        // Esc and the window's close button: "Batal"
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  struct Page {
    QWidget *widget = nullptr;
    QString caption;
    QSize size;                       // empty: the designed size
    QStringList datasets;             // names of the datasets it edits
    db::DataSource *source = nullptr; // bound to dsdata's dataset by the preparation
    QLineEdit *codeField = nullptr;   // enabled only while not editing an existing record
    QWidget *firstField = nullptr;    // focus when editing an existing record
    std::function<void()> prepare;    // the page's own preparation, after the common rules
    // A tool page's own Simpan and Batal (the record pages post and cancel dsdata's row). Simpan
    // closes with Yes when it gives true.
    std::function<bool()> save;
    std::function<void()> cancel;
  };
  void addPage(Page page);
  const Page *activePage() const;
  void createItemPage();
  void createContactPage();
  void createUnitPage();
  void createWorkstationPage();
  void createLocationPage();
  void createGroupPage();
  void createAssetPage();
  void createOperatorPage();
  void createConnectionPage();
  void createPointsPage();
  void createMergePage();
  void prepareItemPage();
  void prepareContactPage();
  // Writes what is still typed in the controls of the record.
  static void commitTyped(db::Dataset &record);
  // Stores the record without the editor rule and puts it back into edit. False when the post
  // was refused (the record stays as typed); `editing` tells whether it is in edit again.
  bool quietPost(db::Dataset &record, bool *editing = nullptr);
  void isisatuan(); // the buffer as the unit row of defsatuan
  void satuanbaru();
  void itemSaving(db::Dataset &item);
  // Follows a field change of a shared dataset while the window lives.
  void onFieldChange(db::Dataset *dataset, std::function<void(const QString &)> handler);

  std::vector<Page> m_pages;
  QVariant m_defaultUnit; // the unit the item is stored with; the buffer returns to it on saving
  std::vector<std::pair<QPointer<db::Dataset>, int>> m_fieldHandlers;
};

// Opens the editor modally on the page of the dataset (the record is already in insert or edit
// state, or, for the workstations, positioned) and returns QDialog::Accepted when it was saved.
// A dataset without a page: "Dataset tidag terintergrasi: " + its name (an alert), and 0.
int openEditorForDataset(db::Dataset &dataset);
// The tools of the editor, opened by the main window's commands: the operator list, the points by
// brand, the merging of two codes, and the connection page with the values of its settings file.
void openOperators();
void openPointsByBrand();
void openMergeCodes();
void openConnectionPage(const QString &server, const QString &port, const QString &database,
                        const QString &file);
