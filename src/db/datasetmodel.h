// A table model over a dataset for the grids: one column per field (hidden fields included: the
// grid hides the columns whose field is not visible), one row per row shown. It reads the
// dataset's rows in place, without a copy.
//
// Editing a cell moves the dataset to that row (posting the row being left when it was changed),
// puts it into edit and sets the field. Errors never leave the model: an Abort is silent, anything
// else is reported through the prompts (ui), and the cell keeps its value.
#pragma once
#include "db/dataset.h"

#include <QAbstractTableModel>
#include <QPointer>

namespace db {


class DatasetModel : public QAbstractTableModel {
  Q_OBJECT
public:
  // The field of a column, for a delegate or a grid (Qt::UserRole + 1 gives its name).
  static constexpr int FieldNameRole = Qt::UserRole + 1;

  explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);
  Dataset *dataset() const { return m_dataset; }
  Field *fieldAt(int column) const;

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

  // Reports an error of an edit made through the model. Set by the widget kit (ui); without it
  // the error is written to the debug output.
  using ErrorReporter = void (*)(const QString &message);
  static void setErrorReporter(ErrorReporter reporter);

private:
  QPointer<Dataset> m_dataset;
  int m_columns = 0;
};

} // namespace db
