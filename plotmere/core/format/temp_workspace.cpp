/*
 * Derives one scratch path, which the deletion reuses.
 */
#include "plotmere/core/format/temp_workspace.h"

#include <filesystem>
#include <system_error>

#include "platform/base/user_temp_folder.h"

std::string TempWorkspaceFilePath() {
    const std::string folder = platform::UserTempFolder();
    // Appending to an empty folder would give "/Plotmere.pmw", a path in the root.
    return folder.empty() ? folder : folder + "/Plotmere.pmw";
}

void DeleteTempWorkspaceFile() {
    const std::string path = TempWorkspaceFilePath();
    if (path.empty()) return;
    std::error_code ignored;
    // This overload reports a failure through the code instead of throwing.
    std::filesystem::remove(path, ignored);
}
