/*
 * Builds the tick item in two stages: DecodeTickItem zeroes it and writes the fields common to all
 * types, then DecodeValue picks the layout of bytes 24 to 39 by tick type. Those 16 bytes hold a
 * double and two words, four words, or text, so a reader needs the type at offset 4 to interpret
 * them. A type without a case leaves them zero. The record must already have passed
 * ReadTickRecord, since the fixed offsets below 20 are read unchecked.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/tick_item.h"
#include "kqoapi/reply/time_shift.h"

// Decoding a wire tick record into its 40-byte tick item. Every tick of every monitor passes
// here, so it is defined in the header for the reply decoder's loop to inline.
namespace kqoapi {
namespace tick_item_detail {

// None of these types has a case in DecodeValue; one that gains a case there must also leave this
// list, or the case is never reached.
inline bool IsSmartOnly(std::int32_t type) {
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

// For types where a wire size of 0 means no size; the cases that keep a real 0 bypass this.
inline std::int32_t SizeOrMissing(std::int32_t size) {
    return size != 0 ? size : kMissingInt;
}

inline void PutValue(unsigned char* item, double value, std::int32_t size, std::int32_t extra) {
    WriteHostDouble(item + 24, value);
    WriteHostWord(item + 32, size);
    WriteHostWord(item + 36, extra);
}

// Overlays the bytes that PutValue fills with a double.
inline void PutHalves(unsigned char* item, std::int32_t first, std::int32_t second) {
    WriteHostWord(item + 24, first);
    WriteHostWord(item + 28, second);
}

// The market-maker word of an extended bid or ask record.
inline std::int32_t MakerWord(std::int32_t w) {
    const auto bits = static_cast<std::uint32_t>(w);
    // Bits 5 to 14 give the low ten bits and bit 26 the eleventh, so the result is 0 to 2047:
    // 0x04000060 gives 3 + 0x400 = 1027.
    return static_cast<std::int32_t>(((bits >> 5) & 0x3FF) +
                                     ((bits & (1u << 26)) != 0 ? 0x400 : 0));
}

inline void DecodeText(const TickRecord& r, std::int32_t size, unsigned char* item) {
    item[24] = static_cast<unsigned char>(r.bytes[15] + '0');
    // A basic record gives 20 - 24 = -4, clamped to 0. The cap of 10 ends the text at byte 34, so
    // byte 35 keeps its zero from the initial fill and terminates it.
    const int present = std::clamp(r.length - kExtendedTickHeadSize, 0, 10);
    if (r.extended) std::memcpy(item + 25, r.bytes + kExtendedTickHeadSize, present);
    WriteHostWord(item + 36, size);
}

// The value, size and extra word by tick type. The price is converted only for the types that
// carry one.
inline void DecodeValue(const TickRecord& r, std::int32_t type, unsigned char* item) {
    const std::int32_t size = ReadNetworkWord(r.bytes + 8);
    const auto price = [&r] { return CleanFloat(IbmToSingle(r.bytes + 4)); };
    switch (type) {
        case 1: {
            // The word at 32 needs three extra words (24 + 12 = 36 bytes). The extended test comes
            // first because a basic record ends before byte 21.
            const bool extra = r.extended && r.bytes[21] > 2 && r.HasSmartFields() && r.HasWord(32);
            return PutValue(item, price(), SizeOrMissing(size), extra ? r.Word(32) : kMissingInt);
        }
        case 2:
        case 3:
        case 4:
        case 5:
        case 11:
        case 12:
        case 35:
        case 39:
        case 50:
        case 153:
            return PutValue(item, price(), SizeOrMissing(size), 0);
        case 6:
        case 125:
        case 154:
            return PutValue(item, price(), kMissingInt, 0);
        case 7:
            return PutHalves(item, size, 0);
        case 9:
        case 10:
        case 45:
        case 51:
        case 52:
        case 111:
        case 112:
        case 114:
        case 115:
        case 116:
        case 117:
        case 123:
        case 124:
        case 150:
        case 151:
        case 152:
        case 159:
            return PutValue(item, price(), 0, 0);
        case 29:
        case 30: {
            const bool extra = r.extended && r.HasWord(24);
            // Replaces the sequence number stored at offset 8, which is why DecodeTickItem writes
            // that before calling here. A basic record keeps its sequence.
            if (extra) WriteHostWord(item + 8, r.Word(24));
            return PutValue(item, price(), SizeOrMissing(size),
                            extra ? MakerWord(r.Word(24)) : kMissingInt);
        }
        case 48:
        case 118:
            // Bits 3 and 2 of byte 12 become separate 0 or 1 words: 0x08 gives 1 and 0.
            PutHalves(item, (r.bytes[12] >> 3) & 1, (r.bytes[12] >> 2) & 1);
            // Copied without the byte swap that Word() makes, so the length check it would do is
            // repeated here.
            WriteHostWord(item + 32, r.HasWord(24) ? ReadHostWord(r.bytes + 24) : 0);
            WriteHostWord(item + 36, r.HasWord(28) ? ReadHostWord(r.bytes + 28) : 0);
            return;
        case 90:
        case 113:
        case 119:
        case 120:
        case 121:
        case 158:
            // Unlike SizeOrMissing, a size of 0 stays 0 and only a negative one is missing.
            return PutValue(item, price(), size < 0 ? kMissingInt : size, 0);
        case 94:
            return PutValue(item, DecimalRound(IbmToSingle(r.bytes + 4)), SizeOrMissing(size),
                            r.Word(28));
        case 1001:
            return DecodeText(r, size, item);
        case 1002:
            // The word at 16 goes in unshifted here, while item offset 16 carries it shifted.
            PutHalves(item, ReadNetworkWord(r.bytes + 16), size);
            WriteHostWord(item + 32, r.bytes[15]);
            return;
        default:
            return;
    }
}

}  // namespace tick_item_detail

// Writes the 40-byte tick item of the record with the given sequence number.
inline void DecodeTickItem(const TickRecord& record, std::uint8_t sequence, std::int32_t tzOffset,
                           unsigned char* item) {
    // Must come first: the cases below rely on zeros in the bytes they don't write.
    std::fill(item, item + kTickItemSize, 0);
    const std::int32_t type = record.Type();
    WriteHostWord(item, ReadNetworkWord(record.bytes) & ~kExtendedTickBit);
    WriteHostWord(item + 4, type);
    item[8] = sequence;
    WriteHostWord(item + 16, ShiftTimeOfDay(ReadNetworkWord(record.bytes + 16), tzOffset));
    if (!tick_item_detail::IsSmartOnly(type)) tick_item_detail::DecodeValue(record, type, item);
}

}  // namespace kqoapi
