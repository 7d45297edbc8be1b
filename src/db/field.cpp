#include "db/field.h"

#include "db/dataset.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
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
  return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
QDateTime Field::asDateTime() const { return value().toDateTime(); }
bool Field::asBool() const {
  const QVariant v = value();
  if (v.metaType().id() == QMetaType::QString)
    return v.toString() == QLatin1String("1") || v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
  return v.toBool();
}

namespace {

QString formatNumber(double v, const QString &pattern) {
  // Only the first section (positive numbers) of "pos;neg;zero" patterns is used.
  const QString section = pattern.section(u';', 0, 0);
  QString prefix, suffix, number;
  bool numberSeen = false;
  for (qsizetype i = 0; i < section.size(); ++i) {
    const QChar c = section[i];
    if (c == u'"' || c == u'\'') {
      const qsizetype end = section.indexOf(c, i + 1);
      const QString text = section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
      (numberSeen ? suffix : prefix) += text;
      i = end < 0 ? section.size() : end;
    } else if (c == u'#' || c == u'0' || c == u',' || c == u'.') {
      if (!number.isEmpty() && numberSeen && !suffix.isEmpty())
        suffix += c;
      else
        number += c;
      numberSeen = true;
    } else {
      (numberSeen ? suffix : prefix) += c;
    }
  }
  const qsizetype point = number.indexOf(u'.');
  const QString intPart = point < 0 ? number : number.left(point);
  const QString decPart = point < 0 ? QString() : number.mid(point + 1);
  const bool grouping = intPart.contains(u',');
  const int minInt = int(intPart.count(u'0'));
  const int minDec = int(decPart.count(u'0'));
  const int maxDec = minDec + int(decPart.count(u'#'));

  QLocale locale;
  locale.setNumberOptions(grouping ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
  const double p = std::pow(10.0, maxDec);
  const double rounded = std::round(std::fabs(v) * p) / p;
  QString text = locale.toString(rounded, 'f', maxDec);
  if (maxDec > minDec) {
    const QString dp = locale.decimalPoint();
    qsizetype end = text.size();
    const qsizetype pointAt = text.lastIndexOf(dp);
    while (end > pointAt + 1 + minDec && text[end - 1] == u'0')
      --end;
    if (end == pointAt + 1)
      end = pointAt; // no decimals left: no point either
    text.truncate(end);
  }
  if (minInt == 0 && (text == QLatin1String("0") || text.startsWith(QLatin1String("0") + locale.decimalPoint())))
    text.remove(0, 1); // "#" digits print nothing for a zero integer part
  if (rounded != 0 && v < 0)
    text.prepend(u'-');
  return prefix + text + suffix;
}

QString defaultFormatter(const QVariant &v, FieldType type, const QString &pattern) {
  if (!v.isValid())
    return QString();
  const QLocale locale;
  switch (type) {
  case FieldType::Float:
  case FieldType::Currency:
  case FieldType::Decimal:
  case FieldType::SmallInt:
  case FieldType::Integer:
  case FieldType::LargeInt:
    if (!pattern.isEmpty())
      return formatNumber(v.toDouble(), pattern);
    if (isIntegral(type))
      return QString::number(v.toLongLong());
    {
      QLocale plain = locale;
      plain.setNumberOptions(QLocale::OmitGroupSeparator);
      return plain.toString(v.toDouble(), 'g', 15);
    }
  case FieldType::Date:
    return locale.toString(v.toDate(), pattern.isEmpty() ? QStringLiteral("dd/MM/yyyy") : pattern);
  case FieldType::DateTime:
    return locale.toString(v.toDateTime(),
                           pattern.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : pattern);
  case FieldType::Time:
    if (v.metaType().id() != QMetaType::QTime)
      return v.toString();
    return locale.toString(v.toTime(), pattern.isEmpty() ? QStringLiteral("HH:mm:ss") : pattern);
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

ValueFormatter g_formatter = &defaultFormatter;

} // namespace

QString formatValue(const QVariant &value, FieldType type, const QString &pattern) {
  return defaultFormatter(value, type, pattern);
}

ValueFormatter setValueFormatter(ValueFormatter formatter) {
  const ValueFormatter previous = g_formatter;
  g_formatter = formatter ? formatter : &defaultFormatter;
  return previous;
}

QString displayText(const QVariant &value, FieldType type, const QString &pattern) {
  return g_formatter(value, type, pattern);
}

QString Field::displayText() const { return g_formatter(value(), type(), m_format); }

} // namespace db
