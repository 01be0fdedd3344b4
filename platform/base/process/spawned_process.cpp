/*
 * Runs one child program at a time and keeps its process id until the child has been reaped. Start
 * forks and executes it, WaitForExit polls for its end and stores the exit status, and Kill ends
 * it by force. A positive m_pid means a child that is not yet reaped, and the other methods decide
 * by it.
 */
#include "platform/base/process/spawned_process.h"

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <thread>

extern char** environ;

namespace platform {
namespace {

std::vector<std::string> MergedEnvironment(const SpawnedProcess::Environment& extra) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const std::string name = text.substr(0, text.find('='));
        bool overridden = false;
        // An inherited variable that extra also names is dropped, so the child doesn't see two
        // entries for it: PATH=/bin with an extra PATH of /opt leaves just PATH=/opt.
        for (const auto& pair : extra) overridden = overridden || pair.first == name;
        if (!overridden) merged.push_back(text);
    }
    for (const auto& [name, value] : extra) merged.push_back(name + "=" + value);
    return merged;
}

}  // namespace

SpawnedProcess::~SpawnedProcess() {
    Kill();
}

bool SpawnedProcess::Start(const std::string& path, const std::vector<std::string>& arguments,
                           const Environment& extra) {
    if (m_pid > 0) return false;
    std::vector<std::string> argvText{path};
    argvText.insert(argvText.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken only once argvText is complete, since a growing vector moves its
    // strings. argvText must also outlive the fork.
    for (std::string& text : argvText) argv.push_back(text.data());
    argv.push_back(nullptr);
    // The environment is built before fork: the child may only call
    // async-signal-safe functions.
    std::vector<std::string> envText = MergedEnvironment(extra);
    std::vector<char*> envp;
    for (std::string& text : envText) envp.push_back(text.data());
    envp.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    m_pid = pid;
    m_exitStatus = -1;
    return true;
}

bool SpawnedProcess::IsRunning() {
    // The second test is needed because WaitForExit also gives -1 when no child was ever started.
    // It must come after the call, which may reap the child and clear m_pid.
    return WaitForExit(0) < 0 && m_pid > 0;
}

int SpawnedProcess::WaitForExit(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pid > 0) {
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            // A child ended by a signal reports 128 plus the signal number, as shells do: SIGKILL
            // (9) gives 137.
            m_exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        // Checked after waitpid, so a timeout of 0 still looks once without sleeping.
        if (std::chrono::steady_clock::now() >= deadline) return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_exitStatus;
}

bool SpawnedProcess::SendSignal(int signalNumber) {
    return m_pid > 0 && ::kill(m_pid, signalNumber) == 0;
}

void SpawnedProcess::Kill() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGKILL);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

}  // namespace platform
