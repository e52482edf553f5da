// Runs one rebuild in a process of its own, so tests can run it as another user or kill it
// in the middle. Arguments are key=value: database, server, user, password, vendorlib,
// keep (0/1), pause (backup|restore: stop for good at the first line of that operation).
// The password comes in NEVARO_DRIVER_PASSWORD, never on the command line.
#include "app/BackupRestoreRunner.h"
#include "app/RebuildDatabase.h"
#include "app/RebuildProgress.h"
#include "app/ResultCodes.h"
#include "app/RunLog.h"
#include "db/FbClient.h"
#include "db/FbServices.h"
#include "util/NVRError.h"

#include <QCoreApplication>
#include <QMap>
#include <QThread>

#include <cstdio>

namespace {
class QuietProgress : public IRebuildProgress
{
public:
    void ProgressReset() override {}
    void SetProgressCount(int) override {}
    void DoProgress(int) override {}
    void SetMensagem(const QString &) override {}
    bool ProcessCanceled() const override { return false; }
    void ProcessMessages() override {}
};

// Hangs at the first verbose line of the chosen operation, after saying so.
class PausingRunner : public TDirectBackupRestore
{
public:
    explicit PausingRunner(QString pauseIn) : FPauseIn(std::move(pauseIn)) {}
    bool BackupDatabase(const TFbConnectionParams &login, const QString &database, const QString &backupFile,
                        QStringList &lines) override
    {
        if (FPauseIn == QLatin1String("backup"))
            return Pause(QStringLiteral("backup"));
        return TDirectBackupRestore::BackupDatabase(login, database, backupFile, lines);
    }
    bool RestoreDatabase(const TFbConnectionParams &login, const QString &backupFile, const QString &database,
                         int pageSize, QStringList &lines) override
    {
        if (FPauseIn != QLatin1String("restore"))
            return TDirectBackupRestore::RestoreDatabase(login, backupFile, database, pageSize, lines);
        // Start the service for real, then stop reading its output.
        try {
            TFbServices::Restore(login, backupFile, database, pageSize,
                                 [this](const QString &) { Pause(QStringLiteral("restore")); });
        } catch (...) {
        }
        return Pause(QStringLiteral("restore"));
    }

private:
    bool Pause(const QString &what)
    {
        std::printf("PAUSED %s\n", qPrintable(what));
        std::fflush(stdout);
        for (;;)
            QThread::sleep(60);
    }
    QString FPauseIn;
};
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QMap<QString, QString> args;
    for (const QString &arg : app.arguments().mid(1)) {
        const qsizetype eq = arg.indexOf(QLatin1Char('='));
        if (eq > 0)
            args.insert(arg.left(eq), arg.mid(eq + 1));
    }

    TRebuildOptions options;
    options.ConnectionName = QStringLiteral("Teste");
    QList<QPair<QString, QString>> params{{QStringLiteral("Database"), args.value(QStringLiteral("database"))},
                                          {QStringLiteral("User_Name"), args.value(QStringLiteral("user"), QStringLiteral("SYSDBA"))},
                                          {QStringLiteral("Password"), qEnvironmentVariable("NEVARO_DRIVER_PASSWORD")}};
    if (args.contains(QStringLiteral("server")))
        params.append({QStringLiteral("Server"), args.value(QStringLiteral("server"))});
    if (args.contains(QStringLiteral("vendorlib")))
        params.append({QStringLiteral("VendorLib"), args.value(QStringLiteral("vendorlib"))});
    options.Params = TFbConnectionParams(params);
    options.CheckKeepFDB = args.value(QStringLiteral("keep")) == QLatin1String("1");

    TRunLog log;
    QuietProgress progress;
    PausingRunner runner(args.value(QStringLiteral("pause")));
    TRebuildEnvironment environment;
    qint32 code = 0;
    try {
        TRebuildDatabase rebuild(options, log, progress, runner, environment);
        code = rebuild.RebuildDatabase();
    } catch (const EAbort &) {
        code = ResultCode::Cancelled;
    } catch (...) {
        code = ResultCode::NoDatabase;
    }
    for (const QString &line : log.Lines())
        std::printf("%s\n", qPrintable(line));
    std::fprintf(stderr, "%s\n", qPrintable(ResultCode::ResultLine(code)));
    TFbClient::ShutdownAll();
    return ResultCode::ExitStatus(code);
}
