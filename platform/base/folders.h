#pragma once

#include <string>

namespace platform {

// "QPM User Files" in the user's documents folder, without a trailing separator.
std::string UserDataFolder();
// The folder of the running executable, without a trailing separator.
std::string ProgramFolder();

// Tests point the folders at temporary ones; an empty path restores the default.
void SetUserDataFolder(const std::string& path);
void SetProgramFolder(const std::string& path);

// Sets one folder for the lifetime of the object and restores the previous one.
class ScopedUserDataFolder {
public:
    explicit ScopedUserDataFolder(const std::string& path);
    ~ScopedUserDataFolder();
    ScopedUserDataFolder(const ScopedUserDataFolder&) = delete;
    ScopedUserDataFolder& operator=(const ScopedUserDataFolder&) = delete;

private:
    std::string m_previous;
};

class ScopedProgramFolder {
public:
    explicit ScopedProgramFolder(const std::string& path);
    ~ScopedProgramFolder();
    ScopedProgramFolder(const ScopedProgramFolder&) = delete;
    ScopedProgramFolder& operator=(const ScopedProgramFolder&) = delete;

private:
    std::string m_previous;
};

}  // namespace platform
