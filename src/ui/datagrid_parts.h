// The inner parts of a DataGrid: the table, its header with band captions and the filter row, the
// cell delegate, the footer and the group-by box. Only datagrid.cpp and the grid's own helpers
// include this.
#pragma once
#include "ui/datagrid.h"
#include <QPointer>

#include <QFrame>
#include <QHeaderView>
#include <QStyledItemDelegate>

class QKeyEvent;

namespace ui {

class ButtonTextProperties;

// The editor of a column's kind (a bound-edit class, unbound); `inner` receives its text field when
// it has one inside. Check boxes get an editor only where asked (cards).
QWidget *createColumnEditor(GridColumn *column, QWidget *parent, bool checkBoxes, QWidget **inner);

// Whether a row of the view may go: true without asking when the view does not ask for it.
bool deletionConfirmed(const GridView &view);

// A key press as the view's key handler sees it.
GridKey gridKeyOf(const QKeyEvent &event);

class GridTable : public QTableView {
  Q_OBJECT
public:
  explicit GridTable(DataGrid *grid);
  DataGrid *grid() const { return m_grid; }
  // Writes and closes an open cell editor; false when the editor refused its value.
  bool commitOpenEditor();
  bool isEditing() const { return state() == QAbstractItemView::EditingState; }
  bool focusNextChild(bool next) { return QWidget::focusNextPrevChild(next); }
  bool startEdit(const QModelIndex &index) { return edit(index, AllEditTriggers, nullptr); }

protected:
  bool event(QEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
  DataGrid *m_grid;
};

class GridHeader : public QHeaderView {
  Q_OBJECT
public:
  explicit GridHeader(DataGrid *grid, QWidget *parent);
  int bandHeight() const;
  int columnHeight() const;
  int filterHeight() const;
  QSize sizeHint() const override;
  // The band under a point of the header, or -1.
  int bandAt(const QPoint &pos) const;
  void rebuildFilterEditors();
  void placeFilterEditors();
  QLineEdit *editorFor(const GridColumn *column) const;

protected:
  void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseDoubleClickEvent(QMouseEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  bool inColumnArea(const QPoint &pos) const;
  DataGrid *m_grid;
  std::vector<std::pair<QPointer<GridColumn>, QLineEdit *>> m_editors;
};

class GridDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  explicit GridDelegate(DataGrid *grid);
  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model,
                    const QModelIndex &index) const override;
  void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const override;
  bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

  // The last value written from an editor was refused by the dataset (its handler said no).
  bool lastWriteRefused() const { return m_refused; }
  // The fields inside an editor the view is closing are no longer watched.
  void stopWatchingInside(QWidget *editor);
  // Presses button `button` of a button-text cell (the cell is focused first).
  void clickCellButton(const QModelIndex &index, int button) const;

protected:
  bool eventFilter(QObject *object, QEvent *event) override;

private:
  void paintButtons(QPainter *painter, const QStyleOptionViewItem &option,
                    const ButtonTextProperties &properties) const;
  void paintHighlighted(QPainter *painter, const QStyleOptionViewItem &option,
                        const QModelIndex &index, const QStringList &words) const;
  QWidget *editorOf(QObject *object) const;
  // The editor is writing its value or its commit is under way (a message or a window it opened
  // may have the focus): it must stay open.
  bool isBusy(QWidget *editor) const;
  DataGrid *m_grid;
  mutable QPointer<QWidget> m_writing; // the editor whose value setModelData is writing
  mutable bool m_refused = false;
};

class GridFooterBar : public QWidget {
public:
  explicit GridFooterBar(DataGrid *grid);
  QSize sizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;

private:
  DataGrid *m_grid;
};

} // namespace ui
