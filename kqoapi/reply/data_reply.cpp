/*
 * Copies a getdata reply's body into the record and picks out the answer to the library's own
 * time-zone question by its request id. That answer also updates the context and gets a different
 * kind, depending on whether the application asked.
 */
#include "kqoapi/reply/data_reply.h"

#include <cstdlib>
#include <string>

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {
namespace {

int Relabelled(const bMonitor* context, ReplyRecord& record) {
    if ((context->timeZoneFlags & kApplicationAskedTimeZone) != 0) {
        record.SetKind(36);
        return 36;
    }
    record.SetHead(kLibraryRequestId, 9, 0, record.Word(12));
    return 9;
}

}  // namespace

int DecodeDataReply(bMonitor* context, const unsigned char* message, long length,
                    ReplyRecord& record) {
    const MsgHeader header = LoadMsgHeader(message);
    // A request id of 0 in the context means no question is pending, so a reply with id 0 can't
    // match.
    const bool timeZone =
        context->timeZoneRequest != 0 && header.requestId == context->timeZoneRequest;
    const std::int32_t n =
        length >= kMsgHeaderSize + 4 ? ReadHostWord(message + kMsgHeaderSize) : 0;
    // Without data the offset, the pending request and the flags stay as they are.
    if (IsNoDataStatus(header.identity[0]) || n == 0)
        return timeZone ? Relabelled(context, record) : 3;
    const long text = length - kMsgHeaderSize - 4;
    if (!record.Copy(ReplyRecord::kItems, message + kMsgHeaderSize + 4, text)) return -1931;
    record.SetCount(n);
    if (!timeZone) return 3;
    // The text need not end in a NUL; read only what came.
    const std::string offset(reinterpret_cast<const char*>(message + kMsgHeaderSize + 4),
                             static_cast<std::size_t>(text));
    context->timeZoneOffset = static_cast<std::int32_t>(std::strtol(offset.c_str(), nullptr, 10));
    // Relabelled reads the asked flag, so it must run before the flag is cleared below.
    const int kind = Relabelled(context, record);
    context->timeZoneRequest = 0;
    // The question is answered; tracking goes on, or the nightly refresh would never come.
    context->timeZoneFlags &= ~kApplicationAskedTimeZone;
    return kind;
}

}  // namespace kqoapi
