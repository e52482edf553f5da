#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class QLocale;

// Reading and writing numbers as text, independent of the C library's locale.
namespace NVRNumberText {

// Tolerant reading: keeps signs, digits, exponent letters and the decimal separator (the
// locale's, or "." when the text has "." and not the locale's), so thousands separators and
// other characters are ignored; `defaultValue` when nothing convertible is left.
long double ReadTolerant(const QString &text, const QLocale &locale, long double defaultValue = 0);

// Strict conversion of a plain number with the given decimal separator; nothing on failure.
std::optional<long double> ToFloat(const QString &text, QChar decimalSeparator);

// Base 2 to 36 texts; other bases throw std::invalid_argument (a programming error).
qint64 ReadBase(const QString &text, int base);
QString WriteBase(qint64 value, int base);

// A float format pattern of zeros, hashes, one "." and "," for thousands, with literal text
// around it ("#,##0.00"); an optional second section after ";" for negative values.
QString FormatPattern(long double value, const QString &pattern, const QLocale &locale);

// Scientific form with `digits` significant digits: "1,2345E+004".
QString FormatScientific(long double value, int digits, const QLocale &locale);

// Shortest decimal text without thousands separators.
QString ShortestText(long double value, const QLocale &locale);

// Fixed-point text with `decimals` decimals, with or without thousands separators.
QString FixedText(long double value, int decimals, bool thousands, const QLocale &locale);

} // namespace NVRNumberText
