/*
 * Repacks records whose size the message names into fixed 64-byte entries, once the body is known
 * to hold them all and the record to have room.
 */
#include "kqoapi/reply/record_list_reply.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {

int DecodeRecordListReply(const unsigned char* message, long length, ReplyRecord& record) {
    constexpr long kEntry = 64;
    constexpr long kRecordsAt = 20;
    const std::int32_t kind = LoadMsgHeader(message).serviceCode;
    const unsigned char* body = message + kMsgHeaderSize;
    const long bodyLength = length - kMsgHeaderSize;
    if (bodyLength < kRecordsAt) return -1917;
    const std::int32_t count = ReadNetworkWord(body + 4);
    const std::int32_t size = ReadNetworkWord(body + 8);
    // Dividing avoids an overflowing product. A size of 0 passes with any count, so the check of
    // the record's room is what bounds the loop then.
    if (count < 0 || size < 0 || (count > 0 && size > (bodyLength - kRecordsAt) / count))
        return -1917;
    if (!record.Fits(0, 24 + kEntry * count)) return -1931;
    record.SetCount(count);
    record.SetWord(16, ReadHostWord(body + 12));
    record.SetWord(20, ReadNetworkWord(body + 16));
    for (std::int32_t i = 0; i < count; ++i) {
        unsigned char entry[kEntry] = {};
        // A size of 48 leaves the last 16 bytes zero; a size of 80 drops its last 16, while the
        // source still advances by 80.
        std::memcpy(entry, body + kRecordsAt + static_cast<long>(size) * i,
                    static_cast<std::size_t>(std::min<long>(size, kEntry)));
        // Each record's own words are turned, whatever step the service packed them at.
        for (const long word : {0, 4, 6})
            WriteHostWord(entry + 4 * word, ReadNetworkWord(entry + 4 * word));
        record.Copy(24 + kEntry * i, entry, kEntry);
    }
    return kind;
}

}  // namespace kqoapi
