/*
 * Translates one wire header record into the host-order item that callers read, replacing absent
 * values by the missing markers. DecodeHeaderItem clears the item, reads the result word and the
 * price scale, and goes on to the fields only when the result is not negative. Flag bytes in the
 * record decide whether some of the prices exist, others are judged by their value, and nearly
 * every price is multiplied by the record's scale on its way.
 */
#include "kqoapi/reply/header_item.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/time_shift.h"
#include "kqoapi/trace/dump_area.h"

namespace kqoapi {
namespace {

// A flag byte of 64 or more has at least one of its two top bits set, so 0x40 and 0x80 both pass
// while 0x3F does not.
constexpr unsigned kTakenFrom = 64;

// The marker is compared for equality, here and by whoever reads the item, so it must not be
// multiplied.
double Scaled(double cleaned, double scale) {
    return cleaned == kMissingDouble ? cleaned : cleaned * scale;
}

// Bid, ask and the two further prices count only when they carry a value.
double QuotedPrice(const unsigned char* w, int offset, double scale) {
    // Zero counts as absent here, whereas WirePrice lets a zero price through as zero.
    const double cleaned = CleanFloat(ReadNetworkFloat(w + offset));
    return cleaned == 0.0 || cleaned == kMissingDouble ? kMissingDouble : cleaned * scale;
}

std::int32_t OrMissing(std::int32_t value) {
    return value != 0 ? value : kMissingInt;
}

}  // namespace

double WirePrice(const unsigned char* record, int offset, double scale) {
    return Scaled(CleanFloat(ReadNetworkFloat(record + offset)), scale);
}

std::int32_t DecodeHeaderItem(std::span<const unsigned char, kWireHeaderSize> wire,
                              std::span<unsigned char, kHeaderItemSize> item,
                              std::int32_t tzOffset) {
    const unsigned char* w = wire.data();
    unsigned char* out = item.data();
    std::fill(item.begin(), item.end(), 0);
    DumpArea(0x4000, w, kWireHeaderSize);

    const std::int32_t result = ReadNetworkWord(w);
    double scale = CleanFloat(ReadNetworkFloat(w + 20));
    // A record without a scale keeps its prices unchanged instead of having them multiplied to
    // zero.
    if (scale == 0.0) scale = 1.0;
    WriteHostWord(out, result);
    WriteHostDouble(out + 112, scale);
    // A failed record has only its result and scale set; its other bytes stay zero and do not get
    // the missing markers.
    if (result < 0) return result;

    const bool traded = w[76] >= kTakenFrom;
    WriteHostDouble(out + 8, traded ? WirePrice(w, 60, scale) : kMissingDouble);
    WriteHostDouble(out + 16, (w[136] & 0x40) != 0 ? WirePrice(w, 64, scale) : kMissingDouble);
    WriteHostDouble(out + 24, (w[144] & 0x40) != 0 ? WirePrice(w, 68, scale) : kMissingDouble);
    const double last = traded ? WirePrice(w, 72, scale) : kMissingDouble;
    WriteHostDouble(out + 32, last);
    // This needs bit 0x80 itself: with w[76] = 0x40 the last price is written at 32 but 40 is
    // marked missing, with 0x80 both carry it.
    WriteHostDouble(out + 40, (w[76] & 0x80) != 0 ? last : kMissingDouble);
    WriteHostDouble(out + 48, QuotedPrice(w, 80, scale));
    WriteHostDouble(out + 56, QuotedPrice(w, 84, scale));
    WriteHostDouble(out + 64, QuotedPrice(w, 88, scale));
    WriteHostDouble(out + 72, QuotedPrice(w, 92, scale));
    WriteHostDouble(out + 80, QuotedPrice(w, 88, scale));
    WriteHostDouble(out + 88, QuotedPrice(w, 92, scale));
    const std::int32_t volume = ReadNetworkWord(w + 112);
    WriteHostDouble(out + 96, volume != 0 ? static_cast<double>(volume) : kMissingDouble);
    WriteHostDouble(out + 104, w[128] >= kTakenFrom ? WirePrice(w, 124, scale) : kMissingDouble);

    std::int32_t lastTime = traded ? ReadNetworkWord(w + 116) : kMissingInt;
    WriteHostWord(out + 124, traded ? w[77] : kMissingInt);
    WriteHostWord(out + 128, traded ? ((w[78] & 3) != 0 ? -1 : 0) : kMissingInt);
    WriteHostWord(out + 132, OrMissing(ReadNetworkWord(w + 152)));
    WriteHostWord(out + 136, OrMissing(ReadNetworkWord(w + 156)));
    for (int offset = 140; offset <= 152; offset += 4) WriteHostWord(out + offset, kMissingInt);
    WriteHostWord(out + 156, 1);
    WriteHostWord(out + 160, ReadNetworkWord(w + 96));
    WriteHostWord(out + 164, ReadNetworkWord(w + 100));
    WriteHostWord(out + 168, ShiftTimeOfDay(ReadNetworkWord(w + 104), tzOffset));
    WriteHostWord(out + 172, ShiftTimeOfDay(ReadNetworkWord(w + 108), tzOffset));
    WriteHostWord(out + 176, ReadNetworkWord(w + 244));
    WriteHostWord(out + 180, ReadNetworkWord(w + 24));
    // The 32 bytes fill 184 to 215, right up to the trade date at 216, and no terminator is added.
    std::memcpy(out + 184, w + 28, 32);
    std::int32_t tradeDate = ReadNetworkWord(w + 252);
    // Date and time move together, as a shift across midnight changes the date as well. Both are
    // written only after this call for that reason.
    ShiftDateTime(tradeDate, lastTime, tzOffset);
    WriteHostWord(out + 120, lastTime);
    WriteHostWord(out + 216, tradeDate);
    return result;
}

}  // namespace kqoapi
