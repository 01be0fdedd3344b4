#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/base/testing/eventually.h"
#include "services/kqocomm/server/comm_service.h"
#include "services/kqocomm/tests/raw_client.h"
#include "services/market/generated_market.h"
#include "services/ownserver/server/own_server.h"
#include "services/ownserver/tests/line_client.h"

// A burst of newcomers at the client limit, in both services: each that sends
// its logon (hello) within its grace, however late a pass sees it, is served
// or waits in the listener's backlog for a place, and none is closed unserved.

namespace serving {
namespace {

// The steady clock stands still, so no logon time-out closes anybody.
market::MarketClock BurstClock() {
    return {[] { return int64_t{1765544400}; }, [] { return int64_t{1000}; }};
}

std::unique_ptr<market::MarketData> BurstMarket() {
    return std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{});
}

// A service of the limit's test on its own thread, on a port of its own.
template <typename Service, typename Config>
class BurstService {
public:
    explicit BurstService(size_t mostClients) {
        Config config;
        config.port = 0;
        config.maxClients = mostClients;
        m_service = std::make_unique<Service>(config, BurstMarket(), BurstClock());
        EXPECT_TRUE(m_service->Listen());
        m_thread = std::thread([this] { m_service->Run(); });
    }
    ~BurstService() {
        m_service->RequestStop();
        m_thread.join();
    }
    uint16_t Port() const { return m_service->Port(); }
    size_t Logged() const { return m_service->Log().Entries().size(); }

private:
    std::unique_ptr<Service> m_service;
    std::thread m_thread;
};

struct OwnServerSide {
    using Running = BurstService<ownserver::OwnServer, ownserver::ServerConfig>;

    class Client {
    public:
        bool Connect(uint16_t port) { return m_line.Connect(port); }
        bool SendLogon() { return m_line.LogOn(); }
        // A line the server logs and does not answer.
        bool SendNothingToAnswer() { return m_line.Request("NOP", ""); }
        bool Served(int timeoutMs) { return m_line.Receive(timeoutMs).code == "LRE"; }
        bool Closed(int timeoutMs) { return m_line.Closed(timeoutMs); }

    private:
        ownserver::test::LineClient m_line;
    };
};

struct CommServiceSide {
    using Running = BurstService<kqocomm::CommService, kqocomm::ServiceConfig>;

    class Client {
    public:
        bool Connect(uint16_t port) {
            m_servicePort = port;
            return m_raw.Connect(port);
        }
        bool SendLogon() {
            return m_raw.Send(kqocomm::test::RawClient::Hello(m_servicePort, m_raw.LocalPort()));
        }
        // An echo, which the service logs and does not answer.
        bool SendNothingToAnswer() { return m_raw.Send(kqocomm::test::RawClient::Admin(955, 0)); }
        bool Served(int timeoutMs) { return m_raw.ReceiveGrant(timeoutMs).size() == 100; }
        bool Closed(int timeoutMs) { return m_raw.Closed(timeoutMs); }

    private:
        kqocomm::test::RawClient m_raw;
        uint16_t m_servicePort = 0;
    };
};

template <typename Side>
class LimitBurst : public ::testing::Test {
protected:
    using Client = typename Side::Client;

    // Polls the newcomers not yet served, at least once, until `count` more of
    // them are or `within` is over; the number that were.
    size_t AwaitServed(size_t count, std::chrono::milliseconds within) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        size_t served = 0;
        do {
            for (size_t i = 0; i < m_newcomers.size() && served < count; ++i) {
                if (m_served[i] || !m_newcomers[i]->Served(20)) continue;
                m_served[i] = true;
                ++served;
            }
        } while (served < count && std::chrono::steady_clock::now() < deadline);
        return served;
    }

    // Those not served are still connected, waiting.
    void ExpectWaitingOnesOpen() {
        for (size_t i = 0; i < m_newcomers.size(); ++i) {
            if (m_served[i]) continue;
            EXPECT_FALSE(m_newcomers[i]->Closed(300)) << "newcomer " << i;
        }
    }

    std::vector<std::unique_ptr<Client>> m_newcomers;
    std::vector<bool> m_served;
};

struct SideNames {
    template <typename Side>
    static std::string GetName(int) {
        return std::is_same_v<Side, OwnServerSide> ? "OwnServer" : "CommService";
    }
};

using BurstSides = ::testing::Types<OwnServerSide, CommServiceSide>;
TYPED_TEST_SUITE(LimitBurst, BurstSides, SideNames);

// Four places, three held by clients that read, and five newcomers that
// connect at once. Each writes its logon (hello) as a client does once its
// connect completes: at once, or after the service has accepted it and gone
// on for a pass (the service is held that long). In the last case the first
// newcomer speaks only 0.3 s after its connect, as a client that connects
// asynchronously may. One takes the free place, the others wait unclosed, and
// as places free they are served in turn. Each step comes in milliseconds;
// the bounds only keep a loaded machine from failing the test.
TYPED_TEST(LimitBurst, NewcomersThatSpeakWithinTheirGraceAreNeverClosedUnserved) {
    using Client = typename TypeParam::Client;
    constexpr std::chrono::milliseconds kPrompt{1000};
    const struct {
        const char* what;
        bool afterAPass;
        std::chrono::milliseconds firstSilent;
    } cases[] = {{"each writes with its connect", false, std::chrono::milliseconds(0)},
                 {"each writes after a pass", true, std::chrono::milliseconds(0)},
                 {"the first silent 0.3 s", true, std::chrono::milliseconds(300)}};
    for (const auto& burst : cases) {
        SCOPED_TRACE(burst.what);
        typename TypeParam::Running service(4);
        std::vector<std::unique_ptr<Client>> settled;
        for (int i = 0; i < 3; ++i) {
            settled.push_back(std::make_unique<Client>());
            ASSERT_TRUE(settled.back()->Connect(service.Port()));
            ASSERT_TRUE(settled.back()->SendLogon());
            ASSERT_TRUE(settled.back()->Served(5000)) << i;
        }
        this->m_newcomers.clear();
        for (int i = 0; i < 5; ++i) {
            this->m_newcomers.push_back(std::make_unique<Client>());
            ASSERT_TRUE(this->m_newcomers.back()->Connect(service.Port()));
            if (!burst.afterAPass) {
                ASSERT_TRUE(this->m_newcomers.back()->SendLogon());
            }
        }
        const auto firstConnected = std::chrono::steady_clock::now();
        this->m_served.assign(this->m_newcomers.size(), false);

        // Two passes, each seen to have handled a settled client's line: the
        // first accepts a newcomer if it had not been, the second follows it.
        for (int pass = 0; burst.afterAPass && pass < 2; ++pass) {
            const size_t logged = service.Logged();
            ASSERT_TRUE(settled.front()->SendNothingToAnswer());
            ASSERT_TRUE(platform::testing::Eventually([&] { return service.Logged() > logged; }))
                << "pass " << pass;
        }
        const bool firstSilent = burst.firstSilent.count() > 0;
        for (size_t i = firstSilent ? 1 : 0; burst.afterAPass && i < this->m_newcomers.size(); ++i)
            ASSERT_TRUE(this->m_newcomers[i]->SendLogon()) << i;
        if (firstSilent) {
            std::this_thread::sleep_until(firstConnected + burst.firstSilent);
            ASSERT_TRUE(this->m_newcomers.front()->SendLogon());
        }

        EXPECT_EQ(this->AwaitServed(1, std::chrono::seconds(5)), 1u);
        this->ExpectWaitingOnesOpen();
        EXPECT_EQ(this->AwaitServed(1, std::chrono::milliseconds(0)), 0u);

        // The three leave: three of the waiting take their places.
        settled.clear();
        EXPECT_EQ(this->AwaitServed(3, kPrompt), 3u);
        this->ExpectWaitingOnesOpen();

        // One of those served leaves: the last is served in its place.
        const auto leaving = std::find(this->m_served.begin(), this->m_served.end(), true);
        this->m_newcomers[static_cast<size_t>(leaving - this->m_served.begin())].reset();
        EXPECT_EQ(this->AwaitServed(1, kPrompt), 1u);
    }
}

}  // namespace
}  // namespace serving
