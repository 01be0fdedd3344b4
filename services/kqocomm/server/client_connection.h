#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/base/net/tcp_socket.h"
#include "services/kqocomm/codec/frame_reader.h"
#include "services/kqocomm/codec/replies.h"
#include "services/kqocomm/server/vwap_subscription.h"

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
    // When it connected, and whether the service has asked it for its hello since.
    int64_t connectedMs = 0;
    bool helloRequested = false;
    FrameReader reader;
    std::vector<uint8_t> outbox;
    size_t outboxStart = 0;
    // Ticks gathered during one pass, sent as kind-4 messages at its end.
    std::vector<uint8_t> tickBody;
    std::map<int32_t, std::string> monitors;
    // Replayed ticks by the steady time they are due; equal times keep their order.
    std::multimap<int64_t, WireTick> pending;
    // Live events a second and monitored security this client asked for (993; 0: all there
    // are; none: the market's own pace), the credit of each of its monitors in events, and when
    // the credits last grew.
    std::optional<double> ownTickRate;
    std::map<int32_t, double> credits;
    int64_t creditedMs = -1;
    // Queued bytes above which it gets no live ticks.
    size_t tickBacklogBytes = 0;
    // Custom VWAP subscriptions by handle, and the subscription data messages sent so far.
    std::map<int64_t, VwapSubscription> vwaps;
    uint32_t vwapMessages = 0;

    // Fault injection: where its counts start (its grant, or the end of its last stall),
    // whether its fault is spent, and a stall or close under way.
    int64_t faultBaseMs = 0;
    uint64_t messagesSinceFaultBase = 0;
    bool faultSpent = false;
    int64_t stalledUntilMs = 0;
    bool closeAfterFlush = false;
    int64_t closeDeadlineMs = 0;

    size_t Queued() const { return outbox.size() - outboxStart; }
    bool Stalled(int64_t nowMs) const { return stalledUntilMs > nowMs; }
    void Queue(std::span<const uint8_t> bytes);
    // Writes what the socket takes now; false when the client is gone.
    bool Flush();
};

}  // namespace kqocomm
