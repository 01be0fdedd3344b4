#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "services/market/calendar.h"
#include "services/market/market_script.h"
#include "services/market/scripted_market.h"
#include "services/ownserver/server/own_server.h"
#include "services/ownserver/tests/line_client.h"

namespace ownserver::test {

constexpr int64_t kNow = 1765540800 + 3600;  // 2025-12-12 13:00 UTC, a Friday

constexpr const char* kReplay = R"(# replay used by the server tests
security|PLMT Stock|PLOTMERE LABS
daily|PLMT Stock|20251210|10|11|9|10.5|1000
daily|PLMT Stock|20251211|10.5|12|10|11.5|2000
daily|PLMT Stock|20251212|11.5|12.25|11|12|1500
)";

inline std::unique_ptr<market::MarketData> ReplayMarket(const std::string& text = kReplay) {
    market::MarketScript script;
    std::string error;
    EXPECT_TRUE(market::ParseMarketScript(text, &script, &error)) << error;
    return std::make_unique<market::ScriptedMarket>(std::move(script));
}

// 3000 days of PLMT: its histories and squeeze lists are long.
inline std::unique_ptr<market::MarketData> LongReplay() {
    std::string script = "security|PLMT Stock|PLOTMERE LABS\n";
    for (int64_t day = 0; day < 3000; ++day)
        script += "daily|PLMT Stock|" +
                  std::to_string(market::DateOfDay(market::DayNumber(20000103) + day)) +
                  "|10|11|9|10.5|1000\n";
    return ReplayMarket(script);
}

// An in-process server on an ephemeral loopback port, run on its own thread,
// its clock pinned at kNow; tests move the steady clock through m_steadyMs.
class ServerTest : public ::testing::Test {
protected:
    void StartServer(ServerConfig config = {},
                     std::unique_ptr<market::MarketData> marketData = ReplayMarket(),
                     size_t blockBytes = kDefaultBlockBytes) {
        config.port = 0;
        m_server = std::make_unique<OwnServer>(
            std::move(config), std::move(marketData),
            market::MarketClock{[] { return kNow; }, [this] { return m_steadyMs.load(); }},
            blockBytes);
        ASSERT_TRUE(m_server->Listen());
        m_thread = std::thread([this] { m_server->Run(); });
    }

    void TearDown() override {
        if (!m_thread.joinable()) return;
        m_server->RequestStop();
        m_thread.join();
    }

    // Connects, logs on as demo and reads the logon reply and the breadth
    // that follows it.
    void LogOn(LineClient& client) {
        ASSERT_TRUE(client.Connect(m_server->Port()));
        ASSERT_TRUE(client.LogOn());
        ASSERT_EQ(client.Receive().code, "LRE");
        ASSERT_EQ(client.Receive().code, "XZD");
    }

    std::atomic<int64_t> m_steadyMs{1000};
    std::unique_ptr<OwnServer> m_server;
    std::thread m_thread;
};

}  // namespace ownserver::test
