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

class QDate;
class QTime;

struct st_mysql_res;

namespace db {

class ResultSet {
public:
  using RawRow = char **;

  // Takes ownership of a stored result.
  explicit ResultSet(st_mysql_res *result);
  // An empty result with the columns of a result being read row by row (mysql_use_result): its
  // rows are copied in with appendRow, laid out as a stored row is.
  static std::unique_ptr<ResultSet> forRowsOf(st_mysql_res *result);
  ~ResultSet();
  ResultSet(const ResultSet &) = delete;
  ResultSet &operator=(const ResultSet &) = delete;

  const std::vector<FieldDef> &fields() const { return m_fields; }
  int columnCount() const { return int(m_fields.size()); }
  int rowCount() const { return int(m_rows.size()); }
  RawRow row(int i) const { return m_rows[size_t(i)]; }

  // A row of a result read row by row (its values and their lengths), copied in.
  void appendRow(char **values, const unsigned long *lengths);
  // A copy of the first `count` rows (a result of its own, for another thread to show).
  std::unique_ptr<ResultSet> copyOfFirst(int count) const;

  // Cell access on a raw row of this result.
  static bool isNull(RawRow row, int column) { return row[column] == nullptr; }
  std::string_view text(RawRow row, int column) const;
  QVariant value(RawRow row, int column) const;

  // Converts the server's text of a value of the given type.
  static QVariant convert(std::string_view text, FieldType type);
  // The date and time of day of a DATE or DATETIME text (midnight for a date), as they are: no
  // time-zone conversion, which a QDateTime in local time costs on every value. False for a zero
  // date.
  static bool splitDateTime(std::string_view text, QDate &date, QTime &time);

private:
  ResultSet() : m_result(nullptr) {}
  void readFields(st_mysql_res *result);
  char *allocate(size_t bytes);
  void copyRow(RawRow from);

  st_mysql_res *m_result; // null for rows copied in
  std::vector<RawRow> m_rows;
  std::vector<FieldDef> m_fields;
  // Copied rows live in blocks: each row its pointers (one past the last column too), then its
  // values each followed by a zero, as Connector/C stores them.
  std::vector<std::unique_ptr<char[]>> m_blocks;
  size_t m_blockUsed = 0, m_blockSize = 0;
};

} // namespace db
