/*
 * Qt Test cases for the disk helpers DrivePart, DiskFreeSpace, MoveFileNoReplace and
 * MoveFileByLink. Each case works in its own temporary folder. Cases that need a second file
 * system mount a small tmpfs inside that folder and skip when mounting is not allowed. The move
 * tests check the result and the error text, which must equal SysErrorText of the expected errno.
 * They also check that on failure no file is lost or overwritten.
 */
#include "TmpfsMount.h"
#include "util/NVRDisk.h"
#include "util/NVRUtil.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

class TestNVRDisk : public QObject
{
    Q_OBJECT

private:
    static void WriteFile(const QString &path, const QByteArray &content)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }
    static QByteArray ReadFile(const QString &path)
    {
        QFile file(path);
        // A marker instead of empty data, so a missing file never equals expected content, not
        // even empty content.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    void drivePartOfExistingAndFuturePaths()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString root = QStorageInfo(temp.path()).rootPath();
        QVERIFY(!root.isEmpty());
        QCOMPARE(DrivePart(temp.path()), root);
        // The path need not exist: the test expects the root of the file system that would hold
        // it.
        QCOMPARE(DrivePart(temp.filePath("not/yet/there.fdb")), root);
        QCOMPARE(DrivePart(QString()), QString());
    }

    void drivePartFindsTheMountPoint()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString mountDir = temp.filePath("mnt");
        QVERIFY(QDir().mkdir(mountDir));
        TmpfsMount mount(mountDir);
        if (!mount.Mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        // With the tmpfs mounted, the temporary folder still belongs to the outer file system. The
        // mount folder and anything beneath it, even a path not yet created, report the mount
        // folder.
        QVERIFY(DrivePart(temp.path()) != mountDir);
        QCOMPARE(DrivePart(mountDir), mountDir);
        QCOMPARE(DrivePart(mountDir + "/sub/base.fbk"), mountDir);
    }

    void diskFreeSpaceFollowsUse()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QVERIFY(DiskFreeSpace(temp.path()) > 0);
        QVERIFY(DiskFreeSpace(temp.filePath("future.dat")) > 0);
        // Empty input gives -1, which cannot be confused with a full disk's 0.
        QCOMPARE(DiskFreeSpace(QString()), qint64(-1));

        const QString mountDir = temp.filePath("mnt");
        QVERIFY(QDir().mkdir(mountDir));
        TmpfsMount mount(mountDir);
        if (!mount.Mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const qint64 before = DiskFreeSpace(mountDir + "/future.dat");
        // The tmpfs was mounted with size=1m, so its free space lies above 512 KiB and at most 1
        // MiB.
        QVERIFY(before > 512 * 1024);
        QVERIFY(before <= 1024 * 1024);
        WriteFile(mountDir + "/data.bin", QByteArray(256 * 1024, 'x'));
        // Writing 256 KiB must lower the free space by at least that much; file system overhead
        // may take more.
        QVERIFY(DiskFreeSpace(mountDir) <= before - 256 * 1024);
    }

    void moveRenamesTheFile()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString from = temp.filePath("base.fdb");
        const QString to = temp.filePath("base.dat");
        WriteFile(from, "conteudo");
        QString error = "untouched";
        QVERIFY(MoveFileNoReplace(from, to, &error));
        QVERIFY(!QFile::exists(from));
        QCOMPARE(ReadFile(to), QByteArray("conteudo"));
    }

    void moveRefusesAnExistingTarget()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString from = temp.filePath("base.fdb");
        const QString to = temp.filePath("base.dat");
        WriteFile(from, "novo");
        WriteFile(to, "antigo");
        QString error;
        QVERIFY(!MoveFileNoReplace(from, to, &error));
        QCOMPARE(error, SysErrorText(EEXIST));
        QCOMPARE(ReadFile(from), QByteArray("novo"));
        QCOMPARE(ReadFile(to), QByteArray("antigo"));
        QVERIFY(!MoveFileNoReplace(from, to)); // no error text wanted
    }

    void moveOfAMissingSourceFails()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        QString error;
        QVERIFY(!MoveFileNoReplace(temp.filePath("none.fdb"), temp.filePath("none.dat"), &error));
        QCOMPARE(error, SysErrorText(ENOENT));
        QVERIFY(!QFile::exists(temp.filePath("none.dat")));
        QVERIFY(!MoveFileNoReplace(QString(), temp.filePath("x"), &error));
    }

    void moveAcrossFileSystemsFailsCleanly()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString mountDir = temp.filePath("mnt");
        QVERIFY(QDir().mkdir(mountDir));
        TmpfsMount mount(mountDir);
        if (!mount.Mounted())
            QSKIP("cannot mount a tmpfs here (needs root)");
        const QString from = temp.filePath("base.fdb");
        const QString to = mountDir + "/base.dat";
        WriteFile(from, "dados");
        QString error;
        QVERIFY(!MoveFileNoReplace(from, to, &error));
        // Across file systems the move fails with the EXDEV text instead of copying, and the
        // source stays where it was.
        QCOMPARE(error, SysErrorText(EXDEV));
        QCOMPARE(ReadFile(from), QByteArray("dados"));
        QVERIFY(!QFile::exists(to));
    }

    void linkFallbackMovesAndRefuses()
    {
        QTemporaryDir temp;
        QVERIFY(temp.isValid());
        const QString from = temp.filePath("a.fdb");
        const QString to = temp.filePath("a.dat");
        const QString taken = temp.filePath("taken.dat");
        WriteFile(from, "primeiro");
        WriteFile(taken, "ocupado");
        QString error;
        // With the target taken, the link-based move refuses with the EEXIST text and leaves both
        // files as they were. A free target then receives the content, and the source name
        // disappears.
        QVERIFY(!MoveFileByLink(from, taken, &error));
        QCOMPARE(error, SysErrorText(EEXIST));
        QCOMPARE(ReadFile(from), QByteArray("primeiro"));
        QCOMPARE(ReadFile(taken), QByteArray("ocupado"));

        QVERIFY(MoveFileByLink(from, to, &error));
        QVERIFY(!QFile::exists(from));
        QCOMPARE(ReadFile(to), QByteArray("primeiro"));
    }
};

QTEST_GUILESS_MAIN(TestNVRDisk)
#include "test_nvrdisk.moc"
