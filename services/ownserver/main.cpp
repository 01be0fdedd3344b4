/*
 * Starts the own server: it reads the configuration, picks a generated or a scripted market, hands
 * it to the server and runs until a signal asks it to stop. It exits with 2 when the configuration
 * or market data can't be loaded, and with 1 when it can't listen.
 */
#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include "services/market/generated_market.h"
#include "services/market/scripted_market.h"
#include "services/ownserver/server/own_server.h"
#include "services/ownserver/server/server_config.h"

namespace {

// A signal handler receives only the signal number, so it reaches the server through this pointer,
// which doesn't own it.
ownserver::OwnServer* g_server = nullptr;

void StopOnSignal(int) {
    if (g_server != nullptr) g_server->RequestStop();
}

// Without a data file the market is generated from the seed. Returns null once a load error has
// been printed.
std::unique_ptr<market::MarketData> MakeMarket(const ownserver::ServerConfig& config) {
    if (config.dataFile.empty())
        return std::make_unique<market::GeneratedMarket>(
            market::GeneratedMarketOptions{config.seed});
    market::MarketScript script;
    std::string error;
    if (!market::LoadMarketScript(config.dataFile, &script, &error)) {
        std::fprintf(stderr, "ownserver: %s\n", error.c_str());
        return nullptr;
    }
    return std::make_unique<market::ScriptedMarket>(std::move(script));
}

}  // namespace

// Takes no arguments: everything comes from the configuration file and the
// environment. SIGINT and SIGTERM end it in order.
int main() {
    ownserver::ServerConfig config;
    std::string error;
    const std::string configPath = ownserver::DefaultServerConfigPath();
    if (!ownserver::LoadServerConfig(configPath, &config, &error) ||
        !ownserver::ApplyServerEnvironment(&config, &error)) {
        std::fprintf(stderr, "ownserver: %s\n", error.c_str());
        return 2;
    }
    auto marketData = MakeMarket(config);
    if (!marketData) return 2;
    ownserver::OwnServer server(config, std::move(marketData));
    if (!server.Listen()) {
        std::fprintf(stderr, "ownserver: cannot listen on %s:%u\n", config.host.c_str(),
                     config.port);
        return 1;
    }
    // Set before the handlers are installed, so they find a server to stop.
    g_server = &server;
    std::signal(SIGINT, StopOnSignal);
    std::signal(SIGTERM, StopOnSignal);
    server.Run();
    g_server = nullptr;
    return 0;
}
