#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kqoapi/api/admin_exports.h"
#include "kqoapi/api/connect_exports.h"
#include "kqoapi/api/request_exports.h"
#include "kqoapi/monitor/framing.h"
#include "kqoapi/monitor/receive.h"
#include "kqoapi/monitor/send_request.h"
#include "kqoapi/tests/socket_fixture.h"
#include "kqoapi/tests/stand_in_service.h"

namespace kqoapi::testing {
namespace {

// The stand-in service on a free port of its own, logging every message it receives.
class RequestExportsServiceTest : public StandInServiceTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(PrepareFolder("kqoapi_request_service_test_"));
        SetNextRequestId(1);
        // The config has to name the log before the service starts, as Logged() reads what the
        // service writes there.
        WriteConfig("request_log = " + LogPath() + "\n");
        StartService(false);
    }

    // Whether the log holds a line with `text`, once it came.
    bool Logged(const std::string& text) {
        return Eventually([&] {
            // Opened anew on each attempt, so lines added since the last one are seen.
            std::ifstream in(LogPath());
            for (std::string line; std::getline(in, line);) {
                if (line.find(text) != line.npos) return true;
            }
            return false;
        });
    }
};

TEST_F(RequestExportsServiceTest, ServiceReceivesRequestsAndStopsOnItsExitMessage) {
    bMonitor* context = kqo_connect(m_port);
    ASSERT_NE(context, nullptr);
    char securities[2][32] = {"PMX Index", "ACME Stock"};
    const int ids[] = {11, 12};
    const int keys[] = {1, 1};
    const int fields[] = {21};
    EXPECT_EQ(kqo_getheaderx(context, 0, 0, 2, securities[0]), 1);
    EXPECT_EQ(kqo_tickmntrx(context, 1, securities[0], 9), 2);
    EXPECT_EQ(kqo_fullgethistory(context, 2, securities[0], keys, keys, "20260101", "20261231", 1,
                                 fields, 1, 100),
              3);
    EXPECT_EQ(kqo_stopmntr(context, 2, ids), 4);
    EXPECT_EQ(kqo_stopall(context), 5);
    EXPECT_EQ(kqo_echo_comm(context), 0);

    // Bodies end at the trailer: 12 + the texts; 4 + a text + 4; 80 + the texts + 2 x 2 key
    // and currency words + 2 field words.
    EXPECT_TRUE(Logged("type=950 code=38 id=1 body=33"));
    // No call here asks for this one: it is the version report that follows the first request,
    // under the fixed id 0x7FFFFFFF, so the counted ids go on at 2.
    EXPECT_TRUE(Logged("type=950 code=17 id=2147483647 body=80"));
    EXPECT_TRUE(Logged("type=950 code=50 id=2 body=18"));
    // 80 + (10 + 11) + 16 + 8 = 125.
    EXPECT_TRUE(Logged("type=950 code=61 id=3 body=125"));
    EXPECT_TRUE(Logged("type=950 code=5 id=4 body=12"));
    EXPECT_TRUE(Logged("type=950 code=6 id=5 body=0"));
    EXPECT_TRUE(Logged("type=955 code=10 id=0 body=0"));

    EXPECT_EQ(kqo_exit_comm(context), 0);
    EXPECT_EQ(m_service.WaitForExit(10000), 0);
    kqo_disconnect(context);
}

TEST_F(RequestExportsServiceTest, PlainAndExtendedTickMonitorsAreConfirmed) {
    bMonitor* context = kqo_connect(m_port);
    ASSERT_NE(context, nullptr);
    char security[32] = "ACME Stock";
    // The plain monitor and the extended one, the latter under its own code.
    EXPECT_EQ(kqo_tickmntrx(context, 1, security, 0), 1);
    EXPECT_EQ(kqo_tickmntrx(context, 1, security, 1), 2);
    std::vector<std::pair<std::int32_t, std::int32_t>> confirmed;  // code, request id
    Eventually([&] {
        const int peer = LivePeer(context);
        // Without a live peer nothing more can come, so polling ends and the comparison below
        // reports what is lacking.
        if (peer < 0) return true;
        std::int32_t code = 0;
        const long size = bMonitorPeekMessage(context, peer, &code, nullptr, nullptr);
        // No message is ready yet: read from the socket and look again on the next round.
        if (size <= 0) {
            bMonitorReceive(context, peer);
            return false;
        }
        std::vector<unsigned char> message(static_cast<std::size_t>(size));
        bMonitorTakeMessage(context, peer, message.data(), size);
        const MsgHeader header = LoadMsgHeader(message.data());
        // Other messages, taken out above so that the next peek moves on, are dropped.
        if (code == 2 || code == 50) confirmed.emplace_back(code, header.requestId);
        return confirmed.size() == 2;
    });
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{2, 1}, {50, 2}};
    EXPECT_EQ(confirmed, expected);
    // 4 bytes of count and "ACME Stock" with its NUL, 11 bytes.
    EXPECT_TRUE(Logged("type=950 code=2 id=1 body=15"));
    kqo_disconnect(context);
}

}  // namespace
}  // namespace kqoapi::testing
