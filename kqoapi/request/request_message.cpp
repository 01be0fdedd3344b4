/*
 * Allocates, measures and frees the buffers that requests are built in. Each has trailer room
 * reserved up front, so a trailer is appended without moving the message.
 */
#include "kqoapi/request/request_message.h"

#include <algorithm>
#include <cstring>

#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/wire_words.h"

namespace kqoapi {

unsigned char* NewRequestMessage(long size) {
    const long needed = std::max(size, kMsgHeaderSize);
    if (needed > kMaxMessageSize) return nullptr;
    // A 112-byte request gets 112 + 16388 = 16500 bytes.
    const long capacity = needed + kTrailerRoom;
    auto* message = static_cast<unsigned char*>(bMalloc(capacity));
    if (message == nullptr) return nullptr;
    std::memset(message, 0, static_cast<std::size_t>(capacity));
    StoreMsgHeader(message, NewMsgHeader());
    return message;
}

long MessageCapacity(const unsigned char* message) {
    // The pool's block header lies directly in front of the buffer, so only the pointer
    // NewRequestMessage returned will do here.
    return (reinterpret_cast<const BlockHeader*>(message) - 1)->length;
}

void FreeRequestMessage(unsigned char* message) {
    if (message == nullptr) return;
    WriteHostWord(message, -1);
    bFree(message);
}

}  // namespace kqoapi
