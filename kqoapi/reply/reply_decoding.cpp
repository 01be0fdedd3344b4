/*
 * Routes a received message to the decoder for the service code in its header and passes back the
 * reply kind or an error code. The record's head must be filled beforehand, since some paths
 * return without touching it and the plain copy reads its kind. Kinds that need work even for an
 * empty answer are handled before the no-data test, the others after it. A negative result is not
 * always an error: -1, -2, -4 and -9 are also reply kinds.
 */
#include "kqoapi/reply/reply_decoding.h"

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/data_reply.h"
#include "kqoapi/reply/entitlement_reply.h"
#include "kqoapi/reply/feature_reply.h"
#include "kqoapi/reply/full_history_reply.h"
#include "kqoapi/reply/header_reply.h"
#include "kqoapi/reply/history_reply.h"
#include "kqoapi/reply/lookup_reply.h"
#include "kqoapi/reply/monitor_reply.h"
#include "kqoapi/reply/record_list_reply.h"
#include "kqoapi/reply/reference_data_reply.h"
#include "kqoapi/reply/status_reply.h"
#include "kqoapi/reply/tick_reply.h"
#include "kqoapi/reply/time_series_reply.h"

namespace kqoapi {
namespace {

// Monitor data are unsolicited: they answer no request of the caller's. After a stop-all the
// caller gets them as kind -4, so it can tell stragglers from data it still wants.
int TickData(const bMonitor* context, const std::vector<unsigned char>& message,
             ReplyRecord& record) {
    // Set before decoding, so it replaces the request id even when the decoder fails.
    record.SetWord(0, kLibraryRequestId);
    const int decoded =
        DecodeTickReply(message.data() + kMsgHeaderSize, message.size() - kMsgHeaderSize,
                        context->timeZoneOffset, record.Bytes(), record.Size());
    if (decoded < 0) return decoded;
    // The flag is looked at only after decoding, so stragglers are decoded like other ticks and
    // differ in their label alone.
    const std::int32_t kind = context->stopAll != 0 ? -4 : 4;
    record.SetKind(kind);
    return kind;
}

// Hands the body over undecoded as a single item, with the kind repeated as the status. Both are
// set before the copy, so they stay in the record even when it returns -1931.
int CopiedBody(const std::vector<unsigned char>& message, ReplyRecord& record) {
    const std::int32_t kind = record.Kind();
    record.SetStatus(kind);
    record.SetCount(1);
    const long body = static_cast<long>(message.size()) - kMsgHeaderSize;
    // The reply's own sizing promised length + 16; a smaller record gets nothing.
    if (!record.Copy(ReplyRecord::kItems, message.data() + kMsgHeaderSize, body)) return -1931;
    return kind;
}

}  // namespace

int DecodeReplyByKind(bMonitor* context, const std::vector<unsigned char>& message,
                      ReplyRecord& record) {
    const MsgHeader header = LoadMsgHeader(message.data());
    const unsigned char* bytes = message.data();
    const long length = static_cast<long>(message.size());
    const std::int32_t kind = header.serviceCode;
    if (kind == 9) {
        const int result = DecodeStatusReply(context, bytes, length, record);
        // The kind is read back from the record instead of returning 9, so one that the decoder
        // put there reaches the caller.
        return result < 0 ? result : record.Kind();
    }
    // These clear their own items for a no-data answer too.
    if (kind == 46 || kind == 61 || kind == 95)
        return DecodeFullHistoryReply(bytes, length, record);
    // Has to come before the no-data test, because this decoder marks an empty answer itself by
    // setting record word 16 to 2.
    if (kind == 13) return DecodeLookupReply(bytes, length, record);
    // The time-zone answer is relabelled even when it carries nothing.
    if (kind == 3) return DecodeDataReply(context, bytes, length, record);
    // From here on an empty answer returns its kind with the record left as the caller prepared
    // it.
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
            return DecodeHeaderReply(bytes, length, context->timeZoneOffset, record);
        case 2:
        case 5:
        case 14:
        case 16:
        case 49:
        case 50:
        case 68:
        case 69:
            // Kind 14 comes back from here as 9, so the result can differ from the header's
            // service code.
            return DecodeMonitorReply(bytes, length, record);
        case 22:
            return DecodeFeatureReply(bytes, length, record);
        case 37:
            return DecodeReferenceDataReply(bytes, length, record);
        case 67:
        case 70:
        case 71:
        case 72:
        case 74:
        case 80:
            return DecodeEntitlementReply(bytes, length, record);
        case 6145:
            return DecodeRecordListReply(bytes, length, record);
        case 75:
            return DecodeRawTickReply(bytes, length, context->timeZoneOffset, record);
        case 7:
        case 30:
            return DecodeTimeSeriesReply(bytes, length, context->timeZoneOffset, record);
        case 4:
            return TickData(context, message, record);
        case 8:
        case 28:
            return DecodeHistoryReply(bytes, length, record);
        case -1: {
            const int result = DecodeErrorReply(context, bytes, length, record);
            // A decoder result of 0 or more is replaced by the kind, here -1, while a negative one
            // passes through.
            return result < 0 ? result : kind;
        }
        default:
            // A kind without a case of its own ends here, so a new one reaches the caller as raw
            // bytes until it gets a decoder.
            return CopiedBody(message, record);
    }
}

}  // namespace kqoapi
