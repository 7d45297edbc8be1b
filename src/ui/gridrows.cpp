// How a grid view chooses, orders, groups and sums its rows: the filters (with the lower-cased
// texts they search, kept until the rows change), sorting and grouping, and the summaries.
#include "common/displayformat.h"
#include "common/textutils.h"
#include "ui/editproperties.h"
#include "ui/gridview_p.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace ui {

namespace {

// Lower-cased UTF-8 of a text; ASCII without a detour through QString.
void appendLowered(std::string &out, const QByteArray &utf8) {
  // Scans for a byte of 0x80 or more first; pure ASCII is copied and lowered in place, and
  // anything else goes through QString::toLower so that non-ASCII letters are lowered too.
  const char *p = utf8.constData();
  const qsizetype n = utf8.size();
  bool ascii = true;
  for (qsizetype i = 0; i < n; ++i)
    if (static_cast<unsigned char>(p[i]) >= 0x80) {
      ascii = false;
      break;
    }
  if (!ascii) {
    out += QString::fromUtf8(utf8).toLower().toStdString();
    return;
  }
  // Lowering starts at the old end, so text already in out is left as it was.
  const size_t start = out.size();
  out.append(p, size_t(n));
  for (size_t i = start; i < out.size(); ++i) {
    char &c = out[i];
    if (c >= 'A' && c <= 'Z')
      c = char(c + ('a' - 'A'));
  }
}

// The same from a QString, without an intermediate byte array for ASCII text.
void appendLowered(std::string &out, const QString &text) {
  const QChar *p = text.constData();
  const qsizetype n = text.size();
  const size_t start = out.size();
  // Reserves one byte per UTF-16 unit and fills it while the text stays ASCII; at the first unit
  // of 0x80 or more the partial write is dropped and the whole text is appended lowered as UTF-8,
  // so "ABé" ends as "abé" in four bytes.
  out.resize(start + size_t(n));
  char *dst = out.data() + start;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = p[i].unicode();
    if (c >= 0x80) {
      out.resize(start);
      out += text.toLower().toStdString();
      return;
    }
    dst[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  }
}

std::string lowered(const QString &text) {
  std::string s;
  appendLowered(s, text);
  return s;
}

bool isDateType(db::FieldType t) {
  return t == db::FieldType::Date || t == db::FieldType::DateTime;
}

// Dates and date-times share one scale of milliseconds from Julian day 0: a QDate gives its Julian
// day times 86400000, and a QDateTime gives its milliseconds since the epoch plus 2440588 days,
// the epoch's Julian day, so a QDateTime at epoch millisecond 0 and the QDate of that day get
// equal keys. Any other value, an invalid one included, gives minus infinity and so comes before
// every date.
double dateKey(const QVariant &v) {
  if (v.typeId() == QMetaType::QDate)
    return double(v.toDate().toJulianDay()) * 86400000.0;
  if (v.typeId() == QMetaType::QDateTime)
    return double(v.toDateTime().toMSecsSinceEpoch()) + 2440588.0 * 86400000.0;
  return -std::numeric_limits<double>::infinity();
}

} // namespace

void GridView::setFindText(const QString &text) {
  // An unchanged text neither refilters nor signals.
  if (m_findText == text)
    return;
  m_findText = text;
  applyFilters();
  Q_EMIT filterChanged();
}

void GridView::setNarrowing(const QString &fieldName, const QVariant &value) {
  // An invalid value clears the narrowing; the filters are rebuilt only when a narrowing was set
  // before or is set now, so clearing an absent one costs nothing.
  const bool was = !d->narrowField.isEmpty();
  d->narrowField = value.isValid() ? fieldName : QString();
  d->narrowValue = value;
  if (was || value.isValid())
    applyFilters();
}

void GridView::clearAllFilters() {
  // The batch makes the filter send at most one change notice for the clear; applyFilters is then
  // called directly, so the filter-row texts and the find text cleared here are dropped as well.
  m_filter.beginUpdate();
  m_filter.clear();
  for (GridColumn *c : m_columns)
    c->m_filterRowText.clear();
  m_findText.clear();
  m_filter.endUpdate();
  applyFilters();
  Q_EMIT filterChanged();
}

bool GridView::isFiltered() const {
  // Counts every kind of condition, the narrowing included, not just the filter tree.
  return !d->conditions.empty();
}

QString GridView::filterDisplayText() const {
  QStringList parts;
  if (m_filter.isEffective())
    parts << m_filter.root().text();
  // Filter-row entries are labelled with the column's caption, while the tree's text uses field
  // names.
  for (const GridColumn *c : m_columns)
    if (!c->m_filterRowText.isEmpty())
      parts << c->caption() + u' ' + filterOperatorText(c->m_filterRowOp) + QStringLiteral(" '") +
                   c->m_filterRowText + u'\'';
  if (!m_findText.trimmed().isEmpty())
    parts << QStringLiteral("Cari '") + m_findText.trimmed() + u'\'';
  return parts.join(QStringLiteral(" AND "));
}

bool GridView::passes(int record) const {
  // Conditions are tested in the order applyFilters adds them, stopping at the first that fails.
  for (const auto &p : d->conditions)
    if (!p(record))
      return false;
  return true;
}

// ================================================================================================
// Row tests of the filters

struct GridView::Filterer {
  const GridView &v;
  Data &d;
  using Pred = Data::Pred;

  // Where a test reads its values: a column and its display text, or only a dataset field when no
  // column shows it. numeric and date choose value comparisons; fastText means the stored text of
  // the field is what the cell shows.
  struct Src {
    const GridColumn *column = nullptr;
    int field = -1;
    db::FieldType type = db::FieldType::String;
    bool numeric = false, date = false, fastText = false;
    // Names the source's slot in the text cache: "c" plus the column's address, or "f" plus the
    // field index, so two columns on one field keep separate texts.
    QString key;
    bool valid() const { return column || field >= 0; }
  };

  Src fromColumn(const GridColumn *c) const {
    Src s;
    s.column = c;
    s.field = c->fieldIndex();
    s.key = QStringLiteral("c") + QString::number(quintptr(c));
    finish(s);
    return s;
  }
  Src fromField(const QString &name) const {
    // A field that a column shows is read through that column, so filters compare what the
    // operator sees.
    if (const GridColumn *c = v.columnByFieldName(name))
      return fromColumn(c);
    Src s;
    if (d.dataset)
      if (const db::Field *f = d.dataset->findField(name)) {
        s.field = f->index();
        s.key = QStringLiteral("f") + QString::number(s.field);
      }
    finish(s);
    return s;
  }
  void finish(Src &s) const {
    // Without a field or dataset the flags stay false and the source is compared as text.
    if (s.field < 0 || !d.dataset)
      return;
    s.type = d.dataset->field(s.field).type();
    const EditProperties *p = s.column ? s.column->properties() : nullptr;
    // Unbound and row-number columns are computed by the view, so the field type says nothing
    // about their values; an editor that sorts by display text also makes the column compare as
    // text.
    const bool computed = s.column && (s.column->isUnbound() || s.column->isRowNumber());
    const bool byText = p && p->sortsByDisplayText();
    s.numeric = !computed && !byText && db::isNumeric(s.type);
    s.date = !computed && !byText && isDateType(s.type);
    // fastText also requires either no editor or a plain text editor, since other editor kinds may
    // show something other than the stored string.
    s.fastText = !computed && (s.type == db::FieldType::String || s.type == db::FieldType::Memo) &&
                 (!p || p->kind() == EditProperties::Kind::Text);
  }

  // The tests built here outlive this object: they keep the view and its data, never it.
  static QString textOf(const GridView &v, const Data &d, const Src &s, int record) {
    if (s.column)
      return v.displayText(record, s.column);
    const db::Field &f = d.dataset->field(s.field);
    return db::displayText(d.dataset->valueAt(record, s.field), f.type(), f.displayFormat());
  }
  QString text(const Src &s, int record) const { return textOf(v, d, s, record); }

  // Lower-cased texts of every dataset row for one source, kept until the rows change.
  std::shared_ptr<Data::TextColumn> texts(const Src &s) const { return textsOf(v, d, s); }
  static std::shared_ptr<Data::TextColumn> textsOf(const GridView &v, Data &d, const Src &s) {
    // The slot is looked up, and created empty, by the source's key; a text column built at the
    // current structure stamp is reused as it is.
    auto &slot = d.texts[s.key];
    if (slot && slot->stamp == d.structureStamp)
      return slot;
    // All rows' texts are packed into one blob, row r being blob[offsets[r], offsets[r+1]): rows
    // "Ab" and "C" give blob "abc" and offsets 0, 2, 3.
    auto t = std::make_shared<Data::TextColumn>();
    const int n = d.dataset && d.dataset->isActive() ? d.dataset->rowCount() : 0;
    t->offsets.reserve(size_t(n) + 1);
    t->offsets.push_back(0);
    t->blob.reserve(size_t(n) * 24);
    // Rows read from the server are texts already; rows in memory are values.
    const bool raw = s.fastText && !d.dataset->isMemory();
    for (int r = 0; r < n; ++r) {
      // Server rows give their stored UTF-8 bytes directly, except the row under edit, which is
      // read through its value; sources that are not fast text go through the displayed text.
      if (raw && !(d.dataset->isEditing() && d.dataset->currentRow() == r))
        appendLowered(t->blob, d.dataset->utf8At(r, s.field));
      else if (s.fastText)
        appendLowered(t->blob, d.dataset->valueAt(r, s.field).toString());
      else
        appendLowered(t->blob, textOf(v, d, s, r));
      t->offsets.push_back(quint32(t->blob.size()));
    }
    // The stamp lets readers notice when rows came or went after this build.
    t->stamp = d.structureStamp;
    slot = t;
    return t;
  }

  // A source's lower-cased text of one row: from the kept texts unless the row changed since.
  struct Reader {
    const GridView *v;
    Data *d;
    Src src;
    mutable std::shared_ptr<Data::TextColumn> t;
    mutable std::string scratch;
    std::string_view operator()(int record) const {
      // Rows came or went since the texts were kept: keep them again.
      if (t->stamp != d->structureStamp)
        t = textsOf(*v, *d, src);
      // Rows changed since the cache was built are lowered afresh into scratch; the returned view
      // points into scratch and is valid only until the next call on this reader.
      if (!d->dirtyRows.isEmpty() && d->dirtyRows.contains(record)) {
        scratch = lowered(textOf(*v, *d, src, record));
        return scratch;
      }
      // A record outside the cached range reads as empty text.
      if (record < 0 || size_t(record) + 1 >= t->offsets.size())
        return {};
      const quint32 a = t->offsets[size_t(record)], b = t->offsets[size_t(record) + 1];
      return std::string_view(t->blob.data() + a, b - a);
    }
  };
  std::shared_ptr<Reader> reader(const Src &s) const {
    // Shared, so that every copy of a test built from it uses one reader and one refreshed cache.
    auto r = std::make_shared<Reader>();
    r->v = &v;
    r->d = &d;
    r->src = s;
    r->t = texts(s);
    return r;
  }

  // Text tests. A LIKE pattern without inner wildcards becomes a plain contains / begins / ends.
  enum class Mode { Contains, Begins, Ends, Equal, Like };
  // Strips one leading and one trailing "%" and picks a cheaper test when no wildcard is left
  // inside: "%ban%" becomes Contains "ban", "ban%" Begins, "%ban" Ends and "ban" Equal, while
  // "b_n%" or "%a%b%" stay Like with the pattern unchanged. A lone "%" counts as leading and
  // becomes Ends with an empty text, which every row passes.
  static Mode analyse(std::string &pattern) {
    const bool lead = !pattern.empty() && pattern.front() == '%';
    const bool trail = pattern.size() > 1 && pattern.back() == '%';
    std::string inner = pattern.substr(lead ? 1 : 0);
    if (trail && !inner.empty())
      inner.pop_back();
    if (inner.find_first_of("%_") != std::string::npos)
      return Mode::Like;
    pattern = inner;
    if (lead && trail)
      return Mode::Contains;
    if (lead)
      return Mode::Ends;
    if (trail)
      return Mode::Begins;
    return Mode::Equal;
  }
  static bool test(Mode m, std::string_view text, const std::string &p) {
    switch (m) {
    case Mode::Contains:
      // An empty pattern is found in every text.
      return p.empty() || memmem(text.data(), text.size(), p.data(), p.size()) != nullptr;
    case Mode::Begins:
      // False also when the text is shorter than the pattern, since substr then yields the whole
      // shorter text.
      return text.substr(0, p.size()) == p;
    case Mode::Ends:
      return text.size() >= p.size() && text.substr(text.size() - p.size()) == p;
    case Mode::Equal:
      return text == p;
    case Mode::Like:
      return likeMatch(text, p);
    }
    return false;
  }

  Pred textPred(const Src &s, FilterOperator op, const QString &value, bool ci) const {
    // Case-insensitive filters lower the value here and compare it with the lowered cached texts;
    // an exact filter keeps the value as typed.
    std::string pattern = ci ? lowered(value) : value.toStdString();
    Mode mode;
    bool negate = false;
    switch (op) {
    case FilterOperator::Like:
    case FilterOperator::NotLike:
      mode = analyse(pattern);
      negate = op == FilterOperator::NotLike;
      break;
    case FilterOperator::BeginsWith:
      mode = Mode::Begins;
      break;
    case FilterOperator::EndsWith:
      mode = Mode::Ends;
      break;
    case FilterOperator::NotContains:
      negate = true;
      mode = Mode::Contains;
      break;
    // Contains, and any other operator reaching here, searches for the value anywhere in the text.
    default:
      mode = Mode::Contains;
      break;
    }
    // Exact comparisons read each row's display text anew rather than using the lowered cache.
    if (!ci) {
      const GridView *view = &v;
      const Data *data = &d;
      return [view, data, s, mode, pattern, negate](int r) {
        const std::string t = textOf(*view, *data, s, r).toStdString();
        return test(mode, t, pattern) != negate;
      };
    }
    auto read = reader(s);
    // The test's result is flipped by != negate, so NOT LIKE and NOT CONTAINS pass every row the
    // positive test fails.
    return
        [read, mode, pattern, negate](int r) { return test(mode, (*read)(r), pattern) != negate; };
  }

  // Maps a three-way result, negative, zero or positive, to the comparison operator; any other
  // operator gives false.
  static bool compare(FilterOperator op, int c) {
    switch (op) {
    case FilterOperator::Equal:
      return c == 0;
    case FilterOperator::NotEqual:
      return c != 0;
    case FilterOperator::Less:
      return c < 0;
    case FilterOperator::LessEqual:
      return c <= 0;
    case FilterOperator::Greater:
      return c > 0;
    case FilterOperator::GreaterEqual:
      return c >= 0;
    default:
      return false;
    }
  }

  Pred comparePred(const Src &s, FilterOperator op, const QVariant &value, bool ci) const {
    db::Dataset *ds = d.dataset;
    const int field = s.field;
    // A missing value or an empty string filters on nullness: a field is checked with isNullAt,
    // and a column without a field by whether the view gives a valid value.
    if (!value.isValid() || (value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
      // Against null: only equal and not equal mean something.
      const GridView *view = &v;
      const GridColumn *col = s.column;
      return [ds, field, op, view, col](int r) {
        const bool isNull = field >= 0 ? ds->isNullAt(r, field) : !view->value(r, col).isValid();
        return op == FilterOperator::Equal      ? isNull
               : op == FilterOperator::NotEqual ? !isNull
                                                : false;
      };
    }
    if (s.numeric) {
      bool ok = true;
      double target = 0;
      // Texts are read with parseLocalNumber; a text that is not a number skips the numeric test
      // and goes on to the date and text tests below.
      if (value.typeId() == QMetaType::QString)
        target = parseLocalNumber(value.toString(), &ok);
      else
        target = value.toDouble(&ok);
      if (ok)
        return [ds, field, op, target](int r) {
          // A null cell passes only NotEqual, so "> 0" never keeps empty cells.
          if (ds->isNullAt(r, field))
            return op == FilterOperator::NotEqual;
          const double x = ds->doubleAt(r, field);
          return compare(op, x < target ? -1 : x > target ? 1 : 0);
        };
    }
    if (s.date) {
      QVariant t = value;
      // Text is tried as "dd/MM/yyyy HH:mm" and then as "dd/MM/yyyy"; a result at exactly 00:00
      // counts as a date only, and an unparsable text ends in the text comparison.
      if (t.typeId() == QMetaType::QString) {
        const QString txt = t.toString().trimmed();
        QDateTime dt = QDateTime::fromString(txt, QStringLiteral("dd/MM/yyyy HH:mm"));
        if (!dt.isValid())
          dt = QDateTime(QDate::fromString(txt, QStringLiteral("dd/MM/yyyy")), QTime(0, 0));
        t = dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
      }
      if ((t.typeId() == QMetaType::QDate && t.toDate().isValid()) ||
          (t.typeId() == QMetaType::QDateTime && t.toDateTime().isValid())) {
        // Against a date only, a row's date-time is cut to its day, so Equal with a day keeps
        // every row on that day whatever its time, and Less keeps only rows on earlier days.
        const bool dateOnly = t.typeId() == QMetaType::QDate;
        const double target = dateKey(t);
        return [ds, field, op, target, dateOnly](int r) {
          const QVariant c = ds->valueAt(r, field);
          if (!c.isValid())
            return op == FilterOperator::NotEqual;
          const double x = dateOnly ? dateKey(c.typeId() == QMetaType::QDateTime
                                                  ? QVariant(c.toDateTime().date())
                                                  : c)
                                    : dateKey(c);
          return compare(op, x < target ? -1 : x > target ? 1 : 0);
        };
      }
    }
    // Everything else compares whole texts with QString::compare, which orders by UTF-16 code
    // units, so "10" comes before "9"; case-insensitive filters lower both sides.
    const QString target = ci ? value.toString().toLower() : value.toString();
    const GridView *view = &v;
    const Data *data = &d;
    return [view, data, s, op, target, ci](int r) {
      const QString t = ci ? textOf(*view, *data, s, r).toLower() : textOf(*view, *data, s, r);
      return compare(op, t.compare(target));
    };
  }

  Pred item(const Src &s, FilterOperator op, const QVariant &value, bool ci) const {
    // A field that neither a column nor the dataset knows removes every row.
    if (!s.valid())
      return [](int) { return false; };
    switch (op) {
    case FilterOperator::Equal:
    case FilterOperator::NotEqual:
    case FilterOperator::Less:
    case FilterOperator::LessEqual:
    case FilterOperator::Greater:
    case FilterOperator::GreaterEqual:
      return comparePred(s, op, value, ci);
    default:
      // All other operators go to the text tests, with the value's text.
      return textPred(s, op, value.toString(), ci);
    }
  }

  Pred group(const FilterGroup &g, bool ci) const {
    std::vector<Pred> parts;
    for (int i = 0; i < g.count(); ++i) {
      // Empty subgroups add nothing; a group with no tests yields a null test, and applyFilters
      // then adds no condition for it.
      if (const FilterItem *it = g.itemAt(i))
        parts.push_back(item(fromField(it->fieldName), it->op, it->value, ci));
      else if (const FilterGroup *sub = g.groupAt(i); sub && !sub->isEmpty())
        parts.push_back(group(*sub, ci));
    }
    if (parts.empty())
      return nullptr;
    // A lone test is returned as it is, without a wrapper.
    if (parts.size() == 1)
      return parts.front();
    if (g.boolOperator() == BoolOperator::And)
      return [parts](int r) {
        for (const Pred &p : parts)
          if (!p(r))
            return false;
        return true;
      };
    return [parts](int r) {
      for (const Pred &p : parts)
        if (p(r))
          return true;
      return false;
    };
  }

  // Every word in one of the searched columns.
  Pred words(const QStringList &list, const std::vector<const GridColumn *> &columns) const {
    // Words are lowered and searched in the lowered cached texts, so the find panel ignores case;
    // with words "ban" and "dal" a row passes when each occurs in some searched column, not
    // necessarily the same one.
    std::vector<std::string> ws;
    for (const QString &w : list)
      ws.push_back(lowered(w));
    std::vector<std::shared_ptr<Reader>> readers;
    for (const GridColumn *c : columns) {
      const Src s = fromColumn(c);
      if (s.valid())
        readers.push_back(reader(s));
    }
    // With no searchable column no row can match the find text.
    if (readers.empty())
      return [](int) { return false; };
    return [ws, readers](int r) {
      for (const std::string &w : ws) {
        bool found = false;
        for (const auto &read : readers) {
          const std::string_view t = (*read)(r);
          if (memmem(t.data(), t.size(), w.data(), w.size())) {
            found = true;
            break;
          }
        }
        if (!found)
          return false;
      }
      return true;
    };
  }

  // Gathers the values of LIKE and CONTAINS items for highlighting, without "%", lower-cased and
  // without duplicates, so an item "%Ban%" adds "ban"; NOT LIKE and NOT CONTAINS items add
  // nothing.
  void collectLikeWords(const FilterGroup &g, QStringList &out) const {
    for (int i = 0; i < g.count(); ++i) {
      if (const FilterItem *it = g.itemAt(i)) {
        if (it->op == FilterOperator::Like || it->op == FilterOperator::Contains) {
          QString w = it->value.toString();
          w.remove(u'%');
          if (!w.isEmpty() && !out.contains(w.toLower()))
            out << w.toLower();
        }
      } else if (const FilterGroup *sub = g.groupAt(i)) {
        collectLikeWords(*sub, out);
      }
    }
  }
};

void GridView::prepareSearch() {
  // Builds the lowered text cache of each searchable visible column ahead of the first search, so
  // the find panel finds it ready.
  Filterer f{*this, *d};
  for (const GridColumn *c : visibleColumns())
    if (c->m_tag == 0 && !c->m_rowNumber && !c->m_fieldName.isEmpty())
      if (const Filterer::Src s = f.fromColumn(c); s.valid())
        f.texts(s);
}

void GridView::applyFilters() {
  Filterer f{*this, *d};
  // Conditions and highlight words are rebuilt from scratch, in the order narrowing, filter tree,
  // filter row, find panel; passes tests them in the same order.
  d->conditions.clear();
  m_highlight.clear();
  if (!d->narrowField.isEmpty()) {
    const Filterer::Src s = f.fromField(d->narrowField);
    // Keeps rows whose value has the same keyText as the wanted value; the value is read through
    // the column when one shows the field.
    const QString want = keyText(d->narrowValue);
    if (s.valid()) {
      const GridView *view = this;
      db::Dataset *ds = d->dataset;
      d->conditions.push_back([view, s, want, ds](int r) {
        const QVariant v = s.column ? view->value(r, s.column) : ds->valueAt(r, s.field);
        return keyText(v) == want;
      });
    }
  }
  if (m_filter.isEffective())
    if (auto p = f.group(m_filter.root(), m_filter.caseInsensitive())) {
      d->conditions.push_back(p);
      // Only a tree that produced a test contributes highlight words.
      f.collectLikeWords(m_filter.root(), m_highlight);
    }
  for (const GridColumn *c : m_columns)
    if (!c->m_filterRowText.isEmpty() && !c->m_rowNumber)
      d->conditions.push_back(
          f.item(f.fromColumn(c), c->m_filterRowOp, QVariant(c->m_filterRowText), true));
  const QStringList words = splitWords(m_findText);
  if (!words.isEmpty()) {
    std::vector<const GridColumn *> searched;
    // The find panel searches only visible columns with tag 0, find-panel searching on and not
    // showing row numbers.
    for (const GridColumn *c : visibleColumns())
      if (c->m_tag == 0 && c->m_findPanel && !c->m_rowNumber)
        searched.push_back(c);
    d->conditions.push_back(f.words(words, searched));
    for (const QString &w : words)
      if (!m_highlight.contains(w.toLower()))
        m_highlight << w.toLower();
  }
  // rebuild defers while the view is updating, so several filter changes inside one update are
  // applied once.
  rebuild();
}

// ================================================================================================
// Order and groups

struct GridView::Sorter {
  const GridView &v;
  Data &d;

  // One sort level, with one value per entry of the records being sorted: numbers for numeric and
  // date columns, lowered texts for the rest.
  struct Key {
    bool numeric = false;
    bool descending = false;
    std::vector<double> num;
    std::vector<std::string> text;
  };

  // The value a group of this column is made of, as shown in its group row.
  static QString groupValueText(const GridView &v, const GridColumn *c, int record) {
    // Date columns grouped by date, month or year build the group's text from the date; other
    // columns, and values that are not a valid date, group by their display text.
    if (c->dateTimeGrouping() != GridColumn::GroupAsShown) {
      const QVariant val = v.value(record, c);
      QDate date = val.typeId() == QMetaType::QDateTime ? val.toDateTime().date() : val.toDate();
      if (date.isValid()) {
        switch (c->dateTimeGrouping()) {
        case GridColumn::GroupByDate:
          return formatDateTime(QStringLiteral("dd/MM/yyyy"), QDateTime(date, QTime(0, 0)));
        case GridColumn::GroupByMonth:
          return formatDateTime(QStringLiteral("mmmm yyyy"), QDateTime(date, QTime(0, 0)));
        case GridColumn::GroupByYear:
          return QString::number(date.year());
        default:
          break;
        }
      }
    }
    return v.displayText(record, c);
  }

  Key key(const GridColumn *c, bool grouping, const std::vector<int> &records) const {
    Key k;
    k.descending = c->sortOrder() == GridColumn::Descending;
    const Filterer f{v, d};
    const Filterer::Src s = f.fromColumn(c);
    const size_t n = records.size();
    // Numeric nulls and invalid dates become minus infinity, so they come first ascending and last
    // descending.
    if (s.numeric || s.date) {
      k.numeric = true;
      k.num.resize(n);
      for (size_t i = 0; i < n; ++i) {
        const int r = records[i];
        if (s.numeric) {
          k.num[i] = d.dataset->isNullAt(r, s.field) ? -std::numeric_limits<double>::infinity()
                                                     : d.dataset->doubleAt(r, s.field);
        } else {
          QVariant val = d.dataset->valueAt(r, s.field);
          // When grouping, a date is first cut to its day, the first day of its month or the first
          // day of its year, so all rows of one group get one key and stay together.
          if (grouping && c->dateTimeGrouping() != GridColumn::GroupAsShown && val.isValid()) {
            const QDate dt =
                val.typeId() == QMetaType::QDateTime ? val.toDateTime().date() : val.toDate();
            switch (c->dateTimeGrouping()) {
            case GridColumn::GroupByDate:
              val = dt;
              break;
            case GridColumn::GroupByMonth:
              val = QDate(dt.year(), dt.month(), 1);
              break;
            default:
              val = QDate(dt.year(), 1, 1);
              break;
            }
          }
          k.num[i] = dateKey(val);
        }
      }
    } else {
      // Texts are lowered, so the order ignores case: "apel" and "Apel" compare equal and keep
      // their previous order.
      k.text.resize(n);
      for (size_t i = 0; i < n; ++i)
        k.text[i] =
            lowered(grouping ? groupValueText(v, c, records[i]) : v.displayText(records[i], c));
    }
    return k;
  }

  void sort(std::vector<int> &records) const {
    std::vector<Key> keys;
    // Group columns come first, in group order, so rows of one group end up next to each other; a
    // group column without a sort order sorts ascending.
    for (const GridColumn *c : v.m_groupColumns) {
      keys.push_back(key(c, true, records));
      if (c->sortOrder() == GridColumn::NoSort)
        keys.back().descending = false;
    }
    std::vector<const GridColumn *> sortColumns;
    // Then the sorted columns that are not grouped, by sort index.
    for (const GridColumn *c : v.m_columns)
      if (c->sortIndex() >= 0 && c->sortOrder() != GridColumn::NoSort && c->groupIndex() < 0)
        sortColumns.push_back(c);
    std::stable_sort(
        sortColumns.begin(), sortColumns.end(),
        [](const GridColumn *a, const GridColumn *b) { return a->sortIndex() < b->sortIndex(); });
    for (const GridColumn *c : sortColumns)
      keys.push_back(key(c, false, records));
    if (keys.empty())
      return;
    // Records are sorted through a permutation of positions, since keys are stored by position,
    // and stable_sort keeps equal rows in their previous order: records 7, 3, 5 with keys 2, 1, 2
    // give the order 1, 0, 2 and become 3, 7, 5.
    std::vector<int> order(records.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
      for (const Key &k : keys) {
        int c;
        if (k.numeric) {
          const double x = k.num[size_t(a)], y = k.num[size_t(b)];
          c = x < y ? -1 : x > y ? 1 : 0;
        } else {
          c = k.text[size_t(a)].compare(k.text[size_t(b)]);
        }
        if (c != 0)
          return k.descending ? c > 0 : c < 0;
      }
      return false;
    });
    std::vector<int> sorted(records.size());
    for (size_t i = 0; i < order.size(); ++i)
      sorted[i] = records[size_t(order[i])];
    records.swap(sorted);
  }

  // Builds into the view's own rows and groups, opening only the groups the operator expanded.
  void buildLevel(int level, int first, int last, int parent, const QString &prefix) {
    buildLevel(level, first, last, parent, prefix, d.rows, d.groups, false);
  }
  // The rows and groups of one level; `all` opens every group (printing).
  void buildLevel(int level, int first, int last, int parent, const QString &prefix,
                  std::vector<Data::Row> &rows, std::vector<Data::Group> &groups, bool all) const {
    const GridColumn *c = v.m_groupColumns[size_t(level)];
    const bool footers = hasGroupFooters();
    int o = first;
    // Runs of consecutive ordinals with equal group text form one group, which relies on the
    // records having been sorted by the group columns first.
    while (o <= last) {
      const QString text = groupValueText(v, c, d.recordOf(o));
      int end = o;
      while (end + 1 <= last && groupValueText(v, c, d.recordOf(end + 1)) == text)
        ++end;
      Data::Group g;
      g.level = level;
      g.parent = parent;
      g.first = o;
      g.last = end;
      // The key chains the parents' keys with a 0x1f separator, so groups "A" under different
      // parents get different keys; expanded states are kept by this key across rebuilds.
      g.key = prefix + QChar(0x1f) + text;
      g.text = text;
      g.column = const_cast<GridColumn *>(c);
      const int index = int(groups.size());
      groups.push_back(g);
      rows.push_back({RowKind::Group, index});
      // A collapsed group contributes only its group row; an open one adds its subgroups or data
      // rows, then a footer row when any visible column shows group footers.
      if (all || v.m_alwaysExpand || d.expanded.value(g.key)) {
        if (level + 1 < int(v.m_groupColumns.size()))
          buildLevel(level + 1, o, end, index, g.key, rows, groups, all);
        else
          for (int i = o; i <= end; ++i)
            rows.push_back({RowKind::Data, i});
        if (footers)
          rows.push_back({RowKind::GroupFooter, index});
      }
      o = end + 1;
    }
  }

  // "Caption : value" and the group row's summaries.
  static QString groupText(const GridView &v, const Data::Group &g) {
    QString text = g.column->caption() + QStringLiteral(" : ") + g.text;
    QStringList sums;
    std::vector<int> ordinals;
    for (GridColumn *c : v.visibleColumns()) {
      const Summary s = c->groupSummary();
      if (s.kind == SummaryKind::None)
        continue;
      if (ordinals.empty())
        ordinals = g.ordinals();
      const QVariant value = v.summarize(s.kind, c, ordinals);
      // A column's own summary format makes the whole text; without one the text is the caption,
      // the kind's label, " = " and the value.
      if (!s.format.isEmpty()) {
        sums << v.summaryText(s, c, value);
      } else {
        static const char *const labels[] = {"", "Total", "Min", "Maks", "Jumlah", "Rata-rata"};
        sums << c->caption() + u' ' + QLatin1String(labels[int(s.kind)]) + QStringLiteral(" = ") +
                    v.summaryText(s, c, value);
      }
    }
    if (!sums.isEmpty())
      text += QStringLiteral("  (") + sums.join(QStringLiteral(", ")) + u')';
    return text;
  }

  bool hasGroupFooters() const {
    // A column counts only when visible, with group footers on and a summary kind set.
    for (const GridColumn *c : v.m_columns)
      if (c->m_visible && c->m_groupFooters && c->groupFooterSummary().kind != SummaryKind::None)
        return true;
    return false;
  }
};

QString GridView::groupText(int row) const {
  // Rows other than group rows give an empty text.
  if (rowKind(row) != RowKind::Group)
    return QString();
  return Sorter::groupText(*this, d->groups[size_t(d->rows[size_t(row)].index)]);
}

void GridView::groupingChanged() {
  // During an update the change is only noted.
  if (m_updating > 0) {
    m_layoutPending = true;
    return;
  }
  std::vector<GridColumn *> grouped;
  for (GridColumn *c : m_columns)
    if (c->m_groupIndex >= 0)
      grouped.push_back(c);
  // Stable sort and renumbering close the gaps: group indexes 2 and 5 become 0 and 1, ties keeping
  // column order.
  std::stable_sort(grouped.begin(), grouped.end(), [](const GridColumn *a, const GridColumn *b) {
    return a->m_groupIndex < b->m_groupIndex;
  });
  for (size_t i = 0; i < grouped.size(); ++i)
    grouped[i]->m_groupIndex = int(i);
  m_groupColumns = grouped;
  rebuild();
}

void GridView::sortBy(GridColumn *column, GridColumn::SortOrder order, bool add) {
  beginUpdate();
  // Without add, other columns lose their sorting, except grouped ones, whose sort order is their
  // group direction.
  if (!add)
    for (GridColumn *c : m_columns)
      if (c != column && c->m_groupIndex < 0) {
        c->m_sortIndex = -1;
        c->m_sortOrder = GridColumn::NoSort;
      }
  if (column) {
    if (order == GridColumn::NoSort) {
      column->m_sortIndex = -1;
    } else if (column->m_sortIndex < 0) {
      int next = 0;
      for (const GridColumn *c : m_columns)
        next = std::max(next, c->m_sortIndex + 1);
      column->m_sortIndex = next;
    }
    column->m_sortOrder = order;
  }
  // Sort indexes stay 0, 1, 2, ...
  std::vector<GridColumn *> sorted;
  // Renumbering closes gaps: after the middle of sort indexes 0, 1, 2 is removed, the others
  // become 0 and 1.
  for (GridColumn *c : m_columns)
    if (c->m_sortIndex >= 0)
      sorted.push_back(c);
  std::stable_sort(sorted.begin(), sorted.end(), [](const GridColumn *a, const GridColumn *b) {
    return a->m_sortIndex < b->m_sortIndex;
  });
  for (size_t i = 0; i < sorted.size(); ++i)
    sorted[i]->m_sortIndex = int(i);
  m_layoutPending = true;
  endUpdate();
}

void GridView::clearSorting() {
  // Grouped columns keep their sort order, since sortBy leaves them alone.
  sortBy(nullptr, GridColumn::NoSort, false);
}

void GridView::groupBy(GridColumn *column, int level) {
  if (!column)
    return;
  // A negative level ungroups the column through setGroupIndex.
  if (level < 0) {
    column->setGroupIndex(-1);
    return;
  }
  // Inserted at that level: the columns from there on move one level down.
  for (GridColumn *c : m_columns)
    if (c != column && c->m_groupIndex >= level)
      ++c->m_groupIndex;
  // A grouped column always gets a direction, so its groups have an order.
  if (column->m_sortOrder == GridColumn::NoSort)
    column->m_sortOrder = GridColumn::Ascending;
  column->m_groupIndex = level;
  groupingChanged();
}

void GridView::clearGrouping() {
  for (GridColumn *c : m_columns)
    c->m_groupIndex = -1;
  groupingChanged();
}

void GridView::rebuild() {
  if (m_updating > 0) {
    m_layoutPending = true;
    return;
  }
  // The focused record is remembered so focus can follow it to its new row.
  const int focusRec = focusedRecord();
  const int oldFocus = m_focusedRow;
  d->model->beginResetModel();
  db::Dataset *ds = d->dataset;
  const int n = ds && ds->isActive() ? ds->rowCount() : 0;
  // Sorting is needed for any grouping, or for any column with both a sort index and a sort order.
  bool sorting = !m_groupColumns.empty();
  for (const GridColumn *c : m_columns)
    sorting = sorting || (c->m_sortIndex >= 0 && c->m_sortOrder != GridColumn::NoSort);
  d->records.clear();
  // With no condition and no sorting, rows map to records one to one, records stays empty and
  // identityCount holds the count.
  if (d->conditions.empty() && !sorting) {
    d->identity = true;
    d->identityCount = n;
  } else {
    d->identity = false;
    d->records.reserve(size_t(n));
    if (d->conditions.empty()) {
      for (int r = 0; r < n; ++r)
        d->records.push_back(r);
    } else {
      for (int r = 0; r < n; ++r)
        if (passes(r))
          d->records.push_back(r);
    }
    if (sorting)
      Sorter{*this, *d}.sort(d->records);
  }
  // Group rows are built once the records are final, and cached summaries are dropped since the
  // rows under them may have changed.
  rebuildRows();
  d->forgetSummaries();
  d->model->m_rows = rowCount();
  d->model->endResetModel();
  // Focus follows the record when it is still shown, otherwise it goes to row 0, or to -1 when no
  // row is left; the signal also fires when the record was lost, even if the row number stayed the
  // same.
  const int again = focusRec >= 0 ? rowOfRecord(focusRec) : -1;
  m_focusedRow = again >= 0 ? again : (rowCount() > 0 ? 0 : -1);
  Q_EMIT rowsReset();
  Q_EMIT summariesChanged();
  if (m_focusedRow != oldFocus || again < 0)
    Q_EMIT focusedRowChanged(m_focusedRow);
}

void GridView::rebuildRows() {
  d->rows.clear();
  d->groups.clear();
  d->displayOfValid = false;
  d->lookupsSinceRebuild = 0;
  // Only grouped views with rows fill rows and groups; otherwise both stay empty.
  if (!m_groupColumns.empty() && d->ordinalCount() > 0)
    Sorter{*this, *d}.buildLevel(0, 0, d->ordinalCount() - 1, -1, QString());
}

std::vector<GridView::PrintedRow> GridView::printedRows() const {
  std::vector<PrintedRow> out;
  const QList<GridColumn *> shown = visibleColumns();
  // Printed row numbers are the row's position among the shown rows plus 1.
  auto dataTexts = [this, &shown](int ordinal) {
    QStringList texts;
    const int record = d->recordOf(ordinal);
    for (const GridColumn *c : shown)
      texts << (c->m_rowNumber ? QString::number(ordinal + 1) : displayText(record, c));
    return texts;
  };
  if (!isGrouped()) {
    out.reserve(size_t(d->ordinalCount()));
    for (int o = 0; o < d->ordinalCount(); ++o)
      out.push_back({RowKind::Data, 0, dataTexts(o)});
    return out;
  }
  std::vector<Data::Row> rows;
  std::vector<Data::Group> groups;
  // A separate build with every group open, so printing shows all rows without changing which
  // groups the operator has open.
  if (d->ordinalCount() > 0)
    Sorter{*this, *d}.buildLevel(0, 0, d->ordinalCount() - 1, -1, QString(), rows, groups, true);
  for (const Data::Row &r : rows) {
    if (r.kind == RowKind::Data) {
      out.push_back({RowKind::Data, 0, dataTexts(r.index)});
      continue;
    }
    const Data::Group &g = groups[size_t(r.index)];
    if (r.kind == RowKind::Group) {
      out.push_back({RowKind::Group, g.level, {Sorter::groupText(*this, g)}});
      continue;
    }
    // A group footer row prints each shown column's group footer summary, or an empty cell for
    // columns with group footers off.
    const std::vector<int> ordinals = g.ordinals();
    QStringList texts;
    for (const GridColumn *c : shown)
      texts << (c->m_groupFooters ? summaryText(c->m_groupFooter, c,
                                                summarize(c->m_groupFooter.kind, c, ordinals))
                                  : QString());
    out.push_back({RowKind::GroupFooter, g.level, texts});
  }
  return out;
}

// ================================================================================================
// Summaries

QVariant GridView::summarize(SummaryKind kind, const GridColumn *column,
                             const std::vector<int> &ordinals) const {
  if (kind == SummaryKind::None || !column)
    return QVariant();
  // Count is the number of rows, nulls included.
  if (kind == SummaryKind::Count)
    return qlonglong(ordinals.size());
  const Filterer f{*this, *d};
  const Filterer::Src s = f.fromColumn(column);
  db::Dataset *ds = d->dataset;
  // Sum and Average, and Min and Max of numeric fields, work on numbers, skipping nulls and values
  // that do not convert: on a numeric field, 4, null and 6 give Sum 10, Average 5 and Min 4; with
  // no usable value Sum gives 0 and the others an invalid value.
  if (kind == SummaryKind::Sum || kind == SummaryKind::Average || s.numeric) {
    double sum = 0, best = 0;
    qlonglong count = 0;
    for (const int o : ordinals) {
      const int r = d->recordOf(o);
      double x;
      if (s.numeric) {
        if (ds->isNullAt(r, s.field))
          continue;
        x = ds->doubleAt(r, s.field);
      } else {
        const QVariant val = value(r, column);
        if (!val.isValid())
          continue;
        bool ok = false;
        x = val.toDouble(&ok);
        if (!ok)
          continue;
      }
      // The first usable value seeds the minimum or maximum.
      if (count == 0 || (kind == SummaryKind::Min && x < best) ||
          (kind == SummaryKind::Max && x > best))
        best = x;
      sum += x;
      ++count;
    }
    switch (kind) {
    case SummaryKind::Sum:
      return sum;
    case SummaryKind::Average:
      return count ? QVariant(sum / double(count)) : QVariant();
    default:
      return count ? QVariant(best) : QVariant();
    }
  }
  // Minimum and maximum of dates and texts.
  QVariant best;
  double bestKey = 0;
  QString bestText;
  for (const int o : ordinals) {
    const int r = d->recordOf(o);
    const QVariant val = value(r, column);
    if (!val.isValid())
      continue;
    // Dates compare by dateKey and other values by display text ignoring case; on ties the first
    // row seen is kept, and its value is returned, not its text.
    if (s.date) {
      const double k = dateKey(val);
      if (!best.isValid() || (kind == SummaryKind::Min ? k < bestKey : k > bestKey)) {
        best = val;
        bestKey = k;
      }
    } else {
      const QString t = displayText(r, column);
      const int c = best.isValid() ? t.compare(bestText, Qt::CaseInsensitive) : 0;
      if (!best.isValid() || (kind == SummaryKind::Min ? c < 0 : c > 0)) {
        best = val;
        bestText = t;
      }
    }
  }
  return best;
}

QString GridView::summaryText(const Summary &summary, const GridColumn *column,
                              const QVariant &value) const {
  // An invalid value, such as the average of an empty group, shows as empty text.
  if (!value.isValid())
    return QString();
  QString pattern = summary.format;
  const db::Field *f = column ? column->field() : nullptr;
  if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
    // Dates use the summary's format, else the field's display format, else dd/MM/yyyy.
    if (pattern.isEmpty())
      pattern =
          f && !f->displayFormat().isEmpty() ? f->displayFormat() : QStringLiteral("dd/MM/yyyy");
    return formatDateTime(pattern, asDateTime(value));
  }
  if (value.typeId() == QMetaType::QString)
    return value.toString();
  if (pattern.isEmpty()) {
    // Without a summary format, counts use "#,0" and other values the number editor's format, then
    // the field's, then "#,0.##".
    if (summary.kind == SummaryKind::Count)
      pattern = QStringLiteral("#,0");
    else if (auto *np = column ? qobject_cast<NumberProperties *>(column->properties()) : nullptr;
             np && !np->displayFormat().isEmpty())
      pattern = np->displayFormat();
    else if (f && !f->displayFormat().isEmpty())
      pattern = f->displayFormat();
    else
      pattern = QStringLiteral("#,0.##");
  }
  // Counts come back as qlonglong and are formatted as integers.
  if (value.typeId() == QMetaType::LongLong)
    return formatInteger(pattern, value.toLongLong());
  return formatFloat(pattern, value.toDouble());
}

QVariant GridView::footerValue(const GridColumn *column) const {
  if (!column || column->m_footer.kind == SummaryKind::None)
    return QVariant();
  // Footer values are cached per column until the next rebuild forgets them.
  auto it = d->footer.constFind(column);
  if (it != d->footer.constEnd())
    return *it;
  // The footer summarises every ordinal from 0 to ordinalCount() - 1.
  std::vector<int> all(size_t(d->ordinalCount()));
  std::iota(all.begin(), all.end(), 0);
  const QVariant v = summarize(column->m_footer.kind, column, all);
  d->footer.insert(column, v);
  return v;
}

QString GridView::footerText(const GridColumn *column) const {
  return column ? summaryText(column->m_footer, column, footerValue(column)) : QString();
}

QVariant GridView::groupFooterValue(int row, const GridColumn *column) const {
  const RowKind k = rowKind(row);
  // Data rows have no group footer; group rows and footer rows both index their group.
  if (!column || k == RowKind::Data || column->m_groupFooter.kind == SummaryKind::None)
    return QVariant();
  const int g = d->rows[size_t(row)].index;
  // Cached per group index and column, until the next rebuild forgets the summaries.
  const auto key = qMakePair(g, column);
  auto it = d->groupFooter.constFind(key);
  if (it != d->groupFooter.constEnd())
    return *it;
  const QVariant v = summarize(column->m_groupFooter.kind, column, d->groups[size_t(g)].ordinals());
  d->groupFooter.insert(key, v);
  return v;
}

QString GridView::groupFooterText(int row, const GridColumn *column) const {
  // A column with group footers off shows none, even when a summary kind is set.
  if (!column || !column->m_groupFooters)
    return QString();
  return summaryText(column->m_groupFooter, column, groupFooterValue(row, column));
}

} // namespace ui
