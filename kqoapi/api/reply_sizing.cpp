#include "kqoapi/api/reply_exports.h"
#include "kqoapi/api/time_zone_refresh.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/reply/next_message.h"
#include "kqoapi/reply/reply_size.h"
#include "kqoapi/reply/tick_reply.h"

using namespace kqoapi;

namespace {

// New-format replies are sized by their own decoder, which isn't part of this library yet; the
// whole message behind a record head always holds what it carries.
int NewFormatRecordSize(const PendingMessage& pending) {
    return static_cast<int>(pending.bytes.size()) + kReplyHeadSize;
}

}  // namespace

extern "C" int kqo_typeof_nextmsg(bMonitor* context) {
    if (context == nullptr) return -1907;
    const int slot = LivePeer(context);
    if (slot < 0) return -1907;
    const long fetched = FetchPendingMessage(context, slot, false);
    if (fetched <= 0) return static_cast<int>(fetched);
    const PendingMessage* pending = PeekPending(context);
    if (pending->newFormat || pending->bytes.size() < kMsgHeaderSize) return 0;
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
    if (pending->newFormat) return NewFormatRecordSize(*pending);
    return ReplyRecordSize(pending->bytes.data(), static_cast<long>(pending->bytes.size()),
                           pending->firstWord, context->timeZoneOffset);
}
