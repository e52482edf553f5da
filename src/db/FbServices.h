#pragma once

#include "db/FbConnectionParams.h"

#include <QString>
#include <functional>

// Backup and restore carried out by the server itself through its services manager. Each
// call reads the service's whole output, handing every verbose line to the sink as it
// arrives, so the server has let go of the files when the call returns. A failure raises
// EFirebird with the server's message.
class TFbServices
{
public:
    using LineSink = std::function<void(const QString &line)>;

    // `params` names the server (or none: this machine), the login and the client library.
    static void Backup(const TFbConnectionParams &params, const QString &database, const QString &backupFile,
                       const LineSink &sink);
    // Creates `database` from `backupFile`; an existing file is never replaced. A page size of
    // 0 keeps the one recorded in the backup.
    static void Restore(const TFbConnectionParams &params, const QString &backupFile, const QString &database,
                        int pageSize, const LineSink &sink);
};
