#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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
    // ticks until it catches up (replies are always queued).
    size_t tickBacklogBytes = 8u << 20;
    // A data file to serve instead of the generated market (replay mode).
    std::string dataFile;
    // A text file that gets one line per received message.
    std::string requestLogFile;
    // Where to write the field table clients need, when it is missing;
    // empty: fieldtable.dat beside the configuration file.
    std::string fieldTableFile;
};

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
