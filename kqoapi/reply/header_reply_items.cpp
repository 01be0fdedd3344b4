/*
 * Turns the records of a header reply into items inside the reply record, from offset 16 on. Both
 * decoders first check the count against the bytes and the room in the record, then go record by
 * record. The plain records have a fixed stride; extended ones state their own length, so each
 * must be measured before the next can be found. Kind 87 records are first rebuilt in a work
 * buffer, which lets one item decoder serve the extended kinds.
 */
#include "kqoapi/reply/header_reply_items.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "kqoapi/api/result_codes.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/extended_header_item.h"
#include "kqoapi/reply/header_item.h"

namespace kqoapi {
namespace {

constexpr long kHeadSize = 16;
constexpr int kKind87 = 87;
constexpr std::size_t kGapOffset = 340;
constexpr std::size_t kWorkRecordSize = 360;

bool Fits(long recordSize, long needed) {
    return recordSize >= 0 && recordSize >= needed;
}

// The kind-87 record moved into the layout of kind 38: its bytes from 340 on move up by 4.
long WidenKind87(const unsigned char* wire, std::size_t available,
                 std::array<unsigned char, kWorkRecordSize>& work) {
    // The length word lies inside the record, so its own bytes must be known to be there before it
    // is read.
    if (available < kExtendedRecordLengthOffset + 4) return kBadBody;
    const std::int32_t length = ReadNetworkWord(wire + kExtendedRecordLengthOffset);
    if (length < kWireHeaderSize || static_cast<std::size_t>(length) > available) return kBadBody;
    const auto size = static_cast<std::size_t>(length);
    // The buffer is reused for each record; clearing it removes what a longer one left and makes
    // the gap at 340 to 343 zero.
    work.fill(0);
    std::memcpy(work.data(), wire, std::min(size, kGapOffset));
    if (size > kGapOffset) {
        // A record of 350 bytes has 10 bytes moved to 344. One of 400 bytes has only 16 moved,
        // which fills the buffer to its end at 360.
        const std::size_t moved = std::min(size - kGapOffset, kWorkRecordSize - kGapOffset - 4);
        std::memcpy(work.data() + kGapOffset + 4, wire + kGapOffset, moved);
    }
    // This is the length on the wire, not the widened one, because the caller steps through the
    // input with it.
    return length;
}

}  // namespace

int DecodeHeaderReplyItems(const unsigned char* records, std::size_t length, std::int32_t n,
                           std::int32_t tzOffset, unsigned char* record, long recordSize) {
    // Dividing the length instead of multiplying n avoids an overflow for a huge count.
    if (n < 0 || static_cast<std::size_t>(n) > length / kWireHeaderSize) return kBadBody;
    if (!Fits(recordSize, kHeaderItemSize * static_cast<long>(n) + kHeadSize)) {
        return kRecordTooSmall;
    }
    for (std::int32_t i = 0; i < n; ++i) {
        // The result word is not looked at: a record with a negative one keeps it in its item, and
        // the records after it are still decoded.
        DecodeHeaderItem(
            std::span<const unsigned char, kWireHeaderSize>(
                records + static_cast<std::size_t>(i) * kWireHeaderSize, kWireHeaderSize),
            std::span<unsigned char, kHeaderItemSize>(
                record + kHeadSize + static_cast<long>(i) * kHeaderItemSize, kHeaderItemSize),
            tzOffset);
    }
    return n;
}

int DecodeExtendedHeaderReplyItems(std::int32_t kind, const unsigned char* records,
                                   std::size_t length, std::int32_t n, std::int32_t tzOffset,
                                   unsigned char* record, long recordSize) {
    if (n < 0 || static_cast<std::size_t>(n) > length / kWireHeaderSize) return kBadBody;
    // For n = 2 the items end at 16 + 2 * 336 = 688, the extensions start at 688 and 928, and the
    // record must have 1168 bytes.
    const long itemsEnd = kHeadSize + static_cast<long>(n) * kExtendedHeaderItemSize;
    if (!Fits(recordSize, itemsEnd + static_cast<long>(n) * kHeaderExtensionSize)) {
        return kRecordTooSmall;
    }
    std::size_t at = 0;
    std::array<unsigned char, kWorkRecordSize> work;
    for (std::int32_t i = 0; i < n; ++i) {
        const unsigned char* wire = records + at;
        long recordLength = 0;
        long decodeLength = 0;
        // The wire length moves the input on, while the decode length tells the item decoder how
        // much it may read. They differ by the gap: 350 bytes on the wire are decoded as 354, and
        // 400 as the 360 the buffer holds.
        if (kind == kKind87) {
            recordLength = WidenKind87(wire, length - at, work);
            decodeLength = recordLength <= static_cast<long>(kGapOffset)
                               ? recordLength
                               : std::min<long>(recordLength + 4, kWorkRecordSize);
            wire = work.data();
        } else {
            recordLength = ExtendedRecordLength(wire, length - at);
            decodeLength = recordLength;
        }
        // Must come before the decoder call, as neither the length nor the work buffer is usable
        // after a failure.
        if (recordLength < 0) return static_cast<int>(recordLength);
        const long extensionOffset = itemsEnd + static_cast<long>(i) * kHeaderExtensionSize;
        const int result = DecodeExtendedHeaderItem(
            wire, decodeLength, record + kHeadSize + static_cast<long>(i) * kExtendedHeaderItemSize,
            record + extensionOffset, static_cast<std::int32_t>(extensionOffset), tzOffset);
        if (result < 0) return result;
        at += static_cast<std::size_t>(recordLength);
    }
    return n;
}

}  // namespace kqoapi
