// The master data editor `TFEDATA` (caption "Data"): one modal window with a page per kind of
// master record or tool; the page tabs never show, so the window looks made for the kind it was
// opened for. The data module opens it (through the editor it was given at start-up) for a row of
// a shared master dataset in insert or edit, and keeps or cancels the row by its result:
//
//   dm.registerEditor([](db::Dataset &ds) {
//     return openEditorForDataset(ds) == QDialog::Accepted;
//   });
//
// Pages so far: the workstations (`tabPC`, dataset KLIEN). Each page is made by a function of its
// own (UEDATA_<kind>.cpp) and added with addPage(): its widget, caption, window size, the
// datasets it edits, its preparation, and its code field and first descriptive field.
//
// Keys of every field: Enter moves to the next field (unless a drop-down list is open), F9 saves,
// Esc cancels (unless a drop-down list is open).
#pragma once
#include <QDialog>
#include <functional>
#include <vector>

class QPushButton;
class QTabWidget;
class QLineEdit;

namespace db {
class DataSource;
class Dataset;
} // namespace db

namespace ui {
class DBEdit;
class DataGrid;
class GridView;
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
  // Saves: closes with Yes (the data module posts the record).
  void BtSimpanClick();
  // Cancels the record of dsdata if it is being edited and closes (not Yes).
  void BtbatalClick();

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

protected:
  void keyPressEvent(QKeyEvent *event) override; // allkdown
  void reject() override;                        // Esc and the window's close button: "Batal"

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
  };
  void addPage(Page page);
  const Page *activePage() const;
  void createWorkstationPage();

  std::vector<Page> m_pages;
};

// Opens the editor modally on the page of the dataset (the record is already in insert or edit
// state, or, for the workstations, positioned) and returns QDialog::Accepted when it was saved.
// A dataset without a page: "Dataset tidag terintergrasi: " + its name (an alert), and 0.
int openEditorForDataset(db::Dataset &dataset);
