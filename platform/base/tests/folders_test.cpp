#include "platform/base/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_had) {
            ::setenv(m_name, m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

TEST(Folders, UserDataFolderIsInTheDocumentsFolder) {
    {
        ScopedEnv documents("XDG_DOCUMENTS_DIR", "/data/docs");
        EXPECT_EQ(platform::UserDataFolder(), "/data/docs/QPM User Files");
    }
    ScopedEnv documents("XDG_DOCUMENTS_DIR", nullptr);
    ScopedEnv home("HOME", "/home/tester");
    EXPECT_EQ(platform::UserDataFolder(), "/home/tester/Documents/QPM User Files");
}

TEST(Folders, ProgramFolderHoldsTheRunningExecutable) {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(platform::ProgramFolder(), exe.parent_path().string());
}

TEST(Folders, OverridesNestAndRestore) {
    const std::string defaultUser = platform::UserDataFolder();
    const std::string defaultProgram = platform::ProgramFolder();
    {
        platform::ScopedUserDataFolder user("/tmp/a");
        platform::ScopedProgramFolder program("/tmp/p");
        EXPECT_EQ(platform::UserDataFolder(), "/tmp/a");
        EXPECT_EQ(platform::ProgramFolder(), "/tmp/p");
        {
            platform::ScopedUserDataFolder inner("/tmp/b");
            EXPECT_EQ(platform::UserDataFolder(), "/tmp/b");
        }
        EXPECT_EQ(platform::UserDataFolder(), "/tmp/a");
    }
    EXPECT_EQ(platform::UserDataFolder(), defaultUser);
    EXPECT_EQ(platform::ProgramFolder(), defaultProgram);

    platform::SetUserDataFolder("/tmp/c");
    EXPECT_EQ(platform::UserDataFolder(), "/tmp/c");
    platform::SetUserDataFolder("");
    EXPECT_EQ(platform::UserDataFolder(), defaultUser);
}

}  // namespace
