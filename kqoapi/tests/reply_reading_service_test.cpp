#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/reply_exports.h"
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/socket_create.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/registry/registry_store.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/tests/process_state_guard.h"
#include "kqoapi/tests/reply_bytes.h"
#include "kqoapi/tests/trace_capture.h"
#include "platform/base/net/socket_calls.h"
#include "platform/base/net/tcp_listener.h"
#include "platform/base/net/tcp_socket.h"
#include "platform/base/process/spawned_process.h"

namespace kqoapi {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::HostDouble;
using testing::HostInt;

// Replies of the stand-in service, sized and read the way an application reads them.
class ReplyReadingServiceTest : public ::testing::Test {
protected:
    // Declared first so it puts the library back after every other member is gone.
    testing::ProcessStateGuard m_processState;

    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() /
                ("kqoapi_reply_reading_test_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        SetRegistryFolder(m_dir.string());
        SetBindAttempt([](int socket, std::uint32_t address, std::uint16_t) {
            return platform::BindSocket(socket, address, 0);
        });
        GetTickFeatures() = TickFeatures{};
        {
            platform::TcpListener probe;
            ASSERT_TRUE(probe.Listen("127.0.0.1", 0));
            m_port = probe.Port();
        }
        const std::string config = (m_dir / "kqocomm.conf").string();
        std::ofstream(config) << "ticks_per_second = 20\n";
        ASSERT_TRUE(m_service.Start(
            KQOCOMM_EXECUTABLE, {},
            {{"KQOCOMM_PORT", std::to_string(m_port)}, {"KQOCOMM_CONFIG", config}}));
        for (int i = 0; i < 200 && !platform::TcpSocket::ConnectLoopback(m_port, 500).IsValid();
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_context = kqo_connect(m_port);
        ASSERT_NE(m_context, nullptr);
    }

    void TearDown() override {
        if (m_context != nullptr) kqo_disconnect(m_context);
        if (m_service.IsRunning()) m_service.Kill();
        SetBindAttempt(nullptr);
        ResetBindRotation();
        SetRegistryFolder({});
        std::filesystem::remove_all(m_dir);
    }

    // The next reply record of the kind, read into a record of exactly the size asked for;
    // empty after ten seconds.
    Bytes NextOfKind(int kind) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until) {
            const int size = kqo_sizeof_nextmsg(m_context);
            if (size < 0) return {};
            if (size == 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                continue;
            }
            Bytes record(static_cast<std::size_t>(size));
            const int read = kqo_rcvdata(m_context, record.data(), size);
            if (read == kind) return record;
        }
        return {};
    }

    std::filesystem::path m_dir;
    std::uint16_t m_port = 0;
    platform::SpawnedProcess m_service;
    bMonitor* m_context = nullptr;
    testing::TraceCapture m_capture;
};

TEST_F(ReplyReadingServiceTest, HeadersTicksAndHistoryReadIntoRecords) {
    char securities[2][32] = {"ACME Stock", "NONE Stock"};
    const int headers = kqo_getheaderx(m_context, 0, 0, 2, securities[0]);
    ASSERT_GT(headers, 0);
    const Bytes header = NextOfKind(38);
    ASSERT_FALSE(header.empty());
    EXPECT_EQ(HostInt(header.data(), 0), headers);
    EXPECT_EQ(HostInt(header.data(), 12), 2);
    EXPECT_STREQ(reinterpret_cast<const char*>(header.data() + 16 + 264), "ACME INDUSTRIES");

    ASSERT_GT(kqo_tickmntrx(m_context, 1, securities[0], 0), 0);
    const Bytes confirmation = NextOfKind(2);
    ASSERT_FALSE(confirmation.empty());
    EXPECT_EQ(HostInt(confirmation.data(), 12), 1);
    const std::int32_t monitorId = HostInt(confirmation.data(), 16);
    const Bytes ticks = NextOfKind(4);
    ASSERT_FALSE(ticks.empty());
    EXPECT_EQ(HostInt(ticks.data(), 0), kLibraryRequestId);
    ASSERT_GT(HostInt(ticks.data(), 12), 0);
    EXPECT_EQ(HostInt(ticks.data(), 16), monitorId);

    // The daily history as a chart asks it (key type 730, currency type 1), for the last price:
    // the service serves only the price and volume fields, so any other id comes back empty.
    const int keys[] = {730};
    const int currencies[] = {1};
    const int fields[] = {1};
    const int history = kqo_fullgethistory(m_context, 1, securities[0], keys, currencies,
                                           "20250101", "20251231", 1, fields, 1, 100);
    ASSERT_GT(history, 0);
    const Bytes points = NextOfKind(61);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(HostInt(points.data(), 0), history);
    EXPECT_EQ(HostInt(points.data(), 8), 0);
    EXPECT_EQ(HostInt(points.data(), 16), 1);
    EXPECT_EQ(HostInt(points.data(), 20), 1);
    const std::int32_t pointCount = HostInt(points.data(), 28);
    EXPECT_GT(pointCount, 0);
    EXPECT_LE(pointCount, 100);
    EXPECT_EQ(HostInt(points.data(), 12), 3 + pointCount + 2);
    EXPECT_EQ(HostInt(points.data(), 24), 0);
    // The security's pointer word holds the record offset of its first point, right after it:
    // a date in the range and a price.
    EXPECT_EQ(HostInt(points.data(), 32), 36);
    ASSERT_GE(points.size(), static_cast<std::size_t>(36 + 16 * pointCount));
    const std::int32_t date = HostInt(points.data(), 36);
    EXPECT_GE(date, 20250101);
    EXPECT_LE(date, 20251231);
    EXPECT_GT(HostDouble(points.data(), 44), 0.0);
}

}  // namespace
}  // namespace kqoapi
