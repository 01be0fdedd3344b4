#pragma once

#include <cstdint>

#include "kqoapi/monitor/body_walker.h"
#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {

// What decides the layout of a message body.
struct BodyLayout {
    std::int32_t type;
    std::int32_t serviceCode;
    std::int32_t requestId;
    std::int32_t identity0;
    long hostLength;     // the length the message has in host form
    bool compact;        // the header travels (or travelled) in the compact form
    long trailerOffset;  // where a request trailer starts in host form; 0 for none
};

// Converts, in place, the numbers of a body between host and network order; everything else
// stays as bytes. 0, or -1917 when a count in the body is out of its bounds.
int ConvertBody(unsigned char* body, long size, const BodyLayout& layout, WordOrder order);

// Converts the body of a message with this host header, as the wire needs it: not at all for a
// bare header or an error status, and never into a request trailer, whose words are in
// network order already.
int ConvertMessageBody(const MsgHeader& host, unsigned char* body, long size, bool compact,
                       std::int32_t peerVersion, WordOrder order);

}  // namespace kqoapi
