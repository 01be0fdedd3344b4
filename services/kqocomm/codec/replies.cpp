#include "services/kqocomm/codec/replies.h"

#include <algorithm>
#include <limits>

#include "services/kqocomm/codec/number_encoding.h"
#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

constexpr size_t kHeaderRecordSize = 256;
// Presence bytes of at least 64 tell the reader the price is there.
constexpr uint8_t kPresent = 0x40;

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<int32_t>::max()));
}

void PutFloat(std::vector<uint8_t>& out, size_t offset, double value) {
    PutU32At(out, offset, IeeeBits(static_cast<float>(value)));
}

}  // namespace

std::vector<uint8_t> HeaderRecord(const QuoteSnapshot& q) {
    std::vector<uint8_t> r(kHeaderRecordSize, 0);
    PutFloat(r, 20, 1.0);  // scale
    if (!q.known) {
        PutU32At(r, 0, static_cast<uint32_t>(kResultUnknownSecurity));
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
    const uint32_t volume = static_cast<uint32_t>(ClampToInt32(q.volume));
    PutU32At(r, 104, static_cast<uint32_t>(q.tradeTime));
    PutU32At(r, 108, static_cast<uint32_t>(q.tradeTime));
    PutU32At(r, 112, volume);
    PutU32At(r, 116, static_cast<uint32_t>(q.tradeTime));
    PutFloat(r, 124, q.previousClose);
    r[128] = kPresent;
    r[136] = kPresent;
    r[144] = kPresent;
    PutU32At(r, 152, static_cast<uint32_t>(q.bidSize));
    PutU32At(r, 156, static_cast<uint32_t>(q.askSize));
    PutU32At(r, 192, volume);
    PutU32At(r, 196, static_cast<uint32_t>(q.tradeSize));
    PutU32At(r, 200, static_cast<uint32_t>(q.bidSize));
    PutU32At(r, 204, static_cast<uint32_t>(q.askSize));
    // Extended readers swap 208 and 252 before decoding: both hold the date.
    PutU32At(r, 208, static_cast<uint32_t>(q.tradeDate));
    PutU32At(r, 252, static_cast<uint32_t>(q.tradeDate));
    return r;
}

std::vector<uint8_t> HeaderReplyBody(std::span<const QuoteSnapshot> quotes) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(quotes.size()));
    for (const QuoteSnapshot& quote : quotes) {
        const std::vector<uint8_t> record = HeaderRecord(quote);
        w.Bytes(record.data(), record.size());
    }
    return body;
}

std::vector<uint8_t> MonitorReplyBody(std::span<const int32_t> monitorIds) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(monitorIds.size()));
    for (int32_t id : monitorIds) w.I32(id);
    w.Zeros(12 * monitorIds.size());
    w.Zeros(4 * monitorIds.size());
    return body;
}

void AppendTickRecord(std::vector<uint8_t>& body, const WireTick& tick) {
    WireWriter w(body);
    w.I32(tick.monitorId);
    if (tick.type == kTickVolume)
        w.U32(0);
    else
        w.IbmFloat(tick.price);
    w.I32(tick.size);
    w.U16(0);
    w.U8(tick.type);
    w.U8(0);
    w.I32(tick.timeOfDay);
}

std::vector<uint8_t> HistoryReplyBody(std::span<const HistorySecurity> securities,
                                      int32_t fieldCount) {
    size_t total = 0;
    for (const HistorySecurity& security : securities)
        for (const auto& run : security.fields) total += run.size();
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(total));
    w.U32(0);  // uncompressed
    w.U32(static_cast<uint32_t>(securities.size()));
    w.I32(fieldCount);
    w.U32(0);  // field mask: every value is a double
    for (const HistorySecurity& security : securities) w.I32(security.status);
    for (const HistorySecurity& security : securities)
        for (int32_t f = 0; f < fieldCount; ++f)
            w.U32(f < static_cast<int32_t>(security.fields.size())
                      ? static_cast<uint32_t>(security.fields[f].size())
                      : 0);
    for (const HistorySecurity& security : securities)
        for (const auto& run : security.fields)
            for (const DatedValue& point : run) w.I32(point.date);
    for (const HistorySecurity& security : securities)
        for (const auto& run : security.fields)
            for (const DatedValue& point : run) w.IeeeDouble(point.value);
    return body;
}

namespace {

constexpr int32_t kFieldTime = 67;
constexpr int32_t kFieldOpen = 45;
constexpr int32_t kFieldHigh = 9;
constexpr int32_t kFieldLow = 10;
constexpr int32_t kFieldClose = 14;
constexpr int32_t kFieldVolume = 7;
constexpr uint32_t kTradeEventWord = 4u << 28;

int32_t TimeOfDay(int32_t time, int32_t utcOffsetSeconds) {
    const int64_t local = static_cast<int64_t>(time) + utcOffsetSeconds;
    return static_cast<int32_t>(((local % 86400) + 86400) % 86400);
}

}  // namespace

std::vector<uint8_t> TimeSeriesReplyBody(const QuoteSnapshot& quote,
                                         std::span<const IntradayBar> bars, uint32_t flags,
                                         int32_t utcOffsetSeconds) {
    const bool compact = (flags & kCompactTicksFlag) != 0;
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(bars.size() * (compact ? 6 : 1)));
    w.U32(0);
    w.U32(0);
    const std::vector<uint8_t> record = HeaderRecord(quote);
    w.Bytes(record.data(), record.size());
    w.U32(0);
    w.U32(0);
    w.U32(0);  // uncompressed
    w.U32(flags);
    for (const IntradayBar& bar : bars) {
        if (!compact) {
            w.I32(TimeOfDay(bar.time, utcOffsetSeconds));
            w.IeeeFloat(static_cast<float>(bar.close));
            w.U32(kTradeEventWord);
            w.I32(ClampToInt32(bar.volume));
            continue;
        }
        w.I32(kFieldTime);
        w.I32(bar.time);
        const std::pair<int32_t, double> prices[] = {{kFieldOpen, bar.open},
                                                     {kFieldHigh, bar.high},
                                                     {kFieldLow, bar.low},
                                                     {kFieldClose, bar.close}};
        for (const auto& [field, value] : prices) {
            w.I32(field);
            w.IeeeFloat(static_cast<float>(value));
        }
        w.I32(kFieldVolume);
        w.I32(ClampToInt32(bar.volume));
    }
    return body;
}

MsgHeader ReplyHeader(int32_t requestId, int32_t kind, int32_t status) {
    MsgHeader header;
    header.type = kTypeReply;
    header.requestId = requestId;
    header.serviceCode = kind;
    header.identity[0] = status;
    return header;
}

}  // namespace kqocomm
