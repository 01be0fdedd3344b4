#include "kqoapi/reply/monitor_reply.h"

#include <algorithm>

#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/cc_table.h"
#include "kqoapi/reply/tick_features.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kMonitorSlots = 10;

// With the cc strings on, each monitor's ticks are decoded under the key its reply carried.
void RememberCcKeys(const unsigned char* body, std::int32_t n) {
    if (!GetTickFeatures().ccStrings) return;
    const unsigned char* keys = body + 4 + 4L * n;
    for (std::int32_t i = 0; i < n; ++i) {
        const unsigned char* key = keys + 12L * i;
        GetCcState().keys[ReadHostWord(body + 4 + 4 * i)] = {
            ReadNetworkWord(key), ReadNetworkWord(key + 4), ReadNetworkWord(key + 8)};
    }
}

// Monitors resumed by id: each 16-byte entry's first word as it came, then a library status
// record that says so (kind 9, status 14, no count).
int ResumedMonitors(const unsigned char* body, long bodyLength, std::int32_t n,
                    ReplyRecord& record) {
    constexpr long kEntry = 16;
    if (n > (bodyLength - 4) / kEntry) return -1917;
    if (!record.Fits(ReplyRecord::kItems, 4L * n)) return -1931;
    for (std::int32_t i = 0; i < n; ++i) record.Copy(ReplyRecord::kItems + 4 * i, body + 4 + kEntry * i, 4);
    record.SetHead(kLibraryRequestId, 9, 14, 0);
    return 9;
}

// Tick monitors answer with at most ten ids in the record; kind 68 also with the first ten
// words of its last array, behind them. Unused slots of both halves read 0.
int TickMonitorIds(std::int32_t kind, const unsigned char* body, long bodyLength, std::int32_t n,
                   ReplyRecord& record) {
    const bool enhanced = kind == 68;
    const long needed = enhanced ? 96 : 4L * n + ReplyRecord::kItems;
    if (!record.Fits(0, needed)) return -1931;
    const std::int32_t kept = std::min(n, kMonitorSlots);
    const long lastArray = 4 + 16L * n;
    if (lastArray <= bodyLength) RememberCcKeys(body, n);
    for (std::int32_t i = 0; i < (enhanced ? kMonitorSlots : kept); ++i) {
        record.SetWord(ReplyRecord::kItems + 4 * i, i < kept ? ReadHostWord(body + 4 + 4 * i) : 0);
        if (!enhanced) continue;
        const bool carried = i < kept && lastArray + 4 * (i + 1) <= bodyLength;
        record.SetWord(ReplyRecord::kItems + 40 + 4 * i, carried ? ReadHostWord(body + lastArray + 4 * i) : 0);
    }
    record.SetCount(kept);
    return kind;
}

}  // namespace

int DecodeMonitorReply(const unsigned char* message, long length, ReplyRecord& record) {
    const std::int32_t kind = LoadMsgHeader(message).serviceCode;
    const long bodyLength = length - kMsgHeaderSize;
    if (bodyLength < 4) return kind;
    const unsigned char* body = message + kMsgHeaderSize;
    const std::int32_t n = ReadHostWord(body);
    if (n == 0) return kind;
    if (n < 0 || n > (bodyLength - 4) / 4) return -1917;
    if (kind == 14) return ResumedMonitors(body, bodyLength, n, record);
    if (kind == 5 || kind == 69) {
        if (!record.Copy(ReplyRecord::kItems, body + 4, 4L * n)) return -1931;
        record.SetCount(n);
        return kind;
    }
    return TickMonitorIds(kind, body, bodyLength, n, record);
}

}  // namespace kqoapi
