#pragma once

#include <cstdint>
#include <vector>

namespace kqoapi {

struct bMonitor;

// The message the caller is about to read, taken off the live peer by the first of sizing, typing
// or reading that saw it whole. Sizing a tick reply needs its body, so the message is taken
// into the library's hands at once rather than left in the peer's buffer; it stays there until
// a read of the same context hands it out.
struct PendingMessage {
    bMonitor* context = nullptr;
    std::vector<unsigned char> bytes;  // host form; new-format messages as they came
    bool newFormat = false;
    // The item count as the wire carried it (the first body word in network order); the take
    // may have converted the body already.
    std::int32_t firstWord = 0;
};

// Ensures a message is pending for the context: one already pending, else one complete in the
// peer's buffer, else after one read of the socket. Without `waitForData` the socket is read
// only when it is readable at once. Returns its length, 0 when none is whole, -1930 when the
// read failed, or the take's negative code: -1994 for a frame that can't be right (shorter than
// any header), which is dropped with the bytes buffered behind it and the peer marked broken.
long FetchPendingMessage(bMonitor* context, int slot, bool waitForData);

// The pending message of the context, null when none.
const PendingMessage* PeekPending(const bMonitor* context);

// Hands the pending message out and clears the pending state.
PendingMessage TakePending(bMonitor* context);

// Gives the bytes of a message read back for the next one to take.
void RecycleMessage(std::vector<unsigned char>&& bytes);

void ClearPending();

}  // namespace kqoapi
