#pragma once

#include <cstddef>
#include <cstdint>

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {

inline constexpr int kTickItemSize = 40;
inline constexpr int kBasicTickRecordSize = 20;
inline constexpr int kExtendedTickHeadSize = 24;
inline constexpr std::int32_t kExtendedTickBit = 0x8000000;

// A wire tick record checked against the bytes present.
struct TickRecord {
    const unsigned char* bytes;
    int length;  // 20, or 24 + 4 x the extra-word count
    bool extended;

    // The record's tick type: the int16 at 12 when byte 14 is 155, else byte 14.
    std::int32_t Type() const {
        return bytes[14] == 155 ? static_cast<std::int16_t>(bytes[12] << 8 | bytes[13]) : bytes[14];
    }
    bool HasSmartFields() const { return extended && (bytes[22] & 0x80) != 0; }
    bool HasWord(int offset) const { return offset + 4 <= length; }
    // Network order; 0 past the record.
    std::int32_t Word(int offset) const {
        return HasWord(offset) ? ReadNetworkWord(bytes + offset) : 0;
    }
};

// The record at data, or false when its length runs past the bytes available.
inline bool ReadTickRecord(const unsigned char* data, std::size_t available, TickRecord& record) {
    if (available < kBasicTickRecordSize) return false;
    record.bytes = data;
    record.extended = (ReadNetworkWord(data) & kExtendedTickBit) != 0;
    if (!record.extended) {
        record.length = kBasicTickRecordSize;
        return true;
    }
    if (available < kExtendedTickHeadSize) return false;
    record.length = kExtendedTickHeadSize + 4 * data[21];
    return static_cast<std::size_t>(record.length) <= available;
}

}  // namespace kqoapi
