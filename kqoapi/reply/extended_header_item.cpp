/*
 * Turns a versioned header record from network order into a fixed-size item and, from version 2
 * on, an extension, both filled by byte offset in host order. A caller gets the record's length
 * from ExtendedRecordLength and passes it to DecodeExtendedHeaderItem, which checks it against the
 * version and picks one of two layouts. Both layouts first decode the leading header part into a
 * temporary item and copy its fields over, since the price scale used afterwards comes from there.
 * In later versions a word of presence bits then decides which values are blanked or moved to the
 * extension.
 */
#include "kqoapi/reply/extended_header_item.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/header_item.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/time_shift.h"

namespace kqoapi {
namespace {

constexpr int kBadRecord = -1917;

// A version above 14 is decoded as 14, so the fields it adds are ignored; zero and negative
// versions count as below 2.
int EffectiveVersion(const unsigned char* wire) {
    return std::min(ReadNetworkWord(wire + 4), kHighestExtendedVersion);
}

// The last byte each version's fields reach, so that a record claiming a version is never
// read past its own length.
long MinimumLength(int version) {
    // Indexed by version; the entries for 0 and 1 only fill the table. Version 14 reads a float at
    // 352, hence 356.
    static constexpr std::array<long, kHighestExtendedVersion + 1> kLengths = {
        256, 256, 304, 308, 312, 312, 316, 316, 316, 316, 320, 335, 335, 337, 356};
    return version < 2 ? 256 : kLengths[version];
}

double Get(const unsigned char* p, int offset) {
    return ReadHostDouble(p + offset);
}
void Put(unsigned char* p, int offset, double value) {
    WriteHostDouble(p + offset, value);
}
std::int32_t GetWord(const unsigned char* p, int offset) {
    return ReadHostWord(p + offset);
}
void PutWord(unsigned char* p, int offset, std::int32_t value) {
    WriteHostWord(p + offset, value);
}

// Counts of a security that hasn't traded mean nothing: 0 becomes missing there.
std::int32_t CountOrMissing(std::int32_t count, double last) {
    return count == 0 && last == kMissingDouble ? kMissingInt : count;
}

std::array<unsigned char, kHeaderItemSize> DecodeHeaderPart(const unsigned char* wire,
                                                            bool allPricesTaken,
                                                            std::int32_t tzOffset) {
    std::array<unsigned char, kWireHeaderSize> copy;
    std::memcpy(copy.data(), wire, copy.size());
    // The header part's trade date is the word at 208; the record's own trade date is at 252.
    std::swap_ranges(copy.begin() + 208, copy.begin() + 212, copy.begin() + 252);
    if (allPricesTaken) {
        copy[76] = copy[136] = copy[144] = 64;
        copy[132] = 192;
    }
    std::array<unsigned char, kHeaderItemSize> header;
    DecodeHeaderItem(copy, header, tzOffset);
    return header;
}

// The fields both layouts share, taken from the header part.
void FillFromHeader(const unsigned char* h, unsigned char* x) {
    PutWord(x, 0, GetWord(h, 0));
    // Pairs of item offset and header offset. These prices go to the second slot of each pair of
    // doubles, such as 16 of 8 and 16; the first slots are left to the two layout functions.
    static constexpr std::array<std::pair<int, int>, 8> kHeaderPrices = {
        {{16, 8}, {32, 16}, {48, 24}, {64, 32}, {88, 48}, {104, 56}, {120, 64}, {136, 72}}};
    for (const auto& [to, from] : kHeaderPrices) Put(x, to, Get(h, from));
    Put(x, 72, Get(h, 40));
    Put(x, 144, Get(h, 80));
    Put(x, 152, Get(h, 88));
    Put(x, 160, Get(h, 96));
    Put(x, 168, Get(h, 104));
    Put(x, 176, Get(h, 112));
    PutWord(x, 184, GetWord(h, 120));
    PutWord(x, 188, GetWord(h, 124));
    PutWord(x, 192, GetWord(h, 128));
    PutWord(x, 200, GetWord(h, 132));
    PutWord(x, 208, GetWord(h, 136));
    for (int offset = 212; offset <= 220; offset += 4) PutWord(x, offset, kMissingInt);
    PutWord(x, 224, 1);
    PutWord(x, 228, GetWord(h, 160));
    // The same count is stored untouched at 228; only this copy becomes missing when the price at
    // header offset 32 is missing.
    PutWord(x, 236, CountOrMissing(GetWord(h, 160), Get(h, 32)));
    PutWord(x, 244, CountOrMissing(GetWord(h, 164), Get(h, 32)));
    for (int i = 0; i < 4; ++i) PutWord(x, 248 + 4 * i, GetWord(h, 168 + 4 * i));
    std::memcpy(x + 264, h + 184, 32);
    PutWord(x, 296, GetWord(h, 216));
}

void FillRecordFields(const unsigned char* w, unsigned char* x, int dateOffset, int volumeOffset,
                      int wordsOffset, std::int32_t tzOffset) {
    PutWord(x, 196, ReadNetworkWord(w + 200));
    PutWord(x, 204, ReadNetworkWord(w + 204));
    // Reads the price at item offset 56, so the caller must have filled the first price slots
    // before calling.
    PutWord(x, 232, CountOrMissing(ReadNetworkWord(w + volumeOffset), Get(x, 56)));
    PutWord(x, 240, CountOrMissing(ReadNetworkWord(w + volumeOffset + 4), Get(x, 56)));
    std::int32_t tradeDate = ReadNetworkWord(w + dateOffset);
    std::int32_t timeB = ReadNetworkWord(w + 108);
    // The time word at 108 goes in along with the date, but only the resulting date is stored.
    ShiftDateTime(tradeDate, timeB, tzOffset);
    PutWord(x, 300, tradeDate);
    for (int i = 0; i < 4; ++i) PutWord(x, 316 + 4 * i, ReadNetworkWord(w + wordsOffset + 4 * i));
}

void DecodeVersionOneItem(const unsigned char* w, unsigned char* x, std::int32_t tzOffset) {
    const auto header = DecodeHeaderPart(w, false, tzOffset);
    FillFromHeader(header.data(), x);
    // The scale was put at 176 by FillFromHeader, so that call has to come first.
    const double scale = Get(x, 176);
    // Pairs of item offset and wire offset: here the first slots get the record's own prices
    // instead of copies of the header's.
    static constexpr std::array<std::pair<int, int>, 6> kRecordPrices = {
        {{8, 160}, {24, 164}, {40, 168}, {56, 172}, {80, 176}, {96, 180}}};
    for (const auto& [to, from] : kRecordPrices) Put(x, to, WirePrice(w, from, scale));
    Put(x, 112, CleanFloat(ReadNetworkFloat(w + 184)));
    Put(x, 128, CleanFloat(ReadNetworkFloat(w + 188)));
    FillRecordFields(w, x, 252, 192, 212, tzOffset);
}

// Each of the three low bits keeps one group of values when set. Presence 5 keeps the groups of
// bits 1 and 4 and blanks 200, 88 and 120 for the unset bit 2.
void ClearPresence(unsigned char* x, std::uint32_t presence) {
    if ((presence & 1) == 0) {
        for (const int offset : {16, 32, 48, 64}) Put(x, offset, kMissingDouble);
    }
    if ((presence & 2) == 0) {
        PutWord(x, 200, kMissingInt);
        Put(x, 88, kMissingDouble);
        Put(x, 120, kMissingDouble);
    }
    if ((presence & 4) == 0) {
        PutWord(x, 208, kMissingInt);
        Put(x, 104, kMissingDouble);
        Put(x, 136, kMissingDouble);
    }
}

// Each version adds its fields to those of the versions below it.
void FillExtension(const unsigned char* w, int version, std::uint32_t presence, unsigned char* x,
                   unsigned char* e) {
    const double scale = Get(x, 176);
    const bool priced = (presence & 1) != 0;
    std::fill(e, e + kHeaderExtensionSize, 0);
    PutWord(e, 0, version);
    // Zero could pass for a real value in these doubles, so they start as missing. Only 232 can be
    // overwritten below, for version 14.
    for (const int offset : {16, 32, 48, 64, 232}) Put(e, offset, kMissingDouble);
    e[200] = w[214];
    // The tests are independent, not a chain: a version 8 record skips the blocks above 8 and runs
    // each one from 8 down.
    if (version >= 14) {
        Put(e, 224, ReadNetworkDouble(w + 344));
        Put(e, 232, CleanFloat(ReadNetworkFloat(w + 352)));
    }
    if (version >= 13) {
        e[220] = w[335];
        e[221] = w[336];
    }
    if (version >= 11) std::memcpy(e + 216, w + 332, 3);
    if (version >= 10) Put(e, 208, WirePrice(w, 316, scale));
    if (version >= 9) PutWord(e, 196, (presence & 0x100) != 0 ? 1 : 0);
    if (version >= 8) {
        const std::int16_t first = ReadNetworkShort(w + 232);
        const std::int16_t second = ReadNetworkShort(w + 234);
        std::memcpy(e + 192, &first, 2);
        std::memcpy(e + 194, &second, 2);
    }
    if (version >= 7) {
        const double rounded = DecimalRound(ReadNetworkFloat(w + 240));
        Put(e, 176, rounded);
        // The first of the two doubles keeps the value as received; the second holds it only if
        // presence bit 1 is set. Versions 6 and 4 do the same with their prices.
        Put(e, 184, priced ? rounded : kMissingDouble);
    }
    if (version >= 6) {
        const double price = WirePrice(w, 312, scale);
        Put(e, 160, price);
        Put(e, 168, priced ? price : kMissingDouble);
    }
    if (version >= 5) PutWord(e, 152, (presence & 0x80) != 0 ? 1 : 0);
    if (version >= 4) {
        const double price = WirePrice(w, 308, scale);
        Put(e, 136, price);
        Put(e, 144, priced ? price : kMissingDouble);
    }
    if (version >= 3) {
        const double price = WirePrice(w, 304, scale);
        Put(e, 80, price);
        Put(e, 88, price);
        // Bit 0x20 wins when both are set, so 0x60 gives 3.
        PutWord(e, 128, (presence & 0x20) != 0 ? 3 : (presence & 0x40) != 0 ? 5 : 0);
        for (int i = 0; i < 4; ++i) {
            const bool moved = (presence & 8) != 0;
            // With presence bit 8 the doubles at item offsets 80, 88, 96 and 104 move to 96
            // through 120 of the extension, leaving missing values behind. ClearPresence has run
            // by then, so a value it blanked moves as missing.
            Put(e, 96 + 8 * i, moved ? Get(x, 80 + 8 * i) : kMissingDouble);
            if (moved) Put(x, 80 + 8 * i, kMissingDouble);
        }
    }
    // No version test is needed here, as this function runs only for version 2 and later.
    Put(e, 72, CleanFloat(ReadNetworkFloat(w + 300)));
    for (int i = 0; i < 4; ++i) Put(e, 8 + 16 * i, WirePrice(w, 276 + 4 * i, scale));
}

void DecodeLaterVersionItem(const unsigned char* w, int version, unsigned char* x, unsigned char* e,
                            std::int32_t extensionOffset, std::int32_t tzOffset) {
    const auto header = DecodeHeaderPart(w, true, tzOffset);
    FillFromHeader(header.data(), x);
    // Copies each second slot to its first before ClearPresence blanks second slots. In the other
    // order the first slots would lose their values too.
    for (const int offset : {8, 24, 40, 56, 80, 96, 112, 128}) Put(x, offset, Get(x, offset + 8));
    FillRecordFields(w, x, 264, 268, 224, tzOffset);
    const auto presence = static_cast<std::uint32_t>(ReadNetworkWord(w + 260));
    ClearPresence(x, presence);
    // Without an extension the move under presence bit 8 doesn't happen either, so those prices
    // stay in the item.
    if (e == nullptr) return;
    FillExtension(w, version, presence, x, e);
    PutWord(x, 304, extensionOffset);
    PutWord(x, 312, kHeaderExtensionSize);
}

}  // namespace

long ExtendedRecordLength(const unsigned char* wire, std::size_t available) {
    if (available < kWireHeaderSize) return kBadRecord;
    if (EffectiveVersion(wire) < 2) return kWireHeaderSize;
    // The length word must itself be present before it can be read.
    if (available < kExtendedRecordLengthOffset + 4) return kBadRecord;
    const std::int32_t length = ReadNetworkWord(wire + kExtendedRecordLengthOffset);
    // The minimum of 264 takes in the presence word at 260. A negative length fails the first
    // test, before the cast could make it huge.
    if (length < kExtendedRecordLengthOffset + 8 || static_cast<std::size_t>(length) > available) {
        return kBadRecord;
    }
    return length;
}

int DecodeExtendedHeaderItem(const unsigned char* wire, long length, unsigned char* item,
                             unsigned char* extension, std::int32_t extensionOffset,
                             std::int32_t tzOffset) {
    // Comes before the version is read, as the version word lies within this leading part.
    if (length < kWireHeaderSize) return kBadRecord;
    const int version = EffectiveVersion(wire);
    // A record may claim a length too short for its version: version 14 with 320 bytes is refused
    // because it needs 356.
    if (length < MinimumLength(version)) return kBadRecord;
    // Slots not written later stay 0, among them the extension's offset and size when there is no
    // extension.
    std::fill(item, item + kExtendedHeaderItemSize, 0);
    if (version < 2) {
        DecodeVersionOneItem(wire, item, tzOffset);
    } else {
        DecodeLaterVersionItem(wire, version, item, extension, extensionOffset, tzOffset);
    }
    return 0;
}

}  // namespace kqoapi
