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
#include "services/serving/client_turns.h"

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
    // Its end of the stream was read: it will send nothing more, and it
    // leaves once what it sent has been handled and what it was sent is out.
    bool sentAll = false;
    // A write failed: nothing reaches it any more, so nothing is queued for
    // it, but what it sent before it went is still read and handled (unless a
    // fault ends it first).
    bool unreachable = false;
    // It sent all it will and every whole message of it has been handled.
    bool handledAll = false;
    // Since when it has been behind with what is queued for it (its socket
    // took not all of it), on the service's steady clock; none while it keeps up.
    std::optional<int64_t> fullSinceMs;
    // Its place in the order of service, as serving::ServeInTurns keeps it.
    serving::TurnState turns;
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
    // Dropped once the client is unreachable.
    void Queue(std::span<const uint8_t> bytes);
    // Writes what the socket takes now; false when the client is gone.
    bool Flush();
    // A write failed. One being dropped on purpose is closed; any other is
    // unreachable from then on and gives up what was queued for it.
    void WriteFailed();
    // Nothing of it is left to handle or to deliver.
    bool Finished() const { return handledAll && (unreachable || Queued() == 0); }
};

}  // namespace kqocomm
