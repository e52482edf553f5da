/*
 * Locates, records and version-checks the drivers and connections definition files, and exposes
 * the process-wide definition store and the company list built from it. GetDefinitionFileName
 * wraps ResolveDefinitionFileName. That function reads the path from a per-user registry value,
 * then falls back to importing older definitions, then to candidate folders. It records what it
 * chose and checks the file's version stamp. The drivers path lives only in GDriversFileName while
 * the connections path lives in the store from ConnectionDefs, so SetDefinitionFileName and
 * ResetDefinitionStore update both. Lookups by name go through ExistingDef, which treats a
 * definition marked for deletion as absent.
 */
#include "connections/NVRFireDAC.h"

#include "connections/NVRIniFile.h"
#include "connections/NVRLegacyImport.h"
#include "platform/ProgramFolder.h"
#include "settings/NVRRegistry.h"
#include "util/NVRError.h"
#include "util/NVRUtil.h"

#include <QFileInfo>

namespace {

// Drivers path as set by SetDefinitionFileName; GetDefinitionFileName resolves a path but does not
// store it here.
QString GDriversFileName;

bool FileExists(const QString &path)
{
    // An empty path counts as missing without touching the file system; a folder of that name also
    // counts as missing.
    return !path.isEmpty() && QFileInfo(path).isFile();
}

QString NotAccessibleText(const QString &name)
{
    return QStringLiteral("Definições de conexão ao banco de dados %1 inacessível.").arg(name);
}

const TNVRConnectionDef &ExistingDef(const QString &name)
{
    const TNVRConnectionDef *def = ConnectionDefs().Find(name);
    // A definition pending deletion gets the same error text as an unknown name.
    if (!def || def->ToBeDeleted())
        throw ENVRError(NotAccessibleText(name));
    return *def;
}

// Algorithm steps 1 to 6 of the resolution; raises on the first failure, with `path` holding
// what was settled so far.
void ResolveDefinitionFileName(TNVRDefinitionKind kind, QString &path)
{
    // The key is opened for writing because the resolved path is recorded back into it.
    TNVRRegistry registry;
    if (!registry.OpenKey(DefinitionConfigKey(), true))
        throw ENVRError(QStringLiteral("Erro ao abrir registro do Windows para obtenção da localização do arquivo."));
    const QString valueName = DefinitionRegistryValue(kind);
    const QString defaultName = DefinitionDefaultFileName(kind);
    // A recorded path skips both the import and the folder search.
    path = registry.ReadString(valueName, QString());

    if (path.isEmpty()) {
        // The import of older definitions is tried only when nothing is recorded; a path it
        // returns is recorded at once.
        path = ImportLegacyDefinitions(kind, defaultName);
        if (!path.isEmpty())
            registry.WriteString(valueName, path);
    }

    // A recorded or imported path whose file is missing is fatal for connections, while for
    // drivers the file is created with its encoding section.
    if (!path.isEmpty() && !FileExists(path)) {
        if (kind == TNVRDefinitionKind::Connections)
            throw ENVRError(QStringLiteral("Arquivo %1 não encontrado.").arg(path));
        EnsureDriversFileEncoding(path);
    }

    // Search order is the root folder, then the parent of the program's folder, then a special
    // folder. E.g. root "C:/Data/" and program "C:/Apps/Bin/x.exe" give folder "C:/Apps/Bin", last
    // slash at 7, candidate "C:/Apps/FDDrivers.ini".
    if (path.isEmpty()) {
        const QString fallback = ProgramFolder::RootFolder() + defaultName;
        path = fallback;
        if (!FileExists(path)) {
            QString folder = QFileInfo(ProgramFolder::ProgramFile()).absolutePath();
            if (folder.endsWith(QLatin1Char('/')))
                folder.chop(1);
            QString root = ProgramFolder::RootFolder();
            if (root.endsWith(QLatin1Char('/')))
                root.chop(1);
            // A program in the root folder has no parent folder to look in.
            const qsizetype slash = folder == root ? -1 : folder.lastIndexOf(QLatin1Char('/'));
            path = slash < 0 ? QString() : folder.left(slash) + QLatin1Char('/') + defaultName;
        }
        // When GetWindowsVersion reports above 8, a missing candidate is replaced by the file in
        // special folder 9 whether or not it exists. Otherwise the missing parent-folder candidate
        // is kept, or the root-folder path when there was none.
        if (path.isEmpty() || !FileExists(path)) {
            if (GetWindowsVersion() > 8)
                path = GetSpecialFolder(9) + defaultName;
            else if (path.isEmpty())
                path = fallback;
        }
        // The choice is recorded even when its file does not exist yet.
        registry.WriteString(valueName, path);
    }

    // Runs for recorded and new paths alike; a missing file passes because
    // CheckDefinitionFileVersion returns early for it.
    CheckDefinitionFileVersion(path);
}

} // namespace

QString DefinitionConfigKey()
{
    return QStringLiteral("\\Software\\Nevaro\\Config");
}

QString DefinitionRegistryValue(TNVRDefinitionKind kind)
{
    return kind == TNVRDefinitionKind::Drivers ? QStringLiteral("Drivers") : QStringLiteral("Connections");
}

QString DefinitionDefaultFileName(TNVRDefinitionKind kind)
{
    return kind == TNVRDefinitionKind::Drivers ? QStringLiteral("FDDrivers.ini")
                                               : QStringLiteral("FDConnectionDefs.ini");
}

QString DefinitionKindWord(TNVRDefinitionKind kind)
{
    return kind == TNVRDefinitionKind::Drivers ? QStringLiteral("drivers") : QStringLiteral("conexões");
}

QString GetDefinitionFileName(TNVRDefinitionKind kind)
{
    // Declared outside the try so a failure still returns whatever was settled before the throw.
    QString path;
    try {
        ResolveDefinitionFileName(kind, path);
    } catch (const ENVRError &e) {
        MsgError(QStringLiteral("Erro ao ler configurações de %1 de acesso a banco de dados.\r\n\r\n%2\r\n\r\n"
                                "Verifique se o mesmo está acessível e com privilégios de gravação.")
                     .arg(DefinitionKindWord(kind), e.Message()));
    }
    return path;
}

void SetDefinitionFileName(TNVRDefinitionKind kind, const QString &fileName)
{
    TNVRRegistry registry;
    if (!registry.OpenKey(DefinitionConfigKey(), true))
        throw ENVRError(QStringLiteral("Erro ao abrir registro do Windows para obtenção da localização do arquivo."));
    // The registry is written first, so a failed open leaves the store and the drivers path
    // unchanged.
    registry.WriteString(DefinitionRegistryValue(kind), fileName);
    if (kind == TNVRDefinitionKind::Drivers) {
        GDriversFileName = fileName;
        return;
    }
    // For connections the store is repointed and reloaded immediately; the drivers path is only
    // remembered.
    ConnectionDefs().SetFileName(fileName);
    ConnectionDefs().Load();
}

QString DefinitionFileName(TNVRDefinitionKind kind)
{
    return kind == TNVRDefinitionKind::Drivers ? GDriversFileName : ConnectionDefs().FileName();
}

void EnsureDriversFileEncoding(const QString &fileName)
{
    // The drivers default file name doubles as the marker section, giving [FDDrivers.ini] with
    // Encoding=UTF8.
    const QString marker = DefinitionDefaultFileName(TNVRDefinitionKind::Drivers);
    QString error;
    const bool ok = TNVRIniFile::Update(fileName, [&](TNVRIniFile &ini) {
        // Returning false tells Update nothing changed, so an already marked file is not
        // rewritten.
        if (ini.HasSection(marker))
            return false;
        ini.WriteString(marker, QStringLiteral("Encoding"), QStringLiteral("UTF8"));
        return true;
    }, &error);
    if (!ok)
        throw ENVRError(error);
}

void CheckDefinitionFileVersion(const QString &fileName)
{
    const QString section = QStringLiteral("Nevaro");
    const QString key = QStringLiteral("Versão");
    TNVRIniFile ini;
    QString error;
    // A missing file loads as empty and is left alone below; only an unreadable or unparsable file
    // raises.
    if (!ini.Load(fileName, &error))
        throw ENVRError(error);
    if (!ini.Exists())
        return;
    // A missing or non-numeric stamp reads as the supported version, so such a file is neither
    // refused nor stamped.
    const int version = ini.ReadInteger(section, key, SupportedDefinitionVersion);
    if (version > SupportedDefinitionVersion)
        throw ENVRError(QStringLiteral("Versão do arquivo %1 superior a suportada (encontrada %2, suportada %3)")
                            .arg(fileName)
                            .arg(version)
                            .arg(SupportedDefinitionVersion));
    // Only an explicit stamp of 0 or below is rewritten, e.g. "Versão=0" becomes "Versão=1";
    // Update re-reads the file instead of saving this instance.
    if (version <= 0) {
        const bool ok = TNVRIniFile::Update(fileName, [&](TNVRIniFile &fresh) {
            fresh.WriteString(section, key, QString::number(SupportedDefinitionVersion));
            return true;
        }, &error);
        if (!ok)
            throw ENVRError(error);
    }
}

TNVRConnectionDefs &ConnectionDefs()
{
    // Function-local static: built on first use and shared by every caller in the process.
    static TNVRConnectionDefs store;
    return store;
}

void ResetDefinitionStore()
{
    ConnectionDefs().Clear();
    ConnectionDefs().SetFileName(QString());
    GDriversFileName.clear();
}

void DecodeStoredPasswords()
{
    ConnectionDefs().DecodeStoredPasswords();
}

void LoadConnectionsList(TNVRConnectionsList &list)
{
    // Emptied first, so after a failure the list holds only the companies added before the error,
    // unsorted because Sort is skipped.
    list.Clear();
    try {
        TNVRConnectionDefs &store = ConnectionDefs();
        // Loads lazily, only when not yet loaded and only once a file name is set; a store without
        // a file yields an empty list.
        if (!store.IsLoaded() && !store.FileName().isEmpty())
            store.Load();
        for (int i = 0; i < store.Count(); ++i) {
            const TNVRConnectionDef *def = store.At(i);
            if (def->ToBeDeleted())
                continue;
            bool ok = false;
            // Only a trimmed "Empresa" parsing as a positive integer is listed; e.g. " 12 " gives
            // 12, while "0", "abc" or a missing key are skipped.
            const int numero = def->Param(QStringLiteral("Empresa")).trimmed().toInt(&ok);
            if (ok && numero > 0)
                list.Add(numero, def->Name());
        }
        list.Sort();
    } catch (const ENVRError &e) {
        MsgError(QStringLiteral("Erro ao acessar arquivo de configuração de conexões ao banco de dados.\r\n\r\n%1"
                                "\r\n\r\nVerifique se o mesmo está acessível e com privilégios de gravação.")
                     .arg(e.Message()));
    }
}

QString GetConnectionDefParam(const QString &name, const QString &key)
{
    return ExistingDef(name).Param(key);
}

QString GetConnectionServerDatabase(const TNVRParams &params)
{
    QString server;
    QString database;
    for (const auto &pair : params) {
        if (pair.first.compare(QStringLiteral("Server"), Qt::CaseInsensitive) == 0)
            server = pair.second;
        else if (pair.first.compare(QStringLiteral("Database"), Qt::CaseInsensitive) == 0)
            database = pair.second;
    }
    // E.g. Server "db1" and Database "/data/x.fdb" give "db1:/data/x.fdb"; without a server only
    // the database is returned. Keys match ignoring case, and a repeated key keeps its last value.
    return server.isEmpty() ? database : server + QLatin1Char(':') + database;
}

QString GetConnectionDefServerDatabase(const QString &name)
{
    return GetConnectionServerDatabase(ExistingDef(name).Params());
}

bool GetConnectionDefParams(const QString &name, QList<QPair<QString, QString>> &params, QString *error)
{
    params.clear();
    const TNVRConnectionDef *def = ConnectionDefs().Find(name);
    // Same rule as ExistingDef, reported through the return value and error text instead of an
    // exception.
    if (!def || def->ToBeDeleted()) {
        if (error)
            *error = NotAccessibleText(name);
        return false;
    }
    for (const auto &pair : def->Params())
        if (pair.first.compare(QStringLiteral("xPassword"), Qt::CaseInsensitive) != 0)
            params.append(pair);
    return true;
}

QStringList DriverTypeList()
{
    return {QStringLiteral("Firebird=FB")};
}

TNVRConnectionDef *FindConnectionDef(const QString &name)
{
    return ConnectionDefs().Find(name);
}

bool ConnectionDefExists(const QString &name)
{
    return ConnectionDefs().Exists(name);
}

TNVRConnectionDef *AddConnectionDef()
{
    return ConnectionDefs().Add();
}

void SetDefinitionParam(TNVRConnectionDef *def, const QString &key, const QString &value)
{
    // A null definition is ignored without error.
    if (!def)
        return;
    def->SetParam(key, value);
    // An emptied password must not live on in its stored form.
    if (value.isEmpty() && key.compare(QStringLiteral("Password"), Qt::CaseInsensitive) == 0)
        def->SetParam(QStringLiteral("xPassword"), QString());
}

void ApplyDefinition(TNVRConnectionDef *def)
{
    ConnectionDefs().Apply(def);
}
