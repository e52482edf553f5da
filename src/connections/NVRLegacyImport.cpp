/*
 * Imports connection and driver definitions from an older INI pair, whose paths come from a
 * registry key or sit beside the program. ImportLegacyDefinitions accepts an older file only when
 * its version section reads 2 and it carries no import stamp. For connections it copies qualifying
 * sections into the shared store; for drivers it creates the drivers file with its encoding
 * marker. It then stamps the older file so later calls skip it, and returns the new file's path,
 * in the older file's folder, for the caller to record.
 */
#include "connections/NVRLegacyImport.h"

#include "connections/NVRFireDAC.h"
#include "connections/NVRIniFile.h"
#include "platform/ProgramFolder.h"
#include "settings/NVRRegistry.h"
#include "util/NVRError.h"

#include <QFileInfo>

namespace {

// Serves as both section and key: the version is read as [Versão] Versão=2 and the import marker
// is [Versão] FireDAC=1.
const QString StampSection = QStringLiteral("Versão");

int ReadLegacyInteger(const TNVRIniFile &ini, const QString &section, const QString &key)
{
    // A missing or non-numeric value reads as 0, so absence and zero are treated alike.
    return ini.ReadInteger(section, key, 0);
}

void ConvertConnections(const TNVRIniFile &legacy)
{
    TNVRConnectionDefs &store = ConnectionDefs();
    for (const QString &section : legacy.Sections()) {
        // Only sections whose DriverName is exactly "Firebird", compared with case, are converted.
        if (legacy.ReadString(section, QStringLiteral("DriverName"), QString()) != QStringLiteral("Firebird"))
            continue;
        if (section == QStringLiteral("IBConnection") || section == QStringLiteral("FBConnection"))
            continue;
        if (ReadLegacyInteger(legacy, section, QStringLiteral("Empresa")) == 0)
            continue;

        // A name already in the store ends the import here.
        if (store.Exists(section))
            throw ENVRError(QStringLiteral("Já existe uma definição de conexão com o nome %1.").arg(section));
        TNVRConnectionDef *def = store.Add();
        def->SetName(section);
        def->SetParam(QStringLiteral("DriverID"), QStringLiteral("FB"));
        const QString database = legacy.ReadString(section, QStringLiteral("Database"), QString());
        const qsizetype colon = database.indexOf(QLatin1Char(':'));
        const QString host = colon < 0 ? QString() : database.left(colon);
        if (!QFileInfo(database).isFile() && colon >= 0 && host.size() >= 2
            && host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) != 0
            && host != QStringLiteral("127.0.0.1")) {
            def->SetParam(QStringLiteral("Database"), database.mid(colon + 1));
            def->SetParam(QStringLiteral("Server"), host);
            def->SetParam(QStringLiteral("Protocol"), QStringLiteral("TCPIP"));
        } else {
            def->SetParam(QStringLiteral("Database"), database);
        }
        def->SetParam(QStringLiteral("User_Name"), legacy.ReadString(section, QStringLiteral("USER_NAME"), QString()));
        // Goes through SetDefinitionParam so an empty password also clears the stored form.
        SetDefinitionParam(def, QStringLiteral("Password"), legacy.ReadString(section, QStringLiteral("PASSWORD"), QString()));
        def->SetParam(QStringLiteral("Empresa"), legacy.ReadString(section, QStringLiteral("Empresa"), QString()));
        def->MarkPersistent();
        // Applied one at a time, so definitions converted before a duplicate name stays in the
        // store.
        store.Apply(def);
    }
}

} // namespace

QString LegacyConfigKey()
{
    return QStringLiteral("\\Software\\Embarcadero\\BDS\\12.0\\dbExpress");
}

QString GetLegacyFileName(TNVRDefinitionKind kind)
{
    const bool drivers = kind == TNVRDefinitionKind::Drivers;
    TNVRRegistry registry;
    // Opened read-only; nothing is written to this key. When it holds no path, the file beside the
    // program is used.
    if (registry.OpenKeyReadOnly(LegacyConfigKey())) {
        const QString path = registry.ReadString(
            drivers ? QStringLiteral("Driver Registry File") : QStringLiteral("Connection Registry File"), QString());
        if (!path.isEmpty())
            return path;
    }
    return QFileInfo(ProgramFolder::ProgramFile()).absolutePath() + QLatin1Char('/')
           + (drivers ? QStringLiteral("dbxdrivers.ini") : QStringLiteral("dbxconnections.ini"));
}

QString ImportLegacyDefinitions(TNVRDefinitionKind kind, const QString &defaultFileName)
{
    QString result;
    const QString legacyName = GetLegacyFileName(kind);
    // No older file means no import; the empty result lets the caller continue its own search.
    if (legacyName.isEmpty() || !QFileInfo(legacyName).isFile())
        return result;
    try {
        TNVRIniFile legacy;
        QString error;
        // An unreadable older file is skipped without a message.
        if (!legacy.Load(legacyName, &error))
            return result;
        // A non-zero stamp means this file was already imported.
        if (ReadLegacyInteger(legacy, StampSection, QStringLiteral("FireDAC")) != 0)
            return result;
        if (ReadLegacyInteger(legacy, StampSection, StampSection) != 2)
            return result;

        // The new file sits in the older file's folder.
        result = QFileInfo(legacyName).absolutePath() + QLatin1Char('/') + defaultFileName;

        if (kind == TNVRDefinitionKind::Connections) {
            TNVRConnectionDefs &store = ConnectionDefs();
            // The store is pointed at the new file only when it has no file yet; otherwise the
            // imported definitions go to the file it already uses.
            if (store.FileName().isEmpty()) {
                store.SetFileName(result);
                store.Load();
            }
            ConvertConnections(legacy);
        } else {
            EnsureDriversFileEncoding(result);
        }

        // The stamp is written last, so an import interrupted by an exception caught below leaves
        // the older file unstamped for a later attempt. The result is returned whether or not
        // stamping succeeds.
        if (!TNVRIniFile::Update(legacyName, [](TNVRIniFile &ini) {
                ini.WriteString(StampSection, QStringLiteral("FireDAC"), QStringLiteral("1"));
                return true;
            }, &error))
            return result;
    } catch (const std::exception &) {
        // Whatever was converted stays; the older file stays unstamped.
    }
    return result;
}
