#pragma once

#include <cstdint>

namespace kqoapi {

inline constexpr std::int32_t kUBlockMagic = 256;
inline constexpr std::int32_t kUBlockDeletedMagic = -1;
// Serialised form: magic, item count, byte count, then per item its length and bytes.
inline constexpr int kUBlockHeaderSize = 12;
inline constexpr int kUBlockItemHeaderSize = 4;

inline constexpr int kUBlockNoItem = -1906;
inline constexpr int kUBlockInvalid = -1908;
inline constexpr int kUBlockNoMemory = -1915;
inline constexpr int kUBlockBufferTooSmall = -1917;
inline constexpr int kUBlockBadLength = -1988;
inline constexpr int kUBlockMalformed = -1989;
inline constexpr int kUBlockMismatch = -1990;

struct UBlockItem {
    std::int32_t length;  // at least 1
    UBlockItem* next;
    // The item's bytes follow the record in the same pool block.
    unsigned char* Bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* Bytes() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};

// A caller-built list of byte items, the body of a user message.
struct UBlock {
    std::int32_t magic;
    std::int32_t count;
    std::int32_t bytes;  // the items' lengths plus 4 each
    UBlockItem* cursor;  // the last added item, or the one the next read returns
    UBlockItem* first;
};

}  // namespace kqoapi
