#include "kqoapi/groups/fnd/fndu_printvalue.h"

#include <cstdlib>

#include "kqoapi/groups/fnd/fndu_print.h"

namespace OstraneLP {
namespace {

template <class Write>
std::ostream& printScalar(std::ostream& stream, int level, int spacesPerLevel, Write write) {
    if (stream.fail()) return stream;
    fndu_Print::indent(stream, level, spacesPerLevel);
    write();
    if (spacesPerLevel >= 0) stream << '\n';
    return stream;
}

template <class Element>
std::ostream& printArray(std::ostream& stream, std::span<const Element> values, int level,
                         int spacesPerLevel) {
    if (stream.fail()) return stream;
    fndu_Print::indent(stream, level, spacesPerLevel);
    if (spacesPerLevel < 0) {
        stream << "[ ";
        for (const Element& value : values) {
            if (stream.fail()) continue;
            stream << value << ' ';
        }
        stream << ']';
        return stream << std::flush;
    }
    const int outer = std::abs(level);
    stream << "[\n";
    for (const Element& value : values) {
        if (stream.fail()) continue;
        fndu_Print::indent(stream, outer + 1, spacesPerLevel);
        stream << value << '\n';
    }
    fndu_Print::indent(stream, outer, spacesPerLevel);
    stream << "]\n";
    return stream << std::flush;
}

void writeQuoted(std::ostream& stream, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    stream << '"';
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 0x20 && byte <= 0x7E) {
            stream << character;
            continue;
        }
        const char escape[] = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
        stream.write(escape, sizeof escape);
    }
    stream << '"';
}

}  // namespace

std::ostream& fndu_PrintValue::printQuotedText(std::ostream& stream, std::string_view text,
                                               int level, int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { writeQuoted(stream, text); });
}

std::ostream& fndu_PrintValue::printText(std::ostream& stream, std::string_view text, int level,
                                         int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { stream << text; });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, char value, int level,
                                          int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { stream << value; });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, short value, int level,
                                          int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { stream << value; });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, int value, int level,
                                          int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { stream << value; });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, std::int64_t value, int level,
                                          int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { stream << value; });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, float value, int level,
                                          int spacesPerLevel) {
    return printValue(stream, static_cast<double>(value), level, spacesPerLevel);
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, double value, int level,
                                          int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { stream << value; });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, const fndt_DatetimeTz& value,
                                          int level, int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { value.print(stream, 0, -1); });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, std::span<const std::string> values,
                                          int level, int spacesPerLevel) {
    return printArray(stream, values, level, spacesPerLevel);
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, std::span<const int> values,
                                          int level, int spacesPerLevel) {
    return printArray(stream, values, level, spacesPerLevel);
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream,
                                          std::span<const std::int64_t> values, int level,
                                          int spacesPerLevel) {
    return printArray(stream, values, level, spacesPerLevel);
}

}  // namespace OstraneLP
