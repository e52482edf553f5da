#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A small tmpfs mounted for the life of the object, so a test gets a second file system or
// a read-only one. Mounting needs privileges; Mounted() says whether it worked.
class TmpfsMount
{
public:
    TmpfsMount(const QString &directory, bool readOnly = false)
        : FPath(QFile::encodeName(directory))
    {
        FMounted = ::mount("tmpfs", FPath.constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                           "size=1m,mode=0777")
                   == 0;
    }
    ~TmpfsMount()
    {
        if (FMounted && ::umount(FPath.constData()) != 0)
            ::umount2(FPath.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool Mounted() const { return FMounted; }

private:
    QByteArray FPath;
    bool FMounted = false;
};
