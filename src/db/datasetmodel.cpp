/*
 * Exposes a Dataset to Qt views as a flat table, reading every cell from the dataset on request
 * and caching only the column count in m_columns. The constructor forwards the dataset's reset,
 * insert, remove and change signals to the matching begin/end notifications, so each about-to
 * signal must be followed by its completion signal. setData moves the dataset to the row, puts it
 * into edit and sets the field, stopping every exception there.
 */
#include "db/datasetmodel.h"

#include "db/dataset.h"

#include <QDebug>

namespace db {
namespace {
// Shared by every model; while it is null, setData writes errors to qWarning instead.
DatasetModel::ErrorReporter g_reporter = nullptr;
}

void DatasetModel::setErrorReporter(ErrorReporter reporter) { g_reporter = reporter; }

DatasetModel::DatasetModel(Dataset *dataset, QObject *parent)
    : QAbstractTableModel(parent), m_dataset(dataset) {
  // An inactive dataset has no fields, so the model starts with zero columns; the count changes
  // only on a reset.
  m_columns = dataset->isActive() ? dataset->fieldCount() : 0;
  connect(dataset, &Dataset::aboutToReset, this, [this] { beginResetModel(); });
  connect(dataset, &Dataset::wasReset, this, [this] {
    // Recomputed between beginResetModel and endResetModel so views pick up the new column count;
    // the QPointer is null once the dataset is destroyed.
    m_columns = m_dataset && m_dataset->isActive() ? m_dataset->fieldCount() : 0;
    endResetModel();
  });
  connect(dataset, &Dataset::rowAboutToBeInserted, this,
          [this](int row) { beginInsertRows(QModelIndex(), row, row); });
  connect(dataset, &Dataset::rowInserted, this, [this] { endInsertRows(); });
  connect(dataset, &Dataset::rowAboutToBeRemoved, this,
          [this](int row) { beginRemoveRows(QModelIndex(), row, row); });
  connect(dataset, &Dataset::rowRemoved, this, [this] { endRemoveRows(); });
  connect(dataset, &Dataset::rowChanged, this, [this](int row) {
    // A row out of range or a model without columns has no cells to repaint; with 5 columns, row 2
    // sends dataChanged from (2,0) to (2,4).
    if (row >= 0 && row < rowCount() && m_columns > 0)
      Q_EMIT dataChanged(index(row, 0), index(row, m_columns - 1));
  });
}

Field *DatasetModel::fieldAt(int column) const {
  if (!m_dataset || column < 0 || column >= m_columns)
    return nullptr;
  return &m_dataset->field(column);
}

int DatasetModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() || !m_dataset ? 0 : m_dataset->rowCount();
}

int DatasetModel::columnCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : m_columns;
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const {
  if (!m_dataset || !index.isValid() || index.row() >= m_dataset->rowCount() ||
      index.column() >= m_columns)
    return QVariant();
  const Field &f = m_dataset->field(index.column());
  switch (role) {
  case Qt::DisplayRole:
    return displayText(m_dataset->valueAt(index.row(), index.column()), f.type(), f.displayFormat());
  case Qt::EditRole:
    return m_dataset->valueAt(index.row(), index.column());
  case Qt::TextAlignmentRole:
    return isNumeric(f.type()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                               : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
  default:
    return QVariant();
  }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    // Rows are numbered from one: section 0 shows 1.
    return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
  }
  const Field *f = fieldAt(section);
  if (!f)
    return QVariant();
  if (role == Qt::DisplayRole)
    return f->displayLabel();
  if (role == FieldNameRole)
    return f->name();
  return QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  const Field *f = fieldAt(index.column());
  // A cell is editable only when both its field and the whole dataset allow it, and setData checks
  // this same flag.
  if (f && !f->isReadOnly() && !m_dataset->isReadOnly())
    flags |= Qt::ItemIsEditable;
  return flags;
}

bool DatasetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (role != Qt::EditRole || !m_dataset || !(flags(index) & Qt::ItemIsEditable))
    return false;
  try {
    // Repeated edits on the current row skip the move and stay in the same pending edit.
    if (m_dataset->currentRow() != index.row())
      m_dataset->moveTo(index.row()); // leaving a row posts it
    m_dataset->edit();
    m_dataset->field(index.column()).setValue(value);
    return true;
  } catch (const Abort &) {
    return false;
  } catch (const std::exception &e) {
    if (g_reporter)
      g_reporter(QString::fromUtf8(e.what()));
    else
      qWarning() << "dataset edit failed:" << e.what();
    return false;
  }
}

} // namespace db
