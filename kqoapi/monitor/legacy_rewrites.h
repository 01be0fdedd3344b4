#pragma once

#include <vector>

#include "kqoapi/monitor/msg_header.h"

namespace kqoapi {

// Older peers know fewer service codes; a request is sent to them in the form of the nearest
// code they know. Each step works on a host-form header and body and keeps the bytes behind
// the rewritten part (a request trailer) with the trailer offset moved along. They return 0,
// or -1917 when the body doesn't hold what its counts say.

// Peers below 1.8.5.0.
void MapServicesBelow1850(MsgHeader& header);
// Peers below 1.10.0.0 (and 2.0.0.0): service 65 into the form of 42, 62 into the form of 5.
int RewriteServicesBelow11000(MsgHeader& header, std::vector<unsigned char>& body);
// Peers below 1.8.4.0; service 42 loses its override area on the way to 14.
int MapServicesBelow1840(MsgHeader& header, std::vector<unsigned char>& body);

}  // namespace kqoapi
