/*
 * Holds an optional replacement time source in a function-local static; Now uses the system clock
 * while none is set.
 */
#include "platform/Clock.h"

namespace {
std::function<QDateTime()> &Source()
{
    static std::function<QDateTime()> source;
    return source;
}
} // namespace

QDateTime Clock::Now()
{
    return Source() ? Source()() : QDateTime::currentDateTime();
}

void Clock::SetSource(std::function<QDateTime()> source)
{
    Source() = std::move(source);
}
