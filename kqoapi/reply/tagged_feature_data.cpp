/*
 * Parses feature data that is either a byte block or a set of lists, chosen by its first word,
 * checking each length against the bytes left before using it.
 */
#include "kqoapi/reply/tagged_feature_data.h"

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {
namespace {

constexpr long kBadData = -1917;
constexpr long kPairSize = 8;

long ReadBlock(const unsigned char* data, long available, TaggedData& out) {
    if (available < 8) return kBadData;
    const std::int32_t length = ReadNetworkWord(data + 4);
    if (length < 0 || length > available - 8) return kBadData;
    out.block.assign(data + 8, data + 8 + length);
    return 8 + static_cast<long>(length);
}

long ReadIndexedLists(const unsigned char* data, long available, int* index, TaggedData& out) {
    if (available < 8) return kBadData;
    const std::int32_t lists = ReadNetworkWord(data + 4);
    if (lists <= 0) return kBadData;
    // An index outside the lists falls back to 0. It moves on only after every list has passed, so
    // bad data leaves it unchanged, though the values may have been replaced by then.
    const int wanted = *index >= 0 && *index < lists ? *index : 0;
    long at = 8;
    // The walk goes on behind the wanted list because the return value must cover them all: lists
    // of 3 and 1 pairs take 8 + 32 + 16 = 56 bytes.
    for (std::int32_t i = 0; i < lists; ++i) {
        if (available - at < 8) return kBadData;
        const std::int32_t kind = ReadNetworkWord(data + at);
        const std::int32_t length = ReadNetworkWord(data + at + 4);
        at += 8;
        if ((kind != 1 && kind != 2) || length <= 0) return kBadData;
        // Dividing the room left, rather than multiplying the length by 8, can't overflow on a
        // huge length.
        if (length > (available - at) / kPairSize) return kBadData;
        if (i == wanted) {
            out.values.clear();
            for (std::int32_t p = 0; p < length; ++p)
                out.values.push_back(ReadNetworkWord(data + at + kPairSize * p + 4 * (kind - 1)));
        }
        at += kPairSize * length;
    }
    *index = (wanted + 1) % lists;
    return at;
}

}  // namespace

long ReadTaggedData(const unsigned char* data, long available, int* index, TaggedData& out) {
    if (available < 4) return kBadData;
    switch (ReadNetworkWord(data)) {
        case 0:
            return ReadBlock(data, available, out);
        case 1:
            return ReadIndexedLists(data, available, index, out);
        default:
            return kBadData;
    }
}

}  // namespace kqoapi
