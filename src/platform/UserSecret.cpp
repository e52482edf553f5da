/*
 * Encrypts and decrypts small texts with libsodium's secretbox under one random key per user.
 * Protect and Unprotect both initialize the library and then get the key through LoadKey, which
 * reads the key file or makes it on first use. The protected form is the magic prefix, a random
 * nonce, then the MAC and ciphertext as crypto_secretbox_easy lays them out. The key copy on the
 * stack is wiped after each use.
 */
#include "platform/UserSecret.h"

#include "platform/FileIo.h"
#include "platform/UserSettingsStore.h"

#include <QDir>
#include <QFile>

#include <sodium.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Marks the start of every protected value, so the nonce always sits at a fixed offset right after
// it.
const QByteArray Magic("NVRS1");

void SetError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// Fills key with exactly crypto_secretbox_KEYBYTES bytes from the key file, making the file when
// it is absent; failures are reported through error.
bool LoadKey(unsigned char *key, QString *error)
{
    const QByteArray path = QFile::encodeName(UserSecret::KeyFileName());
    // O_NOFOLLOW makes the open fail when the key file is a symbolic link instead of reading
    // wherever it points.
    int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        struct stat info {};
        // The file must be a regular file of exactly the key size; anything else is refused,
        // neither used nor overwritten.
        const bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
                        && info.st_size == crypto_secretbox_KEYBYTES
                        && FileIo::ReadFully(fd, key, crypto_secretbox_KEYBYTES);
        ::close(fd);
        if (!ok)
            SetError(error, QStringLiteral("chave de proteção inválida: %1").arg(UserSecret::KeyFileName()));
        return ok;
    }
    // Only a missing file leads to making a new key; any other open failure is reported as it is.
    if (errno != ENOENT) {
        SetError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    const QString folder = UserSettingsStore::ConfigFolder();
    if (!QDir().mkpath(folder)) {
        SetError(error, QStringLiteral("não foi possível criar a pasta %1").arg(folder));
        return false;
    }
    // Made beside its final name and linked in exclusively, so two programs starting at once
    // agree on one key and nobody ever reads a half-written key.
    QByteArray temporary = QFile::encodeName(folder) + "secret.key.XXXXXX";
    // mkstemp replaces the XXXXXX with a unique suffix and creates the file exclusively, so the
    // temporary name never collides.
    fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        SetError(error, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    randombytes_buf(key, crypto_secretbox_KEYBYTES);
    // The fsync comes before the link, so the name never points at a key whose bytes are not yet
    // on disk.
    const bool written = FileIo::WriteFully(fd, key, crypto_secretbox_KEYBYTES) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.constData());
        SetError(error, QStringLiteral("não foi possível gravar a chave de proteção"));
        return false;
    }
    // link fails with EEXIST when the name already exists, so a key made meanwhile by another
    // process is never replaced.
    const int linked = ::link(temporary.constData(), path.constData());
    // errno is kept here because the unlink below may change it.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked != 0) {
        // Another process linked its key first; reading that file back replaces the random bytes
        // in key, so both processes use the same key.
        if (linkError == EEXIST)
            return LoadKey(key, error);
        SetError(error, QString::fromLocal8Bit(std::strerror(linkError)));
        return false;
    }
    return true;
}

// A negative result from sodium_init means the library cannot be used; repeated calls are allowed.
bool Init(QString *error)
{
    if (sodium_init() < 0) {
        SetError(error, QStringLiteral("biblioteca de criptografia indisponível"));
        return false;
    }
    return true;
}

} // namespace

namespace UserSecret {

QString KeyFileName()
{
    return UserSettingsStore::ConfigFolder() + QStringLiteral("secret.key");
}

bool IsProtected(const QByteArray &data)
{
    // The length check lets Unprotect compute the ciphertext size without going negative. With
    // libsodium's usual sizes the shortest accepted value is 5 + 24 + 16 = 45 bytes, the
    // protection of an empty text.
    return data.startsWith(Magic)
           && data.size() >= Magic.size() + qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES);
}

bool Protect(const QString &plainText, QByteArray &protectedData, QString *error)
{
    if (!Init(error))
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!LoadKey(key, error))
        return false;
    const QByteArray plain = plainText.toUtf8();
    QByteArray result = Magic;
    const qsizetype header = result.size();
    // Room for magic, nonce, MAC and plaintext; crypto_secretbox_easy writes the MAC followed by
    // the ciphertext right after the nonce.
    result.resize(header + qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES) + plain.size());
    auto *nonce = reinterpret_cast<unsigned char *>(result.data()) + header;
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), nonce, key);
    sodium_memzero(key, sizeof key);
    // The output is only assigned on success, so a failed call leaves the caller's data as it was.
    protectedData = result;
    return true;
}

bool Unprotect(const QByteArray &protectedData, QString &plainText, QString *error)
{
    if (!IsProtected(protectedData)) {
        SetError(error, QStringLiteral("dados protegidos inválidos"));
        return false;
    }
    if (!Init(error))
        return false;
    unsigned char key[crypto_secretbox_KEYBYTES];
    if (!LoadKey(key, error))
        return false;
    const auto *nonce = reinterpret_cast<const unsigned char *>(protectedData.constData()) + Magic.size();
    const auto *cipher = nonce + crypto_secretbox_NONCEBYTES;
    // Covers the MAC and the ciphertext; IsProtected has already made sure this is at least
    // MACBYTES.
    const auto cipherSize = static_cast<unsigned long long>(
        protectedData.size() - Magic.size() - qsizetype(crypto_secretbox_NONCEBYTES));
    // The plaintext is exactly MACBYTES shorter than the ciphertext, e.g. 21 bytes for a 5-byte
    // text.
    QByteArray plain(qsizetype(cipherSize - crypto_secretbox_MACBYTES), Qt::Uninitialized);
    const int failed = crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(plain.data()), cipher,
                                                  cipherSize, nonce, key);
    sodium_memzero(key, sizeof key);
    // Nonzero when the MAC does not verify (another key, another user's data or altered bytes);
    // the buffer is then not used.
    if (failed != 0) {
        SetError(error, QStringLiteral("dados protegidos inválidos ou de outro usuário"));
        return false;
    }
    plainText = QString::fromUtf8(plain);
    return true;
}

} // namespace UserSecret
