#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "kqoapi/groups/fnd/fndt_datetimetz.h"

namespace OstraneLP {

// Prints one value, or one array of values, of an element type in the layout
// of print (stream, level, spacesPerLevel). Nothing is written to a failed
// stream. Scalars and texts end with a newline unless spacesPerLevel is
// negative; arrays end by flushing.
struct fndu_PrintValue {
    // Bytes outside 0x20 to 0x7E as "\xHH"; the quote and backslash as they are.
    static std::ostream& printQuotedText(std::ostream& stream, std::string_view text, int level,
                                         int spacesPerLevel);
    static std::ostream& printText(std::ostream& stream, std::string_view text, int level,
                                   int spacesPerLevel);

    static std::ostream& printValue(std::ostream& stream, char value, int level,
                                    int spacesPerLevel);
    static std::ostream& printValue(std::ostream& stream, short value, int level,
                                    int spacesPerLevel);
    static std::ostream& printValue(std::ostream& stream, int value, int level, int spacesPerLevel);
    static std::ostream& printValue(std::ostream& stream, std::int64_t value, int level,
                                    int spacesPerLevel);
    static std::ostream& printValue(std::ostream& stream, float value, int level,
                                    int spacesPerLevel);
    static std::ostream& printValue(std::ostream& stream, double value, int level,
                                    int spacesPerLevel);
    static std::ostream& printValue(std::ostream& stream, const fndt_DatetimeTz& value, int level,
                                    int spacesPerLevel);

    // "[ a b ]" on one line, else one element a line at level + 1.
    static std::ostream& printValue(std::ostream& stream, std::span<const std::string> values,
                                    int level, int spacesPerLevel);
    static std::ostream& printValue(std::ostream& stream, std::span<const int> values, int level,
                                    int spacesPerLevel);
    static std::ostream& printValue(std::ostream& stream, std::span<const std::int64_t> values,
                                    int level, int spacesPerLevel);
};

}  // namespace OstraneLP
