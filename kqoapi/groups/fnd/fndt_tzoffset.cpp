#include "kqoapi/groups/fnd/fndt_tzoffset.h"

#include <cstdint>
#include <cstdio>

namespace OstraneLP {

void fndt_TzOffset::print(std::ostream& stream, int offsetMinutes) {
    // Widened first: the absolute value of the smallest int does not fit.
    const std::int64_t magnitude = offsetMinutes < 0 ? -std::int64_t{offsetMinutes} : offsetMinutes;
    char text[32];
    std::snprintf(text, sizeof text, "%c%02lld%02lld", offsetMinutes < 0 ? '-' : '+',
                  static_cast<long long>(magnitude / 60), static_cast<long long>(magnitude % 60));
    stream << text;
}

}  // namespace OstraneLP
