#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "kqoapi/groups/fnd/fndt_datetimetz.h"
#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {

// Prints one value, or one array of values, of an element type in the layout
// of print (stream, level, spacesPerLevel). Nothing is written to a failed
// stream. Scalars and texts end with a newline unless spacesPerLevel is
// negative; arrays end by flushing.
struct fndu_PrintValue {
    // The layout of every scalar printer: indentation, the text that write
    // produces, a newline unless spacesPerLevel is negative.
    template <class Write>
    static std::ostream& printWith(std::ostream& stream, int level, int spacesPerLevel,
                                   Write write);
    // The layout of every array printer; writeElement writes one element's
    // text alone.
    template <class Range, class WriteElement>
    static std::ostream& printSequence(std::ostream& stream, const Range& values, int level,
                                       int spacesPerLevel, WriteElement writeElement);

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

    // The second entry point of every printer above: the value at the untyped
    // address, printed by the printer of its element type (fndm_ElemType).
    // An element type outside -3..31 writes nothing.
    static std::ostream& printElement(std::ostream& stream, const void* value, int elemType,
                                      int level, int spacesPerLevel);
};

template <class Write>
std::ostream& fndu_PrintValue::printWith(std::ostream& stream, int level, int spacesPerLevel,
                                         Write write) {
    if (stream.fail()) return stream;
    fndu_Print::indent(stream, level, spacesPerLevel);
    write();
    if (spacesPerLevel >= 0) stream << '\n';
    return stream;
}

template <class Range, class WriteElement>
std::ostream& fndu_PrintValue::printSequence(std::ostream& stream, const Range& values, int level,
                                             int spacesPerLevel, WriteElement writeElement) {
    if (stream.fail()) return stream;
    fndu_Print::indent(stream, level, spacesPerLevel);
    if (spacesPerLevel < 0) {
        stream << "[ ";
        for (const auto& value : values) {
            if (stream.fail()) continue;
            writeElement(value);
            stream << ' ';
        }
        stream << ']';
        return stream << std::flush;
    }
    const int outer = level < 0 ? -level : level;
    stream << "[\n";
    for (const auto& value : values) {
        if (stream.fail()) continue;
        fndu_Print::indent(stream, outer + 1, spacesPerLevel);
        writeElement(value);
        stream << '\n';
    }
    fndu_Print::indent(stream, outer, spacesPerLevel);
    stream << "]\n";
    return stream << std::flush;
}

}  // namespace OstraneLP
