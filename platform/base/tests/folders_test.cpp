/*
 * Tests where the user-data and program folders come from: the environment and the running
 * executable by default, an override while one is set. Overrides are shared by the whole process,
 * so each test has to leave the defaults in place for the next.
 */
#include "platform/base/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/base/tests/scoped_env.h"

namespace {

TEST(Folders, UserDataFolderIsInTheDocumentsFolder) {
    {
        ScopedEnv documents("XDG_DOCUMENTS_DIR", "/data/docs");
        EXPECT_EQ(platform::UserDataFolder(), "/data/docs/QPM User Files");
    }
    // With no documents folder named, the path falls back to Documents under HOME.
    ScopedEnv documents("XDG_DOCUMENTS_DIR", nullptr);
    ScopedEnv home("HOME", "/home/tester");
    EXPECT_EQ(platform::UserDataFolder(), "/home/tester/Documents/QPM User Files");
}

TEST(Folders, ProgramFolderHoldsTheRunningExecutable) {
    // The kernel's own link to the running executable gives an answer independent of
    // ProgramFolder.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(platform::ProgramFolder(), exe.parent_path().string());
}

TEST(Folders, OverridesNestAndRestore) {
    // Read before any override, to compare with once the scopes have ended.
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
        // The inner scope gives back the outer override, not the default.
        EXPECT_EQ(platform::UserDataFolder(), "/tmp/a");
    }
    EXPECT_EQ(platform::UserDataFolder(), defaultUser);
    EXPECT_EQ(platform::ProgramFolder(), defaultProgram);

    // No scope object undoes this call, so the test itself returns to the default before it ends.
    platform::SetUserDataFolder("/tmp/c");
    EXPECT_EQ(platform::UserDataFolder(), "/tmp/c");
    platform::SetUserDataFolder("");
    EXPECT_EQ(platform::UserDataFolder(), defaultUser);
}

}  // namespace
