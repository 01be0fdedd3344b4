#include <gtest/gtest.h>

#include <random>
#include <string>

#include "services/kqocomm/codec/lzw_compressor.h"
#include "services/kqocomm/tests/hex_bytes.h"
#include "services/kqocomm/tests/lzw_test_reader.h"

namespace kqocomm {
namespace {

using test::Hex;
using test::LzwTestReader;
using test::ToHex;

std::vector<uint8_t> Bytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Hand-checked streams: one 9-bit code; a leading clear code and the byte boundary after it;
// a code that is the next free one (the string and its own first byte); a string that grows
// from an entry made two codes before.
TEST(LzwCompressor, GoldenStreams) {
    EXPECT_EQ(ToHex(LzwCompress(Bytes("A"))), "41 00");
    EXPECT_EQ(ToHex(LzwCompress(Bytes("A"), {.leadingClear = true})), "00 01 41 00");
    EXPECT_EQ(ToHex(LzwCompress(Bytes("AAA"))), "41 02 02");            // 65, 257
    EXPECT_EQ(ToHex(LzwCompress(Bytes("ABABABA"))), "41 84 04 1c 08");  // 65, 66, 257, 259
    EXPECT_TRUE(LzwCompress({}).empty());
    for (const char* text : {"A", "AAA", "ABABABA"}) {
        LzwTestReader reader;
        EXPECT_EQ(reader.Read(LzwCompress(Bytes(text))), Bytes(text)) << text;
        EXPECT_EQ(reader.Read(LzwCompress(Bytes(text), {.leadingClear = true})), Bytes(text));
    }
    EXPECT_EQ(LzwTestReader().Read(Hex("41 00")), Bytes("A"));
}

// The reader widens one code late and starts a new table after its entry 4095 without a clear
// code; the stream follows it exactly, also through several new tables.
TEST(LzwCompressor, WidthsAndNewTablesFollowTheReader) {
    std::mt19937 random(7);
    std::vector<uint8_t> input(200000);
    for (uint8_t& b : input) b = static_cast<uint8_t>('a' + random() % 4);
    LzwTestReader reader;
    ASSERT_EQ(reader.Read(LzwCompress(input)), input);
    EXPECT_GE(reader.NewTables(), 3);
    // Codes 0 to 255 of each table are 9 bits wide, the 256th is 10 (its entry 511 came
    // with the 255th), and after entry 4095 the next code is 9 bits wide again.
    const std::vector<int>& widths = reader.Widths();
    ASSERT_GT(widths.size(), 3840u);
    EXPECT_EQ(widths[255], 9);
    EXPECT_EQ(widths[256], 10);
    EXPECT_EQ(widths[768], 11);
    EXPECT_EQ(widths[1792], 12);
    EXPECT_EQ(widths[3839], 12);
    EXPECT_EQ(widths[3840], 9);
}

TEST(LzwCompressor, RandomInputsRoundTrip) {
    std::mt19937 random(2024);
    for (int round = 0; round < 120; ++round) {
        const size_t size = round < 20 ? static_cast<size_t>(round) : random() % 60000;
        const uint32_t alphabet = 1u + random() % 256;
        std::vector<uint8_t> input(size);
        for (uint8_t& b : input) b = static_cast<uint8_t>(random() % alphabet);
        const int maxBits = 9 + static_cast<int>(random() % 7);
        const bool clear = random() % 2 == 0;
        LzwTestReader reader(maxBits);
        ASSERT_EQ(reader.Read(LzwCompress(input, {maxBits, clear})), input)
            << "round " << round << " size " << size << " bits " << maxBits;
    }
}

// Long runs would make codes of ever longer strings; none passes what a reader keeps.
TEST(LzwCompressor, LongRunsStayWithinTheLongestString) {
    const std::vector<uint8_t> run(3000000, 'A');
    const std::vector<uint8_t> stream = LzwCompress(run);
    EXPECT_LT(stream.size(), run.size() / 500);
    EXPECT_EQ(LzwTestReader().Read(stream), run);
}

}  // namespace
}  // namespace kqocomm
