/*
 * Checks the server's settings in process, then starts the real executable and talks to it over a
 * socket. The config tests share a fixture that writes a text to a temporary file and loads it
 * back, while a scope guard sets environment variables and restores them. The program test depends
 * on its order: start, connect, log on, read the two messages that a logon brings, then request
 * history and read blocks until the last one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include "services/ownserver/server/server_config.h"
#include "services/ownserver/testing/ownserver_program.h"
#include "services/ownserver/tests/block_reader.h"
#include "services/ownserver/tests/line_client.h"

namespace ownserver {
namespace {

// Environment variables belong to the whole process, so a value left behind would reach later
// tests. Only the name's pointer is kept, so the string must outlive the guard, as the literals
// used here do.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied before setenv or unsetenv runs, because either may invalidate
        // the pointer getenv returned.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty means the variable was unset before, which the destructor restores by unsetting it,
    // not by setting an empty string.
    std::optional<std::string> m_old;
};

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test processes running side by side from sharing a file.
        m_path = std::filesystem::temp_directory_path() /
                 ("ownserver_conf_" + std::to_string(std::random_device{}()) + ".conf");
    }
    // Removing a file that was never written is no error, so tests that don't call Load pass here
    // too.
    void TearDown() override { std::filesystem::remove(m_path); }
    bool Load(const std::string& text, ServerConfig* config, std::string* error) {
        // The temporary stream is destroyed at the end of this statement, so the text is flushed
        // and the file closed before the loader opens it.
        std::ofstream(m_path) << text;
        return LoadServerConfig(m_path.string(), config, error);
    }
    std::filesystem::path m_path;
};

TEST_F(ConfigTest, ReadsEveryKeyOverTheDefaults) {
    ServerConfig config;
    std::string error;
    EXPECT_EQ(config.port, 3990);
    EXPECT_EQ(config.users.at("demo"), "demo");
    EXPECT_EQ(config.statusText, "Connected");
    ASSERT_TRUE(
        Load("# stand-in\n"
             "host = 127.0.0.2\nport = 4990\nseed = 9\n"
             "data_file = /tmp/replay.txt\nusers = demo:demo, ann:a:b\n"
             "latest_version = 2.1.0\noldest_version = 1.0.5\n"
             "upgrade_url = http://127.0.0.1:3991/setup.exe\n"
             "status_text = All systems go  # comment\n"
             "message = Welcome, trader\nrequest_log = /tmp/requests.log\n"
             "logon_grace_ms = 1500\n",
             &config, &error))
        << error;
    EXPECT_EQ(config.host, "127.0.0.2");
    EXPECT_EQ(config.port, 4990);
    EXPECT_EQ(config.seed, 9u);
    // Only the first colon separates user from password: ann:a:b gives user ann with password a:b.
    EXPECT_EQ(config.users.at("ann"), "a:b");
    EXPECT_EQ(config.latestVersion, "2.1.0");
    EXPECT_EQ(config.oldestVersion, "1.0.5");
    EXPECT_EQ(config.statusText, "All systems go");
    EXPECT_EQ(config.message, "Welcome, trader");
    EXPECT_EQ(config.requestLogFile, "/tmp/requests.log");
    EXPECT_EQ(config.logonGraceMs, 1500);

    for (const char* bad : {"port = 70000", "seed = x", "users = demo", "latest_version = 1.2",
                            "oldest_version = 1.2.x", "status_text = a,b", "upgrade_url = x,y",
                            "logon_grace_ms = 0", "colour = blue", "port"}) {
        ServerConfig other;
        EXPECT_FALSE(Load(bad, &other, &error)) << bad;
        EXPECT_NE(error.find(":1: bad setting"), std::string::npos) << error;
    }
    ServerConfig missing;
    // A file that does not exist counts as success, unlike a file with a bad line.
    EXPECT_TRUE(LoadServerConfig("/nonexistent/ownserver.conf", &missing, &error));
}

TEST_F(ConfigTest, EnvironmentNamesTheFileAndOverridesTheAddress) {
    {
        ScopedEnv config("OWNSERVER_CONFIG", "/somewhere/own.conf");
        EXPECT_EQ(DefaultServerConfigPath(), "/somewhere/own.conf");
    }
    {
        // Unsetting the variable lets the XDG fallback be reached even where the developer's own
        // environment names a config file.
        ScopedEnv config("OWNSERVER_CONFIG", nullptr);
        ScopedEnv xdg("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(DefaultServerConfigPath(), "/cfg/ownserver/ownserver.conf");
    }
    ServerConfig config;
    std::string error;
    {
        ScopedEnv port("OWNSERVER_PORT", "4321");
        ScopedEnv host("OWNSERVER_HOST", "127.0.0.9");
        ASSERT_TRUE(ApplyServerEnvironment(&config, &error));
    }
    EXPECT_EQ(config.port, 4321);
    EXPECT_EQ(config.host, "127.0.0.9");
    ScopedEnv port("OWNSERVER_PORT", "none");
    EXPECT_FALSE(ApplyServerEnvironment(&config, &error));
}

// The program itself: started without arguments on a port of the test's
// own, it takes the demo account and answers PLMT's daily history.
TEST(ProgramStart, ServesADemoLogonAndHistory) {
    testing::OwnServerProgram program;
    ASSERT_TRUE(program.Start(OWNSERVER_EXECUTABLE, "seed = 3\nstatus_text = From the file\n"));
    test::LineClient client;
    ASSERT_TRUE(client.Connect(program.Port()));
    ASSERT_TRUE(client.LogOn("demo", "demo"));
    const test::ReceivedReply logon = client.Receive();
    EXPECT_EQ(logon.code, "LRE");
    EXPECT_TRUE(logon.body.starts_with("1,demo,"));
    EXPECT_TRUE(logon.body.ends_with(",From the file"));
    // This message comes unasked after the logon reply; left unread, it would be taken for the
    // first history block below.
    EXPECT_EQ(client.Receive().code, "XZD");
    ASSERT_TRUE(client.Request("DBR", "1,SY,PLMT:D,5,open,high,low,close,volume,300"));
    size_t bars = 0;
    for (;;) {
        const test::ReceivedReply reply = client.Receive();
        ASSERT_EQ(reply.code, "DSB");
        const auto block = test::ReadDataBlock(reply.body);
        ASSERT_TRUE(block.has_value());
        bars += block->records.size();
        // Bit 0x02 marks the last block of a reply, so the loop need not know how many blocks 300
        // bars take.
        if (block->flags & 0x02) break;
    }
    EXPECT_EQ(bars, 300u);
    ASSERT_TRUE(client.Request("LOU", ""));
    EXPECT_TRUE(client.Closed());
}

}  // namespace
}  // namespace ownserver
