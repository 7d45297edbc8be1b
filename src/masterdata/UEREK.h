// The account editor: one group of the chart of accounts (a shared account list of the data
// module) with its classes and sub-classes; accounts are added, corrected and deleted here.
//
//   openAccountEditor(FMAIN(), {QStringLiteral("REKHUTANG"), QStringLiteral("Daftar Akun Hutang
//   Lancar"),
//                               2, QStringLiteral("210")});          // modal; returns when closed
//
// New accounts take the chosen sub-class and the side (DK) of its class; a corrected account keeps
// its own sub-class unless the operator picks another one during that correction. Each saved or
// deleted account is on the server at once (the list's own rule, with the deletion code).
// Closing reopens the data module's REK and refreshes REKENING, which the lookups read.
#pragma once
#include "db/dataset.h"
#include "db/datasource.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace ui {
class DataGrid;
class DBCheckBox;
class DBEdit;
class GridView;
class LookupEdit;
} // namespace ui

struct AccountEditorRequest {
  QString listName;          // the data module's account list, also the window's name "FREK" + it
  QString caption;           // the menu caption ("&&" shows as "&")
  int classNumber = 0;       // 0: every class
  QString subclassCondition; // appended to "nosubklasifikasi="; empty: every sub-class
};

class TFEREK : public QDialog {
  Q_OBJECT
public:
  explicit TFEREK(QWidget *owner);

  db::Dataset *KLAS = nullptr, *SUBKLAS = nullptr;
  db::DataSource *dsdata = nullptr;
  ui::LookupEdit *EKlas = nullptr, *ESubklas = nullptr;
  ui::GridView *GRView = nullptr;
  ui::DataGrid *GR = nullptr;
  ui::DBEdit *Ekode = nullptr, *Eakun = nullptr;
  ui::DBCheckBox *sDBCheckBox1 = nullptr;
  QPushButton *bttambah = nullptr, *sBitBtn2 = nullptr, *sBitBtn3 = nullptr;
  QPushButton *BtSimpan = nullptr, *Btbatal = nullptr;

  // Points the window at a request: class and sub-class choices, caption and the list (reopened).
  // False (and nothing shown) when the data module has no such list.
  bool prepare(const AccountEditorRequest &request);

  void bttambahClick(int tag); // 1 add, 2 correct, 3 delete
  void BtSimpanClick();        // posts the account being entered
  void BtbatalClick();         // cancels the account being entered; otherwise closes

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void reject() override; // Esc: as Batal
  void closeEvent(QCloseEvent *event) override;

private:
  db::Dataset *data() const { return dsdata->dataset(); }
  void dsdataStateChange();
  void syncChoices();
  void subclassChosen();
  void subclassMoved();
  db::Dataset::State m_state = db::Dataset::State::Inactive;
  QMetaObject::Connection m_stateConnection;
  bool m_syncing = false;
};

// Finds the editor named "FREK" + the list among the owner's children or creates it, prepares it
// and shows it modally; nullptr when there is no such list.
void openAccountEditor(QWidget *owner, const AccountEditorRequest &request);
// The same, without showing it (tests and screenshots show it themselves).
TFEREK *prepareAccountEditor(QWidget *owner, const AccountEditorRequest &request);
