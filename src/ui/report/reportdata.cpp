/*
 * Keeps every added row and, beside them, the indices of the rows the filter accepts; row numbers
 * in value and setValue count visible rows only. The filter is applied to each added row and to
 * all rows again whenever it is set or cleared.
 */
#include "ui/report/reportdata.h"

namespace report {

// A new row is checked against the current filter only.
void MemoryData::addRow(const QVariantList &values) {
  m_rows.push_back(values);
  if (accepts(values))
    m_visible.push_back(int(m_rows.size()) - 1);
}

// Unknown fields and rows outside the visible ones are ignored; a short row is padded with nulls
// up to the column. The filter is not rerun, so the changed row stays visible.
void MemoryData::setValue(int row, const QString &field, const QVariant &value) {
  const int c = column(field);
  if (row < 0 || row >= int(m_visible.size()) || c < 0)
    return;
  QVariantList &values = m_rows[m_visible[row]];
  while (values.size() <= c)
    values.append(QVariant());
  values[c] = value;
}

// Fields and filter are kept.
void MemoryData::clear() {
  m_rows.clear();
  m_visible.clear();
  m_current = 0;
}

void MemoryData::setFilter(std::function<bool(const Row &)> accepts) {
  m_filter = std::move(accepts);
  refilter();
}

void MemoryData::clearFilter() {
  m_filter = nullptr;
  refilter();
}

void MemoryData::refilter() {
  m_visible.clear();
  for (int i = 0; i < int(m_rows.size()); ++i)
    if (accepts(m_rows[i]))
      m_visible.push_back(i);
}

bool MemoryData::accepts(const QVariantList &values) const {
  return !m_filter || m_filter([&](const QString &field) { return cell(values, field); });
}

QVariant MemoryData::value(int row, const QString &field) const {
  if (row < 0 || row >= int(m_visible.size()))
    return {};
  return cell(m_rows[m_visible[row]], field);
}

QVariant MemoryData::cell(const QVariantList &values, const QString &field) const {
  const int c = column(field);
  return c >= 0 && c < values.size() ? values.at(c) : QVariant();
}

// With duplicate field names the first match wins; -1 when none matches.
int MemoryData::column(const QString &field) const {
  for (int i = 0; i < m_fields.size(); ++i)
    if (m_fields.at(i).compare(field, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

} // namespace report
