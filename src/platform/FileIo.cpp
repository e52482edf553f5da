/*
 * Loops a read or write until the whole buffer has moved. Calls interrupted by a signal are
 * retried, and short transfers advance the offset before the next call.
 */
#include "platform/FileIo.h"

#include <cerrno>
#include <unistd.h>

bool FileIo::ReadFully(int fd, void *buffer, std::size_t size)
{
    auto *bytes = static_cast<unsigned char *>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means end of file for a read, so a premature end fails like an error. It also stops
        // a write that makes no progress from looping forever.
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool FileIo::WriteFully(int fd, const void *buffer, std::size_t size)
{
    const auto *bytes = static_cast<const unsigned char *>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}
