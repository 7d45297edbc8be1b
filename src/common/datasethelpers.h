// Routines over the dataset layer that every window uses: editing-state tests, opening and
// reopening, replacing a query's statement and opening it in one step, and display patterns for
// the fields of a freshly opened dataset.
#pragma once
#include "db/datasource.h"

// True when a dataset is given and it is in edit or insert.
bool isDataSetEditing(const db::Dataset *dataset);
// True when a source is given, it is linked to a dataset, and that dataset is in edit or insert.
bool isSourceEditing(const db::DataSource *source);
// Opens the dataset when one is given and it is closed; a failure to open reaches the caller.
void openIfClosed(db::Dataset *dataset);
// Closes the dataset when open, then opens it (runs its statement again); failures reach the caller.
void reopenDataSet(db::Dataset &dataset);
// Display patterns by field type, for every field in order: numbers (except 16-bit integers)
// get numberPattern, dates datePattern, date-times datePattern + " " + timePattern, times
// timePattern, currency "\"Rp.\" #0,.##". A field named FLAG (any case) is hidden; fields named
// exactly NO, NOMOR, FAKTUR, NOFAK, NOKAS, REK, ID, NOID, NOREK or REFERENSI get no pattern.
void applyFieldFormats(const QString &numberPattern, const QString &datePattern,
                       const QString &timePattern, db::Dataset &dataset);
// applyFieldFormats with "#0,.#", "dd/MM/yyyy" and "HH:mm".
void applyDefaultFormats(db::Dataset &dataset);
// The largest amount a number field of the row can be written with: a Decimal column holds so
// many digits before its point, and money is kept exact to the cent only below ten trillion.
// Other fields: no limit (infinity).
double largestAmount(const db::Field &field);
// The first of the named fields whose value in the current row is beyond largestAmount, or
// nullptr.
db::Field *firstOversizedField(db::Dataset &dataset, const QStringList &fieldNames);

// Closes the dataset, sets its statement, opens it and returns its number of rows. A memory
// dataset has no statement: the message "Classtype dataset tidak di kenal". Any failure to open
// shows the statement itself as a message and gives 0; nothing reaches the caller.
int openWithSql(db::Dataset &dataset, const QString &sql);

// Where openWithSql's messages go: the data module points this at the program's message box
// (this layer sits below the widget kit). Without it they go to the debug output.
using DatasetHelperMessages = void (*)(const QString &text);
void setDatasetHelperMessages(DatasetHelperMessages show);

// Makes fields and grids show values through the program's display formatter
// (common/displayformat.h). The data module does this when it is created.
void installFieldFormatter();
