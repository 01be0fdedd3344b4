/*
 * Tests that a missing HOME gives paths relative to the current folder, for the home folder itself
 * and for the folders built on it.
 */
#include "platform/base/home_folder.h"

#include <gtest/gtest.h>

#include "platform/base/folders.h"
#include "platform/base/profile_store.h"
#include "platform/base/tests/scoped_env.h"

namespace {

TEST(HomeFolder, UnsetOrEmptyHomeIsTheCurrentFolderForEveryUserFolder) {
    // Both are cleared so that values from the machine running the test can't replace the paths
    // under HOME.
    const ScopedEnv documents("XDG_DOCUMENTS_DIR", nullptr);
    const ScopedEnv config("XDG_CONFIG_HOME", nullptr);
    // The cast gives both list elements one type, without which the list's type can't be deduced.
    for (const char* home : {static_cast<const char*>(nullptr), ""}) {
        SCOPED_TRACE(home == nullptr ? "unset" : "empty");
        const ScopedEnv scoped("HOME", home);
        EXPECT_EQ(platform::HomeFolder(), ".");
        EXPECT_EQ(platform::UserDataFolder(), "./Documents/QPM User Files");
        EXPECT_EQ(platform::DefaultConfigFolder(), "./.config/PlotmereRT");
    }
    const ScopedEnv scoped("HOME", "/home/tester");
    EXPECT_EQ(platform::DefaultConfigFolder(), "/home/tester/.config/PlotmereRT");
}

}  // namespace
