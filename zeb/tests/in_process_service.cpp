/*
 * Runs the communication service inside the test process: it installs the service's files,
 * listens, then hands the service loop to a thread. Tests steer that loop through calls that block
 * until the service has acted, and read back what it logged. The two factories at the end make the
 * markets that are passed to the start call.
 */
#include "zeb/tests/in_process_service.h"

#include <gtest/gtest.h>

#include <string>

#include "services/kqocomm/server/install.h"
#include "services/market/generated_market.h"
#include "services/market/scripted_market.h"
#include "zeb/tests/stand_in_service.h"

namespace zeb::testing {

bool InProcessService::Start(std::unique_ptr<market::MarketData> market, double ticksPerSecond,
                             kqocomm::ServiceClock clock) {
    // A replay script that didn't parse arrives here as null, its failure already recorded.
    if (!market) return false;
    std::string error;
    const std::string table = (ConfigFolder() / "kqocomm" / "fieldtable.dat").string();
    if (!kqocomm::InstallService(table, KQOCOMM_EXECUTABLE, kqocomm::KqoApiStorePath(), &error)) {
        ADD_FAILURE() << error;
        return false;
    }
    kqocomm::ServiceConfig config;
    // Port 0 lets the system pick a free port, which Port() then reports.
    config.port = 0;
    config.ticksPerSecond = ticksPerSecond;
    // A reader slowed down by a sanitizer gets its replies behind at most this much of a
    // full-rate stream, not behind the default 8 MiB.
    config.tickBacklogBytes = 256 * 1024;
    m_service = std::make_unique<kqocomm::CommService>(config, std::move(market), std::move(clock));
    // Listening comes before the thread starts, so a true result means clients can connect at
    // once.
    if (!m_service->Listen()) return false;
    // The thread holds a bare pointer, so the service must outlive it; the join in Stop() ensures
    // that.
    m_thread = std::thread([service = m_service.get()] { service->Run(); });
    return true;
}

// The service object is kept after the join, so its request log can still be read.
void InProcessService::Stop() {
    if (!m_service) return;
    m_service->RequestStop();
    if (m_thread.joinable()) m_thread.join();
}

void InProcessService::InjectFault(kqocomm::FaultKind kind, int stallMs) {
    if (m_service) m_service->InjectFault(kind, stallMs).wait();
}

void InProcessService::SendNotice(const kqocomm::Notice& notice) {
    if (m_service) m_service->SendNotice(notice).wait();
}

std::vector<kqocomm::LoggedRequest> InProcessService::Requests(std::int32_t serviceCode) const {
    std::vector<kqocomm::LoggedRequest> requests;
    if (!m_service) return requests;
    for (const kqocomm::LoggedRequest& entry : m_service->Log().Entries())
        if (entry.type == kqocomm::kTypeRequest && entry.serviceCode == serviceCode)
            requests.push_back(entry);
    return requests;
}

std::unique_ptr<market::MarketData> ReplayMarket(std::string_view script) {
    market::MarketScript parsed;
    std::string error;
    if (!market::ParseMarketScript(script, &parsed, &error)) {
        ADD_FAILURE() << "bad replay script: " << error;
        return nullptr;
    }
    return std::make_unique<market::ScriptedMarket>(std::move(parsed));
}

std::unique_ptr<market::MarketData> GeneratedMarket(double ticksPerSecond) {
    return std::make_unique<market::GeneratedMarket>(
        market::GeneratedMarketOptions{1, ticksPerSecond});
}

}  // namespace zeb::testing
