/*
 * Tests helpers that write indentation, line breaks, hexadecimal numbers and hex dumps. Each test
 * compares the full text of a string stream, so one wrong space fails it. Negative arguments are
 * legal in the indentation calls and have meanings of their own.
 */
#include "kqoapi/groups/fnd/fndu_print.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace OstraneLP {
namespace {

TEST(FnduPrint, IndentCountsSpaces) {
    struct Case {
        int level, spacesPerLevel;
        std::size_t spaces;
    };
    // The width is the level times the absolute spaces per level, so 3 and -4 give 12; a level of
    // zero or less gives none.
    const Case cases[] = {{3, -4, 12}, {100, 1, 100}, {0, 4, 0},
                          {-2, 4, 0},  {41, 1, 41},   {2, 40, 80}};
    for (const Case& c : cases) {
        std::ostringstream stream;
        fndu_Print::indent(stream, c.level, c.spacesPerLevel);
        EXPECT_EQ(std::string(c.spaces, ' '), stream.str()) << c.level << " " << c.spacesPerLevel;
    }
}

TEST(FnduPrint, NewlineAndIndent) {
    std::ostringstream oneLine;
    // Negative spaces per level select the one-line form, where a single space replaces the break
    // and the level has no effect.
    fndu_Print::newlineAndIndent(oneLine, 3, -2);
    EXPECT_EQ(" ", oneLine.str());
    std::ostringstream multiLine;
    // A negative level counts here by its absolute value, 3 * 2 = 6, whereas indent() gives it no
    // spaces.
    fndu_Print::newlineAndIndent(multiLine, -3, 2);
    EXPECT_EQ("\n      ", multiLine.str());
}

TEST(FnduPrint, PrintHexHasNoLeadingZeros) {
    std::ostringstream stream;
    fndu_Print::printHex(stream, 0);
    stream << ' ';
    fndu_Print::printHex(stream, 0xBEEF01);
    stream << ' ';
    fndu_Print::printHex(stream, ~std::uint64_t{0});
    EXPECT_EQ("0 beef01 ffffffffffffffff", stream.str());
}

TEST(FnduPrint, HexDumpOfAPartialLine) {
    const char bytes[] = {0x41, 0x00, static_cast<char>(0xFF)};
    std::ostringstream stream;
    fndu_Print::hexDump(stream, bytes, 3);
    // Missing bytes are padded with two spaces each, which keeps the text column aligned. The
    // bytes 0x00 and 0xFF show as dots.
    const std::string expected = "     0:   4100FF   " + std::string(8, ' ') + " " +
                                 std::string(8, ' ') + " " + std::string(8, ' ') + " " +
                                 "    |A.." + std::string(13, ' ') + "|\n";
    EXPECT_EQ(expected, stream.str());
}

TEST(FnduPrint, HexDumpOfFullLines) {
    std::string bytes;
    // The 17 bytes run from 0x30 to 0x40, one more than a line holds, so '@' opens a second line
    // at offset 16.
    for (int i = 0; i < 17; ++i) bytes += static_cast<char>(0x30 + i);
    bytes[5] = '\x7F';
    std::ostringstream stream;
    fndu_Print::hexDump(stream, bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(
        "     0:   30313233 347F3637 38393A3B 3C3D3E3F     |01234.6789:;<=>?|\n"
        "    16:   40                                      |@               |\n",
        stream.str());
    std::ostringstream empty;
    fndu_Print::hexDump(empty, bytes.data(), 0);
    EXPECT_EQ("", empty.str());
}

}  // namespace
}  // namespace OstraneLP
