#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "services/kqocomm/server/comm_service.h"
#include "services/kqocomm/server/field_table_file.h"
#include "services/kqocomm/server/install.h"
#include "services/kqocomm/server/service_config.h"
#include "services/market/generated_market.h"
#include "services/market/scripted_market.h"

namespace {

kqocomm::CommService* g_service = nullptr;

// SIGUSR1 commits the configured fault at once.
void FaultOnSignal(int) {
    if (g_service != nullptr) g_service->RequestConfiguredFault();
}

std::unique_ptr<market::MarketData> MakeMarket(const kqocomm::ServiceConfig& config) {
    if (config.dataFile.empty())
        return std::make_unique<market::GeneratedMarket>(
            market::GeneratedMarketOptions{config.seed, config.ticksPerSecond});
    market::MarketScript script;
    std::string error;
    if (!market::LoadMarketScript(config.dataFile, &script, &error)) {
        std::fprintf(stderr, "kqocomm: %s\n", error.c_str());
        return nullptr;
    }
    return std::make_unique<market::ScriptedMarket>(std::move(script));
}

}  // namespace

// Takes no arguments: everything comes from the configuration file and the
// environment, as the program is started by clients that know nothing else.
// `kqocomm --install` only prepares the machine for clients and exits.
int main(int argc, char** argv) {
    kqocomm::ServiceConfig config;
    std::string error;
    const std::string configPath = kqocomm::DefaultConfigPath();
    if (!kqocomm::LoadServiceConfig(configPath, &config, &error) ||
        !kqocomm::ApplyEnvironment(&config, &error)) {
        std::fprintf(stderr, "kqocomm: %s\n", error.c_str());
        return 2;
    }
    if (argc > 1) return kqocomm::RunInstallCommand(argc, argv, config, configPath);
    // Clients refuse to connect without a field table; a missing one is no
    // reason for the service itself not to run.
    if (!kqocomm::EnsureFieldTableFile(kqocomm::FieldTablePath(config, configPath), &error))
        std::fprintf(stderr, "kqocomm: %s\n", error.c_str());
    auto marketData = MakeMarket(config);
    if (!marketData) return 2;
    kqocomm::CommService service(config, std::move(marketData));
    if (!service.Listen()) {
        std::fprintf(stderr, "kqocomm: cannot listen on %s:%u\n", config.host.c_str(), config.port);
        return 1;
    }
    g_service = &service;
    std::signal(SIGUSR1, FaultOnSignal);
    service.Run();
    g_service = nullptr;
    return 0;
}
