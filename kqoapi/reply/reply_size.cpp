#include "kqoapi/reply/reply_size.h"

#include <algorithm>
#include <climits>

#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/tick_reply.h"

namespace kqoapi {
namespace {

constexpr std::int64_t kHead = kReplyHeadSize;

std::int64_t TickSize(const unsigned char* message, long length, std::int32_t tzOffset) {
    if (length < kMsgHeaderSize) return kHead;
    const long size = TickReplySize(message + kMsgHeaderSize,
                                    static_cast<std::size_t>(length - kMsgHeaderSize), tzOffset);
    // A malformed body decodes to nothing; the read reports it.
    return size > 0 ? size : kHead;
}

// The header record comes first, then 48 bytes a tick. A reply too short to hold ticks still
// fills its header record, and needs its room.
std::int64_t RawTickSize(const unsigned char* message, long length) {
    if (length < 360) return 240;
    return 48 * std::max<std::int64_t>(ReadNetworkWord(message + 356), 0) + 240;
}

// The authorization reply's entries are counted by its second body word.
std::int64_t AuthorizationSize(const unsigned char* message, long length) {
    if (length < kMsgHeaderSize + 12) return length + kHead;
    const std::int64_t d = ReadNetworkWord(message + kMsgHeaderSize + 4);
    return 40 * std::max<std::int64_t>(d, 0) + 24;
}

// Several securities' histories: the points, behind the status words, counts and pointers of
// the securities and fields. Up to 8 securities of 5 fields those fit in the 248 bytes the
// reply was always sized with; more need their own room.
std::int64_t FullHistorySize(const unsigned char* message, long length, std::int64_t n) {
    std::int64_t tables = 248;
    if (length >= kMsgHeaderSize + 16) {
        // Counts beyond the message's own length are refused by the decoder anyway.
        const std::int64_t m =
            std::clamp<std::int64_t>(ReadNetworkWord(message + kMsgHeaderSize + 8), 0, length);
        const std::int64_t f =
            std::clamp<std::int64_t>(ReadNetworkWord(message + kMsgHeaderSize + 12), 0, length);
        tables = std::max<std::int64_t>(tables, 24 + 4 * m * (f + 2));
    }
    return 16 * n + tables;
}

// The record list's count is its second body word.
std::int64_t RecordListSize(const unsigned char* message, long length) {
    if (length < kMsgHeaderSize + 8) return kHead;
    return 64 * std::max<std::int64_t>(ReadNetworkWord(message + kMsgHeaderSize + 4), 0) + 24;
}

// The monitor replies' count as their decoding reads it, from the converted body: the word the
// read saw on the wire before converting it can differ in a damaged message, and a record sized
// by that word then can't hold what the decoding writes.
std::int64_t MonitorCount(const unsigned char* message, long length) {
    if (length < kMsgHeaderSize + 4) return 0;
    return std::max<std::int64_t>(ReadHostWord(message + kMsgHeaderSize), 0);
}

std::int64_t SizeByKind(const unsigned char* message, long length, std::int32_t count,
                        std::int32_t tzOffset) {
    const std::int64_t n = std::max<std::int64_t>(count, 0);
    switch (LoadMsgHeader(message).serviceCode) {
        case 1:
        case 15:
            return 224 * n + kHead;
        case 2:
        case 5:
        case 14:
        case 16:
        case 69:
            return 4 * MonitorCount(message, length) + kHead;
        case 3:
            return length - 76;
        case 4:
            return TickSize(message, length, tzOffset);
        case 6:
        case 29:
        case -9:
        case -2:
            return kHead;
        case 7:
        case 30:
            return 48 * n + 240;
        case 8:
        case 28:
            return 16 * (n + 1);
        case 9:
        case -1:
            return length - 72;
        case 13:
            return length + 8 * n + 44;
        case 37:
            return length - 36;
        case 38:
        case 39:
        case 87:
            return 576 * n + 592;
        case 46:
        case 61:
        case 95:
            return FullHistorySize(message, length, n);
        case 68:
            return 96;
        case 70:
            return AuthorizationSize(message, length);
        case 75:
            return RawTickSize(message, length);
        // One pointer a group in front of the groups themselves.
        case 80:
            return length + 4 * n - 76;
        // The records it decodes, not the bare count the reply was once sized by.
        case 6145:
            return RecordListSize(message, length);
        default:
            return length + kHead;
    }
}

}  // namespace

int ReplyRecordSize(const unsigned char* message, long length, std::int32_t count,
                    std::int32_t tzOffset) {
    if (length < kMsgHeaderSize) return static_cast<int>(length + kHead);
    // The refused connection's status record carries one 28-byte item.
    if (LoadMsgHeader(message).identity[0] == -205) return kHead + kRefusedItemSize;
    const std::int64_t size = SizeByKind(message, length, count, tzOffset);
    return static_cast<int>(std::clamp<std::int64_t>(size, kHead, INT_MAX));
}

}  // namespace kqoapi
