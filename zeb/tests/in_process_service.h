#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "services/kqocomm/server/comm_service.h"
#include "services/market/market_data.h"

namespace zeb::testing {

// The stand-in communication service run on a thread of the test, on a free loopback port, with
// a market the test chooses; installed in the test's configuration folder (field table and
// KQOAPI's store) as `kqocomm --install` does, so the library connects to it like to the program.
// The test reads every request it received, bodies included.
class InProcessService {
public:
    InProcessService() = default;
    ~InProcessService() { Stop(); }
    InProcessService(const InProcessService&) = delete;
    InProcessService& operator=(const InProcessService&) = delete;

    // False when it couldn't be installed or listen. ticksPerSecond 0: as fast as it can. The
    // clock is the one the service reads its market at.
    bool Start(std::unique_ptr<market::MarketData> market, double ticksPerSecond = 2,
               kqocomm::ServiceClock clock = kqocomm::ServiceClock::System());
    void Stop();
    std::uint16_t Port() const { return m_service ? m_service->Port() : 0; }

    // Commits a fault on the connections of the moment (drop, stall for stallMs, malformed) and
    // waits until it is committed.
    void InjectFault(kqocomm::FaultKind kind, int stallMs = 0);
    // Sends a notice to the connections of the moment and waits until it went.
    void SendNotice(const kqocomm::Notice& notice);

    // Requests of type 950 with this service code, in the order received.
    std::vector<kqocomm::LoggedRequest> Requests(std::int32_t serviceCode) const;

private:
    std::unique_ptr<kqocomm::CommService> m_service;
    std::thread m_thread;
};

// A replay market of script text (the data-file format); null, failing the test, for a bad one.
std::unique_ptr<market::MarketData> ReplayMarket(std::string_view script);

// The generated market of seed 1 at ticksPerSecond events a second and security (0: a burst on
// every pass of the service, as fast as it runs); give the service the same rate.
std::unique_ptr<market::MarketData> GeneratedMarket(double ticksPerSecond);

}  // namespace zeb::testing
