// The search window "Pencarian": hosts a caller's grid view for one search, filtered by the words
// typed into `Ecari`, and gives back the chosen row's value in the key field.
//
//   QVariant kode;
//   if (ui::showSearchPopup(GSTOK, QStringLiteral("KODE"), QStringLiteral("KODE,NAMA,MERK"), typed,
//   kode))
//     BARANG->locate(QStringLiteral("KODE"), kode, db::Dataset::CaseInsensitive);
//
// The view keeps its columns, filter and focused row; while the window is open its key presses
// and double clicks go to the window, and afterwards the view gets back its own handlers and its
// data source. Exactly one matching row is chosen without showing the window.
#pragma once
#include <QDialog>
#include <QVariant>
#include <functional>

class QLineEdit;

namespace db {
class DataSource;
}

namespace ui {

class DataGrid;
class GridView;
struct GridKey;

class TFXCari : public QDialog {
  Q_OBJECT
public:
  explicit TFXCari(QWidget *parent = nullptr);

  QLineEdit *Ecari;
  DataGrid *cxg1; // its level LV1 shows the caller's view
  QString keyField;
  int rowCount = 0; // rows the first filter left

  void EcariKeyDown(QKeyEvent *event, bool &handled);
  void EcariKeyPress(QKeyEvent *event, bool &handled);
  // The caller's view routed here while the window is open.
  void viewKeyDown(GridKey &key);
  void viewDblClick();
  // As wide as the grid's columns need (never narrower than made, never wider than the screen),
  // centred where it was.
  void fitToColumns();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
};

bool showSearchPopup(GridView *view, const QString &keyField, const QString &fields,
                     const QString &initialText, QVariant &value);
// As showSearchPopup; a given source replaces the view's data source while the window is open.
bool showSearchPopupWithSource(GridView *view, const QString &keyField, const QString &fields,
                               const QString &initialText, QVariant &value, db::DataSource *source);

} // namespace ui
