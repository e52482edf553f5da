#pragma once

#include "db/FbConnectionParams.h"

#include <QString>
#include <QStringList>

// Runs the backup and the restore through the services manager of the definition's server,
// collecting the verbose lines. Failures are reported to the operator (outside automatic
// mode) by the runner itself; the caller learns of them through the false result.
class IBackupRestoreRunner
{
public:
    virtual ~IBackupRestoreRunner() = default;
    virtual bool BackupDatabase(const TFbConnectionParams &login, const QString &database, const QString &backupFile,
                                QStringList &lines) = 0;
    virtual bool RestoreDatabase(const TFbConnectionParams &login, const QString &backupFile, const QString &database,
                                 int pageSize, QStringList &lines) = 0;
};

// The runner without a window: the service's lines are only collected.
class TDirectBackupRestore : public IBackupRestoreRunner
{
public:
    bool BackupDatabase(const TFbConnectionParams &login, const QString &database, const QString &backupFile,
                        QStringList &lines) override;
    bool RestoreDatabase(const TFbConnectionParams &login, const QString &backupFile, const QString &database,
                         int pageSize, QStringList &lines) override;
};
