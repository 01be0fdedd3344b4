#include "kqoapi/reply/tick_reply.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/smart_tick.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/reply/tick_item.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr int kBadBody = -1917;
constexpr int kRecordTooSmall = -1931;
constexpr std::int32_t kCompanionType = 157;
constexpr std::int32_t kSplitType = 127;
constexpr std::int32_t kCompanionField = 952;
constexpr int kSmartWalkStart = 28;
constexpr int kDepthStart = 32;
constexpr int kDepthLevels = 5;

bool IsOneOf(std::int32_t value, std::initializer_list<std::int32_t> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool IsSplitField(std::int32_t id) {
    return IsOneOf(id, {173, 215, 216});
}

// Where a field of a tick goes on a pass: dropped, into the tick's block, or split off.
enum class Route { kDrop, kKeep, kSplit };

Route RouteField(std::int32_t type, std::int32_t id, bool companionPass) {
    if (companionPass) return id == kCompanionField ? Route::kKeep : Route::kDrop;
    if (type == 1 && IsSplitField(id)) return Route::kSplit;
    if ((type == 2 || type == 3) && !IsOneOf(id, {953, 954})) return Route::kDrop;
    if (id == kCompanionField && GetTickFeatures().HasCompanion(type)) return Route::kDrop;
    return Route::kKeep;
}

struct TickBlocks {
    SmartTickBlock own;
    SmartTickBlock split;
};

void Place(const SmartField& field, Route route, std::int32_t tzOffset, TickBlocks& blocks) {
    if (route == Route::kKeep) AppendSmartField(field, tzOffset, blocks.own);
    if (route == Route::kSplit) AppendSmartField(field, tzOffset, blocks.split);
}

std::int32_t RetaggedField(std::int32_t type) {
    return type == 146 ? 67 : type == 147 ? 54 : 56;
}

// The record's one field at offset 4 of a smart-only tick.
void DecodeLoneField(const TickRecord& r, std::int32_t type, bool companionPass,
                     std::int32_t tzOffset, TickBlocks& blocks) {
    SmartField field;
    if (!ReadSmartField(r.bytes + 4, r.bytes + r.length, field)) return;
    if (type >= 146 && type <= 148) field.fieldId = RetaggedField(type);
    Place(field, RouteField(type, field.fieldId, companionPass), tzOffset, blocks);
}

// The tagged fields in the extra words; they end at a form of 64 or more or at the record end.
// Byte 21's words counted from offset 28 would reach 4 bytes past the record, so the record's
// own end bounds the walk.
void WalkFields(const TickRecord& r, std::int32_t type, bool companionPass, std::int32_t tzOffset,
                TickBlocks& blocks) {
    const unsigned char* end = r.bytes + r.length;
    for (const unsigned char* at = r.bytes + kSmartWalkStart; end - at >= kSmartFieldHeadSize;) {
        SmartField field;
        const bool whole = ReadSmartField(at, end, field);
        if (field.form >= 64) return;
        if (!whole) {
            bTrace(0,
                   "decodeSmartTick: Invalid Smart Field in Tick! tt=%d offset=%d fieldSize=%d "
                   "addLen=%d\n",
                   type, static_cast<int>(at - r.bytes), field.bodyLength + kSmartFieldHeadSize,
                   r.bytes[21]);
            return;
        }
        if (field.form >= -64)
            Place(field, RouteField(type, field.fieldId, companionPass), tzOffset, blocks);
        at = field.body + field.bodyLength;
    }
}

// Field ids of the depth levels: price then size of levels 1 to 5.
constexpr std::int32_t kBidDepthFields[2 * kDepthLevels] = {2101, 2111, 2102, 2112, 2103,
                                                            2113, 2104, 2114, 2105, 2115};
constexpr std::int32_t kAskDepthFields[2 * kDepthLevels] = {2121, 2131, 2122, 2132, 2123,
                                                            2133, 2124, 2134, 2125, 2135};

void DecodeDepth(const TickRecord& r, SmartTickBlock& block) {
    const std::int32_t side = ReadNetworkShort(r.bytes + 12);
    const std::int32_t* ids = side == 3 || side == 32 ? kAskDepthFields : kBidDepthFields;
    for (int level = 0; level < kDepthLevels; ++level) {
        const int at = kDepthStart + 12 * level;
        if (!r.HasWord(at + 8)) return;
        const SmartField price{12, ids[2 * level], r.bytes + at, 4};
        const SmartField size{7, ids[2 * level + 1], r.bytes + at + 4, 4};
        AppendSmartField(price, 0, block);
        AppendSmartField(size, 0, block);
    }
}

std::int32_t CcFieldOf(std::int32_t type) {
    switch (type) {
        case 2:
            return 953;
        case 3:
            return 954;
        case 11:
            return 363;
        case 12:
            return 365;
        case 152:
            return 364;
        default:
            return kCompanionField;
    }
}

// The words the cc table reads: the extra words of an extended record, else the first four.
int CcWords(const TickRecord& r, std::uint32_t* words) {
    const int first = r.extended ? kExtendedTickHeadSize : 0;
    const int count = r.extended ? (r.length - first) / 4 : 4;
    for (int i = 0; i < count; ++i) {
        words[i] = static_cast<std::uint32_t>(ReadNetworkWord(r.bytes + first + 4 * i));
    }
    return count;
}

void AddCcTextTick(const TickRecord& r, std::int32_t type, SmartTickBlock& block) {
    if (!GetTickFeatures().ccStrings || !IsOneOf(type, {2, 3, 11, 12, 152, kCompanionType})) return;
    for (const std::int32_t id : {952, 953, 954, 363, 364, 365}) {
        if (block.Holds(id)) return;
    }
    std::uint32_t words[255];
    const int count = CcWords(r, words);
    std::string text;
    const int result =
        CcTextOfTick(ReadNetworkWord(r.bytes) & ~kExtendedTickBit, words, count, text);
    block.Append(CcFieldOf(type), kSmartText, text.c_str(), static_cast<int>(text.size()) + 1,
                 result);
}

TickBlocks DecodeSmartFields(const TickRecord& r, std::int32_t type, bool companionPass,
                             std::int32_t tzOffset) {
    TickBlocks blocks;
    const std::int32_t passType = companionPass ? kCompanionType : type;
    if ((type >= 127 && type <= 139) || (type >= 146 && type <= 148)) {
        DecodeLoneField(r, type, companionPass, tzOffset, blocks);
    } else if (r.HasSmartFields()) {
        WalkFields(r, type, companionPass, tzOffset, blocks);
    }
    if (type == 156) DecodeDepth(r, blocks.own);
    AddCcTextTick(r, passType, blocks.own);
    return blocks;
}

void AddItem(DecodedTicks& ticks, const unsigned char* item, const SmartTickBlock& block) {
    ticks.items.insert(ticks.items.end(), item, item + kTickItemSize);
    block.WriteTo(ticks.blocks);
    ++ticks.count;
}

void DecodeOne(const TickRecord& r, std::uint8_t sequence, std::int32_t tzOffset,
               DecodedTicks& ticks) {
    unsigned char item[kTickItemSize];
    DecodeTickItem(r, sequence, tzOffset, item);
    const std::int32_t type = r.Type();
    const TickBlocks first = DecodeSmartFields(r, type, false, tzOffset);
    AddItem(ticks, item, first.own);
    if (GetTickFeatures().HasCompanion(type)) {
        unsigned char companion[kTickItemSize];
        std::memcpy(companion, item, kTickItemSize);
        WriteHostWord(companion + 4, kCompanionType);
        AddItem(ticks, companion, DecodeSmartFields(r, type, true, tzOffset).own);
    }
    if (first.split.count > 0) {
        WriteHostWord(item + 4, kSplitType);
        AddItem(ticks, item, first.split);
    }
}

}  // namespace

std::uint8_t& TickSequence() {
    static std::uint8_t sequence = 0;
    return sequence;
}

int DecodeTickRecords(const unsigned char* body, std::size_t length, std::int32_t tzOffset,
                      std::uint8_t& sequence, DecodedTicks& ticks) {
    for (std::size_t at = 0; at < length;) {
        TickRecord record;
        if (!ReadTickRecord(body + at, length - at, record)) return kBadBody;
        sequence = static_cast<std::uint8_t>((sequence + 1) % 255);
        DecodeOne(record, sequence, tzOffset, ticks);
        at += static_cast<std::size_t>(record.length);
    }
    return 0;
}

long TickReplySize(const unsigned char* body, std::size_t length, std::int32_t tzOffset) {
    std::uint8_t sequence = TickSequence();
    DecodedTicks ticks;
    const int result = DecodeTickRecords(body, length, tzOffset, sequence, ticks);
    if (result < 0) return result;
    return static_cast<long>(kReplyHeadSize + ticks.items.size() + ticks.blocks.size());
}

int DecodeTickReply(const unsigned char* body, std::size_t length, std::int32_t tzOffset,
                    unsigned char* record, long recordSize) {
    std::uint8_t sequence = TickSequence();
    DecodedTicks ticks;
    const int result = DecodeTickRecords(body, length, tzOffset, sequence, ticks);
    if (result < 0) return result;
    const std::size_t needed = kReplyHeadSize + ticks.items.size() + ticks.blocks.size();
    if (recordSize < 0 || static_cast<std::size_t>(recordSize) < needed) return kRecordTooSmall;
    TickSequence() = sequence;
    // Items and blocks are empty together.
    if (ticks.count > 0) {
        unsigned char* at = record + kReplyHeadSize;
        std::memcpy(at, ticks.items.data(), ticks.items.size());
        std::memcpy(at + ticks.items.size(), ticks.blocks.data(), ticks.blocks.size());
    }
    WriteHostWord(record + 12, ticks.count);
    return ticks.count;
}

}  // namespace kqoapi
