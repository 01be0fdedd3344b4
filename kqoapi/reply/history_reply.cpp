/*
 * Decodes the points of a history reply into the 16-byte form of the record and offers its point
 * and decompression routines to other decoders. DecodeHistoryReply reads the count and, for kind
 * 28, the compression word, limits the count to the room in the record and hands the points to the
 * reader for that form. The readers meet in StorePoint, so the stored form is the same for each.
 */
#include "kqoapi/reply/history_reply.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kqoapi/lzw/cde.h"
#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {
namespace {

constexpr long kPointSize = 16;
constexpr int kLzwBits = 12;
constexpr long kMaxExpansion = 4096;

int PlainPoints(const unsigned char* points, long available, std::int32_t n, std::int32_t count,
                ReplyRecord& record) {
    // The n dates come first and the n values behind them. With n = 100 the first value is at byte
    // 400, even if the record takes only 10 points, so the check has to use n.
    if (12L * n > available) return -1917;
    for (std::int32_t i = 0; i < count; ++i)
        StorePoint(record.Bytes() + ReplyRecord::kItems + kPointSize * i, points + 4 * i,
                   points + 4L * n + 8 * i);
    return 0;
}

int InterleavedPoints(const unsigned char* points, long available, std::int32_t count,
                      ReplyRecord& record) {
    // Points come whole one after another here, so it is enough that those to be stored are
    // present.
    if (kPointSize * count > available) return -1917;
    for (std::int32_t i = 0; i < count; ++i) {
        const unsigned char* point = points + kPointSize * i;
        StorePoint(record.Bytes() + ReplyRecord::kItems + kPointSize * i, point, point + 8);
    }
    return 0;
}

}  // namespace

// The value is reversed byte by byte whatever it means; a caller with raw data in this field has
// to turn it back. The 4 bytes between date and value are cleared so that they hold nothing left
// over.
void StorePoint(unsigned char* item, const unsigned char* date, const unsigned char* value) {
    unsigned char reversed[8];
    std::reverse_copy(value, value + 8, reversed);
    WriteHostWord(item, ReadNetworkWord(date));
    std::memset(item + 4, 0, 4);
    std::memcpy(item + 8, reversed, 8);
}

long DecompressPoints(const unsigned char* input, long inputLength, long maxPoints,
                      unsigned char* items, long keep) {
    if (inputLength <= 0 || maxPoints <= 0) return -1997;
    // A record smaller than the stream must not make a sound stream fail, so it decompresses
    // into a work area of its own: as large as the points claimed, but never more than the
    // input can expand to (a 9-bit code at most a full table's string).
    const long limit = std::min(kPointSize * maxPoints, kMaxExpansion * inputLength);
    // The limit also sizes the work area, so the codec is given the same number and stays within
    // it. For 10 input bytes and a million points claimed it is 10 * 4096 = 40960 bytes, not 16
    // million.
    const std::unique_ptr<cde> codec = cde_create(kCdeDecompress, kLzwBits, limit);
    if (codec == nullptr) return -1997;
    std::vector<unsigned char> work(static_cast<std::size_t>(limit));
    const long produced = codec->Decompress(input, inputLength, work.data());
    if (produced <= 0) return -1997;
    // Only what the stream produced are points; the rest of the area was never written.
    const long points = produced / kPointSize;
    // A partial point at the end is dropped by the division: 40 bytes produced make 2 points. The
    // return value counts the points in the stream, not those kept, so callers must clamp it to
    // `keep`.
    for (long i = 0; i < std::min(points, keep); ++i) {
        const unsigned char* wire = work.data() + kPointSize * i;
        StorePoint(items + kPointSize * i, wire, wire + 8);
    }
    return points;
}

int DecodeHistoryReply(const unsigned char* message, long length, ReplyRecord& record) {
    const std::int32_t kind = LoadMsgHeader(message).serviceCode;
    // 96 is the message header plus the 8-byte head of kind 28; the check applies to kind 8 too,
    // whose head is only 4 bytes.
    if (length < 96) return -1917;
    const unsigned char* body = message + kMsgHeaderSize;
    const std::int32_t n = ReadHostWord(body);
    if (n == 0) return kind;
    if (n < 0) return -1917;
    const std::int32_t compression = kind == 28 ? ReadNetworkWord(body + 4) : 0;
    const long pointsAt = kind == 28 ? 8 : 4;
    const unsigned char* points = body + pointsAt;
    const long available = length - kMsgHeaderSize - pointsAt;
    // Whatever lies beyond the room in the record is dropped without an error; the readers still
    // need the full n to find or check their input.
    std::int32_t count =
        static_cast<std::int32_t>(std::min<long>(n, (record.Size() - ReplyRecord::kItems) / kPointSize));
    int result = 0;
    switch (compression) {
        case 0:
            result = PlainPoints(points, available, n, count, record);
            break;
        case 1: {
            const long decompressed =
                DecompressPoints(points, available, n, record.Bytes() + ReplyRecord::kItems, count);
            if (decompressed < 0) return static_cast<int>(decompressed);
            // The stream may hold fewer points than n claims, and only those it gave may be
            // counted.
            count = static_cast<std::int32_t>(std::min<long>(count, decompressed));
            break;
        }
        case 2:
            result = InterleavedPoints(points, available, count, record);
            break;
        default:
            return -1997;
    }
    if (result < 0) return result;
    record.SetCount(count);
    return kind;
}

}  // namespace kqoapi
