// Number routines: amounts in Indonesian words, chained percentages, rounding a payable amount to
// a step of money.
#pragma once
#include <QString>

// The number in Indonesian words, trimmed; 0 gives an empty text. The number is first rounded to a
// whole number, halves to the even neighbour. Some words keep two trailing blanks ("empat  ",
// "satu  " ...), so a few results hold two blanks in a row: 4000 is "empat  ribu".
// Groups go on past milyar: triliun, kuadriliun, kuintiliun, sekstiliun, septiliun, oktiliun,
// noniliun, desiliun; above that the count of desiliun is itself written in words. A negative
// number gives "minus " and the words of its absolute value (callers usually add that themselves
// and pass the absolute value); NaN and infinities give an empty text.
// "Nol" for zero and a currency name are the caller's business.
QString terbilang(double value);

// The amount that a chained percentage such as "10+5" takes from base: each term is a percentage
// of what the earlier terms left of the base, so "10+5" of 1000 is 100 + 45 = 145.
// Operators: + - * / : (terms combined with the running total), % and = (the term is taken from
// what remains but leaves the total alone). "," and "." are both the decimal mark; letters, blanks
// and any other character are skipped; a leading "-" negates the whole result; a zero base or a
// blank text gives 0.
// A "/" or ":" whose term is zero leaves the total as it was (the division is skipped), and a
// result that would not be a finite number is 0, so a price or total never receives inf or NaN.
// A term with more than one decimal mark reads up to its second mark ("1,5,3" reads as 1,5).
double evalExpression(const QString &text, double base);

// A payable amount brought up to a step of money: the value rounded to a whole number (halves away
// from zero) is V; Q is V / step truncated. When Q > 0 the result is Q * step + step, otherwise V.
// So with step 100: 1234 gives 1300, 1200 gives 1300 too, and 99 stays 99. A zero step or a value
// that is not finite gives 0.
double roundToStep(double value, double step);
