/*
 * A pocket-calculator state machine driven by button captions. FEntry holds the shown number as
 * text, always with '.'; FAccumulator and FPendingOp hold the left operand and the operator;
 * FNewEntry means the next digit starts a new number. Operators chain without precedence. A
 * failure such as division by zero, the square root of a negative number or a non-finite result
 * goes through Fail, and after that only "C" is accepted.
 */
#include "controls/NVRCalculator.h"

#include "controls/NVRNumberText.h"

#include <QLocale>

#include <cmath>

const QString TNVRCalculator::Backspace = QStringLiteral("←");
const QString TNVRCalculator::PlusMinus = QStringLiteral("±");

namespace {
// Long enough for any double; keeps a stuck key from growing the entry without end.
constexpr int MaxEntryLength = 20;
}

void TNVRCalculator::Reset(long double value)
{
    FError = false;
    FPendingOp = QChar();
    FAccumulator = 0;
    SetEntry(value);
    FNewEntry = true;
}

long double TNVRCalculator::Entry() const
{
    // Text that does not parse counts as 0.
    return NVRNumberText::ToFloat(FEntry, QLatin1Char('.')).value_or(0);
}

void TNVRCalculator::SetEntry(long double value)
{
    if (!std::isfinite(value)) {
        Fail();
        return;
    }
    // The number is written with 15 significant digits in 'g' form, so 1/3 shows
    // "0.333333333333333". Large values take exponent form, such as "1e+20", which is why the
    // separator key checks for 'e'.
    FEntry = QString::number(static_cast<double>(value), 'g', 15);
}

void TNVRCalculator::Fail()
{
    FError = true;
    FPendingOp = QChar();
    FEntry = QStringLiteral("0");
    FNewEntry = true;
}

bool TNVRCalculator::Apply(long double left, QChar op, long double right, long double &result)
{
    switch (op.unicode()) {
    case '+':
        result = left + right;
        return true;
    case '-':
        result = left - right;
        return true;
    case '*':
        result = left * right;
        return true;
    case '/':
        if (right == 0)
            return false;
        result = left / right;
        return true;
    default:
        // With no operator pending, the right operand is the result.
        result = right;
        return true;
    }
}

void TNVRCalculator::Press(const QString &caption)
{
    if (caption == QLatin1String("C")) {
        Reset(0);
        return;
    }
    if (FError)
        return;
    const QString separator = QLocale().decimalPoint();
    if (caption.size() == 1 && caption.at(0).isDigit()) {
        // A digit replaces a fresh entry or "0", keeps the sign of "-0", and otherwise is appended
        // while the entry is shorter than 20 characters.
        if (FNewEntry || FEntry == QLatin1String("0"))
            FEntry = caption;
        else if (FEntry == QLatin1String("-0"))
            FEntry = QLatin1Char('-') + caption;
        else if (FEntry.size() < MaxEntryLength)
            FEntry += caption;
        FNewEntry = false;
    } else if (caption == separator || caption == QLatin1String(",") || caption == QLatin1String(".")) {
        if (FNewEntry) {
            FEntry = QStringLiteral("0.");
            FNewEntry = false;
        } else if (!FEntry.contains(QLatin1Char('.')) && !FEntry.contains(QLatin1Char('e'))) {
            FEntry += QLatin1Char('.');
        }
    } else if (caption == Backspace) {
        if (!FNewEntry) {
            FEntry.chop(1);
            if (FEntry.isEmpty() || FEntry == QLatin1String("-"))
                FEntry = QStringLiteral("0");
        }
    } else if (caption == PlusMinus) {
        // A minus sign is added only to a non-zero entry, so toggling the sign of zero does not
        // produce "-0".
        if (FEntry.startsWith(QLatin1Char('-')))
            FEntry.remove(0, 1);
        else if (Entry() != 0)
            FEntry.prepend(QLatin1Char('-'));
    } else if (caption == QLatin1String("+") || caption == QLatin1String("-") || caption == QLatin1String("*")
               || caption == QLatin1String("/")) {
        // The pending operation runs only when a number has been typed since it was set. For 2 + 3
        // *, Apply(2, '+', 3) shows 5 and '*' becomes pending with 5 as the left operand. Two
        // operators in a row just replace the pending one.
        if (!FPendingOp.isNull() && !FNewEntry) {
            long double result = 0;
            if (!Apply(FAccumulator, FPendingOp, Entry(), result)) {
                Fail();
                return;
            }
            SetEntry(result);
        }
        FAccumulator = Entry();
        FPendingOp = caption.at(0);
        FNewEntry = true;
    } else if (caption == QLatin1String("=")) {
        // Since FPendingOp is cleared afterwards, pressing "=" again leaves the result as it is.
        if (!FPendingOp.isNull()) {
            long double result = 0;
            if (!Apply(FAccumulator, FPendingOp, Entry(), result)) {
                Fail();
                return;
            }
            SetEntry(result);
            FPendingOp = QChar();
        }
        FNewEntry = true;
    } else if (caption == QLatin1String("sqrt")) {
        if (Entry() < 0) {
            Fail();
            return;
        }
        SetEntry(std::sqrt(Entry()));
        FNewEntry = true;
    } else if (caption == QLatin1String("%")) {
        // With an operation pending the entry is a percentage of the first operand.
        SetEntry(FPendingOp.isNull() ? Entry() / 100 : FAccumulator * Entry() / 100);
        FNewEntry = true;
    } else if (caption == QLatin1String("1/x")) {
        if (Entry() == 0) {
            Fail();
            return;
        }
        SetEntry(1 / Entry());
        FNewEntry = true;
    }
}

QString TNVRCalculator::DisplayText() const
{
    if (FError)
        return QStringLiteral("Erro");
    QString text = FEntry;
    // In a locale whose separator is a comma, "3.5" is shown as "3,5".
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

long double TNVRCalculator::Value() const
{
    return Entry();
}

QString TNVRCalculator::HistorySymbol(const QString &caption)
{
    // Captions and symbols are matched by position, so both lists must keep the same length and
    // order.
    static const QStringList captions = {QStringLiteral("="), PlusMinus, QStringLiteral("/"), QStringLiteral("*"),
                                         QStringLiteral("-"), QStringLiteral("+"), QStringLiteral("sqrt"),
                                         QStringLiteral("%"), QStringLiteral("1/x")};
    static const QStringList symbols = {QStringLiteral("="), QStringLiteral("_"), QStringLiteral("/"),
                                        QStringLiteral("*"), QStringLiteral("-"), QStringLiteral("+"),
                                        QStringLiteral("q"), QStringLiteral("%"), QStringLiteral("r")};
    const qsizetype index = captions.indexOf(caption);
    return index < 0 ? QString() : symbols.at(index);
}
