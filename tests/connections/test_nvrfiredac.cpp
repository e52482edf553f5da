/*
 * Checks how the connection and driver definition files are located, versioned, loaded, edited and
 * written back. init gives each test a fresh temporary folder, with HOME and XDG_CONFIG_HOME
 * inside it, and a fake program folder under root. It also resets the definition store and creates
 * a new MessageRecorder, so the recorded file locations and the shown boxes both start empty.
 * GetDefinitionFileName resolves a path and records it through TNVRRegistry. LoadDefs writes
 * contents and loads the store directly. ApplyDefinition writes one definition back without
 * dropping what other programs added. cleanup undoes the global settings.
 */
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

// Reads the location recorded for a kind. When the key cannot be opened it returns a marker text,
// so that case never equals a path.
QString Recorded(const QString &value)
{
    TNVRRegistry registry;
    if (!registry.OpenKeyReadOnly(DefinitionConfigKey()))
        return QStringLiteral("<sem chave>");
    return registry.ReadString(value, QString());
}

// Records a location in advance, as a previous run would have, so GetDefinitionFileName starts
// from it.
void Record(const QString &value, const QString &path)
{
    TNVRRegistry registry;
    QVERIFY(registry.OpenKey(DefinitionConfigKey(), true));
    registry.WriteString(value, path);
}

// Builds the box text shown when a definition file cannot be resolved; word names the kind and
// inner gives the cause.
QString ResolutionText(const QString &word, const QString &inner)
{
    return QStringLiteral("Erro ao ler configurações de %1 de acesso a banco de dados.\r\n\r\n%2\r\n\r\n"
                          "Verifique se o mesmo está acessível e com privilégios de gravação.")
        .arg(word, inner);
}

// Sample file. The FDConnectionDefs.ini section is not loaded as a definition while Nevaro is; the
// other sections vary Empresa: valid, zero-padded, zero, negative, non-numeric or missing. Plano
// stores a plain Password, and Banco Z an xPassword.
const QByteArray Defs = "[Nevaro]\nVersão=1\n"
                        "[FDConnectionDefs.ini]\nEncoding=UTF8\n"
                        "[beta]\nDriverID=FB\nEmpresa=2\n"
                        "[Banco Z]\nDriverID=FB\nServer=srv\nDatabase=/d/z.fdb\nUser_Name=SYSDBA\nxPassword=NjE2MjYz\nEmpresa=1\nPort=3051\n"
                        "[alfa]\nDriverID=FB\nEmpresa=2\n"
                        "[Bravo]\nDriverID=FB\nEmpresa=002\n"
                        "[Zero]\nDriverID=FB\nEmpresa=0\nDatabase=/d/zero.fdb\n"
                        "[Negativo]\nEmpresa=-4\n"
                        "[Texto]\nEmpresa=abc\n"
                        "[Plano]\nDatabase=/d/p.fdb\nPassword=aberta\nEmpresa=10\n";

} // namespace

class TestNVRFireDAC : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // A new folder for each test. HOME and XDG_CONFIG_HOME point into it, so the roaming
        // folder (cfg) and the recorded locations belong to this test alone.
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        qputenv("HOME", FDir->filePath(QStringLiteral("home")).toUtf8());
        qputenv("XDG_CONFIG_HOME", FDir->filePath(QStringLiteral("cfg")).toUtf8());
        FRoot = FDir->filePath(QStringLiteral("root")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(FRoot + QStringLiteral("Nevaro/bin")));
        // Puts the program at root/Nevaro/bin/manutencao with root as the top, so resolution has a
        // program folder and a parent to look in.
        ProgramFolder::SetForTesting(FRoot + QStringLiteral("Nevaro/bin/manutencao"), FRoot);
        // The store is global state; resetting it here and in cleanup keeps one test's definitions
        // out of the next.
        ResetDefinitionStore();
        SetAutomatico(false);
        FBoxes = std::make_unique<MessageRecorder>();
    }

    void cleanup()
    {
        FBoxes.reset();
        ResetDefinitionStore();
        ProgramFolder::SetForTesting(QString(), QString());
        SetAutomatico(false);
    }

    void resolutionOrder_data()
    {
        QTest::addColumn<QStringList>("files"); // relative to the temporary folder
        QTest::addColumn<QString>("program");   // relative to the fake root
        QTest::addColumn<QString>("expected");
        const QString roaming = QStringLiteral("cfg/FDConnectionDefs.ini");
        // When no file is found anywhere, the roaming folder is chosen even though no file exists
        // there yet.
        QTest::newRow("nothing: roaming folder") << QStringList() << "Nevaro/bin/prog" << roaming;
        // The fake root is looked at before the program folder's parent. The program folder itself
        // is not searched; only a converted legacy file ends up there.
        QTest::newRow("root wins over parent")
            << QStringList{"root/FDConnectionDefs.ini", "root/Nevaro/FDConnectionDefs.ini"} << "Nevaro/bin/prog"
            << "root/FDConnectionDefs.ini";
        QTest::newRow("parent folder") << QStringList{"root/Nevaro/FDConnectionDefs.ini"} << "Nevaro/bin/prog"
                                       << "root/Nevaro/FDConnectionDefs.ini";
        QTest::newRow("program folder itself is not looked at")
            << QStringList{"root/Nevaro/bin/FDConnectionDefs.ini"} << "Nevaro/bin/prog" << roaming;
        // The file sits in the parent of the root; a program placed in the root does not look
        // above it, so the roaming folder is chosen.
        QTest::newRow("program in the root has no parent")
            << QStringList{"FDConnectionDefs.ini"} << "prog" << roaming;
        // A dbxconnections.ini beside the program is converted into FDConnectionDefs.ini in the
        // program folder, keeping its connections.
        QTest::newRow("legacy file converted")
            << QStringList{"root/Nevaro/bin/dbxconnections.ini"} << "Nevaro/bin/prog"
            << "root/Nevaro/bin/FDConnectionDefs.ini";
    }

    void resolutionOrder()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, program);
        QFETCH(QString, expected);
        ProgramFolder::SetForTesting(FRoot + program, FRoot);
        for (const QString &file : files) {
            // Legacy files get a section in the old format so the conversion has something to
            // carry over; the other files get only a version-1 header.
            const QByteArray data = file.endsWith(QStringLiteral("dbxconnections.ini"))
                                        ? QByteArray("[Versão]\nVersão=2\n[Loja]\nDriverName=Firebird\nDatabase=/x.fdb\nEmpresa=3\n")
                                        : QByteArray("[Nevaro]\nVersão=1\n");
            QVERIFY(WriteAll(FDir->filePath(file), data));
        }
        const QString path = GetDefinitionFileName(TNVRDefinitionKind::Connections);
        QCOMPARE(path, FDir->filePath(expected));
        // The resolved path is also recorded, so the next start reuses it.
        QCOMPARE(Recorded(QStringLiteral("Connections")), path);
        QVERIFY(FBoxes->Shown.isEmpty());
        if (QTest::currentDataTag() == QByteArray("legacy file converted")) {
            QVERIFY(ConnectionDefExists(QStringLiteral("Loja")));
            QVERIFY(ReadAll(path).contains("[Loja]"));
        }
    }

    void recordedMissingConnectionsFile()
    {
        // First start: recorded in the roaming folder, where no file is.
        const QString path = GetDefinitionFileName(TNVRDefinitionKind::Connections);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(FBoxes->Shown.isEmpty());
        // Next start: the recorded file is missing.
        QCOMPARE(GetDefinitionFileName(TNVRDefinitionKind::Connections), path);
        // The missing file is reported in one error box, the recorded path is still returned, and
        // the file is not created.
        QCOMPARE(FBoxes->Shown.size(), 1);
        QCOMPARE(FBoxes->Shown[0].first, TMsgKind::Error);
        QCOMPARE(FBoxes->Shown[0].second,
                 ResolutionText(QStringLiteral("conexões"), QStringLiteral("Arquivo %1 não encontrado.").arg(path)));
        QVERIFY(!QFileInfo::exists(path));
    }

    void recordedMissingDriversFileIsCreated()
    {
        const QString path = FDir->filePath(QStringLiteral("dados/FDDrivers.ini"));
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        Record(QStringLiteral("Drivers"), path);
        // Unlike a missing connections file, a missing drivers file is created silently, holding
        // only its encoding marker section.
        QCOMPARE(GetDefinitionFileName(TNVRDefinitionKind::Drivers), path);
        QVERIFY(FBoxes->Shown.isEmpty());
        QCOMPARE(ReadAll(path), QByteArray("[FDDrivers.ini]\nEncoding=UTF8\n"));
    }

    void versions_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("after"); // empty: unchanged
        QTest::addColumn<int>("found");        // 0: no message
        // A version below 1 is rewritten as 1. Rewriting the file also separates sections with two
        // blank lines.
        QTest::newRow("version 0 is stamped 1") << QByteArray("[Nevaro]\nVersão=0\n[A]\nx=1\n")
                                                << QByteArray("[Nevaro]\nVersão=1\n\n\n[A]\nx=1\n") << 0;
        // Section and key match without case, and their original spelling is kept when the version
        // is stamped.
        QTest::newRow("negative is stamped 1") << QByteArray("[nevaro]\nversão=-3\n")
                                               << QByteArray("[nevaro]\nversão=1\n") << 0;
        QTest::newRow("version 1") << QByteArray("[Nevaro]\nVersão=1\n") << QByteArray() << 0;
        // A newer version is reported in a box, but the file is still used and left as it is.
        QTest::newRow("version 2 is used all the same") << QByteArray("[Nevaro]\nVersão=2\n") << QByteArray() << 2;
        // A missing version, or one that is not a number, leaves the file untouched and shows
        // nothing.
        QTest::newRow("missing version") << QByteArray("[A]\nx=1\n") << QByteArray() << 0;
        QTest::newRow("not a number") << QByteArray("[Nevaro]\nVersão=um\n") << QByteArray() << 0;
    }

    void versions()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, after);
        QFETCH(int, found);
        const QString path = FDir->filePath(QStringLiteral("FDConnectionDefs.ini"));
        QVERIFY(WriteAll(path, contents));
        Record(QStringLiteral("Connections"), path);
        QCOMPARE(GetDefinitionFileName(TNVRDefinitionKind::Connections), path);
        QCOMPARE(ReadAll(path), after.isEmpty() ? contents : after);
        if (found == 0) {
            QVERIFY(FBoxes->Shown.isEmpty());
        } else {
            QCOMPARE(FBoxes->Shown.size(), 1);
            QCOMPARE(FBoxes->Shown[0].second,
                     ResolutionText(QStringLiteral("conexões"),
                                    QStringLiteral("Versão do arquivo %1 superior a suportada (encontrada %2, suportada 1)")
                                        .arg(path)
                                        .arg(found)));
        }
    }

    void automaticModeShowsNothing()
    {
        // In automatic mode even a missing recorded file shows no box, and its path is still
        // returned.
        SetAutomatico(true);
        const QString path = FDir->filePath(QStringLiteral("falta/FDConnectionDefs.ini"));
        Record(QStringLiteral("Connections"), path);
        QCOMPARE(GetDefinitionFileName(TNVRDefinitionKind::Connections), path);
        QVERIFY(FBoxes->Shown.isEmpty());
    }

    void unopenableRecord()
    {
        // The configuration folder is a file: the key can be neither opened nor created.
        QVERIFY(WriteAll(FDir->filePath(QStringLiteral("cfg/Nevaro")), "x"));
        // An empty path comes back and one box names the cause. Setting a location afterwards
        // throws the same message instead of showing a box.
        QCOMPARE(GetDefinitionFileName(TNVRDefinitionKind::Drivers), QString());
        QCOMPARE(FBoxes->Shown.size(), 1);
        QCOMPARE(FBoxes->Shown[0].second,
                 ResolutionText(QStringLiteral("drivers"),
                                QStringLiteral("Erro ao abrir registro do Windows para obtenção da localização do arquivo.")));
        try {
            SetDefinitionFileName(TNVRDefinitionKind::Connections, FDir->filePath(QStringLiteral("x.ini")));
            QFAIL("no error");
        } catch (const ENVRError &e) {
            QCOMPARE(e.Message(),
                     QStringLiteral("Erro ao abrir registro do Windows para obtenção da localização do arquivo."));
        }
    }

    void unparsableFile()
    {
        const QString path = FDir->filePath(QStringLiteral("FDConnectionDefs.ini"));
        // The length is given explicitly, so the trailing control bytes are part of the written
        // content.
        const QByteArray garbage("[A]\nEmpresa=1\n[quebrado\n\x01\x02", 24);
        QVERIFY(WriteAll(path, garbage));
        Record(QStringLiteral("Connections"), path);
        QCOMPARE(GetDefinitionFileName(TNVRDefinitionKind::Connections), path);
        QCOMPARE(FBoxes->Shown.size(), 1);
        QVERIFY(FBoxes->Shown[0].second.contains(QStringLiteral("não é um arquivo de configuração válido (linha 3)")));

        ConnectionDefs().SetFileName(path);
        TNVRConnectionsList list;
        // Loading the same file again shows a second box with the access-error wording and yields
        // no companies. The file is never rewritten.
        LoadConnectionsList(list);
        QCOMPARE(list.Count(), 0);
        QCOMPARE(FBoxes->Shown.size(), 2);
        QCOMPARE(FBoxes->Shown[1].second,
                 QStringLiteral("Erro ao acessar arquivo de configuração de conexões ao banco de dados.\r\n\r\n%1"
                                "\r\n\r\nVerifique se o mesmo está acessível e com privilégios de gravação.")
                     .arg(QStringLiteral("O arquivo %1 não é um arquivo de configuração válido (linha 3).").arg(path)));
        QCOMPARE(ReadAll(path), garbage);
    }

    void companyList()
    {
        // Only definitions with a positive numeric Empresa become companies, shown as the number
        // padded to three digits and then the name. Bravo's 002 and the 2 of alfa and beta both
        // show as 002; Zero, Negativo and Texto are left out.
        const QString path = LoadDefs(Defs);
        TNVRConnectionsList list;
        LoadConnectionsList(list);
        QStringList shown;
        for (int i = 0; i < list.Count(); ++i)
            shown << list.Items(i)->DisplayText();
        QCOMPARE(shown, (QStringList{"001. Banco Z", "002. Bravo", "002. alfa", "002. beta", "010. Plano"}));
        QVERIFY(FBoxes->Shown.isEmpty());
        // Loaded but not companies: still found by name.
        QCOMPARE(GetConnectionDefParam(QStringLiteral("zero"), QStringLiteral("Database")), QStringLiteral("/d/zero.fdb"));
        // Nevaro counts as a definition, while the FDConnectionDefs.ini section does not.
        QVERIFY(ConnectionDefExists(QStringLiteral("Nevaro")));
        QVERIFY(!ConnectionDefExists(QStringLiteral("FDConnectionDefs.ini")));
        Q_UNUSED(path);
    }

    void storeOrderIsSortedWithoutCase()
    {
        LoadDefs(Defs);
        QStringList names;
        for (int i = 0; i < ConnectionDefs().Count(); ++i)
            names << ConnectionDefs().At(i)->Name();
        // The store keeps every loaded definition, with or without Empresa, sorted by name without
        // regard to case.
        QCOMPARE(names, (QStringList{"alfa", "Banco Z", "beta", "Bravo", "Negativo", "Nevaro", "Plano", "Texto", "Zero"}));
    }

    void passwordsAndParameters()
    {
        LoadDefs(Defs);
        // A stored xPassword is handed back under the name Password, here as abc; a plain Password
        // is returned as written. Both the definition name and the key match in any case.
        QCOMPARE(GetConnectionDefParam(QStringLiteral("BANCO Z"), QStringLiteral("password")), QStringLiteral("abc"));
        QCOMPARE(GetConnectionDefParam(QStringLiteral("Plano"), QStringLiteral("Password")), QStringLiteral("aberta"));
        QCOMPARE(GetConnectionDefParam(QStringLiteral("Banco Z"), QStringLiteral("Falta")), QString());

        QList<QPair<QString, QString>> params;
        QString error;
        QVERIFY(GetConnectionDefParams(QStringLiteral("banco z"), params, &error));
        // The full list leaves out xPassword and appends Password, already decoded, as the last
        // entry.
        const QList<QPair<QString, QString>> expected{
            {"DriverID", "FB"}, {"Server", "srv"}, {"Database", "/d/z.fdb"}, {"User_Name", "SYSDBA"},
            {"Empresa", "1"},   {"Port", "3051"},  {"Password", "abc"}};
        QCOMPARE(params, expected);
        // For an unknown name the call returns false, sets the error text and leaves the list
        // empty.
        QVERIFY(!GetConnectionDefParams(QStringLiteral("nada"), params, &error));
        QCOMPARE(error, QStringLiteral("Definições de conexão ao banco de dados nada inacessível."));
        QVERIFY(params.isEmpty());
    }

    void serverDatabaseText()
    {
        LoadDefs(Defs);
        // Server and Database are joined as server:database; without a Server only the database is
        // given. Parameter names match in any case.
        QCOMPARE(GetConnectionDefServerDatabase(QStringLiteral("Banco Z")), QStringLiteral("srv:/d/z.fdb"));
        QCOMPARE(GetConnectionDefServerDatabase(QStringLiteral("Zero")), QStringLiteral("/d/zero.fdb"));
        QCOMPARE(GetConnectionServerDatabase({{"server", "h"}, {"DATABASE", "/x"}}), QStringLiteral("h:/x"));
        // Both lookups throw the same inaccessible-definition error for an unknown name. The unary
        // + turns each lambda into a plain function pointer, so both fit one initializer list.
        for (auto call : {+[] { GetConnectionDefServerDatabase(QStringLiteral("Nada")); },
                          +[] { GetConnectionDefParam(QStringLiteral("Nada"), QStringLiteral("Database")); }}) {
            try {
                call();
                QFAIL("no error");
            } catch (const ENVRError &e) {
                QCOMPARE(e.Message(), QStringLiteral("Definições de conexão ao banco de dados Nada inacessível."));
            }
        }
    }

    void applyWritesOneDefinition()
    {
        const QString path = LoadDefs("; comentário de outro programa\n[Existente]\nDriverID=FB\nEmpresa=1\n");
        TNVRConnectionDef *def = AddConnectionDef();
        def->SetName(QStringLiteral("Nova"));
        SetDefinitionParam(def, QStringLiteral("DriverID"), QStringLiteral("FB"));
        SetDefinitionParam(def, QStringLiteral("Password"), QString(29, QLatin1Char('p')));
        SetDefinitionParam(def, QStringLiteral("Database"), QStringLiteral("/d/n.fdb"));
        SetDefinitionParam(def, QStringLiteral("Empresa"), QStringLiteral("7"));
        ApplyDefinition(def); // not persistent yet: nothing written
        QVERIFY(!ReadAll(path).contains("[Nova]"));
        def->MarkPersistent();

        // Another program adds a section after the load.
        QVERIFY(WriteAll(path, ReadAll(path) + "[DeOutro]\nEmpresa=9\n"));
        // Applying merges with the file as it is now: the foreign comment and DeOutro survive and
        // Nova is appended. Every section is separated from the next by two blank lines.
        ApplyDefinition(def);
        // The password is written only in encoded form under xPassword, and afterwards the
        // definition itself holds that encoded value too.
        const QString encoded = EncodePassword(QString(29, QLatin1Char('p')));
        QCOMPARE(QString::fromUtf8(ReadAll(path)),
                 QStringLiteral("; comentário de outro programa\n\n\n[Existente]\nDriverID=FB\nEmpresa=1\n\n\n"
                                "[DeOutro]\nEmpresa=9\n\n\n"
                                "[Nova]\nDriverID=FB\nxPassword=%1\nDatabase=/d/n.fdb\nEmpresa=7\n")
                     .arg(encoded));
        QCOMPARE(def->Param(QStringLiteral("xPassword")), encoded);

        // Clearing the password leaves neither line.
        SetDefinitionParam(def, QStringLiteral("Password"), QString());
        ApplyDefinition(def);
        // Once the password is emptied, neither Password nor xPassword remains in the file.
        QVERIFY(!ReadAll(path).contains("assword"));
    }

    void renameMovesTheSection()
    {
        const QString path = LoadDefs("[Velho]\nDriverID=FB\nxPassword=NjE2MjYz\nEmpresa=3\n[Fica]\nEmpresa=1\n");
        TNVRConnectionDef *def = FindConnectionDef(QStringLiteral("velho"));
        QVERIFY(def);
        // Renaming onto another definition's name, in any case, throws.
        QVERIFY_THROWS_EXCEPTION(ENVRError, def->SetName(QStringLiteral("FICA")));
        def->SetName(QStringLiteral("Novo"));
        // Apply removes the old section and writes the new one with the same values in the same
        // order.
        ApplyDefinition(def);
        TNVRIniFile ini;
        QVERIFY(ini.Load(path, nullptr));
        QVERIFY(!ini.HasSection(QStringLiteral("Velho")));
        QCOMPARE(ini.SectionValues(QStringLiteral("Novo")),
                 (TNVRParams{{"DriverID", "FB"}, {"xPassword", "NjE2MjYz"}, {"Empresa", "3"}}));
        QVERIFY(ini.HasSection(QStringLiteral("Fica")));
        // A second rename starts from the section written last.
        def->SetName(QStringLiteral("Terceiro"));
        ApplyDefinition(def);
        QVERIFY(ini.Load(path, nullptr));
        // The Novo section written by the first apply is removed as well, and the renamed section
        // goes last.
        QCOMPARE(ini.Sections(), (QStringList{"Fica", "Terceiro"}));
    }

    void deletionByApply()
    {
        const QString path = LoadDefs("[Apagar]\nEmpresa=3\n[Fica]\nEmpresa=1\n");
        TNVRConnectionDef *def = FindConnectionDef(QStringLiteral("Apagar"));
        // MarkDeleted hides the definition from lists at once; only ApplyDefinition removes its
        // section from the file and the definition from the store.
        def->MarkDeleted();
        TNVRConnectionsList list;
        LoadConnectionsList(list);
        QCOMPARE(list.Count(), 1); // marked ones are left out at once
        ApplyDefinition(def);
        QCOMPARE(ReadAll(path), QByteArray("[Fica]\nEmpresa=1\n"));
        QVERIFY(!ConnectionDefExists(QStringLiteral("Apagar")));
    }

    void passwordAbove255IsRefused()
    {
        const QByteArray original("[Banco]\nxPassword=NjE2MjYz\n");
        const QString path = LoadDefs(original);
        TNVRConnectionDef *def = FindConnectionDef(QStringLiteral("Banco"));
        // € lies above 255, so Apply throws, and the file stays exactly as it was, byte for byte.
        SetDefinitionParam(def, QStringLiteral("Password"), QStringLiteral("senha€"));
        try {
            ApplyDefinition(def);
            QFAIL("no error");
        } catch (const ENVRError &e) {
            QCOMPARE(e.Message(), QStringLiteral("A senha contém caracteres que o arquivo de conexões não pode guardar."));
        }
        QCOMPARE(ReadAll(path), original);
    }

    void setFileNameReloads()
    {
        const QString first = LoadDefs("[Fica]\nEmpresa=1\n[Some]\nEmpresa=2\n");
        TNVRConnectionDef *kept = FindConnectionDef(QStringLiteral("Fica"));
        const QString second = FDir->filePath(QStringLiteral("outro/FDConnectionDefs.ini"));
        QVERIFY(WriteAll(second, "[fica]\nEmpresa=5\nxPassword=NjE2MjYz\n[Nova]\nEmpresa=6\n"));
        // A new connections file is recorded and loaded at once. Definitions still present stay
        // the same objects with the new values, those missing are dropped, and new ones are added.
        SetDefinitionFileName(TNVRDefinitionKind::Connections, second);
        QCOMPARE(Recorded(QStringLiteral("Connections")), second);
        QCOMPARE(DefinitionFileName(TNVRDefinitionKind::Connections), second);
        QCOMPARE(FindConnectionDef(QStringLiteral("Fica")), kept);
        QCOMPARE(kept->Param(QStringLiteral("Empresa")), QStringLiteral("5"));
        QCOMPARE(kept->Param(QStringLiteral("Password")), QStringLiteral("abc"));
        QVERIFY(!ConnectionDefExists(QStringLiteral("Some")));
        QVERIFY(ConnectionDefExists(QStringLiteral("Nova")));
        Q_UNUSED(first);

        // The drivers location is recorded and reported the same way.
        SetDefinitionFileName(TNVRDefinitionKind::Drivers, FDir->filePath(QStringLiteral("d.ini")));
        QCOMPARE(Recorded(QStringLiteral("Drivers")), FDir->filePath(QStringLiteral("d.ini")));
        QCOMPARE(DefinitionFileName(TNVRDefinitionKind::Drivers), FDir->filePath(QStringLiteral("d.ini")));
    }

    void driversEncodingMarker()
    {
        const QString path = FDir->filePath(QStringLiteral("FDDrivers.ini"));
        QVERIFY(WriteAll(path, "[FB_Embedded]\nVendorLib=fbembed\n"));
        // Without an FDDrivers.ini section, the marker section is appended after two blank lines.
        EnsureDriversFileEncoding(path);
        QCOMPARE(ReadAll(path), QByteArray("[FB_Embedded]\nVendorLib=fbembed\n\n\n[FDDrivers.ini]\nEncoding=UTF8\n"));
        const QByteArray other("[fddrivers.INI]\nEncoding=UTF16\n");
        QVERIFY(WriteAll(path, other));
        // A marker section already present, under any case of its name and with any value, is left
        // alone.
        EnsureDriversFileEncoding(path);
        QCOMPARE(ReadAll(path), other);
    }

    void driverTypes()
    {
        // Firebird is the only driver type offered, as a label=id entry.
        QCOMPARE(DriverTypeList(), QStringList{QStringLiteral("Firebird=FB")});
    }

private:
    // Writes the contents to the standard file name and loads the store from it directly,
    // bypassing resolution and the recorded location. Returns an empty path if writing fails.
    QString LoadDefs(const QByteArray &contents)
    {
        const QString path = FDir->filePath(QStringLiteral("FDConnectionDefs.ini"));
        if (!WriteAll(path, contents))
            return QString();
        ConnectionDefs().SetFileName(path);
        ConnectionDefs().Load();
        return path;
    }

    // Replaced in each init, so every test starts with an empty folder and no recorded boxes.
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<MessageRecorder> FBoxes;
    QString FRoot;
};

QTEST_GUILESS_MAIN(TestNVRFireDAC)
#include "test_nvrfiredac.moc"
