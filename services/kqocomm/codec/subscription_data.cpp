/*
 * Serialises VWAP records into one payload: a head word, the record count, then the records. Each
 * record has a 16-byte head and three fields, and each field begins with a 4-byte head from
 * FieldHead that gives its type, length and id.
 */
#include "services/kqocomm/codec/subscription_data.h"

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

constexpr uint8_t kTypeInteger = 5;
constexpr uint8_t kTypeDouble = 7;
constexpr uint8_t kNoValue = 0x04;
constexpr size_t kRecordHeadSize = 16;
constexpr size_t kFieldHeadSize = 4;

void FieldHead(WireWriter& writer, uint8_t type, bool hasValue, size_t valueSize, int32_t field) {
    const size_t length = kFieldHeadSize + valueSize;
    // The length counts the head too, and its ninth bit goes into bit 0. A double with a value has
    // length 12 and starts 0x38 0x0C; without one it starts 0x3C 0x04.
    writer.U8(static_cast<uint8_t>(type << 3 | (hasValue ? 0 : kNoValue) | (length >> 8 & 1)));
    writer.U8(static_cast<uint8_t>(length));
    writer.U16(static_cast<uint16_t>(field));
}

}  // namespace

std::vector<uint8_t> SubscriptionDataPayload(uint32_t headWord,
                                             std::span<const VwapRecord> records) {
    std::vector<uint8_t> out;
    WireWriter writer(out);
    writer.U32(headWord);
    writer.U32(static_cast<uint32_t>(records.size()));
    for (const VwapRecord& record : records) {
        // A missing VWAP keeps its field head and loses only the value bytes, so a record is 44 or
        // 36 bytes long, written below as 11 or 9 words.
        const size_t vwapSize = record.vwap ? 8 : 0;
        const size_t length = kRecordHeadSize + 3 * kFieldHeadSize + vwapSize + 2 * 4;
        writer.U32(static_cast<uint32_t>(static_cast<uint64_t>(record.key) >> 32));
        writer.U32(static_cast<uint32_t>(record.key));
        writer.U32(record.word);
        writer.U8(0);
        writer.U8(static_cast<uint8_t>(length / 4));
        writer.U16(record.code);
        FieldHead(writer, kTypeDouble, record.vwap.has_value(), vwapSize, record.vwapField);
        if (record.vwap) writer.IeeeDouble(*record.vwap);
        FieldHead(writer, kTypeInteger, true, 4, kFieldVwapVolume);
        writer.I32(record.volume);
        FieldHead(writer, kTypeInteger, true, 4, kFieldVwapTrades);
        writer.I32(record.trades);
    }
    return out;
}

}  // namespace kqocomm
