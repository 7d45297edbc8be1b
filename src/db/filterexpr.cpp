/*
 * Compiles a filter text into a Predicate that is evaluated per row through a Getter returning a
 * column's value by index. A Lexer yields tokens on demand, and a recursive-descent Parser turns
 * them into nested closures, with OR binding looser than AND, then NOT, then comparisons. Column
 * names are resolved to indexes once, at compile time, through columnOf. Syntax errors and unknown
 * columns throw DbError with code 0 while compiling, before any row is read.
 */
#include "db/filterexpr.h"

#include "db/errors.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <memory>

namespace db::filter {
namespace {

enum class Tok { End, Name, String, Number, Op, LParen, RParen };

struct Token {
  Tok kind = Tok::End;
  QString text;
};

class Lexer {
public:
  explicit Lexer(const QString &s) : m_s(s) {}
  Token next() {
    while (m_i < m_s.size() && m_s[m_i].isSpace())
      ++m_i;
    // At the end of input a default Token is returned, whose kind is End; the parser stops on it.
    if (m_i >= m_s.size())
      return {};
    const QChar c = m_s[m_i];
    if (c == u'(') {
      ++m_i;
      return {Tok::LParen, QStringLiteral("(")};
    }
    if (c == u')') {
      ++m_i;
      return {Tok::RParen, QStringLiteral(")")};
    }
    if (c == u'\'' || c == u'"') {
      QString v;
      ++m_i;
      while (m_i < m_s.size()) {
        if (m_s[m_i] == c) {
          // A doubled quote inside a string stands for one quote character, so 'it''s' gives it's.
          if (m_i + 1 < m_s.size() && m_s[m_i + 1] == c) {
            v += c;
            m_i += 2;
            continue;
          }
          break;
        }
        v += m_s[m_i++];
      }
      // Running off the end without a closing quote is an error rather than taking the rest of the
      // text.
      if (m_i >= m_s.size())
        throw DbError(0, QStringLiteral("Filter: teks tanpa tanda kutip penutup"));
      ++m_i;
      return {Tok::String, v};
    }
    // Brackets allow names with spaces or other characters: [unit price] gives the name unit
    // price.
    if (c == u'[') {
      const qsizetype end = m_s.indexOf(u']', m_i);
      if (end < 0)
        throw DbError(0, QStringLiteral("Filter: nama kolom tanpa ]"));
      Token t{Tok::Name, m_s.mid(m_i + 1, end - m_i - 1)};
      m_i = end + 1;
      return t;
    }
    // A minus followed by a digit starts a number, so -5 is one token; digits and dots are then
    // taken as they come.
    if (c.isDigit() || (c == u'-' && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
      const qsizetype start = m_i++;
      while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == u'.'))
        ++m_i;
      return {Tok::Number, m_s.mid(start, m_i - start)};
    }
    // Keywords such as and, or, not, is, like and null lex as plain names; the parser tells them
    // apart by their text.
    if (c.isLetter() || c == u'_') {
      const qsizetype start = m_i;
      while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_'))
        ++m_i;
      return {Tok::Name, m_s.mid(start, m_i - start)};
    }
    // Two-character operators are tried before their one-character prefixes, so <= is not read as
    // < then =; != is turned into <>.
    for (const char *op : {"<>", "<=", ">=", "!=", "=", "<", ">"}) {
      const QLatin1String o(op);
      if (QStringView(m_s).mid(m_i).startsWith(o)) {
        m_i += o.size();
        return {Tok::Op, o == QLatin1String("!=") ? QStringLiteral("<>") : QString(o)};
      }
    }
    throw DbError(0, QStringLiteral("Filter: tanda '%1' tidak dikenal").arg(c));
  }

private:
  QString m_s;
  qsizetype m_i = 0;
};

using Value = std::function<QVariant(const Getter &)>;

// Bool counts as a number, so true compares equal to 1.
bool isNumber(const QVariant &v) {
  switch (v.metaType().id()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::UInt:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Bool:
    return true;
  default:
    return false;
  }
}

// -1, 0, 1; or 2 when either side is null (every comparison with null is false).
int compare(const QVariant &a, const QVariant &b, bool ci) {
  // A null on either side yields 2, which every operator treats as false, so even null = null is
  // false and IS NULL is the way to test for null.
  if (!a.isValid() || !b.isValid())
    return 2;
  // Numbers compare numerically when both sides convert, so '10' = 10 is true; text that does not
  // convert falls through to the later checks.
  if (isNumber(a) || isNumber(b)) {
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB)
      return x < y ? -1 : (x > y ? 1 : 0);
  }
  // Only the left side's type selects date comparison; the right side, often a string literal, is
  // converted and used only when valid.
  if (a.metaType().id() == QMetaType::QDate || a.metaType().id() == QMetaType::QDateTime) {
    const QDateTime x = a.toDateTime(), y = b.toDateTime();
    if (x.isValid() && y.isValid())
      return x < y ? -1 : (x > y ? 1 : 0);
  }
  const int c = a.toString().compare(b.toString(), ci ? Qt::CaseInsensitive : Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

class Parser {
public:
  // The first token is read up front, so m_tok always holds the token being examined.
  Parser(const QString &text, const std::function<int(const QString &)> &columnOf, bool ci)
      : m_lex(text), m_columnOf(columnOf), m_ci(ci) {
    advance();
  }

  Predicate parse() {
    Predicate p = orExpr();
    // Tokens left after a complete expression, such as an extra ')', are a syntax error.
    if (m_tok.kind != Tok::End)
      fail();
    return p;
  }

private:
  void advance() { m_tok = m_lex.next(); }
  bool keyword(const char *word) const {
    return m_tok.kind == Tok::Name && m_tok.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  [[noreturn]] void fail() const {
    throw DbError(0, QStringLiteral("Filter tidak dapat dibaca di '%1'").arg(m_tok.text));
  }

  // a or b and c groups as a or (b and c); each closure calls its operands' closures with || and
  // &&, so evaluation short-circuits.
  Predicate orExpr() {
    Predicate left = andExpr();
    while (keyword("or")) {
      advance();
      Predicate right = andExpr();
      left = [left, right](const Getter &g) { return left(g) || right(g); };
    }
    return left;
  }
  Predicate andExpr() {
    Predicate left = notExpr();
    while (keyword("and")) {
      advance();
      Predicate right = notExpr();
      left = [left, right](const Getter &g) { return left(g) && right(g); };
    }
    return left;
  }
  Predicate notExpr() {
    // not takes the next not-level term, so not a = 1 and b = 2 negates only the first comparison.
    if (keyword("not")) {
      advance();
      Predicate inner = notExpr();
      return [inner](const Getter &g) { return !inner(g); };
    }
    if (m_tok.kind == Tok::LParen) {
      advance();
      Predicate inner = orExpr();
      if (m_tok.kind != Tok::RParen)
        fail();
      advance();
      return inner;
    }
    return comparison();
  }
  Value operand() {
    // The token is copied because advance overwrites m_tok.
    const Token t = m_tok;
    advance();
    switch (t.kind) {
    case Tok::String:
      return [v = QVariant(t.text)](const Getter &) { return v; };
    case Tok::Number:
      return [v = QVariant(t.text.toDouble())](const Getter &) { return v; };
    case Tok::Name: {
      if (t.text.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
        return [](const Getter &) { return QVariant(); };
      if (t.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return [](const Getter &) { return QVariant(true); };
      if (t.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return [](const Getter &) { return QVariant(false); };
      // Any other word is a column, and its index is fixed here so rows need no name lookup.
      const int column = m_columnOf(t.text);
      if (column < 0)
        throw DbError(0, QStringLiteral("Filter: kolom '%1' tidak ada").arg(t.text));
      return [column](const Getter &g) { return g(column); };
    }
    default:
      // Restores the offending token so the error message quotes it rather than the token after
      // it.
      m_tok = t;
      fail();
    }
  }
  Predicate comparison() {
    const Value left = operand();
    if (keyword("is")) {
      advance();
      bool negate = false;
      if (keyword("not")) {
        negate = true;
        advance();
      }
      if (!keyword("null"))
        fail();
      advance();
      // The result is true when validity equals negate: an invalid value passes IS NULL, a valid
      // one passes IS NOT NULL.
      return [left, negate](const Getter &g) { return left(g).isValid() == negate; };
    }
    if (keyword("like")) {
      advance();
      const Value pattern = operand();
      const bool ci = m_ci;
      // The pattern is nearly always a literal: its expression is built once, not per row.
      auto cache = std::make_shared<std::pair<QString, QRegularExpression>>();
      return [left, pattern, ci, cache](const Getter &g) {
        const QVariant v = left(g), p = pattern(g);
        if (!v.isValid() || !p.isValid())
          return false;
        const QString text = p.toString();
        // The expression is rebuilt only when nothing is cached yet or the pattern text changed. %
        // becomes .*, _ becomes ., and every other character is escaped, so 'AB%' matches any text
        // that starts with AB.
        if (cache->second.pattern().isEmpty() || cache->first != text) {
          QString rx;
          for (QChar c : text)
            rx += c == u'%' ? QStringLiteral(".*")
                            : (c == u'_' ? QStringLiteral(".") : QRegularExpression::escape(QString(c)));
          cache->first = text;
          // Anchoring makes the pattern match the whole value, and DotMatchesEverythingOption lets
          // % span line breaks.
          cache->second = QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                             (ci ? QRegularExpression::CaseInsensitiveOption
                                                 : QRegularExpression::NoPatternOption) |
                                                 QRegularExpression::DotMatchesEverythingOption);
        }
        return cache->second.match(v.toString()).hasMatch();
      };
    }
    if (m_tok.kind != Tok::Op)
      fail();
    const QString op = m_tok.text;
    advance();
    const Value right = operand();
    const bool ci = m_ci;
    return [left, right, op, ci](const Getter &g) {
      const int c = compare(left(g), right(g), ci);
      // A null on either side fails every operator, <> included.
      if (c == 2)
        return false;
      if (op == QLatin1String("="))
        return c == 0;
      if (op == QLatin1String("<>"))
        return c != 0;
      if (op == QLatin1String("<"))
        return c < 0;
      if (op == QLatin1String(">"))
        return c > 0;
      if (op == QLatin1String("<="))
        return c <= 0;
      // Only >= can remain, since the lexer produces no other operator.
      return c >= 0;
    };
  }

  Lexer m_lex;
  Token m_tok;
  std::function<int(const QString &)> m_columnOf;
  bool m_ci;
};

} // namespace

Predicate compile(const QString &text, const std::function<int(const QString &)> &columnOf,
                  bool caseInsensitive) {
  // A fresh Parser is used for each call; the returned closures keep no reference to it.
  return Parser(text, columnOf, caseInsensitive).parse();
}

} // namespace db::filter
