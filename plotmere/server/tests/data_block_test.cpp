/*
 * Checks the decoding of packed records and of whole data blocks against bytes written out as hex
 * text. Most tests turn text into bytes with Nibbles and pass them to DecodeRecords, while the
 * head test puts nine bytes of its own in front for ParseDataBlock. The last test feeds random
 * bytes and checks how the records share the block's one array of values.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "plotmere/server/protocol/data_block.h"

namespace {

// Bytes from nibble text ("0C0C07E9..."), an odd count filled with F.
std::vector<uint8_t> Nibbles(std::string text) {
    // The 12 stamp nibbles and "12A5C" make 17, so one F is added and the text gives 9 bytes.
    if (text.size() % 2 != 0) text += 'F';
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Each field is plain hex: month 03, day 07, the year in two bytes with the high one first (0x07E9
// = 2025), then 0x0E = 14 and 0x1E = 30.
constexpr const char* kStamp =
    "0307"
    "07E9"
    "0E1E";  // 3/7/2025 14:30

std::vector<std::vector<double>> Decode(const std::string& nibbles, uint32_t count, bool* ok) {
    DataBlock block;
    *ok = DecodeRecords(Nibbles(nibbles), count, &block);
    // The values are copied out record by record, because the block ends with this call.
    std::vector<std::vector<double>> records;
    for (const DataRecord& record : block.records) {
        const auto values = block.ValuesOf(record);
        records.emplace_back(values.begin(), values.end());
    }
    return records;
}

TEST(DataBlock, ValueNibbles) {
    struct Case {
        std::string values;
        std::vector<double> expected;
    };
    // A is the decimal point, D a minus sign wherever it stands, B ends a value with more to come,
    // and C ends the value and the record. So "12A5B" then "D3C" gives 12.5 and -3. The point uses
    // up one of the 16 places, which leaves 15 digits in the case that starts with A.
    const Case cases[] = {
        {"12A5C", {12.5}},
        {"D3C", {-3}},
        {"12A5B"
         "D3C",
         {12.5, -3}},
        // Only the first 16 nibbles of a value count.
        {"12345678901234567C", {1234567890123456.0}},
        {"A123456789012345678C", {0.123456789012345}},
        // An empty value is not stored; 14 and 15 are skipped.
        {"B7BC", {7}},
        {"EF1EF2C", {12}},
        {"C", {}},
        {"0A25B"
         "1D0C",
         {0.25, -10}},
        {"9999999999999999C", {9999999999999999.0}},
    };
    for (const Case& c : cases) {
        bool ok = false;
        const auto records = Decode(kStamp + c.values, 1, &ok);
        ASSERT_TRUE(ok) << c.values;
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0], c.expected) << c.values;
    }
}

TEST(DataBlock, StampsAndRecordBounds) {
    DataBlock block;
    ASSERT_TRUE(
        DecodeRecords(Nibbles(std::string(kStamp) + "1C" + "0C1F07CF173B" + "2C"), 2, &block));
    ASSERT_EQ(block.records.size(), 2u);
    const DataRecord& first = block.records[0];
    EXPECT_EQ(std::vector<int32_t>({first.month, first.day, first.year, first.hour, first.minute}),
              std::vector<int32_t>({3, 7, 2025, 14, 30}));
    const DataRecord& second = block.records[1];
    EXPECT_EQ(
        std::vector<int32_t>({second.month, second.day, second.year, second.hour, second.minute}),
        std::vector<int32_t>({12, 31, 1999, 23, 59}));

    // Starts as true, so the first check below passes only if the decoder itself wrote false.
    bool ok = true;
    // A record without its end mark, a stamp cut short, a count past the bytes.
    Decode(std::string(kStamp) + "123", 1, &ok);
    EXPECT_FALSE(ok);
    Decode("0307", 1, &ok);
    EXPECT_FALSE(ok);
    Decode(std::string(kStamp) + "1C", 2, &ok);
    EXPECT_FALSE(ok);
    Decode("", 65535, &ok);
    EXPECT_FALSE(ok);
    // A count below what the bytes hold reads only that many; 0 reads none.
    EXPECT_EQ(Decode(std::string(kStamp) + "1C" + kStamp + "2C", 1, &ok).size(), 1u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Decode(std::string(kStamp) + "1C", 0, &ok).size(), 0u);
    EXPECT_TRUE(ok);
}

TEST(DataBlock, HeadAndFlags) {
    // The id is the three bytes after 0x55, then come the flags (0x01: data, 0x02: last block of
    // the answer), and the closing 00 01 matches the single record that follows.
    std::vector<uint8_t> bytes = {0x55, 0x01, 0x23, 0x45, 0x01, 0xAA, 0xBB, 0x00, 0x01};
    const std::vector<uint8_t> record = Nibbles(std::string(kStamp) + "42C");
    bytes.insert(bytes.end(), record.begin(), record.end());
    DataBlock block;
    ASSERT_TRUE(ParseDataBlock(bytes, &block));
    EXPECT_EQ(block.id, 0x012345u);
    EXPECT_TRUE(block.HasData());
    EXPECT_FALSE(block.EndsAnswer()) << "more blocks follow";
    ASSERT_EQ(block.values, std::vector<double>({42}));
    bytes[4] = 0x03;
    ASSERT_TRUE(ParseDataBlock(bytes, &block));
    EXPECT_TRUE(block.EndsAnswer());
    EXPECT_EQ(block.records.size(), 1u) << "storage is reused, not appended to";
    // No data: flags 0x02 and no records.
    const std::vector<uint8_t> empty = {0, 0, 0, 7, 0x02, 0, 0, 0, 0};
    ASSERT_TRUE(ParseDataBlock(empty, &block));
    EXPECT_FALSE(block.HasData());
    EXPECT_TRUE(block.EndsAnswer());
    EXPECT_TRUE(block.records.empty());
    // Eight bytes are one short of the nine-byte head.
    EXPECT_FALSE(ParseDataBlock(std::vector<uint8_t>(8, 0), &block));
}

TEST(DataBlock, RandomBytesStayInBounds) {
    // The fixed seed makes each run use the same bytes, so a failure can be repeated.
    std::mt19937 random(11);
    DataBlock block;
    for (int run = 0; run < 20000; ++run) {
        std::vector<uint8_t> bytes(random() % 300);
        for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
        if (ParseDataBlock(bytes, &block)) {
            size_t values = 0;
            for (const DataRecord& record : block.records) {
                // Records must take up the array without gaps or overlaps: with counts 2 and 3,
                // firstValue is 0 and then 2, and the array holds 5.
                ASSERT_EQ(record.firstValue, values);
                values += record.valueCount;
            }
            ASSERT_EQ(values, block.values.size());
        }
    }
}

}  // namespace
