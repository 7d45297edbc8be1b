// The rows of one result as the server sent them: Connector/C's stored result (the values' text
// in its own memory) plus an index of row pointers. A cell is converted when it is read.
// Datasets share a result with the rows they have not changed; code outside src/db rarely needs
// this class.
#pragma once
#include "db/field.h"

#include <QVariant>
#include <memory>
#include <string_view>
#include <vector>

struct st_mysql_res;

namespace db {

class ResultSet {
public:
  using RawRow = char **;

  // Takes ownership of a stored result.
  explicit ResultSet(st_mysql_res *result);
  ~ResultSet();
  ResultSet(const ResultSet &) = delete;
  ResultSet &operator=(const ResultSet &) = delete;

  const std::vector<FieldDef> &fields() const { return m_fields; }
  int columnCount() const { return int(m_fields.size()); }
  int rowCount() const { return int(m_rows.size()); }
  RawRow row(int i) const { return m_rows[size_t(i)]; }

  // Cell access on a raw row of this result.
  static bool isNull(RawRow row, int column) { return row[column] == nullptr; }
  std::string_view text(RawRow row, int column) const;
  QVariant value(RawRow row, int column) const;

  // Converts the server's text of a value of the given type.
  static QVariant convert(std::string_view text, FieldType type);

private:
  st_mysql_res *m_result;
  std::vector<RawRow> m_rows;
  std::vector<FieldDef> m_fields;
};

} // namespace db
