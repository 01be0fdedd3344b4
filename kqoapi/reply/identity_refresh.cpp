/*
 * Takes fresh identity words out of a message's tail and puts them into the monitor context.
 * RefreshIdentityRecord checks the context and the header, has FindTailElement look for the
 * element, and writes only once all five words are known to be there.
 */
#include "kqoapi/reply/identity_refresh.h"

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {
namespace {

// The least that can hold the element: 88 header bytes, 8 of tail head, 4 of element head and 20
// for the five words.
constexpr long kLeastMessage = 120;
constexpr long kTailHeadSize = 8;
constexpr int kIdentityElement = 10;
constexpr int kIdentityWords = 5;

int ReadShort(const unsigned char* p) {
    return p[0] << 8 | p[1];
}

// The value of the tail's first element of `tag` with at least `size` bytes, null when none.
const unsigned char* FindTailElement(const unsigned char* tail, long available, int tag,
                                     long size) {
    if (available < kTailHeadSize) return nullptr;
    const std::int32_t count = ReadNetworkWord(tail + 4);
    long at = kTailHeadSize;
    for (std::int32_t i = 0; i < count && available - at >= 4; ++i) {
        const long valueLength = ReadShort(tail + at + 2);
        // Checked before the tag, so neither a match nor the step to the next element can go
        // beyond the tail.
        if (valueLength > available - at - 4) return nullptr;
        if (ReadShort(tail + at) == tag && valueLength >= size) return tail + at + 4;
        // The length leaves out the 4-byte element head: an element at 8 with 6 value bytes is
        // followed by one at 18. An element with the right tag but too few bytes is passed over
        // like a foreign one.
        at += 4 + valueLength;
    }
    return nullptr;
}

}  // namespace

bool RefreshIdentityRecord(bMonitor* context, const unsigned char* message, long length) {
    if (context->identityBlock != 0 || length < kLeastMessage) return false;
    if (LoadMsgHeader(message).identity[0] != kMsgHeaderSize) return false;
    const unsigned char* words = FindTailElement(message + kMsgHeaderSize, length - kMsgHeaderSize,
                                                 kIdentityElement, 4 * kIdentityWords);
    if (words == nullptr) return false;
    for (int i = 0; i < kIdentityWords; ++i)
        context->identityRecord[1 + i] = static_cast<std::uint32_t>(ReadNetworkWord(words + 4 * i));
    return true;
}

}  // namespace kqoapi
