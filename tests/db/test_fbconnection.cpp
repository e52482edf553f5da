/*
 * Tests the Firebird client layer: probing for a local server, choosing the attach name and
 * provider for a connection definition, reporting a missing client library, sending a relative
 * path as an absolute one, and reading rows, nulls and errors. Most tests build a
 * TFbConnectionParams and pass it to TFbEndpoint or TFbConnection, loading a TFbClient for the
 * named vendor library where the endpoint needs one. Tests that need a running server start with
 * NEVARO_REQUIRE_SERVER. That macro skips them, or fails them when NEVARO_TEST_FB_REQUIRED is set.
 * cleanupTestCase shuts all loaded clients down once, after the last test.
 */
#include "DbTestSupport.h"
#include "db/FbClient.h"
#include "db/FbEndpoint.h"
#include "db/FbError.h"

#include <QTcpServer>
#include <QtTest>

using namespace TestSupport;

class TestFbConnection : public QObject
{
    Q_OBJECT

private slots:
    // Runs once after every test in the class, so clients loaded by Load in any test are released
    // together here.
    void cleanupTestCase() { TFbClient::ShutdownAll(); }

    void localServerProbe()
    {
        // Listening on LocalHost with no port given takes a free port, so the probe must find
        // something answering there.
        QTcpServer listening;
        QVERIFY(listening.listen(QHostAddress::LocalHost));
        QVERIFY(TFbEndpoint::LocalServerAnswers(listening.serverPort()));
        // The port is saved before close because QTcpServer reports port 0 once it stops
        // listening. The same number is then probed with nothing behind it.
        const quint16 closed = listening.serverPort();
        listening.close();
        QVERIFY(!TFbEndpoint::LocalServerAnswers(closed));
    }

    // One provider per attachment: the in-process engine only when asked for, or when no
    // server runs here.
    void providers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("vendorLib");
        QTest::addColumn<QString>("attachName");
        QTest::addColumn<QString>("providers");
        // This is the only row that needs a server running here, which providers() checks before
        // building anything.
        QTest::newRow("this machine, server running") << "" << "" << "" << "/d/E.FDB" << "Loopback";
        QTest::newRow("embedded driver") << "" << "" << "libfbembed.so" << "/d/E.FDB" << "Engine12";
        // The embedded library is recognised whatever its case, so FBEMBED.DLL gives Engine12 just
        // as libfbembed.so does.
        QTest::newRow("embedded, any case") << "" << "" << "FBEMBED.DLL" << "/d/E.FDB" << "Engine12";
        QTest::newRow("named server") << "localhost" << "" << "" << "localhost:/d/E.FDB" << "Remote";
        QTest::newRow("named server and port") << "127.0.0.1" << "3051" << "" << "127.0.0.1/3051:/d/E.FDB" << "Remote";
        // A Server key gives Remote even when VendorLib names the embedded library.
        QTest::newRow("server wins over embedded") << "localhost" << "" << "libfbembed.so" << "localhost:/d/E.FDB"
                                                   << "Remote";
    }

    void providers()
    {
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, vendorLib);
        QFETCH(QString, attachName);
        QFETCH(QString, providers);
        // Only the Loopback row needs a local server; the other rows run without one.
        if (providers == QLatin1String("Loopback"))
            NEVARO_REQUIRE_SERVER();
        TFbConnectionParams params({{QStringLiteral("Database"), QStringLiteral("/d/E.FDB")}});
        if (!server.isEmpty())
            params.Set(QStringLiteral("Server"), server);
        if (!port.isEmpty())
            params.Set(QStringLiteral("Port"), port);
        if (!vendorLib.isEmpty())
            params.Set(QStringLiteral("VendorLib"), vendorLib);
        // The client is loaded with the row's VendorLib, which is empty when the row names none,
        // and then serves both endpoint builders.
        TFbClient &client = TFbClient::Load(vendorLib);
        const TFbEndpoint database = TFbEndpoint::ForDatabase(params, client);
        QCOMPARE(database.AttachName, attachName);
        QCOMPARE(database.Providers, providers);
        // The services endpoint must pick the same providers as the database one but attach to the
        // service manager instead of the file.
        const TFbEndpoint services = TFbEndpoint::ForServices(params, client);
        QCOMPARE(services.Providers, providers);
        QVERIFY(services.AttachName.endsWith(QLatin1String("service_mgr")));
    }

    void unknownLibraryIsAClearError()
    {
        try {
            // A library that does not exist must raise ENVRError whose message starts with the
            // fixed text followed by the library name.
            TFbClient::Load(QStringLiteral("libnaoexiste.so"));
            QFAIL("loading should fail");
        } catch (const ENVRError &error) {
            QVERIFY(error.Message().startsWith(
                QStringLiteral("Não foi possível carregar a biblioteca cliente do Firebird libnaoexiste.so")));
        }
    }

    // The server resolves relative paths in its own folder: a relative path of a file here
    // goes to it as an absolute one.
    void relativePathOfALocalFile()
    {
        NEVARO_REQUIRE_SERVER();
        auto dir = ServerDir();
        TFbConnection creator;
        // The file is created through the server first so that the relative open below finds it in
        // dir.
        creator.Create(LocalServerParams(dir->filePath(QStringLiteral("REL.FDB"))));
        creator.Close();
        const QString previous = QDir::currentPath();
        // The working directory moves into dir so that "./REL.FDB" resolves there. It is put back
        // right after Open so later tests see the old directory.
        QDir::setCurrent(dir->path());
        TFbConnection connection;
        connection.Open(LocalServerParams(QStringLiteral("./REL.FDB")));
        QDir::setCurrent(previous);
        // The endpoint must carry the full path inside dir, not the "./" form that was passed in.
        QCOMPARE(connection.Endpoint().AttachName, dir->filePath(QStringLiteral("REL.FDB")));
    }

    // Runs on the in-process engine, so it has no server check.
    void rowsNullsAndErrors()
    {
        auto dir = ServerDir();
        TFbConnection connection;
        connection.Create(EmbeddedParams(dir->filePath(QStringLiteral("Q.FDB"))));
        connection.Execute(QStringLiteral("CREATE TABLE Q (ID SMALLINT, NAME VARCHAR(10), PRICE NUMERIC(10,2))"));
        connection.Execute(QStringLiteral("INSERT INTO Q VALUES (1, 'ação', 12.5)"));
        connection.Execute(QStringLiteral("INSERT INTO Q VALUES (2, NULL, NULL)"));
        const auto rows = connection.QueryRows(QStringLiteral("SELECT ID, NAME, PRICE FROM Q ORDER BY ID"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0][0].toLongLong(), 1);
        QCOMPARE(rows[0][1].toString(), QStringLiteral("ação"));
        // NUMERIC(10,2) keeps its scale of two, so 12.5 comes back as the text "12.50".
        QCOMPARE(rows[0][2].toString(), QStringLiteral("12.50"));
        // SQL NULL arrives as an invalid QVariant, for text and numeric columns alike.
        QVERIFY(!rows[1][1].isValid());
        QVERIFY(!rows[1][2].isValid());
        // A query with no row throws EFirebird rather than returning a default number.
        QVERIFY_THROWS_EXCEPTION(EFirebird, connection.QueryInt(QStringLiteral("SELECT ID FROM Q WHERE ID = 9")));
        try {
            connection.Execute(QStringLiteral("DELETE FROM NAO_EXISTE"));
            QFAIL("the statement should fail");
        } catch (const EFirebird &error) {
            // The error text must name the missing table; QVERIFY2 prints the whole text if it
            // does not.
            QVERIFY2(error.Message().contains(QStringLiteral("NAO_EXISTE")), qPrintable(error.Message()));
        }
        // A failed statement leaves the connection usable.
        QCOMPARE(connection.QueryInt(QStringLiteral("SELECT COUNT(*) FROM Q")), 2);
        connection.Close();
        // After Close, any statement must throw EFirebird.
        QVERIFY_THROWS_EXCEPTION(EFirebird, connection.Execute(QStringLiteral("SELECT 1 FROM RDB$DATABASE")));
    }
};

QTEST_GUILESS_MAIN(TestFbConnection)
#include "test_fbconnection.moc"
