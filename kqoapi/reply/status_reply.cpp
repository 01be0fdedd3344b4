/*
 * Decodes status and error messages into a reply record whose head the caller has already filled.
 * Status messages branch on the header type to a text notice, a run of words or a raw body copy;
 * error messages are decoded only for a narrow range of statuses. The count is first set to the
 * body's byte length, and a later step may replace it. Text notices with a request id other than
 * kLibraryRequestId also send an answer through the monitor context.
 */
#include "kqoapi/reply/status_reply.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/request/client_info_answer.h"

namespace kqoapi {
namespace {

constexpr long kClientRecordSize = 16;

long BodyLength(long length) {
    return length - kMsgHeaderSize;
}

// Item words 0 and 1 and the text behind them; with a request id of its own the service waits
// for the client-information answer. The body's two words arrive in the order `network` says.
int DecodeTextNotice(bMonitor* context, const unsigned char* message, long length,
                     ReplyRecord& record, bool network) {
    // Needs a body of at least 8 bytes, which both callers check; otherwise bodyLength - 8 would
    // go negative and become a huge size for memchr.
    const unsigned char* body = message + kMsgHeaderSize;
    const long bodyLength = BodyLength(length);
    if (!record.Fits(ReplyRecord::kItems, bodyLength)) return -1931;
    const auto word = [&](long at) {
        return network ? ReadNetworkWord(body + at) : ReadHostWord(body + at);
    };
    record.SetWord(ReplyRecord::kItems, word(0));
    record.SetWord(ReplyRecord::kItems + 4, word(4));
    // The text is NUL-terminated only when the peer says so; it never reads past the body.
    const auto* textEnd = static_cast<const unsigned char*>(
        std::memchr(body + 8, 0, static_cast<std::size_t>(bodyLength - 8)));
    const long textLength = textEnd != nullptr ? textEnd - (body + 8) : bodyLength - 8;
    record.Copy(ReplyRecord::kItems + 8, body + 8, textLength);
    if (textLength < bodyLength - 8) record.SetWord(ReplyRecord::kItems + 8 + textLength, 0);
    const std::int32_t requestId = LoadMsgHeader(message).requestId;
    if (requestId == kLibraryRequestId) return 0;
    unsigned char client[kClientRecordSize] = {};
    // The client bytes start behind the text's NUL, and what the body lacks stays zero: with a
    // 20-byte body and 5 text bytes, after is 14 and 6 of the 16 bytes are filled.
    const long after = 8 + textLength + 1;
    if (after < bodyLength)
        std::memcpy(client, body + after,
                    static_cast<std::size_t>(std::min(kClientRecordSize, bodyLength - after)));
    SendClientInfoAnswer(context, requestId, word(0), client);
    return 0;
}

int DecodeCommNotice(const unsigned char* message, long length, ReplyRecord& record) {
    const unsigned char* body = message + kMsgHeaderSize;
    const long words = BodyLength(length) / 4;
    const auto copyWords = [&](long first, long count) {
        // Word i of the body goes to word i of the items; the bound on words leaves the items of a
        // short body untouched instead of reading past its end.
        for (long i = first; i < first + count && i < words; ++i)
            record.SetWord(ReplyRecord::kItems + 4 * i, ReadNetworkWord(body + 4 * i));
    };
    if (!record.Fits(ReplyRecord::kItems, BodyLength(length))) return -1931;
    copyWords(0, 2);
    switch (record.Word(8)) {
        case -2195:
        case -2185:
        case -2184:
        case -2171:
            copyWords(2, 1);
            break;
        case -2178:
        case -2177:
        case -2175:
        case -2174:
        case -2173:
        case -2172:
            copyWords(2, 3);
            break;
        case -2189: {
            const std::int32_t entries = words > 2 ? ReadNetworkWord(body + 8) : 0;
            // Entries beyond the body are not there to copy.
            const long k = std::clamp<long>(entries, 0, (words - 3) / 4);
            // With 12 body words and 5 claimed entries, (12 - 3) / 4 holds k at 2, and words 3 to
            // 10 are copied. Under 3 words the quotient truncates to 0, so the clamp's bounds stay
            // in order.
            record.SetWord(ReplyRecord::kItems + 8, static_cast<std::int32_t>(k));
            // Replaces the byte length that DecodeStatusReply stored as the count.
            record.SetCount(static_cast<std::int32_t>(k));
            copyWords(3, 4 * k);
            break;
        }
        default:
            break;
    }
    return 0;
}

}  // namespace

int DecodeStatusReply(bMonitor* context, const unsigned char* message, long length,
                      ReplyRecord& record) {
    const MsgHeader header = LoadMsgHeader(message);
    if (header.identity[0] >= -32 && header.identity[0] <= -30) return 0;
    record.SetCount(static_cast<std::int32_t>(BodyLength(length)));
    switch (header.type) {
        case 954:
            // The take has turned its two words to host order already.
            return length >= kMsgHeaderSize + 8
                       ? DecodeTextNotice(context, message, length, record, false)
                       : 0;
        case 956:
        case 957:
            return DecodeCommNotice(message, length, record);
        default:
            // The header's request id field goes out as the status here, so the record's own
            // request id becomes kLibraryRequestId.
            record.SetWord(0, kLibraryRequestId);
            record.SetStatus(header.requestId);
            return record.Copy(ReplyRecord::kItems, message + kMsgHeaderSize, BodyLength(length)) ? 0 : -1931;
    }
}

int DecodeErrorReply(bMonitor* context, const unsigned char* message, long length,
                     ReplyRecord& record) {
    const std::int32_t status = LoadMsgHeader(message).identity[0];
    if (status < -4003 || status > -4001) return 0;
    record.SetCount(static_cast<std::int32_t>(BodyLength(length)));
    if (BodyLength(length) >= 12) return DecodeTextNotice(context, message, length, record, true);
    // The zeros start at the count word, at 12: 4 bytes clear the count, 8 the two item words and
    // 1 leaves an empty text. They are written only when the record holds 25 bytes.
    static const unsigned char zeros[13] = {};
    record.Copy(12, zeros, 13);
    return 0;
}

}  // namespace kqoapi
