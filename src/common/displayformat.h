// The one number and date formatter of the program, following the toolkit's display pattern
// language, with Indonesian separators (decimal comma, thousands dot) and Indonesian day and
// month names.
//
// Number patterns: "0" a required digit, "#" an optional digit, "." the decimal point, a ","
// anywhere in the section turns on thousands grouping, text in double or single quotes is printed
// as it stands, any other character is printed too. Up to three sections separated by ";": for
// positive numbers, for negative numbers (printed without a minus: the section says how), for
// zero; an empty or missing section falls back to the first, which prints a minus for negative
// numbers. Rounding is half away from zero on the shortest decimal form of the value (2.675 with
// two decimals is 2,68). Examples: "#0,.#" 1234.56 -> "1.234,6"; "#,##0.00" 0.5 -> "0,50";
// "#,.##" 0 -> "" (optional digits only); "\"Rp.\" #0,.##" 1500 -> "Rp. 1.500".
//
// Date-time patterns, letters in any case: d dd (day), ddd dddd (short and long day name), ddddd
// (dd/mm/yyyy), dddddd (long date), m mm (month, or minutes right after an h or hh), mmm mmmm
// (month names), yy yyyy, h hh, n nn (minutes), s ss, z zzz (milliseconds), t (hh:nn), tt
// (hh:nn:ss), c (date, and the time when it is not midnight), am/pm, a/p and ampm (12-hour
// clock); "/" and ":" print as they are; quoted text is printed as it stands.
//
// Parsed patterns are cached, so formatting many cells with one pattern costs little.
#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>

QString formatFloat(const QString &pattern, double value);
// The same for a whole number, exact beyond the 15 digits of a double.
QString formatInteger(const QString &pattern, qlonglong value);
QString formatDateTime(const QString &pattern, const QDateTime &value);

// By the value's type: numbers with a number pattern, dates/date-times with a date pattern;
// an empty pattern gives the plain Indonesian text of the value (numbers without grouping,
// dates as dd/MM/yyyy, date-times with HH:mm:ss unless midnight). A null value gives "".
QString formatValue(const QVariant &value, const QString &pattern);

// Reads a number typed with Indonesian separators ("1.234.567,5"); also accepts a plain "1234.5".
// A lone dot followed by exactly three digits after one to three leading digits ("1.234") is read
// as grouping, as an Indonesian operator means it; grouping dots must stand every three digits.
// Blanks around the number and a leading sign are allowed. Gives 0 with *ok false otherwise.
double parseLocalNumber(const QString &text, bool *ok = nullptr);

// Indonesian names: month 1..12, day of week 1 (Senin) .. 7 (Minggu).
QString indonesianMonthName(int month, bool shortName = false);
QString indonesianDayName(int dayOfWeek, bool shortName = false);
