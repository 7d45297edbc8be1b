/*
 * Presents a grid view's shown rows and visible columns as a flat Qt table, and asks the view for
 * each cell's text, value, row kind and group state on every call instead of storing cells. Only
 * the column list and the row count are cached, and resetColumns refreshes both inside one model
 * reset so attached item views reload. data answers the custom roles for any row, then the heading
 * of group rows, then the check, image and text roles of the other rows. flags and setData allow
 * edits only on data rows of editable columns, and write through the view's dataset model.
 */
#include "ui/gridviewmodel.h"

#include "db/dataset.h"
#include "ui/editproperties.h"
#include "ui/gridview_p.h"
#include "ui/guard.h"

namespace ui {

GridViewModel::GridViewModel(GridView *view) : QAbstractTableModel(view), m_view(view) {}

GridColumn *GridViewModel::columnAt(int column) const {
  // An out-of-range index gives nullptr, which every caller here treats as "no column": with 3
  // visible columns, columnAt(5) and columnAt(-1) both return nullptr.
  return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int GridViewModel::columnOf(const GridColumn *column) const {
  // indexOf returns -1 for a column not in the cached visible list; the const_cast only lets the
  // lookup compare against the stored non-const pointers.
  return int(m_columns.indexOf(const_cast<GridColumn *>(column)));
}

void GridViewModel::resetColumns() {
  // Both cached values change between begin and end of one reset, so attached views never read a
  // column count and a row count from different states.
  beginResetModel();
  m_columns = m_view->visibleColumns();
  m_rows = m_view->rowCount();
  endResetModel();
}

int GridViewModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : m_rows;
}

int GridViewModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GridViewModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= m_rows)
    return QVariant();
  const GridColumn *c = columnAt(index.column());
  const int row = index.row();
  const GridView::RowKind kind = m_view->rowKind(row);
  switch (role) {
  // The custom roles are answered before the column check, so they work for any valid row; on a
  // column outside the list, ColumnRole carries a null QObject.
  case RowKindRole:
    return int(kind);
  case ColumnRole:
    return QVariant::fromValue(static_cast<QObject *>(const_cast<GridColumn *>(c)));
  case GroupLevelRole:
    return m_view->groupLevel(row);
  case GroupExpandedRole:
    return m_view->isGroupExpanded(row);
  case RecordRole:
    return m_view->recordAt(row);
  default:
    break;
  }
  if (!c)
    return QVariant();
  // A group row shows its heading only in the first column; every other cell of it stays empty.
  if (kind == GridView::RowKind::Group) {
    if (role == Qt::DisplayRole && index.column() == 0)
      return m_view->groupText(row);
    return QVariant();
  }
  const auto *check = qobject_cast<const CheckProperties *>(c->properties());
  switch (role) {
  case Qt::DisplayRole:
    // On a data row a check column shows its box through CheckStateRole and no text; footer rows
    // of that column still show text.
    if (check && kind == GridView::RowKind::Data)
      return QVariant();
    return m_view->cellText(row, c);
  case Qt::EditRole:
    // Only data rows have a dataset record, so only they give an edit value.
    return kind == GridView::RowKind::Data ? m_view->value(m_view->recordAt(row), c) : QVariant();
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(c->cellAlignment() | Qt::AlignVCenter);
  case Qt::CheckStateRole:
    if (check && kind == GridView::RowKind::Data)
      return check->isChecked(m_view->value(m_view->recordAt(row), c)) ? Qt::Checked
                                                                       : Qt::Unchecked;
    return QVariant();
  case Qt::DecorationRole:
    if (auto *combo = qobject_cast<const ImageComboProperties *>(c->properties());
        combo && kind == GridView::RowKind::Data) {
      const QIcon icon = combo->iconFor(m_view->value(m_view->recordAt(row), c));
      return icon.isNull() ? QVariant() : QVariant(icon);
    }
    return QVariant();
  default:
    return QVariant();
  }
}

QVariant GridViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical)
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  const GridColumn *c = columnAt(section);
  if (!c)
    return QVariant();
  switch (role) {
  case Qt::DisplayRole:
    return c->caption();
  case Qt::ToolTipRole:
    return c->hint().isEmpty() ? QVariant() : QVariant(c->hint());
  case Qt::TextAlignmentRole:
    return QVariant::fromValue(c->headerTextAlignment() | Qt::AlignVCenter);
  case ColumnRole:
    return QVariant::fromValue(static_cast<QObject *>(const_cast<GridColumn *>(c)));
  default:
    return QVariant();
  }
}

Qt::ItemFlags GridViewModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::NoItemFlags;
  // Every valid cell is enabled and selectable; only data rows of editable, visible columns gain
  // more flags.
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const GridColumn *c = columnAt(index.column());
  if (m_view->rowKind(index.row()) != GridView::RowKind::Data || !c)
    return f;
  if (c->isEditable()) {
    f |= Qt::ItemIsEditable;
    if (qobject_cast<const CheckProperties *>(c->properties()))
      f |= Qt::ItemIsUserCheckable;
  }
  return f;
}

bool GridViewModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  GridColumn *c = columnAt(index.column());
  const int record = m_view->recordAt(index.row());
  db::DatasetModel *dm = m_view->d->datasetModel.get();
  // Going through flags refuses group and footer rows, unknown columns and read-only columns
  // before anything is written.
  if (!c || record < 0 || !dm || !(flags(index) & Qt::ItemIsEditable))
    return false;
  const int field = c->fieldIndex();
  if (field < 0)
    return false;
  if (role == Qt::CheckStateRole) {
    const auto *check = qobject_cast<const CheckProperties *>(c->properties());
    if (!check)
      return false;
    // Any value other than Qt::Checked counts as off, so a partially checked state unchecks the
    // field.
    const bool on = value.toInt() == Qt::Checked;
    if (!dm->setData(dm->index(record, field), check->valueFor(on), Qt::EditRole))
      return false;
    // The post runs through guard, so a failing post is shown to the operator while the cell edit
    // still reports success.
    if (check->immediatePost())
      guard([this] { m_view->dataset()->post(); });
    return true;
  }
  if (role != Qt::EditRole)
    return false;
  return dm->setData(dm->index(record, field), value, Qt::EditRole);
}

} // namespace ui
