#include <vector>

#include "kqoapi/api/reply_exports.h"
#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/handshake.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/data_reply.h"
#include "kqoapi/reply/entitlement_reply.h"
#include "kqoapi/reply/full_history_reply.h"
#include "kqoapi/reply/header_reply.h"
#include "kqoapi/reply/history_reply.h"
#include "kqoapi/reply/monitor_reply.h"
#include "kqoapi/reply/next_message.h"
#include "kqoapi/reply/record_list_reply.h"
#include "kqoapi/reply/reply_record.h"
#include "kqoapi/reply/status_reply.h"
#include "kqoapi/reply/tick_reply.h"
#include "kqoapi/reply/time_series_reply.h"

using namespace kqoapi;

namespace {

constexpr long kItems = ReplyRecord::kHeadSize;

// The service refused the connection: the caller gets a status record naming the local
// address it tried, twice, as the reply always did.
int RefusedConnection(const MsgHeader& header, ReplyRecord& record) {
    constexpr long kItemSize = 28;
    if (!record.Fits(kItems, kItemSize)) return -1931;
    static const unsigned char loopback[4] = {127, 0, 0, 1};
    static const unsigned char zeros[kItemSize] = {};
    record.SetHead(header.requestId, 9, -2189, 1);
    record.Copy(kItems, zeros, kItemSize);
    record.Copy(kItems, loopback, 4);
    record.Copy(kItems + 20, loopback, 4);
    return 9;
}

int PassedThrough(const std::vector<unsigned char>& message, const MsgHeader& header,
                  ReplyRecord& record) {
    const long body = static_cast<long>(message.size()) - kMsgHeaderSize;
    if (!record.Fits(kItems, body)) return 0;
    record.SetHead(header.requestId, 9, -2168, 1);
    record.Copy(kItems, message.data() + kMsgHeaderSize, body);
    if (body >= 4) record.SetWord(kItems, ReadNetworkWord(message.data() + kMsgHeaderSize));
    return 9;
}

// Administrative messages the library answers itself, or turns into status records; -1 for a
// message that goes on as a reply.
int Administrative(bMonitor* context, int slot, std::vector<unsigned char>& message,
                   ReplyRecord& record) {
    const MsgHeader header = LoadMsgHeader(message.data());
    switch (header.type) {
        case kTypeGrant:
            // The grant of an asynchronous connect completes its handshake here.
            if (bMonitorHandshakeFinish(context, slot, message.data()) != 0) return 0;
            return context->port != kClientOnlyPort ? 32 : 0;
        case 953:
            if (header.serviceCode != -1) return -1;
            record.SetHead(header.requestId, 9, -2001, 0);
            return 9;
        case 983: {
            MsgHeader status = header;
            status.serviceCode = 9;
            status.length = kMsgHeaderSize;
            StoreMsgHeader(message.data(), status);
            message.resize(kMsgHeaderSize);
            return -1;
        }
        case 1066:
            return PassedThrough(message, header, record);
        default:
            return -1;
    }
}

bool IsNotYetDecoded(std::int32_t kind) {
    switch (kind) {
        case 13:
        case 14:
        case 22:
        case 37:
        case 80:
            return true;
        default:
            return false;
    }
}

// Monitor data are unsolicited: they answer no request of the caller's. After a stop-all the
// caller gets them as kind -4, so it can tell stragglers from data it still wants.
int TickData(const bMonitor* context, const std::vector<unsigned char>& message,
             ReplyRecord& record) {
    record.SetWord(0, kLibraryRequestId);
    const int decoded =
        DecodeTickReply(message.data() + kMsgHeaderSize, message.size() - kMsgHeaderSize,
                        context->timeZoneOffset, record.Bytes(), record.Size());
    if (decoded < 0) return decoded;
    const std::int32_t kind = context->stopAll != 0 ? -4 : 4;
    record.SetKind(kind);
    return kind;
}

int CopiedBody(const std::vector<unsigned char>& message, ReplyRecord& record) {
    const std::int32_t kind = record.Kind();
    record.SetStatus(kind);
    record.SetCount(1);
    const long body = static_cast<long>(message.size()) - kMsgHeaderSize;
    // The reply's own sizing promised length + 16; a smaller record gets nothing.
    if (!record.Copy(kItems, message.data() + kMsgHeaderSize, body)) return -1931;
    return kind;
}

int DecodeByKind(bMonitor* context, const std::vector<unsigned char>& message,
                 ReplyRecord& record) {
    const MsgHeader header = LoadMsgHeader(message.data());
    const long length = static_cast<long>(message.size());
    const std::int32_t kind = header.serviceCode;
    if (kind == 9) {
        const int result = DecodeStatusReply(context, message.data(), length, record);
        return result < 0 ? result : record.Kind();
    }
    // These clear their security and field counts for a no-data answer too.
    if (kind == 46 || kind == 61 || kind == 95)
        return DecodeFullHistoryReply(message.data(), length, record);
    // The time-zone answer is relabelled even when it carries nothing.
    if (kind == 3) return DecodeDataReply(context, message.data(), length, record);
    if (IsNoDataStatus(header.identity[0])) return kind;
    switch (kind) {
        case 6:
        case 17:
            return kind;
        case 29:
            record.SetHead(kLibraryRequestId, kind, 18, 0);
            return kind;
        case -9:
            record.SetHead(kLibraryRequestId, kind, -9, 0);
            return kind;
        case -2:
            record.SetStatus(-2);
            return kind;
        case 1:
        case 15:
        case 38:
        case 39:
        case 87:
            return DecodeHeaderReply(message.data(), length, context->timeZoneOffset, record);
        case 2:
        case 5:
        case 16:
        case 49:
        case 50:
        case 68:
        case 69:
            return DecodeMonitorReply(message.data(), length, record);
        case 67:
        case 70:
        case 71:
        case 72:
        case 74:
            return DecodeEntitlementReply(message.data(), length, record);
        case 6145:
            return DecodeRecordListReply(message.data(), length, record);
        case 75:
            return DecodeRawTickReply(message.data(), length, context->timeZoneOffset, record);
        case 7:
        case 30:
            return DecodeTimeSeriesReply(message.data(), length, context->timeZoneOffset, record);
        case 4:
            return TickData(context, message, record);
        case 8:
        case 28:
            return DecodeHistoryReply(message.data(), length, record);
        case -1: {
            const int result = DecodeErrorReply(context, message.data(), length, record);
            return result < 0 ? result : kind;
        }
        default:
            if (IsNotYetDecoded(kind)) return -1908;
            return CopiedBody(message, record);
    }
}

}  // namespace

extern "C" int kqo_rcvdata(bMonitor* context, void* record, int bufferSize) {
    if (context == nullptr) return -1907;
    if (record == nullptr || bufferSize < ReplyRecord::kHeadSize) return -1931;
    SetCurrentContext(context);
    const int slot = LivePeer(context);
    if (slot < 0) return -1907;
    const long fetched = FetchPendingMessage(context, slot, true);
    if (fetched <= 0) return static_cast<int>(fetched);
    PendingMessage pending = TakePending(context);
    std::vector<unsigned char>& message = pending.bytes;
    ReplyRecord reply(static_cast<unsigned char*>(record), bufferSize);
    // New-format replies have a decoder of their own, not part of this library yet.
    if (pending.newFormat) return -1908;
    if (message.size() < kMsgHeaderSize) return -1917;
    const MsgHeader header = LoadMsgHeader(message.data());
    if (header.identity[0] == -205) return RefusedConnection(header, reply);
    const int administrative = Administrative(context, slot, message, reply);
    if (administrative >= 0) return administrative;
    const MsgHeader relabelled = LoadMsgHeader(message.data());
    reply.SetHead(relabelled.requestId, relabelled.serviceCode, relabelled.identity[0], 0);
    return DecodeByKind(context, message, reply);
}
