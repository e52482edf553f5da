#include "util/NVRUtil.h"

#include "util/NVRError.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drops the directory listing and its descriptor together, on every path.
class TDirCloser
{
public:
    explicit TDirCloser(DIR *dir) : FDir(dir) {}
    ~TDirCloser()
    {
        if (FDir)
            ::closedir(FDir);
    }
    TDirCloser(const TDirCloser &) = delete;
    TDirCloser &operator=(const TDirCloser &) = delete;

private:
    DIR *FDir;
};

[[noreturn]] void RaiseSystemError(int errorCode)
{
    throw ENVRError(SysErrorText(errorCode));
}

bool EntryExists(const QByteArray &path)
{
    struct stat info {};
    // lstat: a dangling symbolic link still occupies the name.
    return ::lstat(path.constData(), &info) == 0 || errno != ENOENT;
}

TIP IPv4Bytes(quint32 address)
{
    return TIP{static_cast<quint8>(address >> 24), static_cast<quint8>(address >> 16),
               static_cast<quint8>(address >> 8), static_cast<quint8>(address)};
}

constexpr mode_t OwnerAll = S_IRWXU;

// Lets the owner list and empty a folder that was made read-only; root needs no such help.
void MakeDirectoryUsable(int parentFd, const char *name, const struct stat &info)
{
    if ((info.st_mode & OwnerAll) != OwnerAll)
        ::fchmodat(parentFd, name, (info.st_mode & 07777) | OwnerAll, 0);
}

// Empties the open folder dirFd, staying on the file system rootDev.
void DeleteContents(int dirFd, dev_t rootDev)
{
    const int listFd = ::dup(dirFd);
    if (listFd < 0)
        RaiseSystemError(errno);
    DIR *dir = ::fdopendir(listFd);
    if (!dir) {
        const int error = errno;
        ::close(listFd);
        RaiseSystemError(error);
    }
    TDirCloser closer(dir);
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                RaiseSystemError(errno);
            break;
        }
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat info {};
        if (::fstatat(dirFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            RaiseSystemError(errno);
        if (!S_ISDIR(info.st_mode)) {
            // Read-only files go too: on this system only the folder's permission counts.
            if (::unlinkat(dirFd, name, 0) != 0)
                RaiseSystemError(errno);
            continue;
        }
        if (info.st_dev != rootDev)
            continue; // another file system mounted here: never entered, never removed
        MakeDirectoryUsable(dirFd, name, info);
        const int childFd =
            ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (childFd < 0)
            RaiseSystemError(errno);
        struct stat opened {};
        if (::fstat(childFd, &opened) != 0 || opened.st_dev != info.st_dev
            || opened.st_ino != info.st_ino) {
            // The entry changed between the look-up and the open: do not guess.
            ::close(childFd);
            RaiseSystemError(EBUSY);
        }
        try {
            DeleteContents(childFd, rootDev);
        } catch (...) {
            ::close(childFd);
            throw;
        }
        ::close(childFd);
        if (::unlinkat(dirFd, name, AT_REMOVEDIR) != 0)
            RaiseSystemError(errno);
    }
}

bool IsMountPoint(const QByteArray &path, const struct stat &info)
{
    struct stat parent {};
    if (::stat((path + "/..").constData(), &parent) != 0)
        return true; // cannot tell: keep the folder
    if (parent.st_dev != info.st_dev || parent.st_ino == info.st_ino)
        return true;
    // A bind mount keeps the device number; the mount table still names it.
    const QString canonical = QFileInfo(QFile::decodeName(path)).canonicalFilePath();
    return !canonical.isEmpty() && QStorageInfo(canonical).rootPath() == canonical;
}

} // namespace

bool IsDirectoryWritable(const QString &directory)
{
    if (directory.isEmpty() || !QFileInfo(directory).isDir())
        return false;
    QString base = directory;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QByteArray name;
    do {
        const quint32 number = QRandomGenerator::global()->bounded(99999999U);
        const QString digits = QStringLiteral("%1").arg(number, 8, 16, QLatin1Char('0')).toUpper();
        name = QFile::encodeName(base + digits + QStringLiteral(".tmp"));
    } while (EntryExists(name));
    const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false; // nothing of ours to remove: the name may belong to someone else now
    ::close(fd);
    ::unlink(name.constData());
    return true;
}

namespace {
// At most three divisions: a count of tera-bytes stays in "gb".
template<typename Number>
QString ScaleSize(Number &size)
{
    static const char *const Units[] = {"b", "kb", "mb", "gb"};
    int index = 1;
    while (size > 1024 && index <= 3) {
        size /= 1024;
        ++index;
    }
    return QString::fromLatin1(Units[index - 1]);
}
} // namespace

QString FormatSize(qint64 &size)
{
    return ScaleSize(size);
}

QString FormatSizeFloat(double &size)
{
    return ScaleSize(size);
}

bool GetLocalIPs(TNetConfigIPs &list)
{
    list.clear();
    // The interface list needs a socket of the system; running out of descriptors is the
    // one failure left that the operator can do something about.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        MsgError(QStringLiteral("Não foi possível criar socket. ") + LastErrorText());
        return false;
    }
    ::close(probe);
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &netInterface : interfaces) {
        const QNetworkInterface::InterfaceFlags flags = netInterface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack)
            || flags.testFlag(QNetworkInterface::IsPointToPoint))
            continue;
        for (const QNetworkAddressEntry &entry : netInterface.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol
                || entry.netmask().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            TNetConfigIP item;
            item.IP = IPv4Bytes(entry.ip().toIPv4Address());
            item.Mascara = IPv4Bytes(entry.netmask().toIPv4Address());
            list.append(item);
        }
    }
    return true;
}

TIP StrToIP(const QString &text)
{
    const TIP zero{};
    TIP result{};
    QString rest = text;
    if (!IsIPText(rest)) {
        rest = ResolveHostIP(rest);
        if (!IsIPText(rest))
            return zero;
    }
    for (int position = 0; position < 4; ++position) {
        const qsizetype dot = rest.indexOf(QLatin1Char('.'));
        const QString field = dot < 0 ? rest : rest.left(dot);
        bool ok = false;
        const int value = field.toInt(&ok, 10);
        if (!ok)
            return zero;
        result[position] = static_cast<quint8>(value % 256);
        if (dot < 0)
            break;
        rest.remove(0, dot + 1);
    }
    return result;
}

QString ResolveHostIP(const QString &hostName)
{
    const QByteArray name = hostName.toLocal8Bit();
    if (name.isEmpty() || name.contains('\0'))
        return hostName;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(name.constData(), nullptr, &hints, &found) != 0 || !found)
        return hostName;
    QString result = hostName;
    for (const addrinfo *item = found; item; item = item->ai_next) {
        if (item->ai_family != AF_INET || !item->ai_addr)
            continue;
        sockaddr_in address{};
        std::memcpy(&address, item->ai_addr, sizeof address);
        const auto *bytes = reinterpret_cast<const quint8 *>(&address.sin_addr.s_addr);
        result = QStringLiteral("%1.%2.%3.%4").arg(bytes[0]).arg(bytes[1]).arg(bytes[2]).arg(bytes[3]);
        break;
    }
    ::freeaddrinfo(found);
    return result;
}

bool IsIPText(const QString &text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char('.') && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return false;
    }
    return true;
}

qint64 GetFileSize64(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    if (name.isEmpty() || name.contains('\0'))
        return -1;
    struct stat info {};
    if (::stat(name.constData(), &info) != 0)
        return -1;
    // A folder entry has no size of its own.
    return S_ISDIR(info.st_mode) ? 0 : static_cast<qint64>(info.st_size);
}

int LastCharPos(const QString &text, QChar character)
{
    const qsizetype index = text.lastIndexOf(character);
    return index < 0 ? -1 : static_cast<int>(index + 1);
}

QString GetSpecialFolder(int kind)
{
    QString folder;
    if (kind == 2)
        folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    else if (kind == 9)
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

int GetWindowsVersion()
{
    // A current system: callers asking for "Vista or later" get yes.
    return 14;
}

QString LastErrorText()
{
    return SysErrorText(errno);
}

QString SysErrorText(int errorCode)
{
    char buffer[256] = {};
    // GNU strerror_r: returns the text, maybe not in buffer; thread-safe unlike strerror.
    const char *text = ::strerror_r(errorCode, buffer, sizeof buffer);
    return text ? QString::fromLocal8Bit(text) : QString();
}

void WaitProcessingMessages(int milliseconds)
{
    if (milliseconds <= 0)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    if (!QCoreApplication::instance() || !QAbstractEventDispatcher::instance()) {
        QThread::msleep(static_cast<unsigned long>(milliseconds));
        return;
    }
    // The timer only wakes the wait below when nothing else arrives, so the loop does not
    // spin a processor while the interface is idle.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(milliseconds);
    while (!elapsed.hasExpired(milliseconds)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!wake.isActive() && !elapsed.hasExpired(milliseconds))
            wake.start(static_cast<int>(milliseconds - elapsed.elapsed()));
    }
}

void DeleteDirectoryTree(const QString &directory)
{
    const QByteArray path = QFile::encodeName(directory);
    if (path.isEmpty() || path.contains('\0'))
        RaiseSystemError(ENOENT);
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0)
        RaiseSystemError(errno);
    if (S_ISLNK(info.st_mode)) {
        // The link is what was named; whatever it points at is not ours to delete.
        if (::unlink(path.constData()) != 0)
            RaiseSystemError(errno);
        return;
    }
    if (!S_ISDIR(info.st_mode))
        RaiseSystemError(ENOTDIR);
    if ((info.st_mode & OwnerAll) != OwnerAll)
        ::chmod(path.constData(), (info.st_mode & 07777) | OwnerAll);
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        RaiseSystemError(errno);
    try {
        DeleteContents(fd, info.st_dev);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    // A mount point stays in place, emptied, like a drive root.
    if (IsMountPoint(path, info))
        return;
    if (::rmdir(path.constData()) != 0)
        RaiseSystemError(errno);
}
