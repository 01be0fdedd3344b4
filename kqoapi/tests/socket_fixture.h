#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/connect_socket.h"
#include "kqoapi/monitor/connect_state.h"
#include "kqoapi/monitor/immediate_send.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/socket_cleanup.h"
#include "kqoapi/monitor/socket_create.h"
#include "kqoapi/monitor/socks.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/tests/message_bytes.h"
#include "kqoapi/tests/process_state_guard.h"
#include "kqoapi/tests/trace_capture.h"
#include "platform/base/net/poll_set.h"
#include "platform/base/net/socket_calls.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"

namespace kqoapi::testing {

inline bool WaitReadable(platform::SocketHandle handle, int timeoutMs) {
    platform::PollSet poll;
    poll.Add(handle, true, false);
    return poll.Wait(timeoutMs) > 0;
}

// The far end of the library's peers: a listener on an ephemeral loopback port.
class LoopbackPeer {
public:
    LoopbackPeer() { EXPECT_TRUE(m_listener.Listen("127.0.0.1", 0)); }

    std::uint16_t Port() const { return m_listener.Port(); }

    // The next connection, waiting at most timeoutMs; invalid when none came.
    platform::TcpSocket Accept(int timeoutMs = 2000) {
        if (!WaitReadable(m_listener.Handle(), timeoutMs)) return {};
        return m_listener.Accept();
    }

    void Close() { m_listener.Close(); }

private:
    platform::TcpListener m_listener;
};

// Reads until n bytes came, the connection ended or nothing came for timeoutMs.
inline Bytes ReadBytes(platform::TcpSocket& socket, std::size_t n, int timeoutMs = 2000) {
    Bytes bytes;
    unsigned char chunk[65536];
    while (bytes.size() < n) {
        if (!WaitReadable(socket.Handle(), timeoutMs)) break;
        const std::size_t want = std::min(sizeof chunk, n - bytes.size());
        const platform::IoResult result = socket.Read(chunk, want);
        if (result.status == platform::IoStatus::WouldBlock) continue;
        if (result.status != platform::IoStatus::Ok) break;
        bytes.insert(bytes.end(), chunk, chunk + result.bytes);
    }
    return bytes;
}

// A full-header wire message (numbers in network order) with a body of words.
inline Bytes WireMessage(std::int32_t type, std::int32_t serviceCode, std::int32_t requestId,
                         std::initializer_list<std::int64_t> body = {},
                         const std::string& description = {}, std::int32_t identity0 = 0) {
    Bytes out;
    const auto length = static_cast<std::int64_t>(kMsgHeaderSize + 4 * body.size());
    Net(out, {type, length, requestId, 0, 0x7F000001, 8194, 0, 0x7F000001, 5000, identity0, 0, 0, 0,
              serviceCode});
    Raw(out, description, 32);
    Net(out, body);
    return out;
}

// A client-only context with room for four peers, whose sockets bind ephemeral ports (the
// in-range ports are fixed numbers other programs on the machine may hold), and a registry in
// a folder of its own.
class SocketFixture : public ::testing::Test {
protected:
    // Declared first so it puts the library back after every other member is gone.
    testing::ProcessStateGuard m_processState;

    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("kqoapi_socket_test_" + std::to_string(std::random_device{}()));
        SetRegistryFolder(m_dir.string());
        SetBindAttempt([](int socket, std::uint32_t address, std::uint16_t) {
            return platform::BindSocket(socket, address, 0);
        });
        Connection() = ConnectState{};
        m_context = bMonitorCreate(kClientOnlyPort, "test", 4);
        ASSERT_NE(m_context, nullptr);
    }

    void TearDown() override {
        for (int i = 0; i < m_context->peerCapacity; ++i) {
            if (m_context->Peers()[i].socket != -1) bMonitorCleanSocketException(m_context, i);
        }
        bMonitorDestroy(m_context);
        // A resolver request that found no resolver stays pending for the
        // process; a later test counting blocks would see it freed.
        FreeResolverMessage();
        SetImmediateSender(nullptr);
        SetBindAttempt(nullptr);
        ResetBindRotation();
        Connection() = ConnectState{};
        GetLibrarySizes() = LibrarySizes{};
        SetRegistryFolder({});
        std::filesystem::remove_all(m_dir);
    }

    // A slot connected to `far`, whose accepted end comes back in *accepted.
    int ConnectedSlot(LoopbackPeer& far, platform::TcpSocket* accepted) {
        const int slot = bMonitorSocketCreate(m_context, true);
        EXPECT_GE(slot, 0);
        if (slot < 0) return slot;
        const int status = bMonitorConnectSocket(m_context, slot, LoopbackAddress(), far.Port());
        if (status == kConnectInProgress) {
            EXPECT_EQ(bMonitorSocketWaitReadability(m_context, slot), 0);
        } else {
            EXPECT_EQ(status, kConnectDone);
        }
        *accepted = far.Accept();
        EXPECT_TRUE(accepted->IsValid());
        return slot;
    }

    bPeer& Peer(int slot) { return m_context->Peers()[slot]; }

    std::filesystem::path m_dir;
    TraceCapture m_capture;
    bMonitor* m_context = nullptr;
};

}  // namespace kqoapi::testing
