/*
 * Tests that open connections by definition name against real databases, using store files written
 * into a temporary directory. Each test writes both definition files, then calls LoadStore, which
 * sets the drivers file, sets the connections file and loads it, so the writes must come first.
 * The embedded case runs without a server; the login case needs a local server and is skipped
 * otherwise. TFbClient::ShutdownAll runs once after all tests.
 */
#include "DbTestSupport.h"
#include "connections/NVRFireDAC.h"
#include "connections/NVRNamedConnection.h"
#include "connections/NVRPassword.h"
#include "db/FbClient.h"
#include "platform/ProgramFolder.h"
#include "util/NVRError.h"

#include <QtTest>

using namespace TestSupport;

// A connection opened by naming its definition reaches the database with every parameter
// of the definition, the stored password decoded and the driver's client library.
class TestNVRNamedConnection : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;

    // QVERIFY returns only from this helper on failure; the calling test keeps running.
    void Write(const QString &name, const QByteArray &contents)
    {
        QFile file(FDir->filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    // Writes come first so that Load reads the new contents of the connections file.
    void LoadStore()
    {
        SetDefinitionFileName(TNVRDefinitionKind::Drivers, FDir->filePath(QStringLiteral("FDDrivers.ini")));
        ConnectionDefs().SetFileName(FDir->filePath(QStringLiteral("FDConnectionDefs.ini")));
        ConnectionDefs().Load();
    }

private slots:
    void init()
    {
        FDir = ServerDir();
        qputenv("HOME", FDir->filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FDir->filePath(QStringLiteral("cfg")).toUtf8());
        QDir().mkpath(FDir->filePath(QStringLiteral("root")));
        // Gives the program folder a root inside the temporary directory so no real installation
        // is used.
        ProgramFolder::SetForTesting(FDir->filePath(QStringLiteral("root/manutencao")), FDir->filePath(QStringLiteral("root/")));
        // Clears the global store left by the previous test.
        ResetDefinitionStore();
    }
    void cleanupTestCase() { TFbClient::ShutdownAll(); }

    void embeddedDriverFromTheDriversFile()
    {
        const QString database = FDir->filePath(QStringLiteral("LOJA.FDB"));
        TFbConnection creator;
        creator.Create(EmbeddedParams(database));
        creator.Execute(QStringLiteral("CREATE TABLE T (ID INTEGER)"));
        creator.Close();
        // FB_Embedded is built on the FB driver but names its own client library, which must reach
        // the parameters.
        Write(QStringLiteral("FDDrivers.ini"), "[FB_Embedded]\nBaseDriverID=FB\nVendorLib=libfbembed.so\n");
        Write(QStringLiteral("FDConnectionDefs.ini"),
              "[Loja]\nDriverID=FB_Embedded\nDatabase=" + database.toUtf8() +
                  "\nUser_Name=SYSDBA\nxPassword=" + EncodePassword(QStringLiteral("masterkey")).toUtf8() +
                  "\nCharacterSet=WIN1252\nEmpresa=3\n");
        LoadStore();

        TFbConnectionParams params;
        QString error;
        // The definition is [Loja]; looking it up as "loja" shows that case is ignored.
        QVERIFY2(GetNamedConnectionParams(QStringLiteral("loja"), params, &error), qPrintable(error));
        QCOMPARE(params.VendorLib(), QStringLiteral("libfbembed.so"));
        // The xPassword value is decoded back to the plain password.
        QCOMPARE(params.Password(), QStringLiteral("masterkey"));

        TFbConnection connection;
        OpenNamedConnection(connection, QStringLiteral("Loja"));
        QVERIFY(connection.Endpoint().Embedded());
        // Reads the character set of the current attachment from the monitoring tables, proving
        // that CharacterSet=WIN1252 from the definition reached the server.
        QCOMPARE(connection.QueryRows(QStringLiteral("SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A "
                                                     "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID "
                                                     "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION"))
                     .first()
                     .first()
                     .toString(),
                 QStringLiteral("WIN1252"));
    }

    void serverLoginWithTheStoredPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("opens");
        QTest::newRow("right password") << ServerPassword() << true;
        // The stored password is wrong, so login must fail.
        QTest::newRow("wrong password") << "errada" << false;
    }

    void serverLoginWithTheStoredPassword()
    {
        QFETCH(QString, password);
        QFETCH(bool, opens);
        // Skips the test when no server is available.
        NEVARO_REQUIRE_SERVER();
        const QString database = FDir->filePath(QStringLiteral("SERVIDOR.FDB"));
        TFbConnection creator;
        creator.Create(LocalServerParams(database));
        creator.Close();
        // An empty drivers file: DriverID=FB is used directly, with no driver section.
        Write(QStringLiteral("FDDrivers.ini"), "");
        Write(QStringLiteral("FDConnectionDefs.ini"),
              "[Servidor]\nDriverID=FB\nServer=127.0.0.1\nDatabase=" + database.toUtf8() +
                  "\nUser_Name=SYSDBA\nxPassword=" + EncodePassword(password).toUtf8() + "\n");
        LoadStore();
        TFbConnection connection;
        if (opens) {
            OpenNamedConnection(connection, QStringLiteral("Servidor"));
            QCOMPARE(connection.Endpoint().Providers, QStringLiteral("Remote"));
            QCOMPARE(connection.Endpoint().AttachName, QStringLiteral("127.0.0.1:") + database);
        } else {
            // A failed login surfaces as ENVRError.
            QVERIFY_THROWS_EXCEPTION(ENVRError, OpenNamedConnection(connection, QStringLiteral("Servidor")));
        }
        // After a failed open the connection stays closed.
        QCOMPARE(connection.IsConnected(), opens);
    }

    void unknownDefinitionIsRefused()
    {
        Write(QStringLiteral("FDDrivers.ini"), "");
        Write(QStringLiteral("FDConnectionDefs.ini"), "[Outra]\nDriverID=FB\n");
        LoadStore();
        TFbConnection connection;
        // An unknown name throws instead of opening anything.
        QVERIFY_THROWS_EXCEPTION(ENVRError, OpenNamedConnection(connection, QStringLiteral("Nenhuma")));
    }
};

QTEST_GUILESS_MAIN(TestNVRNamedConnection)
#include "test_nvrnamedconnection.moc"
