#pragma once

#include <ostream>

#include "kqoapi/groups/fnd/fndt_date.h"

namespace OstraneLP {

// A local date and its offset from UTC in minutes.
class fndt_DateTz {
public:
    constexpr fndt_DateTz() = default;
    constexpr fndt_DateTz(const fndt_Date& local, int offsetMinutes)
        : d_local(local), d_offset(offsetMinutes) {}

    constexpr const fndt_Date& localDate() const { return d_local; }
    constexpr int offset() const { return d_offset; }

    constexpr bool operator==(const fndt_DateTz&) const = default;

    // Indentation, the local value, then the offset as in -0530; flushes.
    std::ostream& print(std::ostream& stream, int level = 0, int spacesPerLevel = 4) const;

private:
    fndt_Date d_local;
    int d_offset = 0;
};

// Level 0, spacesPerLevel 0.
std::ostream& operator<<(std::ostream& stream, const fndt_DateTz& value);

}  // namespace OstraneLP
