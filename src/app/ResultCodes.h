#pragma once

#include <QtGlobal>

// Outcome of a run or of a refused start; 0 is success. In automatic mode it is also what
// the process reports when it ends.
namespace ResultCode {
constexpr qint32 Success = 0;
constexpr qint32 ConnectionNotFound = 0xDBDFFE;
constexpr qint32 Cancelled = 0xDBDFFF;
constexpr qint32 NoDatabase = 0xDBE000; // also an unexpected failure of the run
constexpr qint32 SmtpServer = 0xDBE001;
constexpr qint32 SmtpPort = 0xDBE002;
constexpr qint32 SmtpUser = 0xDBE003;
constexpr qint32 SmtpPassword = 0xDBE004;
constexpr qint32 SmtpRecipient = 0xDBE005;
constexpr qint32 TempDirEmpty = 0xDBE006;
constexpr qint32 TempDirMissing = 0xDBE007;
constexpr qint32 Connection = 0xDBE011;
constexpr qint32 LocalAccess = 0xDBE012;
constexpr qint32 DatabaseFolder = 0xDBE013;
constexpr qint32 TempFolder = 0xDBE014;
constexpr qint32 OldBackup = 0xDBE015;
constexpr qint32 SpaceDatabase = 0xDBE016;
constexpr qint32 SpaceTemp = 0xDBE017;
constexpr qint32 LeftoverWorkingCopy = 0xDBE018;
constexpr qint32 Protect = 0xDBE019;
constexpr qint32 Backup = 0xDBE01A;
constexpr qint32 Restore = 0xDBE01B;

// A process exit status keeps only the low byte; DBE000's low byte is 0, which would read
// as success, so it exits with 0xE0.
int ExitStatus(qint32 code);
// "Resultado: DBE01A (14409754)", the last line of an unattended run on standard error.
QString ResultLine(qint32 code);
} // namespace ResultCode
