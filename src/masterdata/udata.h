// The data list window `TFBData`: any list of the program in a grid, either a shared master
// dataset of the data module (items, contacts, employees, ... from the main window's data
// actions) or the rows of a stored report's SQL text (from the report menu).
//
//   // a master list: one window per list name, found again when asked again
//   openDataList(QStringLiteral("FORMBARANG"), QStringLiteral("Daftar Barang"),
//   *DM()->dataset("BARANG"));
//   // a stored report: filter fields for exactly the parameters its text uses
//   openQueryList(QStringLiteral("lapmlap7"), judul, isi, TFBData::Tabbed, FMAIN(), id);
//
// Header fields by parameter (any case): TGL1/TGL2 the period, KONTAK/IDKONTAK the contact,
// LOKASI/IDLOKASI the location, PEGAWAI/IDPEGAWAI the employee, REKKAS/REK/NOREK the cash or bank
// account, KDBR/IDBARANG the item and IDSATUAN/ISI its unit. Every lookup gives its key (the id,
// the account code) or null when empty. "Proses" assigns them and runs the text again.
//
// Layout files in Grids beside the program: name + ".cx" (the view's properties) and name +
// ".ini" (the column layout), written by "Setting" after the settings code; name + ".prn" holds
// the print options (section Print: Orientation, OneGroupPerPage) and is never written here.
//
// Rows of a master list are never edited here: "Baru" (F2), "Edit" (F3, Enter, double click) and
// "Hapus" only put the dataset into insert, edit or delete, and the data module's rules open the
// master data editor or ask for the deletion code.
#pragma once
#include "ui/report/gridprint.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace ui {
class DBDateEdit;
class DataGrid;
class GridView;
class LookupEditBase;
class LookupPropertiesBase;
struct GridKey;
} // namespace ui

class TFBData : public QWidget {
  Q_OBJECT
public:
  // Query lists either get a tab of their own or fill the owner they are shown in.
  enum WindowStyle { Tabbed, Embedded };

  TFBData(const QString &listName, const QString &caption, QWidget *parent = nullptr);
  ~TFBData() override;

  QString listName() const { return objectName(); }
  // The new-window marker: 1 right after creation, 0 when an existing window was asked for again.
  int tag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }
  int reportId() const { return m_reportId; }
  // The master list's key column (the data action's help keyword); kept across a refresh.
  QString keyColumn() const { return m_keyColumn; }
  bool isQueryMode() const;

  // --- components ----------------------------------------------------------------------------
  QWidget *PHEADER;
  QWidget *PPeriode, *pkontak, *PLokasi, *PPegawai, *PREKKAS, *pbarang;
  QLabel *LTGL1, *LTGL2;
  ui::DBDateEdit *TGL1, *TGL2;
  // The data module's shared lookups: contacts by label, locations and employees by code, the
  // accounts, items by label and units.
  ui::LookupEditBase *EKontak, *ELokasi, *EPegawai, *EREKKAS, *EKDBRG, *ESATUAN;
  QPushButton *BtAppFilter, *btsetting, *btrestoregrid, *Btcetak2, *btShow, *btrefresh;
  db::DataSource *dsView; // what the grid shows
  db::DataSource *DSDATA; // the master dataset behind it (none for a query list)
  db::Dataset *datasql;   // the window's own query: a report's SQL text (read-only)
  ui::GridView *GD;
  ui::DataGrid *cxGrid1;
  QAction *actbaru, *actEdit, *actHapus, *actRefresh, *ActSetting;

  // --- setting up (the openers do this) -------------------------------------------------------
  void showDataset(db::Dataset *dataset, const QString &keyColumn = QString());
  // The SQL text with the header fields its parameters ask for.
  void showQuery(const QString &sql, int reportId);

  // --- handlers ------------------------------------------------------------------------------
  void btShowClick();        // open if closed, restore the layout, focus the grid
  void BtAppFilterClick();   // "Proses": parameters from the header, run the text again
  void btrestoregridClick(); // "Restore": columns from the fields and the layout files
  void ActSettingExecute();  // "Setting": settings code, dialog, layout files
  void btrefreshClick();     // "Refresh"
  void Btcetak2Click();      // print preview of the list
  enum class RowAction { New, Edit, Delete };
  void actbaruExecute(RowAction action);
  void GDCellDblClick();
  void G1KeyDown(ui::GridKey &key);

  // The printed list as the preview shows it.
  report::PreparedReport printedPages() const;
  report::GridPrintOptions printOptions() const;

protected:
  void showEvent(QShowEvent *event) override;

private:
  void buildHeader();
  void prepareHeader();
  void choosePanels(const QStringList &params);
  void openLists(bool cashAccounts);
  void useCashAccounts(ui::LookupPropertiesBase *accounts);
  void assignParameters();
  void drawPageHeader(report::GridPageHeader &header) const;
  QString shownCashText() const;

  int m_tag = 1;
  int m_reportId = 0;
  int m_restoreMarker = 0; // 1 once the first "Proses" has restored the layout
  bool m_shown = false;    // "Show" has run for this window
  QString m_keyColumn;
};

// The list of a shared master dataset; one window per list name (created, or found again with
// its new-window marker cleared). The window has its tab, its rows and its layout.
TFBData *openDataList(const QString &listName, const QString &caption, db::Dataset &dataset,
                      const QString &keyColumn = QString());

// A stored report: list name, title, SQL text, window style, owner and report id. The text runs
// once when the window shows (parameters still empty) and again on each "Proses".
TFBData *openQueryList(const QString &listName, const QString &title, const QString &sql,
                       TFBData::WindowStyle style = TFBData::Tabbed, QWidget *owner = nullptr,
                       int reportId = 0);
