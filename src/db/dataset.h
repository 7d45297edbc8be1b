// Datasets: rows of a statement (or of memory) with a current row and an editing state.
//
// Declaring one in a window:
//
//   auto *TRANSAKSI = new db::Dataset(&DM()->server, QStringLiteral("TRANSAKSI"),
//       QStringLiteral("select * from transaksi where kdtrans = :kode and tanggal >= :tgl1"), this);
//   TRANSAKSI->setParam(QStringLiteral("kode"), QStringLiteral("PJ"));
//   TRANSAKSI->setUpdateTable(QStringLiteral("tr"));            // generated insert/update/delete
//   TRANSAKSI->setStatement(db::Dataset::Statement::Delete,       // or explicit ones
//       QStringLiteral("delete from tr where id = :OLD_ID"));
//   TRANSAKSI->beforePost.add([this](db::Dataset &ds) { ... throw db::Abort(); ... });
//   TRANSAKSI->open();
//
// A null connection makes a memory dataset: declare its fields with addField() (or load them with
// loadFromFile/loadFromJson/copyFrom), then open it. It writes nothing anywhere.
//
// States: Inactive (closed), Browse, Edit (the current row is being changed) and Insert (a new row
// is being entered; it already shows at its place). Every operation fires its before-event, does
// its work, then its after-event; a handler that throws db::Abort cancels the operation and
// leaves the dataset as it was. Leaving a row (any move, refresh, or a new insert) posts it when
// a value was changed and cancels it otherwise.
//
// Statements that write:
//  - `:name` in an insert, update, delete or refresh statement is the value of field `name` of the
//    row being written, `:OLD_name` its value before the edit (as read from the server); any other
//    name is a parameter of the dataset.
//  - setUpdateTable(table, keys) generates what is not given explicitly: insert (the non-null
//    fields of that table), update (only the changed fields; the row must still exist), delete and
//    refresh by the key fields (default: the table's primary key as the server reports it).
//  - A refresh statement reads one row back: after insert, after update or before edit as
//    setRefreshOptions asks, or whenever refreshRecord() is called. After a generated insert or
//    update the row is read back in the same round trip as the write.
//
// Cached updates: post and remove only record the change; applyUpdates() writes every recorded
// change in one transaction (all or nothing), cancelUpdates() restores the rows as read.
//
// Rows are the server's text until a cell is read; reading converts that one cell. Row numbers in
// this API count the rows as shown (after the filter). Exceptions: DbError and Abort (errors.h).
#pragma once
#include "db/errors.h"
#include "db/event.h"
#include "db/field.h"
#include "db/sqltext.h"

#include <QFlags>
#include <QObject>
#include <QPair>
#include <QVariantList>
#include <functional>
#include <memory>

class QDate;
class QTime;

namespace db {

class Connection;
class ResultSet;
struct StatementResult;

class Dataset : public QObject {
  Q_OBJECT
public:
  enum class State { Inactive, Browse, Edit, Insert };
  enum class Statement { Insert, Update, Delete, Refresh };
  enum RefreshOption { RefreshAfterInsert = 1, RefreshAfterUpdate = 2, RefreshBeforeEdit = 4 };
  Q_DECLARE_FLAGS(RefreshOptions, RefreshOption)
  enum LocateOption { CaseInsensitive = 1, PartialKey = 2 };
  Q_DECLARE_FLAGS(LocateOptions, LocateOption)
  // Decides whether a row (as shown by valueAt of that row number's physical row) passes.
  using FilterPredicate = std::function<bool(const Dataset &, int row)>;

  // `name` is the component name (objectName), used to find shared datasets by name.
  Dataset(Connection *connection, const QString &name, const QString &sql = QString(),
          QObject *parent = nullptr);
  ~Dataset() override;

  QString name() const { return objectName(); }
  Connection *connection() const;
  bool isMemory() const;

  // --- statement and parameters --------------------------------------------------------------
  QString sql() const;
  // Sets the statement (an open dataset closes first). Parameters are taken from it; a parameter
  // that keeps its name keeps its value.
  void setSql(const QString &sql);
  QStringList paramNames() const;
  int paramCount() const;
  QVariant param(const QString &name) const; // DbError for a name the statement lacks
  void setParam(const QString &name, const QVariant &value); // the same
  void setParamAt(int index, const QVariant &value);         // in order of first use

  // --- opening ---------------------------------------------------------------------------------
  void open();
  void close();
  // Opens as open() does, but reads on a connection and a thread of its own: returns as soon as
  // the first `firstRows` rows are there, showing them; the rest follows while the program goes
  // on (isLoading until then; the rows then reset once, the current row kept). Whatever needs
  // every row (edits, locate, refresh, filters, cached updates, closing) waits for the rest
  // first. Memory datasets, cached updates and a connection inside a transaction open at once.
  void openStreamed(int firstRows = 200);
  bool isLoading() const;
  // Waits for the rest of a streamed open (nothing to do otherwise).
  void waitUntilLoaded();
  // Runs the statement again and stays on the same row (by key) where it still exists.
  void refresh();
  bool isActive() const;
  State state() const;
  bool isEditing() const; // Edit or Insert
  // A read-only dataset refuses edit, insert and remove.
  bool isReadOnly() const;
  void setReadOnly(bool readOnly);

  // --- memory datasets: fields are declared before opening --------------------------------------
  void addField(const QString &name, FieldType type, int size = 0, int scale = 0);
  void clearFields(); // also drops the rows
  void clearRows();   // a memory dataset's rows (not while editing)

  // --- rows and moving -------------------------------------------------------------------------
  int rowCount() const;   // rows shown (0 when closed)
  int currentRow() const; // -1 when there is none
  bool isEmpty() const { return rowCount() == 0; }
  bool bof() const;
  bool eof() const;
  void first();
  void last();
  void next();
  void prior();
  void moveTo(int row);

  // --- editing ---------------------------------------------------------------------------------
  void append();   // a new row at the end
  void insert();   // a new row before the current one
  void edit();     // on an empty dataset this inserts a new row
  void post();     // nothing to do outside Edit and Insert
  void cancel();   // nothing to do outside Edit and Insert
  void remove();   // deletes the current row; in Insert it cancels the new row
  bool isModified() const; // a value was set since the edit began

  // --- fields ----------------------------------------------------------------------------------
  int fieldCount() const;
  Field &field(int index) const;
  Field &field(const QString &name) const; // case-insensitive; DbError when missing
  Field *findField(const QString &name) const;
  QStringList fieldNames() const;
  // The current row's value (the edited value while editing); null without a current row.
  QVariant value(const QString &fieldName) const { return field(fieldName).value(); }
  void setValue(const QString &fieldName, const QVariant &value) {
    field(fieldName).setValue(value);
  }
  // Any shown row, without moving (grids, sums, filters).
  QVariant valueAt(int row, int column) const;
  bool isNullAt(int row, int column) const;
  double doubleAt(int row, int column) const;
  // A text cell's UTF-8 bytes, zero-terminated; for a row as read this shares the server's text
  // (no copy).
  QByteArray utf8At(int row, int column) const;
  // A DATE or DATETIME cell's date and time of day (midnight for a date); for a row as read taken
  // from the server's text without the local-time conversion of valueAt. False when null.
  bool dateTimeAt(int row, int column, QDate &date, QTime &time) const;

  // --- finding ---------------------------------------------------------------------------------
  // Moves to the first shown row whose fields (names separated by ';') equal the values.
  bool locate(const QString &fieldNames, const QVariantList &values, LocateOptions options = {});
  bool locate(const QString &fieldName, const QVariant &value, LocateOptions options = {}) {
    return locate(fieldName, QVariantList{value}, options);
  }
  // The same without moving: the value of resultField in that row, or null.
  QVariant lookup(const QString &fieldNames, const QVariantList &values,
                  const QString &resultField) const;

  // --- filtering -------------------------------------------------------------------------------
  // A row shows when it passes both the predicate and the filter text, while filtering is on.
  // The filter text: comparisons of fields with values ("tipe='PRODUKSI'", "qty <> 0 and qty is not
  // null", "idprovinsi=12"), with = <> < > <= >= like, is [not] null, and, or, not, parentheses.
  void setFilter(FilterPredicate predicate);
  void setFilterText(const QString &text); // DbError for a text it cannot read
  QString filterText() const;
  void setFiltered(bool on);
  bool isFiltered() const;
  void setFilterCaseInsensitive(bool on); // for text comparisons of the filter text

  // The quiet flag of the data module's rules, and any other use a window has for it.
  int tag() const;
  void setTag(int tag);

  // --- writing ---------------------------------------------------------------------------------
  void setUpdateTable(const QString &table, const QStringList &keyFields = QStringList());
  QString updateTable() const;
  void setStatement(Statement kind, const QString &sql); // explicit; empty: generated again
  QString statement(Statement kind) const;               // the explicit text, if any
  void setRefreshOptions(RefreshOptions options);
  RefreshOptions refreshOptions() const;
  // The generated update also requires the changed columns to still hold what was read.
  void setOptimisticLocking(bool on);
  // Reads the current row again through the refresh statement.
  void refreshRecord();
  // Whether refreshRecord has a statement to use (explicit, or generated from the update table).
  bool canRefreshRecord() const;

  // --- cached updates --------------------------------------------------------------------------
  void setCachedUpdates(bool on); // only while closed
  bool cachedUpdates() const;
  bool updatesPending() const;
  void applyUpdates();
  void cancelUpdates();
  // Writes the changes of several datasets in one transaction: all of them or none; on a failure
  // every cache keeps its changes. Within a transaction the caller holds, the changes are only
  // written: the caller calls commitUpdates() on each after its commit (or keeps the caches after
  // a rollback).
  static void applyUpdates(const QList<Dataset *> &datasets);
  void commitUpdates();

  // --- master and detail -----------------------------------------------------------------------
  // Follows the current row of `master`. links pair a name of this dataset with a master field:
  // for a dataset with a statement, a parameter (the statement runs again when the master row
  // changes); for a memory dataset, a field (only rows equal to the master's value show). Without
  // links, every parameter named like a master field is linked. A new row of this dataset gets the
  // master's values in its linked fields. nullptr ends the link.
  void setMaster(Dataset *master, const QList<QPair<QString, QString>> &links = {});
  Dataset *master() const;

  // --- memory datasets: saving and loading -----------------------------------------------------
  // Binary (.dat) and JSON saves of the fields and rows. Loading keeps declared fields (columns
  // are matched by name, others ignored) or takes the file's. DbError when a file cannot be read.
  void saveToFile(const QString &path) const;
  void loadFromFile(const QString &path);
  void saveToJson(const QString &path) const;
  void loadFromJson(const QString &path);
  // Takes the fields and the shown rows of another dataset (a query read into memory).
  void copyFrom(const Dataset &source);

  // --- events ----------------------------------------------------------------------------------
  Event<Dataset &> beforeOpen, afterOpen, beforeClose, afterClose;
  Event<Dataset &> beforeInsert, afterInsert, beforeEdit, afterEdit;
  Event<Dataset &> beforePost, afterPost, beforeCancel, afterCancel;
  Event<Dataset &> beforeDelete, afterDelete, beforeRefresh, afterRefresh;
  Event<Dataset &> beforeScroll, afterScroll;
  Event<Dataset &> onNewRecord; // a new row: set its defaults here (they count as no change)
  // Controls bound to the dataset write the values still pending in them (text typed but not yet
  // confirmed). Fired first by post() and before a row being edited is left, so nothing typed is
  // lost or posted without it.
  Event<Dataset &> onUpdateRecord;
  Event<Dataset &, Field &> onFieldChange;  // a value was set while editing
  // Writing a row failed with a DbError the connection raised (an error its hook has already
  // handled arrives as Abort and never gets here). Throw Abort to make it silent; otherwise the
  // error goes on to the caller. The row stays in edit either way.
  Event<Dataset &, const DbError &> onPostError;

Q_SIGNALS:
  // For models and views (DatasetModel); windows use the events above.
  void aboutToReset();
  void wasReset();
  void rowAboutToBeInserted(int row);
  void rowInserted(int row);
  void rowAboutToBeRemoved(int row);
  void rowRemoved(int row);
  void rowChanged(int row);
  void currentRowChanged(int row);
  void stateChanged();
  // A streamed open began or ended (its last rows are in, or the read stopped).
  void loadingChanged(bool loading);

private:
  friend class Field;
  struct Impl;
  std::unique_ptr<Impl> d;

  QVariant currentValue(int column) const;
  QVariant oldValue(int column) const;
  void setCurrentValue(int column, const QVariant &value);
  void requireActive() const;
  void requireWritable() const;
  void readRows();
  void takeRows(const std::shared_ptr<ResultSet> &rows);
  void finishOpen();
  void stopLoading();
  void takeRestOfRows(const std::shared_ptr<ResultSet> &all);
  void checkBrowseMode();
  void discardEdit();
  void eraseRow(int shown);
  void beginNewRow(bool atEnd);
  // `readBack`, when given, asks for the row to be read back in the same round trip as a
  // generated insert or update; it is left false when that could not be done.
  void writeUpdates(); // the recorded changes, inside the connection's transaction
  void writeRow(Statement kind, std::vector<QVariant> &now, const std::vector<QVariant> &old,
                bool *readBack = nullptr);
  QList<int> tableColumns() const;
  QList<int> keyColumns(const QList<int> &tableColumns, bool strict) const;
  QString keyCondition(const QList<int> &keys, const std::vector<QVariant> &values) const;
  void readBack(std::vector<QVariant> &values);
  QByteArray readBackText(const std::vector<QVariant> &values) const;
  void takeReadBack(const StatementResult &result, std::vector<QVariant> &values) const;
  bool tookReadBack(const StatementResult &result, std::vector<QVariant> &values) const;
  void rebuildView();
  void finishReset();
  void notifyDetails();
  void followMaster();
  bool takeMasterValues();
  void adoptDefs(const std::vector<FieldDef> &defs);
  void copyRowsIn(const std::vector<FieldDef> &defs, std::vector<std::vector<QVariant>> &&rows);
  QVariant bindValue(const QString &name, const std::vector<QVariant> &now,
                     const std::vector<QVariant> &old) const;
  int matchRow(const QList<int> &columns, const QVariantList &values, LocateOptions options) const;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::RefreshOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(Dataset::LocateOptions)

} // namespace db
