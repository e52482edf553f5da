/*
 * Runs one backup or restore in a modal window that shows the server's verbose output as it
 * arrives. The caller sets the operation with SetOperation and calls exec(); the first show queues
 * WMAfterShow, which runs the blocking services call with a sink that stores every line in FLines
 * and paints the lines in batches. Success accepts the dialog; an ENVRError shows an error box and
 * rejects it, and only then may the window close. TWindowBackupRestore wraps this as the
 * interactive runner and hands back the lines and the outcome.
 */
#include "app/UnitBackupRestore.h"

#include "db/FbServices.h"
#include "ui_UnitBackupRestore.h"
#include "util/NVRError.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QScrollBar>

// Customize with only the title hint gives a title bar without the system buttons.
TFormBackupRestore::TFormBackupRestore(bool ARestore)
    : QDialog(nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      FUi(std::make_unique<Ui::TFormBackupRestore>()), Restore(ARestore)
{
    FUi->setupUi(this);
    setModal(true);
}

TFormBackupRestore::~TFormBackupRestore() = default;

void TFormBackupRestore::SetOperation(const TFbConnectionParams &login, const QString &database,
                                      const QString &backupFile, int pageSize)
{
    FLogin = login;
    FDatabase = database;
    FBackupFile = backupFile;
    FPageSize = pageSize;
    // A restore names the backup file it reads; a backup names the database it reads.
    FUi->GroupBox1->setTitle(QStringLiteral(" Banco de dados: %1 ").arg(Restore ? backupFile : database));
    setWindowTitle(Restore ? QStringLiteral("Restaurando backup...") : QStringLiteral("Efetuando backup..."));
}

QString TFormBackupRestore::GroupCaption() const
{
    return FUi->GroupBox1->title();
}

QString TFormBackupRestore::MemoText() const
{
    return FUi->MemoLog->toPlainText();
}

void TFormBackupRestore::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The operation starts only once the window is on screen.
    if (!FStarted) {
        FStarted = true;
        // Queued so the operation starts after the show event returns; FStarted keeps a second
        // show from starting it again.
        QMetaObject::invokeMethod(this, &TFormBackupRestore::WMAfterShow, Qt::QueuedConnection);
    }
}

void TFormBackupRestore::closeEvent(QCloseEvent *event)
{
    if (FCanClose)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TFormBackupRestore::reject()
{
    // Esc and the window manager's close land here; only the window itself may close.
    if (FCanClose)
        QDialog::reject();
}

void TFormBackupRestore::WMAfterShow()
{
    // Lets the window paint before the services call blocks this thread.
    QCoreApplication::processEvents();
    FSincePaint.start();
    auto sink = [this](const QString &line) { FDIBBackupProgress(line); };
    try {
        if (Restore)
            TFbServices::Restore(FLogin, FBackupFile, FDatabase, FPageSize, sink);
        else
            TFbServices::Backup(FLogin, FDatabase, FBackupFile, sink);
    } catch (const ENVRError &error) {
        // The lines received so far are painted before the error box, so the user sees where the
        // operation stopped.
        FlushLines();
        FDIBBackupError(error.Message());
        return;
    }
    FlushLines();
    Finish(QDialog::Accepted);
}

void TFormBackupRestore::FDIBBackupProgress(const QString &line)
{
    FLines.append(line);
    FUnpainted.append(line);
    // With a 100 ms interval, lines arriving within that time pile up in FUnpainted and are
    // painted in one append.
    if (FSincePaint.elapsed() >= PaintIntervalMs)
        FlushLines();
}

void TFormBackupRestore::FlushLines()
{
    if (!FUnpainted.isEmpty()) {
        FUi->MemoLog->appendPlainText(FUnpainted.join(QLatin1Char('\n')));
        FUnpainted.clear();
        // Keeps the newest line in view after each batch.
        FUi->MemoLog->verticalScrollBar()->setValue(FUi->MemoLog->verticalScrollBar()->maximum());
    }
    // Restarted even when nothing was pending, and events are processed so the window stays
    // responsive during the blocking call.
    FSincePaint.restart();
    QCoreApplication::processEvents();
}

void TFormBackupRestore::FDIBBackupError(const QString &message)
{
    MsgError(QStringLiteral("Erro ao efetuar procedimento de remontagem de banco de dados\r\n\r\n") + message);
    Finish(QDialog::Rejected);
}

void TFormBackupRestore::Finish(int result)
{
    // Opens the close guards in closeEvent and reject before done() ends exec().
    FCanClose = true;
    done(result);
}

namespace {
bool RunWindow(bool restore, const TFbConnectionParams &login, const QString &database, const QString &backupFile,
               int pageSize, QStringList &lines)
{
    TFormBackupRestore form(restore);
    form.SetOperation(login, database, backupFile, pageSize);
    // Blocks until Finish ends the dialog; only Accepted counts as success.
    const bool ok = form.exec() == QDialog::Accepted;
    // Copied before the form is destroyed at the end of this function.
    lines = form.Lines();
    return ok;
}
} // namespace

bool TWindowBackupRestore::BackupDatabase(const TFbConnectionParams &login, const QString &database,
                                          const QString &backupFile, QStringList &lines)
{
    // A backup does not use the page size, so 0 is passed.
    return RunWindow(false, login, database, backupFile, 0, lines);
}

bool TWindowBackupRestore::RestoreDatabase(const TFbConnectionParams &login, const QString &backupFile,
                                           const QString &database, int pageSize, QStringList &lines)
{
    // RunWindow takes the database before the backup file, the reverse of this method's
    // parameters.
    return RunWindow(true, login, database, backupFile, pageSize, lines);
}
