#pragma once

#include <string>

#include "services/kqocomm/server/service_config.h"

namespace kqocomm {

// KQOAPI's configuration store, which the library reads its settings from: the file
// "kqoapi-registry.ini" in the user's configuration folder for PlotmereRT.
std::string KqoApiStorePath();

// Prepares a machine for clients: writes the field table to fieldTablePath unless a table is
// there already, and records in KQOAPI's store at storePath where the table is (key "Field
// Table", value "Path Name") and where the service program is ("KQOComm", "Path"), keeping the
// store's other settings, so that the library loads the table and starts the service by
// itself. Both paths are recorded absolute. False (with error), recording nothing, when a path
// is longer than the library reads back or a file can't be written.
bool InstallService(const std::string& fieldTablePath, const std::string& programPath,
                    const std::string& storePath, std::string* error);

// The command line of `kqocomm --install`: installs for this configuration and program and
// says where; any other argument is refused with a usage line. The program's exit status.
int RunInstallCommand(int argc, char** argv, const ServiceConfig& config,
                      const std::string& configPath);

}  // namespace kqocomm
