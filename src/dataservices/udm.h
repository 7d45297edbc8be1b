// The data module: the one object every window reaches the database through, and the start page
// window "Menu Utama". One instance per program (DM()).
//
// It owns the connection `server` (disconnected mode: statements connect when they need to), the
// statement runner `uSQL` (pings before every statement), the scratch query `bantu`, the shared
// datasets (found by name with dataset()), the common event rules that shared datasets are bound
// to, the status line, the role tests and the supervisor codes.
//
// Errors: `server` shows every database error to the operator by the error rule below and turns
// it into a silent db::Abort, so callers never report database errors themselves:
//  - a refusal of the server's own checks ("Perubahan data tidak dizinkan", "tercatat ada retur",
//    "Poin sudah terbayar") as a plain message box;
//  - a lost connection (client errors 2006, 2013, 2055) as the question
//    "Koneksi terputus,\r\nSambungkan kembali?": Yes reconnects and repeats the statement, No
//    raises the error to the caller;
//  - anything else as the alert "SERVER says :" + line break + the server's message.
//
// Windows that the data module must open are registered by their features at start-up:
// registerEditor() for the master data editor, registerTransactionWindow() per transaction code
// (into the window registry of windowregistry.h, shared with the main window's menus).
#pragma once
#include "db/command.h"
#include "db/connection.h"
#include "db/dataset.h"

#include <QDate>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace report {
class Report;
}
namespace ui {
class CheckProperties;
class ComboListProperties;
class DBDateEdit;
class DataGrid;
class DateProperties;
class EditRepository;
class GridLookupProperties;
class GridView;
class ImageComboProperties;
class LookupEditBase;
class LookupProperties;
class MemoProperties;
class NumberProperties;
class TextProperties;
} // namespace ui

class TDM : public QWidget {
  Q_OBJECT
public:
  explicit TDM(QWidget *parent = nullptr);
  ~TDM() override;

  // --- shared objects ---------------------------------------------------------------------------
  db::Connection server; // tag: the one-time flag (0 until the one-time connect step has run)
  db::Command uSQL;      // ad-hoc statements (execSql)
  db::Dataset bantu;     // scratch query of the shared operations
  QTimer Timer1;         // ticks while `server` is not connected
  db::Dataset DOPERATOR; // "Select * from operator where namauser=:OPR" (start-up sets OPR)
  db::Dataset DATALOGIN; // operators (re-pointed by the one-time connect step)
  db::Dataset HARGA;     // price levels
  db::Dataset oprkey;    // a supervisor code's check, made by the server

  // The program's built-in deployment values (server, database and account); start-up points
  // host, port and database at the login's server, and the login window starts from them too.
  static db::ConnectionSettings builtInSettings();

  // A shared dataset or query of the data module by its name (exact), or nullptr.
  db::Dataset *dataset(const QString &name) const;

  // --- shared operations -----------------------------------------------------------------------
  void execSql(const QString &sql);
  void prepareDataset(db::Dataset &dataset);
  void prepareQuery(db::Dataset &query);
  // Closes q, sets the statement, assigns the values to its parameters in order (extra values are
  // ignored) and opens it. Any failure gives false and is shown to nobody.
  bool openQuery(db::Dataset &q, const QString &sql, const QVariantList &values);
  void refreshOrOpen(db::Dataset &q);
  qlonglong nextItemId();
  qlonglong nextContactId();
  qlonglong nextId(const QString &table); // DbError for a name that is not a plain table name

  // --- event rules for shared datasets -----------------------------------------------------------
  void DATAbOpen(db::Dataset &ds);
  void DATAbinsert(db::Dataset &ds);
  void DATAbEdit(db::Dataset &ds);
  void DATAbpost(db::Dataset &ds);
  void DATAbRefresh(db::Dataset &ds);
  void DATAbpostEx(db::Dataset &ds);
  void DATAbdelete(db::Dataset &ds);   // the deletion code, or a silent cancel
  void DATAbdeleteEx(db::Dataset &ds); // the same; rows with SYSTEM = 1 are protected
  void DATAbEditEx(db::Dataset &ds);   // contacts: addresses and persons follow the contact
  void DATAaEdit(db::Dataset &ds);     // the master data editor rule
  void DATAaPost(db::Dataset &ds);     // the post follow-up
  void DATAaCancel(db::Dataset &ds);
  void DATAaDelete(db::Dataset &ds);
  void TRAfterInsert(db::Dataset &ds); // transaction lists: open the transaction window
  void TRAfterEdit(db::Dataset &ds);

  // --- registries of windows that features open for the data module -----------------------------
  // The master data editor, shown modally for a row in insert or edit; true when the operator
  // closed it with Yes (save).
  using EditorOpener = std::function<bool(db::Dataset &)>;
  void registerEditor(EditorOpener opener) { m_editor = std::move(opener); }
  // The window of a transaction code: opened with the code and the number (null for a new one).
  // Kept in the one window registry (windowregistry.h), where the start page finds it as well.
  using TransactionOpener = std::function<void(const QString &code, const QVariant &number)>;
  void registerTransactionWindow(const QString &code, TransactionOpener opener);
  bool hasTransactionWindow(const QString &code) const;

  // ===== Shared datasets: master data, transaction codes and lists, accounts, regions ==========
  // (udm_masterdata.cpp, udm_transactions.cpp, udm_accounts.cpp, udm_regions.cpp,
  // udm_lookups.cpp). All are created with the module as its children, named as the members, so
  // dataset(name) finds them as well. They follow the common rules above; their own rules:
  //  - BARANG (active items, with `stokbuku` and `label` "nama (KODE)") and the four contact lists
  //    write through the server's staging tables temp_barang / temp_kontak and read the row back
  //    from the server's view after insert, after update and before edit; the staging row is gone
  //    after every post. A new item takes the current GOLBARANG row and `isi` 1; a new contact its
  //    list's name as TIPE, the list's flags (KONTAK all three) and the next id. Only a
  //    supervisor or the developer may edit an item. Posting an item without an id numbers it
  //    from brg and temp_barang together.
  //  - barangsatuan holds the units of the item in its parameter `idbarang`; adding one to an
  //    item not yet saved asks to save the item first.
  //  - Units (SATUAN) with SYSTEM = 1 cannot be deleted; every delete asks for the deletion code.
  //  - The `jual1` to `jual5` labels of BARANG and barangsatuan are the price level names.
  //  - DATALOGIN: only a supervisor or the developer may add, change or delete operators; a row
  //    without a password asks for one and stores it as typed (the server enciphers it). A
  //    deletion is applied at once unless the list's tag is 2 (a window holds its changes).
  db::Dataset *BARANG = nullptr;       // items: "where aktif = 1"
  db::Dataset *barangsatuan = nullptr; // units of the item :idbarang
  db::Dataset *GOLBARANG = nullptr;    // item groups (brggolongan)
  db::Dataset *SATUAN = nullptr;       // units of measure; opened when the module loads
  db::Dataset *KONTAK = nullptr;       // all contacts
  db::Dataset *PEGAWAI = nullptr;      // active employees (P = 1)
  db::Dataset *CUSTOMER = nullptr;     // active customers (C = 1)
  db::Dataset *SUPPLIER = nullptr;     // active suppliers (S = 1)
  db::Dataset *kontakalamat = nullptr; // further addresses of the contact :id
  db::Dataset *kontakperson = nullptr; // contact channels of the contact :id
  db::Dataset *stok = nullptr;         // stock per location (read only)
  db::Dataset *LOKASI = nullptr;       // locations
  db::Dataset *VLOKASI = nullptr;      // active locations (read only)
  db::Dataset *HARTA = nullptr;        // fixed assets
  db::Dataset *KLIEN = nullptr;        // workstations

  // Transaction codes: DATAKODE ("Select * from datakode"), and one list per code (PB, PJ, RB,
  // RJ, KM, KK, HU, PI, PH, PP, PL, OS, GP) over the view `transaksi` with the parameters KODE,
  // TGL1 and TGL2. Inserting into a list or editing a row opens the window registered for its code
  // (registerTransactionWindow) with a null number or the row's number; the list keeps no row.
  // Deleting a row asks for the deletion code.
  db::Dataset *DATAKODE = nullptr;
  db::Dataset *PB = nullptr, *PJ = nullptr, *RB = nullptr, *RJ = nullptr, *KM = nullptr,
              *KK = nullptr, *HU = nullptr, *PI = nullptr, *PH = nullptr, *PP = nullptr,
              *PL = nullptr, *OS = nullptr, *GP = nullptr, *OH = nullptr, *OP = nullptr;
  static const QStringList &transactionCodes();            // the fifteen codes above
  db::Dataset *transactionList(const QString &code) const; // any case; nullptr when unknown
  // Asks the server for a transaction number (a null `number` for a new one) through the
  // procedure of the code: callkas (KK, KM, PP, PH, PI, HU), callpoin (GP), calltrans (others).
  // The server also creates the ticket's working header row. Returns the number as text, shown in
  // the status line as well; empty when the server refused. A server error ends in the error
  // rule (silent db::Abort).
  QString requestTransNumber(const QVariant &number, const QString &code);

  // Account lists (chart of accounts), one per purpose, each a range of sub-classes; REK, REK2 and
  // REKHP read through v_rekening (with the class). REK, REKENING, REKKAS, REKPERSEDIAAN, REKMODAL,
  // REKBIAYALAIN and REKPENDAPATANLAIN are in KODE order; REKKASOPR holds the cash accounts granted
  // to the logged-in operator, REKOPR the accounts of :OPERATOR, :TIPE and :SUBTYPE. Every list
  // writes `rekening` itself and at once: each post and each delete is on the server when it
  // returns (a refused one leaves the row as it was). Deleting asks for the deletion code on every
  // list, saving on every list but REKKAS, REKKASOPR and REKOPR. A new row takes the side (DK) of
  // its list's class, and of the class of the sub-class it is then placed in.
  // REKBIAYA follows the operator's roles (costListStatement), rebuilt before it or REKMODAL opens.
  db::Dataset *REK = nullptr, *REK2 = nullptr, *REKENING = nullptr, *REKKAS = nullptr,
              *REKKASOPR = nullptr, *REKOPR = nullptr, *REKHP = nullptr, *REKHUTANG = nullptr,
              *REKPIUTANG = nullptr, *REKPERSEDIAAN = nullptr, *REKHARTA = nullptr,
              *REKMODAL = nullptr, *REKBIAYA = nullptr, *REKBIAYAPRODUKSI = nullptr,
              *REKBIAYAMARKETING = nullptr, *REKBIAYAUMUM = nullptr, *REKBIAYALAIN = nullptr,
              *REKPENDAPATANLAIN = nullptr;
  // The cost accounts the operator's roles show: marketing 610, production 500, administration
  // 620 (any of them together); every account without those roles.
  QString costListStatement();
  // The side ("D" or "K") of the class the sub-class belongs to; empty when unknown.
  QString classSide(const QVariant &subclass);

  // Region tables (memory, never written): MPROVINSI, MKABUPATEN, MKECAMATAN, MDESA and
  // MDESAALL (every village with its district, regency and province and a LABEL naming all four),
  // and the cascade provinsi > kabupaten > kecamatan > desa, each level showing the rows under
  // the current row above. MDESAALL is opened when the module loads.
  db::Dataset *MPROVINSI = nullptr, *MKABUPATEN = nullptr, *MKECAMATAN = nullptr, *MDESA = nullptr,
              *MDESAALL = nullptr;
  db::Dataset *provinsi = nullptr, *kabupaten = nullptr, *kecamatan = nullptr, *desa = nullptr;
  // The first step of the master-data step: fills the region tables from the files in `folder`
  // (default: the folder `data` beside the executable). A missing or damaged file is told to the
  // operator by name with how to restore it, and the step stops (db::Abort).
  void loadRegionData(const QString &folder = QString());

  // Shared lookups and edit kinds (udm_lookups.cpp), kept in the module's edit repository where
  // grid settings find them by name. Windows never define their own pick lists for items,
  // contacts, accounts, locations, units or regions: they use these. While a lookup's list is
  // open, the typed words filter it (every word in some visible column, any case); opening and
  // closing the list clear that filter.
  ui::EditRepository *Repository = nullptr;
  // List views over the shared datasets, the drop-downs of the lookups below.
  ui::GridView *GBarang = nullptr, *GPegawai = nullptr, *GCustomer = nullptr, *GSupplier = nullptr,
               *GKontak = nullptr, *GRek = nullptr, *GRekKas = nullptr, *GRekKasOpr = nullptr,
               *GRekPiutang = nullptr, *GRekHutang = nullptr, *GRekPersediaan = nullptr,
               *GDESA = nullptr;
  // Lookups with a list view: the key is stored, the named column shows.
  ui::GridLookupProperties *ExCustnama = nullptr, *ExCustKode = nullptr, *ExCustomerLabel = nullptr,
                           *ExSupNama = nullptr, *ExSupKode = nullptr, *ExSupplierLabel = nullptr,
                           *ExPegNama = nullptr, *ExPegKode = nullptr, *ExPegawaiLabel = nullptr,
                           *ExBarangNama = nullptr, *ExBarangKode = nullptr,
                           *ExKontakKode = nullptr, *ExKontakLabel = nullptr, *ExRek = nullptr,
                           *ExRekKas = nullptr, *ExRekkasOpr = nullptr,
                           *ExRekPersediaanLabel = nullptr, *ExDesaAll = nullptr;
  // Lookups with a plain list (no header).
  ui::LookupProperties *ExLokasi = nullptr, *ExHarga = nullptr, *ExSatuan = nullptr,
                       *ExGOLBARANG = nullptr, *ExRekHutang = nullptr, *ExRekPiutang = nullptr,
                       *Exreklabel = nullptr, *Exrekpersediaancb = nullptr,
                       *ExBarangLabel = nullptr, *ExProvinsi = nullptr, *ExKabupaten = nullptr,
                       *ExKecamatan = nullptr, *ExDesa = nullptr, *ExProvinsiEx = nullptr,
                       *ExKabupatenEx = nullptr, *ExKecamatanEx = nullptr, *ExDesaEx = nullptr,
                       *ExDesaAll2 = nullptr;
  // Other edit kinds.
  ui::NumberProperties *ExCalc = nullptr, *ExCalcBulat = nullptr; // "#,.##" and "#,."
  ui::CheckProperties *ExCek = nullptr;                           // "1" / "0", posts at once
  ui::MemoProperties *ExMemo = nullptr;
  ui::DateProperties *ExDate = nullptr, *ExDatetime = nullptr; // "dd/MM/yy", "dd/MM/yyyy HH:mm"
  ui::TextProperties *ExRataKanan = nullptr;                   // right-aligned text
  ui::ImageComboProperties *ExTipeAlamat = nullptr, *ExTipeKontakPerson = nullptr;
  // Item attribute lists of the item editor (free text with a list of known values), filled by
  // the setting step: the distinct non-empty values of barang's Jenis, kelompok, Golongan and
  // Merk (the brands sorted and narrowed while typing). ExKota stays empty.
  ui::ComboListProperties *ExJenis = nullptr, *ExKelompok = nullptr, *ExGolongan = nullptr,
                          *ExMerk2 = nullptr, *ExKota = nullptr;
  void fillItemAttributeLists();
  // The cash accounts an operator picks from (ExRekkasOpr): every cash account for the developer,
  // the ones granted to him for anyone else. Part of the master-data step.
  void chooseOperatorCashAccounts();
  // The typing behaviour of lookups, for windows with lookup edits of their own.
  static bool isDroppedDown(const QWidget *edit);
  static void lookupResetTag1(ui::LookupEditBase &edit);
  static void lookupResetTag0(ui::LookupEditBase &edit);
  static void lookupApplyTypedText(ui::LookupEditBase &edit);
  static void clearLookupFilter(QWidget *edit);

  // The datasets the master-data step prepares (prepareDataset), in its order.
  QList<db::Dataset *> masterDataPreparationOrder() const;
  // ===== end of shared datasets ================================================================

  // --- status line, messages, roles and supervisor codes ----------------------------------------
  // The pictures of the connection panel (status panel 0), by number.
  enum ConnectionPicture {
    PictureDisconnected = 12,
    PictureConnecting = 13,
    PictureConnected = 14
  };
  void setStatusPanel(int index, const QString &text);
  void setStatusPicture(int index, int picture);
  void showStatus(const QString &text);
  void showInfo(const QString &text);
  QString currentUserName() const;
  bool isDeveloper() const;
  bool isRoleAD();
  bool isRoleMK();
  bool isRolePD();
  bool isRoleSP();
  // Each use of a code is put on record on the server (log_kode_supervisor): the operator, the
  // workstation, the window or list (`where`; empty: the window in front) and the row.
  bool askSettingCode(const QString &where = QString(), const QString &row = QString());
  bool askDeleteCode(const QString &where = QString(), const QString &row = QString());
  // Sets the caption of the main window's tab of a child window, when it has one. The main
  // window may install how (setTabCaptionHandler); by default the child's sub-window is used.
  void setTabCaption(QWidget *child, const QString &text);
  using TabCaptionHandler = std::function<void(QWidget *child, const QString &text)>;
  void setTabCaptionHandler(TabCaptionHandler handler) { m_tabCaption = std::move(handler); }

  // --- life --------------------------------------------------------------------------------------
  // Datasets that open while the module loads (load()). Later parts add theirs at creation.
  void openWhenLoaded(db::Dataset &dataset) { m_openAtLoad << &dataset; }
  void load();
  // The close query: removes this workstation's working rows (once its code is known) and
  // disconnects; on failure asks "Paksa Tutup?". False keeps the window (and the program) open.
  bool closeQuery();

  // ===== The start page "Menu Utama" (udm_startpage.cpp, udm_startpage_ui.cpp,
  // udm_settings.cpp, udm_reportmenu.cpp) ======================================================
  // The module is also the program's first tab: the page control PAGE1 with the start page
  // TABWELCOME, the stored-report editor TABLAP and the shop settings TABSETTING. The last two
  // are the developer's; for everyone else the page tabs are hidden and the start page fills the
  // window.
  QTabWidget *PAGE1 = nullptr;
  QWidget *TABWELCOME = nullptr, *TABLAP = nullptr, *TABSETTING = nullptr;

  // Start page. The tool bar tbutama holds the six transaction buttons (tags 1 to 6: PB, PJ, PP,
  // the receivables recap, KK, PL) and "Keluar"; it is disabled from creation until the
  // master-data step ends, and the operator's menu template decides which buttons show. The panel
  // Prep (developer and supervisors) holds the report date TGLLAP, btrefresh (the dashboard
  // step) and the dashboard's preview panel P1.
  QWidget *tbutama = nullptr;
  QToolButton *BTPB = nullptr, *BTPJ = nullptr, *BTPP = nullptr, *BTTAGIHAN = nullptr,
              *BTKK = nullptr, *BTMutasi = nullptr, *ToolButton1 = nullptr;
  QWidget *Prep = nullptr, *P1 = nullptr;
  ui::DBDateEdit *TGLLAP = nullptr;
  QPushButton *btrefresh = nullptr, *btsetting = nullptr, *btmasterdata = nullptr;
  QDate reportDate() const; // TGLLAP's date
  // A transaction button: the window of its code opens for a new transaction (through
  // registerTransactionWindow); BTTAGIHAN opens the window registered as "TFREKAPHP". A window
  // that is not there yet is named in the status line.
  void tbutamaClick(QToolButton *button);
  void ToolButton1Click(); // "Keluar": asks, then closes the main window
  // The dashboard's queries (udm_dashboard.cpp), each with the parameter TGL2 (the report date;
  // null: today): A_PIUTANG the sales, cash and credit falling due per month of the year and
  // salesperson, with the caption `cap` ("<code> / <month>"); CC the same rows and AA their sums
  // per month (both in memory, filled whenever A_PIUTANG is read); DATAPIUTANG and DATAHUTANG the
  // open receivables and payables with `jt` (days since due, negative; 0 while not due), DANAKAS
  // the balance of each cash and bank account up to the date. Sales returns count against sales
  // and cash.
  db::Dataset *AA = nullptr, *CC = nullptr, *A_PIUTANG = nullptr, *DATAPIUTANG = nullptr,
              *DATAHUTANG = nullptr, *DANAKAS = nullptr;
  QList<db::Dataset *> dashboardQueries() const; // in the order the dashboard step opens them
  // The dashboard report over those queries (udm_dashboardreport.cpp), made on first use.
  report::Report &dashboard();
  // Puts the dashboard's preview into P1, filling it; the preview of an earlier run is freed.
  // nullptr only frees it.
  void showDashboardPreview(QWidget *preview);
  // Other windows the start page opens, by name ("TFREKAPHP": the receivables recap), kept in the
  // one window registry (windowregistry.h), where the menus find them as well.
  using WindowOpener = std::function<void()>;
  void registerWindow(const QString &name, WindowOpener opener);

  // Settings page: values for this run only, never saved. The price level names (defaults
  // "Eceran", "Partai", "Sales", empty, empty) are replaced at the first connection by the names
  // in `harga`; EPC is the workstation code (kdpc), "K02" until the master-data step finds this
  // computer. The other switches of the page are read by nothing.
  QLineEdit *HJUAL1 = nullptr, *HJUAL2 = nullptr, *Hjual3 = nullptr, *HJUAL4 = nullptr,
            *HJUAL5 = nullptr;
  QLineEdit *EPerusahaan = nullptr, *EBIDANG = nullptr, *EALAMAT = nullptr, *EKETERANGAN = nullptr;
  QLineEdit *EREKPENYESUAIANHP = nullptr; // adjustment account of payables and receivables
  QLineEdit *EPC = nullptr;
  // The shop's letterhead for printed documents and reports.
  QString companyName() const;
  QString companyField() const;
  QString companyAddress() const;
  QString companyNote() const;
  QString priceLevelName(int level) const; // 1 to 5; empty for another number
  QString workstationCode() const;         // EPC
  // This computer's workstation code, as the master-data step found it: from then on the close
  // query removes the working rows of that code.
  void setWorkstationCode(const QString &code);

  // Report editor page (developer): the stored reports of `laporan` in the grid cxGridLap (view
  // GLap), grouped by type and subtype; every post or delete is written at once.
  // sSpeedButton2 "Refresh menu" rebuilds the report menu through reportMenuStep.
  db::Dataset *LAPORAN = nullptr; // "select * from laporan order by tipe, subtipe, urut"
  ui::GridView *GLap = nullptr;
  ui::DataGrid *cxGridLap = nullptr;
  QPushButton *sSpeedButton2 = nullptr;
  // The main window's report menu, installed at start-up.
  std::function<void()> reportMenuStep;

  // The three preparation steps start-up runs after login, in this order.
  void settingStep();   // btsetting: the item attribute lists
  void dashboardStep(); // btrefresh: the dashboard's queries and its preview
  // btmasterdata: the region tables (a missing or damaged file ends the program after its
  // message), the menus, the page rights, the master lists, the supervisor codes, the operator's
  // cash accounts and the workstation. A computer not in `klien` gets the master data
  // editor on KLIEN (its workstation page); a workstation code the server does not know ends the
  // program with "Klien PC tidak di kenali server".
  void masterDataStep();
  // The menu step of the master-data step (the main window's menus), installed at start-up.
  std::function<void()> menuStep;
  // This workstation's row of `klien` (KLIEN = the workstation code).
  db::Dataset PC{&server, QStringLiteral("PC"),
                 QStringLiteral("select * from klien where KLIEN=:KLIEN"), this};
  // Where the master-data step reads the region files; empty: the folder `data` beside the
  // program.
  static QString regionFolder;
  // ===== end of the start page ==================================================================

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  db::Connection::ErrorAction serverError(const db::DbError &e);
  void connectStatus();
  void oneTimeConnectStep();
  bool roleFlag(const char *column);
  enum class CodeMessages { Modal, Alert };
  bool askCode(const QString &caption, const QString &id, const QString &unknownText,
               CodeMessages how, const QString &where, const QString &row);
  bool checkCode(const QString &id, const QString &typed, const QString &unknownText,
                 CodeMessages how);
  void recordCodeUse(const QString &id, bool accepted, const QString &where, const QString &row);
  void openTransactionWindow(db::Dataset &ds, bool existing);
  void followContactLists(db::Dataset &contact);

  // --- shared datasets (udm_masterdata.cpp and the files named above) ---
  void createSharedDatasets();
  void createMasterDatasets();
  void createTransactionLists();
  void createAccountLists();
  void createRegionTables();
  void createLookups();
  db::Dataset *sharedDataset(const QString &name, const QString &sql);
  void bindCommonRules(db::Dataset &ds);
  void itemBeforeEdit(db::Dataset &ds);
  void itemBeforePost(db::Dataset &ds);
  void itemDefaults(db::Dataset &ds);
  void unitBeforeInsert(db::Dataset &units);
  void contactDefaults(db::Dataset &ds);
  void operatorGuard(db::Dataset &ds);
  void operatorPassword(db::Dataset &ds);
  void priceLevelLabels(db::Dataset &ds);
  void afterStagedPost(db::Dataset &ds, const char *stagingTable);
  void deleteStagingRow(const char *stagingTable, const QVariant &id);

  // --- start page (udm_startpage*.cpp, udm_settings.cpp, udm_reportmenu.cpp) ---
  void createStartPage();
  void createWelcomePage();
  void createSettingsPage();
  void createReportEditor();
  void applyPageRights(bool rolesKnown); // the pages and panels the operator may see
  bool identifyWorkstation();
  void endProgram(); // closes the main window
  void notAvailable(const QString &title);
  void createDashboard();
  void fillDashboardTexts(); // the shop's name and the year
  void fillSalesSums();      // AA and CC from A_PIUTANG
  QPointer<QWidget> m_dashboardPreview;
  std::shared_ptr<report::Report> m_dashboard;
  bool m_workstationKnown = false;

  EditorOpener m_editor;
  TabCaptionHandler m_tabCaption;
  QList<db::Dataset *> m_openAtLoad;
};

// The one data module of the program; nullptr before it is created and after it is destroyed.
TDM *DM();
