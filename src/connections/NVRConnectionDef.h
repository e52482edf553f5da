#pragma once

#include <QList>
#include <QPair>
#include <QString>

class TNVRConnectionDefs;

using TNVRParams = QList<QPair<QString, QString>>;

// One connection definition: a name and an ordered list of key and value parameters (keys
// compare without regard to case). In memory the name is also the parameter "Name".
class TNVRConnectionDef
{
public:
    explicit TNVRConnectionDef(TNVRConnectionDefs *owner) : FOwner(owner) {}

    QString Name() const { return FName; }
    // Refused with an error when another definition of the store bears the name.
    void SetName(const QString &name);

    const TNVRParams &Params() const { return FParams; }
    QString Param(const QString &key) const;
    bool HasParam(const QString &key) const;
    // The empty value removes the key; "Name" renames.
    void SetParam(const QString &key, const QString &value);
    void SetParams(const TNVRParams &params);

    // Every parameter as "key=value" pairs joined by ";" (a value holding ";" or a quote is
    // put in double quotes), and back.
    QString BuildString() const;
    void ParseString(const QString &text);

    bool IsPersistent() const { return FPersistent; }
    // Refused with an error for a definition without a name.
    void MarkPersistent();
    bool ToBeDeleted() const { return FToBeDeleted; }
    void MarkDeleted() { FToBeDeleted = true; }

    // The section that holds the definition in the file, once read from or written to it.
    bool IsStored() const { return FStored; }
    QString StoredName() const { return FStoredName; }
    void SetStored(const QString &sectionName);

private:
    friend class TNVRConnectionDefs;
    int IndexOf(const QString &key) const;

    TNVRConnectionDefs *FOwner;
    QString FName;
    TNVRParams FParams;
    bool FPersistent = false;
    bool FToBeDeleted = false;
    bool FStored = false;
    QString FStoredName;
};
