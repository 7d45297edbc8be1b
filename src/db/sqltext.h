// Statement text with `:name` parameters, and values written as SQL literals.
//
// Parameters are replaced on the client by quoted literals before the text is sent, so every kind
// of statement works with them (CALL with OUT variables, procedures that return rows, several
// statements in one text). Parameter names are case-insensitive; a name that occurs several
// times is one parameter. Text inside quotes, back-quoted names and comments is left alone, and
// `:=` is MySQL's assignment, not a parameter. Every session runs with NO_BACKSLASH_ESCAPES, so
// a text literal is complete once its single quotes are doubled.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace db {

// Named values for a statement, in order. Lookups ignore the letter case of names.
class Params {
public:
  Params() = default;
  Params(std::initializer_list<std::pair<QString, QVariant>> values);

  int count() const { return int(m_items.size()); }
  bool isEmpty() const { return m_items.empty(); }
  const QString &name(int i) const { return m_items.at(size_t(i)).name; }
  const QVariant &value(int i) const { return m_items.at(size_t(i)).value; }
  void setValue(int i, const QVariant &value) { m_items.at(size_t(i)).value = value; }

  int indexOf(const QString &name) const; // -1 when absent
  bool contains(const QString &name) const { return indexOf(name) >= 0; }
  QVariant value(const QString &name) const; // null when absent
  // Sets the value, adding the name when it is not there yet.
  void set(const QString &name, const QVariant &value);
  QStringList names() const;

  // The parameters of a statement (see parameterNames below); a name kept keeps its value.
  void takeNamesOf(const QString &statement);
  // The index of a name or position that must be there; otherwise a DbError that names `owner`
  // (the dataset or command asked).
  int checkedIndex(const QString &name, const QString &owner) const;
  int checkedIndex(int index, const QString &owner) const;

private:
  struct Item {
    QString name;
    QVariant value;
  };
  std::vector<Item> m_items;
};

namespace sql {

// The distinct parameter names of a statement in order of first use, as first spelled.
QStringList parameterNames(const QString &statement);

// The statement with every `:name` replaced by the literal of its value. `lookup` answers a
// name with its value; it throws DbError for a name it does not know.
QByteArray bind(const QString &statement, const std::function<QVariant(const QString &)> &lookup);
QByteArray bind(const QString &statement, const Params &params); // unknown name: DbError

// A value as an SQL literal: NULL, a number, 'text' with single quotes doubled, a date as
// 'yyyy-MM-dd', a date-time as 'yyyy-MM-dd HH:mm:ss', a byte array as X'hex', a bool as 1 or 0.
QString literal(const QVariant &value);

// Text between single quotes with inner quotes doubled (for statements built by concatenation).
QString quoted(const QString &text);

} // namespace sql
} // namespace db
