/*
 * Exercises the loading of service settings and the creation of the field table against real
 * files. The fixture gives a test its own temporary folder; the test puts input there by name,
 * calls the loader, then checks the returned flag, the error text and what the folder holds. Both
 * suite names are aliases of that one fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/kqocomm/server/field_table_file.h"
#include "services/kqocomm/server/service_config.h"

namespace kqocomm {
namespace {

class ConfigAndFieldTableTempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name alone keys the folder, so tests that may run at the same time need
        // different names, even across the two suites.
        m_folder = std::filesystem::temp_directory_path() /
                   ("kqocomm_test_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A crashed run never reaches TearDown, and a leftover fieldtable.dat would be kept
        // instead of written anew.
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }
    std::string PathOf(const std::string& name) const { return (m_folder / name).string(); }
    void Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of the statement, so a loader called next sees
        // the whole text; writing a name again replaces its content.
        std::ofstream(PathOf(name)) << text;
    }

    std::filesystem::path m_folder;
};

using ServiceConfigFile = ConfigAndFieldTableTempFolder;
using FieldTableFile = ConfigAndFieldTableTempFolder;

TEST_F(ServiceConfigFile, ReadsSettingsOverTheDefaults) {
    Write("a.conf",
          "# comment\n port = 9000 \ncompact_headers = no\nidentity_grant=yes\n"
          "ticks_per_second = 0.5\ndata_file = /tmp/replay.txt # trailing comment\n");
    ServiceConfig config;
    std::string error;
    ASSERT_TRUE(LoadServiceConfig(PathOf("a.conf"), &config, &error)) << error;
    EXPECT_EQ(config.port, 9000);
    EXPECT_EQ(config.host, "127.0.0.1");
    EXPECT_FALSE(config.compactHeaders);
    EXPECT_TRUE(config.identityGrant);
    EXPECT_EQ(config.ticksPerSecond, 0.5);
    EXPECT_EQ(config.dataFile, "/tmp/replay.txt");
    EXPECT_EQ(FieldTablePath(config, "/etc/kq/kqocomm.conf"), "/etc/kq/fieldtable.dat");

    ServiceConfig untouched;
    // A missing file is no error: the call succeeds and the defaults stay.
    EXPECT_TRUE(LoadServiceConfig(PathOf("missing.conf"), &untouched, &error));
    EXPECT_EQ(untouched.port, 8194);
    // In turn: a port above 65535, letters after the digits, an unknown key, and a line without an
    // equals sign.
    for (const char* bad : {"port = 70000\n", "port = 12x\n", "colour = red\n", "just words\n"}) {
        Write("bad.conf", bad);
        EXPECT_FALSE(LoadServiceConfig(PathOf("bad.conf"), &untouched, &error)) << bad;
        EXPECT_NE(error.find("bad.conf:1"), std::string::npos);
    }
}

TEST_F(FieldTableFile, WritesTenColumnLinesOnceAndKeepsAUsersTable) {
    std::string error;
    ASSERT_TRUE(EnsureFieldTableFile(PathOf("fieldtable.dat"), &error)) << error;
    std::ifstream in(PathOf("fieldtable.dat"));
    std::string line;
    int records = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        ++records;
        EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 9) << line;
        EXPECT_LT(line.size(), 255u);
    }
    EXPECT_GE(records, 5);

    Write("own.dat", "1|MINE|0|x|0|y|z|0|0|0\n");
    ASSERT_TRUE(EnsureFieldTableFile(PathOf("own.dat"), &error));
    std::stringstream kept;
    kept << std::ifstream(PathOf("own.dat")).rdbuf();
    EXPECT_EQ(kept.str(), "1|MINE|0|x|0|y|z|0|0|0\n");
    // On a fresh machine the configuration folder does not exist yet.
    EXPECT_TRUE(EnsureFieldTableFile(PathOf("new/folder/table.dat"), &error)) << error;
    EXPECT_TRUE(std::ifstream(PathOf("new/folder/table.dat")).good());
    // own.dat is a regular file, so no folder can be made at that path and the call must fail.
    EXPECT_FALSE(EnsureFieldTableFile(PathOf("own.dat/table.dat"), &error));
}

}  // namespace
}  // namespace kqocomm
