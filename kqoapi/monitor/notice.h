#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

inline constexpr std::int32_t kFirstNoticeCode = -2200;
inline constexpr std::int32_t kLastNoticeCode = -2161;

// Sends notice `code` (-2200..-2161) to a peer at once, in the message type the peer's version
// knows. `text` (31 characters at most) replaces the notice's own text; withAddress puts the
// context's address and port in front of `body`. A negative requestId is sent as the
// library's own. Returns the send result; 1 when the peer's version has no such notice;
// -1909 for a code outside the range.
int bMonitorNotice(bMonitor* context, int peerIndex, std::int32_t requestId, std::int32_t code,
                   const char* text, const void* body, long bodyLength, bool withAddress);

}  // namespace kqoapi
