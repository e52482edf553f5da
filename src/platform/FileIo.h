#pragma once

#include <cstddef>

// Whole-buffer reads and writes on a file descriptor: short transfers and interrupted calls
// are resumed; false (errno set) on failure or a premature end of file.
namespace FileIo {
bool ReadFully(int fd, void *buffer, std::size_t size);
bool WriteFully(int fd, const void *buffer, std::size_t size);
} // namespace FileIo
