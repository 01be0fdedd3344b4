/*
 * Completes a client request in the caller's buffer and hands it to bMonitorSend for the context's
 * live peer. A local copy of the header collects the id, the addresses and, for a stamped request,
 * the new length and trailer offset. It is stored back just before the send, which loads the
 * header from the buffer again. The stamp travels from the process-wide pattern to the context's
 * record and from there into the message.
 */
#include "kqoapi/monitor/send_request.h"

#include <chrono>
#include <cstring>

#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_report.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kTypeTickRequest = 1036;
constexpr std::int32_t kTypeStampedRequest = 1037;
constexpr std::int32_t kKeptIdLow = 0x7FFFFFFE;
constexpr std::int32_t kKeptIdHigh = 0x7FFFFFFF;
constexpr std::uint32_t kRequestTrace = 0x08;
constexpr int kStampTag = 16;
constexpr int kStampKindOther = 6;

std::int32_t g_nextRequestId = 1;

bool IsNumbered(std::int32_t type) {
    return type == kTypeRequest || type == kTypeTickRequest || type == kTypeStampedRequest;
}

void RefreshStamp(bMonitor* context, int slot) {
    unsigned char* record = context->stamp;
    // Has to come first, as it overwrites the whole record; the changing fields are then written
    // on top.
    std::memcpy(record, StampRecordBytes(), kStampRecordSize);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000;
    const std::int64_t seconds = NowSeconds();
    WriteNetworkWord(record + 84, static_cast<std::int32_t>(seconds));
    // Written in millionths of a second but in millisecond steps: 123 ms becomes 123000.
    WriteNetworkWord(record + 88, static_cast<std::int32_t>(milliseconds * 1000));
    const bPeer* peer = context->Peer(slot);
    WriteNetworkWord(record + 124, peer == nullptr ? kStampKindOther : 0);
    if (peer != nullptr) {
        std::memcpy(record + 128, &peer->address, 4);
        WriteNetworkWord(record + 132, peer->port);
    }
}

// Appends the stamp item to the request's trailer, starting one when it has none. A trailer
// offset that points outside the message is left alone rather than written through.
void AppendStamp(const bMonitor* context, unsigned char* message, MsgHeader& header) {
    // The trailer head takes 8 bytes, so in a 500-byte message 492 is the last offset accepted.
    if (header.identity[0] != 0 &&
        (header.identity[0] < kMsgHeaderSize || header.identity[0] > header.length - 8)) {
        return;
    }
    if (header.identity[0] == 0) {
        unsigned char* head = message + header.length;
        // An empty trailer: the length word is 4, covering just the count word behind it, and the
        // count is 0.
        WriteNetworkWord(head, 4);
        WriteNetworkWord(head + 4, 0);
        header.identity[0] = header.length;
        header.length += 8;
    }
    unsigned char* head = message + header.identity[0];
    // The item goes to the end of the message, so an existing trailer must be the last thing in
    // it.
    unsigned char* item = message + header.length;
    item[0] = 0;
    item[1] = kStampTag;
    item[2] = static_cast<unsigned char>(kStampRecordSize >> 8);
    item[3] = static_cast<unsigned char>(kStampRecordSize & 0xFF);
    std::memcpy(item + 4, context->stamp, kStampRecordSize);
    // 4 + 136 = 140 bytes. A 500-byte request without a trailer gets the head at 500 and the item
    // at 508 and ends at 648, with 144 and 1 in the head.
    const long added = 4 + kStampRecordSize;
    WriteNetworkWord(head, ReadNetworkWord(head) + static_cast<std::int32_t>(added));
    WriteNetworkWord(head + 4, ReadNetworkWord(head + 4) + 1);
    header.length += static_cast<std::int32_t>(added);
}

}  // namespace

std::int32_t NextRequestId() {
    const std::int32_t id = g_nextRequestId;
    // The last id handed out is 0x7FFFFFFD, followed by 1. The counter stays below kKeptIdLow, so
    // id + 1 can't overflow.
    g_nextRequestId = id + 1 >= kKeptIdLow ? 1 : id + 1;
    return id;
}

void SetNextRequestId(std::int32_t next) {
    g_nextRequestId = next > 0 && next < kKeptIdLow ? next : 1;
}

unsigned char* StampRecordBytes() {
    static unsigned char record[kStampRecordSize] = {};
    return record;
}

int bMonitorSendRequest(bMonitor* context, void* message, int ownerSlot, int ownerRequestId) {
    if (context == nullptr) return -1907;
    const int slot = LivePeer(context);
    if (slot < 0) return -1905;
    auto* bytes = static_cast<unsigned char*>(message);
    MsgHeader header = LoadMsgHeader(bytes);
    if (IsNumbered(header.type) && header.requestId != kKeptIdLow &&
        header.requestId != kKeptIdHigh) {
        // The number is used up even if the send fails later.
        header.requestId = NextRequestId();
    }
    if (TraceEnabled(kRequestTrace)) {
        bMonitorPrintPeerHeading(nullptr);
        bMonitorPrintPeerLine(context, slot);
    }
    bPeer& peer = context->Peers()[slot];
    header.dstAddr = peer.address;
    header.dstPort = peer.port;
    header.srcAddr = context->address;
    header.srcPort = context->port;
    // Set before the send, so that the flush inside it writes the whole request. It stays set
    // afterwards.
    peer.blockingSend = 1;
    if (header.type == kTypeStampedRequest) {
        RefreshStamp(context, slot);
        AppendStamp(context, bytes, header);
    }
    StoreMsgHeader(bytes, header);
    const int sent = bMonitorSend(context, bytes, slot, kRequestQueue, ownerSlot, ownerRequestId);
    return sent < 0 ? sent : slot;
}

}  // namespace kqoapi
