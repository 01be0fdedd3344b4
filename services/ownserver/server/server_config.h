#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace ownserver {

struct ServerConfig {
    std::string host = "127.0.0.1";
    uint16_t port = 3990;
    // The web pages' HTTP port on the same address. When `port` is 0 (any
    // free port, as tests ask) the web side takes any free port too.
    uint16_t httpPort = 3991;
    uint64_t seed = 1;
    // A data file in kqocomm's format to serve instead of the generated market.
    std::string dataFile;
    // Accepted accounts, user to password.
    std::map<std::string, std::string> users = {{"demo", "demo"}};
    // Sent with every accepted logon; the program compares its own version.
    std::string latestVersion = "0.0.0";
    std::string oldestVersion = "0.0.0";
    // Empty: the upgrader the web side serves ("/upgrade/Fetchwell").
    std::string upgradeUrl;
    std::string statusText = "Connected";
    // A server message (XBD) after every accepted logon; empty for none.
    std::string message;
    // A text file that gets one line per received request line.
    std::string requestLogFile;
    // Off: the sector directory is empty, as from a server that sends none
    // (the program then uses its built-in sector and group tables).
    bool sendSectors = true;
    // A connection must log on this long after it connects, and may not stay
    // silent longer than the idle time before it has: closed otherwise, so
    // connections that never speak cannot hold the places of real logons.
    int64_t logonTimeoutMs = 30000;
    int64_t idleTimeoutMs = 10000;
    // A connection that has not sent its logon may give its place to a
    // newcomer at the limit only this long after it connected: longer than
    // any real client takes to speak after its connect completes.
    int64_t logonGraceMs = 2000;
    // Connections served at once.
    size_t maxClients = 256;
};

// Reads "key = value" lines ('#' starts a comment) over the defaults in
// config. A missing file is not an error; unknown keys and bad values are,
// with the file, line and text in error. `users` is a comma-separated list of
// user:password pairs; the versions are three numbers separated by '.';
// upgrade_url and status_text travel as fields of one line and may not hold
// a comma.
bool LoadServerConfig(const std::string& path, ServerConfig* config, std::string* error);

// The configuration file: $OWNSERVER_CONFIG, else ownserver/ownserver.conf in
// the user's configuration folder ($XDG_CONFIG_HOME or ~/.config).
std::string DefaultServerConfigPath();

// $OWNSERVER_PORT and $OWNSERVER_HOST override the file, so a test can start
// the program on a port of its choice.
bool ApplyServerEnvironment(ServerConfig* config, std::string* error);

}  // namespace ownserver
