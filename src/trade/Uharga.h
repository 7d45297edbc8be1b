// The price-list change by brand TFHarga ("Perubahan List Harga"): the purchase price and the five
// sales price levels of every unit of every item of one brand, recomputed from one base price and
// a markup text per level (chained percentages such as 10+5, evaluated by the server and taken to
// the nearest hundred), previewed, then written in one statement.
//
//   openPriceListChange();   // modal
//
// A level without a name in the settings has no edit and is never touched; the base itself is
// not recomputed.
#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace db {
class Dataset;
class DataSource;
} // namespace db
namespace ui {
class DataGrid;
class GridView;
} // namespace ui

void openPriceListChange();

class TFHarga : public QDialog {
  Q_OBJECT
public:
  explicit TFHarga(QWidget *parent = nullptr);
  ~TFHarga() override;

  db::Dataset *BANTU, *TEMPbarang;
  db::DataSource *dsBantu, *dsTemp;
  QComboBox *CBMERK, *CBHARGA;
  QLineEdit *Ebeli, *EJual1, *EJual2, *EJual3, *EJual4, *EJual5;
  QLabel *LJual[5];
  ui::GridView *TV2;
  ui::DataGrid *G2;
  QPushButton *BTPreview, *BTSIMPAN;

  // The brand's markups and base into the edits (a brand not in the summary leaves them).
  void CBMERKChange();
  // The chosen base: its own edit is disabled, its column remembered.
  void CBHARGAChange();
  void BTPreviewClick();
  // Writes the new prices; true when the server accepted them.
  bool BTSIMPANClick();

  // The statements as built for the current brand, base and markups.
  QString previewSql() const;
  QString updateSql() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  QLineEdit *markupEdit(int index) const; // 0: purchase, 1 to 5: the levels
  QString markupCaption(int index) const;
  bool takesPart(int index) const;
  void showInGrid(db::Dataset &dataset);

  QString m_base;
};
