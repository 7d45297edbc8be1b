// What a report reads: named row sources. A window binds its open datasets by the names its
// templates use ("DSDATA", "DSDATAT", "dk"); the report reads rows through this interface only,
// so it prints exactly the rows the dataset shows (its current filter included).
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

namespace report {

class DataSource {
public:
  virtual ~DataSource() = default;
  // Rows the report sees, in order, after the source's own filter.
  virtual int rowCount() const = 0;
  // The row a band outside the source's data band reads (a header row, a code row).
  virtual int currentRow() const { return 0; }
  // Field names are case-insensitive, as the templates spell them freely.
  virtual bool hasField(const QString &field) const = 0;
  // A null QVariant for a null value.
  virtual QVariant value(int row, const QString &field) const = 0;
};

// Rows held in memory: for data a window computes itself and for tests. The filter, when set,
// hides the rows it refuses, as a dataset's filter does.
class MemoryData : public DataSource {
public:
  MemoryData() = default;
  explicit MemoryData(const QStringList &fields) : m_fields(fields) {}

  void setFields(const QStringList &fields) { m_fields = fields; }
  const QStringList &fields() const { return m_fields; }
  void addRow(const QVariantList &values);
  // Changes a value of a visible row.
  void setValue(int row, const QString &field, const QVariant &value);
  void clear();
  void setCurrentRow(int row) { m_current = row; }
  // The predicate reads a row by field name.
  using Row = std::function<QVariant(const QString &field)>;
  void setFilter(std::function<bool(const Row &)> accepts);
  void clearFilter();

  int rowCount() const override { return int(m_visible.size()); }
  int currentRow() const override { return m_current; }
  bool hasField(const QString &field) const override { return column(field) >= 0; }
  QVariant value(int row, const QString &field) const override;

private:
  int column(const QString &field) const;
  QVariant cell(const QVariantList &values, const QString &field) const;
  bool accepts(const QVariantList &values) const;
  void refilter();

  QStringList m_fields;
  std::vector<QVariantList> m_rows;
  std::vector<int> m_visible;
  std::function<bool(const Row &)> m_filter;
  int m_current = 0;
};

} // namespace report
