/*
 * Turns a subscription data payload into a reply record, or finds out how large that record must
 * be. Both entry points run the same Decode, with or without a record to write to, so the size and
 * the layout can't drift apart. The result is the record's head, a table of offsets to the record
 * items, then the items; each has its own head, a table of offsets to its field items, and the
 * field items. WalkFields is run twice per record, first to count fields and then to convert them.
 */
#include "kqoapi/vwap/subscription_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kqoapi/api/result_codes.h"
#include "kqoapi/groups/ctq/ctqma_blob.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/reply_record.h"
#include "kqoapi/vwap/subscription_data_iterator.h"
#include "kqoapi/vwap/vwap_topic.h"

namespace kqoapi {
namespace {

constexpr int kKindSubscriptionData = 78;
constexpr int kSkippedFlags = 16;
// Key (8 octets), word, code and number of field items (4 each).
constexpr long kRecordItemHead = 20;
// Four words: field id, item type, data length and a zero.
constexpr long kFieldItemHead = 16;
constexpr int kItemText = 1;
constexpr int kItemInteger = 2;
constexpr int kItemDouble = 3;

// One field of a record: its head at `at`, `length` octets with the head, the value from
// `valueAt`.
struct Field {
    const unsigned char* at;
    int length;
    int valueAt;

    // The first octet holds the type in its top five bits, then the no-value flag 0x04, the
    // long-length flag 0x02 and the highest bit of the short length. 0x30 is type 6 with a value.
    int type() const { return at[0] >> 3; }
    bool hasValue() const { return (at[0] & 0x04) == 0; }
    std::int32_t id() const { return at[2] << 8 | at[3]; }
    const unsigned char* value() const { return at + valueAt; }
    int valueLength() const { return length - valueAt; }
};

// Calls visit(field) for each field from the end of the head while the field has a length above
// 0 and ends within the record; a field shorter than its own head ends the walk too.
template <class Visit>
void WalkFields(const SubscriptionDataIterator& records, Visit visit) {
    const unsigned char* record = records.record();
    const int end = records.recordLength();
    int at = records.headLength();
    while (end - at >= 4) {
        const unsigned char* head = record + at;
        // The short length has 9 bits, the lowest of the first octet and all of the second, and so
        // reaches 511.
        std::int64_t length = (head[0] << 8 | head[1]) & 0x1FF;
        int valueAt = 4;
        if ((head[0] & 0x02) != 0) {
            if (end - at < 8) return;
            const std::int64_t more = head[5] << 16 | head[6] << 8 | head[7];
            // The long form adds 24 bits above those 9: a short part of 8 with more = 1 gives 512
            // + 8 = 520. The sum can pass 31 bits, hence the 64-bit length.
            length += more << 9;
            valueAt = 8;
        }
        // Also guarantees progress, since a length of 0 would keep the walk on the same field for
        // ever. From here on the length fits an int.
        if (length < valueAt || length > end - at) return;
        visit(Field{head, static_cast<int>(length), valueAt});
        at += static_cast<int>(length);
    }
}

struct FieldItem {
    std::int32_t fieldId = 0;
    std::int32_t type = 0;
    std::int32_t dataLength = 0;
    const unsigned char* text = nullptr;
    std::int32_t integer = 0;
    double real = 0;
};

std::int32_t IntegerOrMissing(std::int32_t value) {
    return value == 0 ? kMissingInt : value;
}

// 1 with the item, 0 when the field gives none, -1994 for a value of the wrong length.
int ReadFieldItem(const Field& field, FieldItem* item) {
    if (!field.hasValue()) return 0;
    item->fieldId = field.id();
    const int length = field.valueLength();
    const unsigned char* value = field.value();
    switch (field.type()) {
        case 0:
        case 1:
        case 11:
            item->type = kItemText;
            item->text = value;
            // One more than the text for the NUL that WriteFieldItem adds, so an empty text has
            // length 1.
            item->dataLength = length + 1;
            return 1;
        case 2:
        case 3:
            if (length != 4) return kInvalidMessage;
            item->type = kItemInteger;
            // The number stands in the first two of the four octets: 01 02 00 00 gives 258.
            item->integer = IntegerOrMissing(value[0] << 8 | value[1]);
            item->dataLength = 4;
            return 1;
        case 4:
        case 5:
            if (length != 4) return kInvalidMessage;
            item->type = kItemInteger;
            item->integer = IntegerOrMissing(ReadNetworkWord(value));
            item->dataLength = 4;
            return 1;
        case 6: {
            if (length != 4) return kInvalidMessage;
            const double widened = ReadNetworkFloat(value);
            // These two fields are rounded differently from the other single-precision values.
            const bool vwap =
                item->fieldId == k_VWAP_FIELD_OSTRANE || item->fieldId == k_VWAP_FIELD_MARKET;
            item->type = kItemDouble;
            item->real = vwap ? DecimalRound(widened) : CleanFloat(widened);
            item->dataLength = 8;
            return 1;
        }
        case 7:
            if (length != 8) return kInvalidMessage;
            item->type = kItemDouble;
            item->real = ReadNetworkDouble(value);
            item->dataLength = 8;
            return 1;
        default:
            // No item and no error, yet the field was counted, so a table slot is reserved for it.
            return 0;
    }
}

void WriteFieldItem(ReplyRecord& record, long at, const FieldItem& item) {
    record.SetWord(at, item.fieldId);
    record.SetWord(at + 4, item.type);
    record.SetWord(at + 8, item.dataLength);
    record.SetWord(at + 12, 0);
    const long data = at + kFieldItemHead;
    if (item.type == kItemText) {
        // The text in the payload has no terminator, so the octets and the NUL are copied
        // separately.
        record.Copy(data, item.text, item.dataLength - 1);
        const unsigned char nul = 0;
        record.Copy(data + item.dataLength - 1, &nul, 1);
    } else if (item.type == kItemInteger) {
        record.SetWord(data, item.integer);
    } else {
        record.Copy(data, &item.real, sizeof item.real);
    }
}

// The payload as a blob of one buffer over the message's own octets: nothing is copied.
void WrapPayload(const unsigned char* payload, int payloadLength, OstraneLP::ctqma_Blob* blob) {
    // Without octets the blob stays empty. Otherwise it points into the payload, which must stay
    // in place while the iterator is in use.
    if (payloadLength <= 0) return;
    char* octets = const_cast<char*>(reinterpret_cast<const char*>(payload));
    blob->appendBuffer(OstraneLP::ctqma_BlobBuffer(
        OstraneLP::ctqma_SharedPtr<char>(octets, nullptr), payloadLength));
    blob->setLength(payloadLength);
}

// Decodes into the record, or with a null record only finds the smallest record size that
// decodes the whole payload. 78, -1931 or -1994.
int Decode(const unsigned char* payload, int payloadLength, ReplyRecord* record,
           std::int64_t* needed) {
    OstraneLP::ctqma_Blob blob;
    WrapPayload(payload, payloadLength, &blob);
    SubscriptionDataIterator records(blob);
    // Where the next record item goes; a record needs `at + size` octets in all.
    std::int64_t at = ReplyRecord::kHeadSize + 4 * records.recordCount();
    *needed = at;
    // Without a record no size test below can fail, so measuring goes on to the end of the payload
    // or to an invalid value.
    const std::int64_t size = record != nullptr ? record->Size() : INT64_MAX;
    if (record != nullptr) {
        record->SetHead(0, kKindSubscriptionData, 0, 0);
        if (size < at) return kRecordTooSmall;
    }
    std::int32_t items = 0;
    while (records.next()) {
        if (records.flags() >= kSkippedFlags) continue;
        int fields = 0;
        // The field count is needed first because the offset table stands in front of the field
        // items. With 3 fields the head takes 20 + 12 = 32 octets, and the first field item starts
        // there.
        WalkFields(records, [&](const Field&) { ++fields; });
        if (fields == 0) continue;
        const std::int64_t head = kRecordItemHead + 4L * fields;
        *needed = std::max(*needed, at + head + 1);
        // Asks for one octet beyond the head, even when no field turns out to give an item.
        if (size < at + head + 1) return kRecordTooSmall;
        std::int64_t used = head;
        std::int32_t fieldItems = 0;
        int failure = 0;
        WalkFields(records, [&](const Field& field) {
            FieldItem item;
            // The visitor can't stop the walk, so after a failure the remaining fields are passed
            // over and the first failure is kept.
            const int read = failure != 0 ? 0 : ReadFieldItem(field, &item);
            if (read <= 0) {
                if (read < 0) failure = read;
                return;
            }
            // Items follow each other without padding: a text of 5 octets takes 16 + 6 = 22.
            const std::int64_t itemSize = kFieldItemHead + item.dataLength;
            *needed = std::max(*needed, at + used + itemSize);
            if (size < at + used + itemSize) {
                failure = kRecordTooSmall;
                return;
            }
            if (record != nullptr) {
                const auto itemAt = static_cast<long>(at + used);
                WriteFieldItem(*record, itemAt, item);
                // Offsets count from the start of the whole reply record. Slots are filled by
                // item, not by field, so a field without an item leaves no gap.
                record->SetWord(static_cast<long>(at) + kRecordItemHead + 4L * fieldItems,
                                static_cast<std::int32_t>(itemAt));
            }
            used += itemSize;
            ++fieldItems;
        });
        if (failure != 0) return failure;
        // The position doesn't move, so the next record reuses this space, though the size needed
        // keeps what was asked for here.
        if (fieldItems == 0) continue;
        if (record != nullptr) {
            const auto itemAt = static_cast<long>(at);
            const std::int64_t key = records.key();
            record->Copy(itemAt, &key, sizeof key);
            record->SetWord(itemAt + 8, static_cast<std::int32_t>(records.word()));
            record->SetWord(itemAt + 12, static_cast<std::int32_t>(records.code()));
            record->SetWord(itemAt + 16, fieldItems);
            record->SetWord(ReplyRecord::kHeadSize + 4L * items, static_cast<std::int32_t>(itemAt));
            // Raised only once the item is complete, so after a failure the count covers just the
            // finished records.
            record->SetCount(items + 1);
        }
        ++items;
        at += used;
    }
    return kKindSubscriptionData;
}

}  // namespace

int DecodeSubscriptionData(const unsigned char* payload, int payloadLength, ReplyRecord& record) {
    std::int64_t needed = 0;
    return Decode(payload, payloadLength, &record, &needed);
}

std::int64_t SubscriptionDataSize(const unsigned char* payload, int payloadLength) {
    std::int64_t needed = 0;
    // The result code is dropped. For a payload with an invalid value this is the size needed to
    // get as far as that value, so decoding into such a record reports the invalid value and not a
    // lack of room.
    Decode(payload, payloadLength, nullptr, &needed);
    return needed;
}

}  // namespace kqoapi
