/*
 * Reads a named connection definition into Firebird connection parameters and opens a connection
 * with them. OpenNamedConnection relies on GetNamedConnectionParams and turns its failure text
 * into an ENVRError before calling Open.
 */
#include "connections/NVRNamedConnection.h"

#include "connections/NVRFireDAC.h"
#include "connections/NVRIniFile.h"
#include "db/FbConnection.h"
#include "util/NVRError.h"

bool GetNamedConnectionParams(const QString &name, TFbConnectionParams &params, QString *error)
{
    QList<QPair<QString, QString>> items;
    if (!GetConnectionDefParams(name, items, error))
        return false;
    params = TFbConnectionParams(items);

    // The driver's own settings (its client library) unless the definition names one itself.
    const QString driver = params.Value(QStringLiteral("DriverID")).trimmed();
    const QString driversFile = DefinitionFileName(TNVRDefinitionKind::Drivers);
    // VendorLib is taken from the driver's section of the drivers file only when DriverID is set,
    // the definition has no VendorLib and a drivers file is named. A drivers file that fails to
    // load is ignored, and the call still succeeds.
    if (!driver.isEmpty() && !params.Has(QStringLiteral("VendorLib")) && !driversFile.isEmpty()) {
        TNVRIniFile drivers;
        QString ignored;
        if (drivers.Load(driversFile, &ignored) && drivers.HasKey(driver, QStringLiteral("VendorLib")))
            params.Set(QStringLiteral("VendorLib"), drivers.ReadString(driver, QStringLiteral("VendorLib"), QString()));
    }
    return true;
}

void OpenNamedConnection(TFbConnection &connection, const QString &name)
{
    TFbConnectionParams params;
    QString error;
    if (!GetNamedConnectionParams(name, params, &error))
        throw ENVRError(error);
    connection.Open(params);
}
