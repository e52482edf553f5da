#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The parameters of one connection definition, in their file order. Keys compare without
// regard to case, as in the definition files.
class TFbConnectionParams
{
public:
    TFbConnectionParams() = default;
    explicit TFbConnectionParams(QList<QPair<QString, QString>> params) : FParams(std::move(params)) {}

    QString Value(const QString &key) const;
    bool Has(const QString &key) const;
    void Set(const QString &key, const QString &value);
    const QList<QPair<QString, QString>> &Items() const { return FParams; }

    QString Database() const { return Value(QStringLiteral("Database")); }
    QString Server() const { return Value(QStringLiteral("Server")).trimmed(); }
    QString UserName() const { return Value(QStringLiteral("User_Name")); }
    QString Password() const { return Value(QStringLiteral("Password")); }
    QString VendorLib() const { return Value(QStringLiteral("VendorLib")); }

private:
    QList<QPair<QString, QString>> FParams;
};
