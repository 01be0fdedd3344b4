/*
 * Runs a CommService on a thread of its own so that tests can talk to it over real loopback
 * sockets. The shorter StartService overloads fill in the replay and the pinned clock and end in
 * the last one, which listens and starts the thread; Greet then connects a RawClient. The test
 * thread moves time by changing m_steadyMs, which the service thread reads through its clock.
 */
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "services/kqocomm/server/comm_service.h"
#include "services/kqocomm/tests/hex_bytes.h"
#include "services/kqocomm/tests/raw_client.h"
#include "services/market/scripted_market.h"

namespace kqocomm::test {

// The minute bars leave a gap: 1765541100 comes 240 seconds after 1765540860, so three minutes in
// between have no bar.
inline constexpr const char* kScript = R"(# replay used by the service tests
security|ACME Stock|ACME INDUSTRIES
quote|ACME Stock|10|12|9.5|11.25|11|11.5|10.5|300|400|100|123456|20251212|43200
daily|ACME Stock|20251210|10|11|9|10.5|1000
daily|ACME Stock|20251211|10.5|12|10|11.5|2000
minute|ACME Stock|1765540800|10|10.5|9.5|10.25|100
minute|ACME Stock|1765540860|10.25|11|10|10.75|200
minute|ACME Stock|1765541100|10.75|10.75|10.5|10.5|50
tick|ACME Stock|0|trade|11.25|100|43200
tick|ACME Stock|0|volume|0|123556|43200
tick|ACME Stock|0|bid|11|300|43201
)";

inline constexpr int64_t kNow = 1765540800 + 3600;  // 2025-12-12 13:00 UTC

// A service on an ephemeral loopback port, run on its own thread; by
// default it serves the replay above at a pinned time of day.
class ServiceTest : public ::testing::Test {
protected:
    void StartService(ServiceConfig config = {}) {
        market::MarketScript script;
        std::string error;
        ASSERT_TRUE(market::ParseMarketScript(kScript, &script, &error)) << error;
        StartService(config, std::make_unique<market::ScriptedMarket>(script));
    }

    void StartService(ServiceConfig config, std::unique_ptr<market::MarketData> marketData) {
        StartService(config, std::move(marketData), PinnedClock());
    }

    void StartService(ServiceConfig config, std::unique_ptr<market::MarketData> marketData,
                      ServiceClock clock) {
        config.port = 0;
        m_service = std::make_unique<CommService>(config, std::move(marketData), std::move(clock));
        // Listening before the thread starts lets a client connect as soon as this returns.
        ASSERT_TRUE(m_service->Listen());
        m_thread = std::thread([this] { m_service->Run(); });
    }

    // The time is kNow; tests move the steady clock through m_steadyMs.
    ServiceClock PinnedClock() {
        return {[] { return kNow; }, [this] { return m_steadyMs.load(); }};
    }

    // The join leaves m_thread not joinable, so a test may start another service afterwards;
    // assigning over a joinable std::thread would end the program.
    void StopService() {
        m_service->RequestStop();
        m_thread.join();
    }

    void TearDown() override {
        // Skips a service already stopped, and a start that failed at Listen, where the service
        // exists but no thread does.
        if (!m_service || !m_thread.joinable()) return;
        m_service->RequestStop();
        m_thread.join();
    }

    // Connects and completes the handshake; returns the grant.
    std::vector<uint8_t> Greet(RawClient& client) {
        // ASSERT macros need a function returning void, so a failed step is recorded here and the
        // next ones still run.
        EXPECT_TRUE(client.Connect(m_service->Port()));
        EXPECT_TRUE(client.Send(RawClient::Hello(m_service->Port(), client.LocalPort())));
        return client.ReceiveGrant();
    }

    std::atomic<int64_t> m_steadyMs{1000};
    std::unique_ptr<CommService> m_service;
    std::thread m_thread;
};

// History requests carry their start and end dates as text in 32-byte slots.
inline void AppendDateSlots(std::vector<uint8_t>& body, const std::string& start,
                            const std::string& end) {
    for (std::string slot : {start, end}) {
        slot.resize(32, '\0');
        body.insert(body.end(), slot.begin(), slot.end());
    }
}

inline std::vector<uint8_t> MonitorBody(const std::string& security) {
    std::vector<uint8_t> body;
    // For "PMX Index" the body is 4 + 10 + 4 = 18 bytes, the NUL included, so the last word starts
    // at offset 14.
    AppendWord(body, 1);
    AppendText(body, security);
    AppendWord(body, 1);
    return body;
}

}  // namespace kqocomm::test
