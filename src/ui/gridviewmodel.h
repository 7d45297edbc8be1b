// The table model of a grid view (GridView::model()): one row per shown row (data, group and
// group footer rows), one column per visible column in display order. Grids, lookups and the
// search popup show views through it; windows use the view, never the model.
#pragma once
#include "ui/gridview.h"

#include <QAbstractTableModel>

namespace ui {

enum GridRole {
  RowKindRole = Qt::UserRole + 20, // GridView::RowKind as int
  ColumnRole,                      // the GridColumn (QObject *) of a column, in headerData too
  GroupLevelRole,                  // of a group or group footer row
  GroupExpandedRole,               // of a group row
  RecordRole,                      // the dataset row of a data row, else -1
};

class GridViewModel : public QAbstractTableModel {
  Q_OBJECT
public:
  explicit GridViewModel(GridView *view);
  GridView *view() const { return m_view; }
  GridColumn *columnAt(int column) const;
  int columnOf(const GridColumn *column) const; // -1 when not visible

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
  friend class GridView;
  void resetColumns(); // after a change of the visible columns
  GridView *m_view;
  QList<GridColumn *> m_columns;
  int m_rows = 0;
};

} // namespace ui
