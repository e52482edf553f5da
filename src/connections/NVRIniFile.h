#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// An INI file shared with other programs. Sections and keys compare without regard to case
// and keep their order; comments and the file's encoding (UTF-8 with or without a
// byte-order mark, UTF-16 with its mark, or an older single-byte file) and line ends are kept
// when it is written back. A file that does not parse is refused with an error and never
// written.
class TNVRIniFile
{
public:
    TNVRIniFile();
    ~TNVRIniFile();
    TNVRIniFile(const TNVRIniFile &) = delete;
    TNVRIniFile &operator=(const TNVRIniFile &) = delete;

    // Reads the file; a missing file reads as empty. False, with the error text, when it
    // cannot be read or understood.
    bool Load(const QString &fileName, QString *error);

    QString FileName() const { return FFileName; }
    bool Exists() const { return FExists; }

    // In file order.
    QStringList Sections() const;
    bool HasSection(const QString &section) const;
    QList<QPair<QString, QString>> SectionValues(const QString &section) const;
    bool HasKey(const QString &section, const QString &key) const;
    QString ReadString(const QString &section, const QString &key, const QString &defaultValue) const;
    // The value as a decimal integer; the default when missing or not a number.
    int ReadInteger(const QString &section, const QString &key, int defaultValue) const;

    void WriteString(const QString &section, const QString &key, const QString &value);
    // Adds an empty section at the end when there is none of that name.
    void AddSection(const QString &section);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);
    // Removes every key but keeps the section where it stands.
    void ClearSection(const QString &section);

    // Writes the file in its own encoding, atomically where the folder allows it.
    bool Save(QString *error);

    // Re-reads the file, lets the change act on it and writes it back when it says it changed
    // something; a file that cannot be read is left alone.
    static bool Update(const QString &fileName, const std::function<bool(TNVRIniFile &)> &change,
                       QString *error);

    static QString InvalidFileText(const QString &fileName, int line);

private:
    enum class TEncoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Latin1 };
    bool Parse(const QByteArray &raw, QString *error);

    struct TData;
    std::unique_ptr<TData> FData;
    QString FFileName;
    bool FExists = false;
    TEncoding FEncoding = TEncoding::Utf8;
    bool FCrLf = false;
    QString FTrailingComment;
};
