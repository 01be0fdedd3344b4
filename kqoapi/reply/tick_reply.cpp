#include "kqoapi/reply/tick_reply.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <vector>

#include "kqoapi/api/result_codes.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/number_forms.h"
#include "kqoapi/reply/smart_tick.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/reply/tick_item.h"
#include "kqoapi/reply/tick_item_decoding.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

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

Route RouteField(const TickFeatures& features, std::int32_t type, std::int32_t id,
                 bool companionPass) {
    if (companionPass) return id == kCompanionField ? Route::kKeep : Route::kDrop;
    if (type == 1 && IsSplitField(id)) return Route::kSplit;
    if ((type == 2 || type == 3) && !IsOneOf(id, {953, 954})) return Route::kDrop;
    if (id == kCompanionField && features.HasCompanion(type)) return Route::kDrop;
    return Route::kKeep;
}

// A tick's own block and the block of the trade split off it. Filled afresh for each tick,
// they keep their buffers from one tick to the next.
struct TickBlocks {
    SmartTickBlock own;
    SmartTickBlock split;

    void Clear() {
        own.Clear();
        split.Clear();
    }
};

void Place(const SmartField& field, Route route, std::int32_t tzOffset, TickBlocks& blocks) {
    if (route == Route::kKeep) AppendSmartField(field, tzOffset, blocks.own);
    if (route == Route::kSplit) AppendSmartField(field, tzOffset, blocks.split);
}

std::int32_t RetaggedField(std::int32_t type) {
    return type == 146 ? 67 : type == 147 ? 54 : 56;
}

// What one pass over a tick's smart fields works with.
struct Pass {
    const TickFeatures& features;
    std::int32_t type;
    bool companion;
    std::int32_t tzOffset;

    Route RouteOf(std::int32_t id) const { return RouteField(features, type, id, companion); }
};

// The record's one field at offset 4 of a smart-only tick.
void DecodeLoneField(const TickRecord& r, const Pass& pass, TickBlocks& blocks) {
    SmartField field;
    if (!ReadSmartField(r.bytes + 4, r.bytes + r.length, field)) return;
    if (pass.type >= 146 && pass.type <= 148) field.fieldId = RetaggedField(pass.type);
    Place(field, pass.RouteOf(field.fieldId), pass.tzOffset, blocks);
}

// Calls take(field) for each smart field in the extra words; they end at a form of 64 or more
// or at the record end. Byte 21's words counted from offset 28 would reach 4 bytes past the
// record, so the record's own end bounds the walk. The element that runs past the record,
// null when none did.
template <typename Take>
const unsigned char* ForEachExtraField(const TickRecord& r, Take&& take) {
    const unsigned char* end = r.bytes + r.length;
    for (const unsigned char* at = r.bytes + kSmartWalkStart; end - at >= kSmartFieldHeadSize;) {
        SmartField field;
        const bool whole = ReadSmartField(at, end, field);
        if (field.form >= 64) return nullptr;
        if (!whole) return at;
        if (field.form >= -64) take(field);
        at = field.body + field.bodyLength;
    }
    return nullptr;
}

void WalkFields(const TickRecord& r, const Pass& pass, TickBlocks& blocks) {
    const unsigned char* broken = ForEachExtraField(r, [&](const SmartField& field) {
        Place(field, pass.RouteOf(field.fieldId), pass.tzOffset, blocks);
    });
    if (broken == nullptr) return;
    bTrace(0,
           "decodeSmartTick: Invalid Smart Field in Tick! tt=%d offset=%d fieldSize=%d "
           "addLen=%d\n",
           pass.type, static_cast<int>(broken - r.bytes), broken[1] + kSmartFieldHeadSize,
           r.bytes[21]);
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

bool GetsCcText(const TickFeatures& features, std::int32_t type) {
    return features.ccStrings && IsOneOf(type, {2, 3, 11, 12, 152, kCompanionType});
}

void AddCcTextTick(const TickRecord& r, const TickFeatures& features, std::int32_t type,
                   SmartTickBlock& block) {
    if (!GetsCcText(features, type)) return;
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

bool HasLoneField(std::int32_t type) {
    return (type >= 127 && type <= 139) || (type >= 146 && type <= 148);
}

void DecodeSmartFields(const TickRecord& r, const Pass& pass, TickBlocks& blocks) {
    blocks.Clear();
    if (HasLoneField(pass.type)) {
        DecodeLoneField(r, pass, blocks);
    } else if (r.HasSmartFields()) {
        WalkFields(r, pass, blocks);
    }
    if (pass.type == 156) DecodeDepth(r, blocks.own);
    AddCcTextTick(r, pass.features, pass.companion ? kCompanionType : pass.type, blocks.own);
}

// A tick whose block is sure to be empty: a basic record of a type that has no field of its
// own, no depth, no companion and no cc text.
bool HasNoSmartTicks(const TickRecord& r, const TickFeatures& features, std::int32_t type) {
    return !r.extended && !HasLoneField(type) && type != 156 && !GetsCcText(features, type) &&
           !features.HasCompanion(type);
}

// Where the ticks of one reply go: item i at record offset 16 + 40 i, decoded in place, and the
// blocks in item order behind the last item, written once the count is known. Most blocks are
// the empty one and cost nothing until then; the others wait in a buffer. Without a record it
// only counts, as sizing does; what would pass the record is dropped and remembered.
class TickOutput {
public:
    TickOutput(unsigned char* record, long size)
        : m_record(record), m_size(record != nullptr ? size : 0) {}

    // Where the next item is to be decoded.
    unsigned char* NextItem() {
        const long at = kReplyHeadSize + kTickItemSize * m_items++;
        return Room(at, kTickItemSize) ? m_record + at : m_scratch;
    }

    // The block of the item last handed out; an empty one needs no word.
    void Block(const SmartTickBlock& block) {
        if (block.count == 0) return;
        const long size = block.WrittenSize();
        const std::size_t at = m_blocks.size();
        m_blocks.resize(at + static_cast<std::size_t>(size));
        block.WriteAt(m_blocks.data() + at);
        m_held.push_back({m_items - 1, size});
    }

    long Count() const { return m_items; }
    // Head, items and blocks.
    long Needed() const {
        const long empty = m_items - static_cast<long>(m_held.size());
        return BlocksAt() + kEmptyBlock.size() * empty + static_cast<long>(m_blocks.size());
    }

    // Writes the blocks behind the items; false when the record couldn't take all of it.
    bool Finish() {
        long at = BlocksAt();
        if (!Room(at, Needed() - at)) return false;
        const unsigned char* held = m_blocks.data();
        auto next = m_held.begin();
        for (long i = 0; i < m_items; ++i) {
            if (next != m_held.end() && next->item == i) {
                std::memcpy(m_record + at, held, static_cast<std::size_t>(next->size));
                held += next->size;
                at += next->size;
                ++next;
            } else {
                std::memcpy(m_record + at, kEmptyBlock.data(), kEmptyBlock.size());
                at += static_cast<long>(kEmptyBlock.size());
            }
        }
        return !m_dropped;
    }

private:
    // The block of an item without smart ticks: a count of 0 and the empty smart tick (id 0,
    // type 0, length 1, reserved 0 and a NUL).
    static constexpr std::array<unsigned char, 4 + kEmptySmartTickSize> kEmptyBlock = [] {
        std::array<unsigned char, 4 + kEmptySmartTickSize> block{};
        block[std::endian::native == std::endian::little ? 12 : 15] = 1;
        return block;
    }();

    struct Held {
        long item;
        long size;
    };

    long BlocksAt() const { return kReplyHeadSize + kTickItemSize * m_items; }

    bool Room(long at, long size) {
        if (m_record != nullptr && at + size <= m_size) return true;
        m_dropped = true;
        return false;
    }

    unsigned char* m_record;
    long m_size;
    long m_items = 0;
    bool m_dropped = false;
    std::vector<unsigned char> m_blocks;
    std::vector<Held> m_held;
    unsigned char m_scratch[kTickItemSize];
};

// An item like the tick's own but of another type, with its block.
void AddRetyped(const unsigned char* item, std::int32_t type, const SmartTickBlock& block,
                TickOutput& out) {
    unsigned char* copy = out.NextItem();
    std::memmove(copy, item, kTickItemSize);
    WriteHostWord(copy + 4, type);
    out.Block(block);
}

// The blocks of the tick's own pass and of its companion pass.
struct Scratch {
    TickBlocks first;
    TickBlocks companion;
};

void DecodeOne(const TickRecord& r, const TickFeatures& features, std::uint8_t sequence,
               std::int32_t tzOffset, TickOutput& out, Scratch& scratch) {
    const std::int32_t type = r.Type();
    unsigned char* decoded = out.NextItem();
    DecodeTickItem(r, sequence, tzOffset, decoded);
    if (HasNoSmartTicks(r, features, type)) return;
    unsigned char item[kTickItemSize];
    std::memcpy(item, decoded, kTickItemSize);
    DecodeSmartFields(r, {features, type, false, tzOffset}, scratch.first);
    out.Block(scratch.first.own);
    if (features.HasCompanion(type)) {
        DecodeSmartFields(r, {features, type, true, tzOffset}, scratch.companion);
        AddRetyped(item, kCompanionType, scratch.companion.own, out);
    }
    if (scratch.first.split.count > 0) AddRetyped(item, kSplitType, scratch.first.split, out);
}

// Decodes every record of the body, advancing the sequence once a record. 0, or -1917 when a
// record runs past the body.
int DecodeRecords(const unsigned char* body, std::size_t length, const TickFeatures& features,
                  std::int32_t tzOffset, std::uint8_t& sequence, TickOutput& out) {
    // The bulk of monitor data: basic records of trades and quotes, which, without the
    // features, have no smart tick at all.
    const bool featuresOff = !features.ccStrings && features.companionTypes.empty();
    std::uint8_t counter = sequence;
    Scratch scratch;
    for (std::size_t at = 0; at < length;) {
        TickRecord record;
        if (!ReadTickRecord(body + at, length - at, record)) return kBadBody;
        counter = static_cast<std::uint8_t>((counter + 1) % 255);
        const std::int32_t type = record.Type();
        if (featuresOff && !record.extended && !HasLoneField(type) && type != 156) {
            DecodeTickItem(record, counter, tzOffset, out.NextItem());
        } else {
            DecodeOne(record, features, counter, tzOffset, out, scratch);
        }
        at += static_cast<std::size_t>(record.length);
    }
    sequence = counter;
    return 0;
}

}  // namespace

std::uint8_t& TickSequence() {
    static std::uint8_t sequence = 0;
    return sequence;
}

long TickReplySize(const unsigned char* body, std::size_t length, std::int32_t tzOffset) {
    std::uint8_t sequence = TickSequence();
    TickOutput out(nullptr, 0);
    const int result = DecodeRecords(body, length, GetTickFeatures(), tzOffset, sequence, out);
    return result < 0 ? result : out.Needed();
}

int DecodeTickReply(const unsigned char* body, std::size_t length, std::int32_t tzOffset,
                    unsigned char* record, long recordSize) {
    std::uint8_t sequence = TickSequence();
    TickOutput out(record, recordSize);
    const int result = DecodeRecords(body, length, GetTickFeatures(), tzOffset, sequence, out);
    if (result < 0) return result;
    if (!out.Finish()) return kRecordTooSmall;
    TickSequence() = sequence;
    WriteHostWord(record + 12, static_cast<std::int32_t>(out.Count()));
    return static_cast<int>(out.Count());
}

}  // namespace kqoapi
