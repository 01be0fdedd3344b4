#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndt_datetime.h"

namespace OstraneLP {

// A local datetime and its offset from UTC in minutes.
class fndt_DatetimeTz {
public:
    constexpr fndt_DatetimeTz() = default;
    constexpr fndt_DatetimeTz(const fndt_Datetime& local, int offsetMinutes)
        : d_local(local), d_offset(offsetMinutes) {}

    constexpr const fndt_Datetime& localDatetime() const { return d_local; }
    constexpr int offset() const { return d_offset; }

    constexpr bool operator==(const fndt_DatetimeTz&) const = default;

    // Indentation, the local value, then the offset as in -0530; flushes.
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    fndt_Datetime d_local;
    int d_offset = 0;
};

// Level 0, spacesPerLevel 0.
std::ostream& operator<<(std::ostream& stream, const fndt_DatetimeTz& value);

}  // namespace OstraneLP
