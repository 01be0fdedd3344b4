#pragma once

#include <ostream>

namespace OstraneLP {

// The offset from UTC of the zone forms, written as "%c%02d%02d": '+' for 0
// and above, then hours and minutes of its absolute value.
struct fndt_TzOffset {
    static void print(std::ostream& stream, int offsetMinutes);
};

}  // namespace OstraneLP
