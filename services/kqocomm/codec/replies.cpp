/*
 * Builds reply headers and the bodies of quote, monitor and tick replies. The body builders return
 * a new vector that starts with a count, except AppendTickRecord, which adds one record to the
 * caller's vector so that several can be gathered in one body. Header and body are made separately
 * and meet in a Reply.
 */
#include "services/kqocomm/codec/replies.h"

#include <algorithm>

#include "services/kqocomm/codec/wire_writer.h"

namespace kqocomm {
namespace {

constexpr size_t kResumeTextSize = 12;

// The record function decides the layout and size of each entry; the count and the loop are the
// same for both header kinds.
std::vector<uint8_t> RecordsReplyBody(std::span<const QuoteSnapshot> quotes,
                                      std::vector<uint8_t> (*record)(const QuoteSnapshot&)) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(quotes.size()));
    for (const QuoteSnapshot& quote : quotes) {
        const std::vector<uint8_t> bytes = record(quote);
        w.Bytes(bytes.data(), bytes.size());
    }
    return body;
}

}  // namespace

MsgHeader ReplyHeader(int32_t requestId, int32_t kind, int32_t status) {
    MsgHeader header;
    header.type = kTypeReply;
    header.requestId = requestId;
    header.serviceCode = kind;
    header.identity[0] = status;
    return header;
}

Reply Refusal(int32_t requestId) {
    Reply reply;
    reply.header.type = kTypeDisconnect;
    reply.header.requestId = requestId;
    reply.header.serviceCode = -1;
    return reply;
}

std::vector<uint8_t> HeaderReplyBody(std::span<const QuoteSnapshot> quotes) {
    return RecordsReplyBody(quotes, HeaderRecord);
}

std::vector<uint8_t> ExtendedHeaderReplyBody(std::span<const QuoteSnapshot> quotes) {
    return RecordsReplyBody(quotes, ExtendedHeaderRecord);
}

std::vector<uint8_t> MonitorReplyBody(std::span<const int32_t> monitorIds,
                                      std::span<const int32_t> lastWords) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(monitorIds.size()));
    for (int32_t id : monitorIds) w.I32(id);
    // The layout goes by column: all ids, then all keys, then all last words. Two ids make 4 + 8 +
    // 24 + 8 = 44 bytes.
    w.Zeros(12 * monitorIds.size());
    // A lastWords span shorter than the ids is filled up with zeros, which is how the empty
    // default works.
    for (size_t i = 0; i < monitorIds.size(); ++i) w.I32(i < lastWords.size() ? lastWords[i] : 0);
    return body;
}

std::vector<uint8_t> ResumedMonitorReplyBody(std::span<const ResumedMonitor> monitors) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(monitors.size()));
    for (const ResumedMonitor& monitor : monitors) {
        w.I32(monitor.id);
        // A text of 12 bytes or more fills the slot and leaves no NUL behind it; "abc" is followed
        // by nine zero bytes.
        const size_t length = std::min(monitor.text.size(), kResumeTextSize);
        w.Bytes(monitor.text.data(), length);
        w.Zeros(kResumeTextSize - length);
    }
    return body;
}

std::vector<uint8_t> StoppedMonitorReplyBody(std::span<const int32_t> monitorIds) {
    std::vector<uint8_t> body;
    WireWriter w(body);
    w.U32(static_cast<uint32_t>(monitorIds.size()));
    for (int32_t id : monitorIds) w.I32(id);
    return body;
}

void AppendTickRecord(std::vector<uint8_t>& body, const WireTick& tick) {
    WireWriter w(body);
    w.I32(tick.monitorId);
    // A volume tick has no price: its slot is zeroed but still written, so the record stays 20
    // bytes (4 + 4 + 4 + 2 + 1 + 1 + 4).
    if (tick.type == kTickVolume)
        w.U32(0);
    else
        w.IbmFloat(tick.price);
    w.I32(tick.size);
    w.U16(0);
    w.U8(tick.type);
    w.U8(0);
    w.I32(tick.timeOfDay);
}

}  // namespace kqocomm
