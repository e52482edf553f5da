/*
 * Rebuilds a local Firebird database file by backing it up and restoring it into a fresh file.
 * RebuildDatabase runs the steps in a fixed order through StepFrame, which records the step's
 * result code, advances the progress bar and checks for cancel. Each Step method logs Ok or a
 * failure and returns false, and the run then returns FCode. The file is moved to a .dat working
 * copy, backed up from there, restored under a .rst name and verified by RestoreCheck; only then
 * is it moved onto the database's path. A failure or cancel after the move puts the original back
 * and deletes the files the run made.
 */
#include "app/RebuildDatabase.h"

#include "app/BackupRestoreRunner.h"
#include "app/RebuildProgress.h"
#include "app/RestoreCheck.h"
#include "app/ResultCodes.h"
#include "app/RunLog.h"
#include "app/TextFormat.h"
#include "db/FbConnection.h"
#include "platform/Clock.h"
#include "util/NVRError.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int Aviso = TRunLog::Aviso;
constexpr int Alerta = TRunLog::Alerta;
constexpr int Erro = TRunLog::Erro;

// Fourteen digits from year to second, so names made within the same second are equal.
QString Timestamp()
{
    return Clock::Now().toString(QStringLiteral("yyyyMMddHHmmss"));
}

// stat follows symbolic links, so a link whose target is gone counts as missing; a directory
// counts as existing.
bool FileExists(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0;
}

// The directory part of a path, ending in its delimiter.
QString DirectoryPart(const QString &path)
{
    // Example: /srv/db/a.fdb gives /srv/db/; a path without a slash gives an empty string.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash + 1);
}

QString FileNamePart(const QString &path)
{
    // With no slash, lastIndexOf gives -1, so mid(0) returns the whole path.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool IsLoopback(const TIP &address)
{
    // Only address[0] is compared, against 127.
    return address[0] == 127;
}
} // namespace

// Only references are kept; the options, log, progress, runner and environment must outlive this
// object.
TRebuildDatabase::TRebuildDatabase(const TRebuildOptions &options, TRunLog &log, IRebuildProgress &progress,
                                   IBackupRestoreRunner &runner, TRebuildEnvironment &environment)
    : FOptions(options), FLog(log), FProgress(progress), FRunner(runner), FEnvironment(environment)
{
}

QString TRebuildDatabase::StemName(const QString &databasePath)
{
    // The extension is taken from the file name alone: a dot in a folder name is no extension.
    const QString name = FileNamePart(databasePath);
    // Example: /data/my.db/base.fdb gives the name base.fdb, dot 4 and directory /data/my.db/, so
    // the stem is /data/my.db/base. A name without a dot is kept whole, and a name that starts
    // with its only dot leaves just the directory.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString directory = databasePath.left(databasePath.size() - name.size());
    return directory + (dot < 0 ? name : name.left(dot));
}

QString TRebuildDatabase::WorkingCopyName(const QString &databasePath)
{
    // The working copy sits beside the database: /data/base.fdb becomes /data/base.dat.
    return StemName(databasePath) + QStringLiteral(".dat");
}

void TRebuildDatabase::CheckCancel(TUndo undo)
{
    // Pending window messages are processed first, so a cancel pressed during the previous step is
    // seen now.
    FProgress.ProcessMessages();
    if (!FProgress.ProcessCanceled())
        return;
    // Once the file has been moved aside, a cancel puts it back before leaving.
    if (undo == TUndo::WorkingCopyAndBackup)
        DeleteLeftover(FBackupFile);
    if (undo != TUndo::None)
        MoveBack();
    // EAbort leaves through RebuildDatabase, which returns no result code in this case.
    throw EAbort();
}

void TRebuildDatabase::StepFrame(qint32 code, const QString &message, TUndo undoOnCancel)
{
    // FCode is set before anything can fail, so a failing step reports this frame's code unless
    // the step sets its own. Cancel is checked after the progress advance and before the message
    // is logged.
    FCode = code;
    FProgress.SetMensagem(message);
    FProgress.DoProgress(1);
    CheckCancel(undoOnCancel);
    FLog.AddLog(Aviso, message);
}

void TRebuildDatabase::Ok()
{
    FLog.AddLog(Aviso, QStringLiteral("Ok!"));
}

// Returns FCode, so a caller can log and produce the code in one statement; level and silent go to
// the log unchanged.
qint32 TRebuildDatabase::Fail(int level, const QString &format, const QVariantList &args, bool silent)
{
    FLog.AddLog(level, format, args, silent);
    return FCode;
}

qint32 TRebuildDatabase::RebuildDatabase()
{
    // FDatabase keeps the path as the definition names it; FDatabasePath, the resolved file, is
    // set only after the connection step.
    FDatabase = FOptions.Params.Database();
    FProgress.ProgressReset();
    // Eight frames always run and the temporary folder adds two (folder and space checks), so the
    // bar counts 10 or 8.
    FProgress.SetProgressCount(FOptions.CheckTempDir ? 10 : 8);
    FProgress.ProcessMessages();
    FLog.AddLog(Aviso, QStringLiteral("Nome da conexão a ser remontada: %s"), {FOptions.ConnectionName});

    // A working copy left by a run that died means the database is not at its path; say so
    // before anything else, since the connection test would only report a missing file.
    const QString resolved = QFileInfo(FDatabase).canonicalFilePath();
    // canonicalFilePath is empty when the file is absent, as after a run that moved it aside, so
    // the name as given is used then.
    const QString leftover = WorkingCopyName(resolved.isEmpty() ? FDatabase : resolved);
    // An empty database name is skipped here, since WorkingCopyName of it is the relative name
    // .dat.
    if (!FDatabase.isEmpty() && FileExists(leftover)) {
        FCode = ResultCode::LeftoverWorkingCopy;
        FWorkingCopy = leftover;
        LeftoverWorkingCopy();
        return FCode;
    }

    TFbConnection connection;
    StepFrame(ResultCode::Connection, QStringLiteral("Testando conexão com o banco de dados..."));
    // Besides testing access, StepConnection records the indices active now, which the restore
    // check later requires to be active again.
    if (!StepConnection(connection))
        return FCode;

    // Every later step acts on the file itself, wherever a symbolic link points.
    const QString real = QFileInfo(FDatabase).canonicalFilePath();
    // If the path cannot be resolved it is kept as given, and StepLocalAccess then rejects it when
    // no file exists there.
    FDatabasePath = real.isEmpty() ? FDatabase : real;

    StepFrame(ResultCode::LocalAccess, QStringLiteral("Verificando acesso local/físico ao banco de dados..."));
    if (!StepLocalAccess())
        return FCode;

    StepFrame(ResultCode::DatabaseFolder,
              QStringLiteral("Verificando permissões de gravação na pasta do banco de dados..."));
    if (!StepDatabaseFolder())
        return FCode;

    if (FOptions.CheckTempDir) {
        StepFrame(ResultCode::TempFolder, QStringLiteral("Verificando permissões de gravação na pasta temporária..."));
        if (!StepTempFolder())
            return FCode;
    }

    // The stem, working copy and backup name all come from the resolved path, so these files land
    // beside the real file, not beside a link.
    FStem = StemName(FDatabasePath);
    FWorkingCopy = WorkingCopyName(FDatabasePath);
    // Example: /data/base.fdb gives /data/base_<14 digits>.fbk. With the temporary folder, only
    // the file name is kept and placed in that folder, with a slash added to the folder if
    // missing.
    const QString backupName = FStem + QLatin1Char('_') + Timestamp() + QStringLiteral(".fbk");
    if (FOptions.CheckTempDir) {
        QString directory = FOptions.EditTempDir;
        if (!directory.endsWith(QLatin1Char('/')))
            directory += QLatin1Char('/');
        FBackupFile = directory + FileNamePart(backupName);
    } else {
        FBackupFile = backupName;
    }

    StepFrame(ResultCode::OldBackup, QStringLiteral("Verificando arquivos .fbk obsoleto..."));
    if (!StepOldBackup())
        return FCode;

    StepFrame(ResultCode::SpaceDatabase, QStringLiteral("Verificando espaço em disco na unidade origem..."));
    if (!StepSpaceDatabase())
        return FCode;

    if (FOptions.CheckTempDir) {
        StepFrame(ResultCode::SpaceTemp, QStringLiteral("Verificando espaço em disco na unidade temporária..."));
        if (!StepSpaceTemp())
            return FCode;
    }

    // This run's own attachment is closed before the file is moved aside, so it no longer holds
    // the file open.
    connection.Close();

    // The frame code is LeftoverWorkingCopy, which stays the result if a working copy already
    // exists; StepProtect switches to Protect once it starts moving the file.
    StepFrame(ResultCode::LeftoverWorkingCopy, QStringLiteral("Protegendo arquivo de dados para acessos indevidos..."));
    if (!StepProtect())
        return FCode;

    // From this frame on the file is away from its path, so a cancel here moves it back.
    StepFrame(ResultCode::Backup, QStringLiteral("Iniciando backup do banco de dados..."), TUndo::WorkingCopy);
    if (!StepBackup())
        return FCode;

    // A cancel here also deletes the backup just written before moving the file back.
    StepFrame(ResultCode::Restore, QStringLiteral("Iniciando restauração do banco de dados..."),
              TUndo::WorkingCopyAndBackup);
    if (!StepRestore())
        return FCode;

    FCode = ResultCode::Success;
    return FCode;
}

bool TRebuildDatabase::StepConnection(TFbConnection &connection)
{
    try {
        // Opens with the definition's own parameters: the same server and path the users reach.
        connection.Open(FOptions.Params);
        if (!connection.IsConnected())
            throw ENVRError(FormatText(QStringLiteral("Erro ao conectar no banco de dados %s."), {FOptions.ConnectionName}));

        // Firebird 3 lists its own system attachments too; only user attachments count.
        const bool hasSystemFlag = connection.QueryInt(QStringLiteral(
                                       "SELECT COUNT(*) FROM RDB$RELATION_FIELDS "
                                       "WHERE RDB$RELATION_NAME = 'MON$ATTACHMENTS' AND RDB$FIELD_NAME = 'MON$SYSTEM_FLAG'")) > 0;
        const qint64 attachments = connection.QueryInt(
            hasSystemFlag ? QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")
                          : QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS"));
        // The count includes this connection, so more than one means other user attachments.
        if (attachments > 1) {
            // Without CheckDisconnect, any other attachment stops the run.
            if (!FOptions.CheckDisconnect) {
                Fail(Erro, QStringLiteral("Erro! Processo cancelado pois existem conexões ativas no banco de dados."), {});
                return false;
            }
            FProgress.SetMensagem(QStringLiteral("Desconectando usuários..."));
            // The rows of ACESSOS are deleted first; deleting from MON$ATTACHMENTS then ends every
            // other attachment while keeping the current one for the rest of the step.
            connection.Execute(QStringLiteral("DELETE FROM ACESSOS"));
            connection.Execute(QStringLiteral("DELETE FROM MON$ATTACHMENTS\nWHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        }
        // What is active now must be active after the restore.
        FActiveIndices = RestoreCheck::ActiveIndices(connection);
    } catch (const ENVRError &error) {
        // Every ENVRError from opening, the queries or the disconnect lands here, including the
        // not-connected case thrown above.
        Fail(Erro, QStringLiteral("Erro ao conectar com o banco de dados %s! [%s]"),
             {FOptions.ConnectionName, error.Message()});
        return false;
    }
    Ok();
    return true;
}

bool TRebuildDatabase::StepLocalAccess()
{
    const QString server = FOptions.Params.Server();
    // Shown as server:path, e.g. host:/data/base.fdb, or as the bare path when no server is named.
    const QString display = (server.isEmpty() ? QString() : server + QLatin1Char(':')) + FDatabase;
    FLog.AddLog(Aviso, QStringLiteral("Banco de dados a ser remontado: %s"), {display});

    // With no server named the connection is taken as local, and only the file check below runs.
    if (!server.isEmpty()) {
        // Local means this machine itself: a loopback address or one of its own interface
        // addresses. Another machine of the same network is not local.
        const TIP address = FEnvironment.ServerAddress(server);
        bool local = IsLoopback(address);
        TNetConfigIPs interfaces;
        // Interface addresses are looked up only when the address is not loopback; a failed lookup
        // leaves it non-local. The default TIP value never matches an interface.
        if (!local && FEnvironment.LocalAddresses(interfaces)) {
            for (const TNetConfigIP &entry : std::as_const(interfaces))
                if (entry.IP == address && address != TIP{})
                    local = true;
        }
        if (!local) {
            Fail(Erro, QStringLiteral("Erro! O endereço do banco de dados (%s) não é local, logo, não pode ser remontado."),
                 {display});
            return false;
        }
    }
    // A relative name such as an alias also fails here, since every later step works on the file
    // itself.
    if (!FileExists(FDatabasePath) || !QFileInfo(FDatabasePath).isAbsolute()) {
        Fail(Erro, QStringLiteral("Erro! Não foi possível encontrar o arquivo local de banco de dados %s."), {FDatabase});
        return false;
    }
    Ok();
    return true;
}

bool TRebuildDatabase::StepDatabaseFolder()
{
    // The folder must be writable, because the working copy and the restored file are created
    // there, and so is the backup when no temporary folder is used.
    const QString directory = DirectoryPart(FDatabasePath);
    if (!IsDirectoryWritable(directory)) {
        Fail(Erro, QStringLiteral("Erro! O diretório continente do banco de dados (%s) está protegido para gravação."),
             {directory});
        return false;
    }
    Ok();
    return true;
}

bool TRebuildDatabase::StepTempFolder()
{
    const QString text = FOptions.EditTempDir;
    // Only a folder of this machine: an absolute path, never a network path.
    const bool network = text.startsWith(QLatin1String("//")) || text.startsWith(QLatin1String("\\\\"));
    // Anything not starting with a slash is refused, as is a path starting with two slashes or two
    // backslashes.
    if (!text.startsWith(QLatin1Char('/')) || network) {
        Fail(Erro, QStringLiteral("Erro! O diretório temporário (%s) não é de uma unidade local ou mapeada."), {text});
        return false;
    }
    if (!IsDirectoryWritable(text)) {
        Fail(Erro, QStringLiteral("Erro! O diretório temporário (%s) está protegido para gravação."), {text});
        return false;
    }
    Ok();
    return true;
}

bool TRebuildDatabase::StepOldBackup()
{
    // A file already at the backup's timestamped name is removed so the backup starts fresh; only
    // a failed unlink stops the run.
    if (FileExists(FBackupFile) && ::unlink(QFile::encodeName(FBackupFile).constData()) != 0) {
        Fail(Erro, QStringLiteral("Erro! Erro ao excluir arquivo FBK obsoleto (%s): %s."), {FBackupFile, LastErrorText()});
        return false;
    }
    Ok();
    return true;
}

bool TRebuildDatabase::StepSpaceDatabase()
{
    // Example: a 3 GB database without the temporary folder needs more than 6 GB free here; with
    // the folder it needs more than 3 GB here and more than 3 GB there.
    qint64 need = GetFileSize64(FDatabasePath);
    // Without the temporary folder the backup and the new database both land here.
    if (!FOptions.CheckTempDir)
        need *= 2;
    return CheckSpace(FDatabasePath, need,
                      QStringLiteral("Erro! Não há espaço suficiente na unidade de disco %s para execução deste "
                                     "procedimento! Favor liberar ~%d%s para execução deste procedimento!"),
                      DrivePart(FDatabasePath));
}

bool TRebuildDatabase::StepSpaceTemp()
{
    return CheckSpace(FOptions.EditTempDir, GetFileSize64(FDatabasePath),
                      QStringLiteral("Erro! Não há espaço suficiente na unidade de disco temporária %s para execução "
                                     "deste procedimento! Favor liberar ~%d%s para execução deste procedimento!"),
                      FOptions.EditTempDir);
}

bool TRebuildDatabase::CheckSpace(const QString &path, qint64 need, const QString &refusal, const QString &place)
{
    // Exactly the space needed is not enough. The figure shown is the whole need.
    if (FEnvironment.FreeSpace(path) > need) {
        Ok();
        return true;
    }
    // scaled is handed to FormatSize, which returns the unit text; the %d slot shows scaled as it
    // stands afterwards.
    qint64 scaled = need;
    const QString unit = FormatSize(scaled);
    // place fills the first %s, so the message names the drive or folder rather than the file.
    Fail(Erro, refusal, {place, scaled, unit});
    return false;
}

bool TRebuildDatabase::StepProtect()
{
    // An existing working copy is never overwritten: the run stops with the leftover alert and the
    // LeftoverWorkingCopy code set by the frame.
    if (FileExists(FWorkingCopy)) {
        LeftoverWorkingCopy();
        return false;
    }
    FCode = ResultCode::Protect;
    FEnvironment.BeforeProtect();
    QString error;
    // The move does not replace an existing target. After it, anything opening the database path
    // finds no file.
    if (!MoveFileNoReplace(FDatabasePath, FWorkingCopy, &error)) {
        ProtectFailed(error);
        return false;
    }
    // An engine that still has the file open keeps serving it under its new name; its
    // clients' later writes would be lost. Go on only once no engine holds it.
    if (!WaitUntilUnlocked(FWorkingCopy)) {
        // The file is put back before the failure is reported, so the run ends with the database
        // at its own path.
        MoveBack();
        ProtectFailed(QStringLiteral("arquivo ainda aberto por um servidor de banco de dados"));
        return false;
    }
    Ok();
    return true;
}

void TRebuildDatabase::ProtectFailed(const QString &reason)
{
    Fail(Erro,
         QStringLiteral("Erro! Erro ao renomear banco de dados atual %s para %s. É possível que o mesmo esteja em uso "
                        "ou protegido. Erro: %s."),
         {FDatabasePath, FWorkingCopy, reason}, true);
}

void TRebuildDatabase::LeftoverWorkingCopy()
{
    Fail(Alerta,
         QStringLiteral("Arquivo remanescente de dados %s existente. A existência deste arquivo pode indicar uma "
                        "operação de remontagem não concluída ou mal sucedida, desta maneira, não serão possível "
                        "continuar. Favor entrar em contato com a equipe de suporte técnico Nevaro."),
         {FWorkingCopy}, true);
}

bool TRebuildDatabase::StepBackup()
{
    // Cleared so a repeated run on this object starts empty. The lines are kept for RestoreCheck
    // to compare record counts.
    FBackupLines.clear();
    // The backup reads FWorkingCopy, the moved file, while logging in with the definition's
    // parameters.
    if (!FRunner.BackupDatabase(FOptions.Params, FWorkingCopy, FBackupFile, FBackupLines)) {
        // Undo order: the database returns to its path first, then the partial backup is removed.
        MoveBack();
        DeleteLeftover(FBackupFile);
        Fail(Erro, QStringLiteral("Erro! Erro ao efetuar backup do banco de dados %s para %s!"),
             {FDatabasePath, FBackupFile});
        return false;
    }
    Ok();
    return true;
}

bool TRebuildDatabase::StepRestore()
{
    bool ok = false;
    QString problem;
    int pageSize = 0;
    if (FOptions.CheckPagina)
        pageSize = FOptions.ComboPagina.toInt();

    // The restore goes to a new name beside the database and takes the database's name only
    // once it has been verified, so an unverified file is never reachable under that name.
    FRestoreFile = FStem + QLatin1Char('_') + Timestamp() + QStringLiteral(".rst");
    FEnvironment.BeforeRestore();
    QStringList restoreLines;
    if (FRunner.RestoreDatabase(FOptions.Params, FBackupFile, FRestoreFile, pageSize, restoreLines)) {
        TFbConnectionParams restored = FOptions.Params;
        restored.Set(QStringLiteral("Database"), FRestoreFile);
        // Verify returns an empty string when the restore is accepted, otherwise the reason for
        // refusing it.
        problem = RestoreCheck::Verify(FBackupLines, restoreLines, restored, FActiveIndices);
        // Waited on only when Verify passed, since Verify opens its own connection to the restored
        // file.
        if (problem.isEmpty() && !WaitUntilUnlocked(FRestoreFile))
            problem = QStringLiteral("arquivo ainda aberto por um servidor de banco de dados");
        if (problem.isEmpty()) {
            // The restored file takes the owner, group and mode of the original before taking its
            // name.
            CopyOwnership(FWorkingCopy, FRestoreFile);
            QString error;
            // The database path has been empty since the protect step, so this no-replace move
            // fails only if something else created a file there.
            ok = MoveFileNoReplace(FRestoreFile, FDatabasePath, &error);
            if (!ok)
                problem = error;
        }
        if (!problem.isEmpty())
            FLog.AddLog(Erro, QStringLiteral("Restauração recusada: %s."), {problem});
    }
    // Every failure (restore call, verification, lock wait or final move) takes the same undo:
    // remove the restored file, put the original back, remove the backup.
    if (!ok) {
        DeleteLeftover(FRestoreFile);
        MoveBack();
        DeleteLeftover(FBackupFile);
        Fail(Erro, QStringLiteral("Erro! Erro ao restaurar banco de dados %s para %s!"), {FBackupFile, FDatabasePath});
        return false;
    }

    Ok();
    // The backup is deleted only once the new file is in place.
    DeleteLeftover(FBackupFile);
    if (FileExists(FWorkingCopy)) {
        if (FOptions.CheckKeepFDB) {
            // The kept file gets a fresh timestamp, e.g. /data/base_<14 digits>.fdb. If it cannot
            // be moved, it stays as the working copy and the run still returns success; the next
            // run then stops at the leftover check.
            const QString kept = FStem + QLatin1Char('_') + Timestamp() + QStringLiteral(".fdb");
            QString error;
            if (!MoveFileNoReplace(FWorkingCopy, kept, &error))
                FLog.AddLog(Alerta, QStringLiteral("Não foi possível mover o arquivo %s para %s: %s. O arquivo antigo ficou em %s."),
                            {FWorkingCopy, kept, error, FWorkingCopy});
        } else {
            DeleteLeftover(FWorkingCopy);
        }
    }
    return true;
}

bool TRebuildDatabase::WaitUntilUnlocked(const QString &path)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // A failed open, such as for a missing file, ends the wait at once with false.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // With LOCK_NB, flock fails instead of blocking while another open file holds a
        // conflicting flock lock.
        const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        ::close(fd);  // closing also drops our own lock
        if (free)
            return true;
        // With the defaults of 5000 ms and 100 ms, this allows about 50 attempts before giving up.
        if (waited.elapsed() >= FEnvironment.LockWaitMs)
            return false;
        QThread::msleep(static_cast<unsigned long>(FEnvironment.LockRetryMs));
    }
}

void TRebuildDatabase::MoveBack()
{
    QString error;
    // A failed move is only logged. The database stays under the working-copy name, where the
    // leftover check of the next run finds it.
    if (!MoveFileNoReplace(FWorkingCopy, FDatabasePath, &error))
        FLog.AddLog(Alerta,
                    QStringLiteral("Não foi possível mover o arquivo %s de volta para %s: %s. O banco de dados ficou em %s."),
                    {FWorkingCopy, FDatabasePath, error, FWorkingCopy});
}

void TRebuildDatabase::DeleteLeftover(const QString &path)
{
    // Empty or absent paths are ignored, so the undo code may name files that were never created.
    if (path.isEmpty() || !FileExists(path))
        return;
    if (::unlink(QFile::encodeName(path).constData()) != 0)
        FLog.AddLog(Alerta, QStringLiteral("Não foi possível excluir o arquivo %s: %s."), {path, LastErrorText()});
}

void TRebuildDatabase::CopyOwnership(const QString &from, const QString &to)
{
    struct stat info;
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // If the original cannot be read with stat, the target is left unchanged.
    if (::stat(source.constData(), &info) != 0)
        return;
    // Where the process may not set them, the file keeps what the engine gave it.
    if (::chown(target.constData(), info.st_uid, info.st_gid) != 0 &&
        ::chown(target.constData(), static_cast<uid_t>(-1), info.st_gid) != 0) {
        // Not ours to give away: the owner stays the engine's.
    }
    // The 07777 mask keeps the permission bits plus setuid, setgid and sticky, and drops the
    // file-type bits.
    if (::chmod(target.constData(), info.st_mode & 07777) != 0) {
        // Same as above: the engine's mode stays.
    }
}
