#pragma once

#include <QString>

// The arithmetic of the drop-down calculator: a running entry, one pending operation,
// and the unary keys. Button captions drive it: "0".."9", the separator ("," or "."),
// "+", "-", "*", "/", "=", "±", "sqrt", "%", "1/x", "C" and "←" (backspace).
class TNVRCalculator
{
public:
    static const QString Backspace;
    static const QString PlusMinus;

    // Starts over showing `value`.
    void Reset(long double value);
    void Press(const QString &caption);

    // The entry as shown: the locale's decimal separator, "Erro" after a failed operation.
    QString DisplayText() const;
    long double Value() const;
    bool HasError() const { return FError; }

    // The history symbol of a caption ("=", "_", "/", "*", "-", "+", "q", "%", "r"), or an
    // empty text for captions that record nothing.
    static QString HistorySymbol(const QString &caption);

private:
    long double Entry() const;
    void SetEntry(long double value);
    void Fail();
    bool Apply(long double left, QChar op, long double right, long double &result);

    QString FEntry = QStringLiteral("0");
    long double FAccumulator = 0;
    QChar FPendingOp;
    bool FNewEntry = true;
    bool FError = false;
};
