/*
 * Turns one raw tick record into a fixed-size item in host order. ReadTickRecord must succeed
 * first, since it sets the length and extended flag that the later steps rely on. DecodeTickItem
 * then clears the item, writes the words common to all types and lets DecodeValue fill mainly
 * bytes 24 to 39 by type. Smart-only types, and those DecodeValue has no branch for, keep zeros
 * there.
 */
#include "kqoapi/reply/tick_item.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/time_shift.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kExtendedTypeMark = 155;

bool IsSmartOnly(std::int32_t type) {
    switch (type) {
        case 127:
        case 131:
        case 133:
        case 136:
        case 146:
        case 147:
        case 148:
        case 157:
            return true;
        default:
            return false;
    }
}

bool IsOneOf(std::int32_t type, std::initializer_list<std::int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::int32_t SizeOrMissing(std::int32_t size) {
    return size != 0 ? size : kMissingInt;
}

struct TickValues {
    double price;
    std::int32_t size;
};

void PutValue(unsigned char* item, double value, std::int32_t size, std::int32_t extra) {
    WriteHostDouble(item + 24, value);
    WriteHostWord(item + 32, size);
    WriteHostWord(item + 36, extra);
}

// Uses the same 8 bytes as PutValue's double, so an item holds either a price or these two words.
void PutHalves(unsigned char* item, std::int32_t first, std::int32_t second) {
    WriteHostWord(item + 24, first);
    WriteHostWord(item + 28, second);
}

// The market-maker word of an extended bid or ask record.
std::int32_t MakerWord(std::int32_t w) {
    // Bits 5 to 14 give the low ten bits and bit 26 adds 1024: 0x04000060 gives 3 + 1024 = 1027.
    const auto bits = static_cast<std::uint32_t>(w);
    return static_cast<std::int32_t>(((bits >> 5) & 0x3FF) +
                                     ((bits & (1u << 26)) != 0 ? 0x400 : 0));
}

void DecodeText(const TickRecord& r, std::int32_t size, unsigned char* item) {
    item[24] = static_cast<unsigned char>(r.bytes[15] + '0');
    // At most ten bytes follow the leading digit, so they end at byte 34, and byte 35 stays the
    // NUL left by the cleared item, ahead of the size at 36.
    const int present = std::clamp(r.length - kExtendedTickHeadSize, 0, 10);
    if (r.extended) std::memcpy(item + 25, r.bytes + kExtendedTickHeadSize, present);
    WriteHostWord(item + 36, size);
}

void DecodeValue(const TickRecord& r, std::int32_t type, const TickValues& v, unsigned char* item) {
    const double price = v.price;
    if (type == 1) {
        // Byte 21 counts the words behind an extended head, so the extended flag is tested first;
        // a basic record has no such count.
        const bool extra = r.extended && r.bytes[21] > 2 && r.HasSmartFields() && r.HasWord(32);
        return PutValue(item, price, SizeOrMissing(v.size), extra ? r.Word(32) : kMissingInt);
    }
    if (IsOneOf(type, {2, 3, 4, 5, 11, 12, 35, 39, 50, 153})) {
        return PutValue(item, price, SizeOrMissing(v.size), 0);
    }
    if (IsOneOf(type, {6, 125, 154})) return PutValue(item, price, kMissingInt, 0);
    if (type == 7) return PutHalves(item, v.size, 0);
    if (IsOneOf(type,
                {9, 10, 45, 51, 52, 111, 112, 114, 115, 116, 117, 123, 124, 150, 151, 152, 159})) {
        return PutValue(item, price, 0, 0);
    }
    if (type == 29 || type == 30) {
        const bool extra = r.extended && r.HasWord(24);
        // Covers the sequence byte that DecodeTickItem put at 8, so this word survives only
        // because the sequence is written before DecodeValue runs.
        if (extra) WriteHostWord(item + 8, r.Word(24));
        return PutValue(item, price, SizeOrMissing(v.size),
                        extra ? MakerWord(r.Word(24)) : kMissingInt);
    }
    if (type == 48 || type == 118) {
        // Bits 3 and 2 of byte 12 become separate words of 0 or 1: 0x08 gives 1 and 0. The two
        // words after them keep their wire byte order, unlike those read through Word.
        PutHalves(item, (r.bytes[12] >> 3) & 1, (r.bytes[12] >> 2) & 1);
        WriteHostWord(item + 32, r.HasWord(24) ? ReadHostWord(r.bytes + 24) : 0);
        WriteHostWord(item + 36, r.HasWord(28) ? ReadHostWord(r.bytes + 28) : 0);
        return;
    }
    if (IsOneOf(type, {90, 113, 119, 120, 121, 158})) {
        // Unlike in SizeOrMissing, zero is a real size here and only negative sizes count as
        // missing.
        return PutValue(item, price, v.size < 0 ? kMissingInt : v.size, 0);
    }
    if (type == 94) {
        return PutValue(item, DecimalRound(IbmToSingle(r.bytes + 4)), SizeOrMissing(v.size),
                        r.Word(28));
    }
    if (type == 1001) return DecodeText(r, v.size, item);
    if (type == 1002) {
        PutHalves(item, ReadNetworkWord(r.bytes + 16), v.size);
        WriteHostWord(item + 32, r.bytes[15]);
    }
}

}  // namespace

std::int32_t TickRecord::Type() const {
    // Types too large for the byte at 14 come through the mark 155: bytes 12 to 14 of 03 E9 9B
    // give 1001.
    return bytes[14] == kExtendedTypeMark ? ReadNetworkShort(bytes + 12) : bytes[14];
}

std::int32_t TickRecord::Word(int offset) const {
    return HasWord(offset) ? ReadNetworkWord(bytes + offset) : 0;
}

bool ReadTickRecord(const unsigned char* data, std::size_t available, TickRecord& record) {
    if (available < kBasicTickRecordSize) return false;
    record.bytes = data;
    record.extended = (ReadNetworkWord(data) & kExtendedTickBit) != 0;
    if (!record.extended) {
        record.length = kBasicTickRecordSize;
        return true;
    }
    if (available < kExtendedTickHeadSize) return false;
    // Byte 21 may be read only after the head check above; a value of 3 adds 12 bytes to the
    // record.
    record.length = kExtendedTickHeadSize + 4 * data[21];
    return static_cast<std::size_t>(record.length) <= available;
}

void DecodeTickItem(const TickRecord& record, std::uint8_t sequence, std::int32_t tzOffset,
                    unsigned char* item) {
    std::fill(item, item + kTickItemSize, 0);
    const std::int32_t type = record.Type();
    WriteHostWord(item, ReadNetworkWord(record.bytes) & ~kExtendedTickBit);
    WriteHostWord(item + 4, type);
    item[8] = sequence;
    WriteHostWord(item + 16, ShiftTimeOfDay(ReadNetworkWord(record.bytes + 16), tzOffset));
    if (IsSmartOnly(type)) return;
    const TickValues values{CleanFloat(IbmToSingle(record.bytes + 4)),
                            ReadNetworkWord(record.bytes + 8)};
    DecodeValue(record, type, values, item);
}

}  // namespace kqoapi
