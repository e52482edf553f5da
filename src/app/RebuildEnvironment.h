#pragma once

#include "util/NVRDisk.h"
#include "util/NVRUtil.h"

#include <QString>

// What the rebuild asks of the machine, gathered so tests can stand in for the network and
// step in between the checks and the moves.
class TRebuildEnvironment
{
public:
    virtual ~TRebuildEnvironment() = default;

    virtual TIP ServerAddress(const QString &server) { return StrToIP(server); }
    virtual bool LocalAddresses(TNetConfigIPs &list) { return GetLocalIPs(list); }
    virtual qint64 FreeSpace(const QString &path) { return DiskFreeSpace(path); }

    // Called right before the database file is moved aside, and right before the restore.
    virtual void BeforeProtect() {}
    virtual void BeforeRestore() {}

    // How long to wait for the engines to let go of a file (they do a moment after the last
    // detach), and how often to look.
    int LockWaitMs = 5000;
    int LockRetryMs = 100;
};
