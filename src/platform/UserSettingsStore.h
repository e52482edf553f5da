#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The per-user typed settings store behind the registry class. A key such as
// "\Software\Nevaro\Config" is one file under the user's configuration folder
// ($XDG_CONFIG_HOME/Nevaro/Config.json, default ~/.config/Nevaro/); a key of another vendor
// ("\Software\Embarcadero\...") lives under $XDG_CONFIG_HOME/Nevaro/Software/... so that the
// program only ever touches its own folder. Every value keeps its type, as in the registry.
// Value names compare without regard to case.

enum class TRegDataType { String, ExpandString, Integer, Int64, Binary };

struct TRegValue
{
    TRegDataType Type = TRegDataType::String;
    QString Text;          // String, ExpandString
    qint64 Number = 0;     // Integer (32-bit), Int64
    QByteArray Bytes;      // Binary
};

struct TRegNamedValue
{
    QString Name;
    TRegValue Value;
};

namespace UserSettingsStore {

// The user's configuration folder of this program, with a trailing "/".
QString ConfigFolder();

// File that holds a key; empty when the key path is not acceptable (empty segments, "." or
// "..", or not under "\Software\").
QString KeyFileName(const QString &key);

bool KeyExists(const QString &key);

// Creates the key's file (and folders) when missing.
bool CreateKey(const QString &key, QString *error);

// All values of a key in stored order; false when the key is missing or cannot be read.
bool ReadValues(const QString &key, QList<TRegNamedValue> &values, QString *error);

bool ReadValue(const QString &key, const QString &name, TRegValue &value);

// Re-reads the key's file, replaces or appends the value and writes the file atomically.
bool WriteValue(const QString &key, const QString &name, const TRegValue &value, QString *error);

bool DeleteValue(const QString &key, const QString &name, QString *error);

} // namespace UserSettingsStore
