#include "platform/base/user_temp_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "platform/base/home_folder.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_override;

std::string BaseFolder() {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) return runtime;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache) return cache;
    return HomeFolder() + "/.cache";
}

bool MakeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string Exchange(const std::string& path) {
    std::lock_guard lock(g_mutex);
    std::string previous = g_override;
    g_override = path;
    return previous;
}

}  // namespace

std::string UserTempFolder() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_override.empty()) return g_override;
    }
    const std::string base = BaseFolder();
    // ~/.cache itself may not exist yet on a fresh account.
    if (!MakeFolder(base)) return {};
    const std::string folder = base + "/plotmere";
    return MakeFolder(folder) ? folder : std::string();
}

void SetUserTempFolder(const std::string& path) {
    Exchange(path);
}

ScopedUserTempFolder::ScopedUserTempFolder(const std::string& path) : m_previous(Exchange(path)) {}

ScopedUserTempFolder::~ScopedUserTempFolder() {
    Exchange(m_previous);
}

}  // namespace platform
