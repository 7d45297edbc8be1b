/*
 * Text, value and date helpers with no shared state. Every case-insensitive routine rests on the
 * ASCII-only mapping in the unnamed namespace, so letters outside A-Z/a-z compare and copy exactly
 * as they are. replaceAllText finds matches in an upper-cased copy and copies pieces from the
 * original text, and removeAllText is that routine with an empty replacement.
 */
#include "common/textutils.h"

namespace {

// Shifts a-z by 32 to A-Z, one UTF-16 unit for one, so a text never changes length; accented
// letters pass through unchanged.
inline QChar upperAscii(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - 32)) : c;
}

inline QChar lowerAscii(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'A' && u <= u'Z') ? QChar(char16_t(u + 32)) : c;
}

inline bool isAsciiLetter(QChar c) {
  const char16_t u = c.unicode();
  return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
}

// Texts of unequal length fail at once; otherwise each position is compared after upper-casing, so
// "Abc" equals "aBC" but "É" never equals "é".
bool equalsAsciiNoCase(const QString &a, const QString &b) {
  if (a.size() != b.size())
    return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    if (upperAscii(a.at(i)) != upperAscii(b.at(i)))
      return false;
  }
  return true;
}

} // namespace

QString asciiUpper(const QString &text) {
  QString result = text;
  for (QChar &c : result)
    c = upperAscii(c);
  return result;
}

bool textInList(const QString &text, const QStringList &list) {
  for (const QString &entry : list) {
    if (equalsAsciiNoCase(text, entry))
      return true;
  }
  return false;
}

// Both sides are upper-cased before a plain case-sensitive search, so the search ignores only
// A-Z/a-z case.
bool containsText(const QString &piece, const QString &text) {
  return asciiUpper(text).contains(asciiUpper(piece), Qt::CaseSensitive);
}

QString replaceAllText(const QString &text, const QString &oldPiece, const QString &newPiece) {
  if (oldPiece.isEmpty())
    return text;
  // The A-Z mapping keeps every length, so positions found in the upper-cased copy hold in the
  // original text too.
  const QString upperText = asciiUpper(text);
  const QString upperOld = asciiUpper(oldPiece);
  QString result;
  // from marks the first character of text not yet copied. Each match copies text from there up to
  // the match, then newPiece, and the next search starts past the match, so matches never overlap:
  // "aaa" with oldPiece "aa" gives newPiece followed by "a".
  qsizetype from = 0;
  for (qsizetype at = upperText.indexOf(upperOld, 0, Qt::CaseSensitive); at >= 0;
       at = upperText.indexOf(upperOld, from, Qt::CaseSensitive)) {
    result += QStringView(text).mid(from, at - from);
    result += newPiece;
    from = at + oldPiece.size();
  }
  // A non-empty oldPiece always moves from past 0 on a match, so from is still 0 only when nothing
  // matched.
  if (from == 0)
    return text;
  result += QStringView(text).mid(from);
  return result;
}

QString removeAllText(const QString &text, const QString &piece) {
  return replaceAllText(text, piece, QString());
}

QString properCase(const QString &text) {
  QString result = text;
  bool startOfWord = true;
  for (QChar &c : result) {
    // Each character is lower-cased first, so "MCDONALD" becomes "Mcdonald". startOfWord then
    // depends on the lower-cased character, so digits and apostrophes begin a new word while
    // letters continue one.
    c = lowerAscii(c);
    if (startOfWord && c.unicode() >= u'a' && c.unicode() <= u'z')
      c = upperAscii(c);
    startOfWord = !isAsciiLetter(c);
  }
  return result;
}

QStringList splitWords(const QString &text) {
  QStringList words;
  for (const QString &piece : text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString word = piece.trimmed();
    if (!word.isEmpty())
      words.append(word);
  }
  return words;
}

QStringList splitCommaList(const QString &text) {
  QStringList pieces = text.split(QLatin1Char(','), Qt::KeepEmptyParts);
  for (QString &piece : pieces)
    piece = piece.trimmed();
  return pieces;
}

QString removeSpaces(const QString &text) {
  QString result = text;
  result.remove(QLatin1Char(' '));
  return result;
}

QString stripSymbols(const QString &text) {
  // QChar(0) is added to the set so that U+0000 is stripped too; each character of text is kept
  // only when this set does not hold it.
  static const QString symbols = QStringLiteral(" ~`@#$%^&*()-_+|\\=?/><,.;:{}[]") + QChar(0);
  QString result;
  result.reserve(text.size());
  for (QChar c : text) {
    if (!symbols.contains(c))
      result.append(c);
  }
  return result;
}

QString withoutAccelerators(const QString &caption) {
  QString text;
  text.reserve(caption.size());
  // A lone "&" is dropped, and "&&" copies its second "&" and skips past it with ++i, so "A&&&B"
  // gives "A&B" and a trailing "&" vanishes.
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption.at(i) != u'&')
      text.append(caption.at(i));
    else if (i + 1 < caption.size() && caption.at(i + 1) == u'&')
      text.append(caption.at(++i));
  }
  return text;
}

QVariant iif(bool flag, const QVariant &a, const QVariant &b) {
  return flag ? a : b;
}

QVariant nvl(const QVariant &a, const QVariant &b) {
  return a.isNull() ? b : a;
}

QDateTime monthStart(const QDateTime &value) {
  if (!value.isValid())
    return {};
  QDateTime result = value;
  const QDate date = value.date();
  // result starts as a copy of value, so its time-zone setting carries over; only the day becomes
  // 1 and the time midnight.
  result.setDate(QDate(date.year(), date.month(), 1));
  result.setTime(QTime(0, 0));
  return result;
}

QDateTime monthEnd(const QDateTime &value) {
  if (!value.isValid())
    return {};
  QDateTime result = value;
  const QDate date = value.date();
  // daysInMonth gives 28 to 31 for that month, so 2024-02-10 gives 2024-02-29 23:59:59.000; a
  // moment later within that last second falls after this end.
  result.setDate(QDate(date.year(), date.month(), date.daysInMonth()));
  result.setTime(QTime(23, 59, 59, 0));
  return result;
}
