#include "services/kqocomm/codec/header_record.h"

#include <algorithm>

#include "services/kqocomm/codec/number_encoding.h"
#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

// Presence bytes of at least 64 tell the reader the price is there.
constexpr uint8_t kPresent = 0x40;
constexpr int32_t kExtendedVersion = 2;
// Presence word of later records: bit 0 prices, bit 1 the bid side, bit 2 the ask side.
constexpr uint32_t kAllPresent = 0x7;

void PutFloat(std::vector<uint8_t>& out, size_t offset, double value) {
    PutU32At(out, offset, IeeeBits(static_cast<float>(value)));
}

void PutWord(std::vector<uint8_t>& out, size_t offset, int64_t value) {
    PutU32At(out, offset, static_cast<uint32_t>(value));
}

}  // namespace

std::vector<uint8_t> HeaderRecord(const QuoteSnapshot& q) {
    std::vector<uint8_t> r(kHeaderRecordSize, 0);
    PutFloat(r, 20, 1.0);  // scale
    if (!q.known) {
        PutWord(r, 0, kResultUnknownSecurity);
        return r;
    }
    std::copy_n(q.name.begin(), std::min<size_t>(q.name.size(), 31), r.begin() + 28);
    // The first price block is what plain header readers take; extended
    // readers pair it with the second block at 160.
    const double prices[] = {q.open, q.high, q.low, q.last};
    for (int i = 0; i < 4; ++i) {
        PutFloat(r, 60 + 4 * i, prices[i]);
        PutFloat(r, 160 + 4 * i, prices[i]);
    }
    r[76] = kPresent;
    PutFloat(r, 80, q.bid);
    PutFloat(r, 84, q.ask);
    PutFloat(r, 176, q.bid);
    PutFloat(r, 180, q.ask);
    const int32_t volume = SaturatedCount(q.volume);
    PutWord(r, 104, q.tradeTime);
    PutWord(r, 108, q.tradeTime);
    PutWord(r, 112, volume);
    PutWord(r, 116, q.tradeTime);
    PutFloat(r, 124, q.previousClose);
    r[128] = kPresent;
    r[136] = kPresent;
    r[144] = kPresent;
    PutWord(r, 152, q.bidSize);
    PutWord(r, 156, q.askSize);
    PutWord(r, 192, volume);
    PutWord(r, 196, q.tradeSize);
    PutWord(r, 200, q.bidSize);
    PutWord(r, 204, q.askSize);
    // Extended readers swap 208 and 252 before decoding: both hold the date.
    PutWord(r, 208, q.tradeDate);
    PutWord(r, 252, q.tradeDate);
    return r;
}

std::vector<uint8_t> ExtendedHeaderRecord(const QuoteSnapshot& q) {
    std::vector<uint8_t> r = HeaderRecord(q);
    r.resize(kExtendedRecordSize, 0);
    PutWord(r, 4, kExtendedVersion);
    PutWord(r, 256, kExtendedRecordSize);
    if (!q.known) return r;
    PutWord(r, 260, kAllPresent);
    PutWord(r, 264, q.tradeDate);
    PutWord(r, 268, SaturatedCount(q.volume));
    PutWord(r, 272, q.tradeSize);
    const double prices[] = {q.open, q.high, q.low, q.last};
    for (int i = 0; i < 4; ++i) PutFloat(r, 276 + 4 * i, prices[i]);
    return r;
}

}  // namespace kqocomm
