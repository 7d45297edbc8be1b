/*
 * Implements the dataset helpers. openWithSql reports through tell, which calls the function
 * registered with setDatasetHelperMessages or falls back to the debug output.
 * installFieldFormatter routes field display through formatValue, using the patterns that
 * applyFieldFormats assigns.
 */
#include "common/datasethelpers.h"

#include "common/displayformat.h"

#include <QDebug>
#include <cmath>
#include <limits>

namespace {
// Stays null until setDatasetHelperMessages is called.
DatasetHelperMessages g_show = nullptr;

void tell(const QString &text) {
  if (g_show)
    g_show(text);
  else
    qWarning().noquote() << text;
}
} // namespace

void setDatasetHelperMessages(DatasetHelperMessages show) {
  g_show = show;
}

bool isDataSetEditing(const db::Dataset *dataset) {
  return dataset && dataset->isEditing();
}

bool isSourceEditing(const db::DataSource *source) {
  return source && isDataSetEditing(source->dataset());
}

void openIfClosed(db::Dataset *dataset) {
  if (dataset && !dataset->isActive())
    dataset->open();
}

void reopenDataSet(db::Dataset &dataset) {
  dataset.close();
  dataset.open();
}

void applyFieldFormats(const QString &numberPattern, const QString &datePattern,
                       const QString &timePattern, db::Dataset &dataset) {
  static const QStringList unformatted{QStringLiteral("NO"),     QStringLiteral("NOMOR"),
                                       QStringLiteral("FAKTUR"), QStringLiteral("NOFAK"),
                                       QStringLiteral("NOKAS"),  QStringLiteral("REK"),
                                       QStringLiteral("ID"),     QStringLiteral("NOID"),
                                       QStringLiteral("NOREK"),  QStringLiteral("REFERENSI")};
  for (int i = 0; i < dataset.fieldCount(); ++i) {
    db::Field &f = dataset.field(i);
    // Names are upper-cased before both tests, so FLAG and the unformatted names match in any
    // case.
    const QString name = f.name().toUpper();
    if (name == QLatin1String("FLAG"))
      f.setVisible(false);
    if (unformatted.contains(name))
      continue;
    switch (f.type()) {
    case db::FieldType::Float:
    case db::FieldType::Integer:
    case db::FieldType::Decimal:
    case db::FieldType::LargeInt:
      f.setDisplayFormat(numberPattern);
      break;
    case db::FieldType::Currency:
      f.setDisplayFormat(QStringLiteral("\"Rp.\" #0,.##"));
      break;
    case db::FieldType::Date:
      f.setDisplayFormat(datePattern);
      break;
    case db::FieldType::DateTime:
      f.setDisplayFormat(datePattern + u' ' + timePattern);
      break;
    case db::FieldType::Time:
      f.setDisplayFormat(timePattern);
      break;
    default:
      break; // text, 16-bit integers, booleans, memo, binary
    }
  }
}

void applyDefaultFormats(db::Dataset &dataset) {
  applyFieldFormats(QStringLiteral("#0,.#"), QStringLiteral("dd/MM/yyyy"), QStringLiteral("HH:mm"),
                    dataset);
}

double largestAmount(const db::Field &field) {
  if (field.type() != db::FieldType::Decimal)
    return std::numeric_limits<double>::infinity();
  const int scale = field.def().scale;
  // The column's display length counts the sign and the point as well as the digits.
  const int whole = field.def().size - scale - (scale > 0 ? 1 : 0) - 1;
  // A Decimal too short to hold any whole digit still gets the 1e13 cap, never infinity.
  const double limit = whole > 0 ? std::pow(10.0, whole) : std::numeric_limits<double>::infinity();
  return std::min(limit, 1e13);
}

db::Field *firstOversizedField(db::Dataset &dataset, const QStringList &fieldNames) {
  for (const QString &name : fieldNames) {
    db::Field *f = dataset.findField(name);
    if (!f)
      continue;
    const QVariant v = f->value();
    // Null values never count. The test uses the absolute value, so a limit of 1e11 flags -1e11 as
    // well as 1e11.
    if (!v.isNull() && v.isValid() && std::abs(v.toDouble()) >= largestAmount(*f))
      return f;
  }
  return nullptr;
}

int openWithSql(db::Dataset &dataset, const QString &sql) {
  try {
    dataset.close();
    // A memory dataset keeps its data and is still opened after the message, so its row count is
    // returned.
    if (dataset.isMemory())
      tell(QStringLiteral("Classtype dataset tidak di kenal"));
    else
      dataset.setSql(sql);
    dataset.open();
    return dataset.rowCount();
  } catch (...) {
    tell(sql);
    return 0;
  }
}

namespace {
// Text and memo fields show their raw string whatever the pattern, and binary fields show nothing.
QString showWithPattern(const QVariant &value, db::FieldType type, const QString &pattern) {
  switch (type) {
  case db::FieldType::String:
  case db::FieldType::Memo:
    return value.toString();
  case db::FieldType::Blob:
    return QString();
  default:
    return formatValue(value, pattern);
  }
}
} // namespace

void installFieldFormatter() {
  // Installed as a plain function pointer; showWithPattern keeps no state of its own.
  db::setValueFormatter(&showWithPattern);
}
