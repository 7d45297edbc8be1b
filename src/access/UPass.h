// The operator dialog TFpass ("Data Operator"): name, password, type and flags of the operator row
// its caller's data source stands on (the access-rights window's operator list, whose changes stay
// in that list's cache until its Simpan).
//
// The password field is always empty (hint "tidak diubah"): a typed password is written as typed
// (the server enciphers it), an empty one keeps the stored password, and saving a change of type
// or flags never touches it. A new operator needs a password ("Kata Kunci Belum dibuat").
// Esc cancels the row's edit and closes.
//
//   TFpass dialog(dsOperator, templateNames, this);
//   ui::runModal(dialog);
#pragma once
#include <QDialog>

class QLineEdit;
class QPushButton;
namespace db {
class DataSource;
}
namespace ui {
class DBCheckBox;
class DBComboBox;
class DBEdit;
class ComboListProperties;
} // namespace ui

class TFpass : public QDialog {
  Q_OBJECT
public:
  // `types`: the operator types that have menu templates, offered by CBTIPE.
  TFpass(db::DataSource *source, const QStringList &types, QWidget *parent = nullptr);

  ui::DBEdit *EUSER;
  QLineEdit *EPASS;
  ui::DBComboBox *CBTIPE;
  ui::DBCheckBox *CAktif, *CEDL, *CSETTINGKOLOM;
  QPushButton *btSimpan;

  void btSimpanClick();

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void reject() override;

private:
  db::DataSource *m_source;
  ui::ComboListProperties *m_types;
};
