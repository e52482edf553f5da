#pragma once

#include <QString>

enum class TNVRDefinitionKind;

// The connection files of the older data-access layer, converted once into the present ones.

QString LegacyConfigKey(); // "\Software\Embarcadero\BDS\12.0\dbExpress"

// The older file of a kind: its recorded path, or the program's folder and its default name.
QString GetLegacyFileName(TNVRDefinitionKind kind);

// Converts the older file of a kind when it may be converted; gives the present file's path
// when a conversion took place (or started), otherwise the empty text. Shows nothing and
// raises nothing.
QString ImportLegacyDefinitions(TNVRDefinitionKind kind, const QString &defaultFileName);
