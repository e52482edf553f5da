#pragma once

#include "db/FbConnectionParams.h"

#include <QString>

class TFbConnection;

// A connection is opened by naming its definition: every parameter of the definition (the
// decoded password included) and the client library that its driver names in the drivers
// file go to the Firebird layer.
bool GetNamedConnectionParams(const QString &name, TFbConnectionParams &params, QString *error);

// Raises ENVRError when the definition cannot be read or the connection fails.
void OpenNamedConnection(TFbConnection &connection, const QString &name);
