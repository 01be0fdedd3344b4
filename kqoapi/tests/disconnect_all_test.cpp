#include <gtest/gtest.h>

#include <cstring>

#include "kqoapi/monitor/disconnect.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/memory.h"
#include "kqoapi/monitor/socks.h"
#include "kqoapi/tests/socket_fixture.h"
#include "platform/base/net/tcp_listener.h"

namespace kqoapi::testing {
namespace {

long BlocksHeld() {
    const MemoryStatistics& stats = GetMemoryStatistics();
    return stats.allocations - stats.frees;
}

using DisconnectAllTest = SocketFixture;

TEST_F(DisconnectAllTest, ResolverMessageIsFreed) {
    const long before = BlocksHeld();
    // The message is made before the arguments are looked at.
    EXPECT_EQ(bMonitorResolverRequest(m_context, 1, nullptr), -1996);
    EXPECT_EQ(BlocksHeld(), before + 1);
    bMonitorDisconnectAll(m_context);
    EXPECT_EQ(BlocksHeld(), before);
}

// A context with its own port routes requests: the map, the list heads and the peers' request
// lists go with the peers.
TEST_F(DisconnectAllTest, OwnPortContextLosesItsRequestRouting) {
    platform::TcpListener probe;
    ASSERT_TRUE(probe.Listen("0.0.0.0", 0));
    const std::uint16_t port = probe.Port();
    probe.Close();
    bMonitor* context = bMonitorCreate(port, "comm", 4);
    ASSERT_NE(context, nullptr);
    // The node pools are made on first use and kept for the process.
    HashMap* warmUp = HashMapCreate(3);
    ASSERT_EQ(HashMapInsert(warmUp, 1, nullptr), 0);
    HashMapDestroy(warmUp, false);
    const long before = BlocksHeld();

    const int slot = bMonitorSocketCreate(context, true);
    ASSERT_GE(slot, 0);
    ASSERT_NE(context->Peers()[slot].requestList, nullptr);
    context->requestMap = HashMapCreate(11);
    ASSERT_NE(context->requestMap, nullptr);
    for (std::int32_t id : {5, 6}) {
        void* request = bMalloc(16);
        std::memcpy(request, &id, sizeof id);
        ASSERT_EQ(HashMapInsert(context->requestMap, id, request), 0);
        // Request 5 belongs to the peer, 6 to the map alone.
        if (id == 5) {
            ASSERT_NE(ListPushFront(context->Peers()[slot].requestList, request), nullptr);
        }
    }
    context->lists[0] = ListInit();
    SocketListAdd(Global().writeMask, 12345);

    bMonitorDisconnectAll(context);
    EXPECT_EQ(context->Peers()[slot].socket, -1);
    EXPECT_EQ(context->requestMap, nullptr);
    EXPECT_EQ(context->lists[0], nullptr);
    EXPECT_EQ(Global().writeMask.count, 0);
    EXPECT_EQ(BlocksHeld(), before);
    bMonitorDestroy(context);
}

}  // namespace
}  // namespace kqoapi::testing
