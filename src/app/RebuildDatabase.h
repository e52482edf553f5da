#pragma once

#include "app/RebuildEnvironment.h"
#include "app/RebuildOptions.h"

#include <QSet>
#include <QString>
#include <QStringList>

class TRunLog;
class IRebuildProgress;
class IBackupRestoreRunner;
class TFbConnection;

// One maintenance run of one database: the checks, the protective move, the backup, the
// restore into a fresh file and the final swap. Returns the result code; the operator's
// cancel leaves as EAbort, after the database is back under its own name.
class TRebuildDatabase
{
public:
    TRebuildDatabase(const TRebuildOptions &options, TRunLog &log, IRebuildProgress &progress,
                     IBackupRestoreRunner &runner, TRebuildEnvironment &environment);

    qint32 RebuildDatabase();

    // The working-copy, stem and temporary-restore names of a database path.
    static QString WorkingCopyName(const QString &databasePath);
    static QString StemName(const QString &databasePath);

private:
    enum class TUndo { None, WorkingCopy, WorkingCopyAndBackup };

    void StepFrame(qint32 code, const QString &message, TUndo undoOnCancel = TUndo::None);
    void CheckCancel(TUndo undo);
    void Ok();
    qint32 Fail(int level, const QString &format, const QVariantList &args, bool silent = false);

    bool StepConnection(TFbConnection &connection);
    bool StepLocalAccess();
    bool StepDatabaseFolder();
    bool StepTempFolder();
    bool StepOldBackup();
    bool StepSpaceDatabase();
    bool StepSpaceTemp();
    bool CheckSpace(const QString &path, qint64 need, const QString &refusal, const QString &place);
    bool StepProtect();
    void LeftoverWorkingCopy();
    void ProtectFailed(const QString &reason);
    bool StepBackup();
    bool StepRestore();

    bool WaitUntilUnlocked(const QString &path);
    void MoveBack();
    void DeleteLeftover(const QString &path);
    void CopyOwnership(const QString &from, const QString &to);

    const TRebuildOptions &FOptions;
    TRunLog &FLog;
    IRebuildProgress &FProgress;
    IBackupRestoreRunner &FRunner;
    TRebuildEnvironment &FEnvironment;

    qint32 FCode = 0;
    QString FDatabase;      // as the definition names it
    QString FDatabasePath;  // the real file behind it
    QString FStem;
    QString FBackupFile;
    QString FWorkingCopy;
    QString FRestoreFile;
    QStringList FBackupLines;
    QSet<QString> FActiveIndices;
};
