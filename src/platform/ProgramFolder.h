#pragma once

#include <QString>

// Where the program itself lives. The default locations of the connection files are derived
// from the program's file and the root folder of its file system; tests point both into a
// temporary folder so that nothing ever looks at the real root.
namespace ProgramFolder {

// Full path of the program's own file.
QString ProgramFile();

// The root folder of the program's file system, with a trailing "/" ("/" here).
QString RootFolder();

// Replaces both (empty texts restore the real ones).
void SetForTesting(const QString &programFile, const QString &rootFolder);

} // namespace ProgramFolder
