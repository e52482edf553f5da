#pragma once

#include <QString>

// One company connection: the company number and the name of its definition (the name, not
// the number, despite the field's name).
class TNVRDBConnection
{
public:
    TNVRDBConnection() = default;
    virtual ~TNVRDBConnection() = default;

    int Numero = 0;
    QString Empresa;

    // "%.3d. %s": the number with at least three digits, then the name.
    QString DisplayText() const
    {
        const QString digits = QString::number(qAbs(static_cast<qint64>(Numero))).rightJustified(3, QLatin1Char('0'));
        return (Numero < 0 ? QStringLiteral("-") : QString()) + digits + QStringLiteral(". ") + Empresa;
    }
};
