/*
 * Holds one connection definition as a name plus an ordered, case-insensitive list of key and
 * value pairs, and converts it to and from a "key=value;..." string. The name lives apart from the
 * pairs but reads and writes as the key "Name", and a rename is checked against the owning store
 * for duplicates. Persistence and stored-section flags record the definition's state in the
 * connections file.
 */
#include "connections/NVRConnectionDef.h"

#include "connections/NVRConnectionDefs.h"
#include "util/NVRError.h"

namespace {

const QString NameKey = QStringLiteral("Name");

QString Quote(const QString &value)
{
    // A value with ';' or a leading quote is wrapped and its quotes doubled: '"x' becomes '"""x"',
    // which ParseString reads back as '"x'; a quote elsewhere, as in 'a"b', is left bare.
    if (!value.contains(QLatin1Char(';')) && !value.startsWith(QLatin1Char('"')))
        return value;
    QString quoted = value;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

void TNVRConnectionDef::SetName(const QString &name)
{
    // An unchanged name returns before any check.
    if (name == FName)
        return;
    // An empty name and a definition without a store skip the duplicate check; since the store's
    // Find ignores case, renaming "abc" to "ABC" finds this same object and is allowed.
    if (FOwner && !name.isEmpty()) {
        const TNVRConnectionDef *other = FOwner->Find(name);
        if (other && other != this)
            throw ENVRError(QStringLiteral("Já existe uma definição de conexão com o nome %1.").arg(name));
    }
    FName = name;
}

int TNVRConnectionDef::IndexOf(const QString &key) const
{
    for (int i = 0; i < FParams.size(); ++i)
        if (FParams[i].first.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TNVRConnectionDef::Param(const QString &key) const
{
    // The name is never among the pairs, so it is answered from FName.
    if (key.compare(NameKey, Qt::CaseInsensitive) == 0)
        return FName;
    const int index = IndexOf(key);
    return index >= 0 ? FParams[index].second : QString();
}

bool TNVRConnectionDef::HasParam(const QString &key) const
{
    if (key.compare(NameKey, Qt::CaseInsensitive) == 0)
        return !FName.isEmpty();
    return IndexOf(key) >= 0;
}

void TNVRConnectionDef::SetParam(const QString &key, const QString &value)
{
    if (key.compare(NameKey, Qt::CaseInsensitive) == 0) {
        SetName(value);
        return;
    }
    const int index = IndexOf(key);
    // An empty value deletes the key; an existing key keeps its first spelling and its place, and
    // only its value changes.
    if (value.isEmpty()) {
        if (index >= 0)
            FParams.removeAt(index);
    } else if (index >= 0) {
        FParams[index].second = value;
    } else {
        FParams.append({key, value});
    }
}

void TNVRConnectionDef::SetParams(const TNVRParams &params)
{
    // Replaces every pair; pairs with empty keys are dropped, a repeated key keeps its first place
    // with its last value, and a "Name" pair renames.
    FParams.clear();
    for (const auto &pair : params)
        if (!pair.first.isEmpty())
            SetParam(pair.first, pair.second);
}

QString TNVRConnectionDef::BuildString() const
{
    QStringList pairs;
    // The name is not part of the pairs, so the string carries no "Name" entry; keys are written
    // unquoted.
    for (const auto &pair : FParams)
        pairs.append(pair.first + QLatin1Char('=') + Quote(pair.second));
    return pairs.join(QLatin1Char(';'));
}

void TNVRConnectionDef::ParseString(const QString &text)
{
    TNVRParams params;
    qsizetype i = 0;
    const qsizetype n = text.size();
    // Example: 'a=1;b="x;y";c' gives a=1 and b=x;y, and c, lacking '=', is skipped.
    while (i < n) {
        const qsizetype equals = text.indexOf(QLatin1Char('='), i);
        const qsizetype semicolon = text.indexOf(QLatin1Char(';'), i);
        if (equals < 0 || (semicolon >= 0 && semicolon < equals)) {
            // A pair without "=" carries nothing.
            i = semicolon < 0 ? n : semicolon + 1;
            continue;
        }
        // Keys are trimmed, but an unquoted value keeps its spaces.
        const QString key = text.mid(i, equals - i).trimmed();
        i = equals + 1;
        QString value;
        if (i < n && text[i] == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                // A doubled quote inside a quoted value stands for one quote; a single one ends
                // the value.
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        value += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            // Anything after the closing quote up to the next ';' is discarded.
            const qsizetype next = text.indexOf(QLatin1Char(';'), i);
            i = next < 0 ? n : next + 1;
        } else {
            const qsizetype next = text.indexOf(QLatin1Char(';'), i);
            value = text.mid(i, (next < 0 ? n : next) - i);
            i = next < 0 ? n : next + 1;
        }
        if (!key.isEmpty())
            params.append({key, value});
    }
    // The old pairs are cleared only after the whole text is parsed, and SetParam then drops empty
    // values and turns "Name" into a rename.
    FParams.clear();
    for (const auto &pair : params)
        SetParam(pair.first, pair.second);
}

void TNVRConnectionDef::MarkPersistent()
{
    if (FName.isEmpty())
        throw ENVRError(QStringLiteral("A definição de conexão precisa de um nome."));
    FPersistent = true;
}

void TNVRConnectionDef::SetStored(const QString &sectionName)
{
    // Being stored implies being persistent.
    FStored = true;
    FStoredName = sectionName;
    FPersistent = true;
}
