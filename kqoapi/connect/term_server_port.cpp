/*
 * Learns the port of the user's service through the shared configuration store, holding a file
 * lock so that processes take turns. ExchangePortOnTermServer reads the port when the service
 * runs; otherwise it resets the stored port, launches the service and polls the store until a port
 * appears. ReadPortOfRunningService does the reading half only and starts nothing.
 */
#include "kqoapi/connect/term_server_port.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "kqoapi/connect/service_program.h"
#include "kqoapi/registry/port_exchange.h"
#include "kqoapi/registry/registry_store.h"
#include "platform/base/file_lock.h"
#include "platform/base/process/running_programs.h"

namespace kqoapi {
namespace {

constexpr auto kPortPoll = std::chrono::milliseconds(50);

ServiceRunningCheck g_runningCheck = nullptr;

// The lock guards the store's port value, so it lives beside the store, where every process
// that shares the store finds it.
std::string LockPath() {
    return (std::filesystem::path(RegistryStore().Path()).parent_path() / "kqoapi.lock").string();
}

std::optional<bool> ServiceRunning() {
    // The process list answers unless a check is installed; a negative answer from the check
    // becomes nullopt, which both callers treat as failure.
    if (g_runningCheck == nullptr) return platform::IsProgramRunningForUser(kServiceProgramName);
    const int running = g_runningCheck();
    if (running < 0) return std::nullopt;
    return running != 0;
}

// The store has no change notice: it is read again until the service has written its port.
bool AwaitPortWritten() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(kTermServerWaitMs);
    const std::string section = RegistrySection(RegistryRoot::CurrentUser, kKqoCommParametersKey);
    while (std::chrono::steady_clock::now() < deadline) {
        platform::ProfileStore& store = RegistryStore();
        store.Load();
        if (const auto port = store.GetInt(section, "Port"); port && *port != 0) return true;
        std::this_thread::sleep_for(kPortPoll);
    }
    return false;
}

int StartAndAwaitPort() {
    // The reset must come before the launch: AwaitPortWritten takes any non-zero value as the new
    // service's port, so an old one left in the store would end the wait at once.
    if (bMonitorWritePortOnTermServer(0) == 0) return 0;
    const std::string program = FindServiceProgram();
    if (program.empty() || !StartServiceProgram(program)) return 0;
    return AwaitPortWritten() ? bMonitorReadPortOnTermServer() : 0;
}

}  // namespace

void SetServiceRunningCheck(ServiceRunningCheck check) {
    g_runningCheck = check;
}

int ExchangePortOnTermServer() {
    platform::FileLock lock;
    // The lock object lives until the return, so checking, starting and awaiting form one step for
    // other processes using the lock. Lock and port each have their own 6000 ms limit, so a call
    // can wait about 12 seconds.
    if (!lock.Acquire(LockPath(), kTermServerWaitMs)) return 0;
    const std::optional<bool> running = ServiceRunning();
    // An unknown state must not lead to a launch, which could start a second service beside a
    // running one.
    if (!running) return 0;
    return *running ? bMonitorReadPortOnTermServer() : StartAndAwaitPort();
}

int ReadPortOfRunningService() {
    platform::FileLock lock;
    if (!lock.Acquire(LockPath(), kTermServerWaitMs)) return 0;
    const std::optional<bool> running = ServiceRunning();
    if (!running || !*running) return 0;
    return bMonitorReadPortOnTermServer();
}

}  // namespace kqoapi
