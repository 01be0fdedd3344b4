#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/base/process/spawned_process.h"

namespace zeb::testing {

// The folder every test of this program keeps its configuration in ($XDG_CONFIG_HOME for the
// whole run): KQOAPI's store and the stand-in service's settings live there, never in the
// user's.
std::filesystem::path ConfigFolder();

// The stand-in communication service on a free port of its own, installed as a user would
// have it: its configuration names the port, and `kqocomm --install` writes its field table
// and records the table and the program in KQOAPI's store. A client that finds nobody on the
// port thus starts the service on that same port, never on the one a user's runs on.
class StandInService {
public:
    StandInService() = default;
    ~StandInService() { Shutdown(); }
    StandInService(const StandInService&) = delete;
    StandInService& operator=(const StandInService&) = delete;

    // False when it couldn't be installed or didn't accept connections in time.
    bool Start();
    // Kills the service this started (SIGKILL: no goodbye to its clients).
    void Kill();
    // Asks the service on the port to exit, whoever started it: it closes its clients' connections
    // and ends. One the library started again after a kill lives on its own otherwise.
    void AskToExit();
    // Kills the service this started and asks any other on the port to exit; waits until the
    // port refuses connections.
    void Shutdown();
    std::uint16_t Port() const { return m_port; }

private:
    std::uint16_t m_port = 0;
    platform::SpawnedProcess m_process;
};

}  // namespace zeb::testing
