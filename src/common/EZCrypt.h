// Two small reversible scramblers that keep operator passwords out of plain sight in the
// database. They are obfuscation, not cryptography: a running-key XOR whose 16-bit state is
// advanced by the plain bytes.
//
// - encryptText / decryptText work on the UTF-16 text itself with one fixed key record and a fixed
//   prefix. The result may hold any code unit (0 and lone surrogates included), so it survives
//   only where the exact code units are kept.
// - scrambleHex / unhexUnscramble work on the UTF-8 bytes with a caller-given seed and write
//   upper-case hexadecimal text, which any column keeps.
#pragma once
#include <QByteArray>
#include <QString>

// The key record of the text scrambler; all arithmetic is modulo 2^16.
struct ScrambleKey {
  quint16 multiplier;
  quint16 addend;
  quint16 state; // the initial running state
};

// The key record and prefix of encryptText/decryptText. Stored passwords can only be read back
// with these very values: never change them.
inline constexpr ScrambleKey passwordKey{0x9E37, 0x74B1, 0x5A3C};
inline constexpr char passwordPrefix[] = "tKr~Sandi#Operator@Tokoria!"; // 27 characters
static_assert(sizeof passwordPrefix - 1 == 27);

// The multiplier and addend of the hexadecimal scrambler, and the seed the master data editor
// passes in both directions for an operator's PW column.
inline constexpr quint16 hexMultiplier = 0xB5E3;
inline constexpr quint16 hexAddend = 0x3C6F;
inline constexpr quint16 operatorPasswordSeed = 0x2A71;

// Scramble (encode) or unscramble (decode) length bytes from source into destination with a working
// copy of key. False, and nothing written, when the two lengths differ.
bool scrambleBytes(const uchar *source, qsizetype sourceLength, uchar *destination,
                   qsizetype destinationLength, ScrambleKey key);
bool unscrambleBytes(const uchar *source, qsizetype sourceLength, uchar *destination,
                     qsizetype destinationLength, ScrambleKey key);

enum class ScrambleDirection { Encode, Decode };

// The text's UTF-16 code units, two bytes each (low byte first), run through the byte routine of
// the direction; the result has as many code units as the text.
QString scrambleText(const QString &text, const ScrambleKey &key, ScrambleDirection direction);
QString encodeText(const QString &text, const ScrambleKey &key);
QString decodeText(const QString &text, const ScrambleKey &key);

// encodeText(prefix + text, passwordKey).
QString encryptText(const QString &text);
// decodeText(text, passwordKey) with every occurrence of the prefix removed (case-insensitive).
QString decryptText(const QString &text);

// The UTF-8 bytes of text scrambled from seed, as upper-case hexadecimal (two digits a byte).
QString scrambleHex(const QString &text, quint16 seed);
// The text that scrambleHex turned into hex. Lower-case digits are accepted and a last odd digit
// is ignored. Empty when a pair is not hexadecimal or the bytes are not valid UTF-8 (as a wrong
// seed gives).
QString unhexUnscramble(const QString &hex, quint16 seed);
