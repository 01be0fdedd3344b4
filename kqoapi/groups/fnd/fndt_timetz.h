#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndt_time.h"

namespace OstraneLP {

// A local time and its offset from UTC in minutes.
class fndt_TimeTz {
public:
    constexpr fndt_TimeTz() = default;
    constexpr fndt_TimeTz(const fndt_Time& local, int offsetMinutes)
        : d_local(local), d_offset(offsetMinutes) {}

    constexpr const fndt_Time& localTime() const { return d_local; }
    constexpr int offset() const { return d_offset; }

    constexpr bool operator==(const fndt_TimeTz&) const = default;

    // Indentation, the local value, then the offset as in -0530; flushes.
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    fndt_Time d_local;
    int d_offset = 0;
};

// Level 0, spacesPerLevel 0.
std::ostream& operator<<(std::ostream& stream, const fndt_TimeTz& value);

}  // namespace OstraneLP
