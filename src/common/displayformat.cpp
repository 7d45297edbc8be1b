/*
 * Renders numbers and date-times through text patterns with a comma decimal mark and dot grouping,
 * and parses numbers written that way. Each pattern is parsed once per thread, into a
 * NumberPattern of up to three sections or a DatePattern token list, and cached; rendering walks
 * that structure. Numbers are first turned into exact decimal digit strings (Decimal), so rounding
 * and grouping work on digits rather than binary fractions. Indonesian month and day names come
 * from QLocale and are read once.
 */
#include "common/displayformat.h"

#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Fixed marks, independent of the system locale; parseLocalNumber reads the same pair.
const QChar decimalMark = QLatin1Char(',');
const QChar groupMark = QLatin1Char('.');

// Parsed patterns, one cache per kind and thread. Entries stay for the life of the program, so a
// reference handed out stays valid; a program uses a few dozen patterns, and past the cap (a
// caller building patterns from data) a pattern is parsed into the caller's scratch instead.
// Grids ask for the same pattern cell after cell: the last one is checked before the hash.
template <typename Parsed> class PatternCache {
public:
  template <typename ParseFn>
  const Parsed &get(const QString &pattern, std::optional<Parsed> &scratch, ParseFn parse) {
    // Comparing sizes first keeps a miss cheap, and identical data pointers, as implicitly shared
    // copies have, skip the character comparison.
    if (last_ && pattern.size() == lastKey_.size() &&
        (pattern.constData() == lastKey_.constData() || pattern == lastKey_))
      return *last_;
    const auto it = cache_.find(pattern);
    if (it != cache_.end()) {
      remember(pattern, it->second.get());
      return *it->second;
    }
    // Past 512 entries the parse lands in the caller's scratch, so that reference is valid only
    // while the caller's optional lives, and the last-pattern shortcut is not updated.
    if (cache_.size() >= 512)
      return scratch.emplace(parse(pattern));
    const Parsed *parsed =
        cache_.emplace(pattern, std::make_unique<const Parsed>(parse(pattern))).first->second.get();
    remember(pattern, parsed);
    return *parsed;
  }

private:
  void remember(const QString &pattern, const Parsed *parsed) {
    lastKey_ = pattern;
    last_ = parsed;
  }

  std::unordered_map<QString, std::unique_ptr<const Parsed>> cache_;
  QString lastKey_;
  const Parsed *last_ = nullptr;
};

// A number as decimal digits: the whole part without leading zeros (empty for zero) and the
// fraction. Small buffers on the stack: a grid formats many of them.
using Digits = QVarLengthArray<char, 40>;

struct Decimal {
  Digits whole;
  Digits fraction;

  // An empty fraction counts as all zeros, so zero itself (empty whole and empty fraction) is
  // zero.
  bool isZero() const {
    return whole.isEmpty() &&
           std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
  }

  // Rounds to at most `places` fraction digits, halves away from zero, and drops trailing zeros.
  void roundTo(int places) {
    if (fraction.size() > places) {
      // Only the first dropped digit decides, so 0,4999 rounded to no places gives 0.
      const bool up = fraction[places] >= '5';
      fraction.resize(places);
      // Example: whole 9, fraction 995, two places. The 99 becomes 00 with a carry, the 9 becomes
      // 0 with a carry, and a 1 is put in front, giving 10 once the zeros are dropped. An empty
      // whole part (0,7 to no places) also takes the inserted 1.
      if (up && !carryInto(fraction) && !carryInto(whole))
        whole.insert(whole.begin(), '1');
    }
    while (!fraction.isEmpty() && fraction.back() == '0')
      fraction.removeLast();
  }

private:
  // Adds one unit at the last digit; true when the carry stopped inside the digits.
  static bool carryInto(Digits &digits) {
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
      if (digits[i] != '9') {
        ++digits[i];
        return true;
      }
      digits[i] = '0';
    }
    return false;
  }
};

void appendZeros(Digits &digits, qsizetype count) {
  for (qsizetype i = 0; i < count; ++i)
    digits.append('0');
}

// The shortest decimal form of |value| (finite values only).
Decimal decimalOf(double value) {
  // The scientific form of std::to_chars gives the shortest digits that read back as the same
  // double, with one digit before the point.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                    std::chars_format::scientific);
  const char *e = std::find(buffer, result.ptr, 'e');
  char mantissa[32];
  int length = 0;
  for (const char *p = buffer; p < e && length < int(sizeof mantissa); ++p) {
    if (*p != '.')
      mantissa[length++] = *p;
  }
  int exponent = 0;
  const char *exponentStart = e + 1;
  // std::from_chars does not accept a leading plus sign, so it is skipped.
  if (exponentStart < result.ptr && *exponentStart == '+')
    ++exponentStart;
  std::from_chars(exponentStart, result.ptr, exponent);
  const int point = exponent + 1; // digits of the mantissa before the decimal point

  Decimal d;
  // Example: 1234,5 is 1.2345e+03, so point is 4, whole 1234 and fraction 5. 0,00123 is 1.23e-03,
  // point -2, fraction 00123. 1e20 gives whole 1 followed by twenty zeros.
  if (point <= 0) {
    appendZeros(d.fraction, -point);
    d.fraction.append(mantissa, length);
  } else if (point >= length) {
    d.whole.append(mantissa, length);
    appendZeros(d.whole, point - length);
  } else {
    d.whole.append(mantissa, point);
    d.fraction.append(mantissa + point, length - point);
  }
  qsizetype leadingZeros = 0;
  while (leadingZeros < d.whole.size() && d.whole[leadingZeros] == '0')
    ++leadingZeros;
  // Only zero yields a leading 0 here, so zero ends with an empty whole part.
  if (leadingZeros > 0)
    d.whole.remove(0, leadingZeros);
  return d;
}

Decimal decimalOf(qlonglong value) {
  Decimal d;
  if (value != 0) {
    // Negating in unsigned arithmetic keeps the most negative qlonglong from overflowing.
    const qulonglong magnitude = value < 0 ? 0 - qulonglong(value) : qulonglong(value);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    d.whole.append(buffer, result.ptr - buffer);
  }
  return d;
}

// Number patterns ------------------------------------------------------------------------------

struct Slot {
  bool digit = false;
  QString literal;
};

// One ';'-separated part of a number pattern. minWhole counts whole digit placeholders from the
// first 0 up to the point. minFraction is the position of the last 0 after the point, and
// maxFraction is the number of placeholders after it.
struct NumberSection {
  // True only for a section with no text, which formatDecimal then passes over in favour of the
  // first section.
  bool empty = true;
  bool hasDigits = false;
  bool grouping = false;
  QString prefix;
  QString suffix;
  std::vector<Slot> wholeSlots;    // left to right
  std::vector<Slot> fractionSlots; // left to right
  int minWhole = 0;
  int minFraction = 0;
  int maxFraction = 0;
};

struct NumberPattern {
  std::vector<NumberSection> sections;
};

// An intermediate token of a number section: a digit placeholder (required when it is 0), a
// decimal point, or literal text.
struct Item {
  enum Kind { Digit, Point, Literal } kind;
  bool required = false;
  QString literal;
};

NumberSection parseNumberSection(const QString &text) {
  NumberSection section;
  section.empty = text.isEmpty();
  std::vector<Item> items;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      // An unclosed quote takes the rest of the section as literal text.
      const qsizetype close = text.indexOf(c, i + 1);
      const qsizetype end = close < 0 ? text.size() : close;
      items.push_back({Item::Literal, false, text.mid(i + 1, end - i - 1)});
      i = end;
    } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
      items.push_back({Item::Digit, c == QLatin1Char('0'), QString()});
    } else if (c == QLatin1Char('.')) {
      items.push_back({Item::Point, false, QString()});
    } else if (c == QLatin1Char(',')) {
      // A comma turns grouping on wherever it stands and takes no slot.
      section.grouping = true;
    } else {
      items.push_back({Item::Literal, false, QString(c)});
    }
  }

  // Digits and points between the first and the last of them form the body; literals outside it
  // become the prefix and suffix.
  qsizetype first = -1;
  qsizetype last = -1;
  for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
    if (items[size_t(i)].kind != Item::Literal) {
      if (first < 0)
        first = i;
      last = i;
    }
    if (items[size_t(i)].kind == Item::Digit)
      section.hasDigits = true;
  }
  if (first < 0) { // literal text only
    for (const Item &item : items)
      section.prefix += item.literal;
    return section;
  }

  bool afterPoint = false;
  int wholeDigits = 0;
  int requiredFromWhole = -1; // position among the whole digits of the first "0"
  for (qsizetype i = 0; i < qsizetype(items.size()); ++i) {
    const Item &item = items[size_t(i)];
    if (i < first) {
      section.prefix += item.literal;
    } else if (i > last) {
      section.suffix += item.literal;
    } else if (item.kind == Item::Point) {
      afterPoint = true; // a second point is ignored
    } else {
      Slot slot{item.kind == Item::Digit, item.literal};
      if (!afterPoint) {
        if (slot.digit) {
          if (item.required && requiredFromWhole < 0)
            requiredFromWhole = wholeDigits;
          ++wholeDigits;
        }
        section.wholeSlots.push_back(slot);
      } else {
        if (slot.digit) {
          ++section.maxFraction;
          if (item.required)
            section.minFraction = section.maxFraction;
        }
        section.fractionSlots.push_back(slot);
      }
    }
  }
  // Example: #,##0.00 has four whole placeholders with the first 0 at index 3, so minWhole is 1,
  // and minFraction and maxFraction are both 2. #0,.# gives minWhole 1, minFraction 0 and
  // maxFraction 1.
  section.minWhole = requiredFromWhole < 0 ? 0 : wholeDigits - requiredFromWhole;
  return section;
}

NumberPattern parseNumberPattern(const QString &pattern) {
  NumberPattern parsed;
  QString current;
  QChar quote;
  // Quote characters stay in the section text so parseNumberSection still sees them; only a ';'
  // outside quotes splits.
  for (QChar c : pattern) {
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      quote = c;
    } else if (c == QLatin1Char(';')) {
      parsed.sections.push_back(parseNumberSection(current));
      current.clear();
      continue;
    }
    current += c;
  }
  // There is always at least one section, possibly empty.
  parsed.sections.push_back(parseNumberSection(current));
  return parsed;
}

QString renderSection(const NumberSection &section, Decimal d, bool minus) {
  // A section without digit placeholders, such as a lone dash for zero, shows its literal text
  // only.
  if (!section.hasDigits)
    return section.prefix + section.suffix;
  d.roundTo(section.maxFraction);
  // The sign is dropped when the rounded value is zero, so -0,004 with #0.00 reads 0,00.
  if (d.isZero())
    minus = false;

  Digits &whole = d.whole;
  if (whole.size() < section.minWhole)
    whole.insert(whole.begin(), section.minWhole - whole.size(), '0');
  Digits &fraction = d.fraction;
  if (fraction.size() < section.minFraction)
    appendZeros(fraction, section.minFraction - fraction.size());

  // The whole part, built from the right: digits fill the placeholders, the extra digits go
  // before the first one; a literal between placeholders shows while digits remain to its left.
  QVarLengthArray<char16_t, 64> reversed;
  qsizetype next = whole.size() - 1;
  int written = 0;
  auto writeDigit = [&] {
    // Grouping counts the digits written, not the placeholders, so 1234567 with #,##0 reads
    // 1.234.567.
    if (section.grouping && written > 0 && written % 3 == 0)
      reversed.append(groupMark.unicode());
    reversed.append(char16_t(whole[next--]));
    ++written;
  };
  for (auto it = section.wholeSlots.rbegin(); it != section.wholeSlots.rend(); ++it) {
    if (it->digit) {
      if (next >= 0)
        writeDigit();
    } else if (next >= 0) {
      for (qsizetype i = it->literal.size() - 1; i >= 0; --i)
        reversed.append(it->literal.at(i).unicode());
    }
  }
  while (next >= 0)
    writeDigit();

  QVarLengthArray<char16_t, 96> out;
  auto appendText = [&out](const QString &text) {
    out.append(reinterpret_cast<const char16_t *>(text.constData()), text.size());
  };
  // The minus goes before the prefix, so -5 with "Rp." #0,.## reads -Rp. 5.
  if (minus)
    out.append(u'-');
  appendText(section.prefix);
  for (qsizetype i = reversed.size() - 1; i >= 0; --i)
    out.append(reversed[i]);
  // The decimal mark appears only when digits remain after rounding and padding. A fraction never
  // has more digits than placeholders, because it was rounded to maxFraction.
  if (!fraction.isEmpty()) {
    out.append(decimalMark.unicode());
    qsizetype k = 0;
    for (const Slot &slot : section.fractionSlots) {
      if (slot.digit) {
        if (k < fraction.size())
          out.append(char16_t(fraction[k]));
        ++k;
      } else if (k < fraction.size()) {
        appendText(slot.literal);
      }
    }
  }
  appendText(section.suffix);
  return QString(reinterpret_cast<const QChar *>(out.constData()), out.size());
}

QString formatDecimal(const QString &pattern, const Decimal &d, bool negative) {
  static thread_local PatternCache<NumberPattern> cache;
  std::optional<NumberPattern> scratch;
  const auto &sections = cache.get(pattern, scratch, parseNumberPattern).sections;
  // A negative value with a non-empty second section is rendered by that section without a minus.
  // The third section serves only an exact zero, since it is tested before rounding.
  if (negative && sections.size() >= 2 && !sections[1].empty)
    return renderSection(sections[1], d, false);
  if (d.isZero() && sections.size() >= 3 && !sections[2].empty)
    return renderSection(sections[2], d, false);
  return renderSection(sections[0], d, negative);
}

QString plainNumberText(double value) {
  const double magnitude = std::fabs(value);
  // Without a pattern, the shortest round-trip digits are used: fixed notation from 1e-5 up to
  // 1e15 and for zero, scientific outside, with the point turned into a comma (0,1 or 1e+20).
  const auto format = (magnitude == 0 || (magnitude >= 1e-5 && magnitude < 1e15))
                          ? std::chars_format::fixed
                          : std::chars_format::scientific;
  char buffer[400];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
  QString text = QString::fromLatin1(buffer, result.ptr - buffer);
  text.replace(QLatin1Char('.'), decimalMark);
  return text;
}

// Date-time patterns ---------------------------------------------------------------------------

enum class DatePart {
  Literal,
  Day,
  Day2,
  DayShortName,
  DayLongName,
  ShortDate,
  LongDate,
  Month,
  Month2,
  MonthShortName,
  MonthLongName,
  Year2,
  Year4,
  Hour,
  Hour2,
  Minute,
  Minute2,
  Second,
  Second2,
  Millisecond,
  Millisecond3,
  ShortTime,
  LongTime,
  DateAndTime,
  AmPm,      // am/pm, as the pattern spells it
  AP,        // a/p
  AmPmLocal, // ampm
};

struct DateToken {
  DatePart part;
  QString literal; // Literal: the text; AmPm and AP: the pattern's spelling
};

struct DatePattern {
  std::vector<DateToken> tokens;
  bool twelveHour = false;
};

DatePattern parseDatePattern(const QString &pattern) {
  DatePattern parsed;
  auto &tokens = parsed.tokens;
  auto literal = [&](const QString &text) {
    if (!tokens.empty() && tokens.back().part == DatePart::Literal)
      tokens.back().literal += text;
    else
      tokens.push_back({DatePart::Literal, text});
  };
  bool afterHour = false;
  const qsizetype size = pattern.size();
  for (qsizetype i = 0; i < size;) {
    const QChar c = pattern.at(i);
    const char16_t upper = c.toUpper().unicode();
    // Only D, M, Y, H, N, S, Z and T group into runs; any other character, C included, is read one
    // at a time.
    qsizetype run = 1;
    while (i + run < size && pattern.at(i + run).toUpper().unicode() == upper &&
           QStringLiteral("DMYHNSZT").contains(QChar(upper)))
      ++run;
    auto add = [&](DatePart part) { tokens.push_back({part, QString()}); };
    switch (upper) {
    case u'"':
    case u'\'': {
      const qsizetype close = pattern.indexOf(c, i + 1);
      const qsizetype end = close < 0 ? size : close;
      literal(pattern.mid(i + 1, end - i - 1));
      // The closing quote is skipped as well, and adjacent literal pieces merge into one token.
      i = end + 1;
      continue;
    }
    case u'D': {
      static const std::array<DatePart, 6> parts = {DatePart::Day,          DatePart::Day2,
                                                    DatePart::DayShortName, DatePart::DayLongName,
                                                    DatePart::ShortDate,    DatePart::LongDate};
      // Six or more d's all mean the long date.
      add(parts[size_t(std::min<qsizetype>(run, 6) - 1)]);
      afterHour = false;
      break;
    }
    case u'M':
      // An m or mm right after an h token means minutes. Literals such as ':' do not clear
      // afterHour, so hh:mm reads hours and minutes, while mmm and longer are always month names.
      if (run <= 2 && afterHour)
        add(run == 1 ? DatePart::Minute : DatePart::Minute2);
      else if (run <= 2)
        add(run == 1 ? DatePart::Month : DatePart::Month2);
      else
        add(run == 3 ? DatePart::MonthShortName : DatePart::MonthLongName);
      afterHour = false;
      break;
    case u'Y':
      // A y or yy gives two digits; three or more give four.
      add(run <= 2 ? DatePart::Year2 : DatePart::Year4);
      afterHour = false;
      break;
    case u'H':
      add(run == 1 ? DatePart::Hour : DatePart::Hour2);
      afterHour = true;
      break;
    case u'N':
      add(run == 1 ? DatePart::Minute : DatePart::Minute2);
      afterHour = false;
      break;
    case u'S':
      add(run == 1 ? DatePart::Second : DatePart::Second2);
      afterHour = false;
      break;
    case u'Z':
      add(run <= 2 ? DatePart::Millisecond : DatePart::Millisecond3);
      afterHour = false;
      break;
    case u'T':
      add(run == 1 ? DatePart::ShortTime : DatePart::LongTime);
      afterHour = false;
      break;
    case u'C':
      add(DatePart::DateAndTime);
      afterHour = false;
      break;
    case u'A': {
      const QStringView rest = QStringView(pattern).mid(i);
      // am/pm keeps the pattern's spelling for output. Any of the three forms switches every h
      // token of this pattern to the 12-hour clock, but not those inside t, tt or c. An 'a' that
      // starts none of them is plain text.
      if (rest.startsWith(u"am/pm", Qt::CaseInsensitive)) {
        tokens.push_back({DatePart::AmPm, rest.left(5).toString()});
        parsed.twelveHour = true;
        i += 5;
        continue;
      }
      if (rest.startsWith(u"a/p", Qt::CaseInsensitive)) {
        tokens.push_back({DatePart::AP, rest.left(3).toString()});
        parsed.twelveHour = true;
        i += 3;
        continue;
      }
      if (rest.startsWith(u"ampm", Qt::CaseInsensitive)) {
        add(DatePart::AmPmLocal);
        parsed.twelveHour = true;
        i += 4;
        continue;
      }
      literal(QString(c));
      break;
    }
    default:
      literal(pattern.mid(i, run));
      break;
    }
    i += run;
  }
  return parsed;
}

// Appends n (not negative) with at least `width` digits.
void appendNumber(QString &out, int n, int width = 1) {
  char16_t digits[12];
  int count = 0;
  // Digits are collected in reverse and then padded: 7 with width 2 gives 07, and year 5 with
  // width 4 gives 0005.
  do {
    digits[count++] = char16_t(u'0' + n % 10);
    n /= 10;
  } while (n > 0 && count < 12);
  for (int i = count; i < width; ++i)
    out += QLatin1Char('0');
  while (count > 0)
    out += QChar(digits[--count]);
}

// The returned reference may point into scratch, so formatDateTime keeps scratch alive until
// rendering ends.
const DatePattern &cachedDatePattern(const QString &pattern, std::optional<DatePattern> &scratch) {
  static thread_local PatternCache<DatePattern> cache;
  return cache.get(pattern, scratch, parseDatePattern);
}

// The fixed patterns that stand for several parts (ddddd, dddddd, t, tt, c), parsed once.
enum class BuiltIn { ShortDate, LongDate, ShortTime, LongTime, SpacedLongTime };

const DatePattern &builtInPattern(BuiltIn which) {
  // Initialised once, and the index order must follow BuiltIn. In dd/mm/yyyy the mm is the month
  // because no h precedes it.
  static const std::array<DatePattern, 5> patterns = {
      parseDatePattern(QStringLiteral("dd/mm/yyyy")),
      parseDatePattern(QStringLiteral("dddd, d mmmm yyyy")),
      parseDatePattern(QStringLiteral("hh:nn")), parseDatePattern(QStringLiteral("hh:nn:ss")),
      parseDatePattern(QStringLiteral(" hh:nn:ss"))};
  return patterns[size_t(which)];
}

void renderDate(const DatePattern &pattern, const QDateTime &value, QString &out) {
  const QDate date = value.date();
  const QTime time = value.time();
  int hour = time.hour();
  // In 12-hour patterns hour 0 shows as 12 and 13 as 1; pm is still judged on the 24-hour value.
  if (pattern.twelveHour) {
    hour %= 12;
    if (hour == 0)
      hour = 12;
  }
  const bool pm = time.hour() >= 12;
  for (const DateToken &token : pattern.tokens) {
    switch (token.part) {
    case DatePart::Literal:
      out += token.literal;
      break;
    case DatePart::Day:
      appendNumber(out, date.day());
      break;
    case DatePart::Day2:
      appendNumber(out, date.day(), 2);
      break;
    case DatePart::DayShortName:
      out += indonesianDayName(date.dayOfWeek(), true);
      break;
    case DatePart::DayLongName:
      out += indonesianDayName(date.dayOfWeek(), false);
      break;
    case DatePart::ShortDate:
      renderDate(builtInPattern(BuiltIn::ShortDate), value, out);
      break;
    case DatePart::LongDate:
      renderDate(builtInPattern(BuiltIn::LongDate), value, out);
      break;
    case DatePart::Month:
      appendNumber(out, date.month());
      break;
    case DatePart::Month2:
      appendNumber(out, date.month(), 2);
      break;
    case DatePart::MonthShortName:
      out += indonesianMonthName(date.month(), true);
      break;
    case DatePart::MonthLongName:
      out += indonesianMonthName(date.month(), false);
      break;
    case DatePart::Year2:
      // The sign of the year is dropped in both year forms.
      appendNumber(out, std::abs(date.year()) % 100, 2);
      break;
    case DatePart::Year4:
      appendNumber(out, std::abs(date.year()), 4);
      break;
    case DatePart::Hour:
      appendNumber(out, hour);
      break;
    case DatePart::Hour2:
      appendNumber(out, hour, 2);
      break;
    case DatePart::Minute:
      appendNumber(out, time.minute());
      break;
    case DatePart::Minute2:
      appendNumber(out, time.minute(), 2);
      break;
    case DatePart::Second:
      appendNumber(out, time.second());
      break;
    case DatePart::Second2:
      appendNumber(out, time.second(), 2);
      break;
    case DatePart::Millisecond:
      appendNumber(out, time.msec());
      break;
    case DatePart::Millisecond3:
      appendNumber(out, time.msec(), 3);
      break;
    case DatePart::ShortTime:
      renderDate(builtInPattern(BuiltIn::ShortTime), value, out);
      break;
    case DatePart::LongTime:
      renderDate(builtInPattern(BuiltIn::LongTime), value, out);
      break;
    case DatePart::DateAndTime:
      renderDate(builtInPattern(BuiltIn::ShortDate), value, out);
      // The c form shows the date alone at midnight, and otherwise adds a space and hh:nn:ss.
      if (time != QTime(0, 0))
        renderDate(builtInPattern(BuiltIn::SpacedLongTime), value, out);
      break;
    case DatePart::AmPm: {
      // Characters 0-1 or 3-4 of the spelling are used, so AM/PM written in capitals gives PM and
      // am/pm gives pm.
      const QStringView spelt = QStringView(token.literal).mid(pm ? 3 : 0, 2);
      out += spelt;
      break;
    }
    case DatePart::AP:
      // Character 0 or 2 of the pattern's a/p spelling.
      out += token.literal.at(pm ? 2 : 0);
      break;
    case DatePart::AmPmLocal:
      out += pm ? QStringLiteral("PM") : QStringLiteral("AM");
      break;
    }
  }
}

} // namespace

namespace {

// Names from QLocale, looked up once: [0] short, [1] long.
struct Names {
  // Sized 13 and 8 so month and weekday numbers index directly; slot 0 stays empty.
  std::array<QString, 13> months[2];
  std::array<QString, 8> days[2];
  Names() {
    const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    for (int form = 0; form < 2; ++form) {
      const auto format = form == 0 ? QLocale::ShortFormat : QLocale::LongFormat;
      for (int month = 1; month <= 12; ++month)
        months[form][size_t(month)] = indonesian.monthName(month, format);
      for (int day = 1; day <= 7; ++day)
        days[form][size_t(day)] = indonesian.dayName(day, format);
    }
  }
};

const Names &names() {
  // Built on first use; static initialisation runs once, even across threads.
  static const Names instance;
  return instance;
}

} // namespace

QString indonesianMonthName(int month, bool shortName) {
  return month >= 1 && month <= 12 ? names().months[shortName ? 0 : 1][size_t(month)] : QString();
}

QString indonesianDayName(int dayOfWeek, bool shortName) {
  // dayOfWeek follows QDate: 1 is Monday and 7 is Sunday.
  return dayOfWeek >= 1 && dayOfWeek <= 7 ? names().days[shortName ? 0 : 1][size_t(dayOfWeek)]
                                          : QString();
}

QString formatFloat(const QString &pattern, double value) {
  // NaN and infinities give an empty string.
  if (!std::isfinite(value))
    return {};
  if (pattern.isEmpty())
    return plainNumberText(value);
  return formatDecimal(pattern, decimalOf(value), value < 0);
}

QString formatInteger(const QString &pattern, qlonglong value) {
  if (pattern.isEmpty())
    return QString::number(value);
  return formatDecimal(pattern, decimalOf(value), value < 0);
}

QString formatDateTime(const QString &pattern, const QDateTime &value) {
  if (!value.isValid())
    return {};
  QString out;
  out.reserve(pattern.size() + 16);
  std::optional<DatePattern> scratch;
  renderDate(cachedDatePattern(pattern, scratch), value, out);
  return out;
}

QString formatValue(const QVariant &value, const QString &pattern) {
  if (value.isNull())
    return {};
  switch (value.typeId()) {
  case QMetaType::Double:
  case QMetaType::Float:
    return formatFloat(pattern, value.toDouble());
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::Short:
  case QMetaType::UShort:
  case QMetaType::Long:
  case QMetaType::SChar:
  case QMetaType::UChar:
    return formatInteger(pattern, value.toLongLong());
  case QMetaType::ULongLong:
  case QMetaType::ULong: {
    const qulonglong number = value.toULongLong();
    // An unsigned value beyond the signed range is formatted as a double.
    return number > qulonglong(std::numeric_limits<qlonglong>::max())
               ? formatFloat(pattern, double(number))
               : formatInteger(pattern, qlonglong(number));
  }
  case QMetaType::QDate: {
    const QDateTime midnight(value.toDate(), QTime(0, 0));
    return formatDateTime(pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : pattern, midnight);
  }
  case QMetaType::QDateTime:
    return formatDateTime(pattern.isEmpty() ? QStringLiteral("c") : pattern, value.toDateTime());
  case QMetaType::QTime: {
    // A bare time gets this fixed date, so date parts in its pattern still have something to show.
    const QDateTime moment(QDate(1899, 12, 30), value.toTime());
    return formatDateTime(pattern.isEmpty() ? QStringLiteral("hh:nn:ss") : pattern, moment);
  }
  default:
    // Strings, booleans and other types are shown as QVariant converts them, and the pattern is
    // ignored.
    return value.toString();
  }
}

double parseLocalNumber(const QString &text, bool *ok) {
  auto fail = [ok] {
    if (ok)
      *ok = false;
    return 0.0;
  };
  QString s = text.trimmed();
  QString sign;
  if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
    sign = s.left(1);
    // A sign may be followed by spaces, so '- 5' reads -5.
    s = s.mid(1).trimmed();
  }
  if (s.isEmpty())
    return fail();

  QString whole = s;
  QString fraction;
  bool grouped = false;
  // A comma always splits whole from fraction; dots are then group marks, as they are when there
  // is more than one dot.
  const qsizetype comma = s.indexOf(decimalMark);
  if (comma >= 0) {
    whole = s.left(comma);
    fraction = s.mid(comma + 1);
    grouped = whole.contains(groupMark);
  } else if (s.count(groupMark) > 1) {
    grouped = true;
  } else if (const qsizetype dot = s.indexOf(groupMark); dot >= 0) {
    const qsizetype before = dot;
    const qsizetype after = s.size() - dot - 1;
    // A single dot is a group mark only when it looks like one: 1.234 reads 1234, while 0.234,
    // 12.5 and 1234.567 read as fractions.
    grouped = after == 3 && before >= 1 && before <= 3 && s.at(0) != QLatin1Char('0');
    if (!grouped) {
      whole = s.left(dot);
      fraction = s.mid(dot + 1);
    }
  }

  if (grouped) {
    const QStringList groups = whole.split(groupMark);
    // The first group must have 1 to 3 digits and every later group exactly 3, so 12.345.678
    // passes and 1.23.456 fails.
    if (groups.first().isEmpty() || groups.first().size() > 3)
      return fail();
    for (qsizetype i = 1; i < groups.size(); ++i) {
      if (groups.at(i).size() != 3)
        return fail();
    }
    whole = groups.join(QString());
  }
  auto digitsOnly = [](const QString &part) {
    for (QChar c : part) {
      if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return false;
    }
    return true;
  };
  // The fraction is never grouped. ',5' reads 0,5, but ',' alone fails.
  if ((whole.isEmpty() && fraction.isEmpty()) || !digitsOnly(whole) || !digitsOnly(fraction))
    return fail();

  bool converted = false;
  QString plain = sign + (whole.isEmpty() ? QStringLiteral("0") : whole);
  if (!fraction.isEmpty())
    plain += QLatin1Char('.') + fraction;
  const double value = plain.toDouble(&converted);
  if (!converted)
    return fail();
  if (ok)
    *ok = true;
  return value;
}
