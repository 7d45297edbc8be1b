// Small text, value and date routines used by every window. None of them touches the database or
// the screen, and none holds state.
//
// "Case-insensitive" here means both sides upper-cased with the plain A-Z/a-z mapping only; other
// letters compare exactly as they are.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

// Text ------------------------------------------------------------------------------------------

// The text with a-z upper-cased and every other character left alone.
QString asciiUpper(const QString &text);

// True when text equals one of the entries of list (case-insensitive); the scan stops at the
// first match.
bool textInList(const QString &text, const QStringList &list);

// True when piece occurs in text (case-insensitive). Note the order: the piece sought comes first.
// An empty piece occurs in every text.
bool containsText(const QString &piece, const QString &text);

// The text with every occurrence of oldPiece replaced by newPiece (case-insensitive). An empty
// oldPiece leaves the text as it is.
QString replaceAllText(const QString &text, const QString &oldPiece, const QString &newPiece);

// replaceAllText with an empty new piece.
QString removeAllText(const QString &text, const QString &piece);

// The text lower-cased (A-Z only), then every a-z that stands first or follows a character that is
// not an ASCII letter upper-cased: "o'neil 2nd" becomes "O'Neil 2Nd".
QString properCase(const QString &text);

// The text trimmed and cut at blanks; each piece trimmed, empty pieces dropped.
QStringList splitWords(const QString &text);

// The text cut at every ","; each piece trimmed. The piece after the last comma is always there,
// so "" gives one empty entry and "a," gives "a" and "".
QStringList splitCommaList(const QString &text);

// The text without any blank (U+0020); tabs and other white space stay.
QString removeSpaces(const QString &text);

// The text without blanks, punctuation and symbols that cannot stand in a component name
// (~ ` @ # $ % ^ & * ( ) - _ + | \ = ? / > < , . ; : { } [ ] and U+0000). Letters, digits, quotes
// and every other character stay.
QString stripSymbols(const QString &text);

// A caption as the operator reads it: without its accelerator marks ("&Sales :" reads
// "Sales :"; "&&" stays one "&").
QString withoutAccelerators(const QString &caption);

// Database values (a null QVariant is the database null) --------------------------------------

// a when flag is true, else b.
QVariant iif(bool flag, const QVariant &a, const QVariant &b);

// b when a is null, else a (an empty but not null value counts as present).
QVariant nvl(const QVariant &a, const QVariant &b);

// Dates -----------------------------------------------------------------------------------------

// The first day of the month of value at 00:00:00.000, in value's own time zone setting; invalid stays
// invalid.
QDateTime monthStart(const QDateTime &value);

// The last day of the month of value at 23:59:59.000.
QDateTime monthEnd(const QDateTime &value);
