/*
 * Implements the edit properties that turn field values into cell text and back. keyText puts keys
 * into one comparable form, so numbers, booleans and strings match alike, and each kind of
 * properties overrides displayText. Date properties turn their display pattern into QDateTime
 * letters, an input mask and a parser. Lookups keep a key-to-row index over the list dataset: it
 * is built on first use and marked stale by that dataset's signals. EditRepository finds
 * properties and grid styles among its direct children by name.
 */
#include "ui/editproperties.h"

#include "common/displayformat.h"
#include "db/dataset.h"
#include "db/field.h"
#include "ui/gridview.h"

#include <QRegularExpression>
#include <cmath>

namespace ui {

QString keyText(const QVariant &value) {
  if (!value.isValid() || value.isNull())
    return QString();
  switch (value.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float: {
    const double d = value.toDouble();
    // A whole double becomes an integer string so it matches the same key stored as an integer or
    // text: 12.0 gives "12", while 12.5 gives "12.5". The 9e15 bound keeps the conversion to
    // qlonglong in range.
    if (std::floor(d) == d && std::fabs(d) < 9e15)
      return QString::number(qlonglong(d));
    return QString::number(d, 'g', 15);
  }
  case QMetaType::Bool:
    // Booleans become "1"/"0", the same text as the default check box values.
    return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
  default:
    return value.toString();
  }
}

QDateTime asDateTime(const QVariant &value) {
  // A date alone becomes midnight. Any other type gives an invalid QDateTime, which callers treat
  // as no date.
  if (value.typeId() == QMetaType::QDate)
    return QDateTime(value.toDate(), QTime(0, 0));
  if (value.typeId() == QMetaType::QDateTime)
    return value.toDateTime();
  return QDateTime();
}

// --- base ---------------------------------------------------------------------------------------

EditProperties::EditProperties(const QString &name, QObject *parent) : QObject(parent) {
  setObjectName(name);
}

QString EditProperties::kindName() const {
  static const char *const names[] = {"Text",       "Number",     "Date",      "Memo",
                                      "Check",      "ImageCombo", "ComboList", "Lookup",
                                      "GridLookup", "ButtonText"};
  // Indexed by kind(), so this table must follow the order of the kind enumeration entry for
  // entry.
  return QLatin1String(names[int(kind())]);
}

QString EditProperties::displayText(const QVariant &value, const db::Field *field) const {
  // With a field, the field's type and display format decide the text; without one, formatValue is
  // given an empty pattern.
  if (field)
    return db::displayText(value, field->type(), field->displayFormat());
  return formatValue(value, QString());
}

QRect ButtonTextProperties::buttonRect(const QRect &cell, int index) const {
  // Buttons are packed against the right edge, so index m_buttons-1 is the rightmost and each
  // lower index sits one ButtonWidth further left. Each button is inset one pixel at the top and
  // bottom.
  const int right = cell.right() - (m_buttons - 1 - index) * ButtonWidth;
  return QRect(right - ButtonWidth + 1, cell.top() + 1, ButtonWidth, cell.height() - 2);
}

// --- numbers and dates --------------------------------------------------------------------------

NumberProperties::NumberProperties(const QString &name, const QString &displayFormat,
                                   QObject *parent)
    : EditProperties(name, parent), m_format(displayFormat) {}

QString NumberProperties::displayText(const QVariant &value, const db::Field *field) const {
  // An invalid value shows nothing. A value that does not convert to a number shows as its plain
  // text rather than as 0.
  if (!value.isValid())
    return QString();
  if (m_format.isEmpty())
    return EditProperties::displayText(value, field);
  bool ok = false;
  const double d = value.toDouble(&ok);
  if (!ok)
    return value.toString();
  return formatFloat(m_format, d);
}

DateProperties::DateProperties(const QString &name, const QString &displayFormat, QObject *parent)
    : EditProperties(name, parent), m_format(displayFormat) {}

bool DateProperties::withTime() const {
  // A pattern has a time part when it contains 'h' or 'n' in either case. 'm' is not tested, so
  // "dd/MM/yyyy" stays a date only.
  return m_format.contains(u'h', Qt::CaseInsensitive) ||
         m_format.contains(u'n', Qt::CaseInsensitive);
}

QString DateProperties::displayText(const QVariant &value, const db::Field *) const {
  const bool isDate = value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime;
  if (!isDate)
    return value.isValid() ? value.toString() : QString();
  const QDateTime dt = asDateTime(value);
  return dt.isValid() ? formatDateTime(m_format, dt) : QString();
}

// The display pattern in QDateTime's letters: dd, MM, yy/yyyy, HH, mm, ss; "/" ":" " " kept.
QString DateProperties::parsePattern() const {
  QString out;
  const QString f = m_format;
  // 'm' means minutes only when it follows an hour run, and only 'm' resets that flag; 'n' always
  // means minutes. "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy HH:mm", and "hh:mm" becomes "HH:mm".
  bool afterHour = false;
  for (qsizetype i = 0; i < f.size();) {
    const QChar c = f[i].toLower();
    qsizetype n = 1;
    // Runs of the same letter, ignoring case, are taken together. Any run of d, m, h or s gives
    // two digits; y gives yy for one or two letters and yyyy otherwise.
    while (i + n < f.size() && f[i + n].toLower() == c)
      ++n;
    switch (c.unicode()) {
    case 'd':
      out += QStringLiteral("dd");
      break;
    case 'm':
      out += afterHour ? QStringLiteral("mm") : QStringLiteral("MM");
      afterHour = false;
      break;
    case 'n':
      out += QStringLiteral("mm");
      break;
    case 'y':
      out += n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
      break;
    case 'h':
      out += QStringLiteral("HH");
      afterHour = true;
      break;
    case 's':
      out += QStringLiteral("ss");
      break;
    default:
      out += QString(n, f[i]);
      break;
    }
    i += n;
  }
  return out;
}

QString DateProperties::inputMask() const {
  QString mask;
  // Every letter becomes a required digit and separators are kept. ";_" shows untyped places as
  // underscores, so "dd/MM/yyyy HH:mm" gives "99/99/9999 99:99;_".
  for (const QChar c : parsePattern())
    mask += c.isLetter() ? QChar(u'9') : c;
  return mask + QStringLiteral(";_");
}

QVariant DateProperties::parse(const QString &text, bool *ok) const {
  QString t = text;
  t.remove(u'_');
  // A blank control, or a mask with no digit typed, is accepted as an empty date and returns null
  // with ok true.
  if (t.trimmed().isEmpty() || t.remove(QRegularExpression(QStringLiteral("[^0-9]"))).isEmpty()) {
    *ok = true;
    return QVariant();
  }
  QString typed = text;
  // Mask blanks become spaces, and simplified trims and collapses them before the text is matched
  // against the pattern.
  typed.replace(u'_', u' ');
  const QString pattern = parsePattern();
  QDateTime dt = QDateTime::fromString(typed.simplified(), pattern);
  // With a two-digit year QDateTime gives a year in the 1900s. Below 1950 it is moved a century
  // on, so "49" becomes 2049 while "50" stays 1950.
  if (dt.isValid() && pattern.contains(QStringLiteral("yy")) &&
      !pattern.contains(QStringLiteral("yyyy")) && dt.date().year() < 1950)
    dt = dt.addYears(100); // "24" is 2024
  *ok = dt.isValid();
  if (!dt.isValid())
    return QVariant();
  // A date-only pattern yields a QDate and a pattern with time a QDateTime, matching withTime.
  return withTime() ? QVariant(dt) : QVariant(dt.date());
}

QString MemoProperties::displayText(const QVariant &value, const db::Field *) const {
  // One line in a cell.
  QString t = value.toString();
  // "\r\n" is replaced before a lone "\n", so each line break becomes exactly one space.
  t.replace(QLatin1String("\r\n"), QLatin1String(" "));
  t.replace(u'\n', u' ');
  return t;
}

// --- check box, image combo, combo list ---------------------------------------------------------

CheckProperties::CheckProperties(const QString &name, QObject *parent)
    : EditProperties(name, parent) {}

QString CheckProperties::displayText(const QVariant &value, const db::Field *) const {
  return isChecked(value) ? QStringLiteral("Ya") : QStringLiteral("Tidak");
}

bool CheckProperties::isChecked(const QVariant &value) const {
  // A boolean is taken as it is. Anything else is compared through keyText, ignoring case, so with
  // "1" as the checked value the int 1, the double 1.0 and the text "1" all count as checked.
  if (value.typeId() == QMetaType::Bool)
    return value.toBool();
  return keyText(value).compare(m_checked, Qt::CaseInsensitive) == 0;
}

QVariant CheckProperties::valueFor(bool checked) const {
  return checked ? m_checked : m_unchecked;
}

ImageComboProperties::ImageComboProperties(const QString &name, std::vector<Item> items,
                                           QObject *parent)
    : EditProperties(name, parent), m_items(std::move(items)) {}

void ImageComboProperties::addItem(const QVariant &value, const QString &text, int imageIndex) {
  m_items.push_back({value, text, imageIndex});
}

int ImageComboProperties::indexOf(const QVariant &value) const {
  const QString k = keyText(value);
  // A null or empty value never matches, even an item whose own value is empty. Otherwise the
  // first item with the same key text wins.
  if (k.isEmpty())
    return -1;
  for (size_t i = 0; i < m_items.size(); ++i)
    if (keyText(m_items[i].value) == k)
      return int(i);
  return -1;
}

QString ImageComboProperties::displayText(const QVariant &value, const db::Field *) const {
  const int i = indexOf(value);
  return i < 0 ? QString() : m_items[size_t(i)].text;
}

QIcon ImageComboProperties::iconFor(const QVariant &value) const {
  const int i = indexOf(value);
  if (i < 0)
    return QIcon();
  const int image = m_items[size_t(i)].imageIndex;
  // An item without a picture, or one whose imageIndex is outside the image list, gets an empty
  // icon.
  return image >= 0 && image < m_images.size() ? m_images[image] : QIcon();
}

QStringList ComboListProperties::items() const {
  if (!m_sorted)
    return m_items;
  // Sorting works on a copy, so the stored order is kept.
  QStringList sorted = m_items;
  sorted.sort(Qt::CaseInsensitive);
  return sorted;
}

// --- lookups ------------------------------------------------------------------------------------

LookupPropertiesBase::LookupPropertiesBase(const QString &name, const QString &keyField,
                                           const QString &listField, QObject *parent)
    : EditProperties(name, parent), m_keyField(keyField), m_listField(listField) {}

db::Dataset *LookupPropertiesBase::listDataset() const {
  GridView *v = listView();
  return v ? v->dataset() : nullptr;
}

void LookupPropertiesBase::setKeyField(const QString &name) {
  m_keyField = name;
  m_indexValid = false;
}

void LookupPropertiesBase::watch(db::Dataset *dataset) {
  // Old connections are dropped first, so a dataset no longer watched stops marking the index
  // stale.
  for (const auto &c : std::as_const(m_connections))
    disconnect(c);
  m_connections.clear();
  m_watched = dataset;
  m_indexValid = false;
  if (!dataset)
    return;
  // Any reset, insert, remove or row change only marks the index stale; it is rebuilt at the next
  // lookup.
  auto invalidate = [this] { m_indexValid = false; };
  m_connections << connect(dataset, &db::Dataset::wasReset, this, invalidate);
  m_connections << connect(dataset, &db::Dataset::rowInserted, this, invalidate);
  m_connections << connect(dataset, &db::Dataset::rowRemoved, this, invalidate);
  m_connections << connect(dataset, &db::Dataset::rowChanged, this, invalidate);
}

void LookupPropertiesBase::ensureIndex() const {
  db::Dataset *ds = listDataset();
  // The list view's dataset can change under this object, so the const lookup starts watching the
  // current one first. The const_cast is there because the index is a cache.
  if (ds != m_watched)
    const_cast<LookupPropertiesBase *>(this)->watch(ds);
  if (m_indexValid)
    return;
  // The whole list is loaded first so the index covers every row.
  if (ds)
    ds->waitUntilLoaded();
  m_index.clear();
  // Marked valid even without a usable dataset or key field, so the empty index is not rebuilt on
  // each lookup; only a signal or another dataset clears it.
  m_indexValid = true;
  if (!ds || !ds->isActive())
    return;
  const db::Field *key = ds->findField(m_keyField);
  if (!key)
    return;
  const int column = key->index();
  const int n = ds->rowCount();
  m_index.reserve(n);
  for (int r = 0; r < n; ++r) {
    const QString k = keyText(ds->valueAt(r, column));
    // With duplicate keys the first row wins.
    if (!m_index.contains(k))
      m_index.insert(k, r);
  }
}

int LookupPropertiesBase::rowForKey(const QVariant &key) const {
  const QString k = keyText(key);
  // An empty key returns -1 before the index is built.
  if (k.isEmpty())
    return -1;
  ensureIndex();
  return m_index.value(k, -1);
}

QVariant LookupPropertiesBase::keyAt(int row) const {
  db::Dataset *ds = listDataset();
  const db::Field *f = ds ? ds->findField(m_keyField) : nullptr;
  return f && row >= 0 && row < ds->rowCount() ? ds->valueAt(row, f->index()) : QVariant();
}

QString LookupPropertiesBase::textAt(int row) const {
  db::Dataset *ds = listDataset();
  if (!ds || row < 0 || row >= ds->rowCount())
    return QString();
  // The list view's column formats the text when the view shows the list field. Otherwise the
  // field's own display format is used.
  if (GridView *v = listView())
    if (const GridColumn *c = v->columnByFieldName(m_listField))
      return v->displayText(row, c);
  const db::Field *f = ds->findField(m_listField);
  return f ? db::displayText(ds->valueAt(row, f->index()), f->type(), f->displayFormat())
           : QString();
}

QString LookupPropertiesBase::textForKey(const QVariant &key) const {
  return textAt(rowForKey(key));
}

QString LookupPropertiesBase::displayText(const QVariant &value, const db::Field *) const {
  return textForKey(value);
}

int LookupPropertiesBase::rowForText(const QString &text) const {
  db::Dataset *ds = listDataset();
  const QString wanted = text.trimmed();
  if (!ds || !ds->isActive() || wanted.isEmpty())
    return -1;
  ds->waitUntilLoaded(); // a code typed is looked for among every row
  const int n = ds->rowCount();
  // An exact match, ignoring case, returns at once. Otherwise the first row starting with the
  // typed text is used: typing "ab" over "Abc", "AB" picks "AB", and over "Abc", "Abd" picks
  // "Abc".
  int prefix = -1;
  for (int r = 0; r < n; ++r) {
    const QString t = textAt(r);
    if (t.compare(wanted, Qt::CaseInsensitive) == 0)
      return r;
    if (prefix < 0 && t.startsWith(wanted, Qt::CaseInsensitive))
      prefix = r;
  }
  return prefix;
}

LookupProperties::LookupProperties(const QString &name, db::Dataset *list, const QString &keyField,
                                   const QStringList &listFields, QObject *parent)
    : LookupPropertiesBase(name, keyField, listFields.value(0), parent),
      m_source(new db::DataSource(name + QStringLiteral("Source"), list, this)) {
  init(listFields);
}

LookupProperties::LookupProperties(const QString &name, db::DataSource *list,
                                   const QString &keyField, const QStringList &listFields,
                                   QObject *parent)
    : LookupPropertiesBase(name, keyField, listFields.value(0), parent), m_source(list) {
  init(listFields);
}

void LookupProperties::init(const QStringList &listFields) {
  m_listFields = listFields;
  // The list is a grid with no header, no editing and no grid lines. Its text comes from the first
  // list field.
  m_view = new GridView(objectName() + QStringLiteral("List"), m_source, this);
  m_view->setHeaderVisible(false);
  m_view->setEditingAllowed(false);
  m_view->setGridLines(false);
  addListColumns();
}

// The shown fields, then the key, hidden.
void LookupProperties::addListColumns() {
  for (const QString &f : std::as_const(m_listFields))
    m_view->addColumn(f);
  // The key column goes after the shown fields, hidden, and only when a key field is set.
  if (!keyField().isEmpty())
    m_view->addColumn(keyField(), QString(), Hidden);
}

void LookupProperties::setList(db::Dataset *list, const QString &keyField,
                               const QStringList &listFields) {
  m_source->setDataset(list);
  setKeyField(keyField);
  setListField(listFields.value(0));
  m_listFields = listFields;
  // The columns are rebuilt between beginUpdate and endUpdate. Sorting is applied again afterwards
  // because the column it sorted on was cleared.
  m_view->beginUpdate();
  m_view->clearColumns();
  addListColumns();
  m_view->endUpdate();
  setSorted(m_sorted);
}

void LookupProperties::setSorted(bool on) {
  m_sorted = on;
  // When the list field has no column in the view, the flag is kept but nothing is sorted.
  if (GridColumn *c = m_view->columnByFieldName(listField()))
    m_view->sortBy(c, on ? GridColumn::Ascending : GridColumn::NoSort);
}

GridLookupProperties::GridLookupProperties(const QString &name, GridView *view,
                                           const QString &keyField, const QString &listField,
                                           QObject *parent)
    : LookupPropertiesBase(name, keyField, listField, parent), m_view(view) {}

GridView *GridLookupProperties::listView() const {
  return m_view.data();
}
void GridLookupProperties::setView(GridView *view) {
  m_view = view;
}

// --- the repository -----------------------------------------------------------------------------

EditProperties *EditRepository::find(const QString &name) const {
  if (name.isEmpty())
    return nullptr;
  const auto items = findChildren<EditProperties *>(QString(), Qt::FindDirectChildrenOnly);
  // An exact name is preferred over one that differs only in case: with "ExA" and "exa" both
  // present, "exa" finds the second. Only direct children are searched.
  for (EditProperties *p : items)
    if (p->objectName() == name)
      return p;
  for (EditProperties *p : items)
    if (p->objectName().compare(name, Qt::CaseInsensitive) == 0)
      return p;
  return nullptr;
}

QStringList EditRepository::names() const {
  QStringList out;
  for (const EditProperties *p :
       findChildren<EditProperties *>(QString(), Qt::FindDirectChildrenOnly))
    out << p->objectName();
  // Names are sorted ignoring case, while styleNames keeps child order.
  out.sort(Qt::CaseInsensitive);
  return out;
}

GridStyle *EditRepository::findStyle(const QString &name) const {
  if (name.isEmpty())
    return nullptr;
  // Styles match ignoring case only, and the first in child order wins.
  for (GridStyle *s : findChildren<GridStyle *>(QString(), Qt::FindDirectChildrenOnly))
    if (s->objectName().compare(name, Qt::CaseInsensitive) == 0)
      return s;
  return nullptr;
}

QStringList EditRepository::styleNames() const {
  QStringList out;
  for (const GridStyle *s : findChildren<GridStyle *>(QString(), Qt::FindDirectChildrenOnly))
    out << s->objectName();
  return out;
}

} // namespace ui
