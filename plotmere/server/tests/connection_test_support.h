#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/net/tcp_listener.h"
#include "platform/ui/message_queue.h"
#include "platform/ui/timers.h"
#include "platform/ui/window_handle.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/server/connection/server_connection.h"
#include "services/market/market_script.h"
#include "services/market/scripted_market.h"
#include "services/ownserver/server/own_server.h"

namespace server_test {

// 2025-12-12 13:00 UTC, a Friday.
constexpr int64_t kServerNow = 1765540800 + 3600;

inline std::unique_ptr<market::MarketData> ReplayMarket() {
    constexpr const char* kReplay = R"(# the own server's market in the connection tests
security|PLMT Stock|PLOTMERE LABS
daily|PLMT Stock|20251210|10|11|9|10.5|1000
daily|PLMT Stock|20251211|10.5|12|10|11.5|2000
daily|PLMT Stock|20251212|11.5|12.25|11|12|1500
)";
    market::MarketScript script;
    std::string error;
    EXPECT_TRUE(market::ParseMarketScript(kReplay, &script, &error)) << error;
    return std::make_unique<market::ScriptedMarket>(std::move(script));
}

// Delivers posted messages and window timers until `done` holds; false when
// it didn't within the time.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 10000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        platform::ui::PumpPostedMessages();
        platform::ui::PumpTimers();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// A notify window that keeps the 0x81F4 codes (and other messages) it gets.
class EventWindow : public platform::ui::MessageTarget {
public:
    struct Event {
        uint32_t message;
        platform::ui::WPARAM wParam;
        platform::ui::LPARAM lParam;
    };

    EventWindow() : m_registration(*this) {}

    platform::ui::LRESULT OnMessage(uint32_t message, platform::ui::WPARAM wParam,
                                    platform::ui::LPARAM lParam) override {
        events.push_back({message, wParam, lParam});
        return 0;
    }
    platform::ui::WindowHandle Handle() const { return m_registration.Get(); }

    // The 0x81F4 codes received, heartbeats left out.
    std::vector<uint32_t> Codes() const {
        std::vector<uint32_t> codes;
        for (const Event& e : events) {
            if (e.message == kWmConnection &&
                e.wParam != kConnectionHeartbeat)
                codes.push_back(static_cast<uint32_t>(e.wParam));
        }
        return codes;
    }
    size_t CountOf(uint32_t code, uint32_t message = kWmConnection) const {
        size_t n = 0;
        for (const Event& e : events) n += e.message == message && e.wParam == code ? 1 : 0;
        return n;
    }
    // Pumps until `count` events with the code have come.
    bool WaitFor(uint32_t code, size_t count = 1, int timeoutMs = 10000) {
        return PumpUntil([&] { return CountOf(code) >= count; }, timeoutMs);
    }
    const Event* Last(uint32_t code) const {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (it->message == kWmConnection && it->wParam == code) return &*it;
        }
        return nullptr;
    }

    std::vector<Event> events;

private:
    platform::ui::WindowRegistration m_registration;
};

// The data feed's services mask for one test, put back after it.
class ScopedFeedServices {
public:
    explicit ScopedFeedServices(uint32_t mask) : m_saved(GetFeedServices()) {
        SetFeedServices(mask);
    }
    ~ScopedFeedServices() { SetFeedServices(m_saved); }
    ScopedFeedServices(const ScopedFeedServices&) = delete;
    ScopedFeedServices& operator=(const ScopedFeedServices&) = delete;

private:
    uint32_t m_saved;
};

// Timings short enough for tests: the watchdog looks rarely unless a test
// asks, reconnects come quickly, and the clock stands still until moved.
struct TestClock {
    std::atomic<uint64_t> now{1'000'000};
};

inline ConnectionTimings TestTimings(TestClock& clock, uint32_t watchdogPeriodMs = 60000) {
    ConnectionTimings timings;
    timings.watchdogPeriodMs = watchdogPeriodMs;
    timings.reconnectPauseMs = 20;
    timings.connectTimeoutMs = 2000;
    timings.logoutTimeoutMs = 200;
    timings.clock = [&clock] { return clock.now.load(); };
    return timings;
}

// The stand-in own server, in this process on a free loopback port.
class ServerRunner {
public:
    explicit ServerRunner(ownserver::ServerConfig config = {},
                          std::unique_ptr<market::MarketData> market = ReplayMarket(),
                          size_t blockBytes = ownserver::kDefaultBlockBytes) {
        config.port = 0;
        m_server = std::make_unique<ownserver::OwnServer>(
            std::move(config), std::move(market),
            market::MarketClock{[] { return kServerNow; }, [this] { return m_steadyMs.load(); }},
            blockBytes);
        EXPECT_TRUE(m_server->Listen());
        m_thread = std::thread([this] { m_server->Run(); });
    }
    ~ServerRunner() {
        m_server->RequestStop();
        m_thread.join();
    }

    ownserver::OwnServer& Server() { return *m_server; }
    uint16_t Port() const { return m_server->Port(); }
    std::string HostList() const { return "127.0.0.1:" + std::to_string(Port()); }
    // The lines the server received, without their CR.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const ownserver::LoggedLine& entry : m_server->Log().Entries())
            lines.push_back(entry.line);
        return lines;
    }
    std::vector<ownserver::LoggedLine> Entries() const { return m_server->Log().Entries(); }

private:
    std::atomic<int64_t> m_steadyMs{1000};
    std::unique_ptr<ownserver::OwnServer> m_server;
    std::thread m_thread;
};

// The verb and payload of a logged line ("VERB,port/addr,port/addr,payload").
inline std::string VerbOf(const std::string& line) {
    return line.substr(0, line.find(','));
}
inline std::string PayloadOf(const std::string& line) {
    size_t at = 0;
    for (int i = 0; i < 3 && at != std::string::npos; ++i) {
        at = line.find(',', at);
        if (at != std::string::npos) ++at;
    }
    return at == std::string::npos ? std::string() : line.substr(at);
}

}  // namespace server_test

namespace server_test {

// A peer of the test's own on a free loopback port, for what the stand-in
// server won't do: stay silent, stop reading, or send any bytes at all.
class RawPeer {
public:
    RawPeer() { EXPECT_TRUE(m_listener.Listen("127.0.0.1", 0)); }

    uint16_t Port() const { return m_listener.Port(); }
    std::string HostList() const { return "127.0.0.1:" + std::to_string(Port()); }

    // The next connection, waiting for it.
    bool Accept(int timeoutMs = 10000) {
        return PumpUntil(
            [&] {
                m_client = m_listener.Accept();
                return m_client.IsValid();
            },
            timeoutMs);
    }
    // The next CR-ended line from the client, without its CR; "" when none
    // came in time.
    std::string ReadLine(int timeoutMs = 10000) {
        std::string line;
        PumpUntil(
            [&] {
                char byte = 0;
                for (;;) {
                    const platform::IoResult r = m_client.Read(&byte, 1);
                    if (r.status != platform::IoStatus::Ok) return false;
                    if (byte == '\r') return true;
                    line.push_back(byte);
                }
            },
            timeoutMs);
        return line;
    }
    bool Send(std::string_view bytes) {
        return m_client.WriteAll(bytes.data(), bytes.size(), 5000);
    }
    void Close() { m_client.Close(); }
    platform::TcpSocket& Client() { return m_client; }

private:
    platform::TcpListener m_listener;
    platform::TcpSocket m_client;
};

// Counts the logons the list side hears of, passing the list answers on to
// `next` if given (the connection's own lists). The list side hears last,
// after the series side asked again for what the cache holds, so a test that
// waits for it knows the logon's handling is over (the notify window hears
// first).
class LogonCounter : public ServerListHandler {
public:
    explicit LogonCounter(ServerListHandler* next = nullptr) : m_next(next) {}
    void OnListText(std::string_view code, const ListBody& body) override {
        if (m_next != nullptr) m_next->OnListText(code, body);
    }
    void OnLoggedOn(bool reloadAll) override {
        if (m_next != nullptr) m_next->OnLoggedOn(reloadAll);
        ++logons;
    }
    std::atomic<int> logons{0};

private:
    ServerListHandler* m_next;
};

// An accepted logon as a server writes it.
inline constexpr const char* kAcceptedLogon =
    "LRE,1,1|1,demo,1,12/12/2025,13:00:00,ownserver,0,0,0.0.0,0.0.0,,Connected\r";

}  // namespace server_test
