// Texts of report objects: fixed words mixed with bracketed expressions, as the templates write
// them: "KEPADA : [DSDATAT."NAMA_KONTAK"]", "[FormatFloat('#0,.# ',<DSDATAT."BAYAR">)]",
// "[SUM(<DSDATA."TOTAL">,MasterData1)] ", "[Page#] / [TotalPages#]".
//
// Inside brackets: a bare field (DSDATA."KODE"), or an expression of fields in angle brackets
// (<DSDATA."KODE">), variables (<Page#>, Line#, Date), 'strings' ('' for a quote), numbers,
// + - * / div mod, = <> < > <= >=, and or not, parentheses and the functions listed in
// reportexpression.cpp (Uppercase, IIF, FormatFloat, FormatDateTime, Terbilang, ...). The
// aggregates SUM, AVG, MIN, MAX (expression, band) and COUNT(band) total a data band's rows.
#pragma once
#include <QString>
#include <QVariant>
#include <memory>
#include <stdexcept>
#include <vector>

namespace report {

// A template that cannot be printed: a broken expression, an unknown dataset, field or band.
class ReportError : public std::runtime_error {
public:
  explicit ReportError(const QString &message)
      : std::runtime_error(message.toStdString()), m_message(message) {}
  const QString &message() const { return m_message; }

private:
  QString m_message;
};

struct Node;
class Scope;

// One aggregate call found in a text; the layout keeps its running totals.
class Aggregate {
public:
  enum Kind { Sum, Count, Avg, Min, Max };
  Kind kind() const { return m_kind; }
  const QString &band() const { return m_band; }
  // The value this row adds (for COUNT: 1).
  QVariant rowValue(const Scope &scope) const;

private:
  friend class Parser;
  Kind m_kind = Sum;
  QString m_band;
  std::shared_ptr<const Node> m_argument;
};

// What an expression reads while it is evaluated.
class Scope {
public:
  virtual ~Scope() = default;
  virtual QVariant field(const QString &dataset, const QString &field) const = 0;
  // Page#, TotalPages#, Line#, Date and the report's own variables; throws ReportError when
  // the name is unknown.
  virtual QVariant variable(const QString &name) const = 0;
  virtual QVariant aggregate(const Aggregate &aggregate) const = 0;
};

// One expression, parsed once.
class Expression {
public:
  Expression() = default;
  // Throws ReportError with the position of a syntax error.
  static Expression parse(const QString &text);
  QVariant evaluate(const Scope &scope) const;
  bool isNull() const { return !m_root; }

private:
  friend class Parser;
  friend class TextTemplate;
  std::shared_ptr<const Node> m_root;
  std::vector<std::shared_ptr<Aggregate>> m_aggregates;
  bool m_usesTotalPages = false;
};

// How an expression's value is shown inside a text: the object's display pattern for numbers
// or dates (the program's one formatter), zeros blank where the object hides them.
QString displayText(const QVariant &value, const QString &pattern, bool hideZeros);

// A text with its bracketed expressions, parsed once.
class TextTemplate {
public:
  TextTemplate() = default;
  // Throws ReportError; a text without brackets is kept as it is.
  explicit TextTemplate(const QString &text);
  QString evaluate(const Scope &scope, const QString &pattern = QString(),
                   bool hideZeros = false) const;
  bool usesTotalPages() const { return m_usesTotalPages; }
  bool isConstant() const;
  // The aggregates of every expression of the text.
  std::vector<std::shared_ptr<Aggregate>> aggregates() const;

private:
  struct Segment {
    QString literal;
    Expression expression;
  };
  std::vector<Segment> m_segments;
  bool m_usesTotalPages = false;
};

} // namespace report
