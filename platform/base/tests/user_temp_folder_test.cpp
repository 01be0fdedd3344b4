/*
 * Steers UserTempFolder through the environment and checks which folder it picks, creates or
 * refuses. The variables are process-wide, so the fixture restores them after each test, and the
 * folders lie below a temporary root. A refusal shows as an empty text.
 */
#include "platform/base/user_temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/base/tests/scoped_env.h"
#include "platform/base/tests/temp_folder.h"

namespace {

namespace fs = std::filesystem;

class UserTempFolderTest : public ::testing::Test {
protected:
    // Restored after each test.
    ScopedEnv m_runtime{"XDG_RUNTIME_DIR"};
    ScopedEnv m_cache{"XDG_CACHE_HOME"};
    TempFolder m_temp{"tmpfolder"};
    // Must follow m_temp, whose path it refers to.
    const fs::path& m_root = m_temp.Path();
};

TEST_F(UserTempFolderTest, PrivateFolderInTheRuntimeFolderElseTheCache) {
    ::setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
    // Only the runtime folder is made beforehand; the cache folder further down has to be created
    // by the call itself.
    fs::create_directories(m_root / "run");
    const std::string folder = platform::UserTempFolder();
    EXPECT_EQ(folder, (m_root / "run" / "plotmere").string());
    struct stat info {};
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::UserTempFolder(), (m_root / "cache" / "plotmere").string());
    EXPECT_TRUE(fs::is_directory(m_root / "cache" / "plotmere"));
}

TEST_F(UserTempFolderTest, OverrideAndUncreatableFolder) {
    {
        platform::ScopedUserTempFolder scoped("/somewhere/else");
        // An override is returned as it stands, neither created nor checked.
        EXPECT_EQ(platform::UserTempFolder(), "/somewhere/else");
    }
    ::setenv("XDG_RUNTIME_DIR", (m_root / "missing" / "deeper").c_str(), 1);
    // Just one level of the base is created, so a missing parent fails, and the cache is not tried
    // instead.
    EXPECT_EQ(platform::UserTempFolder(), "");
}

TEST_F(UserTempFolderTest, SomethingElseInThePlaceOfTheFolderIsNoFolder) {
    ::setenv("XDG_RUNTIME_DIR", m_root.c_str(), 1);
    std::ofstream(m_root / "plotmere") << "a file";
    EXPECT_EQ(platform::UserTempFolder(), "");

    fs::remove(m_root / "plotmere");
    fs::create_directories(m_root / "elsewhere");
    // The link leads to a real folder, yet is refused because the link itself is examined, not its
    // target.
    fs::create_directory_symlink(m_root / "elsewhere", m_root / "plotmere");
    EXPECT_EQ(platform::UserTempFolder(), "");

    ::setenv("XDG_RUNTIME_DIR", (m_root / "plotmere" / "base-is-a-file").c_str(), 1);
    // Written through the real folder, the file is also what the runtime path reaches through the
    // link, so here the base folder is refused.
    std::ofstream(m_root / "elsewhere" / "base-is-a-file") << "a file";
    EXPECT_EQ(platform::UserTempFolder(), "");
}

}  // namespace
