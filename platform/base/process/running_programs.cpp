/*
 * Searches /proc for a process of the calling user with a given name. Each numeric folder there
 * stands for one process; its owner is checked first, then the name in its comm file. The first
 * match ends the search.
 */
#include "platform/base/process/running_programs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace platform {
namespace {

// The kernel cuts a process name to 15 characters.
constexpr std::size_t kProcessNameLength = 15;

// Cutting both names lets a long one match what the kernel reports: "verylongprogramname" is
// compared as "verylongprogram". Names that share their first 15 characters therefore count as
// equal.
bool SameName(std::string a, std::string b) {
    a.resize(std::min(a.size(), kProcessNameLength));
    b.resize(std::min(b.size(), kProcessNameLength));
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

bool IsUserProcess(const std::filesystem::path& entry, const std::string& name, uid_t user) {
    struct stat info {};
    // A process may end during the scan; its folder is then gone, stat fails, and it counts as no
    // match.
    if (::stat(entry.c_str(), &info) != 0 || info.st_uid != user) return false;
    std::ifstream comm(entry / "comm");
    std::string processName;
    return std::getline(comm, processName) && SameName(processName, name);
}

}  // namespace

std::optional<bool> IsProgramRunningForUser(const std::string& name) {
    std::error_code error;
    std::filesystem::directory_iterator entries("/proc", error);
    if (error) return std::nullopt;
    const uid_t user = ::getuid();
    for (const auto& entry : entries) {
        const std::string pid = entry.path().filename().string();
        if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
        if (IsUserProcess(entry.path(), name, user)) return true;
    }
    return false;
}

}  // namespace platform
