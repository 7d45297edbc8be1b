/*
 * Parses the bracketed expressions of report texts into trees of Node and evaluates them against a
 * Scope, which supplies field values, variables and running totals. Parser builds the tree by
 * recursive descent and records, in the Expression it fills, every aggregate call and whether the
 * page count is read. evaluateNode walks the tree each time a value is needed, with loose
 * conversions between text, numbers, booleans and dates. TextTemplate splits a text into literal
 * and expression segments once and joins their shown values on each evaluation, with displayText
 * choosing between the object's pattern and a default text.
 */
#include "ui/report/reportexpression.h"

#include "common/displayformat.h"
#include "common/numberutils.h"

#include <cmath>

namespace report {

// One node of a parsed expression; kind decides which fields matter, args holds the operands or
// call arguments in order, and an AggregateRef shares its Aggregate with the Expression's list so
// the layout can find its total by address.
struct Node {
  enum Kind { Constant, Field, Variable, Unary, Binary, Call, AggregateRef };
  Kind kind = Constant;
  QVariant value;
  QString dataset; // Field
  QString name;    // Field, Variable, Call (upper case)
  QString op;      // Unary, Binary (lower case words, symbols)
  std::vector<std::shared_ptr<const Node>> args;
  std::shared_ptr<Aggregate> aggregate;
};

namespace {

using NodePtr = std::shared_ptr<const Node>;

// Bool counts as a number here, so arithmetic and comparisons treat true as 1 and false as 0.
bool isNumber(const QVariant &v) {
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
  case QMetaType::Double:
  case QMetaType::Float:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Bool:
    return true;
  default:
    return false;
  }
}

bool isDate(const QVariant &v) {
  return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

QDateTime toDateTime(const QVariant &v) {
  if (v.typeId() == QMetaType::QDate)
    return v.toDate().startOfDay();
  return v.toDateTime();
}

// Never fails: null and unparsable text give 0, and text is trimmed before parsing, so ' 12.5 '
// gives 12.5 and 'abc' gives 0.
double toNumber(const QVariant &v) {
  if (v.isNull())
    return 0;
  if (isNumber(v))
    return v.toDouble();
  // For example 1900-01-01 gives 2, and a date time counts only its date part.
  if (isDate(v)) // days, as the toolkit counts dates
    return double(QDate(1899, 12, 30).daysTo(toDateTime(v).date()));
  bool ok = false;
  const double d = v.toString().trimmed().toDouble(&ok);
  return ok ? d : 0;
}

// Only the text 'true' in any case, or '1', is true; other text, such as 'yes', is false.
bool toBool(const QVariant &v) {
  if (v.isNull())
    return false;
  if (v.typeId() == QMetaType::Bool)
    return v.toBool();
  if (isNumber(v))
    return v.toDouble() != 0;
  const QString s = v.toString();
  return s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1");
}

QString plainNumber(double d) { return formatValue(d, QString()); }

// A display pattern speaks of dates when it holds a date or time letter outside quotes.
bool isDatePattern(const QString &pattern) {
  // Either quote character toggles the same flag, so in the pattern #,##0 'days' the quoted
  // letters are ignored and it stays a number pattern.
  bool quoted = false;
  for (QChar c : pattern) {
    if (c == QLatin1Char('"') || c == QLatin1Char('\''))
      quoted = !quoted;
    else if (!quoted && QStringLiteral("dmyhnsDMYHNS").contains(c))
      return true;
  }
  return false;
}

// Text a value shows with no pattern: null is empty, booleans True or False, a time goes through
// formatDateTime on a fixed day that only carries it, numbers and dates through formatValue with
// an empty pattern, anything else through QVariant's own text.
QString defaultText(const QVariant &v) {
  if (v.isNull())
    return {};
  if (v.typeId() == QMetaType::Bool)
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  if (v.typeId() == QMetaType::QTime)
    return formatDateTime(QStringLiteral("hh:nn:ss"), QDateTime(QDate(2000, 1, 1), v.toTime()));
  if (isNumber(v) || isDate(v))
    return formatValue(v, QString());
  return v.toString();
}

// Three-way comparison behind all six comparison operators: dates compare as date times, numbers
// and nulls as doubles (so null equals 0), and anything else by the case-sensitive order of the
// default texts, which puts '10' before '9' as text.
int compareValues(const QVariant &a, const QVariant &b) {
  if (a.isNull() && b.isNull())
    return 0;
  if (isDate(a) || isDate(b)) {
    // An empty date is before every date, so "due date after the sale" fails without one.
    if (!isDate(a) || a.isNull())
      return isDate(b) && !b.isNull() ? -1 : 0;
    // From here the left side is a real date, so it sorts above a missing or non-date right side.
    if (!isDate(b) || b.isNull())
      return 1;
    const QDateTime x = toDateTime(a), y = toDateTime(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  if ((isNumber(a) || a.isNull()) && (isNumber(b) || b.isNull())) {
    const double x = toNumber(a), y = toNumber(b);
    return x < y ? -1 : (x > y ? 1 : 0);
  }
  return defaultText(a).compare(defaultText(b));
}

// Declared ahead because binary and call evaluate their operands through it.
QVariant evaluateNode(const Node &node, const Scope &scope);

// Apart from + and -, every operator coerces both sides with toNumber, so null and unparsable text
// act as 0.
QVariant arithmetic(const QString &op, const QVariant &a, const QVariant &b) {
  if (op == QLatin1String("+")) {
    // Plus joins text when either side is neither number, null nor date: '3' + 4 joins the default
    // texts of both instead of adding.
    const bool textual = (!isNumber(a) && !a.isNull() && !isDate(a)) ||
                         (!isNumber(b) && !b.isNull() && !isDate(b));
    if (textual)
      return QString(defaultText(a) + defaultText(b));
    // A date plus a number adds that many days, fractions included: 1.5 adds 129600 seconds. A
    // number plus a date falls through to plain addition of their day counts.
    if (isDate(a) && !isDate(b))
      return toDateTime(a).addSecs(qint64(std::llround(toNumber(b) * 86400)));
    return toNumber(a) + toNumber(b);
  }
  if (op == QLatin1String("-")) {
    // Two dates give a - b in days: with a = 3 Jan and b = 1 Jan, secsTo is -172800 and dividing
    // by -86400 gives 2.
    if (isDate(a) && isDate(b))
      return toDateTime(a).secsTo(toDateTime(b)) / -86400.0;
    if (isDate(a))
      return toDateTime(a).addSecs(-qint64(std::llround(toNumber(b) * 86400)));
    return toNumber(a) - toNumber(b);
  }
  if (op == QLatin1String("*"))
    return toNumber(a) * toNumber(b);
  if (op == QLatin1String("/")) {
    const double d = toNumber(b);
    if (d == 0)
      throw ReportError(QStringLiteral("division by zero"));
    return toNumber(a) / d;
  }
  // div and mod truncate both sides to integers first, so 7.9 div 2 is 3, and keep C++ signs: -7
  // mod 2 is -1.
  const qint64 x = qint64(std::trunc(toNumber(a))), y = qint64(std::trunc(toNumber(b)));
  if (y == 0)
    throw ReportError(QStringLiteral("division by zero"));
  return op == QLatin1String("div") ? double(x / y) : double(x % y);
}

// and/or short-circuit, so the right operand is evaluated only when the left does not decide; a
// guard such as <n> <> 0 and <x> / <n> > 1 never divides by zero.
QVariant binary(const Node &node, const Scope &scope) {
  const QString &op = node.op;
  if (op == QLatin1String("and"))
    return toBool(evaluateNode(*node.args[0], scope)) && toBool(evaluateNode(*node.args[1], scope));
  if (op == QLatin1String("or"))
    return toBool(evaluateNode(*node.args[0], scope)) || toBool(evaluateNode(*node.args[1], scope));
  const QVariant a = evaluateNode(*node.args[0], scope);
  const QVariant b = evaluateNode(*node.args[1], scope);
  // Comparisons return bools; every other operator goes to arithmetic.
  if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") ||
      op == QLatin1String(">") || op == QLatin1String("<=") || op == QLatin1String(">=")) {
    const int c = compareValues(a, b);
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
    return c >= 0;
  }
  return arithmetic(op, a, b);
}

// Both helpers evaluate argument i only when a function reaches for it, then coerce it to text or
// number.
QString argText(const Node &node, int i, const Scope &scope) {
  return defaultText(evaluateNode(*node.args[i], scope));
}

double argNumber(const Node &node, int i, const Scope &scope) {
  return toNumber(evaluateNode(*node.args[i], scope));
}

// Dispatches on the upper-case name set by the parser; argument counts were already checked
// against kFunctions while parsing, so each args[i] used here exists.
QVariant call(const Node &node, const Scope &scope) {
  const QString &f = node.name;
  // IIF evaluates only the chosen branch.
  if (f == QLatin1String("IIF"))
    return toBool(evaluateNode(*node.args[0], scope)) ? evaluateNode(*node.args[1], scope)
                                                       : evaluateNode(*node.args[2], scope);
  if (f == QLatin1String("UPPERCASE"))
    return argText(node, 0, scope).toUpper();
  if (f == QLatin1String("LOWERCASE"))
    return argText(node, 0, scope).toLower();
  if (f == QLatin1String("TRIM"))
    return argText(node, 0, scope).trimmed();
  // LENGTH counts the UTF-16 code units of the default text and returns them as a double.
  if (f == QLatin1String("LENGTH"))
    return double(argText(node, 0, scope).size());
  // COPY takes a 1-based start: COPY('abcdef', 2, 3) gives mid(1, 3) = 'bcd'; a start below 1
  // begins at the first character and a count of 0 or less gives empty text.
  if (f == QLatin1String("COPY")) {
    const int start = int(argNumber(node, 1, scope));
    const int count = int(argNumber(node, 2, scope));
    return argText(node, 0, scope).mid(qMax(0, start - 1), qMax(0, count));
  }
  // POS(needle, text) is 1-based and 0 when the needle is missing: POS('c', 'abc') gives 2 + 1 =
  // 3.
  if (f == QLatin1String("POS"))
    return double(argText(node, 1, scope).indexOf(argText(node, 0, scope)) + 1);
  if (f == QLatin1String("FORMATFLOAT"))
    return formatFloat(argText(node, 0, scope), argNumber(node, 1, scope));
  // A null value prints as empty text; a non-date value is first converted with
  // QVariant::toDateTime.
  if (f == QLatin1String("FORMATDATETIME")) {
    const QVariant v = evaluateNode(*node.args[1], scope);
    if (v.isNull())
      return QString();
    return formatDateTime(argText(node, 0, scope), toDateTime(isDate(v) ? v : QVariant(v.toDateTime())));
  }
  if (f == QLatin1String("DATETOSTR")) {
    const QVariant v = evaluateNode(*node.args[0], scope);
    return v.isNull() ? QString() : formatDateTime(QStringLiteral("dd/mm/yyyy"), toDateTime(v));
  }
  if (f == QLatin1String("TIMETOSTR")) {
    const QVariant v = evaluateNode(*node.args[0], scope);
    return v.isNull() ? QString() : formatDateTime(QStringLiteral("hh:nn:ss"), toDateTime(v));
  }
  // INTTOSTR truncates toward zero first: -2.7 gives the plain text of -2.
  if (f == QLatin1String("INTTOSTR"))
    return plainNumber(std::trunc(argNumber(node, 0, scope)));
  if (f == QLatin1String("FLOATTOSTR"))
    return plainNumber(argNumber(node, 0, scope));
  // std::round rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
  if (f == QLatin1String("ROUND"))
    return std::round(argNumber(node, 0, scope));
  if (f == QLatin1String("TRUNC"))
    return std::trunc(argNumber(node, 0, scope));
  if (f == QLatin1String("ABS"))
    return std::fabs(argNumber(node, 0, scope));
  // The sign is dropped before terbilang is called.
  if (f == QLatin1String("TERBILANG"))
    return terbilang(std::fabs(argNumber(node, 0, scope)));
  // These read the scope's variables, the same values as the bare names Date, Time and Now.
  if (f == QLatin1String("DATE") || f == QLatin1String("TIME") || f == QLatin1String("NOW"))
    return scope.variable(f);
  throw ReportError(QStringLiteral("unknown function %1").arg(f));
}

// Recursive walk; only Field, Variable and AggregateRef consult the scope, and any ReportError
// thrown below propagates to the caller unchanged.
QVariant evaluateNode(const Node &node, const Scope &scope) {
  switch (node.kind) {
  case Node::Constant:
    return node.value;
  case Node::Field:
    return scope.field(node.dataset, node.name);
  case Node::Variable:
    return scope.variable(node.name);
  case Node::Unary: {
    const QVariant v = evaluateNode(*node.args[0], scope);
    if (node.op == QLatin1String("not"))
      return !toBool(v);
    // Unary plus still coerces: +'12' gives the number 12.
    return node.op == QLatin1String("-") ? -toNumber(v) : toNumber(v);
  }
  case Node::Binary:
    return binary(node, scope);
  case Node::Call:
    return call(node, scope);
  case Node::AggregateRef:
    return scope.aggregate(*node.aggregate);
  }
  return {};
}

// Argument-count table that callOf checks each call against; names are the upper-case spellings it
// compares with, and a name missing here is rejected as unknown at parse time.
struct FunctionArity {
  const char *name;
  int min, max;
};

constexpr FunctionArity kFunctions[] = {
    {"IIF", 3, 3},        {"UPPERCASE", 1, 1},      {"LOWERCASE", 1, 1}, {"TRIM", 1, 1},
    {"LENGTH", 1, 1},     {"COPY", 3, 3},           {"POS", 2, 2},       {"FORMATFLOAT", 2, 2},
    {"FORMATDATETIME", 2, 2}, {"DATETOSTR", 1, 1},  {"TIMETOSTR", 1, 1}, {"INTTOSTR", 1, 1},
    {"FLOATTOSTR", 1, 1}, {"ROUND", 1, 1},          {"TRUNC", 1, 1},     {"ABS", 1, 1},
    {"TERBILANG", 1, 1},  {"DATE", 0, 0},           {"TIME", 0, 0},      {"NOW", 0, 0},
};

} // namespace

// Recursive descent over the text of one expression; '<' opens a field or variable where an
// operand is expected and compares where an operator is.
class Parser {
public:
  // Holds references, so text and out must outlive the parser; m_pos is the one cursor that every
  // accept, peek and read moves.
  Parser(const QString &text, Expression &out) : m_text(text), m_out(out) {}

  // The whole text must be one expression; anything left over, such as the ')' in 'a)', raises an
  // error that quotes up to ten characters from there.
  NodePtr parseAll() {
    NodePtr node = parseOr();
    skipSpace();
    if (m_pos < m_text.size())
      fail(QStringLiteral("unexpected '%1'").arg(m_text.mid(m_pos, 10)));
    return node;
  }

private:
  // Positions in the message are 1-based.
  [[noreturn]] void fail(const QString &what) const {
    throw ReportError(QStringLiteral("%1 in expression [%2] at %3").arg(what, m_text).arg(m_pos + 1));
  }

  void skipSpace() {
    while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
      ++m_pos;
  }

  static bool isIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
  static bool isIdentChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#');
  }

  // Lower-cased identifier at the cursor, or empty text when none starts there; only the spaces
  // before it are consumed.
  QString peekWord() {
    skipSpace();
    int end = m_pos;
    if (end < m_text.size() && isIdentStart(m_text.at(end)))
      while (end < m_text.size() && isIdentChar(m_text.at(end)))
        ++end;
    return m_text.mid(m_pos, end - m_pos).toLower();
  }

  // Keywords match only as whole identifiers and in any case, so 'order' is never read as 'or',
  // while 'AND' and 'And' both match 'and'.
  bool acceptWord(const char *word) {
    if (peekWord() != QLatin1String(word))
      return false;
    m_pos += int(qstrlen(word));
    return true;
  }

  // Symbols, unlike words, match as plain prefixes after spaces.
  bool accept(const char *symbol) {
    skipSpace();
    const QLatin1String s(symbol);
    if (!QStringView(m_text).mid(m_pos).startsWith(s))
      return false;
    m_pos += s.size();
    return true;
  }

  void expect(const char *symbol) {
    if (!accept(symbol))
      fail(QStringLiteral("'%1' expected").arg(QLatin1String(symbol)));
  }

  static NodePtr makeBinary(const QString &op, NodePtr a, NodePtr b) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Binary;
    n->op = op;
    n->args = {std::move(a), std::move(b)};
    return n;
  }

  // Precedence from loosest to tightest: or, and, not, one comparison, + and -, * / div mod, unary
  // sign, primary. The binary levels loop, so 1 - 2 - 3 groups as (1 - 2) - 3.
  NodePtr parseOr() {
    NodePtr left = parseAnd();
    while (acceptWord("or"))
      left = makeBinary(QStringLiteral("or"), left, parseAnd());
    return left;
  }

  NodePtr parseAnd() {
    NodePtr left = parseNot();
    while (acceptWord("and"))
      left = makeBinary(QStringLiteral("and"), left, parseNot());
    return left;
  }

  // not binds looser than comparison: not <a> = 1 means not (<a> = 1).
  NodePtr parseNot() {
    if (acceptWord("not")) {
      auto n = std::make_shared<Node>();
      n->kind = Node::Unary;
      n->op = QStringLiteral("not");
      n->args = {parseNot()};
      return n;
    }
    return parseComparison();
  }

  // At most one comparison per level, so a = b = c leaves '= c' for parseAll to reject unless
  // parentheses group it. Two-character operators are tried first so '<=' is not read as '<' then
  // '='.
  NodePtr parseComparison() {
    NodePtr left = parseAdditive();
    for (const char *op : {"<>", "<=", ">=", "=", "<", ">"})
      if (accept(op))
        return makeBinary(QLatin1String(op), left, parseAdditive());
    return left;
  }

  NodePtr parseAdditive() {
    NodePtr left = parseMultiplicative();
    for (;;) {
      if (accept("+"))
        left = makeBinary(QStringLiteral("+"), left, parseMultiplicative());
      else if (accept("-"))
        left = makeBinary(QStringLiteral("-"), left, parseMultiplicative());
      else
        return left;
    }
  }

  NodePtr parseMultiplicative() {
    NodePtr left = parseUnary();
    for (;;) {
      if (accept("*"))
        left = makeBinary(QStringLiteral("*"), left, parseUnary());
      else if (accept("/"))
        left = makeBinary(QStringLiteral("/"), left, parseUnary());
      else if (acceptWord("div"))
        left = makeBinary(QStringLiteral("div"), left, parseUnary());
      else if (acceptWord("mod"))
        left = makeBinary(QStringLiteral("mod"), left, parseUnary());
      else
        return left;
    }
  }

  // The sign comes from the character just consumed, since the two accept calls do not say which
  // one matched.
  NodePtr parseUnary() {
    if (accept("-") || accept("+")) {
      auto n = std::make_shared<Node>();
      n->kind = Node::Unary;
      n->op = m_text.at(m_pos - 1) == QLatin1Char('-') ? QStringLiteral("-") : QStringLiteral("+");
      n->args = {parseUnary()};
      return n;
    }
    return parsePrimary();
  }

  // For example 'it''s' gives it's.
  QString readQuoted(QChar quote) {
    // At the opening quote; a doubled quote stands for one.
    QString s;
    ++m_pos;
    for (;;) {
      if (m_pos >= m_text.size())
        fail(QStringLiteral("unterminated text"));
      const QChar c = m_text.at(m_pos++);
      if (c == quote) {
        if (m_pos < m_text.size() && m_text.at(m_pos) == quote) {
          s += quote;
          ++m_pos;
          continue;
        }
        return s;
      }
      s += c;
    }
  }

  QString readIdent() {
    skipSpace();
    const int start = m_pos;
    if (m_pos >= m_text.size() || !isIdentStart(m_text.at(m_pos)))
      fail(QStringLiteral("name expected"));
    while (m_pos < m_text.size() && isIdentChar(m_text.at(m_pos)))
      ++m_pos;
    return m_text.mid(start, m_pos - start);
  }

  static NodePtr constant(const QVariant &v) {
    auto n = std::make_shared<Node>();
    n->kind = Node::Constant;
    n->value = v;
    return n;
  }

  // DATASET."FIELD", DATASET.FIELD, or a variable name.
  NodePtr reference(const QString &text) {
    // Splits at the first dot: <DSDATA."KODE"> becomes dataset DSDATA and field KODE with its
    // quotes removed; no dot, or a dot in first place, makes the whole trimmed text a variable
    // name, as in <Page#>.
    const QString t = text.trimmed();
    const int dot = t.indexOf(QLatin1Char('.'));
    auto n = std::make_shared<Node>();
    if (dot > 0) {
      n->kind = Node::Field;
      n->dataset = t.left(dot).trimmed();
      QString field = t.mid(dot + 1).trimmed();
      if (field.size() >= 2 && field.startsWith(QLatin1Char('"')) && field.endsWith(QLatin1Char('"')))
        field = field.mid(1, field.size() - 2);
      if (n->dataset.isEmpty() || field.isEmpty())
        fail(QStringLiteral("field expected in <%1>").arg(text));
      n->name = field;
    } else {
      if (t.isEmpty())
        fail(QStringLiteral("empty <>"));
      n->kind = Node::Variable;
      n->name = t;
      noteVariable(t);
    }
    return n;
  }

  // Spaces and case do not matter, so <Total Pages#> also marks the expression as reading the page
  // count, which makes the layout run a second pass.
  void noteVariable(const QString &name) {
    const QString v = name.toUpper().remove(QLatin1Char(' '));
    if (v == QLatin1String("TOTALPAGES#") || v == QLatin1String("TOTALPAGES"))
      m_out.m_usesTotalPages = true;
  }

  NodePtr parsePrimary() {
    skipSpace();
    if (m_pos >= m_text.size())
      fail(QStringLiteral("operand expected"));
    const QChar c = m_text.at(m_pos);
    if (c == QLatin1Char('(')) {
      ++m_pos;
      NodePtr inner = parseOr();
      expect(")");
      return inner;
    }
    if (c == QLatin1Char('\''))
      return constant(readQuoted(c));
    if (c == QLatin1Char('"'))
      return constant(readQuoted(c));
    // Numbers must start with a digit, so '.5' is rejected; signs are handled by parseUnary.
    if (c.isDigit())
      return number();
    // The scan stops at the first '>' outside double quotes, so <DS."A>B"> keeps A>B in the field
    // name; text without any closing '>' is an error.
    if (c == QLatin1Char('<')) {
      ++m_pos;
      const int start = m_pos;
      bool quoted = false;
      while (m_pos < m_text.size() && (quoted || m_text.at(m_pos) != QLatin1Char('>'))) {
        if (m_text.at(m_pos) == QLatin1Char('"'))
          quoted = !quoted;
        ++m_pos;
      }
      if (m_pos >= m_text.size())
        fail(QStringLiteral("'>' expected"));
      const QString inner = m_text.mid(start, m_pos - start);
      ++m_pos;
      return reference(inner);
    }
    if (!isIdentStart(c))
      fail(QStringLiteral("unexpected '%1'").arg(c));
    // An identifier followed by '(' is a call, one followed by '.' a field written without angle
    // brackets (DSDATA."KODE" or DSDATA.KODE), anything else a literal or a variable.
    const QString name = readIdent();
    skipSpace();
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('(')) {
      ++m_pos;
      return callOf(name.toUpper());
    }
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('.')) {
      ++m_pos;
      skipSpace();
      QString field;
      if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('"'))
        field = readQuoted(QLatin1Char('"'));
      else
        field = readIdent();
      auto n = std::make_shared<Node>();
      n->kind = Node::Field;
      n->dataset = name;
      n->name = field;
      return n;
    }
    // true, false and null are recognised in any case; the null constant compares equal to 0 and
    // to another null.
    if (name.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
      return constant(true);
    if (name.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
      return constant(false);
    if (name.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0)
      return constant(QVariant());
    auto n = std::make_shared<Node>();
    n->kind = Node::Variable;
    n->name = name;
    noteVariable(name);
    return n;
  }

  // The dot is taken only when a digit follows, so in '12.' the dot is left for the caller.
  NodePtr number() {
    const int start = m_pos;
    while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
      ++m_pos;
    if (m_pos + 1 < m_text.size() && m_text.at(m_pos) == QLatin1Char('.') &&
        m_text.at(m_pos + 1).isDigit()) {
      ++m_pos;
      while (m_pos < m_text.size() && m_text.at(m_pos).isDigit())
        ++m_pos;
    }
    return constant(m_text.mid(start, m_pos - start).toDouble());
  }

  // Aggregates are matched before any argument list is read, since their band argument is a name
  // and not an expression.
  NodePtr callOf(const QString &name) {
    static const QHash<QString, Aggregate::Kind> aggregates = {
        {QStringLiteral("SUM"), Aggregate::Sum}, {QStringLiteral("AVG"), Aggregate::Avg},
        {QStringLiteral("MIN"), Aggregate::Min}, {QStringLiteral("MAX"), Aggregate::Max},
        {QStringLiteral("COUNT"), Aggregate::Count}};
    const auto aggregate = aggregates.find(name);
    if (aggregate != aggregates.end())
      return aggregateOf(*aggregate);

    // Empty parentheses give no arguments, as DATE() needs.
    std::vector<NodePtr> args;
    if (!accept(")")) {
      do
        args.push_back(parseOr());
      while (accept(","));
      expect(")");
    }
    const FunctionArity *arity = nullptr;
    for (const FunctionArity &f : kFunctions)
      if (name == QLatin1String(f.name))
        arity = &f;
    if (!arity)
      fail(QStringLiteral("unknown function %1").arg(name));
    if (int(args.size()) < arity->min || int(args.size()) > arity->max)
      fail(QStringLiteral("%1 takes %2 argument(s)").arg(name).arg(arity->min));
    auto n = std::make_shared<Node>();
    n->kind = Node::Call;
    n->name = name;
    n->args = std::move(args);
    // DATE(), TIME() and NOW() become Variable nodes, so they read the same values as the bare
    // names.
    if (name == QLatin1String("DATE") || name == QLatin1String("TIME") || name == QLatin1String("NOW")) {
      n->kind = Node::Variable;
      n->name = name;
    }
    return n;
  }

  // SUM, AVG, MIN and MAX take an expression and then a band, COUNT only the band. The band is a
  // quoted or plain name kept as written; the layout matches it to band names regardless of case.
  NodePtr aggregateOf(Aggregate::Kind kind) {
    auto agg = std::make_shared<Aggregate>();
    agg->m_kind = kind;
    if (kind != Aggregate::Count) {
      agg->m_argument = parseOr();
      expect(",");
    }
    skipSpace();
    if (m_pos < m_text.size() && m_text.at(m_pos) == QLatin1Char('\''))
      agg->m_band = readQuoted(QLatin1Char('\''));
    else
      agg->m_band = readIdent();
    // A third argument is parsed only so the text stays valid; its value is dropped.
    if (accept(",")) // the toolkit's option flags: every total here already runs to the band
      parseOr();
    expect(")");
    // Registered in parse order as the same object the node points to; the layout keys its totals
    // by this object's address.
    m_out.m_aggregates.push_back(agg);
    auto n = std::make_shared<Node>();
    n->kind = Node::AggregateRef;
    n->aggregate = agg;
    return n;
  }

  const QString &m_text;
  Expression &m_out;
  int m_pos = 0;
};

// Null results are passed on, so the layout can skip them for every total but COUNT.
QVariant Aggregate::rowValue(const Scope &scope) const {
  if (m_kind == Count || !m_argument)
    return 1.0;
  return evaluateNode(*m_argument, scope);
}

// Parse errors propagate as ReportError; an empty or all-space text also fails, with 'operand
// expected'.
Expression Expression::parse(const QString &text) {
  Expression e;
  Parser parser(text, e);
  e.m_root = parser.parseAll();
  return e;
}

// A default-constructed Expression evaluates to null.
QVariant Expression::evaluate(const Scope &scope) const {
  return m_root ? evaluateNode(*m_root, scope) : QVariant();
}

// Null shows as empty text, and hidden zeros apply to numbers only, not to false. A number under a
// non-date pattern goes to formatInteger when stored as Int or LongLong, else to formatFloat; a
// date under a date pattern goes to formatDateTime; every other pairing, such as a number under a
// date pattern, falls back to defaultText.
QString displayText(const QVariant &value, const QString &pattern, bool hideZeros) {
  if (value.isNull())
    return {};
  const bool number = isNumber(value) && value.typeId() != QMetaType::Bool;
  if (hideZeros && number && value.toDouble() == 0)
    return {};
  if (!pattern.isEmpty()) {
    const bool datePattern = isDatePattern(pattern);
    if (number && !datePattern)
      return value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int
                 ? formatInteger(pattern, value.toLongLong())
                 : formatFloat(pattern, value.toDouble());
    if (isDate(value) && datePattern)
      return formatDateTime(pattern, toDateTime(value));
  }
  return defaultText(value);
}

// Walks the text once: characters outside brackets build up the current literal, and each
// top-level [...] becomes its own segment, so 'Page [Page#] of [TotalPages#]' gives four segments:
// literal, expression, literal, expression.
TextTemplate::TextTemplate(const QString &text) {
  // Brackets nest ("[IIF(<a> > 0, '[x]', '')]" stays one expression); quotes hide brackets.
  QString literal;
  int i = 0;
  while (i < text.size()) {
    const QChar c = text.at(i);
    if (c != QLatin1Char('[')) {
      literal += c;
      ++i;
      continue;
    }
    int depth = 0, j = i;
    QChar quote;
    // The scan starts on the opening bracket itself, so depth is 1 after it and the loop stops at
    // its matching close; a quote character suspends counting until the same quote comes again.
    for (; j < text.size(); ++j) {
      const QChar d = text.at(j);
      if (!quote.isNull()) {
        if (d == quote)
          quote = QChar();
        continue;
      }
      if (d == QLatin1Char('\'') || d == QLatin1Char('"'))
        quote = d;
      else if (d == QLatin1Char('['))
        ++depth;
      else if (d == QLatin1Char(']') && --depth == 0)
        break;
    }
    if (j >= text.size())
      throw ReportError(QStringLiteral("unclosed '[' in text \"%1\"").arg(text));
    if (!literal.isEmpty())
      m_segments.push_back({literal, {}});
    literal.clear();
    Segment s;
    // Empty brackets fail here with 'operand expected'.
    s.expression = Expression::parse(text.mid(i + 1, j - i - 1));
    // The template reads the page count if any of its expressions does.
    m_usesTotalPages = m_usesTotalPages || s.expression.m_usesTotalPages;
    m_segments.push_back(std::move(s));
    i = j + 1;
  }
  if (!literal.isEmpty())
    m_segments.push_back({literal, {}});
}

// A text with no expression segment needs no scope; this includes the empty text.
bool TextTemplate::isConstant() const {
  for (const Segment &s : m_segments)
    if (!s.expression.isNull())
      return false;
  return true;
}

// Gathered anew on each call, in text order, as the same pointers the nodes hold.
std::vector<std::shared_ptr<Aggregate>> TextTemplate::aggregates() const {
  std::vector<std::shared_ptr<Aggregate>> all;
  for (const Segment &s : m_segments)
    all.insert(all.end(), s.expression.m_aggregates.begin(), s.expression.m_aggregates.end());
  return all;
}

// Literal segments are copied as they are; each expression segment is evaluated and shown through
// displayText with the object's pattern.
QString TextTemplate::evaluate(const Scope &scope, const QString &pattern, bool hideZeros) const {
  QString out;
  for (const Segment &s : m_segments) {
    if (s.expression.isNull()) {
      out += s.literal;
      continue;
    }
    const Node &root = *s.expression.m_root;
    // A formatted zero is still a zero: "[FormatFloat('#0,.# ',<X>)]" prints nothing when the
    // object hides zeros.
    if (hideZeros && root.kind == Node::Call && root.name == QLatin1String("FORMATFLOAT") &&
        toNumber(evaluateNode(*root.args[1], scope)) == 0)
      continue;
    // When the zero check above passes, the whole call is evaluated again, its value argument
    // included.
    out += displayText(evaluateNode(root, scope), pattern, hideZeros);
  }
  return out;
}

} // namespace report
