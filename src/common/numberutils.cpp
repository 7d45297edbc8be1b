#include "common/numberutils.h"

#include <QByteArray>

#include <array>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Digit words 1..9; the words for 4, 6 and 8 keep two trailing blanks, and 1 is the prefix "se".
const std::array<QString, 10> digitWords = {QString(),
                                            QStringLiteral("se"),
                                            QStringLiteral("dua "),
                                            QStringLiteral("tiga "),
                                            QStringLiteral("empat  "),
                                            QStringLiteral("lima "),
                                            QStringLiteral("enam  "),
                                            QStringLiteral("tujuh "),
                                            QStringLiteral("delapan  "),
                                            QStringLiteral("sembilan ")};

// Group words by group index counted from the right (three digits a group).
const std::array<QString, 12> groupWords = {QString(),
                                            QStringLiteral("ribu "),
                                            QStringLiteral("juta "),
                                            QStringLiteral("milyar "),
                                            QStringLiteral("triliun "),
                                            QStringLiteral("kuadriliun "),
                                            QStringLiteral("kuintiliun "),
                                            QStringLiteral("sekstiliun "),
                                            QStringLiteral("septiliun "),
                                            QStringLiteral("oktiliun "),
                                            QStringLiteral("noniliun "),
                                            QStringLiteral("desiliun ")};

const QString satu = QStringLiteral("satu  ");

// The words of a whole number given as decimal digits without leading zeros (not yet trimmed).
// standalone: the digits are the whole number N, not the lower part of a larger one.
QString wordsOfDigits(const QByteArray &digits, bool standalone) {
  const qsizetype maxDigits = qsizetype(groupWords.size()) * 3;
  if (digits.size() > maxDigits) {
    // Beyond the last group word: the count of the highest group is itself written in words.
    const qsizetype split = digits.size() - (maxDigits - 3);
    QByteArray high = digits.left(split);
    QByteArray low = digits.mid(split);
    while (low.size() > 1 && low.startsWith('0'))
      low.remove(0, 1);
    QString result = wordsOfDigits(high, true) + groupWords.back();
    if (low != "0")
      result += wordsOfDigits(low, false);
    return result;
  }

  // N equals 1, or lies in 1000..1999: the two cases where a lone one is spelt differently.
  const bool isOne = standalone && digits == "1";
  const bool isOneThousandSomething = standalone && digits.size() == 4 && digits.at(0) == '1';

  QByteArray padded = digits;
  while (padded.size() % 3 != 0)
    padded.prepend('0');
  const int groups = int(padded.size() / 3);

  QString result;
  for (int g = groups - 1; g >= 0; --g) {
    const qsizetype at = (groups - 1 - g) * 3;
    const int h = padded.at(at) - '0';
    const int t = padded.at(at + 1) - '0';
    const int u = padded.at(at + 2) - '0';
    if (h != 0)
      result += digitWords[h] + QStringLiteral("ratus ");
    if (t == 1) {
      result += (u == 0) ? digitWords[1] + QStringLiteral("puluh ")
                         : digitWords[u] + QStringLiteral("belas ");
    } else {
      if (t >= 2)
        result += digitWords[t] + QStringLiteral("puluh ");
      if (u >= 2)
        result += digitWords[u];
      else if (u == 1)
        result += (!isOne && isOneThousandSomething && g != 0) ? digitWords[1] : satu;
    }
    if (h != 0 || t != 0 || u != 0)
      result += groupWords[g];
  }
  return result;
}

// The digits of a whole number as the program shows it: the shortest decimal form, so 1e33 is a
// one and 33 zeros rather than the binary value's exact expansion.
QByteArray wholeDigits(double whole) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::scientific);
  const std::string_view text(buffer, size_t(result.ptr - buffer));
  const size_t e = text.find('e');
  QByteArray digits;
  for (size_t i = 0; i < e; ++i) {
    if (text[i] != '.')
      digits.append(text[i]);
  }
  const int exponent = std::stoi(std::string(text.substr(e + 1)));
  const qsizetype length = exponent + 1;
  if (digits.size() < length)
    digits.append(QByteArray(length - digits.size(), '0'));
  return digits.left(length);
}

} // namespace

QString terbilang(double value) {
  if (!std::isfinite(value))
    return {};
  if (value < 0) {
    const QString words = terbilang(-value);
    return words.isEmpty() ? words : QStringLiteral("minus ") + words;
  }
  const double whole = std::nearbyint(value); // the default rounding mode: halves to even
  if (whole == 0)
    return {};
  return wordsOfDigits(wholeDigits(whole), true).trimmed();
}

namespace {

// The number of a term buffer: digits with "." as the decimal mark; reading stops at a second mark.
double termNumber(const QByteArray &buffer) {
  if (buffer.isEmpty())
    return 0;
  const qsizetype first = buffer.indexOf('.');
  const qsizetype second = first < 0 ? -1 : buffer.indexOf('.', first + 1);
  const QByteArray number = second < 0 ? buffer : buffer.left(second);
  bool ok = false;
  const double result = number.toDouble(&ok);
  return ok ? result : 0;
}

} // namespace

double evalExpression(const QString &text, double base) {
  if (base == 0 || !std::isfinite(base))
    return 0;
  QString compact = text;
  compact.remove(QLatin1Char(' '));
  if (compact.isEmpty())
    return 0;

  double sign = 1;
  qsizetype start = 0;
  if (text.startsWith(QLatin1Char('-'))) {
    sign = -1;
    start = 1;
  }

  QByteArray buffer;
  QChar pending; // none
  double total = 0;
  double remaining = base;

  auto endTerm = [&](QChar op) {
    const double r = termNumber(buffer) * remaining / 100;
    switch (pending.unicode()) {
    case 0:
      total = r;
      break;
    case u'+':
      total += r;
      break;
    case u'-':
      total -= r;
      break;
    case u'*':
      total *= r;
      break;
    case u'/':
    case u':':
      if (r != 0)
        total /= r;
      break;
    default: // "%" and "=" leave the total alone
      break;
    }
    remaining -= r;
    pending = op;
    buffer.clear();
  };

  for (qsizetype i = start; i < text.size(); ++i) {
    const QChar c = text.at(i);
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
      buffer.append(char(u));
    else if (u == u',' || u == u'.')
      buffer.append('.');
    else if (u == u'%' || u == u'*' || u == u'+' || u == u'-' || u == u'/' || u == u':' ||
             u == u'=')
      endTerm(c);
  }
  endTerm(QChar());

  const double result = sign * total;
  return std::isfinite(result) ? result : 0;
}

double roundToStep(double value, double step) {
  if (step == 0 || !std::isfinite(value) || !std::isfinite(step))
    return 0;
  const double v = std::round(value); // halves away from zero
  const double q = std::trunc(v / step);
  const double result = q > 0 ? q * step + step : v;
  return std::isfinite(result) ? result : 0;
}
