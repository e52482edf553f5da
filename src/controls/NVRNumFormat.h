#pragma once

#include <QColor>
#include <QString>
#include <Qt>

class QLocale;

// Display formats of the numeric edit, in their fixed order (stored numbers depend on it).
enum TNVRDisplayFormat {
    dfAlphabetic,
    dfAlphaNumeric,
    dfBinary,
    dfCheckChars,
    dfCurrency,
    dfCustom,
    dfFloat,
    dfFloatGeneral,
    dfHex,
    dfInteger,
    dfNonCheckChars,
    dfNone,
    dfOctal,
    dfPercent,
    dfScientific,
    dfYear,
    dfDecimal,
    dfIdentifier,
    dfFloatFixed,
    dfBcd
};

enum TNVRCheckPoints { cpNone, cpMinValue, cpMaxValue, cpBoth };

// Optional colour marking of a value beyond two critical points (independent of the
// edit's own bounds).
struct TNVRCriticalPoints
{
    TNVRCheckPoints CheckPoints = cpNone;
    long double MinValue = 0;
    long double MaxValue = 0;
    bool MinValueIncluded = true;
    bool MaxValueIncluded = true;
    QColor ColorBelow = Qt::red;
    QColor ColorAbove = Qt::blue;

    bool operator==(const TNVRCriticalPoints &) const = default;
};

// What each format is: its check characters, alignment and family.
namespace NVRNumFormat {

// The characters a format allows; formats whose characters the user sets return `current`.
QString CheckCharsFor(TNVRDisplayFormat format, const QString &current, const QLocale &locale);
// Left or right; dfBcd keeps `current`.
Qt::Alignment AlignmentFor(TNVRDisplayFormat format, Qt::Alignment current);
// The formats that hold a number: binary, currency, float, general, hex, integer, octal,
// percent, scientific, year, decimal, fixed.
bool IsNumeric(TNVRDisplayFormat format);
// Binary, hexadecimal, octal: their base, or 0.
int BaseOf(TNVRDisplayFormat format);
// The formats whose value is shown as text by the user, not a number.
bool IsTextFormat(TNVRDisplayFormat format);

} // namespace NVRNumFormat
