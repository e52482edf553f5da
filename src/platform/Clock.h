#pragma once

#include <QDateTime>
#include <functional>

// The program's notion of "now". File names and log lines carry timestamps, so tests
// replace the source to get known names.
namespace Clock {
QDateTime Now();
// nullptr restores the system clock.
void SetSource(std::function<QDateTime()> source);
} // namespace Clock
