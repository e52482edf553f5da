#pragma once

#include "TestSupport.h"
#include "db/FbConnection.h"
#include "db/FbConnectionParams.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace TestSupport {
// A temporary folder that the server (running as its own user) can read and write.
inline std::unique_ptr<QTemporaryDir> ServerDir()
{
    auto dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/nevaro-test-XXXXXX"));
    QFile::setPermissions(dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                           QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
    return dir;
}

// A definition that reaches the test server on this machine (no Server key).
inline TFbConnectionParams LocalServerParams(const QString &database)
{
    return TFbConnectionParams({{QStringLiteral("DriverID"), QStringLiteral("FB")},
                                {QStringLiteral("Database"), database},
                                {QStringLiteral("User_Name"), QStringLiteral("SYSDBA")},
                                {QStringLiteral("Password"), ServerPassword()}});
}

// A definition that names this machine as its server, through TCP.
inline TFbConnectionParams RemoteParams(const QString &database, const QString &server = QStringLiteral("127.0.0.1"))
{
    TFbConnectionParams params = LocalServerParams(database);
    params.Set(QStringLiteral("Server"), server);
    return params;
}

// A definition whose driver asks for the in-process engine.
inline TFbConnectionParams EmbeddedParams(const QString &database)
{
    TFbConnectionParams params = LocalServerParams(database);
    params.Set(QStringLiteral("Password"), QStringLiteral("masterkey"));
    params.Set(QStringLiteral("VendorLib"), QStringLiteral("libfbembed.so"));
    return params;
}
} // namespace TestSupport

#define NEVARO_REQUIRE_SERVER()                                                                        \
    do {                                                                                               \
        if (TestSupport::ServerPassword().isEmpty() || !TestSupport::ServerRunning()) {                \
            if (qEnvironmentVariableIsSet("NEVARO_TEST_FB_REQUIRED"))                                  \
                QFAIL("the Firebird test server is not running");                                      \
            QSKIP("no Firebird test server (scripts/test.sh starts one and sets NEVARO_TEST_FB_PASSWORD)"); \
        }                                                                                              \
    } while (false)
