/*
 * Replaces a file's contents. Write first resolves symbolic links to the real target and refuses a
 * target that exists but is not a regular file. It then writes to a mkstemp file in the same
 * folder, gives it the old mode and owner, renames it over the target and syncs the folder.
 * WriteInPlace, which truncates and rewrites the target, is the fallback when the temporary file
 * cannot be created or cannot get the old mode or owner.
 */
#include "connections/NVRSharedFileWriter.h"

#include "platform/FileIo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString ErrnoText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool WriteAll(int fd, const QByteArray &data)
{
    return FileIo::WriteFully(fd, data.constData(), static_cast<size_t>(data.size()));
}

// The file a path finally names, following symbolic links (also dangling ones).
bool ResolveTarget(const QString &fileName, QString &target, QString *error)
{
    target = QFileInfo(fileName).absoluteFilePath();
    // Each hop starts from the previous result, up to 40 hops. If the chain is still a link after
    // that, the text for ELOOP is reported.
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            return true;
        QString next = info.symLinkTarget();
        // symLinkTarget can be empty for a dangling link, so the link is read directly with
        // readlink. A relative result is taken from the link's own folder.
        if (next.isEmpty()) {
            const QByteArray raw = QFile::encodeName(target);
            char buffer[4096];
            // readlink does not add a terminating zero, so its length n is what gets decoded. When
            // readlink fails, the loop ends and the ELOOP text is reported.
            const ssize_t n = ::readlink(raw.constData(), buffer, sizeof buffer - 1);
            if (n <= 0)
                break;
            next = QFile::decodeName(QByteArray(buffer, n));
            if (QDir::isRelativePath(next))
                next = info.absolutePath() + QLatin1Char('/') + next;
        }
        target = QDir::cleanPath(next);
    }
    if (error)
        *error = ErrnoText(ELOOP);
    return false;
}

bool WriteInPlace(const QByteArray &path, const QByteArray &data, QString *error)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (error)
            *error = ErrnoText(errno);
        return false;
    }
    const bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    // errno is saved before close, because close may change it.
    const int code = errno;
    ::close(fd);
    if (!ok && error)
        *error = ErrnoText(code);
    return ok;
}

} // namespace

namespace NVRSharedFileWriter {

bool Write(const QString &fileName, const QByteArray &data, QString *error)
{
    QString target;
    if (!ResolveTarget(fileName, target, error))
        return false;
    const QByteArray path = QFile::encodeName(target);
    struct stat old {};
    const bool existed = ::stat(path.constData(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode)) {
        if (error)
            *error = QStringLiteral("não é um arquivo comum");
        return false;
    }

    const QFileInfo info(target);
    // mkstemp replaces the six X characters. For "/data/conn.ini" this gives a hidden name such as
    // "/data/.conn.ini.k3P9aZ". The temporary file is in the same folder, so the later rename
    // stays within one file system.
    QByteArray temporary = QFile::encodeName(info.absolutePath() + QStringLiteral("/.")
                                             + info.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return WriteInPlace(path, data, error);

    mode_t mode = 0;
    if (existed) {
        mode = old.st_mode & 07777;
    } else {
        // The umask can only be read by setting it, so it is put back at once. With a umask of
        // 022, a new file gets mode 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = ::fchmod(fd, mode) == 0;
    // fchown is tried only when the old owner or group differs from the process's effective ids.
    // If it is refused, the code falls back to WriteInPlace.
    if (ok && existed && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()))
        ok = ::fchown(fd, old.st_uid, old.st_gid) == 0;
    if (!ok) {
        // The old owner cannot be kept through a new file: rewrite the file itself.
        ::close(fd);
        ::unlink(temporary.constData());
        return WriteInPlace(path, data, error);
    }
    if (!WriteAll(fd, data) || ::fsync(fd) != 0) {
        const int code = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        if (error)
            *error = ErrnoText(code);
        return false;
    }
    ::close(fd);
    // rename replaces the target in one step, so readers see either the old contents or the new
    // ones.
    if (::rename(temporary.constData(), path.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        if (error)
            *error = ErrnoText(code);
        return false;
    }
    // Syncing the folder makes the rename itself durable. If the folder cannot be opened, the
    // write still counts as successful.
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

} // namespace NVRSharedFileWriter
