#pragma once

#include <QByteArray>
#include <QString>

// Replaces the contents of a file that other programs share with this one. The new contents go
// to a temporary file in the same folder, which then takes the old file's place in one rename,
// so a crash never leaves half a file. A symbolic link is written through to its target, and
// the file keeps its owner, group and mode. Where the folder does not allow a new file (or the
// owner could not be kept) the file is rewritten in place instead.
namespace NVRSharedFileWriter {

bool Write(const QString &fileName, const QByteArray &data, QString *error);

} // namespace NVRSharedFileWriter
