/*
 * Maps each display format to the characters it accepts, its default alignment and its family
 * (numeric, text, or a positional base), using stateless switch functions. The locale is consulted
 * only for its decimal separator.
 */
#include "controls/NVRNumFormat.h"

#include <QLocale>

namespace NVRNumFormat {

namespace {
const QString Digits = QStringLiteral("0123456789");
const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
} // namespace

QString CheckCharsFor(TNVRDisplayFormat format, const QString &current, const QLocale &locale)
{
    // Only the float-like formats and dfScientific use the separator, e.g. a German locale gives
    // dfFloat the check characters "0123456789,".
    const QString separator = locale.decimalPoint();
    switch (format) {
    case dfAlphabetic:
        return Letters;
    case dfAlphaNumeric:
        return Letters + Digits;
    case dfBinary:
        return QStringLiteral("01");
    case dfCurrency:
    case dfFloat:
    case dfFloatGeneral:
    case dfPercent:
    case dfDecimal:
    case dfFloatFixed:
        return Digits + separator;
    case dfHex:
        return QStringLiteral("0123456789ABCDEFabcdef");
    case dfInteger:
    case dfYear:
        return Digits;
    case dfOctal:
        return QStringLiteral("01234567");
    case dfScientific:
        return QStringLiteral("0123456789Ee") + separator;
    case dfIdentifier:
        return Letters + Digits + QStringLiteral("_");
    // These formats restrict no characters, so they get an empty set.
    case dfCustom:
    case dfNone:
        return QString();
    // Formats whose characters are chosen by the user keep the caller's set unchanged.
    case dfCheckChars:
    case dfNonCheckChars:
    case dfBcd:
        return current;
    }
    // Reached only for a value outside the enumerators; it keeps the current set.
    return current;
}

Qt::Alignment AlignmentFor(TNVRDisplayFormat format, Qt::Alignment current)
{
    switch (format) {
    case dfAlphabetic:
    case dfAlphaNumeric:
    case dfCheckChars:
    case dfCustom:
    case dfNonCheckChars:
    case dfNone:
    case dfIdentifier:
        return Qt::AlignLeft | Qt::AlignVCenter;
    // dfBcd is the one format that keeps whatever alignment is already set.
    case dfBcd:
        return current;
    // Every numeric format, and any value not listed above, aligns right.
    default:
        return Qt::AlignRight | Qt::AlignVCenter;
    }
}

bool IsNumeric(TNVRDisplayFormat format)
{
    switch (format) {
    case dfBinary:
    case dfCurrency:
    case dfFloat:
    case dfFloatGeneral:
    case dfHex:
    case dfInteger:
    case dfOctal:
    case dfPercent:
    case dfScientific:
    case dfYear:
    case dfDecimal:
    case dfFloatFixed:
        return true;
    default:
        return false;
    }
}

// The 0 for non-positional formats is not a usable base: ReadBase and WriteBase in NVRNumberText
// throw std::invalid_argument for it.
int BaseOf(TNVRDisplayFormat format)
{
    switch (format) {
    case dfBinary:
        return 2;
    case dfHex:
        return 16;
    case dfOctal:
        return 8;
    default:
        return 0;
    }
}

// dfCustom and dfBcd are in neither this list nor IsNumeric, so callers must handle them
// separately.
bool IsTextFormat(TNVRDisplayFormat format)
{
    switch (format) {
    case dfAlphabetic:
    case dfAlphaNumeric:
    case dfCheckChars:
    case dfNonCheckChars:
    case dfNone:
    case dfIdentifier:
        return true;
    default:
        return false;
    }
}

} // namespace NVRNumFormat
