/*
 * Writes the indentation, braces and hexadecimal text that printers build their layout from. A
 * block printer calls openBlock, prints its members with the inner level and step from the
 * returned Block, then passes that same Block to closeBlock. A negative step stands for one-line
 * output throughout, so it is passed on unchanged.
 */
#include "kqoapi/groups/fnd/fndu_print.h"

#include <cstdio>
#include <cstdlib>

namespace OstraneLP {
namespace {

constexpr char kSpaces[] = "                                        ";
constexpr std::int64_t kSpacesLength = sizeof kSpaces - 1;
constexpr int kBytesPerLine = 16;

// Writes in pieces no longer than kSpaces, so any width works; zero or less writes nothing.
void writeSpaces(std::ostream& stream, std::int64_t count) {
    while (count > 0) {
        const std::int64_t piece = count < kSpacesLength ? count : kSpacesLength;
        stream.write(kSpaces, piece);
        count -= piece;
    }
}

void dumpLine(std::ostream& stream, const unsigned char* bytes, int offset, int count) {
    char text[96];
    int used = std::snprintf(text, sizeof text, "%6d:   ", offset);
    for (int i = 0; i < kBytesPerLine; ++i) {
        // Places past the end are filled with blanks, which keeps the text column of a short last
        // line aligned.
        used += i < count ? std::snprintf(text + used, sizeof text - used, "%.2X", bytes[i])
                          : std::snprintf(text + used, sizeof text - used, "  ");
        if (i % 4 == 3) text[used++] = ' ';
    }
    stream.write(text, used);
    stream << "    |";
    for (int i = 0; i < kBytesPerLine; ++i) {
        const bool printable = i < count && bytes[i] >= 0x20 && bytes[i] <= 0x7E;
        stream << (i >= count ? ' ' : printable ? static_cast<char>(bytes[i]) : '.');
    }
    stream << "|\n";
}

}  // namespace

void fndu_Print::indent(std::ostream& stream, int level, int spacesPerLevel) {
    // Both factors are widened first, so neither the product nor the absolute value of the
    // smallest int overflows.
    writeSpaces(stream, std::int64_t{level} * std::llabs(spacesPerLevel));
}

void fndu_Print::newlineAndIndent(std::ostream& stream, int level, int spacesPerLevel) {
    if (spacesPerLevel < 0) {
        stream << ' ';
        return;
    }
    stream << '\n';
    writeSpaces(stream, std::llabs(level) * spacesPerLevel);
}

fndu_Print::Block fndu_Print::openBlock(std::ostream& stream, int level, int spacesPerLevel) {
    indent(stream, level, spacesPerLevel);
    stream << '{';
    const int outer = std::abs(level);
    // Level 1 with step -1 makes indent write one space before a member, giving "{ a b }".
    if (spacesPerLevel < 0) return {outer, spacesPerLevel, 1, -1};
    stream << '\n';
    return {outer, spacesPerLevel, outer + 1, spacesPerLevel};
}

std::ostream& fndu_Print::closeBlock(std::ostream& stream, const Block& block) {
    if (block.spacesPerLevel < 0) {
        stream << " }";
    } else {
        // The stored level is absolute: opening at -2 with step 4 writes "{" without indentation,
        // but "}" after 8 spaces.
        indent(stream, block.level, block.spacesPerLevel);
        stream << "}\n";
    }
    return stream << std::flush;
}

void fndu_Print::printHex(std::ostream& stream, std::uint64_t value) {
    // Sixteen digits for 64 bits, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    stream << text;
}

void fndu_Print::hexDump(std::ostream& stream, const char* bytes, int length) {
    const auto* data = reinterpret_cast<const unsigned char*>(bytes);
    for (int offset = 0; offset < length; offset += kBytesPerLine) {
        // A length of 20 gives lines of 16 and 4 bytes; zero or less gives none.
        const int count = length - offset < kBytesPerLine ? length - offset : kBytesPerLine;
        dumpLine(stream, data + offset, offset, count);
    }
}

}  // namespace OstraneLP
