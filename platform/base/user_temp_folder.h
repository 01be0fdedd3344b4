#pragma once

#include <string>

namespace platform {

// A folder for the program's scratch files that no other user can read or
// replace: "plotmere" in $XDG_RUNTIME_DIR (private to the user), else in
// $XDG_CACHE_HOME, else in ~/.cache. Created with mode 0700 when missing;
// an empty text when it can't be created.
std::string UserTempFolder();

// Tests point the folder at a temporary one; an empty path restores the default.
void SetUserTempFolder(const std::string& path);

class ScopedUserTempFolder {
public:
    explicit ScopedUserTempFolder(const std::string& path);
    ~ScopedUserTempFolder();
    ScopedUserTempFolder(const ScopedUserTempFolder&) = delete;
    ScopedUserTempFolder& operator=(const ScopedUserTempFolder&) = delete;

private:
    std::string m_previous;
};

}  // namespace platform
