/*
 * Builds, searches and tears down connection contexts, each a single block with its peer table
 * right behind the fields. bMonitorCreate allocates and zeroes the block, bMonitorConstruct fills
 * it and opens a listening socket for a positive port, and bMonitorDestroy releases the sockets
 * first and the block last. The socket lists and identity values are process-wide, so setting up
 * or dropping one context also changes state the others share.
 */
#include "kqoapi/monitor/monitor.h"

#include <cstring>
#include <new>

#include "kqoapi/base/clock.h"
#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/connect_socket.h"
#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/peer_slots.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/registry/registry_writer.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/process/current_process.h"

namespace kqoapi {
namespace {

constexpr long kDefaultMaxRequests = 200000;

// The context's listener and socket fields are set only on success, so a failure leaves nothing in
// the context to undo.
int OpenOwnSocket(bMonitor* context) {
    auto* listener = new (std::nothrow) platform::TcpListener;
    if (listener == nullptr) return -1910;
    // Checked before the cast to 16 bits, which would turn port 73730 into 8194 and listen there.
    if (context->port > 0xFFFF ||
        !listener->Listen("0.0.0.0", static_cast<std::uint16_t>(context->port))) {
        delete listener;
        bTrace2("bMonitorConstruct: Failed to bind socket %li to Addr=0x%08X Port=%li \n", -1L, 0u,
                static_cast<long>(context->port));
        bTrace2("bMonitorConstruct (pid=%li): ABORTED \n", static_cast<long>(context->pid));
        bTrace2(
            "bMonitorConstruct: Most probable cause -> another Comm Server already running "
            "on port %li \n",
            static_cast<long>(context->port));
        return -1959;
    }
    context->listener = listener;
    context->socket = listener->Handle();
    return 0;
}

}  // namespace

int bMonitorConstruct(bMonitor* context, std::int32_t port, const char* name) {
    ResetIdentityValues();
    FillLibrarySizeDefaults();
    context->messagesReceived = 0;
    context->messagesDropped = 0;
    context->invalidMessages = 0;
    context->grantsReceived = 0;
    // Zero in this field and the next two means not set; a value put there beforehand is kept, as
    // with the peerCapacity from bMonitorCreate.
    if (context->defaultBufferSize == 0)
        context->defaultBufferSize = GetLibrarySizes().defaultBufferSize;
    if (context->maxRequests == 0) context->maxRequests = kDefaultMaxRequests;
    if (context->peerCapacity == 0) context->peerCapacity = kDefaultPeerCapacity;
    context->port = port == 0 ? kDefaultCommPort : port;
    context->pid = platform::CurrentProcessId();
    context->startTime = NowSeconds();
    context->socket = -1;
    context->resolverPeer = -1;
    context->identityPeer = -1;
    context->identityBlock = 1;
    // Held in network order for both kinds of context, so every header and notice body
    // carries the same bytes.
    context->address = LoopbackAddress();

    if (context->port > 0) {
        const int result = OpenOwnSocket(context);
        // Returns before the socket lists are touched, so the caller can simply free the block.
        if (result != 0) return result;
    }
    std::memset(context->name, 0, sizeof context->name);
    // The array is one byte longer than the copy limit and has just been zeroed, so a name of 256
    // or more characters is still terminated.
    if (name != nullptr) std::strncpy(context->name, name, kMonitorNameSize);
    if (context->socket != -1) {
        LibraryState& global = Global();
        SocketListAdd(global.selectMask, context->socket);
        // Raised but not lowered here, since another context may hold a higher socket.
        if (context->socket > global.highestSocket) global.highestSocket = context->socket;
    }
    context->identity[1] = static_cast<std::int32_t>(context->address);
    for (int i = 0; i < context->peerCapacity; ++i) ResetPeerSlot(context->Peers()[i]);
    context->highestPeer = -1;
    context->livePeers = 0;
    if (context->port > 0) {
        const std::uint32_t none = 0;
        RegistryWriteValue(kKqoCommKey, kRegDword, "Connections", &none, sizeof none);
    }
    return 0;
}

bMonitor* bMonitorCreate(std::int32_t port, const char* name, std::int32_t peerCapacity) {
    if (peerCapacity <= 0) peerCapacity = kDefaultPeerCapacity;
    // One block for both parts, because Peers() finds the table at the address right after the
    // context.
    const long size = static_cast<long>(sizeof(bMonitor) + peerCapacity * sizeof(bPeer));
    void* block = bMalloc(size);
    if (block == nullptr) return nullptr;
    std::memset(block, 0, static_cast<std::size_t>(size));
    auto* context = new (block) bMonitor{};
    // Must come before bMonitorConstruct: with 2 slots allocated, a capacity left at 0 would
    // become 16 there, and the slot reset would run past the block.
    context->peerCapacity = peerCapacity;
    context->traceFlags = LibraryTraceBits();
    if (bMonitorConstruct(context, port, name) != 0) {
        bFree(block);
        return nullptr;
    }
    SetCurrentContext(context);
    return context;
}

void bMonitorDestroy(bMonitor* context) {
    if (context == nullptr) return;
    // A context dropped without a disconnect still holds its peers' sockets: close them, or
    // every such context leaks a descriptor and the service keeps a dead client.
    for (int i = 0; i < context->peerCapacity; ++i) {
        if (context->Peers()[i].socket != -1) {
            bMonitorCleanSocketException(context, i);
        } else {
            bMonitorReleasePeer(context, i);
        }
    }
    if (context->socket != -1) {
        // Taken off both lists before the listener goes, since the system may give a closed
        // socket's number to another one.
        SocketListRemove(Global().selectMask, context->socket);
        SocketListRemove(Global().writeMask, context->socket);
    }
    delete context->listener;
    // Walks the peer table, which lies inside the block freed next.
    bMonitorFreeRequestRouting(context);
    bFree(context);
}

// The result can be a negative code, so callers must test it before using it as a slot index.
int LivePeer(const bMonitor* context) {
    for (int i = 0; i < context->peerCapacity; ++i) {
        if (context->Peers()[i].socket != -1) return i;
    }
    return -1999;
}

void bMonitorFreeRequestRouting(bMonitor* context) {
    for (int i = 0; i < context->peerCapacity; ++i) {
        FreePeerRequests(*context, context->Peers()[i]);
    }
    if (context->requestMap != nullptr) HashMapDestroy(context->requestMap, true);
    // The map and list pointers are cleared so that a second call doesn't free them again.
    context->requestMap = nullptr;
    for (ListHead*& list : context->lists) {
        if (list != nullptr) ListFree(list);
        list = nullptr;
    }
}

}  // namespace kqoapi
