/*
 * Builds and describes grid filters: the operator codes and their shown texts, the filter tree's
 * text form, the batching of change notices, and a LIKE matcher on UTF-8 bytes. FilterGroup owns
 * its children through unique pointers, so a reference returned by addItem or addGroup stays valid
 * as more children are added. GridFilter counts nested beginUpdate calls and sends at most one
 * change notice, when the outermost endUpdate closes a batch in which something changed.
 */
#include "ui/gridfilter.h"

#include <QStringList>

namespace ui {

bool isKnownFilterOperator(int code) {
  // Accepts exactly the enum's values: 34 passes, while 8 and 36 do not.
  return (code >= 0 && code <= 7) || (code >= 32 && code <= 35);
}

QString filterOperatorText(FilterOperator op) {
  switch (op) {
  case FilterOperator::Equal:
    return QStringLiteral("=");
  case FilterOperator::NotEqual:
    return QStringLiteral("<>");
  case FilterOperator::Less:
    return QStringLiteral("<");
  case FilterOperator::LessEqual:
    return QStringLiteral("<=");
  case FilterOperator::Greater:
    return QStringLiteral(">");
  case FilterOperator::GreaterEqual:
    return QStringLiteral(">=");
  case FilterOperator::Like:
    return QStringLiteral("LIKE");
  case FilterOperator::NotLike:
    return QStringLiteral("NOT LIKE");
  case FilterOperator::BeginsWith:
    return QStringLiteral("diawali");
  case FilterOperator::EndsWith:
    return QStringLiteral("diakhiri");
  case FilterOperator::Contains:
    return QStringLiteral("mengandung");
  case FilterOperator::NotContains:
    return QStringLiteral("tidak mengandung");
  }
  return QString();
}

FilterItem &FilterGroup::addItem(const QString &fieldName, FilterOperator op, const QVariant &value,
                                 const QString &displayText) {
  Child c;
  c.item = std::make_unique<FilterItem>();
  c.item->fieldName = fieldName;
  c.item->op = op;
  c.item->value = value;
  // An empty display text falls back to the value's own text, so the filter bar always has
  // something to show.
  c.item->displayText = displayText.isEmpty() ? value.toString() : displayText;
  m_children.push_back(std::move(c));
  return *m_children.back().item;
}

FilterGroup &FilterGroup::addGroup(BoolOperator op) {
  Child c;
  c.group = std::make_unique<FilterGroup>(op);
  m_children.push_back(std::move(c));
  return *m_children.back().group;
}

// Groups of one child are joined without parentheses and empty groups are skipped, so a root AND
// of item A and an OR group of B and C reads A = '1' AND (B LIKE 'x' OR C LIKE 'y').
QString FilterGroup::text() const {
  QStringList parts;
  for (const Child &c : m_children) {
    if (c.item) {
      parts << c.item->fieldName + u' ' + filterOperatorText(c.item->op) + QStringLiteral(" '") +
                   c.item->displayText + u'\'';
    } else if (!c.group->isEmpty()) {
      const QString inner = c.group->text();
      parts << (c.group->count() > 1 ? u'(' + inner + u')' : inner);
    }
  }
  return parts.join(m_op == BoolOperator::And ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
}

void GridFilter::endUpdate() {
  // An endUpdate without a matching beginUpdate is ignored; only the outermost one sends the
  // deferred notice, and only when something changed inside the batch.
  if (m_updating > 0 && --m_updating == 0 && m_pending)
    changed();
}

void GridFilter::clear() {
  m_root.clear();
  m_root.setBoolOperator(BoolOperator::And);
  m_active = false;
  changed();
}

void GridFilter::setActive(bool on) {
  if (m_active == on)
    return;
  m_active = on;
  changed();
}

void GridFilter::changed() {
  // Inside a batch the notice is only remembered; m_pending is reset once the notice is finally
  // sent.
  if (m_updating > 0) {
    m_pending = true;
    return;
  }
  m_pending = false;
  if (m_changed)
    m_changed();
}

// Iterative LIKE with one backtracking point for the last "%", on bytes; "_" takes one whole
// UTF-8 character.
bool likeMatch(std::string_view text, std::string_view pattern) {
  // Length of a UTF-8 sequence from its lead byte; a byte that cannot lead one counts as a single
  // byte.
  auto charLen = [](unsigned char c) {
    return c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
  };
  size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && pattern[p] == '_') {
      t += size_t(charLen(static_cast<unsigned char>(text[t])));
      ++p;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++t;
      ++p;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  // Trailing "%" match the empty rest, so "ab%" matches "ab".
  while (p < pattern.size() && pattern[p] == '%')
    ++p;
  return p == pattern.size();
}

} // namespace ui
