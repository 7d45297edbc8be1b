// Fields of a dataset: their types, what the server says about them, and how they show.
#pragma once
#include <QString>
#include <QVariant>

namespace db {

class Dataset;

// The kinds a field can be. Values read as: the integer kinds and Boolean as qlonglong (Boolean
// as bool), Float, Currency and Decimal as double, Date as QDate, DateTime as QDateTime, Time as
// QTime, String and Memo as QString, Blob as QByteArray. NULL reads as an invalid QVariant.
enum class FieldType {
  String,   // CHAR, VARCHAR, ENUM, SET
  Memo,     // TEXT kinds, JSON
  SmallInt, // TINYINT, SMALLINT, YEAR (16-bit and smaller: no number pattern by default)
  Integer,  // MEDIUMINT, INT
  LargeInt, // BIGINT, BIT
  Boolean,  // memory datasets only
  Float,    // FLOAT, DOUBLE
  Currency, // memory datasets only; shows as "Rp."
  Decimal,  // DECIMAL (read as double; written rounded to the column's decimals)
  Date,
  DateTime, // DATETIME, TIMESTAMP
  Time,
  Blob // binary kinds
};

bool isNumeric(FieldType type);
bool isIntegral(FieldType type);

// What a field is, as the server describes it (or as a memory dataset declares it).
struct FieldDef {
  QString name;
  FieldType type = FieldType::String;
  int size = 0;  // characters of a text field
  int scale = 0; // decimals of a Decimal field
  QString table; // the base table the column comes from; empty for an expression
  QString column; // the column's name in that table
  bool primaryKey = false;
  bool autoIncrement = false;
  bool notNull = false;
};

// One column of a dataset. Obtained from Dataset::field(name); valid while the dataset keeps its
// fields (until it is opened again on another statement). Value access always reads the
// dataset's current row, and while the dataset is in edit or insert, the row being edited.
class Field {
public:
  const QString &name() const { return m_def.name; }
  int index() const { return m_index; }
  FieldType type() const { return m_def.type; }
  const FieldDef &def() const { return m_def; }
  Dataset &dataset() const { return *m_dataset; }

  QVariant value() const;
  // Sets the value of the row being edited (the dataset must be in edit or insert); fires the
  // dataset's onFieldChange. A Decimal value is rounded to the column's decimals, so money is
  // never written with more than its two.
  void setValue(const QVariant &value);
  void clear() { setValue(QVariant()); }
  bool isNull() const { return !value().isValid(); }
  // The value the row had when the edit began (the value on the server for a row being edited).
  QVariant oldValue() const;

  QString asString() const;
  qlonglong asInt() const;
  double asDouble() const;
  bool asBool() const;
  QDate asDate() const;
  QDateTime asDateTime() const;

  // The value as the grids and edits show it: formatted by displayFormat (the pattern language
  // "#0,.##", "dd/MM/yyyy", "\"Rp.\" #0,.##") through the program's display formatter.
  QString displayText() const;

  // Display properties. They are kept across reopening the dataset for a field of the same name.
  QString displayLabel() const { return m_label.isEmpty() ? m_def.name : m_label; }
  void setDisplayLabel(const QString &label) { m_label = label; }
  const QString &displayFormat() const { return m_format; }
  void setDisplayFormat(const QString &pattern) { m_format = pattern; }
  bool isVisible() const { return m_visible; }
  void setVisible(bool visible) { m_visible = visible; }
  bool isReadOnly() const { return m_readOnly; }
  void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

private:
  friend class Dataset;
  Field(Dataset *dataset, int index, const FieldDef &def)
      : m_dataset(dataset), m_index(index), m_def(def) {}

  Dataset *m_dataset;
  int m_index;
  FieldDef m_def;
  QString m_label;
  QString m_format;
  bool m_visible = true;
  bool m_readOnly = false;
};

// A value as the installed formatter shows it with a display pattern (what Field::displayText and
// the grids show). The program's one display formatter lives above this layer (common/
// displayformat.h) and is installed by installFieldFormatter() of common/datasethelpers.h, which
// the data module does when it is created. Until then values show as plain text (numbers without
// grouping, dates dd/MM/yyyy) and patterns are not applied.
QString displayText(const QVariant &value, FieldType type, const QString &pattern);

using ValueFormatter = QString (*)(const QVariant &, FieldType, const QString &);
// Installs the formatter; nullptr restores plain text. Returns the previous one.
ValueFormatter setValueFormatter(ValueFormatter formatter);

// A value rounded to SCALE decimals, halves away from zero, as the server rounds a DECIMAL: a
// half that binary floating point holds a hair below (0.145 is 0.14499999...) still rounds up.
double roundToScale(double value, int scale);

} // namespace db
