/*
 * Stores typed, named values per key, one JSON file per key under the user's configuration folder.
 * Each file is an object whose Values array holds Name, Type and Data entries, with Type in the
 * registry type names and Data always a string. KeyFileName maps key paths to file names and
 * refuses anything outside the Software branch. Reads parse the whole file. Each write re-reads
 * the file through ValuesForWrite, changes the list in memory and replaces the file through
 * QSaveFile, so nothing is kept between calls.
 */
#include "platform/UserSettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// Upper bound for a key file read into memory; a larger file is refused instead of parsed.
constexpr qint64 MaxKeyFileSize = 4 * 1024 * 1024;

// Gives the Type text stored in the file; TypeFromName inverts it by trying each enumerator.
QString TypeName(TRegDataType type)
{
    switch (type) {
    case TRegDataType::String: return QStringLiteral("REG_SZ");
    case TRegDataType::ExpandString: return QStringLiteral("REG_EXPAND_SZ");
    case TRegDataType::Integer: return QStringLiteral("REG_DWORD");
    case TRegDataType::Int64: return QStringLiteral("REG_QWORD");
    case TRegDataType::Binary: return QStringLiteral("REG_BINARY");
    }
    // Reached only for a value outside the enumeration; that empty name then fails TypeFromName on
    // reading.
    return QString();
}

bool TypeFromName(const QString &name, TRegDataType &type)
{
    for (TRegDataType t : {TRegDataType::String, TRegDataType::ExpandString, TRegDataType::Integer,
                           TRegDataType::Int64, TRegDataType::Binary}) {
        if (TypeName(t) == name) {
            type = t;
            return true;
        }
    }
    return false;
}

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// False only when the data is not a JSON object with a Values array; single bad entries are
// dropped and the result is still true.
bool ParseValues(const QByteArray &data, QList<TRegNamedValue> &values)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonValue list = document.object().value(QStringLiteral("Values"));
    if (!list.isArray())
        return false;
    // Cleared only once the overall shape is accepted, so a false result leaves the list
    // untouched.
    values.clear();
    for (const QJsonValue &item : list.toArray()) {
        const QJsonObject object = item.toObject();
        TRegNamedValue named;
        named.Name = object.value(QStringLiteral("Name")).toString();
        // An entry that cannot be understood is skipped: the other values stay usable.
        if (!TypeFromName(object.value(QStringLiteral("Type")).toString(), named.Value.Type))
            continue;
        const QJsonValue data = object.value(QStringLiteral("Data"));
        if (!data.isString())
            continue;
        const QString text = data.toString();
        bool ok = true;
        switch (named.Value.Type) {
        case TRegDataType::String:
        case TRegDataType::ExpandString:
            named.Value.Text = text;
            break;
        case TRegDataType::Integer: {
            // toInt fails on text outside the 32-bit range, such as "3000000000", and such an
            // entry is dropped.
            const qint32 number = text.toInt(&ok);
            named.Value.Number = number;
            break;
        }
        case TRegDataType::Int64:
            named.Value.Number = text.toLongLong(&ok);
            break;
        case TRegDataType::Binary: {
            // Strict decoding means any character outside base64 drops the entry instead of
            // yielding partial bytes.
            const auto decoded = QByteArray::fromBase64Encoding(
                text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            ok = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
            named.Value.Bytes = decoded.decoded;
            break;
        }
        }
        // Entries with the same name are all kept; IndexOf later finds the first one, so that copy
        // is the one read and replaced.
        if (ok)
            values.append(named);
    }
    return true;
}

QByteArray FormatValues(const QList<TRegNamedValue> &values)
{
    QJsonArray list;
    for (const TRegNamedValue &named : values) {
        QJsonObject object;
        object.insert(QStringLiteral("Name"), named.Name);
        object.insert(QStringLiteral("Type"), TypeName(named.Value.Type));
        QString data;
        switch (named.Value.Type) {
        case TRegDataType::String:
        case TRegDataType::ExpandString:
            data = named.Value.Text;
            break;
        case TRegDataType::Integer:
            // Narrowed to 32 bits so the text written always parses back through toInt.
            data = QString::number(static_cast<qint32>(named.Value.Number));
            break;
        case TRegDataType::Int64:
            data = QString::number(named.Value.Number);
            break;
        case TRegDataType::Binary:
            data = QString::fromLatin1(named.Value.Bytes.toBase64());
            break;
        }
        object.insert(QStringLiteral("Data"), data);
        list.append(object);
    }
    QJsonObject root;
    root.insert(QStringLiteral("Values"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

bool ReadFile(const QString &fileName, QByteArray &data, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        SetError(error, file.errorString());
        return false;
    }
    // Checked before readAll, so an oversized file is never loaded.
    if (file.size() > MaxKeyFileSize) {
        SetError(error, QStringLiteral("arquivo grande demais"));
        return false;
    }
    data = file.readAll();
    return true;
}

// Creates the file's folder when it is missing. Only the deepest folder made here gets owner-only
// permissions, and existing folders keep theirs.
bool EnsureFolder(const QString &fileName, QString *error)
{
    const QString folder = QFileInfo(fileName).absolutePath();
    if (QDir(folder).exists())
        return true;
    if (!QDir().mkpath(folder)) {
        SetError(error, QStringLiteral("não foi possível criar a pasta %1").arg(folder));
        return false;
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

bool WriteFile(const QString &fileName, const QList<TRegNamedValue> &values, QString *error)
{
    if (!EnsureFolder(fileName, error))
        return false;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file intact.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        SetError(error, file.errorString());
        return false;
    }
    // The values may hold protected secrets: readable by the user alone.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A failed write is reported by commit, which then discards the temporary file.
    file.write(FormatValues(values));
    if (!file.commit()) {
        SetError(error, file.errorString());
        return false;
    }
    return true;
}

// Values as found on disk for a write; a file that cannot be understood is set aside (never
// deleted) so that the user's settings can still be saved.
bool ValuesForWrite(const QString &fileName, QList<TRegNamedValue> &values, QString *error)
{
    values.clear();
    if (!QFileInfo::exists(fileName))
        return true;
    QByteArray data;
    if (!ReadFile(fileName, data, error))
        return false;
    if (ParseValues(data, values))
        return true;
    // A UTC timestamp down to milliseconds keeps one set-aside file from replacing another.
    const QString aside = fileName + QStringLiteral(".invalido-")
                          + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    // If the file cannot be moved aside the write is refused, so the unreadable file is never
    // overwritten.
    if (!QFile::rename(fileName, aside)) {
        SetError(error, QStringLiteral("arquivo %1 inválido").arg(fileName));
        return false;
    }
    values.clear();
    return true;
}

// Linear, case-insensitive search: the first match wins and -1 means absent.
int IndexOf(const QList<TRegNamedValue> &values, const QString &name)
{
    for (int i = 0; i < values.size(); ++i)
        if (values[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

namespace UserSettingsStore {

// XDG_CONFIG_HOME is used only when it is set and absolute, as the XDG base directory rules ask;
// otherwise ~/.config is used.
QString ConfigFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    return base + QStringLiteral("Nevaro/");
}

// Examples: "\Software\Nevaro\Config" gives ConfigFolder() + "Config.json"; "\Software\Other\A\B"
// gives ConfigFolder() + "Software/Other/A/B.json"; "\Software\Nevaro" alone and "\System\X" give
// an empty text.
QString KeyFileName(const QString &key)
{
    QStringList parts = key.split(QLatin1Char('\\'), Qt::KeepEmptyParts);
    // One leading and one trailing backslash are tolerated. Any other empty segment, such as from
    // a doubled backslash, is refused below.
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    if (parts.size() < 2 || parts.first().compare(QStringLiteral("Software"), Qt::CaseInsensitive) != 0)
        return QString();
    // Refusing ".", ".." and "/" keeps every mapped path inside the configuration folder.
    for (const QString &part : parts)
        if (part.isEmpty() || part == QStringLiteral(".") || part == QStringLiteral("..")
            || part.contains(QLatin1Char('/')))
            return QString();
    parts.removeFirst();
    QString relative;
    // Only this segment compares without regard to case; the others keep their case in the file
    // name, so on a case-sensitive file system two spellings are two files.
    if (parts.first().compare(QStringLiteral("Nevaro"), Qt::CaseInsensitive) == 0) {
        parts.removeFirst();
        if (parts.isEmpty())
            return QString();
        relative = parts.join(QLatin1Char('/'));
    } else {
        relative = QStringLiteral("Software/") + parts.join(QLatin1Char('/'));
    }
    return ConfigFolder() + relative + QStringLiteral(".json");
}

// A key exists only as a regular file; a folder of the same name does not count.
bool KeyExists(const QString &key)
{
    const QString fileName = KeyFileName(key);
    return !fileName.isEmpty() && QFileInfo(fileName).isFile();
}

bool CreateKey(const QString &key, QString *error)
{
    const QString fileName = KeyFileName(key);
    if (fileName.isEmpty()) {
        SetError(error, QStringLiteral("chave inválida: %1").arg(key));
        return false;
    }
    // An existing file is left as it is, even if its content cannot be parsed.
    if (QFileInfo(fileName).isFile())
        return true;
    // A new key gets a file with an empty Values array.
    return WriteFile(fileName, {}, error);
}

// A missing file fails through ReadFile, so a missing key gives false with the file error's text.
bool ReadValues(const QString &key, QList<TRegNamedValue> &values, QString *error)
{
    values.clear();
    const QString fileName = KeyFileName(key);
    if (fileName.isEmpty()) {
        SetError(error, QStringLiteral("chave inválida: %1").arg(key));
        return false;
    }
    QByteArray data;
    if (!ReadFile(fileName, data, error))
        return false;
    if (!ParseValues(data, values)) {
        SetError(error, QStringLiteral("arquivo %1 inválido").arg(fileName));
        return false;
    }
    return true;
}

bool ReadValue(const QString &key, const QString &name, TRegValue &value)
{
    QList<TRegNamedValue> values;
    // Errors are discarded: a missing key, an unreadable file and a missing name all give false.
    if (!ReadValues(key, values, nullptr))
        return false;
    const int index = IndexOf(values, name);
    if (index < 0)
        return false;
    value = values[index].Value;
    return true;
}

bool WriteValue(const QString &key, const QString &name, const TRegValue &value, QString *error)
{
    const QString fileName = KeyFileName(key);
    if (fileName.isEmpty()) {
        SetError(error, QStringLiteral("chave inválida: %1").arg(key));
        return false;
    }
    QList<TRegNamedValue> values;
    // Reads the current file right before writing, so values written by other calls in the
    // meantime are kept. An unparsable file is moved aside and the key starts over with only this
    // value.
    if (!ValuesForWrite(fileName, values, error))
        return false;
    const int index = IndexOf(values, name);
    if (index >= 0)
        values[index].Value = value;
    else
        values.append({name, value});
    return WriteFile(fileName, values, error);
}

bool DeleteValue(const QString &key, const QString &name, QString *error)
{
    const QString fileName = KeyFileName(key);
    // Unlike WriteValue, this never creates the key's file.
    if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) {
        SetError(error, QStringLiteral("chave inexistente: %1").arg(key));
        return false;
    }
    QList<TRegNamedValue> values;
    if (!ValuesForWrite(fileName, values, error))
        return false;
    const int index = IndexOf(values, name);
    // A missing name fails without rewriting the file.
    if (index < 0) {
        SetError(error, QStringLiteral("valor inexistente: %1").arg(name));
        return false;
    }
    values.removeAt(index);
    return WriteFile(fileName, values, error);
}

} // namespace UserSettingsStore
