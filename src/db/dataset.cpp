/*
 * Keeps the rows of a server statement, or of a memory table, behind a cursor of shown rows, and
 * lets them be edited, written back, filtered, linked to a master and saved to files. Rows start
 * as raw rows of a shared ResultSet and become owned RowData once edited, inserted, refreshed or
 * loaded into memory; cell() reads whichever a row has. Shown rows map to physical rows through
 * view while a filter, a memory master link or hidden cached deletes are in force, and current
 * counts shown rows. Edit and Insert work on buffer and old, which post() writes at once, records
 * for applyUpdates in cached mode, or stores in memory; the before/after hooks and the
 * aboutToReset/wasReset signals bracket each change so models and detail datasets follow.
 */
#include "db/dataset.h"

#include "db/connection.h"
#include "db/filterexpr.h"
#include "db/resultset.h"
#include "db/streamedread.h"

#include <QDataStream>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <charconv>
#include <cmath>

namespace db {

namespace {

// Values of a row the dataset owns: one that was edited, inserted, refreshed, or belongs to a
// memory dataset. Rows as read stay the server's text.
struct RowData {
  // Unmodified is the state after any write or load; Modified, Inserted and Deleted only arise
  // with cached updates, where applyUpdates writes them and commitUpdates or cancelUpdates resets
  // them.
  enum Status : quint8 { Unmodified, Modified, Inserted, Deleted };
  std::vector<QVariant> values;
  // Set once, when a read row first becomes Modified or Deleted, and left alone by later edits, so
  // the update's key condition and cancelUpdates use the values as first read.
  std::unique_ptr<std::vector<QVariant>> original; // cached updates: the row as read
  Status status = Unmodified;
};

// A row is read through own when it is set and through raw otherwise; raw is not cleared when own
// appears, it is just no longer read.
struct Row {
  ResultSet::RawRow raw = nullptr;
  std::unique_ptr<RowData> own;
};

// Display settings of a field saved by lower-case name, so a field that comes back under the same
// name after adoptDefs keeps its label, format, visibility and read-only flag.
struct DisplayProps {
  QString label, format;
  bool visible = true, readOnly = false;
};

} // namespace

// All state of a Dataset; the helpers below work on physical row numbers unless their parameter
// says shown.
struct Dataset::Impl {
  Connection *connection = nullptr;
  QString sql;
  Params params;
  State state = State::Inactive;
  bool readOnly = false;
  int tag = 0;

  // Holds the server rows that raw pointers in rows are read through; replacing or resetting it
  // goes with replacing those rows.
  std::shared_ptr<ResultSet> result;
  std::vector<FieldDef> declared; // memory datasets
  std::vector<std::unique_ptr<Field>> fields;
  // With two columns of the same name the first one wins (see adoptDefs), so name lookups never
  // reach the later one.
  QHash<QString, int> fieldIndex; // lower-case name -> column
  QHash<QString, DisplayProps> display;

  std::vector<Row> rows;
  bool viewActive = false;
  std::vector<int> view; // shown row -> physical row, while viewActive
  // -1 when there is no row, else an index into the shown rows, below count().
  int current = -1;      // shown row

  // Filled only in Edit or Insert, each with one value per column; cleared on post, cancel and
  // discardEdit.
  std::vector<QVariant> buffer, old; // the row being edited and its values before
  bool modified = false;
  int returnTo = -1; // the row that was current before a new row, for when it is cancelled

  FilterPredicate predicate;
  QString filterText;
  filter::Predicate compiledFilter;
  bool filtered = false;
  bool filterCaseInsensitive = false;

  QString updateTable;
  QStringList keyFields;
  // Indexed by int(Statement); an empty text means the statement is generated from updateTable.
  QString statements[4];
  RefreshOptions refreshOptions;
  bool optimistic = false;

  // Changed only while closed (setCachedUpdates), so rows never switch between direct and cached
  // writing mid-session.
  bool cached = false;
  bool hidesDeleted = false; // cached deletes wait in the rows, hidden, until applied
  // Rows written by writeUpdates (physical row, values as written or read back), kept in the
  // cache until commitUpdates.
  std::vector<std::pair<int, std::vector<QVariant>>> written;

  std::unique_ptr<StreamedRead> reading; // the rest of a streamed open, while it comes
  QString readingServer;                 // the server that read started on

  QPointer<Dataset> master;
  QList<QPair<QString, QString>> links;
  std::vector<QPointer<Dataset>> details;

  // Shown rows: the view's length while it is active, else every physical row.
  int count() const { return viewActive ? int(view.size()) : int(rows.size()); }
  int physical(int shown) const { return viewActive ? view[size_t(shown)] : shown; }
  int columns() const { return int(fields.size()); }

  // Owned values win over the server text, so an edited or refreshed row reads its latest values.
  QVariant cell(int phys, int column) const {
    const Row &r = rows[size_t(phys)];
    if (r.own)
      return r.own->values[size_t(column)];
    return result->value(r.raw, column);
  }
  std::vector<QVariant> rowValues(int phys) const {
    std::vector<QVariant> v(static_cast<size_t>(columns()));
    for (int c = 0; c < columns(); ++c)
      v[size_t(c)] = cell(phys, c);
    return v;
  }
  // Turns a row into an owned one on first need, seeding its values from what it shows now; status
  // starts Unmodified.
  RowData &own(int phys) {
    Row &r = rows[size_t(phys)];
    if (!r.own) {
      auto data = std::make_unique<RowData>();
      data->values = rowValues(phys);
      r.own = std::move(data);
    }
    return *r.own;
  }
  // Case-insensitive, -1 for an unknown name; every name lookup in this file goes through here.
  int column(const QString &name) const { return fieldIndex.value(name.toLower(), -1); }
};

// --- construction and statement -----------------------------------------------------------------

Dataset::Dataset(Connection *connection, const QString &name, const QString &sql, QObject *parent)
    : QObject(parent), d(std::make_unique<Impl>()) {
  // setSql runs on an inactive dataset here, so it only stores the text and takes its parameter
  // names.
  setObjectName(name);
  d->connection = connection;
  setSql(sql);
}

Dataset::~Dataset() {
  // A streamed read still running is told to stop before this object goes, and the master forgets
  // this detail so notifyDetails does not reach it.
  if (d->reading)
    d->reading->cancel();
  if (d->master)
    std::erase_if(d->master->d->details, [this](const QPointer<Dataset> &p) { return p == this; });
}

Connection *Dataset::connection() const { return d->connection; }
bool Dataset::isMemory() const { return d->connection == nullptr; }
QString Dataset::sql() const { return d->sql; }

void Dataset::setSql(const QString &text) {
  // Only a different text closes an open dataset; setting the same text again keeps its rows.
  if (isActive() && text != d->sql)
    close(); // a new statement means new rows
  d->sql = text;
  d->params.takeNamesOf(text);
}

QStringList Dataset::paramNames() const { return d->params.names(); }

int Dataset::paramCount() const { return d->params.count(); }

QVariant Dataset::param(const QString &name) const {
  return d->params.value(d->params.checkedIndex(name, this->name()));
}

void Dataset::setParam(const QString &name, const QVariant &value) {
  d->params.setValue(d->params.checkedIndex(name, this->name()), value);
}

void Dataset::setParamAt(int index, const QVariant &value) {
  d->params.setValue(d->params.checkedIndex(index, name()), value);
}

// --- state --------------------------------------------------------------------------------------

bool Dataset::isActive() const { return d->state != State::Inactive; }
Dataset::State Dataset::state() const { return d->state; }
bool Dataset::isEditing() const { return d->state == State::Edit || d->state == State::Insert; }
bool Dataset::isReadOnly() const { return d->readOnly; }
void Dataset::setReadOnly(bool readOnly) { d->readOnly = readOnly; }
int Dataset::tag() const { return d->tag; }
void Dataset::setTag(int tag) { d->tag = tag; }

// Most operations that move or edit start with this check; error code 0 marks errors raised here
// rather than by the server.
void Dataset::requireActive() const {
  if (!isActive())
    throw DbError(0, QStringLiteral("Data %1 belum dibuka").arg(name()));
}

void Dataset::requireWritable() const {
  if (d->readOnly)
    throw DbError(0, QStringLiteral("Data %1 hanya untuk dibaca").arg(name()));
}

// --- fields -------------------------------------------------------------------------------------

void Dataset::adoptDefs(const std::vector<FieldDef> &defs) {
  // Save the display settings of the fields about to go, so fields redeclared under the same name
  // take them back below.
  for (const auto &f : d->fields)
    d->display.insert(f->name().toLower(), {f->m_label, f->m_format, f->m_visible, f->m_readOnly});
  d->fields.clear();
  d->fieldIndex.clear();
  for (size_t i = 0; i < defs.size(); ++i) {
    // Each Field knows its dataset and its column index, which stays its position in fields.
    std::unique_ptr<Field> f(new Field(this, int(i), defs[i]));
    const QString key = defs[i].name.toLower();
    const auto it = d->display.constFind(key);
    if (it != d->display.constEnd()) {
      f->m_label = it->label;
      f->m_format = it->format;
      f->m_visible = it->visible;
      f->m_readOnly = it->readOnly;
    }
    // Only the first of several same-named columns enters the index.
    if (!d->fieldIndex.contains(key))
      d->fieldIndex.insert(key, int(i));
    d->fields.push_back(std::move(f));
  }
}

void Dataset::addField(const QString &name, FieldType type, int size, int scale) {
  // The layout of a memory dataset changes only while closed; its rows are dropped because they no
  // longer match the columns.
  if (!isMemory() || isActive())
    throw DbError(0, QStringLiteral("%1: kolom hanya dapat ditambah pada data memori yang tertutup").arg(this->name()));
  FieldDef def;
  def.name = name;
  def.type = type;
  def.size = size;
  def.scale = scale;
  d->declared.push_back(def);
  d->rows.clear();
  adoptDefs(d->declared);
}

void Dataset::clearFields() {
  if (!isMemory() || isActive())
    throw DbError(0, QStringLiteral("%1: kolom hanya dapat dihapus pada data memori yang tertutup").arg(name()));
  d->declared.clear();
  d->rows.clear();
  adoptDefs(d->declared);
}

void Dataset::clearRows() {
  // Keeps the fields and the open state; only memory rows can be emptied, and not during an edit,
  // whose buffer points at a row.
  if (!isMemory() || isEditing())
    throw DbError(0, QStringLiteral("%1: baris tidak dapat dikosongkan").arg(name()));
  Q_EMIT aboutToReset();
  d->rows.clear();
  rebuildView();
  d->current = -1;
  Q_EMIT wasReset();
}

int Dataset::fieldCount() const { return d->columns(); }

// Out-of-range indexes throw rather than return a reference.
Field &Dataset::field(int index) const {
  if (index < 0 || index >= d->columns())
    throw DbError(0, QStringLiteral("%1: kolom ke-%2 tidak ada").arg(name()).arg(index));
  return *d->fields[size_t(index)];
}

// Returns nullptr for an unknown name, where field(name) throws.
Field *Dataset::findField(const QString &name) const {
  const int c = d->column(name);
  return c < 0 ? nullptr : d->fields[size_t(c)].get();
}

Field &Dataset::field(const QString &fieldName) const {
  if (Field *f = findField(fieldName))
    return *f;
  throw DbError(0, QStringLiteral("Kolom '%1' tidak ada di %2").arg(fieldName, name()));
}

QStringList Dataset::fieldNames() const {
  QStringList names;
  for (const auto &f : d->fields)
    names << f->name();
  return names;
}

QVariant Dataset::currentValue(int column) const {
  // While editing, the buffer is the current row; an inactive dataset or one with no row gives an
  // invalid QVariant, which reads as null.
  if (isEditing())
    return d->buffer[size_t(column)];
  if (!isActive() || d->current < 0)
    return QVariant();
  return d->cell(d->physical(d->current), column);
}

QVariant Dataset::oldValue(int column) const {
  // old holds the values at edit or insert start; outside an edit the old value is the current
  // one.
  if (isEditing())
    return d->old[size_t(column)];
  return currentValue(column);
}

void Dataset::setCurrentValue(int column, const QVariant &value) {
  if (!isEditing())
    throw DbError(0, QStringLiteral("Data %1 tidak dalam mode ubah atau tambah").arg(name()));
  Field &f = *d->fields[size_t(column)];
  QVariant v = value;
  // Only non-null values are rounded, so setting null on a Decimal field keeps it null.
  if (v.isValid() && f.type() == FieldType::Decimal) {
    // Money and quantities are written with the column's decimals and no more.
    v = roundToScale(v.toDouble(), f.def().scale);
  }
  d->buffer[size_t(column)] = v;
  // Any set counts as a change, even to the same value, so checkBrowseMode posts rather than
  // cancels afterwards.
  d->modified = true;
  Q_EMIT rowChanged(d->current);
  onFieldChange(*this, f);
}

QVariant Dataset::valueAt(int row, int column) const {
  // row is a shown index; only the current row of an edit reads the buffer, all others read stored
  // values.
  if (isEditing() && row == d->current)
    return d->buffer[size_t(column)];
  return d->cell(d->physical(row), column);
}

bool Dataset::isNullAt(int row, int column) const {
  if (isEditing() && row == d->current)
    return !d->buffer[size_t(column)].isValid();
  const Row &r = d->rows[size_t(d->physical(row))];
  // A raw column pointer of nullptr is SQL NULL; an owned value is null when invalid.
  return r.own ? !r.own->values[size_t(column)].isValid() : r.raw[column] == nullptr;
}

double Dataset::doubleAt(int row, int column) const {
  // Raw rows are parsed straight from the server's text, without building a QVariant; the edit
  // buffer and owned rows go through valueAt.
  if (!isEditing() || row != d->current) {
    const Row &r = d->rows[size_t(d->physical(row))];
    if (!r.own) {
      const std::string_view s = d->result->text(r.raw, column);
      double v = 0;
      // from_chars leaves v untouched when the text is not a number, so such text reads as 0.
      std::from_chars(s.data(), s.data() + s.size(), v);
      return v;
    }
  }
  return valueAt(row, column).toDouble();
}

QByteArray Dataset::utf8At(int row, int column) const {
  if (!isEditing() || row != d->current) {
    const Row &r = d->rows[size_t(d->physical(row))];
    if (!r.own) {
      const std::string_view s = d->result->text(r.raw, column);
      // fromRawData does not copy: the array points into the ResultSet and is valid only as long
      // as that result is held.
      return QByteArray::fromRawData(s.data(), qsizetype(s.size()));
    }
  }
  return valueAt(row, column).toString().toUtf8();
}

bool Dataset::dateTimeAt(int row, int column, QDate &date, QTime &time) const {
  if (!isEditing() || row != d->current) {
    const Row &r = d->rows[size_t(d->physical(row))];
    // A null raw cell returns false and leaves date and time as they were.
    if (!r.own)
      return r.raw[column] && ResultSet::splitDateTime(d->result->text(r.raw, column), date, time);
  }
  const QVariant v = valueAt(row, column);
  if (v.typeId() == QMetaType::QDateTime) {
    const QDateTime moment = v.toDateTime();
    date = moment.date();
    time = moment.time();
  } else {
    // A value that is not a QDateTime is taken as a date at midnight; an unparsable value gives an
    // invalid date and so false.
    date = v.toDate();
    time = QTime(0, 0);
  }
  return date.isValid();
}

// --- opening and closing ------------------------------------------------------------------------

// Runs the statement with the master's current values and takes its rows as the server sent
// them, announcing the reset first. A memory dataset keeps its rows and only announces it.
void Dataset::readRows() {
  // The reset is still announced so the wasReset sent by the caller (finishOpen, refresh) has its
  // pair.
  if (isMemory()) {
    Q_EMIT aboutToReset();
    return;
  }
  takeMasterValues();
  const StatementResult r = d->connection->execute(d->sql, d->params);
  if (!r.rows)
    throw DbError(0, QStringLiteral("%1: perintah tidak menghasilkan data").arg(name()));
  // takeRows announces the reset itself, so the earlier steps may fail without leaving a reset
  // half open.
  takeRows(r.rows);
}

void Dataset::takeRows(const std::shared_ptr<ResultSet> &rows) {
  // Every row becomes a raw row of the new result; owned rows, and with them cached changes, are
  // dropped.
  Q_EMIT aboutToReset();
  d->result = rows;
  adoptDefs(d->result->fields());
  d->rows.clear();
  // One Row per result row, in the server's order; physical row i is result row i.
  d->rows.resize(size_t(d->result->rowCount()));
  for (int i = 0; i < d->result->rowCount(); ++i)
    d->rows[size_t(i)].raw = d->result->row(i);
}

void Dataset::open() {
  // Opening an open dataset does nothing; close or refresh reads again.
  if (isActive())
    return;
  beforeOpen(*this);
  readRows();
  finishOpen();
}

void Dataset::openStreamed(int firstRows) {
  if (isActive())
    return;
  // A memory dataset, cached updates, a transaction open on the connection or a first-row count of
  // zero or less all take a plain open() instead.
  if (isMemory() || d->cached || d->connection->inTransaction() || firstRows <= 0) {
    open();
    return;
  }
  beforeOpen(*this);
  takeMasterValues();
  // Remembered so stopLoading sends its KILL only to the server the read started on.
  d->readingServer = d->connection->serverName();
  auto read = std::make_unique<StreamedRead>(d->connection->settings(),
                                             sql::bind(d->sql, d->params), firstRows);
  bool complete = false;
  // Blocks until the first rows are there; complete is set when they are all the rows.
  const std::shared_ptr<ResultSet> rows = read->waitForFirstRows(&complete);
  if (!rows) {
    // It could not be read apart: the shared connection reads it, its errors told as always.
    qWarning("%s: read apart failed (%d %s), read on the shared connection", qPrintable(name()),
             read->error().code(), qPrintable(read->error().text()));
    // The failed read is released before the shared connection runs the statement again.
    read.reset();
    readRows();
  } else {
    takeRows(rows);
    if (!complete) {
      // Kept only while more rows are coming; isLoading reports it.
      d->reading = std::move(read);
      // this is the context object, so the lambda is dropped with this dataset and a late finished
      // signal reaches nothing.
      connect(d->reading.get(), &StreamedRead::finished, this,
              [this](std::shared_ptr<ResultSet> all) { takeRestOfRows(all); });
    }
  }
  finishOpen();
  // Sent after finishOpen, so listeners see an open dataset with its first rows when loading
  // starts.
  if (d->reading)
    Q_EMIT loadingChanged(true);
}

bool Dataset::isLoading() const { return d->reading != nullptr; }

void Dataset::waitUntilLoaded() {
  // Blocks until every row is read, then takes them as if the read had finished by itself; edits,
  // removes, locate and lookup call this first.
  if (!d->reading)
    return;
  takeRestOfRows(d->reading->waitForAll());
}

// The read of the rest ends: its rows replace the first ones (the same rows begin it), the
// current row stays where it is. A read that failed on the way leaves the rows shown so far and
// reads the whole statement again on the shared connection, where its error is told as always.
void Dataset::takeRestOfRows(const std::shared_ptr<ResultSet> &all) {
  // A second call, from the signal after waitUntilLoaded or the reverse, finds reading already
  // taken and returns.
  if (!d->reading)
    return;
  std::unique_ptr<StreamedRead> read = std::move(d->reading);
  read.release()->deleteLater(); // it may be the sender of this call
  // A missing result, or one with fewer rows than already shown, cannot extend the rows; the whole
  // statement is read again on the shared connection.
  if (!all || all->rowCount() < int(d->rows.size())) {
    Q_EMIT loadingChanged(false);
    try {
      refresh();
    } catch (const DbError &) {
      // The rows read so far stay; Refresh reads them again.
    } catch (const Abort &) {
    }
    return;
  }
  // Kept as a physical row, since rebuildView below may renumber the shown rows.
  const int physical = d->current >= 0 ? d->physical(d->current) : -1;
  Q_EMIT aboutToReset();
  const size_t shown = d->rows.size();
  d->result = all;
  d->rows.resize(size_t(all->rowCount()));
  // Example: 50 rows shown and 500 in all; rows 0..49 move to the new result unless owned, whose
  // values stay, and rows 50..499 are added raw.
  for (size_t i = 0; i < d->rows.size(); ++i)
    if (i >= shown || !d->rows[i].own)
      d->rows[i].raw = all->row(int(i));
  rebuildView();
  d->current = -1;
  // Without a view physical and shown rows are equal; with one, the shown row holding the same
  // physical row is searched.
  if (physical >= 0) {
    if (!d->viewActive)
      d->current = physical;
    else
      for (int i = 0; i < d->count(); ++i)
        if (d->physical(i) == physical)
          d->current = i;
  }
  // A current row lost to the filter falls back to the first shown row.
  if (d->current < 0 && d->count() > 0)
    d->current = 0;
  Q_EMIT wasReset();
  Q_EMIT loadingChanged(false);
}

// A streamed open stops where it is: the server stops sending and its session closes; the
// shared connection, which asks it to stop, stays as it was.
void Dataset::stopLoading() {
  // Nothing is read apart: no-op, and the shared connection is not touched.
  if (!d->reading)
    return;
  std::unique_ptr<StreamedRead> read = std::move(d->reading);
  read->cancel();
  // Session ids are per server: a connection that has moved to another node of a cluster since
  // the read started must not stop a stranger's statement there.
  if (const quint64 id = read->serverThreadId();
      id && d->connection && d->connection->serverName() == d->readingServer) {
    try {
      Connection::HookSuspension quiet(*d->connection);
      d->connection->execute(QStringLiteral("KILL QUERY %1").arg(id));
    } catch (const DbError &) {
      // Ended by itself meanwhile.
    }
  }
  read.reset(); // waits for its thread
  Q_EMIT loadingChanged(false);
}

void Dataset::finishOpen() {
  // A fresh open has no hidden cached deletes; the rows in place are then shown, the first made
  // current, and listeners told in order: reset, state, afterOpen, afterScroll when a row exists,
  // details.
  d->hidesDeleted = false;
  d->state = State::Browse;
  rebuildView(); // a memory detail shows its master's rows from the start
  d->current = d->count() > 0 ? 0 : -1;
  Q_EMIT wasReset();
  Q_EMIT stateChanged();
  afterOpen(*this);
  // afterScroll only fires when there is a current row to scroll to.
  if (d->current >= 0)
    afterScroll(*this);
  notifyDetails();
}

void Dataset::close() {
  // Closing a closed dataset does nothing and fires no hooks.
  if (!isActive())
    return;
  stopLoading();
  beforeClose(*this);
  // A pending edit is dropped, not posted, and fires no cancel hooks.
  discardEdit();
  Q_EMIT aboutToReset();
  d->state = State::Inactive;
  // A memory dataset keeps its rows while closed, so opening it again shows them; a server dataset
  // lets go of rows and result together.
  if (!isMemory()) {
    d->rows.clear();
    d->result.reset();
  }
  d->hidesDeleted = false;
  d->viewActive = false;
  d->view.clear();
  d->current = -1;
  Q_EMIT wasReset();
  Q_EMIT stateChanged();
  afterClose(*this);
  notifyDetails();
}

void Dataset::refresh() {
  // Refresh needs an open dataset with no edit and no cached changes waiting; an edit is posted or
  // cancelled first by checkBrowseMode.
  requireActive();
  stopLoading(); // read again whole, on the shared connection
  checkBrowseMode();
  if (updatesPending())
    throw DbError(0, QStringLiteral("%1: simpan atau batalkan perubahan sebelum refresh").arg(name()));
  beforeRefresh(*this);
  // Stay on the same row: by its key where the dataset has one, else by position.
  QList<int> keyColumns;
  // Key columns: the update key fields the dataset has, else its primary key fields; with neither,
  // the row is kept by position.
  for (const QString &k : d->keyFields)
    if (const int c = d->column(k); c >= 0)
      keyColumns << c;
  if (keyColumns.isEmpty())
    for (const auto &f : d->fields)
      if (f->def().primaryKey)
        keyColumns << f->index();
  QVariantList keyValues;
  const int oldCurrent = d->current;
  // Key values are taken from the current row before the read, as shown values including any owned
  // ones.
  if (oldCurrent >= 0)
    for (int c : keyColumns)
      keyValues << currentValue(c);
  readRows();
  rebuildView();
  int target = -1;
  // Example: key id, the current row had id 42 and now sits at shown 7: current becomes 7.
  if (!keyValues.isEmpty())
    target = matchRow(keyColumns, keyValues, {});
  // With the key not found, the same position is kept, clamped: old current 10 with 8 rows left
  // gives 7.
  if (target < 0 && oldCurrent >= 0)
    target = std::min(oldCurrent, d->count() - 1);
  // An empty result leaves no current row; otherwise target is at least 0.
  d->current = d->count() > 0 ? std::max(target, 0) : -1;
  Q_EMIT wasReset();
  afterRefresh(*this);
  notifyDetails();
}

// --- moving -------------------------------------------------------------------------------------

int Dataset::rowCount() const { return isActive() ? d->count() : 0; }
int Dataset::currentRow() const { return isActive() ? d->current : -1; }
// True on the first row and also with no current row (-1).
bool Dataset::bof() const { return d->current <= 0; }
// True on the last row and when there is no current row; with 3 rows, current 2 is eof.
bool Dataset::eof() const { return d->current < 0 || d->current >= d->count() - 1; }
void Dataset::first() { moveTo(0); }
// On an empty dataset this asks for row -1, which moveTo turns into nothing.
void Dataset::last() { moveTo(rowCount() - 1); }
void Dataset::next() { moveTo(d->current + 1); }
void Dataset::prior() { moveTo(d->current - 1); }

void Dataset::checkBrowseMode() {
  // onUpdateRecord runs before the modified flag is read, so values it sets make the row be
  // posted.
  if (!isEditing())
    return;
  // Leaving an edit posts a changed row and cancels an untouched one; an untouched new row is
  // thereby removed.
  onUpdateRecord(*this);
  if (d->modified)
    post();
  else
    cancel();
}

void Dataset::moveTo(int row) {
  // row is a shown index; moving to the current row is allowed while editing and keeps the edit.
  requireActive();
  const int before = d->count();
  // The shown index of an open new row, or -1; needed to correct the target if leaving the edit
  // drops that row.
  const int placeholder = d->state == State::Insert ? d->current : -1;
  if (isEditing() && row != d->current)
    checkBrowseMode();
  // Example: a new row at shown 3 of 11; moving to 5 cancels it, 10 rows remain and the target
  // becomes 4, the row that was shown at 5.
  if (placeholder >= 0 && d->count() < before && row > placeholder)
    --row; // the unchanged new row went away
  if (d->count() == 0)
    return;
  // Out-of-range targets clamp, so next on the last row or prior on the first stays put and fires
  // no events.
  row = std::clamp(row, 0, d->count() - 1);
  if (row == d->current)
    return;
  beforeScroll(*this);
  d->current = row;
  Q_EMIT currentRowChanged(row);
  afterScroll(*this);
  notifyDetails();
}

// --- editing ------------------------------------------------------------------------------------

bool Dataset::isModified() const { return isEditing() && d->modified; }

void Dataset::beginNewRow(bool atEnd) {
  // Waits for a streamed read first, so the new row is placed among all the rows, not only the
  // first ones.
  requireActive();
  waitUntilLoaded();
  requireWritable();
  checkBrowseMode();
  beforeInsert(*this);
  beforeScroll(*this);
  // Example: current 4 and insert gives shown 4, pushing the old row 4 to 5; append with 10 rows
  // gives shown 10.
  const int shown = atEnd || d->current < 0 ? d->count() : d->current;
  // Placed before the physical row of the shown one, or at the physical end when appended after
  // every shown row.
  const int phys = shown < d->count() ? d->physical(shown) : int(d->rows.size());
  Q_EMIT rowAboutToBeInserted(shown);
  Row row;
  row.own = std::make_unique<RowData>();
  row.own->values.resize(size_t(d->columns()));
  row.own->status = RowData::Inserted;
  d->rows.insert(d->rows.begin() + phys, std::move(row));
  if (d->viewActive) {
    // Shown rows at or above the new physical row shift up first; view {0,2,5} with a new row at
    // physical 2 and shown 1 becomes {0,3,6}, then {0,2,3,6}.
    for (int &p : d->view)
      if (p >= phys)
        ++p;
    d->view.insert(d->view.begin() + shown, phys);
  }
  // returnTo is the row current before the new row, used if it is dropped.
  d->returnTo = d->current;
  d->current = shown;
  d->buffer.assign(size_t(d->columns()), QVariant());
  d->old = d->buffer;
  d->state = State::Insert;
  d->modified = false;
  Q_EMIT rowInserted(shown);
  Q_EMIT currentRowChanged(shown);
  Q_EMIT stateChanged();
  // The state is already Insert here, so handlers and failures below see and undo a complete new
  // row.
  try {
    // A detail's new row belongs to the master's current row.
    if (d->master && d->master->isActive())
      for (const auto &[mine, theirs] : d->links)
        if (const int c = d->column(mine); c >= 0)
          if (const Field *mf = d->master->findField(theirs))
            d->buffer[size_t(c)] = mf->value();
    // onNewRecord runs after the master link values are set, so it can read or override them.
    onNewRecord(*this);
    // Defaults are no change of the operator's: a new row left untouched is dropped, not written.
    d->modified = false;
  } catch (...) {
    // Any failure removes the half-made new row and leaves Browse before rethrowing.
    discardEdit();
    throw;
  }
  afterInsert(*this);
  afterScroll(*this);
}

void Dataset::append() { beginNewRow(true); }
void Dataset::insert() { beginNewRow(false); }

void Dataset::edit() {
  // Editing an already edited row does nothing; waiting for a streamed read comes before that
  // check.
  requireActive();
  waitUntilLoaded();
  if (isEditing())
    return;
  // An empty dataset starts a new row instead.
  if (d->count() == 0) {
    insert();
    return;
  }
  requireWritable();
  beforeEdit(*this);
  // The row is read from the server again before its values are copied, so the edit starts from
  // what the server holds now.
  if ((d->refreshOptions & RefreshBeforeEdit) && !isMemory())
    refreshRecord();
  // buffer and old are copies; the stored row changes only on post.
  d->buffer = d->rowValues(d->physical(d->current));
  d->old = d->buffer;
  d->state = State::Edit;
  d->modified = false;
  Q_EMIT stateChanged();
  afterEdit(*this);
}

// Leaves Edit or Insert without writing and without events (close, a failed new row).
void Dataset::discardEdit() {
  // Fires only the state, row and current signals, none of the before/after hooks.
  if (!isEditing())
    return;
  // Out of edit first: whoever hears of a dropped new row reads the rows as they stay.
  const bool inserted = d->state == State::Insert;
  d->state = State::Browse;
  d->buffer.clear();
  d->old.clear();
  d->modified = false;
  // A dropped new row leaves the rows entirely; an edited row simply keeps its stored values.
  if (inserted) {
    const int shown = d->current;
    Q_EMIT rowAboutToBeRemoved(shown);
    eraseRow(shown);
    // Back to the row current before the insert, else the same position; with no rows left,
    // min(..., -1) gives -1.
    d->current = std::min(d->returnTo >= 0 ? d->returnTo : shown, d->count() - 1);
    Q_EMIT rowRemoved(shown);
  }
  Q_EMIT stateChanged();
  Q_EMIT currentRowChanged(d->current);
}

void Dataset::cancel() {
  // Cancelling outside an edit does nothing and fires no hooks.
  if (!isEditing())
    return;
  beforeCancel(*this);
  const bool wasInsert = d->state == State::Insert;
  const int row = d->current;
  discardEdit();
  // An edited row is shown again with its stored values; a cancelled new row was already reported
  // removed by discardEdit.
  if (!wasInsert)
    Q_EMIT rowChanged(row);
  afterCancel(*this);
  notifyDetails();
}

void Dataset::post() {
  // Posting outside an edit does nothing; otherwise onUpdateRecord and beforePost run first and
  // may still change values or throw.
  if (!isEditing())
    return;
  onUpdateRecord(*this);
  beforePost(*this);
  const bool inserting = d->state == State::Insert;
  // Taken before writing, since the write or its hooks must not move the row away under it.
  const int phys = d->physical(d->current);
  const RefreshOptions wanted = inserting ? RefreshAfterInsert : RefreshAfterUpdate;
  bool readTogether = false; // the write read the row back as well
  try {
    // Memory rows store the buffer and need no write.
    if (isMemory()) {
      RowData &r = d->own(phys);
      r.values = d->buffer;
      r.status = RowData::Unmodified;
    } else if (d->cached) {
      // Recorded only; applyUpdates writes it. A new row stays Inserted however often it is
      // edited, a read row remembers its values as read.
      RowData &r = d->own(phys);
      // Only a read row's first edit saves old as original; a row already Modified keeps the first
      // original, and an Inserted row stays Inserted.
      if (r.status == RowData::Unmodified) {
        r.original = std::make_unique<std::vector<QVariant>>(d->old);
        r.status = RowData::Modified;
      }
      r.values = d->buffer;
    } else {
      // The write works on a copy, so a failing write leaves buffer and the stored row untouched
      // and the dataset still in edit.
      std::vector<QVariant> values = d->buffer;
      readTogether = bool(d->refreshOptions & wanted);
      writeRow(inserting ? Statement::Insert : Statement::Update, values, d->old,
               readTogether ? &readTogether : nullptr);
      RowData &r = d->own(phys);
      r.values = std::move(values);
      r.status = RowData::Unmodified;
    }
  } catch (const DbError &e) {
    // The error reaches onPostError, then the caller; the state stays Edit or Insert so the
    // operator can correct and post again.
    onPostError(*this, e);
    throw;
  }
  // From here on the row is written or recorded, and the edit ends before any read-back or
  // afterPost.
  const int row = d->current;
  d->state = State::Browse;
  d->buffer.clear();
  d->old.clear();
  d->modified = false;
  Q_EMIT rowChanged(row);
  Q_EMIT stateChanged();
  // Written; a failing read-back below leaves the row saved, never in edit.
  if (!d->cached && !isMemory() && (d->refreshOptions & wanted) && !readTogether)
    refreshRecord();
  // afterPost and the details follow only after a successful read-back, if one was asked for.
  afterPost(*this);
  notifyDetails();
}

void Dataset::remove() {
  // Removing a new row in Insert is just cancelling it.
  requireActive();
  waitUntilLoaded();
  // An Insert is cancelled here, before the empty check, so removing a fresh row in an empty
  // dataset does not throw.
  if (d->state == State::Insert) {
    cancel();
    return;
  }
  if (d->count() == 0 || d->current < 0)
    throw DbError(0, QStringLiteral("Data %1 kosong").arg(name()));
  requireWritable();
  discardEdit();
  beforeDelete(*this);
  beforeScroll(*this);
  const int shown = d->current;
  const int phys = d->physical(shown);
  bool hidden = false; // a cached delete: kept hidden until applied, with its values as read
  // Memory rows are only erased; server rows are either recorded (cached) or deleted on the server
  // before they leave the rows.
  if (!isMemory()) {
    if (d->cached) {
      RowData &r = d->own(phys);
      // A cached new row was never written, so it is erased at once rather than recorded as a
      // delete.
      if (r.status != RowData::Inserted) {
        if (r.status == RowData::Unmodified)
          r.original = std::make_unique<std::vector<QVariant>>(r.values);
        r.status = RowData::Deleted;
        hidden = true;
      }
    } else {
      // The delete uses the row's shown values as its key; a failing delete throws before any row
      // is removed.
      std::vector<QVariant> values = d->rowValues(phys);
      writeRow(Statement::Delete, values, values);
    }
  }
  Q_EMIT rowAboutToBeRemoved(shown);
  // A cached delete stays among the rows, marked Deleted, and rebuildView hides it until commit or
  // cancel.
  if (hidden) {
    d->hidesDeleted = true;
    rebuildView();
  } else {
    eraseRow(shown);
  }
  // The row after the removed one becomes current; removing the last row moves to the new last, or
  // to -1 when none remain.
  d->current = std::min(shown, d->count() - 1);
  Q_EMIT rowRemoved(shown);
  Q_EMIT currentRowChanged(d->current);
  afterDelete(*this);
  afterScroll(*this);
  notifyDetails();
}

// Takes a shown row out of the rows and of the rows shown.
void Dataset::eraseRow(int shown) {
  // Physical rows above the erased one move down by one, and so do the view entries pointing at
  // them.
  const int phys = d->physical(shown);
  d->rows.erase(d->rows.begin() + phys);
  if (d->viewActive) {
    d->view.erase(d->view.begin() + shown);
    for (int &p : d->view)
      if (p > phys)
        --p;
  }
}

// --- writing ------------------------------------------------------------------------------------

void Dataset::setUpdateTable(const QString &table, const QStringList &keyFields) {
  // Table and key fields used when no explicit statement is set; keyFields also pick the row that
  // refresh returns to.
  d->updateTable = table;
  d->keyFields = keyFields;
}
QString Dataset::updateTable() const { return d->updateTable; }
// An empty text turns the generated statement of that kind back on.
void Dataset::setStatement(Statement kind, const QString &text) { d->statements[int(kind)] = text; }
QString Dataset::statement(Statement kind) const { return d->statements[int(kind)]; }
void Dataset::setRefreshOptions(RefreshOptions options) { d->refreshOptions = options; }
Dataset::RefreshOptions Dataset::refreshOptions() const { return d->refreshOptions; }
void Dataset::setOptimisticLocking(bool on) { d->optimistic = on; }

QVariant Dataset::bindValue(const QString &name, const std::vector<QVariant> &now,
                            const std::vector<QVariant> &old) const {
  // Names are resolved in order: a field of this dataset (new value), OLD_ plus a field (value
  // before the edit), a parameter of the dataset; a field literally named OLD_x wins over the
  // prefix.
  if (const int c = d->column(name); c >= 0)
    return now[size_t(c)];
  if (name.startsWith(QLatin1String("OLD_"), Qt::CaseInsensitive))
    if (const int c = d->column(name.mid(4)); c >= 0)
      return old[size_t(c)];
  const int p = d->params.indexOf(name);
  if (p >= 0)
    return d->params.value(p);
  throw DbError(0, QStringLiteral("%1: parameter '%2' tidak dikenal").arg(this->name(), name));
}

namespace {

// Backtick quoting with inner backticks doubled: a`b becomes `a``b`.
QString ident(const QString &name) {
  QString n = name;
  n.replace(u'`', QLatin1String("``"));
  return u'`' + n + u'`';
}

// Two nulls are equal, null and a value differ, otherwise QVariant equality decides.
bool sameValue(const QVariant &a, const QVariant &b) {
  if (a.isValid() != b.isValid())
    return false;
  return !a.isValid() || a == b;
}

} // namespace

// Writes one row with the statement of `kind` (explicit, else generated). `now` receives what the
// server assigned (an auto-increment key).
void Dataset::writeRow(Statement kind, std::vector<QVariant> &now, const std::vector<QVariant> &old,
                       bool *readBack) {
  // Only a generated write is followed by the read-back in one text: an explicit statement may
  // return rows of its own.
  bool together = false;
  // readBack is an in-out flag: in, whether to try the read-back in the same text; out, whether it
  // was taken.
  if (readBack) {
    together = *readBack;
    *readBack = false;
  }
  // An explicit statement is run with its names bound by bindValue and replaces the generated one
  // entirely.
  const QString explicitText = d->statements[int(kind)];
  if (!explicitText.isEmpty()) {
    const StatementResult r = d->connection->executeBound(sql::bind(
        explicitText, [&](const QString &n) { return bindValue(n, now, old); }));
    // An auto-increment field left null takes the id the server assigned; one given a value keeps
    // it.
    if (kind == Statement::Insert && r.insertId)
      for (const auto &f : d->fields)
        if (f->def().autoIncrement && !now[size_t(f->index())].isValid())
          now[size_t(f->index())] = qlonglong(r.insertId);
    return;
  }
  // Generated writes need the update table, at least one of its columns among the fields and,
  // except for an insert, a key.
  if (d->updateTable.isEmpty())
    throw DbError(0, QStringLiteral("Data %1 tidak dapat disimpan: tidak ada tabel tujuan").arg(name()));

  const QList<int> cols = tableColumns();
  if (cols.isEmpty())
    throw DbError(0, QStringLiteral("Data %1: tidak ada kolom dari tabel %2").arg(name(), d->updateTable));
  // Strict: a given key field the dataset lacks is an error here, where readBackText only leaves
  // it out.
  const QList<int> keys = keyColumns(cols, true);
  if (keys.isEmpty() && kind != Statement::Insert)
    throw DbError(0, QStringLiteral("Data %1: tidak ada kolom kunci").arg(name()));

  auto colName = [&](int c) { return ident(d->fields[size_t(c)]->def().column); };
  const QString table = ident(d->updateTable);

  switch (kind) {
  case Statement::Insert: {
    QStringList names, values;
    // Only non-null values are listed, so columns left null take the table's defaults.
    for (int c : cols)
      if (now[size_t(c)].isValid()) {
        names << colName(c);
        values << sql::literal(now[size_t(c)]);
      }
    // A key the server numbers is known only after the insert: then it is read back apart.
    for (int c : cols)
      if (d->fields[size_t(c)]->def().autoIncrement && !now[size_t(c)].isValid())
        together = false;
    // An auto-increment key still null has already turned the combined read-back off, since its
    // key is known only after the insert.
    QByteArray text = (QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                       names.join(u',') + QStringLiteral(") VALUES (") + values.join(u',') + u')')
                          .toUtf8();
    // The write and the read-back go out as one text; the read-back's rows come back in the
    // result.
    if (together)
      text += ";\n" + readBackText(now);
    const StatementResult r = d->connection->executeBound(text);
    // The assigned id fills the null auto-increment fields before the values are stored.
    if (r.insertId)
      for (int c : cols)
        if (d->fields[size_t(c)]->def().autoIncrement && !now[size_t(c)].isValid())
          now[size_t(c)] = qlonglong(r.insertId);
    if (together)
      *readBack = tookReadBack(r, now);
    return;
  }
  case Statement::Update: {
    QStringList sets, checks;
    // Only changed columns are set; with optimistic locking each also has to still hold its old
    // value: SET `price` = 12 WHERE `id` <=> 5 AND `price` <=> 10.
    for (int c : cols)
      if (!sameValue(now[size_t(c)], old[size_t(c)])) {
        sets << colName(c) + QStringLiteral(" = ") + sql::literal(now[size_t(c)]);
        if (d->optimistic)
          checks << colName(c) + QStringLiteral(" <=> ") + sql::literal(old[size_t(c)]);
      }
    // Nothing changed: no statement, no error, no read-back.
    if (sets.isEmpty())
      return;
    // The key condition uses old values, so an edited key still finds its row.
    QString w = keyCondition(keys, old);
    if (!checks.isEmpty())
      w += QStringLiteral(" AND ") + checks.join(QStringLiteral(" AND "));
    QByteArray text = (QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                       sets.join(u',') + QStringLiteral(" WHERE ") + w)
                          .toUtf8();
    if (together)
      text += ";\n" + readBackText(now);
    const StatementResult r = d->connection->executeBound(text);
    // No row hit means the key or an optimistic check no longer matches; nothing is stored and the
    // caller stays in edit.
    if (r.affectedRows == 0)
      throw DbError(0, QStringLiteral("Data %1 sudah diubah atau dihapus di komputer lain; "
                                      "refresh lalu ulangi")
                           .arg(name()));
    if (together)
      *readBack = tookReadBack(r, now);
    return;
  }
  case Statement::Delete:
    // The row is found by the key values in old, which writeUpdates fills from the original
    // values.
    d->connection->executeBound((QStringLiteral("DELETE FROM ") + table +
                                 QStringLiteral(" WHERE ") + keyCondition(keys, old))
                                    .toUtf8());
    return;
  case Statement::Refresh:
    break;
  }
}

// The fields that are columns of the update table.
QList<int> Dataset::tableColumns() const {
  // Fields whose source table matches the update table, case-insensitively, and which name a
  // source column; others are never written.
  QList<int> cols;
  for (const auto &f : d->fields)
    if (f->def().table.compare(d->updateTable, Qt::CaseInsensitive) == 0 &&
        !f->def().column.isEmpty())
      cols << f->index();
  return cols;
}

// The key of the update table: the key fields given, else the primary key among `cols` (the
// table's columns), else a field named id. A key field the dataset lacks is an error when
// `strict`, else left out.
QList<int> Dataset::keyColumns(const QList<int> &cols, bool strict) const {
  // Example: keyFields {"code"} with no code field throws when strict and gives no key otherwise,
  // which then falls back to id only if no key field was given at all.
  QList<int> keys;
  for (const QString &k : d->keyFields) {
    if (const int c = d->column(k); c >= 0)
      keys << c;
    else if (strict)
      throw DbError(0, QStringLiteral("Data %1: kolom kunci '%2' tidak ada").arg(name(), k));
  }
  // Primary key flags are only used when no key fields were given.
  if (d->keyFields.isEmpty())
    for (int c : cols)
      if (d->fields[size_t(c)]->def().primaryKey)
        keys << c;
  // The last fallback is a field named id, found case-insensitively.
  if (keys.isEmpty())
    if (const int c = d->column(QStringLiteral("id")); c >= 0)
      keys << c;
  return keys;
}

// The condition that finds the row of `values` by its key.
QString Dataset::keyCondition(const QList<int> &keys, const std::vector<QVariant> &values) const {
  // <=> is MySQL's null-safe equality, so a null key value matches a null column.
  QStringList parts;
  for (int c : keys)
    parts << ident(d->fields[size_t(c)]->def().column) + QStringLiteral(" <=> ") +
                 sql::literal(values[size_t(c)]);
  return parts.join(QStringLiteral(" AND "));
}

// The statement that reads `values` (a row of this dataset) again.
QByteArray Dataset::readBackText(const std::vector<QVariant> &values) const {
  // An explicit refresh statement sees the row's values both as new and as OLD_ values.
  const QString explicitText = d->statements[int(Statement::Refresh)];
  if (!explicitText.isEmpty())
    return sql::bind(explicitText, [&](const QString &n) { return bindValue(n, values, values); });
  if (d->updateTable.isEmpty())
    throw DbError(0, QStringLiteral("Data %1: tidak ada perintah baca ulang").arg(name()));
  const QList<int> cols = tableColumns();
  const QList<int> keys = keyColumns(cols, false);
  if (cols.isEmpty() || keys.isEmpty())
    throw DbError(0, QStringLiteral("Data %1: baris tidak dapat dibaca ulang").arg(name()));
  // Each column is aliased to its dataset field name, so takeReadBack can match the result by
  // name.
  QStringList names;
  for (int c : cols)
    names << ident(d->fields[size_t(c)]->def().column) + QStringLiteral(" AS ") +
                 ident(d->fields[size_t(c)]->name());
  return (QStringLiteral("SELECT ") + names.join(u',') + QStringLiteral(" FROM ") +
          ident(d->updateTable) + QStringLiteral(" WHERE ") + keyCondition(keys, values))
      .toUtf8();
}

// Takes the first row the read-back returned into `values`.
void Dataset::takeReadBack(const StatementResult &r, std::vector<QVariant> &values) const {
  // An empty result is an error here; tookReadBack checks first and reports false instead.
  if (!r.rows || r.rows->rowCount() == 0)
    throw DbError(0, QStringLiteral("Data %1: baris tidak ditemukan lagi di server").arg(name()));
  const ResultSet &rs = *r.rows;
  // Columns are matched by name; fields the result lacks keep their values, result columns the
  // dataset lacks are skipped.
  for (int c = 0; c < rs.columnCount(); ++c)
    if (const int mine = d->column(rs.fields()[size_t(c)].name); mine >= 0)
      values[size_t(mine)] = rs.value(rs.row(0), c);
}

// The same after a write: false when the row did not come back (the caller reads it again, so
// a write that went through is never taken back by a failing read).
bool Dataset::tookReadBack(const StatementResult &r, std::vector<QVariant> &values) const {
  // No rows back is not an error here: post then reads the row again on its own.
  if (!r.rows || r.rows->rowCount() == 0)
    return false;
  takeReadBack(r, values);
  return true;
}

// Reads `values` (a row of this dataset) again through the refresh statement.
void Dataset::readBack(std::vector<QVariant> &values) {
  // A read-back on its own, as a separate statement.
  takeReadBack(d->connection->executeBound(readBackText(values)), values);
}

bool Dataset::canRefreshRecord() const {
  // True when a refresh statement or an update table exists; the read may still fail if no key is
  // found.
  return !isMemory() &&
         (!d->statements[int(Statement::Refresh)].isEmpty() || !d->updateTable.isEmpty());
}

void Dataset::refreshRecord() {
  // Nothing to read without a current row or on a memory dataset.
  requireActive();
  if (d->current < 0 || isMemory())
    return;
  const int phys = d->physical(d->current);
  std::vector<QVariant> values = d->rowValues(phys);
  readBack(values);
  // The row becomes owned with the server's values; its cached status is left as it was.
  RowData &r = d->own(phys);
  r.values = std::move(values);
  Q_EMIT rowChanged(d->current);
}

// --- cached updates -----------------------------------------------------------------------------

void Dataset::setCachedUpdates(bool on) {
  // Switching while open would mix written and recorded rows, so it is refused.
  if (isActive())
    throw DbError(0, QStringLiteral("%1: cached updates hanya diubah selagi data tertutup").arg(name()));
  d->cached = on;
}
bool Dataset::cachedUpdates() const { return d->cached; }

bool Dataset::updatesPending() const {
  // True while any row is Modified, Inserted or Deleted.
  if (!d->cached || !isActive())
    return false;
  for (const Row &r : d->rows)
    if (r.own && r.own->status != RowData::Unmodified)
      return true;
  return false;
}

void Dataset::applyUpdates() {
  // Only open, cached server datasets have anything to apply; an edit is posted first.
  if (!d->cached || !isActive() || isMemory())
    return;
  checkBrowseMode();
  if (!updatesPending())
    return;
  // Inside the caller's transaction the writes happen now and the cache is settled at once; a
  // failure clears what was recorded as written.
  if (d->connection->inTransaction()) {
    // The caller's transaction: written now, and taken as written.
    try {
      writeUpdates();
    } catch (...) {
      d->written.clear();
      throw;
    }
    commitUpdates();
    return;
  }
  applyUpdates(QList<Dataset *>{this});
}

void Dataset::applyUpdates(const QList<Dataset *> &datasets) {
  // Null, closed, memory and uncached datasets are skipped; each remaining one posts or cancels
  // its edit and counts only with changes.
  QList<Dataset *> pending;
  for (Dataset *ds : datasets) {
    if (!ds || !ds->d->cached || !ds->isActive() || ds->isMemory())
      continue;
    ds->checkBrowseMode();
    if (ds->updatesPending())
      pending << ds;
  }
  if (pending.isEmpty())
    return;
  // The transaction runs on the first pending dataset's connection.
  Connection &c = *pending.first()->d->connection;
  // Whether the transaction is this call's own, which decides who settles the caches.
  const bool own = !c.inTransaction();
  try {
    // A transaction of our own that lost a deadlock (or, on a cluster, its write to another
    // node's) is written again whole; one of the caller's is the caller's to repeat.
    c.runInTransaction([&pending] {
      for (Dataset *ds : pending)
        ds->writeUpdates();
    });
  } catch (...) {
    // Nothing was written: every cache keeps its changes for another try.
    for (Dataset *ds : pending)
      ds->d->written.clear();
    throw;
  }
  // Inside a caller's transaction the caches are the caller's to settle (commitUpdates).
  if (own)
    for (Dataset *ds : pending)
      ds->commitUpdates();
}

void Dataset::writeUpdates() {
  // written is rebuilt from scratch each try; rows are not changed until commitUpdates.
  d->written.clear();
  // All deletes are written before any insert or update.
  for (const Row &r : d->rows)
    if (r.own && r.own->status == RowData::Deleted) {
      // writeRow takes its now values by reference, so the delete gets a copy of the original.
      std::vector<QVariant> v = *r.own->original;
      writeRow(Statement::Delete, v, *r.own->original);
    }
  // Inserted rows are inserted, Modified ones updated against their original values, in physical
  // order.
  for (size_t i = 0; i < d->rows.size(); ++i) {
    const Row &r = d->rows[i];
    if (!r.own || r.own->status == RowData::Unmodified || r.own->status == RowData::Deleted)
      continue;
    std::vector<QVariant> v = r.own->values;
    const bool inserted = r.own->status == RowData::Inserted;
    writeRow(inserted ? Statement::Insert : Statement::Update, v, inserted ? v : *r.own->original);
    // The read-back runs inside the same transaction, so a failure there undoes the whole apply.
    if (d->refreshOptions & (inserted ? RefreshAfterInsert : RefreshAfterUpdate))
      readBack(v);
    // The physical index pairs with values including any assigned id or read-back.
    d->written.emplace_back(int(i), std::move(v));
  }
}

void Dataset::commitUpdates() {
  // Written rows take their final values and become Unmodified.
  for (auto &[phys, values] : d->written) {
    RowData &r = *d->rows[size_t(phys)].own;
    r.values = std::move(values);
    r.original.reset();
    r.status = RowData::Unmodified;
  }
  d->written.clear();
  // The current row is followed by its physical index through the removal of deleted rows.
  const int currentPhys = d->current >= 0 ? d->physical(d->current) : -1;
  Q_EMIT aboutToReset();
  // Example: rows 0..4, row 1 deleted, current at physical 3: kept becomes 2.
  int kept = -1, n = 0;
  std::vector<Row> rest;
  for (size_t i = 0; i < d->rows.size(); ++i) {
    Row &r = d->rows[i];
    if (r.own && r.own->status == RowData::Deleted)
      continue;
    if (int(i) == currentPhys)
      kept = n;
    rest.push_back(std::move(r));
    ++n;
  }
  d->rows = std::move(rest);
  d->hidesDeleted = false;
  rebuildView();
  // A deleted current row (kept -1) falls to the first row; none remaining gives -1.
  d->current = d->count() == 0 ? -1 : std::clamp(kept, 0, d->count() - 1);
  // With a view, kept is a physical row, so the shown row holding it is searched.
  if (d->viewActive && kept >= 0)
    for (int shown = 0; shown < d->count(); ++shown)
      if (d->view[size_t(shown)] == kept)
        d->current = shown;
  Q_EMIT wasReset();
}

void Dataset::cancelUpdates() {
  // Uncached or closed datasets have nothing to undo; an edit is dropped without posting.
  if (!d->cached || !isActive())
    return;
  discardEdit();
  Q_EMIT aboutToReset();
  std::vector<Row> kept;
  for (Row &r : d->rows) {
    // New rows were never written and simply go.
    if (r.own && r.own->status == RowData::Inserted)
      continue;
    // Edited and deleted rows go back to their values as read and show again.
    if (r.own && (r.own->status == RowData::Modified || r.own->status == RowData::Deleted)) {
      r.own->values = *r.own->original;
      r.own->original.reset();
      r.own->status = RowData::Unmodified;
    }
    kept.push_back(std::move(r));
  }
  d->rows = std::move(kept);
  d->hidesDeleted = false;
  rebuildView();
  // The same position stays current, clamped to what remains.
  d->current = d->count() > 0 ? std::clamp(d->current, 0, d->count() - 1) : -1;
  Q_EMIT wasReset();
  notifyDetails();
}

// --- finding and filtering ----------------------------------------------------------------------

int Dataset::matchRow(const QList<int> &columns, const QVariantList &values,
                      LocateOptions options) const {
  // Scans shown rows from the first and returns the first shown index that matches every column,
  // or -1.
  const Qt::CaseSensitivity cs =
      options & CaseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
  for (int row = 0; row < d->count(); ++row) {
    bool all = true;
    for (int i = 0; i < columns.size() && all; ++i) {
      const QVariant cell = valueAt(row, columns[i]);
      // Fewer values than columns give invalid values for the rest, which match only null cells.
      const QVariant &want = values.value(i);
      // A null matches only a null, under any options.
      if (!want.isValid() || !cell.isValid()) {
        all = want.isValid() == cell.isValid();
      } else if (isNumeric(d->fields[size_t(columns[i])]->type())) {
        // Numeric fields compare as doubles; a wanted value that is not a number matches nothing.
        bool ok = false;
        const double w = want.toDouble(&ok);
        all = ok && cell.toDouble() == w;
      } else {
        const QString text = cell.toString(), w = want.toString();
        // PartialKey matches a prefix: "Jo" finds "John"; options only affect text columns.
        all = options & PartialKey ? text.startsWith(w, cs) : text.compare(w, cs) == 0;
      }
    }
    if (all)
      return row;
  }
  return -1;
}

static QList<int> columnsOf(const Dataset &ds, const QString &names) {
  // Names are separated by ';' and trimmed; an unknown name throws from field().
  QList<int> cols;
  for (const QString &n : names.split(u';', Qt::SkipEmptyParts))
    cols << ds.field(n.trimmed()).index();
  return cols;
}

bool Dataset::locate(const QString &fieldNames, const QVariantList &values, LocateOptions options) {
  // Waits for all rows and leaves any edit before searching; on no match the current row stays.
  requireActive();
  waitUntilLoaded();
  checkBrowseMode();
  const int row = matchRow(columnsOf(*this, fieldNames), values, options);
  if (row < 0)
    return false;
  moveTo(row);
  return true;
}

QVariant Dataset::lookup(const QString &fieldNames, const QVariantList &values,
                         const QString &resultField) const {
  // A closed dataset finds nothing; an unknown result field throws.
  if (!isActive())
    return QVariant();
  const_cast<Dataset *>(this)->waitUntilLoaded(); // a row not read yet is found too
  const int row = matchRow(columnsOf(*this, fieldNames), values, {});
  return row < 0 ? QVariant() : valueAt(row, field(resultField).index());
}

void Dataset::setFilter(FilterPredicate predicate) {
  // Stored now; the rows shown change only while filtering is on and the dataset is open.
  d->predicate = std::move(predicate);
  if (d->filtered && isActive()) {
    checkBrowseMode();
    Q_EMIT aboutToReset();
    finishReset();
  }
}

void Dataset::setFilterText(const QString &text) {
  // The compiled form is dropped so rebuildView compiles the new text.
  d->filterText = text;
  d->compiledFilter = nullptr;
  setFilter(d->predicate); // rebuilds the rows shown with the new text
}

QString Dataset::filterText() const { return d->filterText; }
bool Dataset::isFiltered() const { return d->filtered; }

void Dataset::setFilterCaseInsensitive(bool on) {
  // Takes effect at the next rebuild of the rows shown; none is started here.
  d->filterCaseInsensitive = on;
  d->compiledFilter = nullptr;
}

void Dataset::setFiltered(bool on) {
  // Setting the same state does nothing; otherwise an edit is posted or cancelled before the rows
  // shown change.
  if (on == d->filtered)
    return;
  if (isActive())
    checkBrowseMode();
  d->filtered = on;
  if (isActive()) {
    Q_EMIT aboutToReset();
    finishReset();
  }
}

// Ends a reset announced with aboutToReset: the rows shown are worked out again, the first is
// current, and models and details hear of it.
void Dataset::finishReset() {
  // The first shown row becomes current, not the one current before.
  rebuildView();
  d->current = d->count() > 0 ? 0 : -1;
  Q_EMIT wasReset();
  notifyDetails();
}

// Which physical rows show: the filter (while on) and, for a memory detail, the master's row.
void Dataset::rebuildView() {
  // The filter counts only when on and given either as a predicate or as non-blank text.
  const bool byFilter = d->filtered && (d->predicate || !d->filterText.trimmed().isEmpty());
  QList<QPair<int, QVariant>> masterValues;
  // A memory dataset with a master shows only rows whose linked fields hold the master's current
  // values.
  const bool byMaster = isMemory() && d->master;
  // An inactive master, or one with no row, gives no values, and then no rows show.
  if (byMaster && d->master->isActive() && d->master->currentRow() >= 0)
    for (const auto &[mine, theirs] : d->links)
      masterValues << qMakePair(field(mine).index(), d->master->field(theirs).value());
  // No filter, no master link and no hidden deletes: every physical row shows without a view.
  if (!byFilter && !byMaster && !d->hidesDeleted) {
    d->viewActive = false;
    d->view.clear();
    return;
  }
  // Compiled once per text and case setting; the filter resolves names through column().
  if (byFilter && !d->filterText.trimmed().isEmpty() && !d->compiledFilter)
    d->compiledFilter = filter::compile(
        d->filterText, [this](const QString &n) { return d->column(n); }, d->filterCaseInsensitive);
  // cell() and the compiled filter take physical rows, and the predicate is given shown row 0 of a
  // one-row view.
  d->viewActive = false; // read physical rows below
  std::vector<int> view;
  // An empty master leaves the view empty rather than showing all rows.
  const bool masterEmpty = byMaster && masterValues.isEmpty();
  for (int phys = 0; phys < int(d->rows.size()) && !masterEmpty; ++phys) {
    const Row &row = d->rows[size_t(phys)];
    // Cached deletes stay hidden whatever the filter.
    if (row.own && row.own->status == RowData::Deleted)
      continue;
    bool pass = true;
    for (const auto &[col, v] : masterValues) {
      const QVariant c = d->cell(phys, col);
      // Values match when equal or equal as text, so 5 and "5" match; a null on either side never
      // does.
      pass = v.isValid() && c.isValid() && (c == v || c.toString() == v.toString());
      if (!pass)
        break;
    }
    // The compiled text filter runs before the predicate, and both must pass.
    if (pass && byFilter && d->compiledFilter)
      pass = d->compiledFilter([&](int col) { return d->cell(phys, col); });
    if (pass && byFilter && d->predicate) {
      // The predicate reads shown rows: show this one alone while it is asked.
      d->viewActive = true;
      d->view.assign(1, phys);
      pass = d->predicate(*this, 0);
      d->viewActive = false;
    }
    if (pass)
      view.push_back(phys);
  }
  d->view = std::move(view);
  d->viewActive = true;
}

// --- master and detail --------------------------------------------------------------------------

void Dataset::setMaster(Dataset *master, const QList<QPair<QString, QString>> &links) {
  // Leaving an old master first, so it no longer notifies this dataset.
  if (d->master)
    std::erase_if(d->master->d->details, [this](const QPointer<Dataset> &p) { return p == this; });
  d->master = master;
  d->links = links;
  if (!master)
    return;
  // A server detail without links links each parameter to the master field of the same name.
  if (d->links.isEmpty() && !isMemory())
    for (int i = 0; i < d->params.count(); ++i)
      d->links << qMakePair(d->params.name(i), d->params.name(i));
  // A new master is followed at once only if this dataset is open.
  master->d->details.push_back(this);
  if (isActive())
    followMaster();
}

Dataset *Dataset::master() const { return d->master; }

void Dataset::notifyDetails() {
  // Iterates over a copy, since a detail that reopens or goes away can change details meanwhile.
  const auto details = d->details;
  for (const QPointer<Dataset> &detail : details)
    if (detail)
      detail->followMaster();
}

// Copies the master's current values into the linked parameters; true when one changed.
bool Dataset::takeMasterValues() {
  // Memory datasets have no parameters; they follow the master through rebuildView.
  if (!d->master || isMemory())
    return false;
  Dataset &m = *d->master;
  bool changed = false;
  for (const auto &[mine, theirs] : d->links) {
    const int p = d->params.indexOf(mine);
    const Field *f = m.findField(theirs);
    if (p < 0 || !f)
      continue;
    // An inactive master gives null, which the parameter takes like any other value.
    const QVariant v = m.isActive() ? f->value() : QVariant();
    if (!sameValue(d->params.value(p), v)) {
      d->params.setValue(p, v);
      changed = true;
    }
  }
  return changed;
}

// Takes the master's current values: a statement's parameters (running it again when they
// changed), or a memory dataset's rows shown.
void Dataset::followMaster() {
  // A dataset without master has nothing to follow.
  if (!d->master)
    return;
  Dataset &m = *d->master;
  // A closed memory detail waits for open, whose finishOpen applies the master's row.
  if (isMemory()) {
    if (!isActive())
      return;
    checkBrowseMode();
    Q_EMIT aboutToReset();
    finishReset();
    return;
  }
  const bool changed = takeMasterValues();
  // A server detail runs again only when a parameter changed; an inactive master closes it and
  // leaves it closed.
  if (isActive() && (changed || !m.isActive())) {
    close();
    if (m.isActive())
      open();
  }
}

} // namespace db

// --- memory datasets: saving and loading --------------------------------------------------------

namespace db {
namespace {

// The header a file must start with to load.
constexpr quint32 SaveMagic = 0x544B4453; // "TKDS"
constexpr quint16 SaveVersion = 1;

// Indexed by the FieldType value, so the order must follow the enum, ending with Blob.
const char *const TypeNames[] = {"String", "Memo",     "SmallInt", "Integer", "LargeInt",
                                 "Boolean", "Float",   "Currency", "Decimal", "Date",
                                 "DateTime", "Time",   "Blob"};

QString typeName(FieldType t) { return QString::fromLatin1(TypeNames[int(t)]); }

FieldType typeFromName(const QString &name) {
  // Case-insensitive; an unknown type name loads as String.
  for (int i = 0; i < int(std::size(TypeNames)); ++i)
    if (name.compare(QLatin1String(TypeNames[i]), Qt::CaseInsensitive) == 0)
      return FieldType(i);
  return FieldType::String;
}

// A value as a field of `type` holds it (a load may come from a file of another layout).
QVariant coerce(const QVariant &v, FieldType type) {
  // Null and invalid both become an invalid QVariant, which the dataset reads as null.
  if (!v.isValid() || v.isNull())
    return QVariant();
  switch (type) {
  case FieldType::SmallInt:
  case FieldType::Integer:
  case FieldType::LargeInt:
    // Example: "12" for an Integer field becomes 12 as qlonglong; a value already qlonglong is
    // kept.
    return v.metaType().id() == QMetaType::LongLong ? v : QVariant(v.toLongLong());
  case FieldType::Boolean:
    return QVariant(v.toBool());
  case FieldType::Float:
  case FieldType::Currency:
  case FieldType::Decimal:
    return v.metaType().id() == QMetaType::Double ? v : QVariant(v.toDouble());
  case FieldType::Date:
    // Text dates are read from their first 10 characters as ISO; unreadable text gives an invalid
    // date.
    return v.metaType().id() == QMetaType::QDate ? v
                                                : QVariant(QDate::fromString(v.toString().left(10), Qt::ISODate));
  case FieldType::DateTime:
    return v.metaType().id() == QMetaType::QDateTime ? v
                                                    : QVariant(QDateTime::fromString(v.toString(), Qt::ISODate));
  case FieldType::Time:
    return v.metaType().id() == QMetaType::QTime ? v : QVariant(QTime::fromString(v.toString(), Qt::ISODate));
  case FieldType::Blob:
    // Bytes saved to JSON as base64 text come back here decoded.
    return v.metaType().id() == QMetaType::QByteArray
               ? v
               : QVariant(QByteArray::fromBase64(v.toString().toLatin1()));
  case FieldType::String:
  case FieldType::Memo:
    break;
  }
  // String and Memo fields, and any type not handled above, hold text.
  return v.metaType().id() == QMetaType::QString ? v : QVariant(v.toString());
}

QJsonValue toJson(const QVariant &v) {
  // Null values become JSON null; other types fall to their text.
  if (!v.isValid() || v.isNull())
    return QJsonValue();
  switch (v.metaType().id()) {
  case QMetaType::LongLong:
  case QMetaType::Int:
  case QMetaType::Double:
    // JSON numbers are doubles, so integers are written as doubles and coerce turns them back.
    return QJsonValue(v.toDouble());
  case QMetaType::Bool:
    return QJsonValue(v.toBool());
  case QMetaType::QDate:
    return QJsonValue(v.toDate().toString(Qt::ISODate));
  case QMetaType::QDateTime:
    return QJsonValue(v.toDateTime().toString(Qt::ISODate));
  case QMetaType::QTime:
    return QJsonValue(v.toTime().toString(Qt::ISODate));
  case QMetaType::QByteArray:
    // Bytes go out as base64 text, the form coerce reads back for Blob.
    return QJsonValue(QString::fromLatin1(v.toByteArray().toBase64()));
  default:
    return QJsonValue(v.toString());
  }
}

[[noreturn]] void fileError(const QString &path, const QString &why) {
  // Used for reading only; write failures are thrown by writeAtomically.
  throw DbError(0, QStringLiteral("Berkas %1 tidak dapat dibaca: %2").arg(path, why));
}

// `rows` laid out as `defs`, rearranged to the declared fields (columns matched by name).
std::vector<std::vector<QVariant>> mapRows(const std::vector<FieldDef> &declared,
                                           const std::vector<FieldDef> &defs,
                                           const std::vector<std::vector<QVariant>> &rows) {
  // from[i] is the given column holding declared field i, matched case-insensitively, or -1.
  std::vector<int> from(declared.size(), -1);
  for (size_t i = 0; i < declared.size(); ++i)
    for (size_t j = 0; j < defs.size(); ++j)
      if (declared[i].name.compare(defs[j].name, Qt::CaseInsensitive) == 0) {
        from[i] = int(j);
        break;
      }
  std::vector<std::vector<QVariant>> mapped;
  mapped.reserve(rows.size());
  for (const auto &r : rows) {
    std::vector<QVariant> v(declared.size());
    // Example: declared (a, b), given (b, c): a stays null, b takes given column 0; c is dropped.
    for (size_t i = 0; i < declared.size(); ++i)
      if (from[i] >= 0 && size_t(from[i]) < r.size())
        v[i] = coerce(r[size_t(from[i])], declared[i].type);
    mapped.push_back(std::move(v));
  }
  return mapped;
}

template <typename Write> void writeAtomically(const QString &path, Write write) {
  // QSaveFile writes aside and replaces the file on commit, so a failure leaves the old file as it
  // was.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw DbError(0, QStringLiteral("Berkas %1 tidak dapat ditulis").arg(path));
  write(file);
  // A failed write inside write() shows up here as a failed commit.
  if (!file.commit())
    throw DbError(0, QStringLiteral("Berkas %1 tidak dapat ditulis").arg(path));
}

} // namespace

void Dataset::saveToFile(const QString &path) const {
  // Layout: magic, version, column count; per field name, type, size, scale; a qint64 row count;
  // then every cell, row by row, as a QVariant.
  writeAtomically(path, [this](QSaveFile &file) {
    QDataStream out(&file);
    // The stream version is fixed so saves and loads use one encoding.
    out.setVersion(QDataStream::Qt_6_4);
    out << SaveMagic << SaveVersion << qint32(d->columns());
    for (const auto &f : d->fields)
      out << f->name() << qint32(f->type()) << qint32(f->def().size) << qint32(f->def().scale);
    // Every physical row is saved, including rows hidden by a filter or a master link.
    const int count = int(d->rows.size());
    out << qint64(count);
    for (int phys = 0; phys < count; ++phys)
      for (int c = 0; c < d->columns(); ++c)
        out << d->cell(phys, c);
  });
}

void Dataset::loadFromFile(const QString &path) {
  // Only memory datasets load, and not during an edit.
  if (!isMemory() || isEditing())
    throw DbError(0, QStringLiteral("%1: hanya data memori yang dapat dimuat dari berkas").arg(name()));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    fileError(path, file.errorString());
  QDataStream in(&file);
  in.setVersion(QDataStream::Qt_6_4);
  quint32 magic = 0;
  quint16 version = 0;
  qint32 columns = 0;
  in >> magic >> version >> columns;
  // A wrong header, another version or an implausible column count rejects the file before
  // anything is read.
  if (magic != SaveMagic || version != SaveVersion || columns < 0 || columns > 10000)
    fileError(path, QStringLiteral("bukan simpanan data"));
  std::vector<FieldDef> defs(static_cast<size_t>(columns));
  for (auto &def : defs) {
    qint32 type = 0, size = 0, scale = 0;
    in >> def.name >> type >> size >> scale;
    // An out-of-range type number is clamped into the FieldType range.
    def.type = FieldType(std::clamp(type, 0, int(FieldType::Blob)));
    def.size = size;
    def.scale = scale;
  }
  qint64 count = 0;
  in >> count;
  // A negative count or a read error in the header rejects the file.
  if (count < 0 || in.status() != QDataStream::Ok)
    fileError(path, QStringLiteral("bukan simpanan data"));
  std::vector<std::vector<QVariant>> rows(static_cast<size_t>(count));
  for (auto &row : rows) {
    row.resize(size_t(columns));
    for (auto &v : row)
      in >> v;
    // Checked after each row, so a truncated file stops at the first incomplete row and the
    // dataset keeps its old rows.
    if (in.status() != QDataStream::Ok)
      fileError(path, QStringLiteral("berkas terpotong"));
  }
  // The rows replace the current ones only after the whole file was read.
  copyRowsIn(defs, std::move(rows));
}

void Dataset::saveToJson(const QString &path) const {
  // Same content as saveToFile, but types by name and values through toJson; every physical row is
  // written.
  QJsonArray fields, rows;
  for (const auto &f : d->fields)
    fields.append(QJsonObject{{QStringLiteral("name"), f->name()},
                              {QStringLiteral("type"), typeName(f->type())},
                              {QStringLiteral("size"), f->def().size},
                              {QStringLiteral("scale"), f->def().scale}});
  // Rows are arrays in field order, one per physical row.
  for (int phys = 0; phys < int(d->rows.size()); ++phys) {
    QJsonArray row;
    for (int c = 0; c < d->columns(); ++c)
      row.append(toJson(d->cell(phys, c)));
    rows.append(row);
  }
  const QByteArray json =
      QJsonDocument(QJsonObject{{QStringLiteral("fields"), fields}, {QStringLiteral("rows"), rows}})
          .toJson(QJsonDocument::Compact);
  writeAtomically(path, [&](QSaveFile &file) { file.write(json); });
}

void Dataset::loadFromJson(const QString &path) {
  // Same rule as loadFromFile: memory only, not while editing.
  if (!isMemory() || isEditing())
    throw DbError(0, QStringLiteral("%1: hanya data memori yang dapat dimuat dari berkas").arg(name()));
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    fileError(path, file.errorString());
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
  if (error.error != QJsonParseError::NoError || !doc.isObject())
    fileError(path, error.errorString());
  std::vector<FieldDef> defs;
  // Missing keys read as empty or zero, and an unknown type name as String.
  for (const QJsonValue &v : doc[QStringLiteral("fields")].toArray()) {
    FieldDef def;
    def.name = v[QStringLiteral("name")].toString();
    def.type = typeFromName(v[QStringLiteral("type")].toString());
    def.size = v[QStringLiteral("size")].toInt();
    def.scale = v[QStringLiteral("scale")].toInt();
    defs.push_back(def);
  }
  std::vector<std::vector<QVariant>> rows;
  // A short row leaves its last fields null; extra cells are ignored.
  for (const QJsonValue &r : doc[QStringLiteral("rows")].toArray()) {
    const QJsonArray cells = r.toArray();
    std::vector<QVariant> values(defs.size());
    for (size_t c = 0; c < defs.size() && c < size_t(cells.size()); ++c)
      values[c] = coerce(cells[qsizetype(c)].toVariant(), defs[c].type);
    rows.push_back(std::move(values));
  }
  copyRowsIn(defs, std::move(rows));
}

void Dataset::copyFrom(const Dataset &source) {
  // The source may be any dataset; this one must be memory and not in edit.
  if (!isMemory() || isEditing())
    throw DbError(0, QStringLiteral("%1: hanya data memori yang dapat menyalin").arg(name()));
  // A streamed source is read to its end so every row is copied.
  const_cast<Dataset &>(source).waitUntilLoaded();
  std::vector<FieldDef> defs;
  for (int c = 0; c < source.fieldCount(); ++c) {
    FieldDef def = source.field(c).def();
    // The copy has no source table or column, so it is never written back.
    def.table.clear();
    def.column.clear();
    defs.push_back(def);
  }
  // Only the source's shown rows are copied, in shown order, including its edit buffer for the
  // current row.
  std::vector<std::vector<QVariant>> rows(static_cast<size_t>(source.rowCount()));
  for (int r = 0; r < source.rowCount(); ++r) {
    rows[size_t(r)].resize(defs.size());
    for (int c = 0; c < source.fieldCount(); ++c)
      rows[size_t(r)][size_t(c)] = source.valueAt(r, c);
  }
  copyRowsIn(defs, std::move(rows));
}

void Dataset::copyRowsIn(const std::vector<FieldDef> &defs, std::vector<std::vector<QVariant>> &&rows) {
  // A reset is announced only for an open dataset; a closed one shows the rows when opened.
  const bool active = isActive();
  if (active)
    Q_EMIT aboutToReset();
  // Declared fields keep their layout; otherwise the dataset takes the one given.
  if (d->declared.empty()) {
    // The first load of an undeclared dataset takes the given layout as its declared one.
    d->declared = defs;
    adoptDefs(d->declared);
  } else {
    // With declared fields, rows are rearranged to them by name and coerced to their types.
    rows = mapRows(d->declared, defs, rows);
  }
  d->rows.clear();
  d->rows.reserve(rows.size());
  // Every loaded row is owned and Unmodified.
  for (auto &v : rows) {
    Row r;
    r.own = std::make_unique<RowData>();
    r.own->values = std::move(v);
    d->rows.push_back(std::move(r));
  }
  if (active)
    finishReset();
}

} // namespace db
