/*
 * Holds a numeric edit's text and its rules, apart from any widget. FEditText is the single stored
 * state. SetEditText is the commit path every setter uses: it strips prefix, suffix and currency
 * symbol, drops characters the display format rejects, expands two-digit years, enforces bounds,
 * formats through FormatDisplay and fires the value-changed event. Value and the As* readers parse
 * FEditText anew on each call, and the Set* writers format a number into text and commit it.
 * FormatDisplay builds FDisplayText and the text colour and then calls ViewChanged, through which
 * the owning widget redraws.
 */
#include "controls/NVRNumEditValue.h"

#include "controls/NVRDecimalRounding.h"
#include "controls/NVRNumberText.h"
#include "platform/Clock.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace {

QChar DecimalSeparator()
{
    // Only the first character of the locale's decimal point is used; every separator test here
    // compares against it.
    return QLocale().decimalPoint().at(0);
}

bool IsSign(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

qint64 TruncToInt64(long double value)
{
    constexpr long double limit = static_cast<long double>(std::numeric_limits<qint64>::max());
    if (!std::isfinite(value))
        return 0;
    // NaN and infinities give 0, values at or beyond the qint64 range saturate, and all others
    // truncate toward zero.
    if (value >= limit)
        return std::numeric_limits<qint64>::max();
    if (value <= -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(std::trunc(value));
}

// Where the locale's negative amounts put their sign: before the number (also for the
// parenthesis patterns) or after it.
bool CurrencySignFirst()
{
    // -1 is formatted with "X" as the symbol and no decimals, so only the sign pattern remains.
    // "-X1" leaves "-1" and "(X1)" leaves "(1)", both sign first, while "1 X-" leaves "1-", sign
    // after.
    QString pattern = QLocale().toCurrencyString(-1.0, QStringLiteral("X"), 0);
    pattern.remove(QLatin1Char('X'));
    pattern = pattern.simplified().remove(QLatin1Char(' '));
    return !pattern.endsWith(QLatin1Char('-'));
}

// The formats that may show an empty field for zero and the formats whose value goes
// through the rounding event before it is shown.
bool ZeroEmptyApplies(TNVRDisplayFormat f)
{
    switch (f) {
    case dfBinary: case dfCurrency: case dfCustom: case dfFloat: case dfFloatGeneral:
    case dfInteger: case dfOctal: case dfPercent: case dfScientific: case dfYear:
    case dfDecimal: case dfFloatFixed:
        return true;
    default:
        return false;
    }
}

bool RoundedBeforeDisplay(TNVRDisplayFormat f)
{
    return f == dfCustom || f == dfFloat || f == dfFloatGeneral || f == dfPercent || f == dfScientific
           || f == dfFloatFixed;
}

bool ColoursApply(TNVRDisplayFormat f)
{
    // The ranges take every format declared between the named ones.
    return f == dfBinary || (f >= dfCurrency && f <= dfInteger) || (f >= dfOctal && f <= dfDecimal)
           || f == dfFloatFixed;
}

// dfDecimal reads its value with these decimals too, so it takes them as well.
bool DecimalsApply(TNVRDisplayFormat f)
{
    return (f >= dfCurrency && f <= dfFloatGeneral) || f == dfPercent || f == dfScientific || f == dfDecimal
           || f == dfFloatFixed;
}

// 0 decimals in the general and scientific forms means their usual 15 digits.
int SignificantDigits(int decimals)
{
    return decimals > 0 ? decimals : 15;
}

// Two-digit years fall in the hundred years that start this many years before today.
constexpr int TwoDigitYearWindow = 50;

} // namespace

TNVRNumEditValue::TNVRNumEditValue(QObject *sender)
    : FSender(sender)
{
}

// ---------------------------------------------------------------- texts

QString TNVRNumEditValue::Strip(const QString &displayedText) const
{
    // The suffix, then the prefix, then the locale currency symbol at either end are each removed
    // at most once; with the suffix " kg", "12.5 kg" becomes "12.5".
    QString text = displayedText;
    if (!FDisplaySuffix.isEmpty() && text.endsWith(FDisplaySuffix))
        text.chop(FDisplaySuffix.size());
    if (!FDisplayPrefix.isEmpty() && text.startsWith(FDisplayPrefix))
        text.remove(0, FDisplayPrefix.size());
    const QString symbol = QLocale().currencySymbol();
    if (!symbol.isEmpty()) {
        if (text.endsWith(symbol))
            text.chop(symbol.size());
        if (text.startsWith(symbol))
            text.remove(0, symbol.size());
    }
    return text;
}

bool TNVRNumEditValue::IsValidChar(const QString &text, QChar &key, int position, int selectionStart,
                                   int selectionLength) const
{
    const QChar separator = DecimalSeparator();
    if (FLastKeyKeypadDecimal && FForceDecimalSeparatorInput)
        key = separator;
    // Duplicate checks use the text without the selection, since typing replaces it, so a selected
    // separator can be overtyped with a new one.
    const QString unselected = selectionLength > 0 ? QString(text).remove(selectionStart, selectionLength) : text;
    const auto isCheck = [this](QChar c) { return FCheckChars.contains(c); };
    // The integer rule accepts a check character, or a sign at the start when the text has no sign
    // yet or something is selected.
    const auto integerRule = [&]() {
        if (isCheck(key))
            return true;
        return IsSign(key) && position == 1
               && (selectionLength > 0 || !(text.contains(QLatin1Char('+')) || text.contains(QLatin1Char('-'))));
    };

    switch (FDisplayFormat) {
    case dfAlphabetic:
        return key.isLetter();
    case dfAlphaNumeric:
        return key.isLetterOrNumber();
    case dfInteger:
        return integerRule();
    case dfFloat:
    case dfFloatGeneral:
    case dfPercent:
    case dfDecimal:
    case dfFloatFixed:
        if (key == separator)
            return !unselected.contains(separator);
        return integerRule();
    case dfCurrency: {
        if (key == separator)
            return !unselected.contains(separator);
        if (key == QLatin1Char('+'))
            return position == 1 && !unselected.contains(QLatin1Char('+'));
        // '(' counts as a minus, and only one minus may be in the unselected text.
        if (key == QLatin1Char('-') || key == QLatin1Char('(')) {
            if (unselected.contains(QLatin1Char('-')))
                return false;
            // In sign-first locales the key becomes '-' and must go at the start; otherwise only
            // '-' itself is taken, and only at the very end.
            if (CurrencySignFirst()) {
                key = QLatin1Char('-');
                return position == 1;
            }
            return key == QLatin1Char('-') && position == text.size() + 1;
        }
        return isCheck(key);
    }
    case dfScientific: {
        const qsizetype exponent = [&] {
            const qsizetype upper = text.indexOf(QLatin1Char('E'));
            return upper >= 0 ? upper : text.indexOf(QLatin1Char('e'));
        }();
        // An exponent letter cannot come first and appears only once.
        if (key == QLatin1Char('E') || key == QLatin1Char('e'))
            return position != 1 && !unselected.contains(QLatin1Char('E')) && !unselected.contains(QLatin1Char('e'));
        // The separator belongs to the mantissa, so it must come before any exponent letter.
        if (key == separator)
            return !unselected.contains(separator) && (exponent < 0 || position <= exponent);
        if (IsSign(key)) {
            if (position == 1)
                return true;
            // A sign past the start needs the exponent letter right before the insert point: in
            // "1.5E", position 5 looks at text[3], which is 'E', so '-' is allowed.
            const QChar before = position >= 2 && position - 2 < text.size() ? text.at(position - 2) : QChar();
            return before == QLatin1Char('E') || before == QLatin1Char('e');
        }
        return isCheck(key);
    }
    case dfCustom: {
        // accept starts true, so with no handler a custom format takes every key.
        bool accept = true;
        if (FOnCustomValidate)
            FOnCustomValidate(FSender, key, text, position, accept);
        return accept;
    }
    case dfIdentifier:
        if (position == 1)
            return key.isLetter() || key == QLatin1Char('_');
        return isCheck(key);
    case dfNonCheckChars:
        return !isCheck(key);
    case dfNone:
        return true;
    case dfBcd:
        return false;
    default:
        return isCheck(key);
    }
}

QString TNVRNumEditValue::MakeValid(const QString &text) const
{
    QString result;
    for (QChar c : text) {
        // Each character is checked as if typed at the end of what was kept, with no selection,
        // and rejected ones are dropped: "1.2.3" keeps only its first separator. IsValidChar may
        // rewrite the character, such as '(' into '-'.
        QChar key = c;
        if (IsValidChar(result, key, int(result.size()) + 1))
            result.append(key);
    }
    return result;
}

void TNVRNumEditValue::SetEditText(const QString &text)
{
    // Stripping comes before validation, so symbols added by the display are not judged as typed
    // characters.
    FEditText = MakeValid(Strip(text));
    if (FDisplayFormat == dfYear)
        ExpandYear();
    if (NVRNumFormat::IsNumeric(FDisplayFormat)) {
        // Max is enforced before min, and each clamp commits again through SetValue.
        EnforceMaxValue();
        EnforceMinValue();
    }
    FormatDisplay();
    NotifyValueChanged();
}

void TNVRNumEditValue::SetTypedText(const QString &displayedText)
{
    // Nothing is validated or formatted while typing; the text is only recorded until the next
    // commit.
    FEditText = Strip(displayedText);
}

void TNVRNumEditValue::ExpandYear()
{
    const int windowStart = Clock::Now().date().year() - TwoDigitYearWindow;
    // Bounds up to 2050, or a length limit of 1 to 3, leave short numbers as they are.
    if (FHasMaxValue && FMaxValue <= TwoDigitYearWindow + 2000)
        return;
    if (FMaxLength != 0 && FMaxLength <= 3)
        return;
    if (FEditText.isEmpty() || FEditText.size() > 2)
        return;
    bool ok = false;
    const int twoDigits = FEditText.toInt(&ok);
    if (!ok)
        return;
    // The year is the century of the window start plus the two digits, moved up a century if it
    // falls before the window. With windowStart 1974, "80" gives 1980, and "05" gives 1905 and
    // then 2005.
    int year = windowStart - windowStart % 100 + twoDigits;
    if (year < windowStart)
        year += 100;
    FEditText = QString::number(year);
}

void TNVRNumEditValue::EnforceMaxValue()
{
    if (!FHasMaxValue || FEnforcingMinMaxValue)
        return;
    const long double value = Value();
    // A NaN value counts as out of range and is replaced by the bound.
    if (std::isnan(value) || value > FMaxValue) {
        // SetValue commits through SetEditText, which calls both enforce methods again; the flag
        // stops that recursion.
        FEnforcingMinMaxValue = true;
        SetValue(FMaxValue);
        FEnforcingMinMaxValue = false;
    }
}

void TNVRNumEditValue::EnforceMinValue()
{
    if (!FHasMinValue || FEnforcingMinMaxValue)
        return;
    const long double value = Value();
    if (std::isnan(value) || value < FMinValue) {
        FEnforcingMinMaxValue = true;
        SetValue(FMinValue);
        FEnforcingMinMaxValue = false;
    }
}

void TNVRNumEditValue::NotifyValueChanged()
{
    // The event fires only when the text differs from EnterText, the previous commit's text, so
    // recommitting the same text is silent. EnterText is updated either way.
    if (FOnValueChanged && FEnterText != FEditText) {
        FEnterText = FEditText;
        FOnValueChanged(FSender);
    }
    FEnterText = FEditText;
}

long double TNVRNumEditValue::RoundForDisplay(long double value) const
{
    // The rounding event receives the value and the decimals, and what value holds afterwards is
    // formatted; FEditText itself is not changed.
    if (RoundedBeforeDisplay(FDisplayFormat) && FOnDecimalRounding)
        FOnDecimalRounding(FSender, value, FDecimalPlaces);
    return value;
}

QString TNVRNumEditValue::FormattedText() const
{
    const QLocale locale;
    switch (FDisplayFormat) {
    case dfCurrency:
        // An empty symbol lets Qt use the locale's currency symbol, which Strip removes again on
        // commit.
        return locale.toCurrencyString(static_cast<double>(AsCurrency().ToFloat()), QString(), FDecimalPlaces);
    case dfCustom:
        return NVRNumberText::FormatPattern(RoundForDisplay(Value()), FCustomFormat, locale);
    case dfFloat:
        return NVRNumberText::FixedText(RoundForDisplay(Value()), FDecimalPlaces, true, locale);
    case dfFloatGeneral: {
        QLocale copy = locale;
        copy.setNumberOptions(QLocale::OmitGroupSeparator);
        return copy.toString(static_cast<double>(RoundForDisplay(Value())), 'g', SignificantDigits(FDecimalPlaces));
    }
    case dfPercent:
        return NVRNumberText::FixedText(RoundForDisplay(Value()), FDecimalPlaces, true, locale) + QLatin1Char('%');
    case dfScientific:
        return NVRNumberText::FormatScientific(RoundForDisplay(Value()), SignificantDigits(FDecimalPlaces), locale);
    case dfInteger:
        // The integer display comes from AsInteger, so text that is not a plain whole number shows
        // as 0.
        return QString::number(AsInteger());
    case dfFloatFixed:
        return NVRNumberText::FixedText(RoundForDisplay(Value()), FDecimalPlaces, false, locale);
    default:
        // All other formats show the committed edit text unchanged.
        return FEditText;
    }
}

void TNVRNumEditValue::FormatDisplay()
{
    // An empty field with AllowEmpty, and a zero value where ZeroEmpty applies, both show nothing.
    if (FAllowEmpty && FEditText.isEmpty())
        ShowDisplay(QString());
    else if (FZeroEmpty && ZeroEmptyApplies(FDisplayFormat) && Value() == 0)
        ShowDisplay(QString());
    else
        ShowDisplay(FormattedText());
}

void TNVRNumEditValue::ShowDisplay(const QString &formatted)
{
    QString text = formatted;
    const QChar separator = DecimalSeparator();
    // Trailing zeros after the last separator are cut, and the separator goes with them if no
    // digit is left: "12.500" becomes "12.5", "3.000" becomes "3" and "1.20E+03" becomes
    // "1.2E+03".
    const qsizetype point = text.lastIndexOf(separator);
    if (FTrimDecimals && point >= 0) {
        qsizetype end = point + 1;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
        // Only the digits right after the separator: an exponent or a symbol stays.
        qsizetype cut = end;
        while (cut > point + 1 && text.at(cut - 1) == QLatin1Char('0'))
            --cut;
        if (cut == point + 1)
            cut = point;
        text.remove(cut, end - cut);
    }
    // Prefix and suffix are added after trimming, so their characters are never cut.
    FDisplayText = FDisplayPrefix + text + FDisplaySuffix;
    UpdateColor();
    // ViewChanged fires on every redisplay, whether or not anything changed.
    if (ViewChanged)
        ViewChanged();
}

void TNVRNumEditValue::UpdateColor()
{
    FTextColor = TTextColor::Standard;
    // Without critical points, or in a format outside ColoursApply, the colour stays standard.
    if (FCriticalPoints.CheckPoints == cpNone || !ColoursApply(FDisplayFormat))
        return;
    const long double value = Value();
    // An excluded endpoint counts as outside: with MaxValue 100 not included, 100 itself is above.
    const bool above = value > FCriticalPoints.MaxValue
                       || (!FCriticalPoints.MaxValueIncluded && value == FCriticalPoints.MaxValue);
    const bool below = value < FCriticalPoints.MinValue
                       || (!FCriticalPoints.MinValueIncluded && value == FCriticalPoints.MinValue);
    switch (FCriticalPoints.CheckPoints) {
    case cpMinValue:
        if (below)
            FTextColor = TTextColor::Below;
        break;
    case cpMaxValue:
        if (above)
            FTextColor = TTextColor::Above;
        break;
    case cpBoth:
        // In cpBoth, above is tested first.
        if (above)
            FTextColor = TTextColor::Above;
        else if (below)
            FTextColor = TTextColor::Below;
        break;
    case cpNone:
        break;
    }
}

// ---------------------------------------------------------------- value

long double TNVRNumEditValue::ReadValue(const QString &text, TNVRDisplayFormat format) const
{
    const QLocale locale;
    if (const int base = NVRNumFormat::BaseOf(format))
        return static_cast<long double>(NVRNumberText::ReadBase(text, base));
    switch (format) {
    case dfCurrency: {
        QString kept;
        for (QChar c : text) {
            // Only signs, digits and the separator are kept, so the symbol and group separators
            // drop out: "$1,234.50" with '.' as separator reads "1234.50".
            if (IsSign(c) || c.isDigit() || c == DecimalSeparator())
                kept.append(c);
        }
        // An amount the parser cannot take reads as zero.
        const auto value = NVRNumberText::ToFloat(kept, DecimalSeparator());
        // The amount passes through TNVRCurrency and back, so it takes that type's precision.
        return value ? TNVRCurrency::FromFloat(*value).ToFloat() : 0;
    }
    case dfCustom:
        if (FOnCustomGetValue) {
            long double value = 0;
            FOnCustomGetValue(FSender, text, value);
            return value;
        }
        // Custom without a get-value handler falls through to the rounded read below.
        break;
    case dfScientific:
        // Scientific values are not rounded to the decimals.
        return NVRNumberText::ReadTolerant(text, locale);
    default:
        break;
    }
    // Other formats are read tolerantly, narrowed to double and rounded to FDecimalPlaces by the
    // installed routine; at 2 decimals "0.135" reads as 0.14 under DecimalRound.
    return NVRDecimalRounding::RoundTo(static_cast<double>(NVRNumberText::ReadTolerant(text, locale)), FDecimalPlaces);
}

long double TNVRNumEditValue::Value() const
{
    // The value is parsed anew on each call; nothing is cached.
    return ReadValue(FEditText, FDisplayFormat);
}

long double TNVRNumEditValue::LimitToBounds(long double value) const
{
    if (FHasMaxValue && value > FMaxValue)
        value = FMaxValue;
    if (FHasMinValue && value < FMinValue)
        value = FMinValue;
    return value;
}

void TNVRNumEditValue::SetValue(long double value)
{
    if (FDisplayFormat == dfBcd)
        return;
    const QLocale locale;
    const int base = NVRNumFormat::BaseOf(FDisplayFormat);
    if (base != 0) {
        // Base formats truncate to a whole number and skip LimitToBounds.
        SetEditText(NVRNumberText::WriteBase(TruncToInt64(value), base));
        return;
    }
    if (!NVRNumFormat::IsTextFormat(FDisplayFormat))
        value = LimitToBounds(value);
    QString text;
    switch (FDisplayFormat) {
    case dfCurrency:
        text = locale.toCurrencyString(static_cast<double>(value), QString(), FDecimalPlaces);
        break;
    case dfCustom:
        text = NVRNumberText::FormatPattern(value, FCustomFormat, locale);
        break;
    case dfFloat:
    case dfPercent:
        text = NVRNumberText::FixedText(value, FDecimalPlaces, true, locale);
        break;
    case dfFloatGeneral:
        text = locale.toString(static_cast<double>(value), 'g', SignificantDigits(FDecimalPlaces));
        break;
    case dfInteger:
    case dfYear: {
        qint64 whole = TruncToInt64(value);
        // Integer and year are clamped again against the truncated bounds: with MaxValue 9.7 in
        // force, 12.9 is written as 9.
        if (FHasMaxValue && whole > TruncToInt64(FMaxValue))
            whole = TruncToInt64(FMaxValue);
        if (FHasMinValue && whole < TruncToInt64(FMinValue))
            whole = TruncToInt64(FMinValue);
        text = QString::number(whole);
        break;
    }
    case dfScientific:
        // Scientific always gets 15 significant digits here, whatever FDecimalPlaces is.
        text = NVRNumberText::FormatScientific(value, 15, locale);
        break;
    case dfFloatFixed:
        text = NVRNumberText::FixedText(value, FDecimalPlaces, false, locale);
        break;
    default:
        text = NVRNumberText::ShortestText(value, locale);
        break;
    }
    // The built text is committed like typed text, so Strip and MakeValid apply to it too.
    SetEditText(text);
}

qint64 TNVRNumEditValue::AsInteger() const
{
    if (const int base = NVRNumFormat::BaseOf(FDisplayFormat))
        return NVRNumberText::ReadBase(FEditText, base);
    bool ok = false;
    // Outside the bases, anything other than a plain whole number, such as "12.5", yields 0.
    const qint64 value = FEditText.toLongLong(&ok);
    return ok ? value : 0;
}

void TNVRNumEditValue::SetAsInteger(qint64 value)
{
    // Formats declared after dfBcd ignore this setter.
    if (FDisplayFormat > dfBcd)
        return;
    if (const int base = NVRNumFormat::BaseOf(FDisplayFormat)) {
        SetEditText(NVRNumberText::WriteBase(value, base));
        return;
    }
    switch (FDisplayFormat) {
    case dfCurrency: case dfFloat: case dfFloatGeneral: case dfInteger: case dfPercent:
    case dfScientific: case dfYear: case dfDecimal: case dfFloatFixed: {
        const long double limited = LimitToBounds(static_cast<long double>(value));
        // A fractional bound can replace the integer: with MaxValue 9.5 in force, 12 becomes "9.5"
        // through ShortestText.
        if (limited == std::trunc(limited))
            SetEditText(QString::number(TruncToInt64(limited)));
        else
            SetEditText(NVRNumberText::ShortestText(limited, QLocale()));
        return;
    }
    default:
        SetEditText(QString::number(value));
    }
}

TNVRCurrency TNVRNumEditValue::AsCurrency() const
{
    if (const int base = NVRNumFormat::BaseOf(FDisplayFormat))
        return TNVRCurrency::FromFloat(static_cast<long double>(NVRNumberText::ReadBase(FEditText, base)));
    // Non-base formats are read with the currency rules, whatever the display format.
    return TNVRCurrency::FromFloat(ReadValue(FEditText, dfCurrency));
}

void TNVRNumEditValue::SetAsCurrency(TNVRCurrency value)
{
    if (const int base = NVRNumFormat::BaseOf(FDisplayFormat)) {
        SetEditText(NVRNumberText::WriteBase(value.Units / 10000, base));
        return;
    }
    long double amount = value.ToFloat();
    if (NVRNumFormat::IsNumeric(FDisplayFormat))
        amount = LimitToBounds(amount);
    // The clamped amount goes through TNVRCurrency again before it is written.
    SetEditText(NVRNumberText::ShortestText(TNVRCurrency::FromFloat(amount).ToFloat(), QLocale()));
}

bool TNVRNumEditValue::IsValid() const
{
    const long double value = Value();
    const TNVRCriticalPoints &p = FCriticalPoints;
    // Validity uses the critical points, not the Has*Value bounds, and an excluded endpoint fails:
    // with MinValue 0 not included, 0 fails cpMinValue.
    const bool aboveMin = value > p.MinValue || (p.MinValueIncluded && value == p.MinValue);
    const bool belowMax = value < p.MaxValue || (p.MaxValueIncluded && value == p.MaxValue);
    bool valid = true;
    switch (p.CheckPoints) {
    case cpMinValue:
        valid = aboveMin;
        break;
    case cpMaxValue:
        valid = belowMax;
        break;
    case cpBoth:
        valid = aboveMin && belowMax;
        break;
    case cpNone:
        break;
    }
    // The handler can overturn the result.
    if (FOnIsValid)
        FOnIsValid(FSender, valid);
    return valid;
}

void TNVRNumEditValue::Clear()
{
    // Integer-like formats get "0" through SetAsInteger, float-like ones a formatted zero through
    // SetValue, and all others an empty text.
    switch (FDisplayFormat) {
    case dfBinary: case dfHex: case dfInteger: case dfOctal: case dfYear:
        SetAsInteger(0);
        break;
    case dfCurrency: case dfFloat: case dfFloatGeneral: case dfPercent: case dfScientific:
    case dfDecimal: case dfFloatFixed:
        SetValue(0);
        break;
    default:
        SetEditText(QString());
    }
}

void TNVRNumEditValue::Assign(const TNVRNumEditValue &source)
{
    FCriticalPoints = source.FCriticalPoints;
    // The format is set first, which converts this object's own text. The source's edit text is
    // never copied; the final SetEditText recommits the current text under the copied settings.
    SetDisplayFormat(source.FDisplayFormat);
    FCustomFormat = source.FCustomFormat;
    FDecimalPlaces = source.FDecimalPlaces;
    FMaxValue = source.FMaxValue;
    FMinValue = source.FMinValue;
    FHasMaxValue = source.FHasMaxValue;
    FHasMinValue = source.FHasMinValue;
    FZeroEmpty = source.FZeroEmpty;
    FAllowEmpty = source.FAllowEmpty;
    SetEditText(FEditText);
}

// ---------------------------------------------------------------- keys

void TNVRNumEditValue::StepUp()
{
    const long double value = Value();
    if (FDisplayFormat == dfInteger) {
        // The stored bound counts here even when it is not in force; 0 means none.
        const long double limit = FMaxValue == 0 ? 2147483647.0L : FMaxValue;
        // The value is truncated before 1 is added, so 3.7 steps to 4.
        if (value + 1 <= limit)
            SetValue(std::trunc(value) + 1);
        return;
    }
    // Outside dfInteger, '+' adds nothing; it makes the value positive (-3.5 becomes 3.5), and it
    // is refused once the magnitude reaches a nonzero FMaxValue.
    if (FMaxValue != 0 && std::fabs(value) >= FMaxValue)
        return;
    SetValue(std::fabs(value));
}

void TNVRNumEditValue::StepDown()
{
    const long double value = Value();
    if (FDisplayFormat == dfInteger) {
        // A step below FMinValue is refused; with FMinValue 0, a value of 0 cannot step to -1.
        if (!(FMinValue > value - 1))
            SetValue(std::trunc(value) - 1);
        return;
    }
    // '-' makes the value negative, and it is refused when a nonzero FMinValue is at or above the
    // result: with FMinValue -10, 12 would become -12, so nothing changes.
    if (FMinValue != 0 && FMinValue >= -std::fabs(value))
        return;
    SetValue(-std::fabs(value));
}

void TNVRNumEditValue::ForcePositive()
{
    SetValue(std::fabs(Value()));
}

void TNVRNumEditValue::ForceNegative()
{
    SetValue(-std::fabs(Value()));
}

// ---------------------------------------------------------------- properties

void TNVRNumEditValue::RecalcCheckChars()
{
    // The current set is passed along with the format.
    FCheckChars = NVRNumFormat::CheckCharsFor(FDisplayFormat, FCheckChars, QLocale());
}

void TNVRNumEditValue::SetDisplayFormat(TNVRDisplayFormat format)
{
    const TNVRDisplayFormat old = FDisplayFormat;
    if (old == format)
        return;
    // Read the value the old way before the characters of the new format apply.
    const int oldBase = NVRNumFormat::BaseOf(old);
    // All three readings of the old text are taken before the switch, since afterwards the text
    // would be read by the new format's rules.
    const qint64 baseValue = oldBase != 0 ? NVRNumberText::ReadBase(FEditText, oldBase) : 0;
    bool decimalOk = false;
    const qint64 decimalValue = FEditText.toLongLong(&decimalOk);
    const long double tolerantValue = NVRNumberText::ReadTolerant(FEditText, QLocale());

    FDisplayFormat = format;
    RecalcCheckChars();
    if (FAutoAlignment)
        FAlignment = NVRNumFormat::AlignmentFor(format, FAlignment);
    // Currency with no decimals gets two.
    if (format == dfCurrency && FDecimalPlaces == 0)
        FDecimalPlaces = 2;
    // dfYear limits the length to 4, and leaving dfYear lifts the limit.
    if (format == dfYear)
        FMaxLength = 4;
    else if (old == dfYear)
        FMaxLength = 0;

    const auto in = [](TNVRDisplayFormat f, std::initializer_list<TNVRDisplayFormat> list) {
        return std::find(list.begin(), list.end(), f) != list.end();
    };
    const bool toBase = NVRNumFormat::BaseOf(format) != 0;
    // A base format moves to a numeric one through its integer value. Integer or year moves to a
    // base through its decimal reading, or 0 if that fails, and the float-like formats move to a
    // base through SetValue, which truncates. Any other pair recommits the text, and MakeValid
    // drops what the new format refuses.
    if (old == dfBinary && NVRNumFormat::IsNumeric(format))
        SetAsInteger(baseValue);
    else if (old == dfHex && in(format, {dfBinary, dfCurrency, dfFloat, dfFloatGeneral, dfInteger, dfOctal, dfPercent,
                                         dfScientific, dfYear, dfDecimal, dfFloatFixed}))
        SetAsInteger(baseValue);
    else if (old == dfOctal && in(format, {dfBinary, dfCurrency, dfFloat, dfFloatGeneral, dfHex, dfInteger, dfPercent,
                                           dfScientific, dfYear, dfDecimal, dfFloatFixed}))
        SetAsInteger(baseValue);
    else if ((old == dfInteger || old == dfYear) && toBase)
        SetAsInteger(decimalOk ? decimalValue : 0);
    else if (in(old, {dfCurrency, dfFloat, dfFloatGeneral, dfPercent, dfDecimal, dfFloatFixed}) && toBase)
        SetValue(tolerantValue);
    else
        SetEditText(FEditText);
}

void TNVRNumEditValue::SetDecimalPlaces(int decimals)
{
    // Formats without decimals and negative counts are ignored.
    if (!DecimalsApply(FDisplayFormat) || decimals < 0)
        return;
    FDecimalPlaces = decimals;
    SetEditText(FEditText);
}

void TNVRNumEditValue::SetCheckChars(const QString &chars)
{
    // Check characters can be set only in dfCheckChars, dfNonCheckChars and dfNone.
    if ((FDisplayFormat != dfCheckChars && FDisplayFormat != dfNonCheckChars && FDisplayFormat != dfNone)
        || chars == FCheckChars)
        return;
    FCheckChars = chars;
    SetEditText(FEditText);
}

void TNVRNumEditValue::SetHasMaxValue(bool has)
{
    if (has == FHasMaxValue)
        return;
    FHasMaxValue = has;
    // Turning a bound on enforces it at once; turning it off leaves the value as it is.
    EnforceMaxValue();
}

void TNVRNumEditValue::SetHasMinValue(bool has)
{
    if (has == FHasMinValue)
        return;
    FHasMinValue = has;
    EnforceMinValue();
}

void TNVRNumEditValue::SetMaxValue(long double value)
{
    if (value == FMaxValue)
        return;
    FMaxValue = value;
    // The minimum follows the maximum down so that min stays at or below max; only the maximum is
    // enforced here.
    if (FMinValue > value)
        FMinValue = value;
    EnforceMaxValue();
}

void TNVRNumEditValue::SetMinValue(long double value)
{
    if (value == FMinValue)
        return;
    FMinValue = value;
    // The maximum follows the minimum up; only the minimum is enforced here.
    if (FMaxValue < value)
        FMaxValue = value;
    EnforceMinValue();
}

void TNVRNumEditValue::SetZeroEmpty(bool zeroEmpty)
{
    if (zeroEmpty == FZeroEmpty)
        return;
    FZeroEmpty = zeroEmpty;
    SetEditText(FEditText);
}

void TNVRNumEditValue::SetAllowEmpty(bool allowEmpty)
{
    // Only the display is redone; the edit text stays and no change event fires.
    FAllowEmpty = allowEmpty;
    FormatDisplay();
}

void TNVRNumEditValue::SetTrimDecimals(bool trim)
{
    if (trim == FTrimDecimals)
        return;
    FTrimDecimals = trim;
    SetEditText(FEditText);
}

void TNVRNumEditValue::SetDisplayPrefix(const QString &prefix)
{
    FDisplayPrefix = prefix;
    // Prefix, suffix and custom pattern affect only the display, so there is no commit or change
    // event.
    FormatDisplay();
}

void TNVRNumEditValue::SetDisplaySuffix(const QString &suffix)
{
    FDisplaySuffix = suffix;
    FormatDisplay();
}

void TNVRNumEditValue::SetCustomFormat(const QString &format)
{
    FCustomFormat = format;
    FormatDisplay();
}

void TNVRNumEditValue::SetCriticalPoints(const TNVRCriticalPoints &points)
{
    if (points == FCriticalPoints)
        return;
    FCriticalPoints = points;
    // Colour and view are refreshed without reformatting the text.
    UpdateColor();
    if (ViewChanged)
        ViewChanged();
}
