/*
 * Keeps a statement's named parameter values and replaces `:name` markers with SQL literal text on
 * the client. parameterNames and bind both walk the statement through scan, so listing names and
 * replacing them follow the same quote, comment and colon rules. Params keeps its items in
 * insertion order and matches names case-insensitively. takeNamesOf reshapes it to a statement's
 * parameters before bind looks each name up.
 */
#include "db/sqltext.h"

#include "db/errors.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <charconv>
#include <cmath>

namespace db {

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values) {
  for (const auto &[name, value] : values)
    set(name, value);
}

// A linear search where the first case-insensitive match wins, so "ID" finds an item added as
// "id".
int Params::indexOf(const QString &name) const {
  for (size_t i = 0; i < m_items.size(); ++i)
    if (m_items[i].name.compare(name, Qt::CaseInsensitive) == 0)
      return int(i);
  return -1;
}

QVariant Params::value(const QString &name) const {
  const int i = indexOf(name);
  return i < 0 ? QVariant() : m_items[size_t(i)].value;
}

// The spelling from the first set is kept; a later set with other casing changes only the value.
void Params::set(const QString &name, const QVariant &value) {
  const int i = indexOf(name);
  if (i >= 0)
    m_items[size_t(i)].value = value;
  else
    m_items.push_back({name, value});
}

QStringList Params::names() const {
  QStringList names;
  for (const Item &item : m_items)
    names << item.name;
  return names;
}

// Rebuilds the list in statement order: names still used keep their values, unused names are
// dropped, and new names get null. With {a=1, b=2} and "where b=:B and c=:c", the result is B=2,
// c=null.
void Params::takeNamesOf(const QString &statement) {
  Params next;
  for (const QString &n : sql::parameterNames(statement))
    next.set(n, value(n));
  *this = std::move(next);
}

int Params::checkedIndex(const QString &name, const QString &owner) const {
  const int i = indexOf(name);
  if (i < 0)
    throw DbError(0, QStringLiteral("%1: parameter '%2' tidak ada").arg(owner, name));
  return i;
}

int Params::checkedIndex(int index, const QString &owner) const {
  if (index < 0 || index >= count())
    throw DbError(0, QStringLiteral("%1: parameter ke-%2 tidak ada").arg(owner).arg(index));
  return index;
}

namespace sql {
namespace {

bool isNameStart(QChar c) { return c.isLetter() || c == u'_'; }
bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Walks a statement and calls `onParam(start, length)` for each `:name` outside quotes and
// comments (start is the position of the colon).
template <typename F> void scan(const QString &s, F onParam) {
  const qsizetype n = s.size();
  qsizetype i = 0;
  while (i < n) {
    const QChar c = s[i];
    // An unclosed quote runs to the end of the text, and the scan stops there.
    if (c == u'\'' || c == u'"' || c == u'`') {
      // Quoted text or name; a doubled quote stays inside. No backslash escapes (the session
      // runs with NO_BACKSLASH_ESCAPES).
      ++i;
      while (i < n) {
        if (s[i] == c) {
          if (i + 1 < n && s[i + 1] == c) {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      ++i;
    } else if (c == u'#' || (c == u'-' && i + 1 < n && s[i + 1] == u'-' &&
                             (i + 2 == n || s[i + 2].isSpace()))) {
      while (i < n && s[i] != u'\n')
        ++i;
    } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
      const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
    } else if (c == u':' && i + 1 < n && isNameStart(s[i + 1]) &&
               (i == 0 || (!isNameChar(s[i - 1]) && s[i - 1] != u':'))) {
      qsizetype j = i + 1;
      while (j < n && isNameChar(s[j]))
        ++j;
      onParam(i, j - i);
      i = j;
    } else {
      ++i;
    }
  }
}

// std::to_chars writes the shortest text that reads back to the same double, such as 0.1, and
// switches to exponent form when that is shorter, as in 1e+20.
QString number(double v) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return QString::fromLatin1(buf, r.ptr - buf);
}

} // namespace

QStringList parameterNames(const QString &statement) {
  QStringList names;
  // Duplicates are compared case-insensitively, and the first spelling is kept.
  scan(statement, [&](qsizetype at, qsizetype len) {
    const QString name = statement.mid(at + 1, len - 1);
    for (const QString &n : names)
      if (n.compare(name, Qt::CaseInsensitive) == 0)
        return;
    names << name;
  });
  return names;
}

QByteArray bind(const QString &statement,
                const std::function<QVariant(const QString &)> &lookup) {
  QString out;
  out.reserve(statement.size() + 64);
  // done marks the end of the text already copied. Each parameter adds the gap before it and then
  // its literal, so the lookup runs once per occurrence.
  qsizetype done = 0;
  scan(statement, [&](qsizetype at, qsizetype len) {
    out += QStringView(statement).mid(done, at - done);
    out += literal(lookup(statement.mid(at + 1, len - 1)));
    done = at + len;
  });
  out += QStringView(statement).mid(done);
  return out.toUtf8();
}

QByteArray bind(const QString &statement, const Params &params) {
  return bind(statement, [&](const QString &name) {
    const int i = params.indexOf(name);
    if (i < 0)
      throw DbError(0, QStringLiteral("Parameter '%1' tidak diisi").arg(name));
    return params.value(i);
  });
}

QString quoted(const QString &text) {
  QString s = text;
  s.replace(u'\'', QLatin1String("''"));
  return u'\'' + s + u'\'';
}

QString literal(const QVariant &v) {
  // An invalid or null variant of any type becomes NULL.
  if (!v.isValid() || v.isNull())
    return QStringLiteral("NULL");
  switch (v.metaType().id()) {
  case QMetaType::Bool:
    return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  case QMetaType::Int:
  case QMetaType::Short:
  case QMetaType::Long:
  case QMetaType::LongLong:
  case QMetaType::SChar:
    return QString::number(v.toLongLong());
  case QMetaType::UInt:
  case QMetaType::UShort:
  case QMetaType::ULong:
  case QMetaType::ULongLong:
  case QMetaType::UChar:
    return QString::number(v.toULongLong());
  case QMetaType::Double:
  case QMetaType::Float: {
    const double d = v.toDouble();
    // NaN and infinities have no SQL literal and are written as NULL.
    if (!std::isfinite(d))
      return QStringLiteral("NULL");
    return number(d);
  }
  case QMetaType::QDate: {
    const QDate d = v.toDate();
    return d.isValid() ? u'\'' + d.toString(QStringLiteral("yyyy-MM-dd")) + u'\''
                       : QStringLiteral("NULL");
  }
  case QMetaType::QDateTime: {
    const QDateTime d = v.toDateTime();
    if (!d.isValid())
      return QStringLiteral("NULL");
    // Milliseconds appear only when non-zero; a QTime always drops them.
    const QString fmt = d.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")
                                        : QStringLiteral("yyyy-MM-dd HH:mm:ss");
    return u'\'' + d.toString(fmt) + u'\'';
  }
  case QMetaType::QTime: {
    const QTime t = v.toTime();
    return t.isValid() ? u'\'' + t.toString(QStringLiteral("HH:mm:ss")) + u'\''
                       : QStringLiteral("NULL");
  }
  case QMetaType::QByteArray:
    return QStringLiteral("X'") + QString::fromLatin1(v.toByteArray().toHex()) + u'\'';
  default:
    // Any other type goes through toString and is quoted, so "it's" becomes 'it''s'.
    return quoted(v.toString());
  }
}

} // namespace sql
} // namespace db
