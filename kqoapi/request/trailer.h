#pragma once

namespace kqoapi {

struct bMonitor;

// Appends the identity block to a request of NewRequestMessage, replacing a trailer it already
// has. 0; -3 when the message would exceed the largest message; -1994 when its length or
// trailer offset doesn't fit its buffer (nothing is appended to a message that can't be sent).
int AppendIdentityBlock(unsigned char* message);

// Adds the context's identity record (tag 17) to the request's trailer, starting one when it
// has none. 0, -3 or -1994 as above.
int AppendIdentityRecord(unsigned char* message, const bMonitor* context);

// The trailer of the context's kind: the identity block or the identity record.
int AppendTrailer(unsigned char* message, const bMonitor* context);

}  // namespace kqoapi
