#pragma once

#include "db/FbConnectionParams.h"

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

class TFbConnection;

// A restore through the services manager can end "successfully" and still leave a broken
// database (a truncated backup gives a database in shutdown with its tables empty; indices
// can stay inactive). These checks decide whether the restored file may replace the old one.
namespace RestoreCheck {
// Records per table as the verbose output of a backup or a restore reports them.
QMap<QString, qint64> BackupRecordCounts(const QStringList &lines);
QMap<QString, qint64> RestoreRecordCounts(const QStringList &lines);

// The last line that a complete restore prints.
bool RestoreReachedEnd(const QStringList &lines);

// Names of the user indices that are active in the attached database.
QSet<QString> ActiveIndices(TFbConnection &connection);

// Empty when the restored database at `params`' Database is sound; otherwise what is wrong.
QString Verify(const QStringList &backupLines, const QStringList &restoreLines, const TFbConnectionParams &params,
               const QSet<QString> &indicesActiveBefore);
} // namespace RestoreCheck
