#include "connections/NVRConnectionDefs.h"

#include "connections/NVRIniFile.h"
#include "connections/NVRPassword.h"
#include "util/NVRError.h"

#include <algorithm>

namespace {

const QString PasswordKey = QStringLiteral("Password");
const QString EncodedPasswordKey = QStringLiteral("xPassword");
const QString NameKey = QStringLiteral("Name");

// The lines a definition writes to its section: every parameter but the name and the
// clear-text password, in the definition's order; the password only in its encoded form.
TNVRParams FileParams(const TNVRConnectionDef &def)
{
    const bool hasPassword = def.HasParam(PasswordKey);
    const QString encoded = hasPassword ? EncodePassword(def.Param(PasswordKey)) : QString();
    const bool hasEncoded = def.HasParam(EncodedPasswordKey);
    TNVRParams lines;
    for (const auto &pair : def.Params()) {
        const bool isPassword = pair.first.compare(PasswordKey, Qt::CaseInsensitive) == 0;
        const bool isEncoded = pair.first.compare(EncodedPasswordKey, Qt::CaseInsensitive) == 0;
        if (pair.first.compare(NameKey, Qt::CaseInsensitive) == 0)
            continue;
        if (isPassword) {
            // Without an "xPassword" of its own, the encoded line takes the password's place.
            if (!hasEncoded && !encoded.isEmpty())
                lines.append({EncodedPasswordKey, encoded});
            continue;
        }
        if (isEncoded && hasPassword) {
            if (!encoded.isEmpty())
                lines.append({pair.first, encoded});
            continue;
        }
        lines.append(pair);
    }
    return lines;
}

} // namespace

void TNVRConnectionDefs::SetFileName(const QString &fileName)
{
    if (fileName != FFileName)
        FLoaded = false;
    FFileName = fileName;
}

TNVRConnectionDef *TNVRConnectionDefs::Find(const QString &name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const auto &def : FDefs)
        if (def->Name().compare(name, Qt::CaseInsensitive) == 0)
            return def.get();
    return nullptr;
}

TNVRConnectionDef *TNVRConnectionDefs::Add()
{
    FDefs.push_back(std::make_unique<TNVRConnectionDef>(this));
    return FDefs.back().get();
}

void TNVRConnectionDefs::Clear()
{
    FDefs.clear();
    FLoaded = false;
}

void TNVRConnectionDefs::Remove(TNVRConnectionDef *def)
{
    FDefs.erase(std::remove_if(FDefs.begin(), FDefs.end(), [def](const auto &item) { return item.get() == def; }),
                FDefs.end());
}

void TNVRConnectionDefs::Load()
{
    TNVRIniFile ini;
    QString error;
    if (!FFileName.isEmpty() && !ini.Load(FFileName, &error))
        throw ENVRError(error);

    QStringList sections = FFileName.isEmpty() ? QStringList() : ini.Sections();
    std::stable_sort(sections.begin(), sections.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });

    std::vector<std::unique_ptr<TNVRConnectionDef>> loaded;
    for (const QString &section : sections) {
        if (section.isEmpty() || section.compare(MarkerSectionName(), Qt::CaseInsensitive) == 0)
            continue;
        // A definition read before keeps its object, so whoever holds it sees the refresh.
        std::unique_ptr<TNVRConnectionDef> def;
        for (auto &old : FDefs)
            if (old && old->IsStored() && old->StoredName().compare(section, Qt::CaseInsensitive) == 0) {
                def = std::move(old);
                break;
            }
        if (!def)
            def = std::make_unique<TNVRConnectionDef>(this);
        // Section names are unique in the file: no need for the rename check here.
        def->FName = section;
        def->FParams.clear();
        for (const auto &pair : ini.SectionValues(section))
            if (!pair.first.isEmpty() && pair.first.compare(NameKey, Qt::CaseInsensitive) != 0)
                def->SetParam(pair.first, pair.second);
        def->SetStored(section);
        loaded.push_back(std::move(def));
    }
    // Definitions not written yet stay, after those of the file.
    for (auto &old : FDefs)
        if (old && !old->IsStored())
            loaded.push_back(std::move(old));
    FDefs = std::move(loaded);
    FLoaded = true;
    DecodeStoredPasswords();
}

void TNVRConnectionDefs::DecodeStoredPasswords()
{
    for (const auto &def : FDefs) {
        if (def->ToBeDeleted())
            continue;
        const QString encoded = def->Param(EncodedPasswordKey);
        if (!encoded.isEmpty())
            def->SetParam(PasswordKey, DecodePassword(encoded));
    }
}

void TNVRConnectionDefs::Apply(TNVRConnectionDef *def)
{
    if (!def)
        return;
    if (!def->IsPersistent()) {
        if (def->ToBeDeleted())
            Remove(def);
        return;
    }
    if (FFileName.isEmpty())
        throw ENVRError(QStringLiteral("Nenhum arquivo de conexões definido."));

    const bool deleting = def->ToBeDeleted();
    TNVRParams lines;
    if (!deleting)
        lines = FileParams(*def); // refuses a password the file cannot hold, before any write

    const QString oldSection = def->IsStored() ? def->StoredName() : QString();
    const QString newSection = def->Name();
    QString error;
    const bool written = TNVRIniFile::Update(FFileName, [&](TNVRIniFile &ini) {
        // Re-read just now: only this definition's section changes, whatever other programs
        // did to the rest of the file since it was loaded.
        if (!oldSection.isEmpty() && (deleting || oldSection != newSection))
            ini.EraseSection(oldSection);
        if (deleting)
            return !oldSection.isEmpty();
        ini.ClearSection(newSection);
        ini.AddSection(newSection);
        for (const auto &pair : lines)
            ini.WriteString(newSection, pair.first, pair.second);
        return true;
    }, &error);
    if (!written)
        throw ENVRError(error);

    if (deleting) {
        Remove(def);
        return;
    }
    def->SetStored(newSection);
    if (def->HasParam(PasswordKey)) {
        QString encoded;
        for (const auto &pair : lines)
            if (pair.first.compare(EncodedPasswordKey, Qt::CaseInsensitive) == 0)
                encoded = pair.second;
        def->SetParam(EncodedPasswordKey, encoded);
    }
}
