#include "platform/base/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/base/home_folder.h"

namespace platform {

namespace {

std::mutex g_mutex;
std::string g_userDataOverride;
std::string g_programOverride;

std::string DocumentsFolder() {
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents)
        return documents;
    return HomeFolder() + "/Documents";
}

std::string ExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return ".";
    path.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string Exchange(std::string& slot, const std::string& path) {
    std::lock_guard lock(g_mutex);
    std::string previous = slot;
    slot = path;
    return previous;
}

}  // namespace

std::string UserDataFolder() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_userDataOverride.empty()) return g_userDataOverride;
    }
    return DocumentsFolder() + "/QPM User Files";
}

std::string ProgramFolder() {
    {
        std::lock_guard lock(g_mutex);
        if (!g_programOverride.empty()) return g_programOverride;
    }
    return ExecutableFolder();
}

void SetUserDataFolder(const std::string& path) {
    Exchange(g_userDataOverride, path);
}
void SetProgramFolder(const std::string& path) {
    Exchange(g_programOverride, path);
}

ScopedUserDataFolder::ScopedUserDataFolder(const std::string& path)
    : m_previous(Exchange(g_userDataOverride, path)) {}
ScopedUserDataFolder::~ScopedUserDataFolder() {
    Exchange(g_userDataOverride, m_previous);
}

ScopedProgramFolder::ScopedProgramFolder(const std::string& path)
    : m_previous(Exchange(g_programOverride, path)) {}
ScopedProgramFolder::~ScopedProgramFolder() {
    Exchange(g_programOverride, m_previous);
}

}  // namespace platform
