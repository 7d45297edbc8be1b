// The stock per location window TFBLOKASI (tab FORMSTOKLOKASI): on "Semua Stok" every item with
// one column per active location side by side, on "Stok Lokasi" the items with stock at the
// location chosen. Both lists are read-only, searchable and filterable, keep the layout the
// operator sets, and print with the lists' print settings.
//
//   openStockPerLocation(); // the one window, brought forward when it is open
#pragma once
#include "db/datasource.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
namespace ui {
class DataGrid;
class GridView;
class LookupEdit;
} // namespace ui
namespace report {
struct GridPrintOptions;
}

QWidget *openStockPerLocation();

class TFBLOKASI : public QWidget {
  Q_OBJECT
public:
  explicit TFBLOKASI(QWidget *parent = nullptr);
  ~TFBLOKASI() override;

  db::Dataset *vlokasi;    // the statement of one column per active location
  db::Dataset *stok;       // every item's stock at every location
  db::Dataset *stoklokasi; // the stock at one location
  QPushButton *btrefresh, *BtSetting, *BtCetak, *BtRecreate;
  ui::LookupEdit *ELOKASI;
  QLabel *l1;
  QTabWidget *P1;
  QWidget *tabsemua, *tablokasi;
  ui::GridView *GStokView, *GstokLView;
  ui::DataGrid *GStok, *GstokL;

  void btrefreshClick();
  void BtSettingClick();
  void BtCetakClick();
  void BtRecreateClick();
  // The pages the active grid prints (for the preview and for tests).
  report::GridPrintOptions printOptions() const;
  bool allStockShown() const;

  // The location columns' statement for the locations' codes: each name a quoted identifier.
  static QString pivotSql();

private:
  struct Sheet;
  Sheet &active();
  void openSheet(Sheet &sheet);
  void restoreLayout(Sheet &sheet);
  void layOutFirstTime(Sheet &sheet);
  void namePriceLevels(db::Dataset &ds);
  void tabChanged();
  Sheet *m_all, *m_location;
};
