/*
 * Finds file paths of running code, through the dynamic loader for a module and through /proc for
 * the program itself; failures give an empty string.
 */
#include "platform/base/process/module_path.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

namespace platform {

std::string ModuleFolderOf(const void* address) {
    Dl_info info{};
    if (dladdr(address, &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == '\0')
        return {};
    std::error_code error;
    // The loader may report a relative or symlinked name; canonical makes it absolute and resolves
    // links.
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    if (error) return {};
    return file.parent_path().string();
}

std::string ExecutablePath() {
    std::string path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink cuts silently, so a completely filled buffer may hold a shortened path and is
    // refused.
    if (n <= 0 || static_cast<size_t>(n) >= path.size()) return {};
    path.resize(static_cast<size_t>(n));
    return path;
}

}  // namespace platform
