/*
 * Runs backup and restore directly through the services calls, appending each verbose line to the
 * caller's list as it arrives. An ENVRError from either call is shown with MsgError and turned
 * into false; other exceptions pass through. Lines received before a failure stay in the list.
 */
#include "app/BackupRestoreRunner.h"

#include "db/FbServices.h"
#include "util/NVRError.h"

bool TDirectBackupRestore::BackupDatabase(const TFbConnectionParams &login, const QString &database,
                                          const QString &backupFile, QStringList &lines)
{
    try {
        // The list is not cleared here; the caller decides whether it starts empty.
        TFbServices::Backup(login, database, backupFile, [&](const QString &line) { lines.append(line); });
        return true;
    } catch (const ENVRError &error) {
        MsgError(error.Message());
        return false;
    }
}

bool TDirectBackupRestore::RestoreDatabase(const TFbConnectionParams &login, const QString &backupFile,
                                           const QString &database, int pageSize, QStringList &lines)
{
    try {
        // pageSize is passed on unchanged; the rebuild passes 0 when no page size was chosen.
        TFbServices::Restore(login, backupFile, database, pageSize,
                             [&](const QString &line) { lines.append(line); });
        return true;
    } catch (const ENVRError &error) {
        MsgError(error.Message());
        return false;
    }
}
