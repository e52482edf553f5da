#include "util/NVRDisk.h"

#include "util/NVRUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace {

// The storage of the nearest folder that exists, walking up from the path.
QStorageInfo StorageOf(const QString &path)
{
    if (path.isEmpty())
        return QStorageInfo();
    QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(current)) {
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            return QStorageInfo();
        current = parent;
    }
    QStorageInfo storage(current);
    return storage.isValid() ? storage : QStorageInfo();
}

void SetError(QString *errorText, int errorCode)
{
    if (errorText)
        *errorText = SysErrorText(errorCode);
}

} // namespace

QString DrivePart(const QString &path)
{
    const QStorageInfo storage = StorageOf(path);
    return storage.isValid() ? storage.rootPath() : QString();
}

qint64 DiskFreeSpace(const QString &path)
{
    const QStorageInfo storage = StorageOf(path);
    if (!storage.isValid() || !storage.isReady())
        return -1;
    const qint64 available = storage.bytesAvailable();
    return available < 0 ? -1 : available;
}

bool MoveFileByLink(const QString &from, const QString &to, QString *errorText)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // link() refuses an existing target, which is what makes this fallback safe.
    if (::link(source.constData(), target.constData()) != 0) {
        SetError(errorText, errno);
        return false;
    }
    if (::unlink(source.constData()) != 0) {
        const int error = errno;
        // Leave things as they were: one name, the old one.
        ::unlink(target.constData());
        SetError(errorText, error);
        return false;
    }
    return true;
}

bool MoveFileNoReplace(const QString &from, const QString &to, QString *errorText)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (source.contains('\0') || target.contains('\0') || source.isEmpty() || target.isEmpty()) {
        SetError(errorText, EINVAL);
        return false;
    }
    if (::syscall(SYS_renameat2, AT_FDCWD, source.constData(), AT_FDCWD, target.constData(),
                  RENAME_NOREPLACE)
        == 0)
        return true;
    const int error = errno;
    // A file system without the no-replace flag answers EINVAL (or the kernel ENOSYS); a
    // plain rename would silently replace the target, so only link + unlink may stand in.
    if (error == EINVAL || error == ENOSYS)
        return MoveFileByLink(from, to, errorText);
    SetError(errorText, error);
    return false;
}
