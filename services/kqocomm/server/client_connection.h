#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/base/net/tcp_socket.h"
#include "services/kqocomm/codec/frame_reader.h"
#include "services/kqocomm/codec/replies.h"

namespace kqocomm {

// One connected client: its socket, what it has sent and not yet been
// framed, what is queued for it, and its monitors.
struct ClientConnection {
    int id = 0;
    platform::TcpSocket socket;
    std::array<uint8_t, 4> address{};
    int32_t port = 0;
    bool greeted = false;
    int32_t version = 0;
    bool closing = false;
    FrameReader reader;
    std::vector<uint8_t> outbox;
    size_t outboxStart = 0;
    // Ticks gathered during one pass, sent as kind-4 messages at its end.
    std::vector<uint8_t> tickBody;
    std::map<int32_t, std::string> monitors;
    // Replayed ticks by the steady time they are due; equal times keep their order.
    std::multimap<int64_t, WireTick> pending;

    size_t Queued() const { return outbox.size() - outboxStart; }
    void Queue(std::span<const uint8_t> bytes);
    // Writes what the socket takes now; false when the client is gone.
    bool Flush();
};

}  // namespace kqocomm
