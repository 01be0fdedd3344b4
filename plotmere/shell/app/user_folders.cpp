#include "plotmere/shell/app/user_folders.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/base/folders.h"

namespace {

constexpr unsigned kListNumberEnd = 1000000;

}  // namespace

UserFolders PrepareUserFolders() {
    namespace fs = std::filesystem;
    UserFolders folders;
    folders.program = platform::ProgramFolder() + '/';
    folders.userData = platform::UserDataFolder();
    std::error_code error;
    fs::create_directories(folders.userData, error);
    if (!fs::is_directory(folders.userData, error)) {
        folders.userData = platform::ProgramFolder();
    }
    fs::create_directories(fs::path(folders.userData) / "Scripts", error);
    fs::remove(fs::path(folders.userData) / kUpgraderFileName, error);
    return folders;
}

std::optional<std::string> FolderOfPath(const std::string& path) {
    const size_t separator = path.rfind('/');
    if (separator == std::string::npos) return std::nullopt;
    if (separator == 0) return std::string("/");
    return path.substr(0, separator);
}

std::optional<std::string> NewListFileName(const std::string& userDataFolder) {
    const std::string stem = userDataFolder + "/Lists/List";
    std::error_code error;
    for (unsigned n = 1; n < kListNumberEnd; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%u.pml", n);
        std::string path = stem + name;
        if (!std::filesystem::exists(path, error) && !error) return path;
    }
    return std::nullopt;
}
