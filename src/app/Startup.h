#pragma once

#include <QProcessEnvironment>
#include <QStringList>

class QApplication;

namespace Startup {
enum class TDisplay { Screen, Offscreen, Refused };

// Automatic mode runs without a screen on Qt's offscreen platform; a window without /AUTO
// needs a display.
TDisplay DecideDisplay(const QStringList &arguments, const QProcessEnvironment &environment);
bool HasAutoSwitch(const QStringList &arguments);

// Everything the program sets up before its first window: title, Portuguese texts of Qt's
// own dialogs, font, rounding routine and message boxes.
void Initialize(QApplication &application);
bool InstallTranslations(QApplication &application);

constexpr const char *ApplicationTitle = "Nevaro - Manutenção de bancos de dados";
constexpr int NoDisplayExitStatus = 100;
} // namespace Startup
