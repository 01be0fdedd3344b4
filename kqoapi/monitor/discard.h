#pragma once

#include <cstdint>

namespace kqoapi {

struct bMonitor;

// The first words of a message being skipped are kept at the end of the peer's message buffer,
// behind its prepared keep-alive message, until its request id is known.
inline constexpr long kSkippedHeaderBytes = 12;

// Makes room in a full receive buffer that still has bytes waiting on the socket. Complete
// messages stay; the first incomplete one is cut off and the rest of it skipped on later reads
// (or, when too little of it came to know its length, the last complete message is given up
// instead). A message that can't be framed, or that claims more than the peer's queue limit,
// drops the peer: its length could never be trusted nor its bytes held. -1931 after
// discarding, -1930 after dropping the peer.
int DiscardCurrentMessage(bMonitor* context, int slot);

// Where the kept first words of a skipped message live.
unsigned char* SkippedHeader(bMonitor* context, int slot);

}  // namespace kqoapi
