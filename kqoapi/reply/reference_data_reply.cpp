#include "kqoapi/reply/reference_data_reply.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kReferenceDataKind = 37;
constexpr long kPointersAt = 20;
constexpr long kCopyAt = 60;
// The record has room for this many entry pointers between the head and the copy.
constexpr std::int32_t kMostEntries = 10;

// The end of the entry of `strings` strings starting at `at`, or null when the copy holds no
// NUL for one of them.
const unsigned char* EntryEnd(const unsigned char* at, const unsigned char* end,
                              std::int32_t strings) {
    for (std::int32_t i = 0; i < strings; ++i) {
        const void* nul = std::memchr(at, 0, static_cast<std::size_t>(end - at));
        if (nul == nullptr) return nullptr;
        at = static_cast<const unsigned char*>(nul) + 1;
    }
    return at;
}

}  // namespace

int DecodeReferenceDataReply(const unsigned char* message, long length, ReplyRecord& record) {
    const unsigned char* body = message + kMsgHeaderSize;
    const long bodyLength = length - kMsgHeaderSize;
    if (bodyLength < 8 || IsNoDataStatus(LoadMsgHeader(message).identity[0])) return kReferenceDataKind;
    const std::int32_t c = ReadNetworkWord(body);
    const std::int32_t s = ReadNetworkWord(body + 4);
    if (c == 0) return kReferenceDataKind;
    if (c < 0 || s < 0) return -1917;
    const long copied = bodyLength - 8;
    if (!record.Fits(kCopyAt, copied)) return -1931;
    record.Copy(kCopyAt, body + 8, copied);
    // Entries are found in the copy, so no pointer can lead past the bytes that came.
    const unsigned char* copy = record.Bytes() + kCopyAt;
    const unsigned char* end = copy + copied;
    const std::int32_t kept = std::min(c, kMostEntries);
    const unsigned char* entry = copy;
    for (std::int32_t i = 0; i < kept; ++i) {
        record.SetWord(kPointersAt + 4 * i, static_cast<std::int32_t>(entry - record.Bytes()));
        entry = EntryEnd(entry, end, s);
        if (entry == nullptr) return -1917;
    }
    record.SetWord(16, s);
    record.SetCount(kept);
    return kReferenceDataKind;
}

}  // namespace kqoapi
