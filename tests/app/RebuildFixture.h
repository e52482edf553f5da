/*
 * Test doubles and helpers for the rebuild tests: TestProgress records progress calls and can
 * simulate a cancel, TestEnvironment fakes only the queries and hooks a test sets and otherwise
 * defers to the real environment, and Fixture builds a database full of garbage and reduces its
 * contents to a digest for comparison.
 */
#pragma once

#include "DbTestSupport.h"
#include "app/BackupRestoreRunner.h"
#include "app/RebuildDatabase.h"
#include "app/RebuildEnvironment.h"
#include "app/RebuildProgress.h"
#include "app/RunLog.h"
#include "db/FbConnection.h"

#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStringList>

#include <functional>

// The progress dialog as a recorder; it can press cancel when a given step begins.
class TestProgress : public IRebuildProgress
{
public:
    void ProgressReset() override { Position = 0; }
    void SetProgressCount(int count) override { Count = count; }
    void DoProgress(int units) override { Position += units; }
    void SetMensagem(const QString &message) override
    {
        Messages << message;
        // Canceled turns on once a message equals CancelAt, so ProcessCanceled reports true from
        // that step on; nothing resets it.
        if (!CancelAt.isEmpty() && message == CancelAt)
            Canceled = true;
    }
    bool ProcessCanceled() const override { return Canceled; }
    void ProcessMessages() override {}

    int Count = 0;
    int Position = 0;
    bool Canceled = false;
    QString CancelAt;
    QStringList Messages;
};

class TestEnvironment : public TRebuildEnvironment
{
public:
    TestEnvironment() { LockWaitMs = 1000; }
    TIP ServerAddress(const QString &server) override
    {
        // An unset optional falls through to the real look-up, so each test fakes only what it
        // sets.
        return Address ? *Address : TRebuildEnvironment::ServerAddress(server);
    }
    bool LocalAddresses(TNetConfigIPs &list) override
    {
        if (!Interfaces)
            return TRebuildEnvironment::LocalAddresses(list);
        list = *Interfaces;
        return true;
    }
    qint64 FreeSpace(const QString &path) override
    {
        return Free ? Free(path) : TRebuildEnvironment::FreeSpace(path);
    }
    void BeforeProtect() override
    {
        if (OnBeforeProtect)
            OnBeforeProtect();
    }
    void BeforeRestore() override
    {
        if (OnBeforeRestore)
            OnBeforeRestore();
    }

    std::optional<TIP> Address;
    std::optional<TNetConfigIPs> Interfaces;
    // Given the path, returns the byte count that FreeSpace reports; when unset, the real free
    // space is used.
    std::function<qint64(const QString &)> Free;
    std::function<void()> OnBeforeProtect;
    std::function<void()> OnBeforeRestore;
};

namespace Fixture {
// A database with garbage: rows written, rewritten and mostly deleted, plus the
// applications' table of accesses.
inline void MakeDatabase(const TFbConnectionParams &params, int keep = 300, int pageSize = 4096)
{
    TFbConnection connection;
    connection.Create(params, pageSize);
    connection.Execute(QStringLiteral("CREATE TABLE ACESSOS (ID INTEGER)"));
    connection.Execute(QStringLiteral("CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(200))"));
    connection.Execute(QStringLiteral("CREATE INDEX ITEMS_NAME ON ITEMS (NAME)"));
    // 6000 rows are written and each is rewritten by the update, then every row with ID at or
    // above keep is deleted: keep 300 leaves IDs 0 to 299 and many old and deleted versions.
    connection.Execute(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 6000) DO BEGIN "
        "INSERT INTO ITEMS VALUES (:I, LPAD('', 150, 'x') || :I); I = I + 1; END END"));
    connection.Execute(QStringLiteral("UPDATE ITEMS SET NAME = 'item ' || ID"));
    connection.Execute(QStringLiteral("DELETE FROM ITEMS WHERE ID >= %1").arg(keep));
    connection.Execute(QStringLiteral("INSERT INTO ACESSOS VALUES (1)"));
}

// What the tables hold, whatever the bytes of the file.
inline QString Digest(const TFbConnectionParams &params)
{
    TFbConnection connection;
    connection.Open(params);
    // COALESCE gives 0 on an empty table so the digest stays defined; with keep 300 the first two
    // fields are 300 and 44850.
    const auto rows = connection.QueryRows(QStringLiteral(
        "SELECT COUNT(*), COALESCE(SUM(ID), 0), COALESCE(SUM(HASH(NAME)), 0) FROM ITEMS"));
    const qint64 accesses = connection.QueryInt(QStringLiteral("SELECT COUNT(*) FROM ACESSOS"));
    return QStringLiteral("%1/%2/%3/%4")
        .arg(rows[0][0].toLongLong())
        .arg(rows[0][1].toLongLong())
        .arg(rows[0][2].toLongLong())
        .arg(accesses);
}

inline QStringList FilesIn(const QString &directory)
{
    // Files and folders alike, sorted by name and without the dot entries, so listings compare in
    // a stable order.
    return QDir(directory).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}
} // namespace Fixture
