/*
 * Turns a time-series or raw-tick message into a header item followed by 40-byte ticks in the
 * caller's record. Both entry points check the sizes, fill the header item, set the cc key, expand
 * the ticks through DecodeTicks and shift their times in place. The count is stored last, so a
 * negative return leaves it unset here, though items may already be written. A message without
 * ticks is no error: it returns its kind with no count set.
 */
#include "kqoapi/reply/time_series_reply.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "kqoapi/lzw/cde.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/header_item.h"
#include "kqoapi/reply/intraday_ticks.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/reply/time_shift.h"

namespace kqoapi {
namespace {

constexpr long kTicksAt = 240;
constexpr long kTickItemBytes = 40;
// The wire header and what follows it in a time-series body; its last two words, at 264 and 268,
// are the compression and the flags.
constexpr long kHeaderArea = 272;
constexpr std::uint32_t kCompactTicks = 0x2;
constexpr std::uint32_t kTimesShifted = 0x100;
constexpr int kLzwBits = 12;

// Carries DecodeTicks' state through the codec's untyped callback pointer. It owns nothing and
// lives only for that one call.
struct TickSink {
    IntradayTickDecoder* decoder;
    unsigned char* items;
    long recordSize;
    int maxItems;
    int produced;
};

int TakeTick(const unsigned char* wire, void* userData) {
    auto& sink = *static_cast<TickSink*>(userData);
    // Checked before decoding, so surplus records are skipped and nothing is written past the last
    // slot.
    if (sink.produced >= sink.maxItems) return 0;
    bool produced = false;
    sink.decoder->Decode(wire, static_cast<std::size_t>(sink.recordSize),
                         sink.items + kTickItemBytes * sink.produced, produced);
    // A wire record that yields no tick doesn't advance the slot, so the next one overwrites it
    // and the items stay contiguous.
    if (produced) ++sink.produced;
    return 0;
}

// With the cc strings on, the ticks of full records get their texts under the key of the
// series' header record.
bool TakeCcKey(const unsigned char* headerRecord, std::uint32_t flags) {
    if (!GetTickFeatures().ccStrings || (flags & kCompactTicks) != 0) return false;
    // Shared state that outlives this call, so it has to be set before the series' ticks are
    // decoded.
    GetCcState().currentKey =
        CcKey{ReadNetworkWord(headerRecord + 8), ReadNetworkWord(headerRecord + 12),
              ReadNetworkWord(headerRecord + 16)};
    return true;
}

// Returns the number of ticks written, or -1997 for an unknown compression or a failed
// decompression.
int DecodeTicks(const unsigned char* data, long dataLength, std::int32_t compression,
                std::uint32_t flags, bool ccStrings, unsigned char* items, int maxItems) {
    const bool compact = (flags & kCompactTicks) != 0;
    IntradayTickDecoder decoder(compact, ccStrings);
    // A negative length is raised to 0 first, as the cast to size_t would turn it into a huge one.
    if (compression == 0)
        return decoder.DecodeAll(data, static_cast<std::size_t>(std::max(dataLength, 0L)), items,
                                 maxItems);
    if (compression != 1) return -1997;
    // The codec hands over records of this size, so it must match the form the decoder was built
    // for.
    const long recordSize = compact ? kCompactTickSize : kIntradayTickSize;
    const std::unique_ptr<cde> codec = cde_create(kCdeDecompress, kLzwBits, 0);
    if (codec == nullptr || dataLength <= 0) return -1997;
    TickSink sink{&decoder, items, recordSize, maxItems, 0};
    if (codec->DecompressRecords(data, dataLength, recordSize, TakeTick, &sink) == 0) return -1997;
    return sink.produced;
}

// Works on decoded items, whose time is a host-order word at offset 16: for item 2 that is byte 2
// x 40 + 16 = 96.
void ShiftTimes(unsigned char* items, int count, std::int32_t tzOffset) {
    if (tzOffset == 0) return;
    for (int i = 0; i < count; ++i) {
        unsigned char* time = items + kTickItemBytes * i + 16;
        WriteHostWord(time, ShiftTimeOfDay(ReadHostWord(time), tzOffset));
    }
}

}  // namespace

int DecodeRawTickReply(const unsigned char* message, long length, std::int32_t tzOffset,
                       ReplyRecord& record) {
    constexpr long kRawHead = 360;
    const std::int32_t kind = LoadMsgHeader(message).serviceCode;
    if (record.Size() < kTicksAt) return -1931;
    unsigned char* headerItem = record.Bytes() + ReplyRecord::kHeadSize;
    // Cleared before the early returns below, so a reply that is short or has no data leaves a
    // blank header item rather than old bytes.
    std::memset(headerItem, 0, kHeaderItemSize);
    if (length < kRawHead) return kind;
    const unsigned char* body = message + kMsgHeaderSize;
    // Counted from the body, not the message: bytes 1 and 44 give 300.
    const long dataOffset = body[0] << 8 | body[1];
    const std::int32_t compression = ReadNetworkWord(message + 352);
    const std::int32_t n = ReadNetworkWord(message + 356);
    if (n <= 0 || IsNoDataStatus(LoadMsgHeader(message).identity[0])) return kind;
    DecodeHeaderItem(std::span<const unsigned char, kWireHeaderSize>(body + 8, kWireHeaderSize),
                     std::span<unsigned char, kHeaderItemSize>(headerItem, kHeaderItemSize),
                     tzOffset);
    const long dataLength = length - kMsgHeaderSize - dataOffset;
    if (dataLength < 0) return -1917;
    // Limits the wire count to what fits: a record of 1000 bytes holds (1000 - 240) / 40 = 19
    // ticks, and the rest are dropped without an error.
    const int maxItems =
        static_cast<int>(std::min<long>(n, (record.Size() - kTicksAt) / kTickItemBytes));
    unsigned char* items = record.Bytes() + kTicksAt;
    // Raw ticks carry no flags; 0 selects full-size records here and in DecodeTicks.
    const bool ccStrings = TakeCcKey(body + 8, 0);
    const int count =
        DecodeTicks(body + dataOffset, dataLength, compression, 0, ccStrings, items, maxItems);
    if (count < 0) return count;
    ShiftTimes(items, count, tzOffset);
    record.SetCount(count);
    return kind;
}

int DecodeTimeSeriesReply(const unsigned char* message, long length, std::int32_t tzOffset,
                          ReplyRecord& record) {
    const std::int32_t kind = LoadMsgHeader(message).serviceCode;
    if (length < 100) return -1917;
    if (record.Size() < kTicksAt) return -1931;
    const unsigned char* body = message + kMsgHeaderSize;
    // The count is already in host order, whereas the area's compression and flags are still in
    // network order.
    const std::int32_t n = ReadHostWord(body);
    // In kind 30 the area starts 8 bytes later than in the other kind.
    const long areaAt = kind == 30 ? 12 : 4;
    const unsigned char* area = body + areaAt;
    const long afterArea = kMsgHeaderSize + areaAt + kHeaderArea;
    const bool whole = length >= afterArea;
    const std::int32_t compression = kind == 30 && whole ? ReadNetworkWord(area + 264) : 0;
    const auto flags =
        static_cast<std::uint32_t>(kind == 30 && whole ? ReadNetworkWord(area + 268) : 0);
    unsigned char* headerItem = record.Bytes() + ReplyRecord::kHeadSize;
    // A message can hold the wire header yet end before the whole area does; its header item is
    // then decoded but its ticks are not.
    if (length >= 364 && length >= kMsgHeaderSize + areaAt + kWireHeaderSize) {
        DecodeHeaderItem(std::span<const unsigned char, kWireHeaderSize>(area, kWireHeaderSize),
                         std::span<unsigned char, kHeaderItemSize>(headerItem, kHeaderItemSize),
                         tzOffset);
    } else {
        std::memset(headerItem, 0, kHeaderItemSize);
    }
    const long limit = (record.Size() - kTicksAt) / kTickItemBytes;
    // A negative count becomes 0, and a large one is cut to the record's room.
    const int maxItems = static_cast<int>(std::clamp<long>(n, 0, limit));
    if (n <= 0 || !whole) return kind;
    unsigned char* items = record.Bytes() + kTicksAt;
    const bool ccStrings = TakeCcKey(area, flags);
    const int count = DecodeTicks(message + afterArea, length - afterArea, compression, flags,
                                  ccStrings, items, maxItems);
    if (count < 0) return count;
    // With this flag the times arrive already shifted, and a second pass would move them twice.
    if ((flags & kTimesShifted) == 0) ShiftTimes(items, count, tzOffset);
    record.SetCount(count);
    return kind;
}

}  // namespace kqoapi
