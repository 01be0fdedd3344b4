#include "platform/base/file_replacement.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace platform {
namespace {

std::string Reason(int error) {
    return std::generic_category().message(error);
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? "." : folder;
}

// 0, or the error of a sync that failed; what the system can't do is no error.
int SyncFolder(const std::string& folder) {
    int fd;
    do {
        fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return 0;
    int result;
    do {
        result = ::fsync(fd);
    } while (result != 0 && errno == EINTR);
    const int error = result == 0 ? 0 : errno;
    ::close(fd);
    return error == EINVAL || error == ENOTSUP ? 0 : error;
}

}  // namespace

std::string TemporaryPathBeside(const std::string& path) {
    static std::atomic<uint64_t> count{0};
    // Of a fixed length whatever the target's name: a name that leaves the
    // folder no room for a suffix must save as well as any.
    const std::string name =
        ".pm-" + std::to_string(::getpid()) + "-" + std::to_string(++count) + ".tmp";
    return (std::filesystem::path(path).parent_path() / name).string();
}

bool CommitReplacement(const std::string& temporary, const std::string& path, std::string* error) {
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        std::remove(temporary.c_str());
        if (error) *error = "Cannot replace \"" + path + "\": " + Reason(reason);
        return false;
    }
    const int reason = SyncFolder(FolderOf(path));
    if (reason == 0) return true;
    if (error) *error = "Cannot sync the folder of \"" + path + "\": " + Reason(reason);
    return false;
}

}  // namespace platform
