/*
 * Tests for ImportLegacyDefinitions and the lookups around it, which turn older connection and
 * driver files into the current definition store. init points HOME and XDG_CONFIG_HOME into a
 * temporary tree, sets a testing program folder that holds the legacy files, and resets the shared
 * definition store; cleanup undoes both. The tests check where legacy files are found, which
 * sections convert and how their parameters are rewritten, how the legacy file is stamped so it
 * converts only once, and which stamps, damaged files or name conflicts stop or cut short the
 * import. GetDefinitionFileName is also checked, since it triggers the import and records the
 * resulting path in the registry.
 */
#include "connections/NVRLegacyImport.h"

#include "connections/NVRFireDAC.h"
#include "connections/NVRIniFile.h"
#include "MessageRecorder.h"
#include "TestSupport.h"
#include "platform/ProgramFolder.h"
#include "settings/NVRRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using TestSupport::ReadAll;
using TestSupport::WriteAll;

} // namespace

class TestNVRLegacyImport : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        // Keeps anything resolved from the home and config folders inside the temporary directory;
        // the last test expects the default store under cfg.
        qputenv("HOME", FDir->filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FDir->filePath(QStringLiteral("cfg")).toUtf8());
        FProgramDir = FDir->filePath(QStringLiteral("root/Nevaro/bin"));
        QVERIFY(QDir().mkpath(FProgramDir));
        // The program path sits in FProgramDir, which is where the default legacy file names are
        // expected.
        ProgramFolder::SetForTesting(FProgramDir + QStringLiteral("/prog"), FDir->filePath(QStringLiteral("root")));
        // The definition store is global, so it is cleared before each test and again in cleanup.
        ResetDefinitionStore();
        FLegacy = FProgramDir + QStringLiteral("/dbxconnections.ini");
    }

    void cleanup()
    {
        ResetDefinitionStore();
        // Empty paths clear the testing override so later tests start from nothing.
        ProgramFolder::SetForTesting(QString(), QString());
    }

    void legacyFileName()
    {
        QCOMPARE(GetLegacyFileName(TNVRDefinitionKind::Connections), FLegacy);
        QCOMPARE(GetLegacyFileName(TNVRDefinitionKind::Drivers), FProgramDir + QStringLiteral("/dbxdrivers.ini"));
        TNVRRegistry registry;
        QVERIFY(registry.OpenKey(LegacyConfigKey(), true));
        registry.WriteString(QStringLiteral("Connection Registry File"), QStringLiteral("/outro/con.ini"));
        // An empty registry value falls back to the default name in the program folder, while a
        // non-empty one is used as given.
        registry.WriteString(QStringLiteral("Driver Registry File"), QString());
        QCOMPARE(GetLegacyFileName(TNVRDefinitionKind::Connections), QStringLiteral("/outro/con.ini"));
        QCOMPARE(GetLegacyFileName(TNVRDefinitionKind::Drivers), FProgramDir + QStringLiteral("/dbxdrivers.ini"));
    }

    void convertsOnceAndStamps()
    {
        // An existing local file whose name contains a colon, used by [Existe] to show that such a
        // path is not split into a server and a file.
        const QString existing = FDir->filePath(QStringLiteral("h:arquivo.fdb"));
        QVERIFY(WriteAll(existing, "x"));
        // The older programs wrote their files in the single-byte code page.
        const QString legacyText =
            QStringLiteral("; conexões antigas\n[Versão]\nVersão=2\n"
                           "[IBConnection]\nDriverName=Firebird\nEmpresa=1\n"
                           "[FBConnection]\nDriverName=Firebird\nEmpresa=1\n"
                           "[Remota]\nDriverName=Firebird\nDatabase=servidor:/dados/r.fdb\nUSER_NAME=SYSDBA\nPASSWORD=abc\nEmpresa=007\n"
                           "[Local]\nDriverName=Firebird\nDatabase=LocalHost:/dados/l.fdb\nEmpresa=2\n"
                           "[Laço]\nDriverName=Firebird\nDatabase=127.0.0.1:/dados/l.fdb\nEmpresa=2\n"
                           "[Drive]\nDriverName=Firebird\nDatabase=C:\\dados\\d.fdb\nEmpresa=-2\n"
                           "[Existe]\nDriverName=Firebird\nDatabase=%1\nEmpresa=4\n"
                           "[Minusculo]\nDriverName=firebird\nEmpresa=5\n"
                           "[Interbase]\nDriverName=Interbase\nEmpresa=5\n"
                           "[SemEmpresa]\nDriverName=Firebird\n"
                           "[EmpresaZero]\nDriverName=Firebird\nEmpresa=0\n")
                .arg(existing);
        QVERIFY(WriteAll(FLegacy, legacyText.toLatin1()));

        // Returns the path of the file it wrote, in the program folder.
        const QString result = ImportLegacyDefinitions(TNVRDefinitionKind::Connections, QStringLiteral("FDConnectionDefs.ini"));
        const QString target = FProgramDir + QStringLiteral("/FDConnectionDefs.ini");
        QCOMPARE(result, target);
        // A successful import also points the store at the converted file.
        QCOMPARE(ConnectionDefs().FileName(), target);

        TNVRIniFile ini;
        QString error;
        QVERIFY2(ini.Load(target, &error), qPrintable(error));
        // Only five sections convert; the others are IBConnection, FBConnection, a lower-case
        // driver name, a different driver, no Empresa and Empresa=0, and the stamp section is not
        // copied either.
        QCOMPARE(ini.Sections(), (QStringList{"Remota", "Local", "Laço", "Drive", "Existe"}));
        // DriverName=Firebird becomes DriverID=FB; the "servidor:" prefix moves to Server with
        // Protocol TCPIP; USER_NAME is renamed; PASSWORD becomes xPassword in its encoded form;
        // Empresa keeps its leading zeros.
        QCOMPARE(ini.SectionValues(QStringLiteral("Remota")),
                 (TNVRParams{{"DriverID", "FB"}, {"Database", "/dados/r.fdb"}, {"Server", "servidor"},
                             {"Protocol", "TCPIP"}, {"User_Name", "SYSDBA"}, {"xPassword", "NjE2MjYz"},
                             {"Empresa", "007"}}));
        // A "LocalHost:" prefix stays in Database, and no Server or Protocol is added.
        QCOMPARE(ini.SectionValues(QStringLiteral("Local")),
                 (TNVRParams{{"DriverID", "FB"}, {"Database", "LocalHost:/dados/l.fdb"}, {"Empresa", "2"}}));
        QCOMPARE(ini.ReadString(QStringLiteral("Laço"), QStringLiteral("Database"), QString()),
                 QStringLiteral("127.0.0.1:/dados/l.fdb"));
        QVERIFY(!ini.HasKey(QStringLiteral("Laço"), QStringLiteral("Server")));
        // A drive letter is not taken for a host name.
        QCOMPARE(ini.ReadString(QStringLiteral("Drive"), QStringLiteral("Database"), QString()),
                 QStringLiteral("C:\\dados\\d.fdb"));
        QCOMPARE(ini.ReadString(QStringLiteral("Existe"), QStringLiteral("Database"), QString()), existing);
        QVERIFY(!ini.HasKey(QStringLiteral("Existe"), QStringLiteral("Server")));

        // In memory the password is there to log in with.
        QCOMPARE(GetConnectionDefParam(QStringLiteral("Remota"), QStringLiteral("Password")), QStringLiteral("abc"));
        TNVRConnectionsList list;
        LoadConnectionsList(list);
        // Drive, with Empresa=-2, is converted but left out of this list.
        QCOMPARE(list.Count(), 4); // "Drive" has a negative number

        // Stamped in its own encoding, the rest of the file as it was.
        const QByteArray stamped = ReadAll(FLegacy);
        // The stamp joins the existing [Versão] section and is written in Latin-1, like the rest
        // of the legacy file.
        QVERIFY(stamped.contains(QStringLiteral("[Versão]\nVersão=2\nFireDAC=1\n").toLatin1()));
        QVERIFY(stamped.contains(QStringLiteral("; conexões antigas").toLatin1()));
        // Sections that were not converted stay in the legacy file unchanged.
        QVERIFY(stamped.contains("[Minusculo]\nDriverName=firebird\nEmpresa=5\n"));

        // Never twice, even with the store forgotten.
        ResetDefinitionStore();
        const QByteArray converted = ReadAll(target);
        // The stamp alone blocks a second import: the result is empty, the target keeps its bytes
        // and the reset store stays empty.
        QCOMPARE(ImportLegacyDefinitions(TNVRDefinitionKind::Connections, QStringLiteral("FDConnectionDefs.ini")), QString());
        QCOMPARE(ReadAll(target), converted);
        QCOMPARE(ConnectionDefs().Count(), 0);
    }

    void stampsThatAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("stamp");
        // Only Versão=2 without a stamp starts a conversion; each row here lacks one of those.
        QTest::newRow("version 1") << QByteArray("[Versão]\nVersão=1\n");
        QTest::newRow("version 3") << QByteArray("[Versão]\nVersão=3\n");
        QTest::newRow("no version") << QByteArray("[Outra]\nx=1\n");
        QTest::newRow("converted before") << QByteArray("[Versão]\nVersão=2\nFireDAC=1\n");
    }

    void stampsThatAreIgnored()
    {
        QFETCH(QByteArray, stamp);
        const QByteArray contents = stamp + "[Loja]\nDriverName=Firebird\nDatabase=/x.fdb\nEmpresa=1\n";
        QVERIFY(WriteAll(FLegacy, contents));
        // An empty result means nothing was imported and no target file was created.
        QCOMPARE(ImportLegacyDefinitions(TNVRDefinitionKind::Connections, QStringLiteral("FDConnectionDefs.ini")), QString());
        QVERIFY(!QFileInfo::exists(FProgramDir + QStringLiteral("/FDConnectionDefs.ini")));
        QCOMPARE(ReadAll(FLegacy), contents);
    }

    void missingOrDamagedLegacyFile()
    {
        // A missing legacy file gives an empty result.
        QCOMPARE(ImportLegacyDefinitions(TNVRDefinitionKind::Connections, QStringLiteral("FDConnectionDefs.ini")), QString());
        // Explicit length 12 keeps the control bytes; the section header is also unterminated.
        const QByteArray garbage("[Versão\n\x01\x02", 12);
        QVERIFY(WriteAll(FLegacy, garbage));
        QCOMPARE(ImportLegacyDefinitions(TNVRDefinitionKind::Connections, QStringLiteral("FDConnectionDefs.ini")), QString());
        // A damaged legacy file is neither converted nor stamped.
        QCOMPARE(ReadAll(FLegacy), garbage);
    }

    void nameAlreadyInStoreStopsTheImport()
    {
        const QString target = FProgramDir + QStringLiteral("/FDConnectionDefs.ini");
        QVERIFY(WriteAll(target, "[LOJA]\nEmpresa=9\n"));
        const QByteArray contents = "[Versão]\nVersão=2\n"
                                    "[Primeira]\nDriverName=Firebird\nDatabase=/a.fdb\nEmpresa=1\n"
                                    "[loja]\nDriverName=Firebird\nDatabase=/b.fdb\nEmpresa=2\n"
                                    "[Terceira]\nDriverName=Firebird\nDatabase=/c.fdb\nEmpresa=3\n";
        QVERIFY(WriteAll(FLegacy, contents));
        // "loja" clashes with the stored "LOJA" regardless of case, so the import stops there and
        // keeps only what came before it, yet still returns the target path.
        QCOMPARE(ImportLegacyDefinitions(TNVRDefinitionKind::Connections, QStringLiteral("FDConnectionDefs.ini")), target);
        TNVRIniFile ini;
        QVERIFY(ini.Load(target, nullptr));
        // The existing section stays first and keeps its value; only Primeira is appended.
        QCOMPARE(ini.Sections(), (QStringList{"LOJA", "Primeira"}));
        QCOMPARE(ini.ReadString(QStringLiteral("Loja"), QStringLiteral("Empresa"), QString()), QStringLiteral("9"));
        // An import cut short leaves the legacy file unstamped, and Terceira is never added.
        QCOMPARE(ReadAll(FLegacy), contents); // not stamped
        QVERIFY(!ConnectionDefExists(QStringLiteral("Terceira")));
    }

    void convertsIntoTheStoreFileWhenOneIsSet()
    {
        const QString storeFile = FDir->filePath(QStringLiteral("atual/FDConnectionDefs.ini"));
        QVERIFY(WriteAll(storeFile, "[Antiga]\nEmpresa=1\n"));
        // With the store already using another file, the new sections are added to that file,
        // although the returned path is still the one in the program folder.
        ConnectionDefs().SetFileName(storeFile);
        ConnectionDefs().Load();
        QVERIFY(WriteAll(FLegacy, "[Versão]\nVersão=2\n[Nova]\nDriverName=Firebird\nDatabase=/n.fdb\nEmpresa=2\n"));
        QCOMPARE(ImportLegacyDefinitions(TNVRDefinitionKind::Connections, QStringLiteral("FDConnectionDefs.ini")),
                 FProgramDir + QStringLiteral("/FDConnectionDefs.ini"));
        QVERIFY(ReadAll(storeFile).contains("[Nova]"));
        QVERIFY(ReadAll(storeFile).contains("[Antiga]"));
    }

    void driversKind()
    {
        const QString legacy = FProgramDir + QStringLiteral("/dbxdrivers.ini");
        QVERIFY(WriteAll(legacy, "[Versão]\nVersão=2\n[Firebird]\nVendorLib=fbclient.dll\n"));
        const QString result = ImportLegacyDefinitions(TNVRDefinitionKind::Drivers, QStringLiteral("FDDrivers.ini"));
        QCOMPARE(result, FProgramDir + QStringLiteral("/FDDrivers.ini"));
        // The converted drivers file holds only a section named after the file with Encoding=UTF8;
        // the legacy [Firebird] section is not carried over.
        QCOMPARE(ReadAll(result), QByteArray("[FDDrivers.ini]\nEncoding=UTF8\n"));
        QVERIFY(ReadAll(legacy).contains(QStringLiteral("FireDAC=1").toUtf8()));
        // A drivers import does not set the connections store file.
        QVERIFY(ConnectionDefs().FileName().isEmpty());
    }

    void resolutionRecordsTheConvertedFile()
    {
        // Records any message box shown during the lookup; none is expected.
        MessageRecorder boxes;
        QVERIFY(WriteAll(FLegacy, "[Versão]\nVersão=2\n[Loja]\nDriverName=Firebird\nDatabase=/x.fdb\nEmpresa=3\n"));
        // Resolving the connections file runs the import because an unstamped legacy file exists.
        const QString path = GetDefinitionFileName(TNVRDefinitionKind::Connections);
        QCOMPARE(path, FProgramDir + QStringLiteral("/FDConnectionDefs.ini"));
        TNVRRegistry registry;
        QVERIFY(registry.OpenKeyReadOnly(DefinitionConfigKey()));
        // The resolved path is recorded in the registry under "Connections".
        QCOMPARE(registry.ReadString(QStringLiteral("Connections"), QString()), path);
        QVERIFY(boxes.Shown.isEmpty());
        // With the record removed, the stamped file is not converted again: the default places follow.
        QVERIFY(registry.OpenKey(DefinitionConfigKey(), false));
        QVERIFY(registry.DeleteValue(QStringLiteral("Connections")));
        ResetDefinitionStore();
        // The legacy file is stamped by now, so without the registry record the default path under
        // the config folder is used.
        QCOMPARE(GetDefinitionFileName(TNVRDefinitionKind::Connections),
                 FDir->filePath(QStringLiteral("cfg/FDConnectionDefs.ini")));
    }

private:
    // Recreated in init; holds the home, config and program folders for one test.
    std::unique_ptr<QTemporaryDir> FDir;
    QString FProgramDir;
    // Default legacy connections file inside FProgramDir.
    QString FLegacy;
};

QTEST_GUILESS_MAIN(TestNVRLegacyImport)
#include "test_nvrlegacyimport.moc"
