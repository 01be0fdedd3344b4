#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "services/kqocomm/codec/compression.h"
#include "services/kqocomm/codec/notices.h"
#include "services/kqocomm/server/fault_plan.h"

namespace kqocomm {

struct ServiceConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 8194;
    // Compact headers towards clients that understand them; false: always full.
    bool compactHeaders = true;
    // Identity grants make the client take this service as its identity peer.
    bool identityGrant = false;
    std::string versionText = "Version 1.17.0.0";
    uint64_t seed = 1;
    // Live events per second and monitored security; 0: as fast as possible.
    double ticksPerSecond = 2.0;
    // Queued bytes above which a client that does not read gets no live
    // ticks until it catches up (replies are always queued). A client may
    // lower its own, never raise it past this.
    size_t tickBacklogBytes = 1u << 20;
    // A data file to serve instead of the generated market (replay mode).
    std::string dataFile;
    // A text file that gets one line per received message.
    std::string requestLogFile;
    // Where to write the field table clients need, when it is missing;
    // empty: fieldtable.dat beside the configuration file.
    std::string fieldTableFile;
    // How histories, time series and raw ticks travel.
    Compression compression = Compression::Plain;
    // Requests of these service codes are refused (type 953, code -1), or answered with their
    // kind and status -31 (no data) and nothing else.
    std::set<int32_t> refusedCodes;
    std::set<int32_t> noDataCodes;
    // Every request is answered with status -205: the client reads that the service refused
    // its connection.
    bool refuseConnections = false;
    // Sent to every client right after its grant, in this order.
    std::vector<Notice> notices;
    // A client that has sent nothing this long after connecting is asked for its hello (984):
    // clients that connect asynchronously send it only then.
    int helloWaitMs = 500;
    // A connection without its hello this long after connecting is closed, so
    // connections that never speak cannot hold the places of real clients.
    int helloTimeoutMs = 10000;
    // Connections served at once.
    size_t maxClients = 32;
    FaultPlan fault;
};

// How long a connection may stay without its hello before a newcomer at the
// limit may take its place: until it was asked for it, and a second more to
// answer.
inline int64_t HelloGraceMs(const ServiceConfig& config) {
    return int64_t{config.helloWaitMs} + 1000;
}

// Reads "key = value" lines ('#' starts a comment) over the defaults in
// config. A missing file is not an error; unknown keys and bad values are.
bool LoadServiceConfig(const std::string& path, ServiceConfig* config, std::string* error);

// The configuration file: $KQOCOMM_CONFIG, else kqocomm.conf in the user's
// configuration folder ($XDG_CONFIG_HOME or ~/.config, subfolder kqocomm).
std::string DefaultConfigPath();
// The field table's place: the configured one, else beside configPath.
std::string FieldTablePath(const ServiceConfig& config, const std::string& configPath);

// $KQOCOMM_PORT and $KQOCOMM_HOST override the file, so a test can start the
// program on a port of its choice.
bool ApplyEnvironment(ServiceConfig* config, std::string* error);

}  // namespace kqocomm
