/*
 * Pins down the 60-byte record that LogFont reads and writes: field positions and byte order, an
 * exact round trip for arbitrary content, and the refusal of input that is null or too short.
 */
#include "platform/ui/gdi/log_font.h"

#include <gtest/gtest.h>

#include <random>

namespace platform::ui {
namespace {

TEST(LogFontTest, LayoutIsLittleEndianWithTheFaceAt28) {
    LogFont lf;
    lf.height = -11;
    lf.weight = 400;
    lf.charSet = 0;
    lf.outPrecision = 3;
    lf.clipPrecision = 2;
    lf.pitchAndFamily = 34;
    lf.SetFaceName("Arial");
    const auto bytes = lf.ToBytes();
    ASSERT_EQ(bytes.size(), 60u);
    // -11 is 0xFFFFFFF5 in two's complement, so the low byte F5 comes first; 400 is 0x190, stored
    // as 90 01 from offset 16.
    EXPECT_EQ(bytes[0], 0xF5);
    EXPECT_EQ(bytes[3], 0xFF);
    EXPECT_EQ(bytes[16], 0x90);
    EXPECT_EQ(bytes[17], 0x01);
    EXPECT_EQ(bytes[24], 3);
    EXPECT_EQ(bytes[25], 2);
    EXPECT_EQ(bytes[27], 34);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 28)), "Arial");
    EXPECT_EQ(LogFont::FromBytes(bytes.data(), bytes.size())->GetFaceName(), "Arial");
}

TEST(LogFontTest, AnyRecordSurvivesByteForByte) {
    std::mt19937 rng(1234);
    for (int round = 0; round < 200; ++round) {
        std::array<uint8_t, 60> in{};
        for (auto& b : in) b = static_cast<uint8_t>(rng());
        in[28 + round % 32] = 0;  // a face name with leftovers after its end
        const auto lf = LogFont::FromBytes(in.data(), in.size());
        ASSERT_TRUE(lf.has_value());
        // The bytes after the face name's terminator are random and are compared too, so keeping
        // just the text would fail here.
        EXPECT_EQ(lf->ToBytes(), in);
    }
}

TEST(LogFontTest, ShortRecordIsRefusedAndLongNamesAreCut) {
    const std::array<uint8_t, 59> shortRecord{};
    EXPECT_FALSE(LogFont::FromBytes(shortRecord.data(), shortRecord.size()).has_value());
    EXPECT_FALSE(LogFont::FromBytes(nullptr, 60).has_value());
    LogFont lf;
    // The face field has 32 places: 31 of the 40 characters stay and index 31 holds the
    // terminator.
    lf.SetFaceName(std::string(40, 'x'));
    EXPECT_EQ(lf.GetFaceName(), std::string(31, 'x'));
    EXPECT_EQ(lf.faceName[31], '\0');
}

}  // namespace
}  // namespace platform::ui
