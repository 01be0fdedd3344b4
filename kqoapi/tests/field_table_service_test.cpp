#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <set>
#include <thread>

#include "kqoapi/api/dictionary_exports.h"
#include "kqoapi/tests/field_table_fixture.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/base/process/spawned_process.h"
#include "platform/base/testing/eventually.h"

namespace kqoapi::testing {
namespace {

using FieldTableServiceTest = FieldTableTest;

// The stand-in service installs a table at start; it loads as the vendor's would, and holds
// the history fields ZEB asks for.
TEST_F(FieldTableServiceTest, TableOfTheStandInServiceLoads) {
    platform::TcpListener probe;
    ASSERT_TRUE(probe.Listen("127.0.0.1", 0));
    const std::uint16_t port = probe.Port();
    // Closing the probe frees the port the system picked, so the service can listen on it.
    probe.Close();
    const std::string table = m_folder.PathOf("installed/fieldtable.dat");
    const std::string config = m_folder.PathOf("kqocomm.conf");
    std::ofstream(config) << "field_table = " << table << "\n";

    platform::SpawnedProcess service;
    ASSERT_TRUE(
        service.Start(KQOCOMM_EXECUTABLE, {},
                      {{"KQOCOMM_PORT", std::to_string(port)}, {"KQOCOMM_CONFIG", config}}));
    const bool listening = platform::testing::Eventually(
        [&] { return platform::TcpSocket::ConnectLoopback(port, 500).IsValid(); });
    // Comes before the assertion, which would leave the test early; the table on disk outlasts the
    // process.
    service.Kill();
    ASSERT_TRUE(listening);

    SetRegistryText(kFieldTableKey, "Path Name", table);
    // With no path given, the load depends on the registry value set just above.
    const int count = kqo_load_datadictx(nullptr);
    ASSERT_GT(count, 0);
    std::set<int> ids;
    for (int i = 0; i < count; ++i) ids.insert(kqoFieldArrayx[i].fieldId);
    for (int id : {1366, 1367, 1368, 1, 1369}) EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_TRUE(TraceCapture::Lines().empty());
}

}  // namespace
}  // namespace kqoapi::testing
