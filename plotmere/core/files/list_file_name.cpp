/*
 * Finds an unused list file name by trying numbers upward from 1, so gaps left by deleted lists
 * are filled first.
 */
#include "plotmere/core/files/list_file_name.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr unsigned kListNumberEnd = 1000000;

}  // namespace

std::optional<std::string> NewListFileName(const std::string& userDataFolder) {
    const std::string stem = userDataFolder + "/Lists/List";
    std::error_code error;
    for (unsigned n = 1; n < kListNumberEnd; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%u.pml", n);
        std::string path = stem + name;
        // If the check itself fails, the number is skipped, not taken as free. Nothing is created
        // here, so the name is not reserved.
        if (!std::filesystem::exists(path, error) && !error) return path;
    }
    return std::nullopt;
}
