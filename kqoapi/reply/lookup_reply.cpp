/*
 * Unpacks a lookup reply into one flat record. The sizes of the two word arrays and the two
 * pointer arrays follow from n, so their places are fixed first; the strings are then copied
 * behind them one after another, with `from` walking the message and `at` the record. The count is
 * written last, so a reply that fails halfway never sets it.
 */
#include "kqoapi/reply/lookup_reply.h"

#include <cstring>
#include <initializer_list>

#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kLookupKind = 13;
constexpr long kArraysAt = 40;
constexpr std::int32_t kNoLookupData = 2;

// Copies the NUL-terminated string at `from` (ending before `end`) to `at` in the record and
// moves `at` past it; 0, -1917 when the message holds no NUL, -1931 when the record is full.
int CopyString(const unsigned char*& from, const unsigned char* end, long& at,
               ReplyRecord& record) {
    // With no bytes left the search covers nothing and finds no NUL, so a message that runs out of
    // strings fails here too.
    const void* nul = std::memchr(from, 0, static_cast<std::size_t>(end - from));
    if (nul == nullptr) return -1917;
    const long size = static_cast<const unsigned char*>(nul) - from + 1;
    if (!record.Copy(at, from, size)) return -1931;
    from += size;
    at += size;
    return 0;
}

}  // namespace

int DecodeLookupReply(const unsigned char* message, long length, ReplyRecord& record) {
    if (record.Size() < 24) return -1931;
    const unsigned char* body = message + kMsgHeaderSize;
    const long bodyLength = length - kMsgHeaderSize;
    const std::int32_t n = length >= 96 ? ReadHostWord(body) : 0;
    if (n == 0 || IsNoDataStatus(LoadMsgHeader(message).identity[0])) {
        record.SetWord(16, kNoLookupData);
        record.SetCount(0);
        return kLookupKind;
    }
    // Each of the n items takes 8 bytes, a word A and a word B, behind the first 8 body bytes;
    // dividing keeps a huge n from overflowing.
    if (n < 0 || n > (bodyLength - 8) / 8) return -1917;
    const long words = 4L * n;
    const long wordsA = kArraysAt;
    const long wordsB = wordsA + words;
    const long firstGroup = wordsB + words;
    const long secondGroup = firstGroup + words;
    // For n = 2 the words A start at 40, the words B at 48, the pointer arrays at 56 and 64, and
    // the first string at 72.
    long at = secondGroup + words;
    if (!record.Fits(0, at)) return -1931;
    record.SetWord(16, ReadHostWord(body + 4));
    record.Copy(wordsA, body + 8, 2 * words);
    const unsigned char* from = body + 8 + 2 * words;
    const unsigned char* end = message + length;
    for (const long group : {firstGroup, secondGroup}) {
        for (std::int32_t i = 0; i < n; ++i) {
            // Stored before the copy, which moves `at` on to the next string.
            record.SetWord(group + 4 * i, static_cast<std::int32_t>(at));
            if (const int result = CopyString(from, end, at, record); result < 0) return result;
        }
    }
    record.SetWord(20, static_cast<std::int32_t>(at));
    if (const int result = CopyString(from, end, at, record); result < 0) return result;
    record.SetWord(24, static_cast<std::int32_t>(firstGroup));
    record.SetWord(28, static_cast<std::int32_t>(secondGroup));
    record.SetWord(32, static_cast<std::int32_t>(wordsA));
    record.SetWord(36, static_cast<std::int32_t>(wordsB));
    record.SetCount(n);
    return kLookupKind;
}

}  // namespace kqoapi
