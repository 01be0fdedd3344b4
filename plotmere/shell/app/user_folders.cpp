/*
 * Prepares the program's folders at start-up and splits folders off file paths. File system errors
 * go into an error code instead of being thrown, so start-up carries on.
 */
#include "plotmere/shell/app/user_folders.h"

#include <filesystem>
#include <system_error>

#include "platform/base/folders.h"

UserFolders PrepareUserFolders() {
    namespace fs = std::filesystem;
    UserFolders folders;
    folders.program = platform::ProgramFolder() + '/';
    folders.userData = platform::UserDataFolder();
    std::error_code error;
    fs::create_directories(folders.userData, error);
    // The test is whether the folder exists now, so one made in an earlier run counts as well.
    if (!fs::is_directory(folders.userData, error)) {
        folders.userData = platform::ProgramFolder();
    }
    fs::create_directories(fs::path(folders.userData) / "Scripts", error);
    fs::remove(fs::path(folders.userData) / kUpgraderFileName, error);
    fs::remove(
        fs::path(folders.userData) / (std::string(kUpgraderFileName) + kPartialDownloadSuffix),
        error);
    return folders;
}

std::optional<std::string> FolderOfPath(const std::string& path) {
    const size_t separator = path.rfind('/');
    if (separator == std::string::npos) return std::nullopt;
    // Cutting at 0 would give an empty string for "/b.clo".
    if (separator == 0) return std::string("/");
    return path.substr(0, separator);
}
