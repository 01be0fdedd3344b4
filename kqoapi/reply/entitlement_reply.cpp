/*
 * Converts the bodies of six permission-related reply kinds to host order in the caller's record,
 * choosing the layout by service code. Counts and sizes taken from the body are checked against
 * its length before the data they describe is read, and record space is checked before the items
 * are written. Helpers return 0 or a negative error, and the entry point turns 0 into the reply
 * kind.
 */
#include "kqoapi/reply/entitlement_reply.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {
namespace {

constexpr long kEntrySize = 40;

// Copies a fixed run of words as one item; the caller has checked that the body holds them.
int Words(const unsigned char* body, int words, ReplyRecord& record) {
    if (!record.Fits(ReplyRecord::kItems, 4L * words)) return -1931;
    for (int i = 0; i < words; ++i) record.SetWord(ReplyRecord::kItems + 4 * i, ReadNetworkWord(body + 4 * i));
    record.SetCount(1);
    return 0;
}

int Entitlements(const unsigned char* body, long bodyLength, ReplyRecord& record) {
    const std::int32_t c = bodyLength >= 4 ? ReadNetworkWord(body) : 0;
    // A bad count goes into the record's status, and the reply still returns as kind 71. A count
    // of 3 needs 16 body bytes.
    if (c < 0 || 4L * c + 4 > bodyLength) {
        record.SetStatus(-3000);
        return 0;
    }
    if (!record.Fits(ReplyRecord::kItems, 4L * c)) return -1931;
    for (std::int32_t i = 0; i < c; ++i)
        record.SetWord(ReplyRecord::kItems + 4 * i, ReadNetworkWord(body + 4 + 4 * i));
    record.SetCount(c);
    return 0;
}

int Authorization(const unsigned char* body, long bodyLength, std::int32_t status,
                  ReplyRecord& record) {
    const std::int32_t result = ReadNetworkWord(body);
    const std::int32_t d = ReadNetworkWord(body + 4);
    const std::int32_t e = ReadNetworkWord(body + 8);
    // Dividing keeps d * e from overflowing, and d > 0 guards the division. With 92 body bytes and
    // d = 2, e may be at most 40.
    if (d < 0 || e < 0 || (d > 0 && e > (bodyLength - 12) / d)) return -1917;
    if (!record.Fits(0, kEntrySize * d + 24)) return -1931;
    record.SetWord(20, result);
    record.SetCount(d);
    // d is 0 on the first branch, so the word becomes 0 there and -1 in the other cases.
    record.SetWord(ReplyRecord::kItems, status == 0 && d == 0 ? d : -1);
    for (std::int32_t i = 0; i < d; ++i) {
        // Wire entries are e bytes apart but record entries are 40. With e = 16 the last 24 bytes
        // stay zero; with e = 48 the last 8 bytes are dropped.
        unsigned char entry[kEntrySize] = {};
        std::memcpy(entry, body + 12 + static_cast<long>(e) * i,
                    static_cast<std::size_t>(std::min<long>(e, kEntrySize)));
        for (long w = 0; w < kEntrySize; w += 4)
            record.SetWord(24 + kEntrySize * i + w, ReadNetworkWord(entry + w));
    }
    return 0;
}

// Copies c groups {first word, k, k words} from body offset 4 to record offset `into`, back to
// back in host order; with pointersAt, the record offset of group i goes to word i there.
int CopyGroups(const unsigned char* body, long bodyLength, std::int32_t c, long into,
               long pointersAt, ReplyRecord& record) {
    long at = 4;
    for (std::int32_t g = 0; g < c; ++g) {
        if (at + 8 > bodyLength) return -1917;
        const std::int32_t k = ReadNetworkWord(body + at + 4);
        if (k < 0) return -1925;
        // The check above keeps the right side from going negative. A group with k = 3 takes 5
        // words, 20 bytes.
        if (k > (bodyLength - at - 8) / 4) return -1917;
        const long words = 2 + static_cast<long>(k);
        // Groups vary in size, so space is checked one group at a time; an error can leave earlier
        // groups in the record.
        if (!record.Fits(into, 4 * words)) return -1931;
        if (pointersAt >= 0) record.SetWord(pointersAt + 4 * g, static_cast<std::int32_t>(into));
        for (long w = 0; w < words; ++w)
            record.SetWord(into + 4 * w, ReadNetworkWord(body + at + 4 * w));
        at += 4 * words;
        into += 4 * words;
    }
    record.SetCount(c);
    return 0;
}

// Kind 72: groups {security index, k, k words} from the first item on.
int SecurityEntitlements(const unsigned char* body, long bodyLength, ReplyRecord& record) {
    const std::int32_t c = bodyLength >= 4 ? ReadNetworkWord(body) : 0;
    if (c < 0) return -1917;
    return CopyGroups(body, bodyLength, c, ReplyRecord::kItems, -1, record);
}

// Kind 80: a pointer to each group, then the groups {id, k, k words}. Pointers are offsets from
// the start of the record.
int UserSecurityEntitlements(const unsigned char* body, long bodyLength, ReplyRecord& record) {
    const std::int32_t c = bodyLength >= 4 ? ReadNetworkWord(body) : 0;
    if (c == 0) return 0;
    // A group takes at least 8 bytes, which bounds c before the pointer array is sized from it: a
    // 28-byte body holds at most 3.
    if (c < 0 || c > (bodyLength - 4) / 8) return -1917;
    // With 3 groups, 12 bytes of pointers come before the first group.
    const long groupsAt = ReplyRecord::kItems + 4L * c;
    if (!record.Fits(0, groupsAt)) return -1931;
    return CopyGroups(body, bodyLength, c, groupsAt, ReplyRecord::kItems, record);
}

}  // namespace

int DecodeEntitlementReply(const unsigned char* message, long length, ReplyRecord& record) {
    const MsgHeader header = LoadMsgHeader(message);
    const unsigned char* body = message + kMsgHeaderSize;
    const long bodyLength = length - kMsgHeaderSize;
    int result = 0;
    switch (header.serviceCode) {
        case 67:
            // The minimum lengths 112, 100 and 92 differ as the fixed parts of the bodies do: 24,
            // 12 and 4 bytes.
            if (length < 112) return -1917;
            result = Words(body, 6, record);
            break;
        case 70:
            if (length < 100) return -1917;
            result = Authorization(body, bodyLength, header.identity[0], record);
            break;
        case 71:
            result = Entitlements(body, bodyLength, record);
            break;
        case 72:
            result = SecurityEntitlements(body, bodyLength, record);
            break;
        case 74:
            if (length < 92) return -1917;
            result = Words(body, 1, record);
            break;
        case 80:
            result = UserSecurityEntitlements(body, bodyLength, record);
            break;
        // Other kinds leave the record as it is and return their own code.
        default:
            break;
    }
    return result < 0 ? result : header.serviceCode;
}

}  // namespace kqoapi
