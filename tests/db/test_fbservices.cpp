#include "DbTestSupport.h"
#include "db/FbClient.h"
#include "db/FbError.h"
#include "db/FbServices.h"

#include <QFileInfo>
#include <QtTest>

using namespace TestSupport;

class TestFbServices : public QObject
{
    Q_OBJECT

private:
    // Creates a database with 4096-byte pages and fills ITEMS in a single EXECUTE BLOCK loop with
    // ids 0 to rows-1, each named "item <id>". For example, rows = 2500 yields ids 0 to 2499, so
    // id 42 is "item 42".
    static void MakeDatabase(const TFbConnectionParams &params, int rows)
    {
        TFbConnection connection;
        connection.Create(params, 4096);
        connection.Execute(QStringLiteral("CREATE TABLE ITEMS (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))"));
        // %1 is replaced by the row count through arg, so the loop bound is written into the
        // statement text.
        connection.Execute(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                                          "INSERT INTO ITEMS VALUES (:I, 'item ' || :I); I = I + 1; END END")
                               .arg(rows));
    }

private slots:
    void cleanupTestCase() { TFbClient::ShutdownAll(); }

    void backupAndRestore_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("expectedPageSize");
        // Page size 0 asks for no change, so the restored file keeps the 4096 bytes MakeDatabase
        // set.
        QTest::newRow("local server, page size kept") << "server" << 0 << 4096;
        QTest::newRow("local server, 16k pages") << "server" << 16384 << 16384;
        QTest::newRow("server through TCP") << "remote" << 8192 << 8192;
        // The only row without a server check, since the engine runs inside the test process.
        QTest::newRow("in-process engine") << "embedded" << 16384 << 16384;
    }

    void backupAndRestore()
    {
        QFETCH(QString, mode);
        QFETCH(int, pageSize);
        QFETCH(int, expectedPageSize);
        if (mode != QLatin1String("embedded"))
            NEVARO_REQUIRE_SERVER();
        auto dir = ServerDir();
        const QString database = dir->filePath(QStringLiteral("ORIGEM.FDB"));
        const QString backup = dir->filePath(QStringLiteral("ORIGEM.fbk"));
        const QString restored = dir->filePath(QStringLiteral("NOVO.FDB"));
        // Picks the definition for the row's mode. The same lambda serves the source and the
        // restored file, so both are reached the same way.
        auto params = [&](const QString &path) {
            if (mode == QLatin1String("embedded"))
                return EmbeddedParams(path);
            if (mode == QLatin1String("remote"))
                return RemoteParams(path);
            return LocalServerParams(path);
        };
        MakeDatabase(params(database), 2500);

        QStringList backupLines;
        // Each progress line is appended as it arrives; the collected lines are checked only after
        // Backup returns.
        TFbServices::Backup(params(database), database, backup, [&](const QString &line) { backupLines << line; });
        QVERIFY(QFileInfo(backup).size() > 0);
        // Passes on the exact gbak line, or on exactly one line holding the count in any layout.
        QVERIFY(backupLines.contains(QStringLiteral("gbak:    2500 records written")) ||
                backupLines.filter(QStringLiteral("2500 records written")).size() == 1);

        QStringList restoreLines;
        // Restores into a new file with the row's page size; the source database is only read.
        TFbServices::Restore(params(database), backup, restored, pageSize,
                             [&](const QString &line) { restoreLines << line; });
        // The last reported line must be the flags step, so the callback has to see the output
        // through to that line.
        QCOMPARE(restoreLines.last(), QStringLiteral("gbak:adjusting the ONLINE and FORCED WRITES flags"));
        QCOMPARE(restoreLines.filter(QStringLiteral("2500 records restored")).size(), 1);

        TFbConnection check;
        check.Open(params(restored));
        QCOMPARE(check.QueryInt(QStringLiteral("SELECT COUNT(*) FROM ITEMS")), 2500);
        // MON$PAGE_SIZE shows the page size the restore actually used, e.g. 16384 when asked, or
        // 4096 when 0 was given.
        QCOMPARE(check.QueryInt(QStringLiteral("SELECT MON$PAGE_SIZE FROM MON$DATABASE")), expectedPageSize);
        // NAME is asked before ID, so the row must come back in select order: text at 0, number at
        // 1.
        const auto rows = check.QueryRows(QStringLiteral("SELECT NAME, ID FROM ITEMS WHERE ID = 42"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().at(0).toString(), QStringLiteral("item 42"));
        QCOMPARE(rows.first().at(1).toLongLong(), 42);
    }

    void restoreNeverReplacesAFile()
    {
        NEVARO_REQUIRE_SERVER();
        auto dir = ServerDir();
        const QString database = dir->filePath(QStringLiteral("A.FDB"));
        const QString backup = dir->filePath(QStringLiteral("A.fbk"));
        MakeDatabase(LocalServerParams(database), 10);
        TFbServices::Backup(LocalServerParams(database), database, backup, {});
        // The target is the live source file itself, and the restore must throw instead of writing
        // over it.
        QVERIFY_THROWS_EXCEPTION(EFirebird, TFbServices::Restore(LocalServerParams(database), backup, database, 0, {}));
        // The database that was in the way is still whole.
        TFbConnection check;
        check.Open(LocalServerParams(database));
        // All 10 rows must still be readable after the refused restore.
        QCOMPARE(check.QueryInt(QStringLiteral("SELECT COUNT(*) FROM ITEMS")), 10);
    }

    void failuresCarryTheServersText_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("fragment");
        QTest::newRow("wrong password") << "password" << "password";
        QTest::newRow("missing database") << "missing" << "I/O error";
        // An empty fragment is contained in any text, so this row checks only that a non-empty
        // message arrived.
        QTest::newRow("missing backup file") << "nobackup" << "";
    }

    void failuresCarryTheServersText()
    {
        QFETCH(QString, what);
        QFETCH(QString, fragment);
        NEVARO_REQUIRE_SERVER();
        auto dir = ServerDir();
        const QString database = dir->filePath(QStringLiteral("B.FDB"));
        MakeDatabase(LocalServerParams(database), 1);
        TFbConnectionParams params = LocalServerParams(database);
        QString message;
        try {
            if (what == QLatin1String("password")) {
                params.Set(QStringLiteral("Password"), QStringLiteral("wrong"));
                TFbServices::Backup(params, database, dir->filePath(QStringLiteral("B.fbk")), {});
            } else if (what == QLatin1String("missing")) {
                // Backs up a file that was never created; the server's text must mention an I/O
                // error.
                TFbServices::Backup(params, dir->filePath(QStringLiteral("NADA.FDB")),
                                    dir->filePath(QStringLiteral("B.fbk")), {});
            } else {
                // Restores from a backup that does not exist, into C.FDB.
                TFbServices::Restore(params, dir->filePath(QStringLiteral("NADA.fbk")),
                                     dir->filePath(QStringLiteral("C.FDB")), 0, {});
            }
            QFAIL("the service should have failed");
        } catch (const EFirebird &error) {
            message = error.Message();
        }
        QVERIFY(!message.isEmpty());
        QVERIFY2(message.contains(fragment, Qt::CaseInsensitive), qPrintable(message));
        // A failed restore must leave no C.FDB. The other rows never name that file, so for them
        // the check always holds.
        QVERIFY(!QFile::exists(dir->filePath(QStringLiteral("C.FDB"))));
    }

    void wrongPasswordRefusesTheConnection()
    {
        NEVARO_REQUIRE_SERVER();
        auto dir = ServerDir();
        const QString database = dir->filePath(QStringLiteral("D.FDB"));
        MakeDatabase(LocalServerParams(database), 1);
        TFbConnectionParams params = LocalServerParams(database);
        params.Set(QStringLiteral("Password"), QStringLiteral("wrong"));
        TFbConnection connection;
        QVERIFY_THROWS_EXCEPTION(EFirebird, connection.Open(params));
        // A refused Open must leave the object reporting no connection.
        QVERIFY(!connection.IsConnected());
    }
};

QTEST_GUILESS_MAIN(TestFbServices)
#include "test_fbservices.moc"
