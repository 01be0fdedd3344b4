#pragma once

#include <optional>
#include <string>

#include "plotmere/core/files/list_file_name.h"

// The upgrader a download leaves in the user data folder; start-up deletes a
// leftover copy.
inline constexpr char kUpgraderFileName[] = "Fetchwell";
// What a download writes under until the file is whole; a download cut short
// by the program's end can leave it.
inline constexpr char kPartialDownloadSuffix[] = ".part";

// The program's folders as start-up prepares them.
struct UserFolders {
    // The program's own folder, ending with the separator.
    std::string program;
    // "QPM User Files" in the user's documents folder, without a trailing
    // separator; the program folder's path when it can't be made.
    std::string userData;
};

// Makes the user data folder and its "Scripts" and deletes a leftover
// upgrader, whole or partial (errors ignored).
UserFolders PrepareUserFolders();

// The folder a chosen file lies in: the text before the last '/', or "/" for
// a file in the root; nothing for a bare name.
std::optional<std::string> FolderOfPath(const std::string& path);
