/*
 * Reads and writes INI files through SimpleIni while keeping what SimpleIni would lose: encoding
 * and byte-order mark, CRLF line ends and comments after the last entry. Load resets all state,
 * reads the raw bytes and hands them to Parse. Parse detects the encoding, refuses lines no INI
 * file holds, captures trailing comments and feeds UTF-8 text to SimpleIni. The accessors convert
 * between QString and SimpleIni's UTF-8 strings. Save re-serialises through SimpleIni, re-appends
 * the trailing comments, restores line ends and encoding and writes through NVRSharedFileWriter;
 * Update chains Load, a caller's change and Save.
 */
#include "connections/NVRIniFile.h"

#include "connections/NVRSharedFileWriter.h"

#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>

#include <algorithm>

namespace {

// Connection files hold a few hundred lines; anything far larger is not one of them.
constexpr qint64 MaxFileSize = 32 * 1024 * 1024;
// A line longer than this makes the whole file invalid.
constexpr qsizetype MaxLineLength = 1024 * 1024;

bool IsCommentLine(QStringView line)
{
    const QStringView trimmed = line.trimmed();
    // Leading whitespace is ignored, so "  ; note" counts as a comment too.
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

} // namespace

struct TNVRIniFile::TData
{
    // SimpleIni in UTF-8 mode, without multiple values per key and without multi-line values.
    CSimpleIniA Ini{true, false, false};
    // Written entries come out as "key=value" with no spaces around the equals sign.
    TData() { Ini.SetSpaces(false); }
};

TNVRIniFile::TNVRIniFile() : FData(std::make_unique<TData>()) {}

TNVRIniFile::~TNVRIniFile() = default;

QString TNVRIniFile::InvalidFileText(const QString &fileName, int line)
{
    return QStringLiteral("O arquivo %1 não é um arquivo de configuração válido (linha %2).")
        .arg(fileName)
        .arg(line);
}

bool TNVRIniFile::Load(const QString &fileName, QString *error)
{
    // Fresh SimpleIni data and default format on every Load, so nothing from a previously loaded
    // file carries over.
    FData = std::make_unique<TData>();
    FFileName = fileName;
    FExists = false;
    FEncoding = TEncoding::Utf8;
    FCrLf = false;
    FTrailingComment.clear();
    QFile file(fileName);
    // A missing file is success with FExists false; a later Save creates it as UTF-8 with LF line
    // ends.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(fileName, file.errorString());
        return false;
    }
    if (file.size() > MaxFileSize) {
        if (error)
            *error = InvalidFileText(fileName, 1);
        return false;
    }
    const QByteArray raw = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(fileName, file.errorString());
        return false;
    }
    FExists = true;
    return Parse(raw, error);
}

bool TNVRIniFile::Parse(const QByteArray &raw, QString *error)
{
    QString text;
    bool decoded = true;
    // A stateless decoder per call, so hasError reflects only this buffer.
    auto decode = [&](QStringConverter::Encoding encoding, QByteArrayView bytes) {
        QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
        text = decoder.decode(bytes);
        return !decoder.hasError();
    };
    // The mark is stripped before decoding and remembered so Save writes it back; a UTF-16 file
    // with an odd byte count is refused.
    if (raw.startsWith("\xEF\xBB\xBF")) {
        FEncoding = TEncoding::Utf8Bom;
        decoded = decode(QStringConverter::Utf8, QByteArrayView(raw).sliced(3));
    } else if (raw.startsWith("\xFF\xFE")) {
        FEncoding = TEncoding::Utf16LE;
        decoded = raw.size() % 2 == 0 && decode(QStringConverter::Utf16LE, QByteArrayView(raw).sliced(2));
    } else if (raw.startsWith("\xFE\xFF")) {
        FEncoding = TEncoding::Utf16BE;
        decoded = raw.size() % 2 == 0 && decode(QStringConverter::Utf16BE, QByteArrayView(raw).sliced(2));
    } else if (decode(QStringConverter::Utf8, raw)) {
        FEncoding = TEncoding::Utf8;
    } else {
        // Files of the older programs were written in the Windows single-byte code page.
        FEncoding = TEncoding::Latin1;
        text = QString::fromLatin1(raw);
    }
    if (!decoded) {
        if (error)
            *error = InvalidFileText(FFileName, 1);
        return false;
    }

    // SimpleIni skips what it cannot read; a file that is not an INI file at all must not be
    // taken for an empty one, nor written back without the lines it skipped.
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Index of the last line that is neither blank nor a comment; it stays -1 for a file of only
    // comments and blanks.
    int lastEntry = -1;
    for (int i = 0; i < lines.size(); ++i) {
        QStringView line(lines[i]);
        // Only the first line decides CRLF, so a file with mixed line ends is written back
        // uniformly.
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
            if (i == 0)
                FCrLf = true;
        }
        // Control characters other than tab, or DEL, make the line invalid; the number reported is
        // 1-based, so a NUL on the third line gives "(linha 3)".
        bool bad = line.size() > MaxLineLength;
        for (QChar c : line)
            if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7F) {
                bad = true;
                break;
            }
        const QStringView trimmed = line.trimmed();
        // A section header without a closing bracket is refused rather than silently skipped.
        if (!bad && trimmed.startsWith(QLatin1Char('[')) && !trimmed.contains(QLatin1Char(']')))
            bad = true;
        if (bad) {
            if (error)
                *error = InvalidFileText(FFileName, i + 1);
            return false;
        }
        if (!trimmed.isEmpty() && !IsCommentLine(trimmed))
            lastEntry = i;
    }
    // Comments after the last entry belong to no entry; SimpleIni would drop them.
    if (lastEntry >= 0) {
        // Only comment lines after the last entry are kept, blank ones dropped: "a=1", "", "; end"
        // keeps "; end". A file with no entries captures none.
        QStringList trailing;
        for (int i = lastEntry + 1; i < lines.size(); ++i) {
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r')))
                line.chop(1);
            if (IsCommentLine(line))
                trailing.append(line);
        }
        FTrailingComment = trailing.join(QLatin1Char('\n'));
    }

    // SimpleIni always receives UTF-8, whatever the file's own encoding.
    const QByteArray utf8 = text.toUtf8();
    if (FData->Ini.LoadData(utf8.constData(), static_cast<size_t>(utf8.size())) < 0) {
        if (error)
            *error = InvalidFileText(FFileName, 1);
        return false;
    }
    return true;
}

QStringList TNVRIniFile::Sections() const
{
    CSimpleIniA::TNamesDepend names;
    FData->Ini.GetAllSections(names);
    // SimpleIni hands names back unordered; sorting by load order restores file order.
    names.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList result;
    for (const auto &entry : names)
        result.append(QString::fromUtf8(entry.pItem));
    return result;
}

bool TNVRIniFile::HasSection(const QString &section) const
{
    return FData->Ini.GetSection(section.toUtf8().constData()) != nullptr;
}

QList<QPair<QString, QString>> TNVRIniFile::SectionValues(const QString &section) const
{
    QList<QPair<QString, QString>> result;
    const QByteArray name = section.toUtf8();
    CSimpleIniA::TNamesDepend keys;
    FData->Ini.GetAllKeys(name.constData(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &key : keys)
        result.append({QString::fromUtf8(key.pItem),
                       QString::fromUtf8(FData->Ini.GetValue(name.constData(), key.pItem, ""))});
    return result;
}

bool TNVRIniFile::HasKey(const QString &section, const QString &key) const
{
    // The null fallback separates a missing key from one with an empty value.
    return FData->Ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr) != nullptr;
}

QString TNVRIniFile::ReadString(const QString &section, const QString &key, const QString &defaultValue) const
{
    const char *value = FData->Ini.GetValue(section.toUtf8().constData(), key.toUtf8().constData(), nullptr);
    // An empty value that is present is returned as empty, not replaced by the default.
    return value ? QString::fromUtf8(value) : defaultValue;
}

int TNVRIniFile::ReadInteger(const QString &section, const QString &key, int defaultValue) const
{
    bool ok = false;
    // E.g. " 7 " reads as 7, while "7a" or a missing key gives the default.
    const int value = ReadString(section, key, QString()).trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

void TNVRIniFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    FData->Ini.SetValue(section.toUtf8().constData(), key.toUtf8().constData(), value.toUtf8().constData());
}

void TNVRIniFile::AddSection(const QString &section)
{
    // A null key and value create only the section.
    FData->Ini.SetValue(section.toUtf8().constData(), nullptr, nullptr);
}

void TNVRIniFile::DeleteKey(const QString &section, const QString &key)
{
    // The false argument keeps the section even when its last key is removed.
    FData->Ini.Delete(section.toUtf8().constData(), key.toUtf8().constData(), false);
}

void TNVRIniFile::EraseSection(const QString &section)
{
    // A null key removes the section together with all its keys.
    FData->Ini.Delete(section.toUtf8().constData(), nullptr);
}

void TNVRIniFile::ClearSection(const QString &section)
{
    // Iterates a list built by SectionValues, so deleting keys does not disturb the loop.
    for (const auto &pair : SectionValues(section))
        DeleteKey(section, pair.first);
}

bool TNVRIniFile::Save(QString *error)
{
    std::string out;
    // SimpleIni is told not to add a mark; the mark is written below according to FEncoding.
    if (FData->Ini.Save(out, false) < 0) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(FFileName);
        return false;
    }
    QString text = QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
    // Trailing comments are appended after a blank line unless the output already ends with them,
    // e.g. "a=1\n" becomes "a=1\n\n; end\n".
    if (!FTrailingComment.isEmpty() && !text.endsWith(FTrailingComment + QLatin1Char('\n'))) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += FTrailingComment + QLatin1Char('\n');
    }
    // Converted after assembly so the re-appended comments get CRLF too.
    if (FCrLf)
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));

    QByteArray data;
    switch (FEncoding) {
    case TEncoding::Utf8:
        data = text.toUtf8();
        break;
    case TEncoding::Utf8Bom:
        data = QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    case TEncoding::Utf16LE:
    case TEncoding::Utf16BE: {
        QStringEncoder encoder(FEncoding == TEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                : QStringConverter::Utf16BE);
        data = FEncoding == TEncoding::Utf16LE ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        data += encoder.encode(text);
        break;
    }
    case TEncoding::Latin1: {
        // A text the file's own code page cannot hold is kept readable as UTF-8 instead.
        const bool fits = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= 0xFF; });
        // E.g. "ç" (U+00E7) fits, while "€" (U+20AC) does not, so the whole file becomes UTF-8
        // with a mark, which the next Load detects.
        data = fits ? text.toLatin1() : QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        break;
    }
    }
    QString writeError;
    if (!NVRSharedFileWriter::Write(FFileName, data, &writeError)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(FFileName, writeError);
        return false;
    }
    // Set only after a successful write, so a failed Save of a new file leaves Exists false.
    FExists = true;
    return true;
}

bool TNVRIniFile::Update(const QString &fileName, const std::function<bool(TNVRIniFile &)> &change,
                         QString *error)
{
    TNVRIniFile ini;
    // On a failed Load its error text is passed on and the change is never called.
    if (!ini.Load(fileName, error))
        return false;
    // A change returning false ends in success without writing.
    if (!change(ini))
        return true;
    return ini.Save(error);
}
