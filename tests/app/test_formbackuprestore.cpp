/*
 * Tests the backup and restore dialog TFormBackupRestore and the TWindowBackupRestore runner
 * against an in-process engine database. Before each test, init makes a new database with one
 * table and one row. The tests run a backup through the dialog's exec, restore into a new file at
 * a chosen page size, and check that a failed restore shows one error box only outside automatic
 * mode. A zero-delay timer tries to close the dialog once its event loop is running.
 */
#include "DbTestSupport.h"
#include "MessageRecorder.h"
#include "app/UnitBackupRestore.h"
#include "db/FbClient.h"

#include <QTimer>
#include <QtTest>

using namespace TestSupport;

class TestFormBackupRestore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    QString FDatabase;

private slots:
    // QtTest calls init before every test function, so each test starts with its own folder and
    // database, and the previous directory object is destroyed when FDir is replaced.
    void init()
    {
        FDir = ServerDir();
        FDatabase = FDir->filePath(QStringLiteral("EMPRESA.dat"));
        TFbConnection connection;
        connection.Create(EmbeddedParams(FDatabase));
        connection.Execute(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
        connection.Execute(QStringLiteral("INSERT INTO T VALUES (1)"));
    }
    void cleanupTestCase() { TFbClient::ShutdownAll(); }

    void backupShowsItsLinesAndClosesByItself()
    {
        const QString backup = FDir->filePath(QStringLiteral("EMPRESA.fbk"));
        TFormBackupRestore form(false);
        form.SetOperation(EmbeddedParams(FDatabase), FDatabase, backup, 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Efetuando backup..."));
        QCOMPARE(form.GroupCaption(), QStringLiteral(" Banco de dados: %1 ").arg(FDatabase));

        // The operator's attempts to close it while the server works are refused.
        bool visibleAfterClose = false;
        // The zero-delay timer fires only after exec has started the dialog's event loop, so close
        // is tried while the backup is still in progress.
        QTimer::singleShot(0, &form, [&] {
            form.close();
            visibleAfterClose = form.isVisible();
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QVERIFY(visibleAfterClose);
        QVERIFY(!form.isVisible());
        QVERIFY(form.Lines().size() > 10);
        // The memo must hold exactly the collected lines, joined by newlines, with nothing added
        // or lost.
        QCOMPARE(form.MemoText().split(QLatin1Char('\n')), form.Lines());
        QVERIFY(QFile::exists(backup));
    }

    void restoreWindowNamesTheBackupFile()
    {
        const QString backup = FDir->filePath(QStringLiteral("EMPRESA.fbk"));
        const QString target = FDir->filePath(QStringLiteral("NOVO.FDB"));
        QStringList lines;
        TWindowBackupRestore runner;
        // The restore needs a backup, so the runner makes one directly, without a dialog.
        QVERIFY(runner.BackupDatabase(EmbeddedParams(FDatabase), FDatabase, backup, lines));
        TFormBackupRestore form(true);
        form.SetOperation(EmbeddedParams(FDatabase), target, backup, 16384);
        QCOMPARE(form.windowTitle(), QStringLiteral("Restaurando backup..."));
        // On restore the caption names the backup file, while on backup it names the database.
        QCOMPARE(form.GroupCaption(), QStringLiteral(" Banco de dados: %1 ").arg(backup));
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(form.Lines().last(), QStringLiteral("gbak:adjusting the ONLINE and FORCED WRITES flags"));
        TFbConnection check;
        check.Open(EmbeddedParams(target));
        QCOMPARE(check.QueryInt(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")), 16384);
    }

    void failureShowsOneBoxOutsideAutomaticMode_data()
    {
        QTest::addColumn<bool>("automatico");
        QTest::newRow("interactive") << false;
        QTest::newRow("automatic") << true;
    }

    void failureShowsOneBoxOutsideAutomaticMode()
    {
        QFETCH(bool, automatico);
        MessageRecorder boxes;
        SetAutomatico(automatico);
        QStringList lines;
        TWindowBackupRestore runner;
        const bool ok = runner.RestoreDatabase(EmbeddedParams(FDatabase), FDir->filePath(QStringLiteral("NADA.fbk")),
                                               FDir->filePath(QStringLiteral("NOVO.FDB")), 0, lines);
        // Automatic mode is reset before any check, because a failing QVERIFY returns at once and
        // would leave it on for later tests.
        SetAutomatico(false);
        QVERIFY(!ok);
        QVERIFY(!QFile::exists(FDir->filePath(QStringLiteral("NOVO.FDB"))));
        if (automatico) {
            QVERIFY(boxes.Shown.isEmpty());
        } else {
            QCOMPARE(boxes.Shown.size(), 1);
            QCOMPARE(boxes.Shown.first().first, TMsgKind::Error);
            QVERIFY(boxes.Shown.first().second.startsWith(
                QStringLiteral("Erro ao efetuar procedimento de remontagem de banco de dados\r\n\r\n")));
            // The fixed header is 64 characters including the two CRLFs, so more than 70 means at
            // least 7 characters of server detail follow it.
            QVERIFY(boxes.Shown.first().second.size() > 70);
        }
    }
};

QTEST_MAIN(TestFormBackupRestore)
#include "test_formbackuprestore.moc"
