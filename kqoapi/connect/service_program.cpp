/*
 * Finds the communication service's executable and launches it. FindServiceProgram tries its
 * sources in a fixed order and settles on the first that names a regular file; StartServiceProgram
 * launches a path and traces a failure; WaitForServiceStart sleeps one interval. The settings are
 * one process-wide object handed out by reference, so a change made through ServiceStart() governs
 * every later wait.
 */
#include "kqoapi/connect/service_program.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>

#include "kqoapi/registry/registry_store.h"
#include "kqoapi/trace/trace.h"
#include "platform/base/process/detached_launch.h"
#include "platform/base/process/module_path.h"

namespace kqoapi {
namespace {

// The registry keeps at most MAX_PATH bytes of the configured path.
constexpr std::size_t kPathLimit = 260;

// The error_code overload doesn't throw for a missing file or a folder that can't be searched:
// both just count as no program, and the search moves on.
bool IsProgramFile(const std::filesystem::path& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

std::filesystem::path ConfiguredPath() {
    platform::ProfileStore& store = RegistryStore();
    store.Load();
    auto path = store.GetString(RegistrySection(RegistryRoot::LocalMachine, kKqoCommKey), "Path");
    if (!path) return {};
    // A longer path is cut, not refused: of 300 bytes the first 260 remain, and that cut path is
    // what gets tested.
    if (path->size() > kPathLimit) path->resize(kPathLimit);
    return *path;
}

std::filesystem::path BesideLibrary() {
    // The address of a function in this library picks the module whose folder is wanted, which
    // needn't be the host program's.
    const std::string folder =
        platform::ModuleFolderOf(reinterpret_cast<const void*>(&FindServiceProgram));
    if (folder.empty()) return {};
    return std::filesystem::path(folder) / kServiceProgramName;
}

std::filesystem::path AlongPath() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    std::string_view rest(path);
    while (!rest.empty()) {
        // For "/usr/bin:/bin" the first pass takes "/usr/bin"; the second finds no colon, takes
        // all of "/bin" and ends the loop. Empty entries are skipped, not read as the current
        // folder.
        const std::size_t colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (!folder.empty()) {
            const std::filesystem::path candidate =
                std::filesystem::path(folder) / kServiceProgramName;
            if (IsProgramFile(candidate)) return candidate;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace

ServiceStartSettings& ServiceStart() {
    static ServiceStartSettings settings;
    return settings;
}

std::string FindServiceProgram() {
    if (const auto configured = ConfiguredPath(); IsProgramFile(configured))
        return configured.string();
    if (const auto beside = BesideLibrary(); IsProgramFile(beside)) return beside.string();
    // No further check is needed here: AlongPath returns either a file it has tested or an empty
    // path.
    return AlongPath().string();
}

bool StartServiceProgram(const std::string& path) {
    if (platform::LaunchDetached(path)) return true;
    bTrace2("StartServiceProgram: !!! Cannot start %s \n", path.c_str());
    return false;
}

void WaitForServiceStart() {
    const ServiceStartSettings& settings = ServiceStart();
    if (settings.sleep != nullptr) {
        settings.sleep(settings.intervalMs);
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settings.intervalMs));
}

}  // namespace kqoapi
