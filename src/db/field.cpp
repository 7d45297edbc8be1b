/*
 * Implements field value access by delegating to the owning dataset's current row, with
 * conversions that read that value as other types. Display text goes through one process-wide
 * formatter pointer, which starts as plainText and is swapped by setValueFormatter. Both
 * displayText functions read it on each call. roundToScale gives the half-away-from-zero rounding
 * described in the header.
 */
#include "db/field.h"

#include "db/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace db {

bool isNumeric(FieldType t) {
  switch (t) {
  case FieldType::SmallInt:
  case FieldType::Integer:
  case FieldType::LargeInt:
  case FieldType::Float:
  case FieldType::Currency:
  case FieldType::Decimal:
    return true;
  default:
    return false;
  }
}

bool isIntegral(FieldType t) {
  return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::LargeInt;
}

QVariant Field::value() const { return m_dataset->currentValue(m_index); }
void Field::setValue(const QVariant &value) { m_dataset->setCurrentValue(m_index, value); }
QVariant Field::oldValue() const { return m_dataset->oldValue(m_index); }
QString Field::asString() const { return value().toString(); }
qlonglong Field::asInt() const { return value().toLongLong(); }
double Field::asDouble() const { return value().toDouble(); }
QDate Field::asDate() const {
  const QVariant v = value();
  // A value held as a QDateTime yields only its date part.
  return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
QDateTime Field::asDateTime() const { return value().toDateTime(); }
bool Field::asBool() const {
  const QVariant v = value();
  // A string counts as true only for "1" or "true" in any letter case, so "yes" is false; other
  // types use QVariant's own conversion.
  if (v.metaType().id() == QMetaType::QString)
    return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  return v.toBool();
}

namespace {

// Plain text of a value, before the program's formatter is installed.
QString plainText(const QVariant &v, FieldType type, const QString &) {
  // NULL shows as an empty string whatever the type.
  if (!v.isValid())
    return QString();
  switch (type) {
  case FieldType::SmallInt:
  case FieldType::Integer:
  case FieldType::LargeInt:
    return QString::number(v.toLongLong());
  case FieldType::Float:
  case FieldType::Currency:
  case FieldType::Decimal: {
    // Uses the default locale without group separators and 15 significant digits, so 1234567.5
    // shows as 1234567.5.
    QLocale plain;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(v.toDouble(), 'g', 15);
  }
  case FieldType::Date:
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
  case FieldType::DateTime:
    return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
  case FieldType::Time:
    return v.metaType().id() == QMetaType::QTime ? v.toTime().toString(QStringLiteral("HH:mm:ss"))
                                                 : v.toString();
  case FieldType::Boolean:
    return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  case FieldType::Blob:
    return QString();
  case FieldType::String:
  case FieldType::Memo:
    break;
  }
  return v.toString();
}

ValueFormatter g_formatter = &plainText;

} // namespace

ValueFormatter setValueFormatter(ValueFormatter formatter) {
  const ValueFormatter previous = g_formatter;
  // Passing null restores plainText, so g_formatter is never null and displayText can call it
  // without a check.
  g_formatter = formatter ? formatter : &plainText;
  return previous;
}

QString displayText(const QVariant &value, FieldType type, const QString &pattern) {
  return g_formatter(value, type, pattern);
}

QString Field::displayText() const { return g_formatter(value(), type(), m_format); }

double roundToScale(double value, int scale) {
  if (!std::isfinite(value))
    return value;
  // For 0.145 at scale 2, p is 100 and x is 14.4999..., so whole is 14 and std::round gives 14.
  // Because |x - whole| lies within the tolerance of 0.5, rounded becomes 15 and the result is
  // 0.15; -0.145 gives -0.15 the same way.
  const double p = std::pow(10.0, scale);
  const double x = value * p;
  const double whole = std::trunc(x);
  double rounded = std::round(x);
  // a fraction within a few units of the last place of one half is taken as the half it stands for
  const double tolerance = std::min(1e-6, std::abs(x) * 1e-13);
  // The tolerance scales with x and is capped at 1e-6, so a genuine fraction near a half in a
  // large value is not mistaken for one.
  if (std::abs(std::abs(x - whole) - 0.5) <= tolerance)
    rounded = whole + std::copysign(1.0, x);
  return rounded / p;
}

} // namespace db
