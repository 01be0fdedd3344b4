/*
 * Prints single values, texts and arrays, leaving the layout to two templates. The scalar printers
 * wrap their output in a lambda and pass it to printWith, which adds the indentation and the line
 * end; the array printers do the same per element through printSequence. printElement instead
 * starts from an untyped address and picks the printer from a table by element type. Numbers are
 * inserted with the stream's own flags and precision, so a caller's settings such as hex show in
 * the output.
 */
#include "kqoapi/groups/fnd/fndu_printvalue.h"

#include "kqoapi/groups/fnd/fndm_elemattr.h"
#include "kqoapi/groups/fnd/fndm_elemtype.h"

namespace OstraneLP {
namespace {

// The lambda runs before this returns, so capturing arguments by reference is fine. It does not
// run at all on a stream that has already failed.
template <class Write>
std::ostream& printScalar(std::ostream& stream, int level, int spacesPerLevel, Write write) {
    return fndu_PrintValue::printWith(stream, level, spacesPerLevel, write);
}

// Elements go out through their own operator<<, so strings appear without quotes or escapes, and
// one holding a blank looks like two on a single line. An empty array prints as "[ ]" on one line.
template <class Element>
std::ostream& printArray(std::ostream& stream, std::span<const Element> values, int level,
                         int spacesPerLevel) {
    return fndu_PrintValue::printSequence(stream, values, level, spacesPerLevel,
                                          [&](const Element& value) { stream << value; });
}

void writeQuoted(std::ostream& stream, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    stream << '"';
    for (const char character : text) {
        // Without the cast a signed char above 0x7F would be negative and its shifted value no
        // valid index into kHex.
        const auto byte = static_cast<unsigned char>(character);
        if (byte >= 0x20 && byte <= 0x7E) {
            stream << character;
            continue;
        }
        // The array has no terminator, so it is written by size. A newline, 0x0A, splits into 0
        // and 10 and becomes \x0A.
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
    // Control bytes pass through unchanged here, so a text with a newline breaks the layout;
    // printQuotedText escapes them.
    return printScalar(stream, level, spacesPerLevel, [&] { stream << text; });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, char value, int level,
                                          int spacesPerLevel) {
    // Inserted as a character, not as its numeric code.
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
    // Shares the double printer; at the default precision of six digits 0.1f still prints as 0.1.
    return printValue(stream, static_cast<double>(value), level, spacesPerLevel);
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, double value, int level,
                                          int spacesPerLevel) {
    return printScalar(stream, level, spacesPerLevel, [&] { stream << value; });
}

std::ostream& fndu_PrintValue::printValue(std::ostream& stream, const fndt_DatetimeTz& value,
                                          int level, int spacesPerLevel) {
    // Level 0, because printScalar has already written the indentation.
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

// The object at value must really have the type that elemType names, since the address carries
// nothing to check it against.
std::ostream& fndu_PrintValue::printElement(std::ostream& stream, const void* value, int elemType,
                                            int level, int spacesPerLevel) {
    // Must come before the lookup, as elemType is used directly as the index. A rejected type
    // leaves the stream state untouched, so the caller gets no sign of it.
    if (!fndm_ElemType::isValid(elemType)) return stream;
    return fndm_ElemAttr::lookupTable()[elemType]->print(value, stream, level, spacesPerLevel);
}

}  // namespace OstraneLP
