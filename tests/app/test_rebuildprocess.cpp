/*
 * Drives the rebuild through a separate driver process, so that it can be killed in the middle of
 * an operation or run as an unprivileged user, then checks the files left behind. Each test makes
 * a fresh database in ServerDir, records its Digest and starts REBUILD_DRIVER with the server
 * password in its environment. It then compares files, digests, exit status and output. The killed
 * case also runs TRebuildDatabase in-process, to show the next run stops at the leftover working
 * copy instead of rebuilding. Both tests need a reachable server; cleanupTestCase shuts the
 * clients down after the last test.
 */
#include "RebuildFixture.h"
#include "app/ResultCodes.h"
#include "db/FbClient.h"

#include <QtTest>

#include <pwd.h>
#include <unistd.h>

using namespace TestSupport;

// Rebuilds run by a separate process: killed in the middle, or run as a user without rights.
class TestRebuildProcess : public QObject
{
    Q_OBJECT

    static QStringList DriverArgs(const QString &database) { return {QStringLiteral("database=") + database}; }

private:
    // The password travels in the environment, where other users cannot read it.
    static void Prepare(QProcess &driver)
    {
        // Starts from the system environment and only adds the password, so everything else the
        // driver inherits is what this test process has.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NEVARO_DRIVER_PASSWORD"), ServerPassword());
        driver.setProcessEnvironment(environment);
    }

private slots:
    // Runs once, after the last test function, and shuts down whatever TFbClient keeps open across
    // tests.
    void cleanupTestCase() { TFbClient::ShutdownAll(); }

    // Whatever moment the run dies at, nothing is lost, no unverified database carries the
    // database's name, and the next run stops at the working copy and names it.
    void killedDuringOperation_data()
    {
        // Each row names the phase the driver pauses at; the same word forms its pause= argument
        // and the PAUSED line it prints.
        QTest::addColumn<QString>("operation");
        QTest::newRow("during the backup") << "backup";
        QTest::newRow("during the restore") << "restore";
    }

    void killedDuringOperation()
    {
        QFETCH(QString, operation);
        NEVARO_REQUIRE_SERVER();
        auto dir = ServerDir();
        const QString database = dir->filePath(QStringLiteral("EMPRESA.FDB"));
        // The working copy has the database's base name with a .dat extension; after the kill the
        // data must be found there, not under the database's name.
        const QString workingCopy = dir->filePath(QStringLiteral("EMPRESA.dat"));
        Fixture::MakeDatabase(LocalServerParams(database));
        const QString before = Fixture::Digest(LocalServerParams(database));

        QProcess driver;
        Prepare(driver);
        // pause=<operation> makes the driver stop at that phase and announce it on standard
        // output, which gives a fixed moment to kill it.
        driver.start(QStringLiteral(REBUILD_DRIVER), DriverArgs(database) << QStringLiteral("pause=") + operation);
        QVERIFY(driver.waitForStarted());
        QByteArray output;
        const QByteArray paused = "PAUSED " + operation.toLatin1();
        // Output is accumulated on each poll because readAllStandardOutput only returns what
        // arrived since the last read. The wait also ends if the driver exits, so an early failure
        // is reported by the next check instead of waiting the full two minutes.
        QTRY_VERIFY_WITH_TIMEOUT((output += driver.readAllStandardOutput()).contains(paused) ||
                                     driver.state() == QProcess::NotRunning,
                                 120000);
        QVERIFY2(output.contains(paused), output.constData());
        // The driver must still be running, or the kill would not land in the middle of the
        // operation.
        QCOMPARE(driver.state(), QProcess::Running);
        // On Unix kill sends SIGKILL, so the driver gets no chance to rename or clean up anything.
        driver.kill();
        QVERIFY(driver.waitForFinished());

        // At either pause point the database's name must already be free, and the working copy
        // must hold exactly the data recorded before the run.
        QVERIFY(!QFile::exists(database));
        QCOMPARE(Fixture::Digest(LocalServerParams(workingCopy)), before);

        TRebuildOptions options;
        options.ConnectionName = QStringLiteral("Teste");
        options.Params = LocalServerParams(database);
        TRunLog log;
        TestProgress progress;
        TDirectBackupRestore runner;
        TestEnvironment environment;
        // Runs the rebuild in-process on the same database; it must refuse with
        // LeftoverWorkingCopy and name the leftover file on the last log line.
        const qint32 code = TRebuildDatabase(options, log, progress, runner, environment).RebuildDatabase();
        QCOMPARE(code, ResultCode::LeftoverWorkingCopy);
        QVERIFY(log.Lines().last().contains(QStringLiteral("Arquivo remanescente de dados %1 existente.").arg(workingCopy)));
    }

    // Root ignores file permissions, so the folder check runs as an ordinary user.
    void unwritableDatabaseFolder()
    {
        NEVARO_REQUIRE_SERVER();
        // Root is needed to chown the folder and to drop to nobody, and the folder must belong to
        // the server's user, so the test is skipped without both.
        if (::getuid() != 0 || !::getpwnam("firebird"))
            QSKIP("needs root and the firebird user");
        auto dir = ServerDir();
        const QString folder = dir->filePath(QStringLiteral("dados"));
        QDir().mkpath(folder);
        const passwd *firebird = ::getpwnam("firebird");
        // The folder belongs to firebird with mode 755, so the server can create the database
        // there while nobody can only read the folder and enter it.
        QVERIFY(::chown(QFile::encodeName(folder).constData(), firebird->pw_uid, firebird->pw_gid) == 0);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        const QString database = folder + QStringLiteral("/EMPRESA.FDB");
        Fixture::MakeDatabase(LocalServerParams(database));
        const QString before = Fixture::Digest(LocalServerParams(database));

        QProcess driver;
        Prepare(driver);
        // setpriv drops to nobody and nogroup with no supplementary groups before running the
        // driver. The driver path goes through RunnableByAnyone so that the unprivileged user can
        // start it.
        driver.start(QStringLiteral("setpriv"), QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                                            QStringLiteral("--clear-groups"),
                                                            RunnableByAnyone(QStringLiteral(REBUILD_DRIVER))}
                                                    + DriverArgs(database));
        QVERIFY(driver.waitForFinished(120000));
        const QString output = QString::fromUtf8(driver.readAllStandardOutput());
        // The exit status is the DatabaseFolder code passed through ExitStatus. The readable
        // message goes to standard output and the Resultado line to standard error.
        QCOMPARE(driver.exitCode(), ResultCode::ExitStatus(ResultCode::DatabaseFolder));
        QVERIFY2(output.contains(QStringLiteral("Erro! O diretório continente do banco de dados (%1/) está protegido para gravação.")
                                     .arg(folder)),
                 qPrintable(output));
        QVERIFY(driver.readAllStandardError().contains("Resultado: DBE013 (14409747)"));
        // Only the database is in the folder and its data is unchanged, so the folder check
        // stopped the run before any file work.
        QCOMPARE(Fixture::FilesIn(folder), QStringList{QStringLiteral("EMPRESA.FDB")});
        QCOMPARE(Fixture::Digest(LocalServerParams(database)), before);
    }
};

QTEST_GUILESS_MAIN(TestRebuildProcess)
#include "test_rebuildprocess.moc"
