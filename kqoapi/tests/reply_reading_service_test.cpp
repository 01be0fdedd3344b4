#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/reply_exports.h"
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/monitor.h"
#include "kqoapi/monitor/msg_header.h"
#include "kqoapi/monitor/wire_words.h"
#include "kqoapi/reply/tick_features.h"
#include "kqoapi/tests/reply_bytes.h"
#include "kqoapi/tests/stand_in_service.h"

namespace kqoapi {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::HostDouble;
using testing::HostInt;

// Replies of the stand-in service, sized and read the way an application reads them.
class ReplyReadingServiceTest : public testing::StandInServiceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrepareFolder("kqoapi_reply_reading_test_"));
        GetTickFeatures() = TickFeatures{};
        WriteConfig("ticks_per_second = 20\n");
        StartService(true);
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
