#pragma once

#include "app/BackupRestoreRunner.h"
#include "db/FbConnectionParams.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QStringList>

#include <memory>

namespace Ui {
class TFormBackupRestore;
}

// The modal window of one backup or restore: it shows the server's verbose lines while the
// server works, closes by itself when the operation ends and cannot be closed before.
class TFormBackupRestore : public QDialog
{
    Q_OBJECT

public:
    explicit TFormBackupRestore(bool ARestore);
    ~TFormBackupRestore() override;

    void SetOperation(const TFbConnectionParams &login, const QString &database, const QString &backupFile,
                      int pageSize);
    QString GroupCaption() const;
    QString MemoText() const;
    const QStringList &Lines() const { return FLines; }

    // Lines are painted in batches at most this often, so a verbose run of many thousands of
    // lines does not spend its time repainting.
    static constexpr int PaintIntervalMs = 100;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private slots:
    void WMAfterShow();

private:
    void FDIBBackupProgress(const QString &line);
    void FDIBBackupError(const QString &message);
    void FlushLines();
    void Finish(int result);

    std::unique_ptr<Ui::TFormBackupRestore> FUi;
    bool Restore;
    bool FCanClose = false;
    bool FStarted = false;
    TFbConnectionParams FLogin;
    QString FDatabase;
    QString FBackupFile;
    int FPageSize = 0;
    QStringList FLines;
    QStringList FUnpainted;
    QElapsedTimer FSincePaint;
};

// The runner that the rebuild uses interactively: one window per operation.
class TWindowBackupRestore : public IBackupRestoreRunner
{
public:
    bool BackupDatabase(const TFbConnectionParams &login, const QString &database, const QString &backupFile,
                        QStringList &lines) override;
    bool RestoreDatabase(const TFbConnectionParams &login, const QString &backupFile, const QString &database,
                         int pageSize, QStringList &lines) override;
};
