// The account access window TFREKAKSES ("Hak Akses Akun Rekening", a tab): the accounts an
// operator may use for a type of cash use (KAS MASUK, KAS KELUAR, ...) and account type (KAS).
// Left the grants of that operator, type and account type (rekeningakses, written at once);
// right the accounts of that account type that can be granted. "<" grants the selected accounts
// (or the focused one), "<<" every account of the list, ">" removes the current grant, ">>"
// every grant shown.
//
//   openAccountAccess();
#pragma once
#include <QWidget>

class QComboBox;
class QPushButton;
namespace db {
class Dataset;
}
namespace ui {
class DataGrid;
class GridView;
} // namespace ui

QWidget *openAccountAccess();

class TFREKAKSES : public QWidget {
  Q_OBJECT
public:
  explicit TFREKAKSES(QWidget *parent = nullptr);

  QComboBox *cbUSER, *cbTIPE, *cbSUBTIPE;
  db::Dataset *dOPERATOR, *TIPE, *SUBTIPE, *AKSES, *REK;
  ui::GridView *GAKSESView, *GREKView;
  ui::DataGrid *GAKSES, *GREK;
  QPushButton *bt1, *bt2, *bt3, *bt4;

  void bt1Click(); // <
  void bt2Click(); // >
  void bt3Click(); // <<
  void bt4Click(); // >>

private:
  void fillAccountTypes();
  void loadGrants();
  void checkChoices() const;
  QVariantMap grantValues() const;
  bool m_filling = false;
};
