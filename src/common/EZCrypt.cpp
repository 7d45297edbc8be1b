/*
 * Implements the two password scramblers. The text form splits each UTF-16 code unit into a low
 * and a high byte, runs them through runBytes from a fresh copy of the key, and joins the result
 * back into code units; encryptText and decryptText only add or strip the prefix. The hex form
 * walks the UTF-8 bytes with its own inline state update and writes two upper-case digits per
 * byte.
 */
#include "common/EZCrypt.h"

#include "common/textutils.h"

#include <QStringDecoder>

#include <vector>

namespace {

// The next state depends only on the low byte of the old state plus the feedback byte, taken
// modulo 256, then multiplied and offset modulo 2^16. For example, state 0x1234 with feedback 0x10
// mixes to 0x44 before the multiply.
inline quint16 advance(quint16 state, uchar feedback, quint16 multiplier, quint16 addend) {
  const quint16 mixed = quint16((feedback + (state & 0xFF)) & 0xFF);
  return quint16(mixed * multiplier + addend);
}

// The key arrives by value, so the caller's record is untouched and every call starts again from
// key.state.
bool runBytes(const uchar *source, qsizetype sourceLength, uchar *destination,
              qsizetype destinationLength, ScrambleKey key, bool encode) {
  // A negative length is refused as well, and nothing is written.
  if (sourceLength != destinationLength || sourceLength < 0)
    return false;
  quint16 state = key.state;
  for (qsizetype i = 0; i < sourceLength; ++i) {
    const uchar in = source[i];
    const uchar out = uchar(in ^ (state >> 8));
    destination[i] = out;
    // Both directions feed back the plain byte.
    state = advance(state, encode ? in : out, key.multiplier, key.addend);
  }
  return true;
}

// Only upper-case digits are recognised, which is why unhexUnscramble upper-cases its input first.
int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

} // namespace

bool scrambleBytes(const uchar *source, qsizetype sourceLength, uchar *destination,
                   qsizetype destinationLength, ScrambleKey key) {
  return runBytes(source, sourceLength, destination, destinationLength, key, true);
}

bool unscrambleBytes(const uchar *source, qsizetype sourceLength, uchar *destination,
                     qsizetype destinationLength, ScrambleKey key) {
  return runBytes(source, sourceLength, destination, destinationLength, key, false);
}

QString scrambleText(const QString &text, const ScrambleKey &key, ScrambleDirection direction) {
  const qsizetype units = text.size();
  // Two bytes per code unit, low byte first; an empty text gives empty buffers and an empty
  // result.
  std::vector<uchar> in(size_t(units) * 2);
  std::vector<uchar> out(in.size());
  for (qsizetype i = 0; i < units; ++i) {
    const char16_t u = text.at(i).unicode();
    in[size_t(i) * 2] = uchar(u & 0xFF);
    in[size_t(i) * 2 + 1] = uchar(u >> 8);
  }
  const bool done =
      direction == ScrambleDirection::Encode
          ? scrambleBytes(in.data(), qsizetype(in.size()), out.data(), qsizetype(out.size()), key)
          : unscrambleBytes(in.data(), qsizetype(in.size()), out.data(), qsizetype(out.size()),
                            key);
  if (!done)
    return {};
  QString result(units, Qt::Uninitialized);
  for (qsizetype i = 0; i < units; ++i)
    result[i] = QChar(char16_t(out[size_t(i) * 2] | (out[size_t(i) * 2 + 1] << 8)));
  return result;
}

QString encodeText(const QString &text, const ScrambleKey &key) {
  return scrambleText(text, key, ScrambleDirection::Encode);
}

QString decodeText(const QString &text, const ScrambleKey &key) {
  return scrambleText(text, key, ScrambleDirection::Decode);
}

QString encryptText(const QString &text) {
  return encodeText(QLatin1String(passwordPrefix) + text, passwordKey);
}

QString decryptText(const QString &text) {
  return removeAllText(decodeText(text, passwordKey), QLatin1String(passwordPrefix));
}

QString scrambleHex(const QString &text, quint16 seed) {
  const QByteArray bytes = text.toUtf8();
  QString hex;
  hex.reserve(bytes.size() * 2);
  static const char digits[] = "0123456789ABCDEF";
  quint16 state = seed;
  for (const char b : bytes) {
    const uchar c = uchar(uchar(b) ^ (state >> 8));
    // Unlike the text scrambler, this state is advanced by the scrambled byte c, so
    // unhexUnscramble can update it from the digit pair it has just read.
    state = quint16((state + c) * hexMultiplier + hexAddend);
    hex += QLatin1Char(digits[c >> 4]);
    hex += QLatin1Char(digits[c & 0x0F]);
  }
  return hex;
}

QString unhexUnscramble(const QString &hex, quint16 seed) {
  const QString upper = asciiUpper(hex);
  // Integer division drops a trailing odd digit.
  const qsizetype count = upper.size() / 2;
  QByteArray bytes;
  bytes.reserve(count);
  quint16 state = seed;
  for (qsizetype i = 0; i < count; ++i) {
    const int high = hexDigit(upper.at(i * 2));
    const int low = hexDigit(upper.at(i * 2 + 1));
    if (high < 0 || low < 0)
      return {};
    const uchar c = uchar(high * 16 + low);
    bytes.append(char(c ^ (state >> 8)));
    state = quint16((state + c) * hexMultiplier + hexAddend);
  }
  // Bytes that are not valid UTF-8 are reported through hasError and give an empty string. A
  // leading byte-order mark stays in the text as a character instead of being dropped.
  QStringDecoder decoder(QStringDecoder::Utf8,
                         QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
  const QString text = decoder.decode(bytes);
  return decoder.hasError() ? QString() : text;
}
