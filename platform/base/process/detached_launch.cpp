#include "platform/base/process/detached_launch.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <vector>

extern char** environ;

namespace platform {
namespace {

constexpr int kFirstInheritedDescriptor = 3;

bool PrepareActions(posix_spawn_file_actions_t* actions) {
    for (int fd = 0; fd < kFirstInheritedDescriptor; ++fd) {
        const int flags = fd == 0 ? O_RDONLY : O_WRONLY;
        if (posix_spawn_file_actions_addopen(actions, fd, "/dev/null", flags, 0) != 0) return false;
    }
    return posix_spawn_file_actions_addclosefrom_np(actions, kFirstInheritedDescriptor) == 0;
}

std::mutex g_launchedMutex;
std::vector<pid_t> g_launched;

// A started program stays this process's child; once it has ended it is reaped at the next
// launch, so programs started again and again never pile up as zombies.
void ReapEndedLaunches() {
    std::erase_if(g_launched, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool LaunchDetached(const std::string& path) {
    std::lock_guard lock(g_launchedMutex);
    ReapEndedLaunches();
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return false;
    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return false;
    }
    bool started = false;
    // A session of its own: the service must not go down with the starter's terminal or
    // process group.
    if (PrepareActions(&actions) &&
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID) == 0) {
        std::string program = path;
        char* argv[] = {program.data(), nullptr};
        pid_t pid = -1;
        started = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, environ) == 0;
        if (started) g_launched.push_back(pid);
    }
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

}  // namespace platform
