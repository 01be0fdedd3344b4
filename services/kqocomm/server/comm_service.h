#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/net/tcp_listener.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/server/client_connection.h"
#include "services/kqocomm/server/request_log.h"
#include "services/kqocomm/server/service_config.h"
#include "services/market/market_clock.h"
#include "services/market/market_data.h"

namespace kqocomm {

// The service's view of time; tests pin it.
using ServiceClock = market::MarketClock;

// The communication service: listens, greets clients with a grant, answers
// their requests from the market and streams ticks to their monitors. One
// thread runs it; RequestStop may come from any thread.
class CommService {
public:
    CommService(ServiceConfig config, std::unique_ptr<market::MarketData> marketData,
                ServiceClock clock = ServiceClock::System());

    bool Listen();
    uint16_t Port() const { return static_cast<uint16_t>(m_port); }
    // Serves until a client sends the exit message or RequestStop is called.
    void Run();
    void RequestStop() { m_stop = true; }
    // True when the last Run ended on a client's exit message.
    bool ExitedByRequest() const { return m_exitRequested; }
    const RequestLog& Log() const { return m_log; }

    // Live ticks not sent because their client had too much queued.
    size_t DroppedTicks() const { return m_droppedTicks; }

private:
    void RunPass(int timeoutMs);
    void AcceptClients();
    void ReadClient(ClientConnection& client);
    void HandleFrames(ClientConnection& client);
    void HandleFrame(ClientConnection& client, const std::vector<uint8_t>& frame);
    void HandleHello(ClientConnection& client, const Message& message);
    void HandleRequest(ClientConnection& client, const Message& message);
    void AnswerHeaders(ClientConnection& client, const Message& message);
    void AnswerMonitor(ClientConnection& client, const Message& message);
    void StopMonitors(ClientConnection& client, const Message& message);
    void AnswerHistory(ClientConnection& client, const Message& message);
    void AnswerTimeSeries(ClientConnection& client, const Message& message);
    void RefuseUnknown(ClientConnection& client, const Message& message);
    void Send(ClientConnection& client, MsgHeader header, std::span<const uint8_t> body);
    void StreamTicks();
    void ReleaseReplayedTicks(ClientConnection& client, int64_t nowMs);
    void FlushTicks(ClientConnection& client);
    int32_t NextMonitorId();

    ServiceConfig m_config;
    std::unique_ptr<market::MarketData> m_market;
    ServiceClock m_clock;
    platform::TcpListener m_listener;
    std::vector<std::unique_ptr<ClientConnection>> m_clients;
    RequestLog m_log;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_droppedTicks{0};
    bool m_exitRequested = false;
    int32_t m_port = 0;
    int m_nextClientId = 1;
    int32_t m_nextMonitorId = 1;
};

}  // namespace kqocomm
