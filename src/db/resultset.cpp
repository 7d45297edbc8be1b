/*
 * Holds the rows of one MySQL result as raw C strings and turns a cell into a QVariant only when
 * it is read. A stored result's rows point into Connector/C memory, which the destructor frees.
 * Rows read one at a time are copied by appendRow into blocks this object owns, laid out like
 * stored rows, so text() finds a value's end the same way for both. readFields maps each column's
 * server type and flags to a FieldDef once, and convert uses that type to parse a cell's text.
 */
#include "db/resultset.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <mysql.h>

namespace db {
namespace {

// A stored text as it is: QString::fromUtf8 drops a byte-order mark at the start, but a value
// may begin with U+FEFF (a key with one must still find its own row).
QString textOf(const char *data, qsizetype size) {
  // Each leading EF BB BF triple becomes one U+FEFF kept in front, so two marks followed by "a"
  // come back as two U+FEFF followed by "a".
  QString marks;
  while (size >= 3 && data[0] == '\xEF' && data[1] == '\xBB' && data[2] == '\xBF') {
    marks += QChar(0xFEFF);
    data += 3;
    size -= 3;
  }
  return marks.isEmpty() ? QString::fromUtf8(data, size) : marks + QString::fromUtf8(data, size);
}

// The binary flag splits blob and char types into Blob (bytes) or Memo/String (text). JSON is
// always Memo and GEOMETRY always Blob. Any type not listed is String unless it is a binary string
// type.
FieldType typeOf(const MYSQL_FIELD &f) {
  const bool binary = f.charsetnr == 63;
  switch (f.type) {
  case MYSQL_TYPE_TINY:
  case MYSQL_TYPE_SHORT:
  case MYSQL_TYPE_YEAR:
    return FieldType::SmallInt;
  case MYSQL_TYPE_INT24:
  case MYSQL_TYPE_LONG:
    return FieldType::Integer;
  case MYSQL_TYPE_LONGLONG:
  case MYSQL_TYPE_BIT:
    return FieldType::LargeInt;
  case MYSQL_TYPE_FLOAT:
  case MYSQL_TYPE_DOUBLE:
    return FieldType::Float;
  case MYSQL_TYPE_DECIMAL:
  case MYSQL_TYPE_NEWDECIMAL:
    return FieldType::Decimal;
  case MYSQL_TYPE_DATE:
  case MYSQL_TYPE_NEWDATE:
    return FieldType::Date;
  case MYSQL_TYPE_DATETIME:
  case MYSQL_TYPE_TIMESTAMP:
  case MYSQL_TYPE_DATETIME2:
  case MYSQL_TYPE_TIMESTAMP2:
    return FieldType::DateTime;
  case MYSQL_TYPE_TIME:
  case MYSQL_TYPE_TIME2:
    return FieldType::Time;
  case MYSQL_TYPE_TINY_BLOB:
  case MYSQL_TYPE_MEDIUM_BLOB:
  case MYSQL_TYPE_LONG_BLOB:
  case MYSQL_TYPE_BLOB:
    return binary ? FieldType::Blob : FieldType::Memo;
  case MYSQL_TYPE_JSON:
    return FieldType::Memo;
  case MYSQL_TYPE_GEOMETRY:
    return FieldType::Blob;
  default:
    return binary && (f.type == MYSQL_TYPE_STRING || f.type == MYSQL_TYPE_VAR_STRING ||
                      f.type == MYSQL_TYPE_VARCHAR)
               ? FieldType::Blob
               : FieldType::String;
  }
}

// Reads exactly n characters as a non-negative decimal. Any non-digit gives -1, which makes the
// QDate or QTime built from it invalid: "07" gives 7, "7:" gives -1.
int digits(const char *p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    const char c = p[i];
    if (c < '0' || c > '9')
      return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// Reads yyyy-mm-dd by fixed positions (0..3, 5..6, 8..9) without checking the separators.
QDate parseDate(std::string_view s) {
  if (s.size() < 10)
    return QDate();
  const int y = digits(s.data(), 4), m = digits(s.data() + 5, 2), d = digits(s.data() + 8, 2);
  return QDate(y, m, d); // 0000-00-00 gives an invalid date
}

QTime parseTime(std::string_view s) {
  if (s.size() < 8)
    return QTime();
  const int h = digits(s.data(), 2), m = digits(s.data() + 3, 2), sec = digits(s.data() + 6, 2);
  int ms = 0;
  // The fraction is cut or padded to three digits: ".7" gives 700 ms, ".123456" gives 123.
  if (s.size() > 9 && s[8] == '.') {
    int n = std::min<int>(3, int(s.size()) - 9);
    ms = digits(s.data() + 9, n);
    for (; n < 3; ++n)
      ms *= 10;
  }
  // A fraction with a non-digit yields -1 and is taken as 0 ms, while a bad hour, minute or second
  // still leaves the time invalid.
  return QTime(h, m, sec, ms < 0 ? 0 : ms);
}

} // namespace

// All rows are fetched here, and each MYSQL_ROW stays valid until mysql_free_result in the
// destructor.
ResultSet::ResultSet(st_mysql_res *result) : m_result(result) {
  readFields(result);
  m_rows.reserve(size_t(mysql_num_rows(result)));
  while (MYSQL_ROW row = mysql_fetch_row(result))
    m_rows.push_back(row);
}

// m_result stays null, so the caller keeps ownership of the result and frees it. The field names
// are copied into QStrings first, so they outlive it.
std::unique_ptr<ResultSet> ResultSet::forRowsOf(st_mysql_res *result) {
  std::unique_ptr<ResultSet> r(new ResultSet);
  r->readFields(result);
  return r;
}

char *ResultSet::allocate(size_t bytes) {
  // Rounds up to a multiple of the pointer alignment so the next row's pointer array is aligned:
  // with 8-byte pointers, 13 becomes 16.
  bytes = (bytes + alignof(char *) - 1) & ~(alignof(char *) - 1);
  if (m_blocks.empty() || m_blockUsed + bytes > m_blockSize) {
    // A new block is at least 1 MiB, or the exact request when a row is larger. Whatever was left
    // in the previous block stays unused.
    m_blockSize = std::max<size_t>(bytes, size_t(1) << 20);
    m_blocks.push_back(std::make_unique<char[]>(m_blockSize));
    m_blockUsed = 0;
  }
  char *at = m_blocks.back().get() + m_blockUsed;
  m_blockUsed += bytes;
  return at;
}

void ResultSet::appendRow(char **values, const unsigned long *lengths) {
  const int count = columnCount();
  size_t data = 0;
  for (int c = 0; c < count; ++c)
    if (values[c])
      data += lengths[c] + 1;
  // For 8-byte pointers and two columns of length 3 and null, this gives 24 pointer bytes, 4 data
  // bytes and 1 spare byte, which allocate rounds from 29 to 32.
  const size_t pointers = sizeof(char *) * size_t(count + 1);
  char *block = allocate(pointers + data + 1);
  auto **row = reinterpret_cast<char **>(block);
  char *at = block + pointers;
  for (int c = 0; c < count; ++c) {
    if (!values[c]) {
      // A null keeps a null pointer and takes no bytes, which isNull and text rely on.
      row[c] = nullptr;
      continue;
    }
    row[c] = at;
    std::memcpy(at, values[c], lengths[c]);
    at += lengths[c];
    *at++ = '\0';
  }
  row[count] = at; // where a value after the last would begin
  m_rows.push_back(row);
}

// Lengths come from text(), which reads stored and copied rows alike. Null columns get length 0
// and are skipped by appendRow.
void ResultSet::copyRow(RawRow from) {
  const int count = columnCount();
  std::vector<unsigned long> lengths(size_t(count), 0);
  for (int c = 0; c < count; ++c)
    if (from[c])
      lengths[size_t(c)] = (unsigned long)text(from, c).size();
  appendRow(from, lengths.data());
}

// The copy has its own fields and row bytes, so it stays valid while this set keeps growing. A
// count above rowCount is cut to rowCount.
std::unique_ptr<ResultSet> ResultSet::copyOfFirst(int count) const {
  std::unique_ptr<ResultSet> r(new ResultSet);
  r->m_fields = m_fields;
  count = std::min(count, rowCount());
  r->m_rows.reserve(size_t(count));
  for (int i = 0; i < count; ++i)
    r->copyRow(m_rows[size_t(i)]);
  return r;
}

void ResultSet::readFields(st_mysql_res *result) {
  const unsigned count = mysql_num_fields(result);
  const MYSQL_FIELD *fields = mysql_fetch_fields(result);
  m_fields.reserve(count);
  for (unsigned i = 0; i < count; ++i) {
    const MYSQL_FIELD &f = fields[i];
    FieldDef def;
    def.name = QString::fromUtf8(f.name, f.name_length);
    def.type = typeOf(f);
    def.table = QString::fromUtf8(f.org_table, f.org_table_length);
    def.column = QString::fromUtf8(f.org_name, f.org_name_length);
    // The scale is kept only for decimals. For text columns the byte length is divided by four, so
    // a VARCHAR(50) reported as 200 gives 50.
    def.scale = def.type == FieldType::Decimal ? int(f.decimals) : 0;
    const bool text = def.type == FieldType::String || def.type == FieldType::Memo;
    def.size = int(text ? f.length / 4 : f.length); // the session's character set is utf8mb4
    def.primaryKey = f.flags & PRI_KEY_FLAG;
    def.autoIncrement = f.flags & AUTO_INCREMENT_FLAG;
    def.notNull = f.flags & NOT_NULL_FLAG;
    m_fields.push_back(def);
  }
}

ResultSet::~ResultSet() {
  if (m_result)
    mysql_free_result(m_result);
}

std::string_view ResultSet::text(RawRow row, int column) const {
  const char *start = row[column];
  if (!start)
    return {};
  // A stored row keeps its values one after another, each followed by a terminating zero, and
  // one pointer past the last column: a value ends where the next present value begins.
  const int count = columnCount();
  // With three columns where the second is null, the first value ends one byte before the third's
  // pointer, and the third ends one byte before the end pointer.
  for (int next = column + 1; next <= count; ++next)
    if (row[next])
      return std::string_view(start, size_t(row[next] - start - 1));
  return std::string_view(start); // not reached: the end pointer is always there
}

QVariant ResultSet::value(RawRow row, int column) const {
  if (!row[column])
    return QVariant();
  return convert(text(row, column), m_fields[size_t(column)].type);
}

QVariant ResultSet::convert(std::string_view s, FieldType type) {
  switch (type) {
  case FieldType::SmallInt:
  case FieldType::Integer:
  case FieldType::LargeInt: {
    qlonglong v = 0;
    // A failed signed parse is retried unsigned, so a BIGINT UNSIGNED above the signed maximum
    // comes back wrapped into qlonglong. If both parses fail, the bytes are folded big-endian:
    // 0x01 0x02 gives 258.
    if (std::from_chars(s.data(), s.data() + s.size(), v).ec != std::errc()) {
      quint64 u = 0; // BIGINT UNSIGNED beyond the signed range, or BIT as bytes
      if (std::from_chars(s.data(), s.data() + s.size(), u).ec == std::errc())
        return QVariant(qlonglong(u));
      for (char c : s)
        v = (v << 8) | quint8(c);
    }
    return QVariant(v);
  }
  case FieldType::Boolean:
    return QVariant(!s.empty() && s != "0");
  case FieldType::Float:
  case FieldType::Currency:
  case FieldType::Decimal: {
    double v = 0;
    // Text that does not parse leaves 0.0.
    std::from_chars(s.data(), s.data() + s.size(), v);
    return QVariant(v);
  }
  case FieldType::Date: {
    const QDate d = parseDate(s);
    return d.isValid() ? QVariant(d) : QVariant();
  }
  case FieldType::DateTime: {
    const QDate d = parseDate(s);
    if (!d.isValid())
      return QVariant();
    // The time is read from offset 11, after "yyyy-mm-dd ". A text of 11 characters or fewer is
    // midnight.
    return QVariant(QDateTime(d, s.size() > 11 ? parseTime(s.substr(11)) : QTime(0, 0)));
  }
  case FieldType::Time: {
    const QTime t = parseTime(s);
    if (t.isValid())
      return QVariant(t);
    return QVariant(textOf(s.data(), qsizetype(s.size()))); // beyond 24 hours
  }
  case FieldType::Blob:
    return QVariant(QByteArray(s.data(), qsizetype(s.size())));
  case FieldType::String:
  case FieldType::Memo:
    break;
  }
  return QVariant(textOf(s.data(), qsizetype(s.size())));
}

bool ResultSet::splitDateTime(std::string_view s, QDate &date, QTime &time) {
  date = parseDate(s);
  // Unlike convert, an unreadable time falls back to midnight, and only the date decides the
  // result.
  time = s.size() > 11 ? parseTime(s.substr(11)) : QTime(0, 0);
  if (!time.isValid())
    time = QTime(0, 0);
  return date.isValid();
}

} // namespace db
