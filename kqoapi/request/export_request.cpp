/*
 * Starts administrative messages and finishes the messages of the exports. A message begun here is
 * filled through a RequestBody and handed to SendExportRequest, which owns it from then on and
 * frees it on every path.
 */
#include "kqoapi/request/export_request.h"

#include "kqoapi/api/result_codes.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/request_message.h"
#include "kqoapi/request/request_send.h"
#include "kqoapi/trace/trace.h"

namespace kqoapi {
// Here `bodySize` leaves out the header, whereas BeginRequest's size includes it: 24 body bytes
// are 24 here and 112 there.
unsigned char* BeginAdminMessage(const bMonitor* context, std::int32_t type, std::int32_t requestId,
                                 std::int32_t serviceCode, long bodySize) {
    unsigned char* message = NewRequestMessage(kMsgHeaderSize + bodySize);
    if (message == nullptr) return nullptr;
    MsgHeader header = LoadMsgHeader(message);
    header.type = type;
    header.requestId = requestId;
    for (int i = 0; i < 4; ++i) header.identity[i] = context->identity[i];
    header.serviceCode = serviceCode;
    StoreMsgHeader(message, header);
    return message;
}

int SendExportRequest(bMonitor* context, unsigned char* message, RequestBody& body,
                      bool withTrailer) {
    if (body.Overflowed()) {
        // The export sized its message wrongly; a cut body must never reach the service.
        bTrace(0, "SendExportRequest: !!! Body of service %li exceeds its message \n",
               static_cast<long>(LoadMsgHeader(message).serviceCode));
        // The trace above reads the service code from the message, so the free has to come after
        // it.
        FreeRequestMessage(message);
        return kInvalidMessage;
    }
    body.Close();
    return FinishRequest(context, message, withTrailer);
}

}  // namespace kqoapi
