/*
 * Takes a request from an empty buffer to the send path. BeginRequest fills in the header, the
 * caller writes the body and its length, and FinishRequest appends the trailer, sends and frees.
 * SendRequestMessage sits between them: it holds back gated services and marks a peer whose stream
 * may have been cut mid-message. It leaves the message to its caller, while FinishRequest consumes
 * it.
 */
#include "kqoapi/request/request_send.h"

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/monitor/service_properties.h"
#include "kqoapi/request/request_message.h"
#include "kqoapi/request/trailer.h"
#include "kqoapi/request/version_report.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
namespace {

constexpr std::uint32_t kServiceSendable = 0x10;
constexpr int kBadSendArguments = -1949;

// Errors after which bytes of the message may already be on the stream.
bool MayHaveWrittenPart(int result) {
    return result == -1938 || result == -1983 || result == -1986;
}

}  // namespace

// A service without an entry is not gated, nor is a message of another type; only an entry lacking
// the sendable bit holds a request back.
bool ServiceGated(std::int32_t type, std::int32_t serviceCode) {
    return type == kTypeRequest && HasServiceEntry(serviceCode) &&
           (ServiceProperties(serviceCode) & kServiceSendable) == 0;
}

unsigned char* BeginRequest(const bMonitor* context, std::int32_t serviceCode, long size) {
    // `size` includes the header, so a 24-byte body needs 112.
    unsigned char* message = NewRequestMessage(size);
    if (message == nullptr) return nullptr;
    MsgHeader header = LoadMsgHeader(message);
    header.type = kTypeRequest;
    for (int i = 0; i < 4; ++i) header.identity[i] = context->identity[i];
    header.serviceCode = serviceCode;
    StoreMsgHeader(message, header);
    return message;
}

int SendRequestMessage(bMonitor* context, unsigned char* message, int peerIndex) {
    if (context == nullptr || message == nullptr) return kBadSendArguments;
    const MsgHeader header = LoadMsgHeader(message);
    if (ServiceGated(header.type, header.serviceCode)) {
        ++context->suppressedRequests;
        return 0;
    }
    if ((peerIndex < 0 && peerIndex != kSpecialPeerTarget) || peerIndex >= context->peerCapacity)
        return kBadSendArguments;
    // The peer and its socket are noted before the send, so that after a failure the slot can be
    // checked for still holding the same connection.
    bPeer* target = context->Peer(LivePeer(context));
    const int socket = target == nullptr ? -1 : target->socket;
    const int slot = bMonitorSendRequest(context, message, -1, -1);
    // The id is read from the message again, as the header copy above predates the number the send
    // path assigns.
    if (slot >= 0) return LoadMsgHeader(message).requestId;
    bTrace(0, "SendRequestMessage: !!! Request of service %li not sent, RC=%li \n",
           static_cast<long>(header.serviceCode), static_cast<long>(slot));
    // The send path drops a peer it gave up on; one it kept must not take another message.
    if (MayHaveWrittenPart(slot) && target != nullptr && target->socket == socket && socket != -1)
        target->flags |= kPeerBroken;
    return slot;
}

int FinishRequest(bMonitor* context, unsigned char* message, bool withTrailer) {
    int result = withTrailer ? AppendTrailer(message, context) : 0;
    if (result == 0) {
        const int peer = LivePeer(context);
        result = peer < 0 ? peer : SendRequestMessage(context, message, peer);
    }
    FreeRequestMessage(message);
    // Id 1 marks the first request, so a gated one, which returns 0, triggers no report. The
    // report is built in a buffer of its own, after this message has been freed.
    if (result == 1 && context->identityBlock != 0) SendVersionReport(context);
    return result;
}

}  // namespace kqoapi
