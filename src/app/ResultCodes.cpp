/*
 * Maps result codes to process exit statuses and to the closing line of an unattended run.
 */
#include "app/ResultCodes.h"

#include <QString>

int ResultCode::ExitStatus(qint32 code)
{
    // Any other code keeps its low byte, so Backup 0xDBE01A exits with 0x1A.
    if (code == NoDatabase)
        return 0xE0;
    return code & 0xFF;
}

QString ResultCode::ResultLine(qint32 code)
{
    return QStringLiteral("Resultado: %1 (%2)").arg(QString::number(code, 16).toUpper()).arg(code);
}
