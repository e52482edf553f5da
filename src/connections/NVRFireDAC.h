#pragma once

#include "connections/NVRConnectionDef.h"
#include "connections/NVRConnectionDefs.h"
#include "connections/NVRConnectionsList.h"
#include "connections/NVRPassword.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The shared connection-definition files of the house's programs: where they are, their
// version stamp, the definitions of the connections file and the company list.

enum class TNVRDefinitionKind { Drivers = 0, Connections = 1 };

// The per-user record of the files' paths.
QString DefinitionConfigKey(); // "\Software\Nevaro\Config"
QString DefinitionRegistryValue(TNVRDefinitionKind kind);
QString DefinitionDefaultFileName(TNVRDefinitionKind kind);
QString DefinitionKindWord(TNVRDefinitionKind kind);

// Resolves, records and version-tests the kind's path. Never raises: a failure is shown in an
// error box (none in automatic mode) and the path is returned as far as it was settled.
QString GetDefinitionFileName(TNVRDefinitionKind kind);

// Records the path, makes the store use it and reloads the kind. Raises ENVRError.
void SetDefinitionFileName(TNVRDefinitionKind kind, const QString &fileName);

// The path the store uses for a kind (empty until set).
QString DefinitionFileName(TNVRDefinitionKind kind);

// Writes the encoding marker section into the drivers file when it has none (creating the
// file). Raises ENVRError when the file cannot be read or written.
void EnsureDriversFileEncoding(const QString &fileName);

// The version test of a definition file. Raises ENVRError for a newer version or a failed
// stamp; a version of 0 or less is stamped 1.
void CheckDefinitionFileVersion(const QString &fileName);
constexpr int SupportedDefinitionVersion = 1;

// The single store of the process.
TNVRConnectionDefs &ConnectionDefs();
// Forgets the store and the paths (tests and a new start).
void ResetDefinitionStore();

void DecodeStoredPasswords();

// Fills the company list; failures are shown in an error box (none in automatic mode), the
// list then holds what was added so far, unsorted.
void LoadConnectionsList(TNVRConnectionsList &list);

// Raise "Definições de conexão ao banco de dados %s inacessível." for an unknown name.
QString GetConnectionDefParam(const QString &name, const QString &key);
QString GetConnectionDefServerDatabase(const QString &name);
QString GetConnectionServerDatabase(const TNVRParams &params);

// Every parameter of a named definition in its order, "Password" being the decoded password
// and "xPassword" left out: what a connection opened by that name logs in with. False, with
// the error text, for an unknown name.
bool GetConnectionDefParams(const QString &name, QList<QPair<QString, QString>> &params, QString *error);

// "display name=driver id" entries of the database types offered.
QStringList DriverTypeList();

// Definition operations.
TNVRConnectionDef *FindConnectionDef(const QString &name);
bool ConnectionDefExists(const QString &name);
TNVRConnectionDef *AddConnectionDef();
// The empty value removes the key; clearing "Password" clears its stored form too.
void SetDefinitionParam(TNVRConnectionDef *def, const QString &key, const QString &value);
void ApplyDefinition(TNVRConnectionDef *def);
