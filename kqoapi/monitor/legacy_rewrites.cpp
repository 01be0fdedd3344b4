/*
 * Changes messages into forms that older peers know, by mapping service codes and rebuilding
 * bodies that are still in host form. A rewrite first reads the whole old structure through a
 * HostReader and replaces the body only if every read succeeded, so a bad count leaves header and
 * body as they were. Service 65 turns into 42, which MapServicesBelow1840 changes further; for a
 * peer that needs both, RewriteServicesBelow11000 has to run first.
 */
#include "kqoapi/monitor/legacy_rewrites.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {
namespace {

constexpr int kBadCount = -1917;

// Reads a host-form body front to back; any read past its end marks it failed.
class HostReader {
public:
    explicit HostReader(const std::vector<unsigned char>& body) : m_body(body) {}

    // After a failure this gives 0, so callers can read on and check Ok once at the end.
    std::int32_t Word() {
        const unsigned char* p = Take(4);
        return p == nullptr ? 0 : ReadHostWord(p);
    }
    // A count that has to be non-negative.
    std::int32_t Count() {
        const std::int32_t n = Word();
        // The negative number is still returned, but the reader has failed by then and Take
        // refuses it.
        if (n < 0) m_ok = false;
        return n;
    }
    const unsigned char* Take(std::int64_t n) {
        // Compared in 64 bits against what is left, so a count of 2147483647 words asks for
        // 8589934588 bytes and is turned down instead of wrapping.
        if (!m_ok || n < 0 || n > static_cast<std::int64_t>(m_body.size()) - m_pos) {
            m_ok = false;
            return nullptr;
        }
        const unsigned char* p = m_body.data() + m_pos;
        m_pos += static_cast<long>(n);
        return p;
    }
    // Appends the next n bytes to out.
    void CopyTo(std::vector<unsigned char>& out, std::int64_t n) {
        const unsigned char* p = Take(n);
        if (p != nullptr) out.insert(out.end(), p, p + n);
    }
    // Each value is a length word and that many bytes. Testing m_ok on every pass ends a huge n at
    // the first read past the body.
    void SkipValues(std::int64_t n) {
        for (std::int64_t i = 0; i < n && m_ok; ++i) Take(Count());
    }
    bool Ok() const { return m_ok; }
    long Position() const { return m_pos; }

private:
    const std::vector<unsigned char>& m_body;
    long m_pos = 0;
    bool m_ok = true;
};

void AppendWord(std::vector<unsigned char>& out, std::int32_t value) {
    unsigned char word[4];
    WriteHostWord(word, value);
    out.insert(out.end(), word, word + 4);
}

// Replaces the first `oldSize` bytes of the body by `head`; a trailer behind them moves too.
void ReplaceHead(MsgHeader& header, std::vector<unsigned char>& body, long oldSize,
                 std::vector<unsigned char> head) {
    const long delta = static_cast<long>(head.size()) - oldSize;
    head.insert(head.end(), body.begin() + oldSize, body.end());
    body = std::move(head);
    header.length = static_cast<std::int32_t>(kMsgHeaderSize + static_cast<long>(body.size()));
    // identity[0] is used here as an offset from the start of the message, header included. It
    // shifts only when it points at or behind the replaced part: with an 88-byte header, 200 bytes
    // replaced by 120 move an offset of 288 to 208.
    if (header.identity[0] != 0 && header.identity[0] >= kMsgHeaderSize + oldSize) {
        header.identity[0] += static_cast<std::int32_t>(delta);
    }
}

// 65: groups of 14-word items (13-word records, then one word per item), their override
// areas, fields and values. 42: count, the first four words of every item's record, every
// item's last word, the override areas.
int Rewrite65(MsgHeader& header, std::vector<unsigned char>& body) {
    HostReader r(body);
    r.Word();
    const std::int32_t groups = r.Count();
    // Collected apart because 65 is ordered by group and 42 by kind: groups of two items and one
    // item become a count of 3, three records, three words, then three areas.
    std::vector<unsigned char> records, words, areas;
    std::int32_t count = 0;
    for (std::int32_t g = 0; g < groups && r.Ok(); ++g) {
        const std::int32_t n = r.Count();
        for (std::int32_t i = 0; i < n && r.Ok(); ++i) {
            // Of the 52 bytes of a record the first 16 are kept and the other 36 skipped.
            r.CopyTo(records, 16);
            r.Take(52 - 16);
        }
        r.CopyTo(words, 4LL * n);
        for (std::int32_t i = 0; i < n && r.Ok(); ++i) {
            const std::int32_t length = r.Count();
            AppendWord(areas, length);
            r.CopyTo(areas, length);
        }
        const std::int32_t m = r.Count();
        r.Take(4LL * m);
        // One value for each item and field; the product is formed in 64 bits, as two large counts
        // would overflow 32.
        r.SkipValues(static_cast<std::int64_t>(n) * m);
        if (!r.Ok()) break;
        count += n;
    }
    if (!r.Ok()) return kBadCount;
    std::vector<unsigned char> head;
    AppendWord(head, count);
    head.insert(head.end(), records.begin(), records.end());
    head.insert(head.end(), words.begin(), words.end());
    head.insert(head.end(), areas.begin(), areas.end());
    // The position is the end of everything read, so bytes behind the old structure survive as the
    // trailer.
    ReplaceHead(header, body, r.Position(), std::move(head));
    header.serviceCode = 42;
    return 0;
}

// 62: groups of monitor ids with fields and values. 5: count, then the ids.
int Rewrite62(MsgHeader& header, std::vector<unsigned char>& body) {
    HostReader r(body);
    r.Word();
    const std::int32_t groups = r.Count();
    std::vector<unsigned char> ids;
    std::int32_t count = 0;
    for (std::int32_t g = 0; g < groups && r.Ok(); ++g) {
        const std::int32_t n = r.Count();
        // The ids of all groups run together here, so groups of 2 and 3 ids end as one list with
        // count 5.
        r.CopyTo(ids, 4LL * n);
        const std::int32_t m = r.Count();
        r.Take(4LL * m);
        r.SkipValues(static_cast<std::int64_t>(n) * m);
        if (!r.Ok()) break;
        count += n;
    }
    if (!r.Ok()) return kBadCount;
    std::vector<unsigned char> head;
    AppendWord(head, count);
    head.insert(head.end(), ids.begin(), ids.end());
    ReplaceHead(header, body, r.Position(), std::move(head));
    header.serviceCode = 5;
    return 0;
}

// 42 without its override area: count, records, words.
int Cut42Area(MsgHeader& header, std::vector<unsigned char>& body) {
    HostReader r(body);
    const std::int32_t count = r.Count();
    // 16 bytes of record and a 4-byte word for each item: with 3 items, 4 + 60 = 64 bytes are
    // kept.
    r.Take(20LL * count);
    const long kept = r.Position();
    // The areas are still read through, to check their lengths and to find where a trailer begins.
    for (std::int32_t i = 0; i < count && r.Ok(); ++i) r.Take(r.Count());
    if (!r.Ok()) return kBadCount;
    std::vector<unsigned char> head(body.begin(), body.begin() + kept);
    ReplaceHead(header, body, r.Position(), std::move(head));
    return 0;
}

// Applies one step only: the result isn't looked up again, and a code without an entry passes
// unchanged.
std::int32_t MapCode(std::int32_t code,
                     std::initializer_list<std::pair<std::int32_t, std::int32_t>> map) {
    for (const auto& [from, to] : map) {
        if (code == from) return to;
    }
    return code;
}

}  // namespace

void MapServicesBelow1850(MsgHeader& header) {
    header.serviceCode =
        MapCode(header.serviceCode, {{47, 40}, {56, 40}, {48, 41}, {66, 41}, {49, 16}, {50, 2}});
}

int RewriteServicesBelow11000(MsgHeader& header, std::vector<unsigned char>& body) {
    if (header.type != kTypeRequest) return 0;
    if (header.serviceCode == 65) return Rewrite65(header, body);
    if (header.serviceCode == 62) return Rewrite62(header, body);
    return 0;
}

int MapServicesBelow1840(MsgHeader& header, std::vector<unsigned char>& body) {
    // Has to come before the mapping, which turns 42 into 14 and would hide the body that needs
    // cutting.
    if (header.serviceCode == 42) {
        const int result = Cut42Area(header, body);
        if (result != 0) return result;
    }
    // Codes that MapServicesBelow1850 also handles lead to the same end either way: 47 becomes 33
    // directly here, or by way of 40.
    header.serviceCode = MapCode(header.serviceCode, {{40, 33},
                                                      {47, 33},
                                                      {54, 33},
                                                      {56, 33},
                                                      {41, 35},
                                                      {48, 35},
                                                      {55, 35},
                                                      {66, 35},
                                                      {43, 16},
                                                      {49, 16},
                                                      {44, 2},
                                                      {50, 2},
                                                      {42, 14}});
    return 0;
}

}  // namespace kqoapi
