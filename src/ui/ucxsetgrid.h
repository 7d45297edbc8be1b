// The grid settings dialog "Setting Table": the columns of a grid view, two to a line, each with a
// box for its visibility, and editors that change every selected column of the live grid at once
// (width, minimum width, automatic width, editor kind, footer summary and its format, header
// alignment, title, quick search, group and group-footer summaries, groups kept expanded).
//
//   if (ui::showGridSettings(&repository, GD))   // true when closed with "Simpan"
//     ui::saveGridLayout(GD, listName);
#pragma once
#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class EditRepository;
class GridColumn;
class GridView;

class TFcxsetgrid : public QDialog {
  Q_OBJECT
public:
  TFcxsetgrid(const QString &name, QWidget *parent = nullptr);

  // Fills the editor kinds and the columns of the view.
  void prepare(const EditRepository *repository, GridView *view);
  GridView *view() const { return m_view; }
  QList<GridColumn *> selectedColumns() const;

  QListWidget *l1;
  QGroupBox *Pengaturan;
  QLineEdit *EWidth, *EMinWidth, *EFooterFormat, *ECaption;
  QCheckBox *CekAutoWitdh, *Cekcepat, *cekGroup, *cekGroupFooter, *cekexpand;
  QComboBox *ETipeEditor, *ETipeFooter, *EHAlign;
  QPushButton *btsimpan, *bt1;

  // What each editor does to the selected columns.
  void l1Click();
  void EWidthEnter();
  void EMinWidthEnter();
  void ECaptionEnter();
  void EFooterFormatEnter();
  void CekAutoWitdhChange();
  void ETipeEditorChange();
  void ETipeFooterChange();
  void EHAlignChange();
  void CekcepatChange();
  void cekGroupChange();
  void cekGroupFooterChange();
  void cekexpandChange();

protected:
  void keyPressEvent(QKeyEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void loadFrom(GridColumn *column);
  QPointer<GridView> m_view;
  const EditRepository *m_repository = nullptr;
  bool m_loading = false;
};

// Shows the dialog for the view (one per view, named "fset" + the view's name); the changes are
// made on the live grid while it is open. True when it closed with "Simpan".
bool showGridSettings(const EditRepository *repository, GridView *view);

} // namespace ui
