// Runs one helper in a process of its own, so tests can run it as an unprivileged user.
// util_probe writable <dir>: exit 0 when writable, 1 when not.
// util_probe deltree <dir>:  exit 0 when deleted, 1 (message on stderr) when it raised.
#include "util/NVRError.h"
#include "util/NVRUtil.h"

#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    if (argc != 3)
        return 2;
    const QString directory = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "writable") == 0)
        return IsDirectoryWritable(directory) ? 0 : 1;
    if (std::strcmp(argv[1], "deltree") == 0) {
        try {
            DeleteDirectoryTree(directory);
            return 0;
        } catch (const ENVRError &error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    return 2;
}
