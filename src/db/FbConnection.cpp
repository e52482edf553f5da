/*
 * Attaches to or creates a Firebird database through a loaded client, then runs SQL on that
 * attachment. Attach settles the endpoint, the dialect and a database parameter block before
 * calling the dispatcher; Open and Create differ only in which dispatcher call it makes. Execute
 * and QueryRows each start a transaction, run one statement and commit it, or roll back and raise
 * EFirebird with the server's text captured before the status is cleared. QueryRows rebuilds the
 * output metadata so each column arrives either as a 64-bit integer or as UTF-8 text.
 */
#include "db/FbConnection.h"

#include "db/FbClient.h"
#include "db/FbError.h"
#include "db/FbStatus.h"

#include <firebird/Interface.h>

#include <QFileInfo>

using namespace Firebird;

namespace {
constexpr unsigned CharsetUtf8 = 4;
constexpr unsigned TextLength = 8191 * 4;

// Raises the server's text when the last call failed.
void Check(TFbClient &client, CheckStatusWrapper &status)
{
    if (status.getState() & IStatus::STATE_ERRORS)
        throw EFirebird(client.StatusText(&status));
}

// Resolves a relative path that names a file here, since the server would resolve it in its
// own working folder. Aliases and remote paths pass unchanged.
QString AbsoluteIfLocalFile(const QString &database)
{
    const QFileInfo info(database);
    // Example: "data/x.fdb" that exists becomes its absolute path; "x.fdb" has no slash and stays
    // as it is, and so does a path that does not exist here.
    if (info.isRelative() && database.contains(QLatin1Char('/')) && info.exists())
        return info.absoluteFilePath();
    return database;
}
} // namespace

TFbConnection::~TFbConnection()
{
    try {
        Close();
    } catch (...) {
        // A failing detach at destruction has nobody left to report to.
    }
}

void TFbConnection::Open(const TFbConnectionParams &params)
{
    Attach(params, false, 0);
}

void TFbConnection::Create(const TFbConnectionParams &params, int pageSize)
{
    Attach(params, true, pageSize);
}

void TFbConnection::Attach(const TFbConnectionParams &params, bool create, int pageSize)
{
    // Any earlier attachment is detached first, so one object never holds two.
    Close();
    FParams = params;
    TFbClient &client = TFbClient::Load(params.VendorLib());
    FClient = &client;

    TFbConnectionParams target = params;
    if (params.Server().isEmpty())
        target.Set(QStringLiteral("Database"), AbsoluteIfLocalFile(params.Database()));
    FEndpoint = TFbEndpoint::ForDatabase(target, client);

    bool dialectOk = false;
    const unsigned dialect = params.Value(QStringLiteral("SQLDialect")).toUInt(&dialectOk);
    // Example: "1" gives 1, while "5", "abc" or an empty value gives 3.
    FDialect = dialectOk && dialect >= 1 && dialect <= 3 ? dialect : 3;

    TFbStatus status(client.Master());
    IXpbBuilder *dpb = client.Master()->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    Check(client, status);
    const QString charset = params.Value(QStringLiteral("CharacterSet")).trimmed();
    const QString role = params.Value(QStringLiteral("RoleName")).trimmed();
    // Marks the file name as UTF-8, matching the encoding of the name passed to the dispatcher
    // below.
    dpb->insertTag(&status, isc_dpb_utf8_filename);
    dpb->insertString(&status, isc_dpb_user_name, params.UserName().toUtf8().constData());
    dpb->insertString(&status, isc_dpb_password, params.Password().toUtf8().constData());
    dpb->insertString(&status, isc_dpb_lc_ctype, charset.isEmpty() ? "UTF8" : charset.toUtf8().constData());
    if (!role.isEmpty())
        dpb->insertString(&status, isc_dpb_sql_role_name, role.toUtf8().constData());
    dpb->insertString(&status, isc_dpb_config, FEndpoint.ConfigText().constData());
    if (create) {
        // Dialect and page size are set only at creation; an attach still passes FDialect to each
        // statement it runs.
        dpb->insertInt(&status, isc_dpb_sql_dialect, static_cast<int>(FDialect));
        if (pageSize > 0)
            dpb->insertInt(&status, isc_dpb_page_size, pageSize);
    }
    // Build errors are checked once, after all inserts, and the builder is disposed before
    // raising.
    if (status.getState() & IStatus::STATE_ERRORS) {
        dpb->dispose();
        Check(client, status);
    }

    IProvider *dispatcher = client.Dispatcher();
    const QByteArray name = FEndpoint.AttachName.toUtf8();
    FAttachment = create ? dispatcher->createDatabase(&status, name.constData(), dpb->getBufferLength(&status),
                                                      dpb->getBuffer(&status))
                         : dispatcher->attachDatabase(&status, name.constData(), dpb->getBufferLength(&status),
                                                      dpb->getBuffer(&status));
    dispatcher->release();
    dpb->dispose();
    if (status.getState() & IStatus::STATE_ERRORS) {
        FAttachment = nullptr;
        Check(client, status);
    }
}

void TFbConnection::Close()
{
    if (!FAttachment)
        return;
    TFbStatus status(FClient->Master());
    FAttachment->detach(&status);
    // A successful detach also releases the interface, so the release here happens only on
    // failure.
    if (status.Failed()) {
        // The server may already have ended this attachment; drop our side of it.
        FAttachment->release();
    }
    FAttachment = nullptr;
}

void TFbConnection::RequireConnected() const
{
    if (!FAttachment)
        throw EFirebird(QStringLiteral("Banco de dados não conectado."));
}

ITransaction *TFbConnection::StartTransaction(CheckStatusWrapper &status)
{
    // An empty parameter block takes the server's default transaction options; raises when the
    // start fails.
    ITransaction *transaction = FAttachment->startTransaction(&status, 0, nullptr);
    Check(*FClient, status);
    return transaction;
}

void TFbConnection::Execute(const QString &sql)
{
    RequireConnected();
    TFbStatus status(FClient->Master());
    ITransaction *transaction = StartTransaction(status);
    FAttachment->execute(&status, transaction, 0, sql.toUtf8().constData(), FDialect, nullptr, nullptr,
                         nullptr, nullptr);
    if (status.getState() & IStatus::STATE_ERRORS) {
        // The text is read before init clears the status, which the rollback then reuses; a
        // failing rollback is not reported.
        const QString text = FClient->StatusText(&status);
        status.init();
        transaction->rollback(&status);
        throw EFirebird(text);
    }
    transaction->commit(&status);
    Check(*FClient, status);
}

QList<QVariantList> TFbConnection::QueryRows(const QString &sql)
{
    RequireConnected();
    TFbStatus status(FClient->Master());
    ITransaction *transaction = StartTransaction(status);

    IStatement *statement = nullptr;
    IMessageMetadata *meta = nullptr;
    IMetadataBuilder *builder = nullptr;
    IResultSet *cursor = nullptr;
    QList<QVariantList> rows;
    QString failure;

    // Records the server's text on a failure so the cleanup below can roll back and raise it.
    auto failed = [&]() {
        if (!(status.getState() & IStatus::STATE_ERRORS))
            return false;
        failure = FClient->StatusText(&status);
        return true;
    };

    // A single pass whose breaks jump to the shared cleanup after the loop.
    do {
        statement = FAttachment->prepare(&status, transaction, 0, sql.toUtf8().constData(), FDialect,
                                         IStatement::PREPARE_PREFETCH_METADATA);
        if (failed())
            break;
        meta = statement->getOutputMetadata(&status);
        if (failed())
            break;
        const unsigned count = meta->getCount(&status);
        builder = meta->getBuilder(&status);
        if (failed())
            break;
        QList<bool> integer(count);
        for (unsigned i = 0; i < count; ++i) {
            // Clearing the low bit drops the nullable flag, so SQL_LONG and SQL_LONG + 1 compare
            // equal.
            const unsigned type = meta->getType(&status, i) & ~1u;
            const int scale = meta->getScale(&status, i);
            // Only scale 0 counts as an integer; a NUMERIC(10,2) stored as SQL_LONG has scale -2
            // and is fetched as text.
            integer[i] = (type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64) && scale == 0;
            if (integer[i]) {
                // Integer columns widen to nullable 64-bit and all others become nullable UTF-8
                // text, so the server converts every value into one of two layouts.
                builder->setType(&status, i, SQL_INT64 | 1);
                builder->setLength(&status, i, sizeof(ISC_INT64));
            } else {
                builder->setType(&status, i, SQL_VARYING | 1);
                builder->setCharSet(&status, i, CharsetUtf8);
                builder->setLength(&status, i, TextLength);
            }
        }
        if (failed())
            break;
        meta->release();
        meta = builder->getMetadata(&status);
        if (failed())
            break;
        cursor = statement->openCursor(&status, transaction, nullptr, nullptr, meta, 0);
        if (failed())
            break;
        QByteArray buffer(static_cast<int>(meta->getMessageLength(&status)), '\0');
        auto *data = reinterpret_cast<unsigned char *>(buffer.data());
        while (cursor->fetchNext(&status, data) == IStatus::RESULT_OK) {
            QVariantList row;
            for (unsigned i = 0; i < count; ++i) {
                const unsigned offset = meta->getOffset(&status, i);
                const unsigned nullOffset = meta->getNullOffset(&status, i);
                // A nonzero null indicator marks NULL, and the value slot is not read then.
                if (*reinterpret_cast<ISC_SHORT *>(data + nullOffset)) {
                    row.append(QVariant());
                } else if (integer[i]) {
                    row.append(QVariant::fromValue<qint64>(*reinterpret_cast<ISC_INT64 *>(data + offset)));
                } else {
                    // A varying value starts with a 16-bit byte count followed by that many UTF-8
                    // bytes.
                    const auto length = *reinterpret_cast<ISC_USHORT *>(data + offset);
                    row.append(QString::fromUtf8(reinterpret_cast<char *>(data + offset + 2), length));
                }
            }
            rows.append(row);
        }
        // fetchNext stops on end of data or on an error; the status tells them apart.
        if (failed())
            break;
        cursor->close(&status);
        if (failed())
            break;
        // A successful close also releases the cursor, so it is cleared to keep the cleanup from
        // releasing it again.
        cursor = nullptr;
    } while (false);

    // Cleared so the releases and the commit or rollback below start without the earlier error.
    status.init();
    if (cursor)
        cursor->release();
    if (builder)
        builder->release();
    if (meta)
        meta->release();
    if (statement)
        statement->release();
    // The transaction is committed only when nothing failed; otherwise it is rolled back and the
    // recorded text is raised.
    if (failure.isEmpty()) {
        transaction->commit(&status);
        Check(*FClient, status);
    } else {
        transaction->rollback(&status);
        throw EFirebird(failure);
    }
    return rows;
}

qint64 TFbConnection::QueryInt(const QString &sql)
{
    const QList<QVariantList> rows = QueryRows(sql);
    if (rows.isEmpty() || rows.first().isEmpty())
        throw EFirebird(QStringLiteral("A consulta não retornou nenhum registro."));
    bool ok = false;
    // Text that reads as an integer also passes, such as "42"; NULL or "4.5" raises.
    const qint64 value = rows.first().first().toLongLong(&ok);
    if (!ok)
        throw EFirebird(QStringLiteral("A consulta não retornou um número."));
    return value;
}
