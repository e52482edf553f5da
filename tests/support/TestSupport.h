#pragma once

#include <QByteArray>
#include <QString>

namespace TestSupport {
// The Firebird server that scripts/test.sh started: its SYSDBA password, or empty when the
// tests run without one (database tests then skip with a clear reason).
QString ServerPassword();
bool ServerRunning();

// A copy of a test program that any user may run: the build folder may lie where an
// unprivileged user cannot reach it (a home folder of mode 0700, say).
QString RunnableByAnyone(const QString &program);

// Whole-file helpers for fixtures; WriteAll makes the folders on the way.
QByteArray ReadAll(const QString &fileName);
bool WriteAll(const QString &fileName, const QByteArray &data);
} // namespace TestSupport
