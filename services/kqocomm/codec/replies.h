#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "services/kqocomm/codec/header_record.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/market/market_types.h"

namespace kqocomm {

// Reply statuses (the header's identity[0] on replies).
constexpr int32_t kStatusOk = 0;
constexpr int32_t kStatusNoData = -31;
constexpr int32_t kStatusUnknownSecurity = -32;
// Any reply with this status tells the client the service refused its connection.
constexpr int32_t kStatusConnectionRefused = -205;

// A message ready to go to a client: the service fills in the addresses and picks the
// header's form.
struct Reply {
    MsgHeader header;
    std::vector<uint8_t> body;
};

// A reply header: type 962 with the answered request id, kind and status.
MsgHeader ReplyHeader(int32_t requestId, int32_t kind, int32_t status);

// Type 953 with service code -1 and the request id: the service does not serve that request.
Reply Refusal(int32_t requestId);

// Kinds 1, 15 and 38: a count, then one 256-byte record per security.
std::vector<uint8_t> HeaderReplyBody(std::span<const QuoteSnapshot> quotes);
// Kind 87: a count, then one 304-byte record of version 2 per security.
std::vector<uint8_t> ExtendedHeaderReplyBody(std::span<const QuoteSnapshot> quotes);

// Kinds 2, 16, 49, 50 and 68: count, ids, a 12-byte zero key per id, and a last word per id
// (0 unless given: kind 68 reads them).
std::vector<uint8_t> MonitorReplyBody(std::span<const int32_t> monitorIds,
                                      std::span<const int32_t> lastWords = {});

// A monitor resumed by its id, and the 12 bytes of text that go with it.
struct ResumedMonitor {
    int32_t id = 0;
    std::string text;  // cut to 12 bytes, NUL-padded
};

// Kind 14: the count, then 16 bytes per monitor: its id and its text.
std::vector<uint8_t> ResumedMonitorReplyBody(std::span<const ResumedMonitor> monitors);

// Kind 69: the count and the ids stopped.
std::vector<uint8_t> StoppedMonitorReplyBody(std::span<const int32_t> monitorIds);

// Tick records carry the market's tick types as they are.
using market::kTickTrade;
using market::kTickVolume;

struct WireTick {
    int32_t monitorId = 0;
    uint8_t type = kTickTrade;
    float price = 0;
    int32_t size = 0;  // the running volume for volume ticks
    int32_t timeOfDay = 0;
};

constexpr size_t kTickRecordSize = 20;
// Kind 4 bodies are tick records back to back, no count word.
void AppendTickRecord(std::vector<uint8_t>& body, const WireTick& tick);

}  // namespace kqocomm
