#pragma once

#include <compare>
#include <cstdint>

namespace OstraneLP {

// Seconds and nanoseconds, kept so that abs(nanoseconds) < 1,000,000,000 and
// the two parts never have opposite signs.
class fndt_TimeInterval {
public:
    static constexpr std::int64_t NANOSECONDS_PER_SECOND = 1000000000;

    fndt_TimeInterval() = default;
    fndt_TimeInterval(std::int64_t seconds, std::int64_t nanoseconds) {
        setInterval(seconds, nanoseconds);
    }

    void setInterval(std::int64_t seconds, std::int64_t nanoseconds);

    std::int64_t seconds() const { return d_seconds; }
    int nanoseconds() const { return d_nanoseconds; }

    auto operator<=>(const fndt_TimeInterval&) const = default;

private:
    std::int64_t d_seconds = 0;
    int d_nanoseconds = 0;
};

}  // namespace OstraneLP
