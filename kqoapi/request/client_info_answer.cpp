/*
 * Builds an answer message in one buffer and queues it for the live peer. The request id is put in
 * the header first, the body follows, and Close() stores the length that AppendTrailer needs to
 * place the trailer. The send bypasses the numbering request path, and the buffer is freed whether
 * or not a step failed.
 */
#include "kqoapi/request/client_info_answer.h"

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/send.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_message.h"
#include "kqoapi/request/request_send.h"
#include "kqoapi/request/trailer.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kClientInfoService = 17;
// 88 bytes of header plus a 24-byte body: two 4-byte words and the 16-byte record. A longer body
// needs a larger size here, or RequestBody drops the write that doesn't fit.
constexpr long kAnswerSize = 112;
constexpr long kRecordSize = 16;

// The request path numbers every request anew; the answer must keep the id it answers, so it
// goes to the live peer's request queue as it is.
int SendUnnumbered(bMonitor* context, unsigned char* message) {
    const int slot = LivePeer(context);
    // LivePeer's negative code is passed on as the error; using it as an index would read outside
    // the peer table.
    if (slot < 0) return slot;
    const bPeer& peer = context->Peers()[slot];
    MsgHeader header = LoadMsgHeader(message);
    header.dstAddr = peer.address;
    header.dstPort = peer.port;
    header.srcAddr = context->address;
    header.srcPort = context->port;
    StoreMsgHeader(message, header);
    const int sent = bMonitorSend(context, message, slot, kRequestQueue, -1, -1);
    return sent < 0 ? sent : header.requestId;
}

}  // namespace

int SendClientInfoAnswer(bMonitor* context, std::int32_t requestId, std::int32_t value,
                         const unsigned char* record) {
    if (context == nullptr) return kNoContext;
    if (record == nullptr) return kNullArgument;
    unsigned char* message = BeginRequest(context, kClientInfoService, kAnswerSize);
    if (message == nullptr) return kNoMessageMemory;
    MsgHeader header = LoadMsgHeader(message);
    header.requestId = requestId;
    StoreMsgHeader(message, header);
    RequestBody body(message, kAnswerSize);
    body.Network(1);
    body.Network(value);
    body.Bytes(record, kRecordSize);
    body.Close();
    // A failed trailer skips the send but still reaches the free below.
    int result = AppendTrailer(message, context);
    if (result == 0) result = SendUnnumbered(context, message);
    FreeRequestMessage(message);
    return result;
}

}  // namespace kqoapi
