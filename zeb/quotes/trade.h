#pragma once

#include <cstdint>

#include "zeb/zeb.h"

namespace zeb {

// One trade of a quote's tick stream, with the quote's day as it stood right after it: what a bar
// series applies. A quote keeps every trade of a run of ticks (its clients are called once a run),
// so a series takes each of them, not only the last.
struct Trade {
    double price = ZEB_NO_VALUE;
    // ZEB_NO_VALUE when the tick carried no size.
    double size = ZEB_NO_VALUE;
    std::int32_t time = 0;  // time value
    // The quote's day so far, which a new daily (or longer) bar starts from.
    double open = ZEB_NO_VALUE;
    double high = ZEB_NO_VALUE;
    double low = ZEB_NO_VALUE;
    double volume = ZEB_NO_VALUE;
};

}  // namespace zeb
