/*
 * Decodes a binary data block into plain records for tests to compare. ReadDataBlock takes a
 * nine-byte head, then walks the rest one nibble at a time through a shared position that next and
 * pair advance. Each record is a fixed date and time followed by values of varying length, ended
 * by marker nibbles.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ownserver::test {

// A data block read the way the program's receiver reads it, written apart
// from the server's encoder so each is checked against the protocol.
struct ReadRecord {
    int32_t date = 0;  // YYYYMMDD
    int hour = 0, minute = 0;
    std::vector<double> values;
};

struct ReadBlock {
    uint32_t id = 0;
    uint8_t flags = 0;
    uint16_t count = 0;
    std::vector<ReadRecord> records;
};

// body: the block without its length word. Nullopt when it is shorter than
// its head or its records run past it.
inline std::optional<ReadBlock> ReadDataBlock(const std::string& body) {
    if (body.size() < 9) return std::nullopt;
    auto byte = [&](size_t i) { return static_cast<uint8_t>(body[i]); };
    ReadBlock block;
    // Numbers of several bytes come highest byte first: 01 02 03 gives 0x010203.
    block.id = uint32_t(byte(1)) << 16 | uint32_t(byte(2)) << 8 | byte(3);
    block.flags = byte(4);
    block.count = static_cast<uint16_t>(byte(7) << 8 | byte(8));
    // Nine head bytes are eighteen nibbles, so the records start here.
    size_t nibble = 18;
    const size_t end = body.size() * 2;
    auto next = [&]() -> std::optional<int> {
        if (nibble >= end) return std::nullopt;
        const uint8_t b = byte(nibble / 2);
        const int value = nibble % 2 == 0 ? b >> 4 : b & 0xF;
        ++nibble;
        return value;
    };
    auto pair = [&]() -> std::optional<int> {
        const auto high = next(), low = next();
        if (!high || !low) return std::nullopt;
        return *high << 4 | *low;
    };
    for (int r = 0; r < block.count; ++r) {
        ReadRecord record;
        const auto month = pair(), day = pair(), yearHigh = pair(), yearLow = pair(), hour = pair(),
                   minute = pair();
        // Once the nibbles run out every later pair fails too, so this one check covers the five
        // before it.
        if (!minute) return std::nullopt;
        // Bytes 0C 1F 07 E9 are month 12, day 31 and year 0x07E9 = 2025, giving 20251231.
        record.date = (*yearHigh << 8 | *yearLow) * 10000 + *month * 100 + *day;
        record.hour = *hour;
        record.minute = *minute;
        for (bool recordDone = false; !recordDone;) {
            double value = 0, scale = 0;
            bool negative = false;
            int used = 0;
            for (;;) {
                const auto n = next();
                if (!n) return std::nullopt;
                // Nibbles 13 1 2 10 5 11 read as -12.5: sign, digits, point, digit, end of value.
                // A 12 in place of the 11 ends the record as well.
                if (*n == 11 || *n == 12) {
                    recordDone = *n == 12;
                    break;
                }
                if (*n >= 14) continue;
                // The sign and the point count toward the sixteen. Later ones are dropped, but the
                // end markers are still seen.
                if (++used > 16) continue;
                if (*n == 13) {
                    negative = true;
                } else if (*n == 10) {
                    scale = 1;
                } else if (scale == 0) {
                    value = value * 10 + *n;
                } else {
                    scale /= 10;
                    value += *n * scale;
                }
            }
            // A marker with nothing before it adds no value.
            if (used > 0) record.values.push_back(negative ? -value : value);
        }
        block.records.push_back(record);
    }
    return block;
}

}  // namespace ownserver::test
