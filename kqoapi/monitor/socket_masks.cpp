/*
 * Maintains the process-wide lists of sockets to watch. Removal clears both lists but leaves the
 * highest socket number, which is only raised here.
 */
#include "kqoapi/monitor/socket_masks.h"

#include "kqoapi/monitor/library_state.h"

namespace kqoapi {

void AddToSelectMask(int socket) {
    LibraryState& global = Global();
    SocketListAdd(global.selectMask, socket);
    if (socket > global.highestSocket) global.highestSocket = socket;
}

void RemoveFromMasks(int socket) {
    SocketListRemove(Global().selectMask, socket);
    SocketListRemove(Global().writeMask, socket);
}

}  // namespace kqoapi
