/*
 * Money as a signed 64-bit count of ten-thousandths, converted to and from long double.
 */
#pragma once

#include <QtGlobal>

#include <cmath>
#include <limits>

// Fixed-point amount with four decimals, as money is kept: 12.5 is 125000 units.
struct TNVRCurrency
{
    qint64 Units = 0;

    static TNVRCurrency FromFloat(long double value)
    {
        const long double scaled = std::round(value * 10000.0L);
        constexpr long double limit = static_cast<long double>(std::numeric_limits<qint64>::max());
        // Values are rounded to the nearest unit, so 1.23456 gives 12346. NaN and both infinities
        // give the largest qint64, and finite values beyond the range clamp to the nearer end.
        if (!std::isfinite(scaled) || scaled >= limit)
            return {std::numeric_limits<qint64>::max()};
        if (scaled <= -limit)
            return {std::numeric_limits<qint64>::min()};
        return {static_cast<qint64>(scaled)};
    }
    long double ToFloat() const { return static_cast<long double>(Units) / 10000.0L; }

    bool operator==(const TNVRCurrency &) const = default;
};
