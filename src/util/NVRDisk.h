#pragma once

#include <QString>
#include <QtGlobal>

// Disk and file-move helpers of the rebuild. They act on the file system that holds a path,
// so a path that does not exist yet (a file about to be written) is measured through its
// nearest existing parent folder.

// The mount point of the file system holding the path; empty when none is found.
QString DrivePart(const QString &path);

// Bytes available to the calling user on the file system holding the path; -1 when that
// file system cannot be found.
qint64 DiskFreeSpace(const QString &path);

// Gives a file a new name without ever replacing an existing target: fails (false, with the
// system's message in errorText when given) when the target exists, when the two names lie
// on different file systems or when the move is refused. The source is untouched on failure.
bool MoveFileNoReplace(const QString &from, const QString &to, QString *errorText = nullptr);

// The fallback of MoveFileNoReplace for file systems without an atomic no-replace rename:
// a hard link under the new name, then the old name removed. Public so tests reach it.
bool MoveFileByLink(const QString &from, const QString &to, QString *errorText = nullptr);
