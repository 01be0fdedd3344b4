#pragma once

#include <cstdint>
#include <ostream>

namespace OstraneLP {

// Layout helpers shared by every print (stream, level, spacesPerLevel): level is
// the nesting depth, spacesPerLevel the step, negative for one-line output.
struct fndu_Print {
    // level * abs(spacesPerLevel) spaces; nothing for a negative level.
    static void indent(std::ostream& stream, int level, int spacesPerLevel);
    // One space in one-line form, else a newline and abs(level) * spacesPerLevel spaces.
    static void newlineAndIndent(std::ostream& stream, int level, int spacesPerLevel);
    // A value printed as a braced block of members. Opening writes
    // indent(level) and "{"; the members print at innerLevel with
    // innerSpaces: level 1 and spaces -1 on one line (spacesPerLevel
    // negative), else after a newline one level deeper than abs(level).
    struct Block {
        int level;  // abs(level) of the opening
        int spacesPerLevel;
        int innerLevel;
        int innerSpaces;
    };
    static Block openBlock(std::ostream& stream, int level, int spacesPerLevel);
    // " }" on one line, else indent(block.level) and "}\n"; then a flush.
    static std::ostream& closeBlock(std::ostream& stream, const Block& block);
    // Lowercase hexadecimal without leading zeros.
    static void printHex(std::ostream& stream, std::uint64_t value);
    // 16 bytes a line: decimal offset, the bytes in hexadecimal, then as text.
    static void hexDump(std::ostream& stream, const char* bytes, int length);
};

}  // namespace OstraneLP
