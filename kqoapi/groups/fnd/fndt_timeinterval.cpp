/*
 * Normalises an interval by moving whole seconds out of the nanoseconds, then shifting one more
 * second if the signs still differ.
 */
#include "kqoapi/groups/fnd/fndt_timeinterval.h"

#include <cassert>

namespace OstraneLP {

void fndt_TimeInterval::setInterval(std::int64_t seconds, std::int64_t nanoseconds) {
    const bool carryFits =
        !__builtin_add_overflow(seconds, nanoseconds / NANOSECONDS_PER_SECOND, &seconds);
    assert(carryFits);
    (void)carryFits;
    nanoseconds %= NANOSECONDS_PER_SECOND;
    // For 2 and -300000000 this gives 1 and 700000000.
    if (seconds > 0 && nanoseconds < 0) {
        --seconds;
        nanoseconds += NANOSECONDS_PER_SECOND;
    } else if (seconds < 0 && nanoseconds > 0) {
        ++seconds;
        nanoseconds -= NANOSECONDS_PER_SECOND;
    }
    d_seconds = seconds;
    d_nanoseconds = static_cast<int>(nanoseconds);
}

}  // namespace OstraneLP
