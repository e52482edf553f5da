#pragma once

#include "db/FbConnectionParams.h"
#include "db/FbEndpoint.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace Firebird {
class IAttachment;
class ITransaction;
class CheckStatusWrapper;
} // namespace Firebird
class TFbClient;

// One attachment to a database. Every statement runs in a transaction of its own that is
// committed at once, so each takes effect by itself. Failures raise EFirebird with the
// server's message.
class TFbConnection
{
public:
    TFbConnection() = default;
    ~TFbConnection();
    TFbConnection(const TFbConnection &) = delete;
    TFbConnection &operator=(const TFbConnection &) = delete;

    void Open(const TFbConnectionParams &params);
    // Creates a new database and stays attached to it; a page size of 0 takes the default.
    void Create(const TFbConnectionParams &params, int pageSize = 0);
    void Close();
    bool IsConnected() const { return FAttachment != nullptr; }
    const TFbConnectionParams &Params() const { return FParams; }
    const TFbEndpoint &Endpoint() const { return FEndpoint; }

    // Rows of a query; integers come as qint64, everything else as text, NULL as an invalid
    // QVariant.
    QList<QVariantList> QueryRows(const QString &sql);
    // The first column of the first row as an integer; raises when there is no row.
    qint64 QueryInt(const QString &sql);
    void Execute(const QString &sql);

private:
    void Attach(const TFbConnectionParams &params, bool create, int pageSize);
    void RequireConnected() const;
    Firebird::ITransaction *StartTransaction(Firebird::CheckStatusWrapper &status);

    TFbClient *FClient = nullptr;
    Firebird::IAttachment *FAttachment = nullptr;
    TFbConnectionParams FParams;
    TFbEndpoint FEndpoint;
    unsigned FDialect = 3;
};
