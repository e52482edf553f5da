/*
 * Stores passwords in a reversible text form and reads them back. EncodePassword checks the
 * password with CanEncodePassword, writes each character code as two upper-case hex digits and
 * Base64-encodes those digits. DecodePassword reverses both steps.
 */
#include "connections/NVRPassword.h"

#include "util/NVRError.h"

#include <QByteArray>

#include <cctype>

QString PasswordNotStorableText()
{
    return QStringLiteral("A senha contém caracteres que o arquivo de conexões não pode guardar.");
}

bool CanEncodePassword(const QString &password)
{
    for (QChar c : password)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

QString EncodePassword(const QString &password)
{
    if (!CanEncodePassword(password))
        throw ENVRError(PasswordNotStorableText());
    QByteArray digits;
    digits.reserve(password.size() * 2);
    for (QChar c : password)
        digits += QByteArray::number(c.unicode(), 16).rightJustified(2, '0').toUpper();
    return QString::fromLatin1(digits.toBase64());
}

QString DecodePassword(const QString &encoded)
{
    QByteArray base64 = encoded.toLatin1();
    // Line breaks are removed so that wrapped Base64 still decodes. Any character above 0x7F makes
    // the result empty instead of being converted to Latin-1.
    base64.replace('\r', QByteArray()).replace('\n', QByteArray());
    for (QChar c : encoded)
        if (c.unicode() > 0x7F)
            return QString();
    const auto result = QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (result.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return QString();
    const QByteArray &digits = result.decoded;
    QString password;
    // The loop stops at the first pair that is not two hex digits and keeps the characters decoded
    // before it. A single leftover digit at the end is dropped.
    for (qsizetype i = 0; i + 1 < digits.size(); i += 2) {
        bool ok = false;
        const QByteArray pair = digits.mid(i, 2);
        const bool hex = std::isxdigit(static_cast<unsigned char>(pair[0]))
                         && std::isxdigit(static_cast<unsigned char>(pair[1]));
        const uint code = hex ? pair.toUInt(&ok, 16) : 0;
        if (!ok)
            break;
        password += QChar(static_cast<char16_t>(code));
    }
    return password;
}
