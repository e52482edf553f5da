// How fast the verbose output of a backup and a restore reaches the program: lines per
// second and microseconds per line, through the local server and the in-process engine.
// Usage: bench_verbose_output <server SYSDBA password> [tables]
#include "db/FbClient.h"
#include "db/FbConnection.h"
#include "db/FbServices.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {
// Builds the SYSDBA login. Only the embedded case sets VendorLib, so the client loads the
// in-process engine library instead of going through the server.
TFbConnectionParams Params(const QString &database, const QString &password, bool embedded)
{
    TFbConnectionParams params({{QStringLiteral("Database"), database},
                                {QStringLiteral("User_Name"), QStringLiteral("SYSDBA")},
                                {QStringLiteral("Password"), password}});
    if (embedded)
        params.Set(QStringLiteral("VendorLib"), QStringLiteral("libfbembed.so"));
    return params;
}

// Times one operation whose sink only counts lines, so the figure covers producing and delivering
// the verbose output, not storing it.
void Measure(const char *label, const std::function<void(const TFbServices::LineSink &)> &operation)
{
    qint64 lines = 0;
    QElapsedTimer timer;
    timer.start();
    operation([&](const QString &) { ++lines; });
    // nsecsElapsed gives nanoseconds; dividing by 1e6 gives milliseconds.
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    // Both rates fall back to 0 when no line arrived. Example: 2000 lines in 500 ms give
    // 500*1000/2000 = 250 us/line and 2000/(500/1000) = 4000 lines/s.
    std::printf("%-28s %7lld lines %9.1f ms %8.1f us/line %9.0f lines/s\n", label, static_cast<long long>(lines), ms,
                lines ? ms * 1000.0 / static_cast<double>(lines) : 0.0, lines ? lines / (ms / 1000.0) : 0.0);
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <SYSDBA password> [tables]\n", argv[0]);
        return 2;
    }
    const QString password = QString::fromLocal8Bit(argv[1]);
    // Tables default to 400. atoi turns a non-numeric argument into 0, which gives a database with
    // no user tables.
    const int tables = argc > 2 ? std::atoi(argv[2]) : 400;

    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/nevaro-bench-XXXXXX"));
    QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
    // The server pass runs first, then the in-process pass. Each has its own files in the
    // temporary directory, named after where, e.g. server.FDB, server.fbk and server-new.FDB.
    for (const bool embedded : {false, true}) {
        const char *where = embedded ? "in-process" : "server";
        const QString database = dir.filePath(QStringLiteral("%1.FDB").arg(where));
        const QString backup = dir.filePath(QStringLiteral("%1.fbk").arg(where));
        const QString restored = dir.filePath(QStringLiteral("%1-new.FDB").arg(where));
        {
            // The enclosing block ends the connection's lifetime before the backup is timed, so
            // creating the schema is never part of a measurement.
            TFbConnection connection;
            connection.Create(Params(database, password, embedded));
            // Each iteration adds a table and an index, so the verbose output of both backup and
            // restore grows with the table count.
            for (int t = 0; t < tables; ++t) {
                connection.Execute(QStringLiteral("CREATE TABLE T%1 (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(20), "
                                                  "B INTEGER, C DATE)")
                                       .arg(t));
                connection.Execute(QStringLiteral("CREATE INDEX T%1_A ON T%1 (A)").arg(t));
            }
        }
        Measure(qPrintable(QStringLiteral("backup, %1").arg(where)), [&](const TFbServices::LineSink &sink) {
            TFbServices::Backup(Params(database, password, embedded), database, backup, sink);
        });
        Measure(qPrintable(QStringLiteral("restore, %1").arg(where)), [&](const TFbServices::LineSink &sink) {
            // Page size 0 is passed, so the restore is not asked for a particular page size.
            TFbServices::Restore(Params(database, password, embedded), backup, restored, 0, sink);
        });
    }
    // Called once after both passes, before dir goes out of scope and its files are removed.
    TFbClient::ShutdownAll();
    return 0;
}
