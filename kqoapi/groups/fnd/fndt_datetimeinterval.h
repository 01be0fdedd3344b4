/*
 * Wraps a signed 64-bit millisecond count so that spans add, subtract, negate and compare as plain
 * integers, also in constant expressions.
 */
#pragma once

#include <compare>
#include <cstdint>

namespace OstraneLP {

// A signed span of milliseconds between two date-times.
class fndt_DatetimeInterval {
public:
    constexpr fndt_DatetimeInterval() = default;
    // Explicit, so a bare number is not taken for a span by accident.
    constexpr explicit fndt_DatetimeInterval(std::int64_t milliseconds)
        : d_milliseconds(milliseconds) {}

    constexpr std::int64_t totalMilliseconds() const { return d_milliseconds; }

    constexpr fndt_DatetimeInterval& operator+=(fndt_DatetimeInterval other) {
        d_milliseconds += other.d_milliseconds;
        return *this;
    }
    constexpr fndt_DatetimeInterval& operator-=(fndt_DatetimeInterval other) {
        d_milliseconds -= other.d_milliseconds;
        return *this;
    }
    // The smallest 64-bit value has no positive counterpart and must not be negated.
    constexpr fndt_DatetimeInterval operator-() const {
        return fndt_DatetimeInterval(-d_milliseconds);
    }

    constexpr auto operator<=>(const fndt_DatetimeInterval&) const = default;

private:
    std::int64_t d_milliseconds = 0;
};

}  // namespace OstraneLP
