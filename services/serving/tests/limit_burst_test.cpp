#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "services/kqocomm/server/comm_service.h"
#include "services/kqocomm/tests/raw_client.h"
#include "services/market/generated_market.h"
#include "services/ownserver/server/own_server.h"
#include "services/ownserver/tests/line_client.h"

// A burst of newcomers at the client limit, in both services: each that sent
// its logon (hello) is served or waits in the listener's backlog for a place,
// and none is closed unserved.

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

// Four places, three held by clients that read, and five newcomers that each
// send their logon as they connect: one takes the free place, the others wait
// unclosed, and as places free they are served in turn. The bounds only keep
// a loaded machine from failing the test: each comes in milliseconds.
TYPED_TEST(LimitBurst, NewcomersWaitForAPlaceAndNoneIsClosedUnserved) {
    using Client = typename TypeParam::Client;
    constexpr std::chrono::milliseconds kPrompt{5000};
    typename TypeParam::Running service(4);
    std::vector<std::unique_ptr<Client>> settled;
    for (int i = 0; i < 3; ++i) {
        settled.push_back(std::make_unique<Client>());
        ASSERT_TRUE(settled.back()->Connect(service.Port()));
        ASSERT_TRUE(settled.back()->SendLogon());
        ASSERT_TRUE(settled.back()->Served(5000)) << i;
    }
    for (int i = 0; i < 5; ++i) {
        this->m_newcomers.push_back(std::make_unique<Client>());
        ASSERT_TRUE(this->m_newcomers.back()->Connect(service.Port()));
        ASSERT_TRUE(this->m_newcomers.back()->SendLogon());
    }
    this->m_served.assign(this->m_newcomers.size(), false);

    EXPECT_EQ(this->AwaitServed(1, kPrompt), 1u);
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

}  // namespace
}  // namespace serving
