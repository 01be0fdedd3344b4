#include "platform/base/user_temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/base/folder_override.h"
#include "platform/base/home_folder.h"

namespace platform {

namespace {

FolderOverride g_override;

std::string BaseFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return cache;
    return HomeFolder() + "/.cache";
}

bool MakeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    struct stat info {};
    return errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The program's own folder, found already there: a file or a link in its
// place, or a folder of someone else, would take the scratch files elsewhere.
bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) return true;
    struct stat info {};
    return errno == EEXIST && ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == ::geteuid();
}

}  // namespace

std::string UserTempFolder() {
    if (std::string folder = g_override.Get(); !folder.empty()) return folder;
    const std::string base = BaseFolder();
    // ~/.cache itself may not exist yet on a fresh account.
    if (!MakeFolder(base)) return {};
    const std::string folder = base + "/plotmere";
    return MakePrivateFolder(folder) ? folder : std::string();
}

void SetUserTempFolder(const std::string& path) {
    g_override.Exchange(path);
}

ScopedUserTempFolder::ScopedUserTempFolder(const std::string& path)
    : m_previous(g_override.Exchange(path)) {}

ScopedUserTempFolder::~ScopedUserTempFolder() {
    g_override.Exchange(m_previous);
}

}  // namespace platform
