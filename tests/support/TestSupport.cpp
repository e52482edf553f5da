/*
 * Test helpers: reading the Firebird test password from the environment, probing a local server
 * port, whole-file reads and writes, and copying programs into one temporary folder that any user
 * may enter and run from, which lasts until the test program exits.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>

QString TestSupport::ServerPassword()
{
    return qEnvironmentVariable("NEVARO_TEST_FB_PASSWORD");
}

bool TestSupport::ServerRunning()
{
    QTcpSocket socket;
    // Only a TCP connection is tried: any listener on port 3050 of the loopback address that
    // accepts within two seconds counts as running.
    socket.connectToHost(QStringLiteral("127.0.0.1"), 3050);
    return socket.waitForConnected(2000);
}

QByteArray TestSupport::ReadAll(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestSupport::WriteAll(const QString &fileName, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

QString TestSupport::RunnableByAnyone(const QString &program)
{
    // Lives until the test program ends, like the copies in it.
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/nevaro-programs-XXXXXX"));
    // The owner may read, write and run; group and others may read and run, so other users can
    // enter the folder and start the copy.
    const QFileDevice::Permissions open = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                          QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    QFile::setPermissions(folder.path(), open);
    const QString copy = folder.filePath(QFileInfo(program).fileName());
    // The copy is made once per file name, and later calls return the existing copy.
    if (!QFile::exists(copy)) {
        QFile::copy(program, copy);
        QFile::setPermissions(copy, open);
    }
    return copy;
}
