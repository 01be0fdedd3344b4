/*
 * Pins down how pairs are stored on disk, from single strings up to whole files. Strings go
 * through ArchiveWriter and come back through ArchiveReader; EncodePairFile and DecodePairFile do
 * the same for a whole CPairSeries. The tests compare exact bytes first, then feed damaged input
 * and require that decoding fails and leaves the target pair as it was. The last test covers how a
 * pair's name becomes a file name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/pairs/archive_bytes.h"
#include "plotmere/core/pairs/pair_file.h"

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

// A length below 255 takes one byte. From 255 on, a 255 byte is followed by 16 bits, low byte
// first, so 300 = 0x012C is 255, 2C, 01. Lengths from 0xFFFE on put FF FF there and add 32 bits:
// 70000 = 0x00011170 ends in 70 11 01 00.
TEST(ArchiveString, LengthPrefixesOfOneThreeOrSevenBytes) {
    const struct {
        size_t length;
        std::vector<uint8_t> prefix;
    } cases[] = {
        {0, Bytes({0})},
        {254, Bytes({254})},
        {255, Bytes({255, 255, 0})},
        {300, Bytes({255, 0x2C, 0x01})},
        {0xFFFD, Bytes({255, 0xFD, 0xFF})},
        // 0xFFFE is the class library's wide-text marker, never a length.
        {0xFFFE, Bytes({255, 0xFF, 0xFF, 0xFE, 0xFF, 0, 0})},
        {70000, Bytes({255, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0})},
    };
    for (const auto& c : cases) {
        const std::string text(c.length, 'x');
        ArchiveWriter out;
        out.WriteString(text);
        const std::vector<uint8_t>& bytes = out.GetBytes();
        // Must be an ASSERT: the iterators below reach prefix.size() bytes into the buffer and
        // would run past a shorter one.
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
        ArchiveReader in(bytes);
        EXPECT_EQ(in.ReadString(), text);
        EXPECT_FALSE(in.HasError());
        EXPECT_EQ(in.GetRemaining(), 0u);
    }
}

// In order: no length at all, three characters promised but two present, half of a 16-bit length,
// the wide-text marker, and a 32-bit length of 0x7FFFFFFF with a single byte behind it.
TEST(ArchiveString, DamagedLengthsAreErrors) {
    for (const std::vector<uint8_t>& bytes :
         {Bytes({}), Bytes({3, 'a', 'b'}), Bytes({255, 1}), Bytes({255, 0xFE, 0xFF, 'a'}),
          Bytes({255, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'})}) {
        ArchiveReader in(bytes);
        EXPECT_EQ(in.ReadString(), "");
        EXPECT_TRUE(in.HasError());
        EXPECT_EQ(in.ReadInt32(), 0) << "sticky";
    }
}

// The 300-character group needs the three-byte length form, and the two multipliers differ, so
// fields swapped on reading would show up in the round trip.
CPairSeries SamplePair() {
    CPairSeries pair;
    pair.name = "#IBM*2-MSFT";
    pair.group = std::string(300, 'G');
    pair.longLegs = {{"IBM", 2.0}, {"HPQ", 0.5}};
    pair.longMultiplier = 1.5;
    pair.shortLegs = {{"MSFT", 1.0}};
    pair.shortMultiplier = 3.0;
    return pair;
}

TEST(PairFile, LayoutAndRoundTrip) {
    CPairSeries small;
    small.name = "#A-B";
    small.longLegs = {{"A", 2.0}};
    small.shortLegs = {};
    // 1.0 and 2.0 as little-endian doubles.
    const auto one = {0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
    const auto two = {0, 0, 0, 0, 0, 0, 0, 0x40};
    // Version 1 in 32 bits, the name, the default group, the long multiplier, the long leg count,
    // each leg as symbol and weight, then the short multiplier and an empty short side. That makes
    // 51 bytes.
    std::vector<uint8_t> expected =
        Bytes({1, 0, 0, 0, 4, '#', 'A', '-', 'B', 7, 'M', 'y', 'P', 'a', 'i', 'r', 's'});
    expected.insert(expected.end(), one.begin(), one.end());
    expected.insert(expected.end(), {1, 0, 0, 0, 1, 'A'});
    expected.insert(expected.end(), two.begin(), two.end());
    expected.insert(expected.end(), one.begin(), one.end());
    expected.insert(expected.end(), {0, 0, 0, 0});
    EXPECT_EQ(EncodePairFile(small), expected);

    const CPairSeries sample = SamplePair();
    CPairSeries read;
    ASSERT_TRUE(DecodePairFile(EncodePairFile(sample), read));
    EXPECT_EQ(read, sample);
}

TEST(PairFile, OtherVersionsAndDamagedFilesAreSkipped) {
    std::vector<uint8_t> bytes = EncodePairFile(SamplePair());
    CPairSeries untouched;
    // One pair serves as target for all the failing decodes below, so the single comparison at the
    // end covers them together.
    untouched.name = "#KEEP";
    const CPairSeries before = untouched;

    std::vector<uint8_t> version2 = bytes;
    version2[0] = 2;
    EXPECT_FALSE(DecodePairFile(version2, untouched));
    // Every cut short of the whole file fails and leaves the pair alone.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(DecodePairFile(std::span(bytes.data(), n), untouched)) << n;
    }
    // So does a byte after it.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(DecodePairFile(longer, untouched));
    // A leg count no file could hold.
    std::vector<uint8_t> huge = EncodePairFile(CPairSeries());
    // The version takes 4 bytes, a one-character name 2, the group 8 and the multiplier 8, so the
    // long leg count starts at byte 22. Setting its first and last byte makes it 0x7F0000FF, over
    // two billion legs.
    huge[4 + 2 + 8 + 8] = 0xFF;
    huge[4 + 2 + 8 + 8 + 3] = 0x7F;
    EXPECT_FALSE(DecodePairFile(huge, untouched));
    EXPECT_EQ(untouched, before);
}

TEST(PairFile, RandomBytesNeverCrash) {
    // The fixed seed gives the same inputs on every run, so a failing round can be repeated.
    std::mt19937 random(19);
    const std::vector<uint8_t> valid = EncodePairFile(SamplePair());
    for (int round = 0; round < 4000; ++round) {
        std::vector<uint8_t> bytes;
        if (round % 2 == 0) {
            bytes = valid;
            const int flips = 1 + static_cast<int>(random() % 6);
            for (int k = 0; k < flips; ++k) bytes[random() % bytes.size()] = random() & 0xFF;
            // The new length runs from 0 up to the full size, so some damaged files keep their
            // end.
            bytes.resize(random() % (bytes.size() + 1));
        } else {
            bytes.resize(random() % 64);
            for (uint8_t& b : bytes) b = random() & 0xFF;
            // Mostly past the version, into the strings and counts.
            if (bytes.size() >= 4) bytes[0] = 1, bytes[1] = 0, bytes[2] = 0, bytes[3] = 0;
        }
        CPairSeries pair;
        if (DecodePairFile(bytes, pair)) {
            // Each leg takes more than one byte in the file, so more legs than bytes would mean a
            // count was believed without the data behind it.
            EXPECT_LE(pair.longLegs.size() + pair.shortLegs.size(), bytes.size());
        }
    }
}

// Slashes, backslashes and NUL characters each become an underscore while dots stay, which is
// enough because no separator is left. The NUL case passes its length of 5, since a plain literal
// would end at the NUL.
TEST(PairFile, FileNamesStayInTheFolder) {
    const struct {
        std::string name, file;
    } cases[] = {
        {"#IBM-MSFT", "#IBM-MSFT.pmp"},
        {"#A/B", "#A_B.pmp"},
        {"#..\\..\\x", "#.._.._x.pmp"},
        {"../../etc/x", ".._.._etc_x.pmp"},
        {"..", "...pmp"},
        {std::string("#A\0/B", 5), "#A__B.pmp"},
    };
    for (const auto& c : cases) {
        const std::string file = PairFileName(c.name);
        EXPECT_EQ(file, c.file);
        EXPECT_EQ(file.find('/'), std::string::npos);
        EXPECT_NE(file, "..");
    }
}

}  // namespace
