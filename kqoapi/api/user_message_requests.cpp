/*
 * Sends a message block as the body of a user message. kqo_send_user sizes the message from the
 * block, puts the flags in its header, serialises the block behind that and sends it;
 * kqo_send_user_t first packs a value into the flags.
 */
#include <algorithm>

#include "kqoapi/api/request_exports.h"
#include "kqoapi/api/ublock_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/request/export_request.h"
#include "kqoapi/request/request_message.h"
#include "kqoapi/request/request_send.h"
#include "kqoapi/ublock/ublock.h"

using kqoapi::bMonitor;
using kqoapi::RequestBody;

namespace {

constexpr int kNegativeValue = -1963;
constexpr int kTooLarge = -3;
constexpr int kMaxTimedValue = 1020;
constexpr int kTimedValueMask = 0x3FC;
constexpr int kTimedValueShift = 14;

}  // namespace

extern "C" int kqo_send_user(bMonitor* context, int serviceCode, unsigned flags,
                             const kqoapi::UBlock* block) {
    if (context == nullptr) return kqoapi::kNoContext;
    const int total = UBlockTotalSize(block);
    // Also catches a null block, before its counts are read for the description below.
    if (total < 0) return kqoapi::kUBlockInvalid;
    if (total > kqoapi::kMaxMessageSize - kqoapi::kMsgHeaderSize) return kTooLarge;
    const long size = kqoapi::kMsgHeaderSize + total;
    unsigned char* message = kqoapi::BeginRequest(context, serviceCode, size);
    if (message == nullptr) return kqoapi::kNoMessageMemory;
    // The header is loaded, changed and stored whole, so the fields already set in it are kept.
    kqoapi::MsgHeader header = kqoapi::LoadMsgHeader(message);
    header.flags = flags;
    kqoapi::StoreMsgHeader(message, header);
    kqoapi::SetMessageDescription(message, "UBlock %li items %li bytes",
                                  static_cast<long>(block->count), static_cast<long>(block->bytes));
    const int written = UBlockToBuffer(block, message + kqoapi::kMsgHeaderSize);
    // The message has not been handed to the send path yet, so it must be freed here.
    if (written < 0) {
        kqoapi::FreeRequestMessage(message);
        return written;
    }
    RequestBody body(message, size);
    // The block was written straight into the message, so the body's position has to be moved past
    // those bytes before sending.
    body.SeekBody(total);
    return kqoapi::SendExportRequest(context, message, body);
}

extern "C" int kqo_send_user_t(bMonitor* context, int serviceCode, unsigned flags, int value,
                               const kqoapi::UBlock* block) {
    if (context == nullptr) return kqoapi::kNoContext;
    if (value < 0) return kNegativeValue;
    // Caps the value at 1020, rounds it down to a multiple of 4 and shifts it into flag bits 16 to
    // 23: 10 becomes 8 and gives 0x20000, while 5000 becomes 1020 and gives 0xFF0000. Bits the
    // caller set there are merged, not replaced.
    const unsigned timed = static_cast<unsigned>(std::min(value, kMaxTimedValue) & kTimedValueMask)
                           << kTimedValueShift;
    return kqo_send_user(context, serviceCode, flags | timed, block);
}
