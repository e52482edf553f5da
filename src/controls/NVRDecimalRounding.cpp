/*
 * Rounds doubles to a number of decimals through a swappable function pointer: RoundTo calls
 * whichever routine is installed, which is PlainRound (halves away from zero) at start and
 * DecimalRound after InstallDecimalRounding.
 */
#include "controls/NVRDecimalRounding.h"

#include <cmath>

namespace NVRDecimalRounding {

namespace {

double PlainRound(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    const double factor = std::pow(10.0, digits);
    return std::round(value * factor) / factor;
}

double (*Routine)(double, int) = PlainRound;

// Nearest integer with halves to even, whatever rounding mode the FPU was left in.
double RoundHalfEven(double value)
{
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

} // namespace

double DecimalRound(double value, int digits)
{
    if (!std::isfinite(value))
        return value;
    const double factor = std::pow(10.0, digits);
    const double s = value * factor;
    // e is the half tolerance scaled to the size of s, so the product 13.499999999999998 that
    // 0.135 gives at two decimals lies within e of 13.5.
    const double e = std::fabs(value) * HalfTolerance * factor;
    // s-e is rounded first, and s+e only when that result is odd, so a near half goes to its even
    // neighbour: 13.4999…98 first gives 13, which is odd, then 14, so the result is 0.14.
    double r = RoundHalfEven(s - e);
    if (std::fmod(r, 2.0) != 0.0)
        r = RoundHalfEven(s + e);
    return r / factor;
}

double RoundTo(double value, int digits)
{
    return Routine(value, digits);
}

void InstallDecimalRounding()
{
    Routine = DecimalRound;
}

void UninstallDecimalRounding()
{
    Routine = PlainRound;
}

} // namespace NVRDecimalRounding
