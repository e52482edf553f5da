#pragma once

#include "db/FbConnectionParams.h"

#include <QString>

// What one rebuild is asked to do: the chosen definition and the options of the window.
struct TRebuildOptions
{
    QString ConnectionName;
    TFbConnectionParams Params;  // every parameter of the named definition
    bool CheckDisconnect = false;
    bool CheckTempDir = false;
    QString EditTempDir;
    bool CheckPagina = false;
    QString ComboPagina = QStringLiteral("4096");  // value of the chosen page-size entry
    bool CheckKeepFDB = true;
};
