#pragma once

#include <cmath>
#include <cstdint>

#include "zeb/zeb.h"

namespace zeb {

// KQOAPI's own no-value markers in reply records. They differ from the adapter's ZEB_NO_VALUE,
// and a value read from a record passes through these before the program can see it: read as
// they are, a missing bid would show as -1073741824.
inline constexpr double kVendorNoDouble = -1073741824.0;
inline constexpr std::int32_t kVendorNoInt = -1073741824;  // 0xC0000000

// A record's double as the adapter keeps it: the vendor marker, and anything that isn't a
// finite number (a damaged price), become ZEB_NO_VALUE.
inline double FromVendorDouble(double value) {
    return value == kVendorNoDouble || !std::isfinite(value) ? ZEB_NO_VALUE : value;
}

// A record's int as a double value, the vendor marker becoming ZEB_NO_VALUE.
inline double FromVendorInt(std::int32_t value) {
    return value == kVendorNoInt ? ZEB_NO_VALUE : static_cast<double>(value);
}

inline bool HasValue(double value) {
    return value != ZEB_NO_VALUE;
}

}  // namespace zeb
