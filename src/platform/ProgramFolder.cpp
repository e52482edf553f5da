/*
 * Answers the program's own path and the file system's root folder, preferring values set for
 * tests in two file-level strings. The program path then falls back to the application object, and
 * finally to the link the kernel keeps for the running process.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString GProgramFile;
QString GRootFolder;
} // namespace

namespace ProgramFolder {

QString ProgramFile()
{
    if (!GProgramFile.isEmpty())
        return GProgramFile;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Reached before a QCoreApplication exists; canonicalFilePath resolves the link and gives an
    // empty text if it cannot.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

QString RootFolder()
{
    return GRootFolder.isEmpty() ? QStringLiteral("/") : GRootFolder;
}

void SetForTesting(const QString &programFile, const QString &rootFolder)
{
    GProgramFile = programFile;
    GRootFolder = rootFolder;
    // Adds the trailing slash so callers can append names directly, e.g. "/tmp/t" becomes
    // "/tmp/t/".
    if (!GRootFolder.isEmpty() && !GRootFolder.endsWith(QLatin1Char('/')))
        GRootFolder += QLatin1Char('/');
}

} // namespace ProgramFolder
