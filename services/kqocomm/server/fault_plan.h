#pragma once

#include <cstdint>
#include <string>

namespace kqocomm {

// Faults the service commits on purpose, for reliability tests of its clients.
enum class FaultKind {
    None,
    // The connection is closed in the middle of a message.
    Drop,
    // Neither reading from nor writing to the client for a while; the connection is kept.
    Stall,
    // A frame no client can take (a length word past every message), then the close.
    Malformed,
};

struct FaultPlan {
    FaultKind kind = FaultKind::None;
    int stallMs = 2000;
    // The fault hits a client this long after its grant, or once this many messages went to it
    // after its grant; -1: only when asked (SIGUSR1 or CommService::InjectFault).
    int64_t afterMs = -1;
    int64_t afterMessages = -1;
    // false: once in the service's run, for the first client it reaches. true: every client,
    // and a stalled one again once as long (or as many messages) has passed after its stall.
    bool repeat = false;
};

// "none", "drop", "stall" or "malformed"; false for any other text.
bool ParseFaultKind(const std::string& text, FaultKind* kind);

}  // namespace kqocomm
