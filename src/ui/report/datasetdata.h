// A window's dataset as a report source: the rows it shows (its filter included), its current
// row for bands outside its data band, and the row being edited with its edited values.
#pragma once
#include "db/dataset.h"
#include "ui/report/reportdata.h"

namespace report {

class DatasetData : public DataSource {
public:
  explicit DatasetData(const db::Dataset &dataset) : m_dataset(dataset) {}

  // A closed dataset prints as one without rows.
  int rowCount() const override { return m_dataset.isActive() ? m_dataset.rowCount() : 0; }
  int currentRow() const override { return m_dataset.currentRow(); }
  // A closed dataset of a statement does not know its fields yet: its fields print empty.
  bool hasField(const QString &field) const override {
    return !m_dataset.isActive() || m_dataset.findField(field) != nullptr;
  }
  QVariant value(int row, const QString &field) const override {
    const db::Field *f = m_dataset.findField(field);
    return f ? m_dataset.valueAt(row, f->index()) : QVariant();
  }

private:
  const db::Dataset &m_dataset;
};

} // namespace report
