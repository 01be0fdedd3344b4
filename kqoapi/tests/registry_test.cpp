/*
 * Checks how the port and other values are written to the library's registry file and read back,
 * and what is traced when a read fails. Each test works in a folder of its own, which SetUp names
 * and TearDown resets and removes. Results are checked through a second store opened on the same
 * path, so a value counts as written only once it has reached the file.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <random>

#include "kqoapi/registry/port_exchange.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/registry/registry_writer.h"
#include "kqoapi/registry/terminal_services.h"
#include "kqoapi/tests/trace_capture.h"

namespace kqoapi {
namespace {

namespace fs = std::filesystem;
using testing::TraceCapture;

// The library's registry file in a folder of its own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps test runs at the same time out of each other's files. The folder
        // is only named here, not made.
        m_dir = fs::temp_directory_path() /
                ("kqoapi_registry_test_" + std::to_string(std::random_device{}()));
        SetRegistryFolder(m_dir.string());
    }
    void TearDown() override {
        SetRegistryFolder({});
        // remove_all accepts a folder that doesn't exist, so a test that wrote nothing passes here
        // too.
        fs::remove_all(m_dir);
    }

    // What another process would read from the file.
    static platform::ProfileStore Reread() {
        return platform::ProfileStore(RegistryStore().Path());
    }

    fs::path m_dir;
    TraceCapture m_capture;
};

TEST_F(RegistryTest, PortRoundTripsThroughTheUserKey) {
    EXPECT_EQ(bMonitorWritePortOnTermServer(8194), 1);
    EXPECT_EQ(
        Reread().GetInt("HKEY_CURRENT_USER\\SOFTWARE\\Ostrane L.P.\\KQOComm\\Parameters", "Port"),
        8194);
    EXPECT_EQ(bMonitorReadPortOnTermServer(), 8194);
    EXPECT_TRUE(TraceCapture::Lines().empty());
}

TEST_F(RegistryTest, MissingPortIsReported) {
    EXPECT_EQ(bMonitorReadPortOnTermServer(), 0);
    platform::ProfileStore other(RegistryStore().Path());
    other.SetString(RegistrySection(RegistryRoot::CurrentUser, kKqoCommParametersKey), "Port",
                    "eighty");
    ASSERT_TRUE(other.Save());
    // Now the key exists but its value isn't a number, so this read gets further than the first
    // one and reports the value instead of the key.
    EXPECT_EQ(bMonitorReadPortOnTermServer(), 0);
    EXPECT_EQ(TraceCapture::Texts(),
              (std::vector<std::string>{
                  "bMonitorReadPortOnTermServer: !!! Cannot open \\HKCU\\SOFTWARE\\Ostrane "
                  "L.P.\\KQOComm\\Parameters key in registry: 2 !!!\n",
                  "bMonitorReadPortOnTermServer: !!! Cannot query \\HKCU\\SOFTWARE\\Ostrane "
                  "L.P.\\KQOComm\\Parameters\\Port value from registry: 2 !!!\n"}));
}

TEST_F(RegistryTest, WriterUsesTheMachineRootOutsideTerminalServices) {
    // This value alone doesn't switch the mode: it stays 0, and the writes below land under
    // HKEY_LOCAL_MACHINE.
    platform::ProfileStore other(RegistryStore().Path());
    other.SetInt(RegistrySection(RegistryRoot::LocalMachine, kUserInfoKey), "Use HKCU", 1);
    ASSERT_TRUE(other.Save());
    EXPECT_EQ(TerminalServicesMode(), 0);

    const std::uint32_t connections = 3;
    EXPECT_EQ(RegistryWriteValue(kKqoCommKey, kRegDword, "Connections", &connections, 4), 0);
    // The array has 19 bytes, with a NUL behind the 13 characters of the path; the stored string
    // must end at that NUL although the size passed covers the rest.
    const char path[] = "C:\\fields.dat\0junk";
    EXPECT_EQ(RegistryWriteValue(kFieldTableKey, kRegSz, "File", path, sizeof path), 0);
    const platform::ProfileStore stored = Reread();
    EXPECT_EQ(stored.GetInt("HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrane L.P.\\KQOComm", "Connections"),
              3);
    EXPECT_EQ(stored.GetString("HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrane L.P.\\Field Table", "File"),
              "C:\\fields.dat");
    // The two writes must keep what another store had put in the file before.
    EXPECT_EQ(stored.GetInt(RegistrySection(RegistryRoot::LocalMachine, kUserInfoKey), "Use HKCU"),
              1);
}

TEST_F(RegistryTest, WriterRefusesWhatItCannotStore) {
    const std::uint32_t value = 1;
    // A null key, name or value gives -4. A size that doesn't fit the type, a type that isn't
    // supported or a name with an equals sign gives -2.
    EXPECT_EQ(RegistryWriteValue(nullptr, kRegDword, "x", &value, 4), -4);
    EXPECT_EQ(RegistryWriteValue(kKqoCommKey, kRegDword, nullptr, &value, 4), -4);
    EXPECT_EQ(RegistryWriteValue(kKqoCommKey, kRegDword, "x", nullptr, 4), -4);
    EXPECT_EQ(RegistryWriteValue(kKqoCommKey, kRegDword, "x", &value, 2), -2);
    EXPECT_EQ(RegistryWriteValue(kKqoCommKey, 3, "x", &value, 4), -2);
    EXPECT_EQ(RegistryWriteValue(kKqoCommKey, kRegDword, "a=b", &value, 4), -2);
}

}  // namespace
}  // namespace kqoapi
