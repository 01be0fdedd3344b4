#include "platform/base/user_temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

class UserTempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root =
            fs::temp_directory_path() / ("tmpfolder_" + std::to_string(std::random_device{}()));
        fs::create_directories(m_root);
        Save("XDG_RUNTIME_DIR", m_runtime, m_hadRuntime);
        Save("XDG_CACHE_HOME", m_cache, m_hadCache);
    }
    void TearDown() override {
        Restore("XDG_RUNTIME_DIR", m_runtime, m_hadRuntime);
        Restore("XDG_CACHE_HOME", m_cache, m_hadCache);
        fs::remove_all(m_root);
    }
    static void Save(const char* name, std::string& value, bool& had) {
        const char* old = std::getenv(name);
        had = old != nullptr;
        if (had) value = old;
    }
    static void Restore(const char* name, const std::string& value, bool had) {
        if (had) {
            ::setenv(name, value.c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    fs::path m_root;
    std::string m_runtime, m_cache;
    bool m_hadRuntime = false, m_hadCache = false;
};

TEST_F(UserTempFolderTest, PrivateFolderInTheRuntimeFolderElseTheCache) {
    ::setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (m_root / "cache").c_str(), 1);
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
        EXPECT_EQ(platform::UserTempFolder(), "/somewhere/else");
    }
    ::setenv("XDG_RUNTIME_DIR", (m_root / "missing" / "deeper").c_str(), 1);
    EXPECT_EQ(platform::UserTempFolder(), "");
}

}  // namespace
