/*
 * Gives monitor tests a context and peers without real connections. MakeContext comes first, since
 * AddPeer takes a slot in that context; Receive then puts bytes into a peer's receive buffer, and
 * Sent decodes what has been queued for the peer. TearDown frees whatever context is left.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kqoapi/monitor/buffer_record.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/peer_slots.h"
#include "kqoapi/monitor/unmarshal.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/tests/trace_capture.h"

namespace kqoapi::testing {

// A client-only context; tests add peers with made-up socket numbers.
class MonitorFixture : public ::testing::Test {
protected:
    void TearDown() override { DestroyContext(); }

    // The peers' socket numbers are made up: their slots are freed without closing anything.
    void DestroyContext() {
        // A test that destroys the context itself must null m_context, or it would be destroyed a
        // second time here.
        if (m_context == nullptr) return;
        for (int i = 0; i < m_context->peerCapacity; ++i) bMonitorReleasePeer(m_context, i);
        bMonitorDestroy(m_context);
        m_context = nullptr;
    }

    void MakeContext(std::int32_t capacity) {
        DestroyContext();
        m_context = bMonitorCreate(kClientOnlyPort, "test", capacity);
        ASSERT_NE(m_context, nullptr);
    }

    // The reference points into the context's peer table, so it must not be used after
    // DestroyContext. Version, flags and ports are set after bMonitorInitPeer so that the test's
    // values are the ones that remain.
    bPeer& AddPeer(int socket, std::int32_t version, std::uint32_t flags = 0) {
        const int index = bMonitorTakePeerSlot(m_context, socket);
        EXPECT_GE(index, 0);
        EXPECT_EQ(bMonitorInitPeer(m_context, index, socket), 0);
        bPeer& peer = m_context->Peers()[index];
        peer.peerVersion = version;
        peer.flags = flags;
        peer.port = 8194;
        peer.localPort = 40000 + index;
        return peer;
    }

    // Appends wire bytes to a peer's receive buffer, growing it as needed.
    static void Receive(bPeer& peer, const std::vector<unsigned char>& bytes) {
        if (bytes.empty()) return;
        BufferRecord& buffer = *peer.receiveBuffer;
        const long needed = BufferPending(buffer) + static_cast<long>(bytes.size());
        // Room is counted from the write position to the end of the buffer, while the size asked
        // for is the unread bytes plus the new ones.
        if (buffer.capacity - (buffer.write - buffer.start) < static_cast<long>(bytes.size())) {
            ASSERT_EQ(BufferGrow(BufferPeerKind::Client, &buffer, needed), 0);
        }
        std::memcpy(buffer.write, bytes.data(), bytes.size());
        buffer.write += bytes.size();
    }

    // The messages queued for a peer, back in host form.
    static std::vector<std::vector<unsigned char>> Sent(const bPeer& peer) {
        std::vector<std::vector<unsigned char>> messages;
        const BufferRecord& queue = *peer.sendQueue;
        // Only local copies of the position and length move, so the queue stays as it was and can
        // be read again.
        const auto* at = reinterpret_cast<const unsigned char*>(queue.read);
        long left = BufferPending(queue);
        while (left >= 8) {
            // The smallest compact header has 24 bytes and grows to 88, hence the 64 bytes of
            // slack.
            std::vector<unsigned char> host(static_cast<std::size_t>(left) + 64);
            const int used = bMonitorUnmarshal(at, left, host.data(),
                                               static_cast<long>(host.size()), peer.peerVersion);
            if (used <= 0) break;
            host.resize(static_cast<std::size_t>(LoadMsgHeader(host.data()).length));
            messages.push_back(host);
            // The step is the wire length, not the host length: 32 bytes consumed can give a
            // 92-byte message.
            at += used;
            left -= used;
        }
        return messages;
    }

    TraceCapture m_capture;
    bMonitor* m_context = nullptr;
};

}  // namespace kqoapi::testing
