/*
 * Works out the user-data and program folders. Each getter returns its override when one is set
 * and otherwise computes the default afresh from the environment or the running executable. The
 * setters and the scoped objects write the same two overrides, so a scope that ends puts back the
 * path it found, undoing any setter call made inside it.
 */
#include "platform/base/folders.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/base/folder_override.h"
#include "platform/base/home_folder.h"

namespace platform {

namespace {

FolderOverride g_userData;
FolderOverride g_program;

std::string DocumentsFolder() {
    if (const char* documents = std::getenv("XDG_DOCUMENTS_DIR"); documents && *documents)
        return documents;
    return HomeFolder() + "/Documents";
}

std::string ExecutableFolder() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts a long path off silently, so a result that fills the buffer counts as a
    // failure.
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return ".";
    path.resize(static_cast<size_t>(n));
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    // "/opt/app" gives "/opt", while "/app" must give "/" rather than an empty path.
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string UserDataFolder() {
    if (std::string folder = g_userData.Get(); !folder.empty()) return folder;
    return DocumentsFolder() + "/QPM User Files";
}

std::string ProgramFolder() {
    if (std::string folder = g_program.Get(); !folder.empty()) return folder;
    return ExecutableFolder();
}

void SetUserDataFolder(const std::string& path) {
    g_userData.Exchange(path);
}
void SetProgramFolder(const std::string& path) {
    g_program.Exchange(path);
}

ScopedUserDataFolder::ScopedUserDataFolder(const std::string& path)
    : m_previous(g_userData.Exchange(path)) {}
ScopedUserDataFolder::~ScopedUserDataFolder() {
    g_userData.Exchange(m_previous);
}

ScopedProgramFolder::ScopedProgramFolder(const std::string& path)
    : m_previous(g_program.Exchange(path)) {}
ScopedProgramFolder::~ScopedProgramFolder() {
    g_program.Exchange(m_previous);
}

}  // namespace platform
