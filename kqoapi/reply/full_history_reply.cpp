/*
 * Unpacks a history reply of several securities and fields into one record: status and count
 * tables, a pointer per security, then the points. DecodeFullHistoryReply has ReadLayout check the
 * body and locate its parts, stores the points by compression form, undoes the byte turn for raw
 * fields, and fills the tables and pointers last. The helpers share one Layout, and those after
 * StorePoints work on the number of points really stored, which can be below the number claimed.
 */
#include "kqoapi/reply/full_history_reply.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/history_reply.h"

namespace kqoapi {
namespace {

constexpr long kPointSize = 16;
// Bit 31 of the mask is this switch, which leaves bits 0 to 30 to mark fields.
constexpr std::uint32_t kReverseRaw = 0x80000000u;

// Where the parts of one reply lie. The three pointers lead into the message and own nothing, so a
// Layout is valid only as long as the message bytes are.
struct Layout {
    std::int32_t kind;
    std::int32_t n;
    std::int32_t compression;
    std::int64_t m;
    std::int64_t f;
    std::uint32_t mask;
    const unsigned char* statuses;
    const unsigned char* counts;
    const unsigned char* points;
    long pointBytes;  // what the body has from the points on
};

// Needs layout.kind set beforehand, since it decides whether a mask word follows the four head
// words. The head is read before any length check, so the caller must have made sure that it is
// there.
int ReadLayout(const unsigned char* message, long length, Layout& layout) {
    const unsigned char* body = message + kMsgHeaderSize;
    const bool masked = layout.kind != 46;
    const long head = masked ? 20 : 16;
    layout.n = ReadHostWord(body);
    layout.compression = ReadNetworkWord(body + 4);
    layout.m = ReadNetworkWord(body + 8);
    layout.f = ReadNetworkWord(body + 12);
    layout.mask = masked ? static_cast<std::uint32_t>(ReadNetworkWord(body + 16)) : 0;
    const long bodyLength = length - kMsgHeaderSize;
    if (layout.n < 0 || layout.m < 0 || layout.f < 0) return -1917;
    // Bounded first so that the table sizes below cannot overflow.
    if (layout.m > bodyLength || layout.f > bodyLength) return -1917;
    // One status word per security plus f counts per security: m = 2 and f = 3 give 4 * 2 * 4 = 32
    // bytes, 8 of statuses and 24 of counts.
    const std::int64_t tables = 4 * layout.m * (layout.f + 1);
    if (tables > bodyLength - head) return -1917;
    layout.statuses = body + head;
    layout.counts = layout.statuses + 4 * layout.m;
    layout.points = body + head + tables;
    layout.pointBytes = static_cast<long>(bodyLength - head - tables);
    return 0;
}

// Which field each of the first `points` points belongs to, by the counts, security-major;
// -1 past the counts.
std::vector<int> FieldOfPoints(const Layout& layout, long points) {
    // With m = 2, f = 2 and counts 2, 1, 0, 3 the points get fields 0, 0, 1, 1, 1, 1. A count of
    // zero or less adds none, and counts that claim more than `points` are cut off there.
    std::vector<int> fields(static_cast<std::size_t>(points), -1);
    long at = 0;
    for (std::int64_t s = 0; s < layout.m; ++s) {
        for (std::int64_t fi = 0; fi < layout.f; ++fi) {
            const std::int32_t c = ReadNetworkWord(layout.counts + 4 * (s * layout.f + fi));
            for (std::int32_t i = 0; i < c && at < points; ++i) fields[at++] = static_cast<int>(fi);
        }
    }
    return fields;
}

// Raw 8-byte fields keep their bytes as they came unless the mask asks to reverse them; every
// other value is a network double.
bool KeepsBytes(const Layout& layout, int field) {
    // The range check also keeps the shift below 32 bits. A mask of 5 keeps the bytes of fields 0
    // and 2; 0x80000005 keeps none.
    if (field < 0 || field >= 31) return false;
    return (layout.mask >> field & 1) != 0 && (layout.mask & kReverseRaw) == 0;
}

long StorePoints(const Layout& layout, long points, unsigned char* items) {
    switch (layout.compression) {
        case 0:
            // The values start behind the dates of the whole reply, so n counts here and not
            // `points`, even when the record takes fewer.
            if (12L * layout.n > layout.pointBytes) return -1917;
            for (long i = 0; i < points; ++i)
                StorePoint(items + kPointSize * i, layout.points + 4 * i,
                           layout.points + 4L * layout.n + 8 * i);
            return points;
        case 2:
            // Date and value lie side by side in this form, so only the points that will be stored
            // have to be present.
            if (kPointSize * points > layout.pointBytes) return -1917;
            for (long i = 0; i < points; ++i) {
                const unsigned char* point = layout.points + kPointSize * i;
                StorePoint(items + kPointSize * i, point, point + 8);
            }
            return points;
        case 1: {
            const long produced =
                DecompressPoints(layout.points, layout.pointBytes, layout.n, items, points);
            // DecompressPoints returns what the stream held, which may be more than it stored or
            // fewer than n claimed; the smaller number is what `items` really contains.
            return produced < 0 ? produced : std::min(points, produced);
        }
        default:
            return -1997;
    }
}

// Raw fields were turned like doubles; turn their bytes back.
void RestoreRawFields(const Layout& layout, long points, unsigned char* items) {
    if (layout.mask == 0) return;
    const std::vector<int> fields = FieldOfPoints(layout, points);
    for (long i = 0; i < points; ++i) {
        if (!KeepsBytes(layout, fields[static_cast<std::size_t>(i)])) continue;
        unsigned char* value = items + kPointSize * i + 8;
        // StorePoint has already reversed these 8 bytes, so a second reversal brings back the wire
        // order.
        std::reverse(value, value + 8);
    }
}

// The pointer table ends where the points begin. With m = 2, f = 1, counts 3 and 2 and five stored
// points, itemsAt is 48, the pointers lie at 40 and 44, and they become 48 and 48 + 3 * 16 = 96.
// With only three points stored, the second security would start at the end of the points and get
// 0.
void StorePointers(const Layout& layout, long points, long itemsAt, ReplyRecord& record) {
    const long pointersAt = itemsAt - 4 * static_cast<long>(layout.m);
    std::vector<long> first(static_cast<std::size_t>(layout.m) + 1);
    long sum = 0;
    for (std::int64_t s = 0; s < layout.m; ++s) {
        first[static_cast<std::size_t>(s)] = itemsAt + kPointSize * std::min(sum, points);
        for (std::int64_t fi = 0; fi < layout.f; ++fi)
            sum += std::max(ReadNetworkWord(layout.counts + 4 * (s * layout.f + fi)), 0);
    }
    // The extra last entry marks the end of the stored points, so the last security can be tested
    // for emptiness like the others.
    first[static_cast<std::size_t>(layout.m)] = itemsAt + kPointSize * points;
    for (std::int64_t s = 0; s < layout.m; ++s) {
        const auto i = static_cast<std::size_t>(s);
        const bool none = ReadNetworkWord(layout.statuses + 4 * s) != 0 || first[i] == first[i + 1];
        record.SetWord(pointersAt + 4 * s, none ? 0 : static_cast<std::int32_t>(first[i]));
    }
}

}  // namespace

int DecodeFullHistoryReply(const unsigned char* message, long length, ReplyRecord& record) {
    Layout layout{};
    layout.kind = LoadMsgHeader(message).serviceCode;
    // Set first so that the early returns leave a record that claims no securities and no fields;
    // the real values follow only once the points are stored.
    record.SetWord(16, 0);
    record.SetWord(20, 0);
    if (IsNoDataStatus(LoadMsgHeader(message).identity[0])) return layout.kind;
    if (length < (layout.kind == 46 ? 104 : 108)) return layout.kind;
    const int read = ReadLayout(message, length, layout);
    if (read < 0) return read;
    if (layout.n == 0) return layout.kind;
    // Unlike the tables of the body, those of the record have a pointer column too, hence f + 2
    // words for each security.
    const std::int64_t tables = 4 * layout.m * (layout.f + 2);
    if (tables + 24 > record.Size()) return -1931;
    const long itemsAt = static_cast<long>(24 + tables);
    const long points = std::min<long>(layout.n, (record.Size() - itemsAt) / kPointSize);
    unsigned char* items = record.Bytes() + itemsAt;
    const long stored = StorePoints(layout, points, items);
    if (stored < 0) return static_cast<int>(stored);
    RestoreRawFields(layout, stored, items);
    record.SetWord(16, static_cast<std::int32_t>(layout.m));
    record.SetWord(20, static_cast<std::int32_t>(layout.f));
    // Statuses and counts are adjacent in the body as in the record, so one loop copies both. The
    // counts stay as sent, even when the record holds fewer points.
    for (std::int64_t i = 0; i < layout.m * (layout.f + 1); ++i)
        record.SetWord(24 + 4 * i, ReadNetworkWord(layout.statuses + 4 * i));
    StorePointers(layout, stored, itemsAt, record);
    // The count covers the m and f words, the table words and the points: m = 2, f = 1 and five
    // points give 6 + 5 + 2 = 13.
    record.SetCount(static_cast<std::int32_t>(layout.m * (layout.f + 2) + stored + 2));
    return layout.kind;
}

}  // namespace kqoapi
