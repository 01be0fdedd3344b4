/*
 * Decodes a stream of intraday ticks into fixed-size items and collects the texts that go with
 * them. DecodeAll calls Decode repeatedly, and each call returns the bytes it used and whether it
 * made an item, as some ticks make none. Decode chooses between the compact form, the plain form
 * and the extended form, which is marked by byte 8. Compact ticks rely on a time kept from earlier
 * ones, so a series must be decoded in order.
 */
#include "kqoapi/reply/intraday_ticks.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "kqoapi/api/result_codes.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/received_strings.h"
#include "kqoapi/reply/smart_tick.h"
#include "kqoapi/reply/tick_item.h"

namespace kqoapi {
namespace {

constexpr unsigned char kExtendedMark = 255;
constexpr int kExtendedHeadSize = 20;
constexpr std::int32_t kTimeField = 67;
constexpr std::int32_t kCcTextField = 337;
constexpr std::int32_t kNoCcText = -2002;

// Each tick of a time series gets its cc text, or an empty entry carrying the reason.
void AddCcEntry(const unsigned char* record) {
    std::uint32_t words[4];
    for (int i = 0; i < 4; ++i)
        words[i] = static_cast<std::uint32_t>(ReadNetworkWord(record + 4 * i));
    std::string text;
    const int result = CcTextUnderCurrentKey(words, 4, text);
    if (result < 0) return AddCcString(result, "");
    if (text.empty()) return AddCcString(kNoCcText, "");
    AddCcString(0, text);
}

// Tick type of an event, 0 for none.
std::int32_t EventType(int event, std::uint32_t w) {
    // Bits 5 to 14 hold a number that PutEvent also extracts; when it is not zero, events 1 and 2
    // become types 30 and 29 instead of 3 and 2.
    const bool maker = (w & 0x7FE0) != 0;
    switch (event) {
        case 1:
            return maker ? 30 : 3;
        case 2:
            return maker ? 29 : 2;
        case 3:
            return 35;
        case 4:
            return 1;
        case 5:
            return 5;
        case 6:
            return 4;
        case 7:
            return 153;
        case 8:
            return 6;
        case 9:
            return 32;
        case 10:
            return 31;
        default:
            return 0;
    }
}

void PutItem(unsigned char* item, std::int32_t type, std::int32_t time, double value,
             std::int32_t size, std::int32_t extra) {
    std::fill(item, item + kTickItemSize, 0);
    WriteHostWord(item + 4, type);
    WriteHostWord(item + 16, time);
    WriteHostDouble(item + 24, value);
    WriteHostWord(item + 32, size);
    WriteHostWord(item + 36, extra);
}

// Fills the item of an event; false when the event gives none.
bool PutEvent(unsigned char* item, int event, std::uint32_t w, const unsigned char* record) {
    const std::int32_t type = EventType(event, w);
    if (type == 0) return false;
    const std::int32_t size = ReadNetworkWord(record + 12);
    // Bits 26 and 27 of the word become bits 10 and 11, above the ten bits taken from bit 5 on.
    // For w = 0x24000020, event 2 and type 29, that is 1024 + 1 = 1025.
    const std::int32_t extra =
        type == 29 || type == 30
            ? static_cast<std::int32_t>((((w >> 26) << 10) & 0xFFF) | ((w >> 5) & 0x3FF))
            : 0;
    // Type 6 carries no size, and a size of zero also counts as missing.
    PutItem(item, type, ReadNetworkWord(record), CleanFloat(ReadNetworkFloat(record + 4)),
            type == 6 || size == 0 ? kMissingInt : size, extra);
    return true;
}

}  // namespace

long IntradayTickDecoder::Decode(const unsigned char* data, std::size_t available,
                                 unsigned char* item, bool& produced) {
    produced = false;
    if (m_compact) {
        return available < kCompactTickSize ? kBadBody : DecodeCompact(data, item, produced);
    }
    if (available < kIntradayTickSize) return kBadBody;
    if (data[8] == kExtendedMark) return DecodeExtended(data, available, item, produced);
    const auto w = static_cast<std::uint32_t>(ReadNetworkWord(data + 8));
    // The event is the top four bits of the word, which come first in network order. The text
    // entry below is added whether or not the event makes an item.
    produced = PutEvent(item, data[8] >> 4, w, data);
    if (m_ccStrings) AddCcEntry(data);
    return kIntradayTickSize;
}

long IntradayTickDecoder::DecodeCompact(const unsigned char* data, unsigned char* item,
                                        bool& produced) {
    const std::int32_t field = ReadNetworkWord(data);
    const std::int32_t value = ReadNetworkWord(data + 4);
    double decoded = 0.0;
    switch (field) {
        case kTimeField:
            // A time entry makes no item but is remembered for those that follow: field 67 with
            // 34200, then field 9 with 101.5, gives one item of type 9 at time 34200.
            m_currentTime = value;
            return kCompactTickSize;
        case 7:
        case 66:
            // Fields 7 and 66 are whole numbers; the next group carries the bits of a float in the
            // same word.
            decoded = value;
            break;
        case 9:
        case 10:
        case 14:
        case 45:
        case 49:
            decoded = CleanFloat(ReadNetworkFloat(data + 4));
            break;
        default:
            // A field without a case is skipped, but its bytes still count as used so that the
            // next entry is found.
            return kCompactTickSize;
    }
    PutItem(item, field, m_currentTime, decoded, 0, 0);
    produced = true;
    return kCompactTickSize;
}

long IntradayTickDecoder::DecodeExtended(const unsigned char* data, std::size_t available,
                                         unsigned char* item, bool& produced) {
    if (available < kExtendedHeadSize) return kBadBody;
    // Byte 17 counts the 4-byte units behind the head, so a value of 3 makes the tick 20 + 12 = 32
    // bytes long.
    const long length = kExtendedHeadSize + 4L * data[17];
    if (static_cast<std::size_t>(length) > available) return kBadBody;
    // With 255 here too the tick has no event and makes no item, but its fields are still read for
    // their texts.
    if (data[16] != kExtendedMark) {
        const auto w = static_cast<std::uint32_t>(ReadNetworkWord(data + 16));
        produced = PutEvent(item, data[16] >> 4, w, data);
    }
    ReceivedStrings& strings = GetReceivedStrings();
    bool ccText = false;
    bool marked = false;
    const unsigned char* end = data + length;
    for (const unsigned char* at = data + kExtendedHeadSize; end - at >= kSmartFieldHeadSize;) {
        SmartField field;
        // A field that cannot be read ends only the search for texts. The tick's length comes from
        // its head, so the next tick is still found.
        if (!ReadSmartField(at, end, field) || field.form >= 64) break;
        // Only the first such field counts, cut at its first zero byte or taken whole if it has
        // none.
        if (field.fieldId == kCcTextField && !ccText) {
            const auto* text = reinterpret_cast<const char*>(field.body);
            AddCcString(
                0, std::string_view(text, std::find(text, text + field.bodyLength, '\0') - text));
            ccText = true;
        }
        if (field.fieldId >= 9487 && field.fieldId <= 9489 && field.bodyLength > 0) {
            strings.text.push_back(static_cast<char>(field.body[0]));
            marked = true;
        }
        at = field.body + field.bodyLength;
    }
    // An extended tick thus adds exactly one cc entry, and at least one character to the text,
    // whatever fields it has.
    if (!ccText) AddCcString(0, "");
    if (!marked) strings.text.push_back(' ');
    return length;
}

int IntradayTickDecoder::DecodeAll(const unsigned char* data, std::size_t length,
                                   unsigned char* items, int maxItems) {
    int count = 0;
    // Ends at the end of the input or when the items are full; ticks left over in the second case
    // are not read and cause no error.
    for (std::size_t at = 0; at < length && count < maxItems;) {
        bool produced = false;
        const long used = Decode(data + at, length - at,
                                 items + static_cast<long>(count) * kTickItemSize, produced);
        // An error replaces the count, even though items decoded before it are already written.
        if (used < 0) return static_cast<int>(used);
        // The slot moves on only for a tick that made an item, so the next tick reuses one that
        // stayed empty and the items have no holes.
        if (produced) ++count;
        at += static_cast<std::size_t>(used);
    }
    return count;
}

}  // namespace kqoapi
