// The transaction list `TFBTRANSAKSI`: the transactions of one code (purchases PB, sales PJ,
// returns, cash, payables and receivables, transfers, opname, points) in a date range, newest
// first. One window per code, named "BROWSERTRANSAKSI" + the code.
//
//   openTransactionList(*DM()->dataset("PJ"));    // the data module's list of the code
//   openTransactionListByCode(QStringLiteral("OH")); // a code without one: the window's own query
//
// The list never keeps a row of its own: "Baru" (F2) appends to the data module's list and
// "Edit" (F3, Enter, double click) puts the focused row into edit; the data module's
// transaction-list rule cancels that at once and opens the window of the code with a null number
// or the row's number. A code whose window is not there yet says so in the status line.
//
// The list reloads on Enter in a period field and on "Refresh" (F5), staying on the transaction
// it showed when that is still in the range. The range compares dates only and includes both
// ends. Layout files: Grids/ + name + ".cx" and ".ini", written by "Setting" after the settings
// code.
#pragma once
#include <QPointer>
#include <QWidget>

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
struct GridKey;
} // namespace ui

class TFBTRANSAKSI : public QWidget {
  Q_OBJECT
public:
  explicit TFBTRANSAKSI(const QString &name, QWidget *parent = nullptr);
  ~TFBTRANSAKSI() override;

  QString listName() const { return objectName(); }
  QString code() const;             // the code the list shows
  db::Dataset *listDataset() const; // the data module's list, or the window's own TRANSAKSI
  bool usesOwnQuery() const;

  // --- components ----------------------------------------------------------------------------
  QLabel *LPERIODE;
  ui::DBDateEdit *TGL1, *TGL2;
  QPushButton *btsetting;                   // tag 4
  QPushButton *btbaru, *btedit, *btrefresh; // tags 1, 2, 3 (hidden)
  QPushButton *btrestore;                   // hidden
  db::Dataset *Datakode;                    // "Select * from datakode where kode=:KODE"
  db::Dataset *TRANSAKSI;                   // the list of a code the data module has no list for
  db::Dataset *Detail;                      // the lines of a transaction (prepared, not shown)
  db::DataSource *dsTransaksi, *dsDetail;
  ui::GridView *G1, *G2;
  ui::DataGrid *cxGrid1;

  // Shows the list: the data module's list dataset, or the window's own query for `code`.
  // Opening Datakode loads the rows; the caption comes from its Keterangan (else `title`).
  void showList(db::Dataset *list, const QString &code, const QString &title = QString());

  // --- handlers ------------------------------------------------------------------------------
  void DatakodeAfterOpen(); // loads the list for the period, keeping the focused transaction
  void btClick(int tag);    // 1 Baru, 2 Edit, 3 Refersh, 4 Setting
  void btrestoreClick();    // columns from the fields and the layout files
  void G1KeyDown(ui::GridKey &key);

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  bool periodKey(ui::DBDateEdit *field, int key);
  bool windowMissing();
  void newestFirst();
  QString positionField() const;
  QString m_title;
};

// The list of a data module list dataset (named like its code); found again when asked again.
TFBTRANSAKSI *openTransactionList(db::Dataset &list, const QString &title = QString());
// The list of a code the data module keeps no list for.
TFBTRANSAKSI *openTransactionListByCode(const QString &code, const QString &title = QString());
