#pragma once

#include "connections/NVRConnectionDef.h"

#include <QString>

#include <memory>
#include <vector>

// The connection definitions of the connections file, held in memory for the life of the
// process. Only Apply writes the file, one definition at a time.
class TNVRConnectionDefs
{
public:
    TNVRConnectionDefs() = default;
    TNVRConnectionDefs(const TNVRConnectionDefs &) = delete;
    TNVRConnectionDefs &operator=(const TNVRConnectionDefs &) = delete;

    QString FileName() const { return FFileName; }
    void SetFileName(const QString &fileName);
    bool IsLoaded() const { return FLoaded; }

    // Reads the file (a missing one holds no definitions). Definitions still in it are
    // refreshed, vanished ones dropped, new ones added; then the password pass runs. Raises
    // ENVRError when the file cannot be read or understood; the store is then left as it was.
    void Load();

    int Count() const { return static_cast<int>(FDefs.size()); }
    TNVRConnectionDef *At(int index) const { return FDefs[static_cast<size_t>(index)].get(); }
    // By name without regard to case; nullptr when absent.
    TNVRConnectionDef *Find(const QString &name) const;
    bool Exists(const QString &name) const { return Find(name) != nullptr; }
    // A new definition without a name, not yet persistent.
    TNVRConnectionDef *Add();

    // Writes one definition to the file at once (see the .cpp). Raises ENVRError on failure.
    void Apply(TNVRConnectionDef *def);

    // For every definition not marked for deletion, the decoded "xPassword" as "Password".
    void DecodeStoredPasswords();

    void Clear();

    static QString MarkerSectionName() { return QStringLiteral("FDConnectionDefs.ini"); }

private:
    void Remove(TNVRConnectionDef *def);

    QString FFileName;
    bool FLoaded = false;
    std::vector<std::unique_ptr<TNVRConnectionDef>> FDefs;
};
