/*
 * Keeps the socket lists and other state that every context of the process shares, in one object
 * built on first use.
 */
#include "kqoapi/monitor/library_state.h"

#include <algorithm>

namespace kqoapi {

bool SocketListAdd(SocketList& list, int socket) {
    // Tested before the capacity, so a full list still reports success for a socket it already
    // holds.
    if (SocketListHas(list, socket)) return true;
    if (list.count >= kSocketListCapacity) return false;
    list.sockets[list.count++] = socket;
    return true;
}

void SocketListRemove(SocketList& list, int socket) {
    int* end = list.sockets + list.count;
    int* found = std::find(list.sockets, end, socket);
    if (found == end) return;
    // Closes the gap by moving the later sockets down one place, which keeps their order.
    std::copy(found + 1, end, found);
    --list.count;
}

bool SocketListHas(const SocketList& list, int socket) {
    const int* end = list.sockets + list.count;
    return std::find(list.sockets, end, socket) != end;
}

LibraryState& Global() {
    static LibraryState state;
    return state;
}

void ResetIdentityValues() {
    std::uint32_t* values = Global().identityValues;
    values[0] = 0xFEEDF00D;
    values[1] = 0xF00DFEED;
    std::fill(values + 2, values + kIdentityValueCount, 0xDEADFEED);
}

}  // namespace kqoapi
