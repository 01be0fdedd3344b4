#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

// A child program started with extra environment variables and owned by its
// starter: it is killed and reaped when the owner lets go of it.
class SpawnedProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    SpawnedProcess() = default;
    ~SpawnedProcess();
    SpawnedProcess(const SpawnedProcess&) = delete;
    SpawnedProcess& operator=(const SpawnedProcess&) = delete;

    // Starts path with the given arguments (not counting the program name)
    // and the caller's environment plus extra. False when it cannot start.
    bool Start(const std::string& path, const std::vector<std::string>& arguments,
               const Environment& extra);
    bool IsRunning();
    // Waits at most timeoutMs for the exit; its status, or -1 when still running.
    int WaitForExit(int timeoutMs);
    void Kill();
    // Delivers the signal (SIGUSR1 and the like) to the running child; false when it is not
    // running or the signal could not be sent.
    bool SendSignal(int signalNumber);

private:
    int m_pid = -1;
    int m_exitStatus = -1;
};

}  // namespace platform
