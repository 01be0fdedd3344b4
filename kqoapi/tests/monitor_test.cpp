/*
 * Checks how a monitor context is created and destroyed and how its peer table hands out and takes
 * back slots. MonitorTest uses client-only contexts with made-up sockets, so it can fill the table
 * without any network. OwnPortTest opens real listening sockets and therefore also redirects the
 * registry to a folder of its own. Failures that the library only traces are read back through
 * TraceCapture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "kqoapi/monitor/current_context.h"
#include "kqoapi/monitor/library_state.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/peer_flags.h"
#include "kqoapi/monitor/peer_slots.h"
#include "kqoapi/net/dotted_address.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/tests/monitor_fixture.h"
#include "platform/base/net/tcp_listener.h"

namespace kqoapi {
namespace {

namespace fs = std::filesystem;
using testing::MonitorFixture;
using testing::TraceCapture;

constexpr std::int32_t kMonitorCurrent = 0x01080000;

class MonitorTest : public MonitorFixture {};

TEST_F(MonitorTest, ClientOnlyContextHasNoSocketAndTheLoopbackAddress) {
    MakeContext(kConnectPeerCapacity);
    EXPECT_EQ(m_context->port, kClientOnlyPort);
    EXPECT_EQ(m_context->socket, -1);
    EXPECT_STREQ(DottedAddress(m_context->address), "127.0.0.1");
    EXPECT_EQ(m_context->identity[1], static_cast<std::int32_t>(m_context->address));
    EXPECT_EQ(m_context->peerCapacity, 2);
    EXPECT_EQ(m_context->highestPeer, -1);
    EXPECT_EQ(m_context->defaultBufferSize, 256);
    EXPECT_EQ(m_context->maxRequests, 200000);
    EXPECT_STREQ(m_context->name, "test");
    EXPECT_EQ(CurrentContext(), m_context);
    EXPECT_EQ(Global().identityValues[0], 0xFEEDF00Du);
    EXPECT_EQ(Global().identityValues[6], 0xDEADFEEDu);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(m_context->Peers()[i].socket, -1);
    // Destroying the context by hand lets the test see that it stops being the current one;
    // nulling the pointer keeps TearDown from destroying it again.
    bMonitorDestroy(m_context);
    m_context = nullptr;
    EXPECT_EQ(CurrentContext(), nullptr);
}

// Contexts with a port of their own listen on it and reset the registry's connection count.
class OwnPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("kqoapi_monitor_test_" + std::to_string(std::random_device{}()));
        SetRegistryFolder(m_dir.string());
    }
    void TearDown() override {
        // The folder setting is cleared before the directory goes, so that it never names a
        // deleted directory.
        SetRegistryFolder({});
        fs::remove_all(m_dir);
    }
    fs::path m_dir;
    TraceCapture m_capture;
};

TEST_F(OwnPortTest, PortZeroMeansTheCommPort) {
    bMonitor* context = bMonitorCreate(0, "comm", 4);
    // Another program may hold the port; the context still asked for 8194.
    if (context == nullptr) {
        EXPECT_EQ(TraceCapture::Texts().back(),
                  "bMonitorConstruct: Most probable cause -> another Comm Server already running "
                  "on port 8194 \n");
        // With the port taken, the trace text is all that can be checked; the test ends here
        // without failing.
        return;
    }
    EXPECT_EQ(context->port, kDefaultCommPort);
    EXPECT_NE(context->socket, -1);
    EXPECT_TRUE(SocketListHas(Global().selectMask, context->socket));
    // A second store loads the values from the registry's path, so the count of 0 must have been
    // written there and not just kept in memory.
    platform::ProfileStore stored(RegistryStore().Path());
    stored.Load();
    EXPECT_EQ(
        stored.GetInt(RegistrySection(RegistryRoot::LocalMachine, kKqoCommKey), "Connections"), 0);
    // The socket number is copied first because the context can't be read once it is destroyed.
    const int socket = context->socket;
    bMonitorDestroy(context);
    EXPECT_FALSE(SocketListHas(Global().selectMask, socket));
}

TEST_F(OwnPortTest, APortInUseFailsTheConstruction) {
    platform::TcpListener holder;
    // Port 0 lets the system pick a free port. The holder stays in scope, so that port is still
    // taken when the context asks for it.
    ASSERT_TRUE(holder.Listen("0.0.0.0", 0));
    EXPECT_EQ(bMonitorCreate(holder.Port(), "comm", 4), nullptr);
    const auto texts = TraceCapture::Texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[2],
              "bMonitorConstruct: Most probable cause -> another Comm Server already "
              "running on port " +
                  std::to_string(holder.Port()) + " \n");
}

TEST_F(MonitorTest, SlotsAreTakenUntilTheTableIsFull) {
    MakeContext(kDefaultPeerCapacity);
    // Sockets 100 to 115 land in slots 0 to 15, so a socket's slot is its number less 100.
    for (int i = 0; i < 16; ++i) AddPeer(100 + i, kMonitorCurrent);
    EXPECT_EQ(m_context->livePeers, 16);
    EXPECT_EQ(m_context->highestPeer, 15);
    EXPECT_EQ(bMonitorTakePeerSlot(m_context, 116), -1998);
    // Socket 105 already has slot 5 and gets it back even though the table is full; only the
    // unknown 116 is turned away.
    EXPECT_EQ(bMonitorTakePeerSlot(m_context, 105), 5);
    EXPECT_EQ(bMonitorFindPeer(m_context, 109), 9);
    EXPECT_EQ(bMonitorFindPeer(m_context, 999), -1999);
    // A peer with this flag is passed over by the search, so 109 is no longer found although it
    // still holds slot 9.
    m_context->Peers()[9].flags |= kPeerMessageQueue;
    EXPECT_EQ(bMonitorFindPeer(m_context, 109), -1999);

    // Only slot 3 is marked as a manager, so the report is queued there and its neighbour gets
    // nothing.
    m_context->Peers()[3].flags = kPeerManager;
    ReportPeerTableFull(m_context, 116);
    EXPECT_EQ(TraceCapture::Texts().front(),
              "bMonitorSocketCreate: !!! Failed getting new peer index for socket 116 \n");
    EXPECT_EQ(Sent(m_context->Peers()[3]).size(), 1u);
    EXPECT_EQ(Sent(m_context->Peers()[4]).size(), 0u);
}

TEST_F(MonitorTest, ANewSlotIsReadyForItsSocket) {
    MakeContext(kConnectPeerCapacity);
    const bPeer& first = AddPeer(7, kMonitorCurrent);
    const bPeer& second = AddPeer(8, kMonitorCurrent);
    EXPECT_EQ(second.serialNumber, first.serialNumber + 1);
    EXPECT_EQ(first.connectTime, TraceCapture::kNow);
    EXPECT_EQ(first.lastReceiveTime, TraceCapture::kNow);
    EXPECT_EQ(first.receiveBuffer->capacity, 256);
    EXPECT_EQ(first.sendQueue->capacity, 256);
    EXPECT_EQ(first.blockingSend, 0);
    EXPECT_EQ(first.requestList, nullptr);  // client-only contexts keep no request lists
    // The peer's message buffer already holds a prepared message: 92 is the 88-byte header plus
    // one word.
    const MsgHeader keepAlive = LoadMsgHeader(first.messageBuffer);
    EXPECT_EQ(keepAlive.type, 965);
    EXPECT_EQ(keepAlive.serviceCode, 4);
    EXPECT_EQ(keepAlive.length, 92);
    EXPECT_EQ(keepAlive.srcAddr, m_context->address);
}

TEST_F(MonitorTest, FreeingTheHighestSlotLowersItButNeverBelowOne) {
    MakeContext(kDefaultPeerCapacity);
    for (int i = 0; i < 6; ++i) AddPeer(100 + i, kMonitorCurrent);
    bMonitorReleasePeer(m_context, 5);
    EXPECT_EQ(m_context->highestPeer, 4);
    // Slots 2 and 3 lie below the highest, so freeing them leaves it at 4. Once 4 goes too, the
    // mark drops past all three free slots to 1.
    bMonitorReleasePeer(m_context, 2);
    bMonitorReleasePeer(m_context, 3);
    EXPECT_EQ(m_context->highestPeer, 4);
    bMonitorReleasePeer(m_context, 4);
    EXPECT_EQ(m_context->highestPeer, 1);
    EXPECT_EQ(m_context->livePeers, 2);

    bMonitorReleasePeer(m_context, 1);
    // Only slot 0 is in use now, yet the mark stays at 1.
    EXPECT_EQ(m_context->highestPeer, 1);
    EXPECT_EQ(m_context->Peers()[1].socket, -1);
    EXPECT_EQ(m_context->Peers()[1].receiveBuffer, nullptr);
    // Slot 0 is occupied, so the freed slot 1 is the first one available.
    EXPECT_EQ(bMonitorTakePeerSlot(m_context, 200), 1);
}

}  // namespace
}  // namespace kqoapi
