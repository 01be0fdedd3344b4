#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/base/net/tcp_listener.h"
#include "services/kqocomm/codec/msg_header.h"
#include "services/kqocomm/codec/new_format_frame.h"
#include "services/kqocomm/codec/notices.h"
#include "services/kqocomm/server/client_connection.h"
#include "services/kqocomm/server/fault_plan.h"
#include "services/kqocomm/server/request_answers.h"
#include "services/kqocomm/server/request_log.h"
#include "services/kqocomm/server/service_config.h"
#include "services/market/market_clock.h"
#include "services/market/market_data.h"
#include "services/serving/client_turns.h"

namespace kqocomm {

// The service's view of time; tests pin it.
using ServiceClock = market::MarketClock;

// The communication service: listens, greets clients with a grant, answers
// their requests from the market, streams ticks to their monitors, and sends
// notices and commits faults when told to. One thread runs it; RequestStop,
// SendNotice, InjectFault and RequestConfiguredFault may come from any thread.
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

    // Sends the notice to every client that has been granted, at the next pass; the future is
    // ready once it went (a caller that must know it did waits for it while Run runs).
    std::future<void> SendNotice(const Notice& notice);
    // Commits the fault on every client that has been granted, at the next pass: drop, stall
    // (for stallMs) or malformed, as FaultPlan describes them; a client that can no longer be
    // reached is closed instead. The future as for SendNotice.
    std::future<void> InjectFault(FaultKind kind, int stallMs);
    // The configured fault at the next pass, on every granted client. Only sets a flag, so a
    // signal handler may call it (SIGUSR1).
    void RequestConfiguredFault() { m_faultRequested = true; }

private:
    void RunPass(int timeoutMs);
    void RunCommands();
    std::future<void> Post(std::function<void()> command);
    void AcceptClients();
    // Whether a newcomer finds room now (serving::ClientToDisplace names whom
    // it displaces at the limit).
    bool RoomForNewcomer() const;
    serving::Displacing DisplacingNow() const;
    void ReadClient(ClientConnection& client);
    // Handshakes cost next to nothing: every pass serves them first, so no
    // amount of work for others delays a grant.
    void ServeHandshakes();
    // Serves granted clients a slice each, as serving::ServeInTurns orders
    // them, until the pass's time is spent. True when work is left.
    bool ServeRequests(int64_t nowMs);
    // True when the client has messages left that it could be served now.
    bool ServeSlice(ClientConnection& client, int64_t nowMs);
    // Takes and handles the client's next message; false when none was whole.
    bool ServeFrame(ClientConnection& client);
    void HandleFrame(ClientConnection& client, const std::vector<uint8_t>& frame);
    void HandleHello(ClientConnection& client, const Message& message);
    void HandleRequest(ClientConnection& client, const Message& message);
    void HandleParameters(ClientConnection& client, const Message& message);
    void Send(ClientConnection& client, MsgHeader header, std::span<const uint8_t> body);
    void Send(ClientConnection& client, const Reply& reply) {
        Send(client, reply.header, reply.body);
    }
    void SendNotice(ClientConnection& client, const Notice& notice);
    // Writes what the client takes; marks it unreachable, or closes it once a
    // drop on purpose is done.
    void FlushClient(ClientConnection& client, int64_t nowMs);

    // Monitors and live ticks (comm_service_monitors.cpp).
    void AnswerMonitor(ClientConnection& client, const Message& message);
    void ResumeMonitors(ClientConnection& client, const Message& message);
    void StopMonitors(ClientConnection& client, const Message& message);
    void AddMonitor(ClientConnection& client, int32_t id, const std::string& security);
    void RemoveMonitor(ClientConnection& client, int32_t id);
    void StreamTicks();
    void ReleaseReplayedTicks(ClientConnection& client, int64_t nowMs);
    void FlushTicks(ClientConnection& client);
    int32_t NextMonitorId();
    bool MonitorIdInUse(int32_t id) const;
    std::optional<double> LiveRate() const;

    // Custom VWAP subscriptions (comm_service_vwap.cpp).
    using TicksBySecurity = std::map<std::string_view, std::vector<const market::MarketTick*>>;
    void HandleNewFormat(ClientConnection& client, const std::vector<uint8_t>& frame);
    void Subscribe(ClientConnection& client, const NewFormatFrame& frame);
    void Desubscribe(ClientConnection& client, const NewFormatFrame& frame);
    void FeedVwapSubscriptions(ClientConnection& client, const TicksBySecurity& ticks,
                               int64_t nowMs, bool backlogged);
    void SendNewFormat(ClientConnection& client, const std::vector<uint8_t>& frame);

    // Faults and the hello prompt (comm_service_faults.cpp).
    // Asks a client that is slow with its hello for it, and closes one that
    // has not sent it in time.
    void TendClientsWithoutHello(int64_t nowMs);
    void CheckScheduledFaults(int64_t nowMs);
    void CountMessageForFault(ClientConnection& client);
    bool FaultDue(const ClientConnection& client) const;
    void CommitFault(ClientConnection& client, FaultKind kind, int stallMs);
    void CommitPlannedFault(ClientConnection& client);
    void CommitOnEveryClient(FaultKind kind, int stallMs);

    ServiceConfig m_config;
    std::unique_ptr<market::MarketData> m_market;
    ServiceClock m_clock;
    RequestAnswers m_answers;
    platform::TcpListener m_listener;
    std::vector<std::unique_ptr<ClientConnection>> m_clients;
    RequestLog m_log;
    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_droppedTicks{0};
    std::atomic<bool> m_faultRequested{false};
    std::mutex m_commandsMutex;
    std::vector<std::function<void()>> m_commands;
    bool m_exitRequested = false;
    bool m_plannedFaultSpent = false;
    int32_t m_port = 0;
    int32_t m_processId = 0;
    int m_nextClientId = 1;
    bool m_moreToServe = false;
    int32_t m_nextMonitorId = 1;
    int64_t m_nextVwapStream = 1;
    // The pace the service last gave the market; none while it keeps its own.
    std::optional<double> m_liveRate;
};

}  // namespace kqocomm
