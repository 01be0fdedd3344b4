#pragma once

#include <optional>
#include <string>

// The first of folder + "/Lists/List1.pml", "List2.pml", ... (below
// 1000000) that does not exist: where a new list of the user's own is
// written. Nothing when every one does.
std::optional<std::string> NewListFileName(const std::string& userDataFolder);
