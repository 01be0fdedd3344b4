#pragma once

#include <cstddef>
#include <cstdint>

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
    std::int32_t Type() const;
    bool HasSmartFields() const { return extended && (bytes[22] & 0x80) != 0; }
    bool HasWord(int offset) const { return offset + 4 <= length; }
    std::int32_t Word(int offset) const;  // network order; 0 past the record
};

// The record at data, or false when its length runs past the bytes available.
bool ReadTickRecord(const unsigned char* data, std::size_t available, TickRecord& record);

// Writes the 40-byte tick item of the record with the given sequence number.
void DecodeTickItem(const TickRecord& record, std::uint8_t sequence, std::int32_t tzOffset,
                    unsigned char* item);

}  // namespace kqoapi
