// The cash-report access window TFLAPAKSESKAS ("Hak Akses Laporan Kas", a tab): for an operator
// and a stored report (its statement shown read-only), the cash and bank accounts the report may
// show him (laporanakseskas, written at once). "<" grants the selected accounts (or the focused
// one), "<<" every account of the list, ">" removes the current grant, ">>" every grant shown;
// the grants' check boxes are edited in their grid.
//
//   openCashReportAccess();
#pragma once
#include <QWidget>

class QComboBox;
class QPlainTextEdit;
class QPushButton;
namespace db {
class Dataset;
}
namespace ui {
class DataGrid;
class GridView;
} // namespace ui

QWidget *openCashReportAccess();

class TFLAPAKSESKAS : public QWidget {
  Q_OBJECT
public:
  explicit TFLAPAKSESKAS(QWidget *parent = nullptr);

  QComboBox *EUSER, *ELAPORAN; // ELAPORAN's item data: the report's ID
  QPlainTextEdit *EISI;
  db::Dataset *OPERATORS, *LAPORAN, *AKSES, *REK;
  ui::GridView *GAKSESView, *GRekView;
  ui::DataGrid *GAKSES, *GRek;
  QPushButton *bt1, *bt2, *bt3, *bt4;

  void ELAPORANPropertiesChange();
  void bt1Click(); // <
  void bt2Click(); // >
  void bt3Click(); // <<
  void bt4Click(); // >>

private:
  void checkChoices() const;
  QVariantMap grantValues() const;
  void grantBeforePost();
  bool m_filling = false;
};
