#pragma once

#include <QString>

namespace TestSupport {
// The Firebird server that scripts/test.sh started: its SYSDBA password, or empty when the
// tests run without one (database tests then skip with a clear reason).
QString ServerPassword();
bool ServerRunning();
} // namespace TestSupport
