/*
 * Tells a caller the kind of the next message and the record size it needs, before kqo_rcvdata
 * takes it. Both functions fetch the message into the context's pending place and only peek at it,
 * so it stays there for the next call. New-format messages are measured by their own functions.
 */
#include "kqoapi/api/reply_exports.h"
#include "kqoapi/api/time_zone_refresh.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/newformat/new_format_reply.h"
#include "kqoapi/reply/next_message.h"
#include "kqoapi/reply/reply_size.h"
#include "kqoapi/reply/tick_reply.h"

using namespace kqoapi;

extern "C" int kqo_typeof_nextmsg(bMonitor* context) {
    if (context == nullptr) return -1907;
    const int slot = LivePeer(context);
    if (slot < 0) return -1907;
    const long fetched = FetchPendingMessage(context, slot, false);
    if (fetched <= 0) return static_cast<int>(fetched);
    const PendingMessage* pending = PeekPending(context);
    if (pending->newFormat)
        return NewFormatReplyKind(pending->bytes.data(), static_cast<long>(pending->bytes.size()));
    // Too short to hold a header, so there is no kind to load.
    if (pending->bytes.size() < kMsgHeaderSize) return 0;
    return LoadMsgHeader(pending->bytes.data()).serviceCode;
}

extern "C" int kqo_sizeof_nextmsg(bMonitor* context) {
    if (context == nullptr) return -1907;
    RefreshTimeZone(context);
    const int slot = LivePeer(context);
    if (slot < 0) return 0;
    const long fetched = FetchPendingMessage(context, slot, true);
    if (fetched <= 0) return static_cast<int>(fetched);
    const PendingMessage* pending = PeekPending(context);
    if (pending->newFormat)
        return NewFormatReplySize(pending->bytes.data(), static_cast<long>(pending->bytes.size()));
    // The size also depends on the context's time-zone offset, not on the message alone.
    return ReplyRecordSize(pending->bytes.data(), static_cast<long>(pending->bytes.size()),
                           pending->firstWord, context->timeZoneOffset);
}
