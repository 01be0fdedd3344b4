#include <optional>
#include <vector>

#include "kqoapi/api/reply_exports.h"
#include "kqoapi/api/time_zone_refresh.h"
#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/handshake.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/newformat/new_format_reply.h"
#include "kqoapi/reply/identity_refresh.h"
#include "kqoapi/reply/next_message.h"
#include "kqoapi/reply/reply_decoding.h"
#include "kqoapi/reply/reply_record.h"
#include "kqoapi/reply/reply_size.h"

using namespace kqoapi;

namespace {

constexpr std::int32_t kTypePeerFlags = 983;
constexpr int kHandshakeRepeated = -3;
constexpr std::int32_t kHandshakeRepeatedStatus = -6;

// The service refused the connection: the caller gets a status record naming the local
// address it tried, twice, as the reply always did.
int RefusedConnection(const MsgHeader& header, ReplyRecord& record) {
    if (!record.Fits(ReplyRecord::kItems, kRefusedItemSize)) return -1931;
    static const unsigned char loopback[4] = {127, 0, 0, 1};
    static const unsigned char zeros[kRefusedItemSize] = {};
    record.SetHead(header.requestId, 9, -2189, 1);
    record.Copy(ReplyRecord::kItems, zeros, kRefusedItemSize);
    record.Copy(ReplyRecord::kItems, loopback, 4);
    record.Copy(ReplyRecord::kItems + 20, loopback, 4);
    return 9;
}

int PassedThrough(const std::vector<unsigned char>& message, const MsgHeader& header,
                  ReplyRecord& record) {
    const long body = static_cast<long>(message.size()) - kMsgHeaderSize;
    if (!record.Fits(ReplyRecord::kItems, body)) return 0;
    record.SetHead(header.requestId, 9, -2168, 1);
    record.Copy(ReplyRecord::kItems, message.data() + kMsgHeaderSize, body);
    if (body >= 4) record.SetWord(ReplyRecord::kItems, ReadNetworkWord(message.data() + kMsgHeaderSize));
    return 9;
}

// Peer flags with fresh identity words update the identity record; any other goes on as a
// bare status message.
std::optional<int> PeerFlags(bMonitor* context, std::vector<unsigned char>& message) {
    MsgHeader header = LoadMsgHeader(message.data());
    if ((header.serviceCode & kRefreshIdentityFlag) != 0 &&
        RefreshIdentityRecord(context, message.data(), static_cast<long>(message.size())))
        return 0;
    header.serviceCode = 9;
    header.length = kMsgHeaderSize;
    StoreMsgHeader(message.data(), header);
    message.resize(kMsgHeaderSize);
    return std::nullopt;
}

// The service wants the handshake again while the connect is under way: the hello goes out
// once more and its grant finishes the handshake as any grant does.
std::optional<int> HandshakeAgain(bMonitor* context, int slot, const MsgHeader& header,
                                  ReplyRecord& record) {
    if ((context->Peers()[slot].flags & kPeerConnectIssued) == 0) return std::nullopt;
    if (bMonitorInitHandshake(context, slot, kHelloResend) != 0) return 0;
    record.SetHead(header.requestId, header.serviceCode, kHandshakeRepeatedStatus, 0);
    return kHandshakeRepeated;
}

// Administrative messages the library answers itself, or turns into status records; none for
// a message that goes on as a reply.
std::optional<int> Administrative(bMonitor* context, int slot, std::vector<unsigned char>& message,
                                  ReplyRecord& record) {
    const MsgHeader header = LoadMsgHeader(message.data());
    switch (header.type) {
        case kTypeGrant:
            // The grant of an asynchronous connect completes its handshake here.
            if (bMonitorHandshakeFinish(context, slot, message.data()) != 0) return 0;
            return context->port != kClientOnlyPort ? 32 : 0;
        case 953:
            if (header.serviceCode != -1) return std::nullopt;
            record.SetHead(header.requestId, 9, -2001, 0);
            return 9;
        case kTypePeerFlags:
            return PeerFlags(context, message);
        case kTypeInvalid:
            return HandshakeAgain(context, slot, header, record);
        case 1066:
            return PassedThrough(message, header, record);
        default:
            return std::nullopt;
    }
}

// Hands the message's bytes back for the next message once the reply is read.
class RecycledOnReturn {
public:
    explicit RecycledOnReturn(std::vector<unsigned char>& bytes) : m_bytes(bytes) {}
    ~RecycledOnReturn() { RecycleMessage(std::move(m_bytes)); }
    RecycledOnReturn(const RecycledOnReturn&) = delete;
    RecycledOnReturn& operator=(const RecycledOnReturn&) = delete;

private:
    std::vector<unsigned char>& m_bytes;
};

}  // namespace

extern "C" int kqo_rcvdata(bMonitor* context, void* record, int bufferSize) {
    if (context == nullptr) return -1907;
    if (record == nullptr || bufferSize < ReplyRecord::kHeadSize) return -1931;
    SetCurrentContext(context);
    const int slot = LivePeer(context);
    if (slot < 0) return -1907;
    RefreshTimeZone(context);
    const long fetched = FetchPendingMessage(context, slot, true);
    if (fetched <= 0) return static_cast<int>(fetched);
    PendingMessage pending = TakePending(context);
    std::vector<unsigned char>& message = pending.bytes;
    const RecycledOnReturn recycled(message);
    ReplyRecord reply(static_cast<unsigned char*>(record), bufferSize);
    if (pending.newFormat)
        return decodeNewFormatReply(message.data(), static_cast<long>(message.size()), record,
                                    bufferSize);
    if (message.size() < kMsgHeaderSize) return -1917;
    const MsgHeader header = LoadMsgHeader(message.data());
    if (header.identity[0] == -205) return RefusedConnection(header, reply);
    if (const std::optional<int> answered = Administrative(context, slot, message, reply))
        return *answered;
    const MsgHeader relabelled = LoadMsgHeader(message.data());
    reply.SetHead(relabelled.requestId, relabelled.serviceCode, relabelled.identity[0], 0);
    return DecodeReplyByKind(context, message, reply);
}
