/*
 * Converts between numbers and text for the numeric edit. Parsing comes in two kinds: a strict,
 * locale-aware parse in ToFloat and a filtering parse in ReadTolerant that falls back to a
 * default. ReadBase and WriteBase handle positional bases 2 to 36 in 64-bit unsigned arithmetic.
 * The remaining functions format values as fixed, shortest, scientific or pattern-driven text.
 * Every formatter converts to double first, so a long double loses whatever precision double
 * cannot hold.
 */
#include "controls/NVRNumberText.h"

#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace NVRNumberText {

std::optional<long double> ToFloat(const QString &text, QChar decimalSeparator)
{
    QString plain = text;
    // The locale separator becomes '.', which std::from_chars expects, e.g. "1,5" with ',' reads
    // as 1.5.
    plain.replace(decimalSeparator, QLatin1Char('.'));
    // std::from_chars rejects a leading '+', so one is dropped here.
    if (plain.startsWith(QLatin1Char('+')))
        plain.remove(0, 1);
    const QByteArray bytes = plain.toLatin1();
    if (bytes.isEmpty())
        return std::nullopt;
    long double value = 0;
    const char *end = bytes.constData() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value, std::chars_format::general);
    // The whole text must be consumed, so "12abc" fails rather than yielding 12; infinities and
    // NaN also fail.
    if (ec != std::errc() || ptr != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

long double ReadTolerant(const QString &text, const QLocale &locale, long double defaultValue)
{
    QChar separator = locale.decimalPoint().at(0);
    // A '.' is accepted as the separator when the text lacks the locale's own, e.g. "3.25" still
    // reads as 3.25 under a ',' locale.
    if (text.contains(QLatin1Char('.')) && !text.contains(separator))
        separator = QLatin1Char('.');
    QString kept;
    // Keeps only signs, digits, E/e and the chosen separator, so group separators, currency
    // symbols and spaces vanish.
    for (QChar c : text) {
        if (c == QLatin1Char('+') || c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            || c == QLatin1Char('E') || c == QLatin1Char('e') || c == separator)
            kept.append(c);
    }
    // Completes a half-typed number: "5," becomes "5,0" and a lone "-" becomes "-0".
    if (kept.endsWith(QLatin1Char('-')) || kept.endsWith(separator))
        kept.append(QLatin1Char('0'));
    // Anything still malformed, such as "1-2" or "12E", returns defaultValue.
    return ToFloat(kept, separator).value_or(defaultValue);
}

namespace {
void CheckBase(int base)
{
    // 36 is the length of the digit table used by WriteBase.
    if (base < 2 || base > 36)
        throw std::invalid_argument("base outside 2 to 36");
}
} // namespace

qint64 ReadBase(const QString &text, int base)
{
    CheckBase(base);
    // Unsigned arithmetic: an overlong text wraps instead of overflowing.
    quint64 result = 0;
    quint64 weight = 1;
    const QString upper = text.toUpper();
    // Reads right to left, multiplying the weight by the base per digit, e.g. "1F" in base 16
    // gives 15*1 + 1*16 = 31.
    for (qsizetype i = upper.size() - 1; i >= 0; --i) {
        const ushort code = upper.at(i).unicode();
        quint64 digit = 0;
        // The text was upper-cased, so 'a' to 'f' read like 'A' to 'F'.
        if (code >= '0' && code <= '9')
            digit = code - '0';
        else if (code > 64)
            digit = code - 55;
        else
            continue;
        result += digit * weight;
        weight *= static_cast<quint64>(base);
    }
    // Results above the qint64 range come back negative, e.g. sixteen 'F's in base 16 give -1.
    return static_cast<qint64>(result);
}

QString WriteBase(qint64 value, int base)
{
    CheckBase(base);
    static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // A negative value is written as its unsigned bit pattern, e.g. -1 in base 16 gives sixteen
    // 'F's.
    quint64 rest = static_cast<quint64>(value);
    // Zero needs its own case because the loop below would produce an empty string.
    if (rest == 0)
        return QStringLiteral("0");
    QString result;
    // Least significant digit first, prepended each time: 10 in base 2 leaves remainders 0, 1, 0,
    // 1, giving "1010".
    while (rest != 0) {
        result.prepend(QLatin1Char(digits[rest % static_cast<quint64>(base)]));
        rest /= static_cast<quint64>(base);
    }
    return result;
}

QString FixedText(long double value, int decimals, bool thousands, const QLocale &locale)
{
    // A copy, so the caller's locale keeps its number options.
    QLocale copy = locale;
    copy.setNumberOptions(thousands ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return copy.toString(static_cast<double>(value), 'f', decimals);
}

QString ShortestText(long double value, const QLocale &locale)
{
    QLocale copy = locale;
    copy.setNumberOptions(QLocale::OmitGroupSeparator);
    // FloatingPointShortest gives the fewest digits that still read back as the same double, e.g.
    // 0.1 gives "0.1".
    return copy.toString(static_cast<double>(value), 'f', QLocale::FloatingPointShortest);
}

QString FormatScientific(long double value, int digits, const QLocale &locale)
{
    // `digits` counts significant digits, so the precision passed on is one less: 1234.5 with 3
    // prints "1.23E+03".
    if (digits < 1)
        digits = 1;
    // asprintf formats in the C locale whatever the process locale is.
    QString text = QString::asprintf("%.*E", digits - 1, static_cast<double>(value));
    const qsizetype e = text.indexOf(QLatin1Char('E'));
    // Infinity and NaN print without an 'E' and are returned as printed.
    if (e < 0)
        return text;
    QString mantissa = text.left(e);
    mantissa.replace(QLatin1Char('.'), locale.decimalPoint());
    const QChar sign = text.at(e + 1);
    QString exponent = text.mid(e + 2);
    // The exponent is padded to three digits, so the example above ends as "1.23E+003", with the
    // locale separator in the mantissa.
    while (exponent.size() < 3)
        exponent.prepend(QLatin1Char('0'));
    return mantissa + QLatin1Char('E') + sign + exponent;
}

QString FormatPattern(long double value, const QString &pattern, const QLocale &locale)
{
    const QStringList sections = pattern.split(QLatin1Char(';'));
    // split always yields at least one section, so an empty pattern returns an empty string below.
    QString section = sections.first();
    bool writeSign = value < 0;
    // A non-empty second section formats negatives and supplies its own sign text, so no '-' is
    // added.
    if (value < 0 && sections.size() > 1 && !sections.at(1).isEmpty()) {
        section = sections.at(1);
        writeSign = false;
    }
    const auto isPlaceholder = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
    };
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (isPlaceholder(section.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // A section without placeholders is returned as literal text.
    if (first < 0)
        return section;
    const QString before = section.left(first);
    const QString after = section.mid(last + 1);
    const QString body = section.mid(first, last - first + 1);
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? body : body.left(point);
    const QString decimalPart = point < 0 ? QString() : body.mid(point + 1);
    // For "#,##0.00": minInteger 1, at most and at least 2 decimals, grouping on.
    const int minInteger = int(integerPart.count(QLatin1Char('0')));
    const int maxDecimals = int(decimalPart.count(QLatin1Char('0')) + decimalPart.count(QLatin1Char('#')));
    const int minDecimals = int(decimalPart.count(QLatin1Char('0')));
    const bool thousands = integerPart.contains(QLatin1Char(','));

    // The C-locale printf always yields '.' as the split point; for -1234.567 this gives
    // "1234.57".
    const QString fixed = QString::asprintf("%.*f", maxDecimals, std::fabs(static_cast<double>(value)));
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    QString digits = dot < 0 ? fixed : fixed.left(dot);
    QString decimals = dot < 0 ? QString() : fixed.mid(dot + 1);
    // Optional '#' decimals drop trailing zeros down to the '0' count.
    while (decimals.size() > minDecimals && decimals.endsWith(QLatin1Char('0')))
        decimals.chop(1);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // With no '0' before the point, 0.5 under "#.##" gives ".5".
    if (digits == QLatin1String("0") && minInteger == 0)
        digits.clear();
    while (digits.size() < minInteger)
        digits.prepend(QLatin1Char('0'));
    if (thousands) {
        // Inserts a separator every three digits from the right: "1234567" becomes "1,234,567"
        // (shown with ',').
        for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
            digits.insert(i, locale.groupSeparator());
    }
    QString number = digits;
    if (!decimals.isEmpty())
        number += locale.decimalPoint() + decimals;
    const bool allZero = !std::any_of(number.cbegin(), number.cend(), [](QChar c) {
        return c >= QLatin1Char('1') && c <= QLatin1Char('9');
    });
    // No sign when every digit is zero, so -0.001 under "0.00" gives "0.00".
    if (writeSign && !allZero)
        number.prepend(QLatin1Char('-'));
    // The worked example ends as "-1,234.57", with any literal text around the placeholders kept.
    return before + number + after;
}

} // namespace NVRNumberText
