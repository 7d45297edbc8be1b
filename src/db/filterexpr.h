// The filter text of a dataset, read into a predicate over one row's values.
#pragma once
#include <QString>
#include <QVariant>
#include <functional>

namespace db::filter {

using Getter = std::function<QVariant(int column)>;
using Predicate = std::function<bool(const Getter &)>;

// columnOf answers a field name with its column, or -1 (then DbError: unknown field). DbError
// as well for text that is not a filter.
Predicate compile(const QString &text, const std::function<int(const QString &)> &columnOf,
                  bool caseInsensitive);

} // namespace db::filter
