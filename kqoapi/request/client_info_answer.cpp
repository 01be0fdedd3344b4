#include "kqoapi/request/client_info_answer.h"

#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_send.h"

namespace kqoapi {
namespace {

constexpr std::int32_t kClientInfoService = 17;
constexpr long kAnswerSize = 112;
constexpr long kRecordSize = 16;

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
    return SendExportRequest(context, message, body);
}

}  // namespace kqoapi
