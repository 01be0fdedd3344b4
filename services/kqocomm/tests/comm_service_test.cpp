/*
 * Runs a whole service on a loopback port and talks to it as a client would. A test starts the
 * service through the fixture, connects a RawClient, usually with Greet, which returns the grant,
 * then sends requests and checks the replies by bytes or offsets. Compact replies start with 24
 * bytes: type, length, request id, flags, status and service code; the body follows. Some tests
 * set m_steadyMs by hand to make ticks due. Requests of one client are answered in order, so a
 * later answer shows that earlier requests have been dealt with.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <random>
#include <set>
#include <thread>

#include "platform/base/process/current_process.h"
#include "platform/base/testing/eventually.h"
#include "services/kqocomm/codec/requests.h"
#include "services/kqocomm/codec/wire_writer.h"
#include "services/kqocomm/server/comm_service.h"
#include "services/kqocomm/tests/costly_requests.h"
#include "services/kqocomm/tests/hex_bytes.h"
#include "services/kqocomm/tests/raw_client.h"
#include "services/kqocomm/tests/service_fixture.h"
#include "services/market/generated_market.h"
#include "services/market/scripted_market.h"

namespace kqocomm {
namespace {

using market::GeneratedMarket;
using market::GeneratedMarketOptions;
using market::MarketScript;
using market::ParseMarketScript;
using market::ScriptedMarket;
using test::AppendDateSlots;
using test::AppendText;
using test::AppendWord;
using test::HeavyHistory;
using test::Hex;
using test::kNow;
using test::ManyHeaders;
using test::MonitorBody;
using test::RawClient;
using test::ToHex;

using ServiceTest = test::ServiceTest;
using ReplayService = ServiceTest;
using GeneratedService = ServiceTest;

TEST_F(ServiceTest, HandshakeGrantsVersionOneSeventeen) {
    StartService();
    RawClient client;
    const std::vector<uint8_t> grant = Greet(client);
    std::vector<uint8_t> expected = Hex(R"(
        00 00 03 b8 00 00 00 64 00 00 00 00 00 00 00 00
        7f 00 00 01 00 00 00 00 00 00 00 00 7f 00 00 01
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00 ff ff ff ff 56 65 72 73 69 6f 6e 20
        31 2e 31 37 2e 30 2e 30 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00)");
    // Ports and process id differ between runs, so the expected bytes hold zeros there and are
    // patched: client port at 20, service port at 32.
    PutU32At(expected, 20, client.LocalPort());
    PutU32At(expected, 32, m_service->Port());
    // Body word 92: the service's own process id.
    PutU32At(expected, 92, static_cast<uint32_t>(platform::CurrentProcessId()));
    EXPECT_EQ(ToHex(grant), ToHex(expected));
    // A client that handshakes again is granted again.
    ASSERT_TRUE(client.Send(RawClient::Hello(m_service->Port(), client.LocalPort())));
    EXPECT_EQ(ToHex(client.Receive()), ToHex(expected));
}

TEST_F(ServiceTest, AnswersHeaderMonitorAndTicksWithGoldenBytes) {
    StartService();
    RawClient client;
    Greet(client);
    std::vector<uint8_t> headerBody = Hex("00 00 00 01 00 00 00 00 00 00 00 01");
    AppendText(headerBody, "ACME Stock");
    ASSERT_TRUE(client.Send(RawClient::Request(38, 1, headerBody)));
    // 284 bytes: a 24-byte header, a count of 1 and one 256-byte record. Prices here are IEEE
    // floats, so 11.25 reads 41 34 00 00.
    EXPECT_EQ(ToHex(client.Receive()), ToHex(Hex(R"(
        00 00 03 c2 00 00 01 1c 00 00 00 01 00 00 01 00
        00 00 00 00 00 00 00 26 00 00 00 01 00 00 00 00
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        3f 80 00 00 00 00 00 00 41 43 4d 45 20 49 4e 44
        55 53 54 52 49 45 53 00 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00 41 20 00 00 41 40 00 00
        41 18 00 00 41 34 00 00 40 00 00 00 41 30 00 00
        41 38 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 a8 c0 00 00 a8 c0 00 01 e2 40
        00 00 a8 c0 00 00 00 00 41 28 00 00 40 00 00 00
        00 00 00 00 40 00 00 00 00 00 00 00 40 00 00 00
        00 00 00 00 00 00 01 2c 00 00 01 90 41 20 00 00
        41 40 00 00 41 18 00 00 41 34 00 00 41 30 00 00
        41 38 00 00 00 00 00 00 00 00 00 00 00 01 e2 40
        00 00 00 64 00 00 01 2c 00 00 01 90 01 35 02 4c
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00
        00 00 00 00 00 00 00 00 01 35 02 4c)")));

    ASSERT_TRUE(client.Send(RawClient::Request(50, 2, MonitorBody("ACME Stock"))));
    EXPECT_EQ(ToHex(client.Receive()), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 30 00 00 00 02 00 00 01 00
        00 00 00 00 00 00 00 32 00 00 00 01 00 00 00 01
        00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00)")));
    // Ticks arrive unasked, with c0000000 in place of a request id. Three 20-byte records and the
    // header make 84 = 0x54. The price 11.25 is now an IBM float, 41 b4 00 00, and the trade of
    // 100 brings its own volume tick: 123456 in the header record becomes 123556 = 0x1e2a4.
    EXPECT_EQ(ToHex(client.Receive()), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 54 c0 00 00 00 00 00 01 00
        00 00 00 00 00 00 00 04 00 00 00 01 41 b4 00 00
        00 00 00 64 00 00 01 00 00 00 a8 c0 00 00 00 01
        00 00 00 00 00 01 e2 a4 00 00 07 00 00 00 a8 c0
        00 00 00 01 41 b0 00 00 00 00 01 2c 00 00 02 00
        00 00 a8 c1)")));
    // The hello counts as a message: hello, header request, monitor request.
    EXPECT_EQ(m_service->Log().Entries().size(), 3u);
}

TEST_F(ServiceTest, AnswersDailyHistoryWithGoldenBytes) {
    StartService();
    RawClient client;
    Greet(client);
    // One security and at most 300 points stand in the first two words. After the date slots and
    // the name come the key type, a further word, and the five field ids behind their count.
    std::vector<uint8_t> body = Hex("00 00 00 01 00 00 01 2c 00 00 00 03 00 00 00 01");
    AppendDateSlots(body, "20251201", "20251212");
    AppendText(body, "ACME Stock");
    for (uint32_t word : {730u, 1u, 5u, 1366u, 1367u, 1368u, 1u, 1369u}) AppendWord(body, word);
    ASSERT_TRUE(client.Send(RawClient::Request(61, 3, body)));
    // Two days times five fields give 10 points. Length 0xbc = 188 is 24 for the header, 24 for
    // lead words and status, 5 counts of 4, 10 dates of 4 and 10 doubles of 8. Values run field by
    // field, so the first two doubles are the first field's 10 and 10.5 for 20251210 and 20251211.
    EXPECT_EQ(ToHex(client.Receive()), ToHex(Hex(R"(
        00 00 03 c2 00 00 00 bc 00 00 00 03 00 00 01 00
        00 00 00 00 00 00 00 3d 00 00 00 0a 00 00 00 00
        00 00 00 01 00 00 00 05 00 00 00 00 00 00 00 00
        00 00 00 02 00 00 00 02 00 00 00 02 00 00 00 02
        00 00 00 02 01 35 02 4a 01 35 02 4b 01 35 02 4a
        01 35 02 4b 01 35 02 4a 01 35 02 4b 01 35 02 4a
        01 35 02 4b 01 35 02 4a 01 35 02 4b 40 24 00 00
        00 00 00 00 40 25 00 00 00 00 00 00 40 26 00 00
        00 00 00 00 40 28 00 00 00 00 00 00 40 22 00 00
        00 00 00 00 40 24 00 00 00 00 00 00 40 25 00 00
        00 00 00 00 40 27 00 00 00 00 00 00 40 8f 40 00
        00 00 00 00 40 9f 40 00 00 00 00 00)")));
}

TEST_F(ServiceTest, AnswersIntradayBarsWithGoldenBytes) {
    StartService();
    RawClient client;
    Greet(client);
    std::vector<uint8_t> body;
    // The second word holds the flags, the fourth the key type, then come start, end and the bar
    // length in minutes. Start and end are an hour apart.
    for (uint32_t word : {0u, 18u, 1u, 730u, 1765540800u, 1765544400u, 5u, 1u})
        AppendWord(body, word);
    ASSERT_TRUE(client.Send(RawClient::Request(30, 4, body, "ACME Stock")));
    const std::vector<uint8_t> reply = client.Receive();
    ASSERT_GE(reply.size(), 24u + 284u);
    EXPECT_EQ(ToHex(std::vector<uint8_t>(reply.begin(), reply.begin() + 36)), ToHex(Hex(R"(
        00 00 03 c2 00 00 01 94 00 00 00 04 00 00 01 00
        00 00 00 00 00 00 00 1e 00 00 00 0c 00 00 00 00
        00 00 00 00)")));
    // The 272 bytes between the two checks are not compared. Two bars of 48 bytes follow, the
    // first at 0x693c03c0 and the second 300 seconds later; the other five-minute steps of the
    // hour yield no bar.
    EXPECT_EQ(ToHex(std::vector<uint8_t>(reply.begin() + 24 + 284, reply.end())), ToHex(Hex(R"(
        00 00 00 43 69 3c 03 c0 00 00 00 2d 41 20 00 00
        00 00 00 09 41 30 00 00 00 00 00 0a 41 18 00 00
        00 00 00 0e 41 2c 00 00 00 00 00 07 00 00 01 2c
        00 00 00 43 69 3c 04 ec 00 00 00 2d 41 2c 00 00
        00 00 00 09 41 2c 00 00 00 00 00 0a 41 28 00 00
        00 00 00 0e 41 28 00 00 00 00 00 07 00 00 00 32)")));
}

TEST_F(ServiceTest, ServesSeveralClientsWithTheirOwnMonitors) {
    StartService();
    RawClient first;
    RawClient second;
    Greet(first);
    Greet(second);
    ASSERT_TRUE(first.Send(RawClient::Request(50, 7, MonitorBody("ACME Stock"))));
    ASSERT_TRUE(
        second.Send(RawClient::Request(2, 9, Hex("00 00 00 01 41 43 4d 45 20 53 74 6f 63 6b 00"))));
    // The second client's code 2 carries just a count and the name, without the last word that
    // code 50 takes.
    const std::vector<uint8_t> firstReply = first.Receive();
    const std::vector<uint8_t> secondReply = second.Receive();
    ASSERT_EQ(firstReply.size(), 48u);
    ASSERT_EQ(secondReply.size(), 48u);
    EXPECT_EQ(GetI32(secondReply.data() + 8), 9);
    EXPECT_EQ(GetI32(secondReply.data() + 20), 2);  // answered under the code asked
    const int32_t firstId = GetI32(firstReply.data() + 28);
    const int32_t secondId = GetI32(secondReply.data() + 28);
    // The two ids differ although each is its client's first monitor, so ids are not counted per
    // client.
    EXPECT_NE(firstId, secondId);
    EXPECT_GT(firstId, 0);
    // Each gets the replay under its own monitor id.
    EXPECT_EQ(GetI32(first.Receive().data() + 24), firstId);
    EXPECT_EQ(GetI32(second.Receive().data() + 24), secondId);
}

TEST_F(ServiceTest, UnknownSecuritiesAndRequests) {
    StartService();
    RawClient client;
    Greet(client);
    std::vector<uint8_t> headerBody = Hex("00 00 00 01 00 00 00 00 00 00 00 01");
    AppendText(headerBody, "NOPE Stock");
    ASSERT_TRUE(client.Send(RawClient::Request(38, 1, headerBody)));
    const std::vector<uint8_t> header = client.Receive();
    ASSERT_EQ(header.size(), 24u + 4u + 256u);
    // A header request can name several securities, so an unknown one is marked in its own record
    // while the reply keeps its usual form.
    EXPECT_EQ(GetI32(header.data() + 28), kResultUnknownSecurity);

    std::vector<uint8_t> series;
    for (uint32_t word : {0u, 18u, 1u, 730u, 1765540800u, 1765544400u, 5u, 1u})
        AppendWord(series, word);
    ASSERT_TRUE(client.Send(RawClient::Request(30, 2, series, "NOPE Stock")));
    // A series has one security, so the failure sits in the header's status, ffffffe0 = -32, and
    // no body follows.
    EXPECT_EQ(
        ToHex(client.Receive()),
        ToHex(Hex("00 00 03 c2 00 00 00 18 00 00 00 02 00 00 01 00 ff ff ff e0 00 00 00 1e")));
    // A range without bars is a no-data answer.
    PutU32At(series, 16, 1765000000);
    // Offsets 16 and 20 are the fifth and sixth words, start and end, here ten minutes apart.
    PutU32At(series, 20, 1765000600);
    ASSERT_TRUE(client.Send(RawClient::Request(30, 3, series, "ACME Stock")));
    EXPECT_EQ(GetI32(client.Receive().data() + 16), kStatusNoData);

    // A service code it does not serve is refused with type 953, code -1.
    ASSERT_TRUE(client.Send(RawClient::Request(99, 4, Hex("00 00 00 00"))));
    EXPECT_EQ(
        ToHex(client.Receive()),
        ToHex(Hex("00 00 03 b9 00 00 00 18 00 00 00 04 00 00 01 00 00 00 00 00 ff ff ff ff")));
}

TEST_F(ServiceTest, StoppedMonitorsGetNoMoreTicks) {
    StartService();
    RawClient client;
    Greet(client);
    ASSERT_TRUE(client.Send(RawClient::Request(50, 1, MonitorBody("ACME Stock"))));
    // Reads the monitor reply and then the ticks that were due at once, so they cannot be mistaken
    // for ticks sent after the stop.
    client.Receive();
    client.Receive();
    std::vector<uint8_t> stop;
    // A count of 1 and the id 1, which the first monitor of this service got.
    AppendWord(stop, 1);
    AppendWord(stop, 1);
    ASSERT_TRUE(client.Send(RawClient::Request(5, 2, stop)));
    // Code 6 is logged but, like the stop, not answered.
    ASSERT_TRUE(client.Send(RawClient::Request(6, 3, {})));
    // The next answer is the refusal of this probe: nothing came in between.
    ASSERT_TRUE(client.Send(RawClient::Request(99, 4, {})));
    EXPECT_EQ(GetI32(client.Receive().data()), 953);
    const auto log = m_service->Log().Entries();
    // Hello, monitor, stop, code 6 and the probe; the stop is therefore at index 2, with its body
    // logged unchanged.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[2].serviceCode, 5);
    EXPECT_EQ(log[2].body, stop);
}

TEST_F(ServiceTest, RefusesMonitorsBeyondTheLimitOfAClient) {
    StartService();
    RawClient client;
    Greet(client);
    // An unknown security still takes up a monitor but has no ticks, so the replies come without
    // ticks between them. Ten names, the most one request may hold, reach the limit after 10000
    // requests, at 100000 monitors.
    std::vector<uint8_t> tenTimes;
    AppendWord(tenTimes, 10);
    for (int i = 0; i < 10; ++i) AppendText(tenTimes, "NOPE Stock");
    std::vector<uint8_t> batch;
    for (int i = 1; i <= 10001; ++i) {
        const auto request = RawClient::Request(2, i, tenTimes);
        batch.insert(batch.end(), request.begin(), request.end());
    }
    ASSERT_TRUE(client.Send(batch));
    // 24 bytes of header, a count and ten entries of 20 bytes.
    for (int i = 1; i <= 10000; ++i) ASSERT_EQ(client.Receive().size(), 24u + 4u + 200u) << i;
    const std::vector<uint8_t> refusal = client.Receive();
    ASSERT_EQ(refusal.size(), 24u);
    // The request past the limit is refused whole with type 953, under its own id.
    EXPECT_EQ(GetI32(refusal.data()), 953);
    EXPECT_EQ(GetI32(refusal.data() + 8), 10001);
}

// A client that sends requests and reads nothing holds its requests in the
// socket once enough replies are queued for it, instead of having every reply
// queued in the service's memory; when it reads again, all are answered.
TEST_F(ServiceTest, StopsReadingAClientThatDoesNotReadItsReplies) {
    StartService();
    RawClient client;
    Greet(client);
    std::vector<uint8_t> tenTimes = Hex("00 00 00 01 00 00 00 00 00 00 00 0a");
    for (int i = 0; i < 10; ++i) AppendText(tenTimes, "ACME Stock");
    constexpr int kRequests = 5000;  // 2588 bytes of reply each, 13 MB in all
    std::vector<uint8_t> batch;
    for (int i = 1; i <= kRequests; ++i) {
        const auto request = RawClient::Request(38, i, tenTimes);
        batch.insert(batch.end(), request.begin(), request.end());
    }
    ASSERT_TRUE(client.Send(batch));
    // The service reads until the replies it holds pass its bound, then waits.
    size_t handled = 0;
    // A log that has not grown for 100 ms is taken as the sign that the service has stopped
    // reading. The loop gives up after 200 waits, about 20 seconds.
    for (int wait = 0; wait < 200; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const size_t now = m_service->Log().Entries().size();
        if (now == handled) break;
        handled = now;
    }
    EXPECT_LT(handled, size_t{kRequests});
    // Reading makes room again, so the held requests must be answered too, in order and without a
    // gap.
    for (int i = 1; i <= kRequests; ++i) {
        const std::vector<uint8_t> reply = client.Receive();
        ASSERT_EQ(reply.size(), 2588u) << i;
        ASSERT_EQ(GetI32(reply.data() + 8), i);
    }
}

TEST_F(ServiceTest, FullHeadersWhenCompactIsOff) {
    ServiceConfig config;
    config.compactHeaders = false;
    StartService(config);
    RawClient client;
    Greet(client);
    ASSERT_TRUE(client.Send(RawClient::Request(50, 5, MonitorBody("ACME Stock"))));
    const std::vector<uint8_t> reply = client.Receive();
    // The full header takes 88 bytes instead of 24; the flag word at 12 is 0 and the service code
    // moves from 20 to 52.
    ASSERT_EQ(reply.size(), 88u + 24u);
    EXPECT_EQ(GetU32(reply.data() + 12), 0u);
    EXPECT_EQ(GetI32(reply.data() + 52), 50);
    EXPECT_EQ(GetI32(reply.data() + 88), 1);
}

// Clients older than 1.7.7.0 send and get full headers only.
TEST_F(ServiceTest, OldClientsGetFullHeaders) {
    StartService();
    RawClient client;
    ASSERT_TRUE(client.Connect(m_service->Port()));
    ASSERT_TRUE(
        client.Send(RawClient::Hello(m_service->Port(), client.LocalPort(), "Version 1.7.6.255")));
    ASSERT_EQ(client.ReceiveGrant().size(), 100u);
    // Built by hand with a full header: type, length, id 6 and flag 0, zeros up to the code at 52
    // and again up to the body at 88. The length is filled in last, when the size is known.
    std::vector<uint8_t> request;
    for (uint32_t word : {950u, 0u, 6u, 0u}) AppendWord(request, word);
    request.resize(52, 0);
    AppendWord(request, 50);
    request.resize(88, 0);
    AppendWord(request, 1);
    AppendText(request, "ACME Stock");
    AppendWord(request, 1);  // no trailer: identity[0] is 0
    PutU32At(request, 4, static_cast<uint32_t>(request.size()));
    ASSERT_TRUE(client.Send(request));
    const std::vector<uint8_t> reply = client.Receive();
    ASSERT_EQ(reply.size(), 88u + 24u);
    EXPECT_EQ(GetI32(reply.data() + 8), 6);
    EXPECT_EQ(GetU32(reply.data() + 12), 0u);
    EXPECT_EQ(GetI32(reply.data() + 52), 50);
}

TEST_F(ServiceTest, IdentityGrantWhenConfigured) {
    ServiceConfig config;
    config.identityGrant = true;
    StartService(config);
    RawClient client;
    const std::vector<uint8_t> grant = Greet(client);
    ASSERT_EQ(grant.size(), 108u);
    EXPECT_EQ(GetI32(grant.data() + 52), 17);
}

TEST_F(ServiceTest, ClosesClientsThatBreakTheProtocol) {
    StartService();
    RawClient silent;
    ASSERT_TRUE(silent.Connect(m_service->Port()));
    ASSERT_TRUE(silent.Send(RawClient::Request(38, 1, {})));  // no hello first
    EXPECT_TRUE(silent.Closed());

    RawClient garbled;
    Greet(garbled);
    // Just 12 bytes are sent, so the connection must close on the length itself instead of waiting
    // for more. 16 is less than even the 24 bytes of a compact header.
    ASSERT_TRUE(garbled.Send(Hex("00 00 03 b6 00 00 00 10 00 00 00 00")));  // length 16
    EXPECT_TRUE(garbled.Closed());

    RawClient leaving;
    Greet(leaving);
    // Type 953 from a client ends its connection; the same type from the service refuses a single
    // request.
    ASSERT_TRUE(leaving.Send(RawClient::Admin(953, 0)));
    EXPECT_TRUE(leaving.Closed());

    RawClient modern;
    Greet(modern);
    // The other message format is passed over by its own length, 0x0c = 12, so the next message is
    // found where it starts.
    ASSERT_TRUE(modern.Send(Hex("01 02 00 00 00 00 00 0c 00 00 00 00")));  // second format
    ASSERT_TRUE(modern.Send(RawClient::Request(99, 4, {})));
    EXPECT_EQ(GetI32(modern.Receive().data()), 953);  // still connected, refusal of the probe

    // The service itself carries on.
    RawClient next;
    EXPECT_EQ(Greet(next).size(), 100u);
}

TEST_F(ServiceTest, ExitMessageStopsTheService) {
    StartService();
    RawClient client;
    Greet(client);
    ASSERT_TRUE(client.Send(RawClient::Admin(990, 10)));
    // Returns once the thread has ended by itself: nothing here asks the service to stop except
    // the exit message, and the test would hang if that were ignored.
    m_thread.join();
    EXPECT_TRUE(m_service->ExitedByRequest());
    EXPECT_TRUE(client.Closed());
    m_service.reset();
}

// Everything a client sent before it hung up is handled, though it read none
// of the replies: its closing then resets the connection, which the service
// may learn from a failed write before it has read the rest. The exit message
// it sent last stops the service, and every request before it is logged.
TEST_F(ServiceTest, EverythingAClientSentBeforeItHungUpIsHandled) {
    const struct {
        const char* what;
        std::vector<uint8_t> requests;
        size_t count;
    } cases[] = {
        {"nothing", {}, 0},
        // Replied to after the client has gone.
        {"a reply long to build", HeavyHistory(1), 1},
        // More replies than are ever queued for it, so some of the requests
        // wait unserved; few enough bytes that all reach the service's socket
        // at once (what still waits in the client's own is lost at its close).
        {"more than it is served", ManyHeaders(200), 200},
    };
    for (const auto& leaving : cases) {
        SCOPED_TRACE(leaving.what);
        StartService(
            {}, std::make_unique<market::GeneratedMarket>(market::GeneratedMarketOptions{5, 1.0}));
        {
            RawClient client;
            // The client must read nothing, not even the grant, so hello, requests and exit go out
            // in one send.
            ASSERT_TRUE(client.Connect(m_service->Port()));
            std::vector<uint8_t> all = RawClient::Hello(m_service->Port(), client.LocalPort());
            all.insert(all.end(), leaving.requests.begin(), leaving.requests.end());
            const std::vector<uint8_t> exit = RawClient::Admin(990, 10);
            all.insert(all.end(), exit.begin(), exit.end());
            ASSERT_TRUE(client.Send(all));
        }
        // The client is gone with the block above. Once the port takes no new connection, the exit
        // message, sent last, has been handled.
        EXPECT_TRUE(platform::testing::Eventually([&] {
            return !platform::TcpSocket::ConnectLoopback(m_service->Port(), 500).IsValid();
        }));
        StopService();
        // Plus 2 for the hello before the requests and the exit after them.
        EXPECT_EQ(m_service->Log().Entries().size(), leaving.count + 2);
    }
}

// A replayed tick waits for its delay after the monitor starts; every
// message is written to the request log file.
TEST_F(ReplayService, DelayedTicksFollowTheClockAndRequestsAreLogged) {
    MarketScript script;
    std::string error;
    ASSERT_TRUE(
        ParseMarketScript("security|ACME Stock|ACME\n"
                          "tick|ACME Stock|0|trade|10|100|36000\n"
                          "tick|ACME Stock|500|trade|10.5|200|36001\n",
                          &script, &error));
    ServiceConfig config;
    // A random name keeps runs at the same time from sharing a file.
    config.requestLogFile = (std::filesystem::temp_directory_path() /
                             ("kqocomm_log_" + std::to_string(std::random_device{}()) + ".txt"))
                                .string();
    std::filesystem::remove(config.requestLogFile);
    m_steadyMs = 0;
    StartService(config, std::make_unique<ScriptedMarket>(script));
    RawClient client;
    Greet(client);
    ASSERT_TRUE(client.Send(RawClient::Request(50, 1, MonitorBody("ACME Stock"))));
    client.Receive();
    EXPECT_EQ(client.Receive().size(), 24u + 20u);  // only the first tick is due
    // The clock still stands at 0, and the second tick is due at 500.
    EXPECT_TRUE(client.Receive(100).empty());
    m_steadyMs = 500;
    const std::vector<uint8_t> late = client.Receive();
    ASSERT_EQ(late.size(), 24u + 20u);
    EXPECT_EQ(GetI32(late.data() + 24 + 16), 36001);
    // Stopping first means the file is read when no more is written to it.
    StopService();

    std::ifstream log(config.requestLogFile);
    std::string first;
    std::string second;
    std::getline(log, first);
    std::getline(log, second);
    // The first line is the hello, type 951; the monitor request comes second.
    EXPECT_EQ(first.rfind("client=1 type=951 code=-1", 0), 0u) << first;
    EXPECT_NE(second.find("type=950 code=50 id=1"), std::string::npos) << second;
    std::filesystem::remove(config.requestLogFile);
}

// A delay too long for any clock to reach leaves its tick waiting for good
// instead of overflowing the due time.
TEST_F(ReplayService, TickBeyondEveryClockIsNeverDue) {
    // The second tick's delay is the int64 maximum, so adding any positive start time to it would
    // overflow.
    MarketScript script;
    std::string error;
    ASSERT_TRUE(
        ParseMarketScript("security|ACME Stock|ACME\n"
                          "tick|ACME Stock|0|trade|10|100|36000\n"
                          "tick|ACME Stock|9223372036854775807|trade|11|1|36001\n",
                          &script, &error));
    StartService({}, std::make_unique<ScriptedMarket>(script));
    RawClient client;
    Greet(client);
    ASSERT_TRUE(client.Send(RawClient::Request(50, 1, MonitorBody("ACME Stock"))));
    client.Receive();
    EXPECT_EQ(client.Receive().size(), 24u + 20u);
    // One short of the maximum: a due time held at the maximum is still ahead, while one wrapped
    // below zero would be long past.
    m_steadyMs = std::numeric_limits<int64_t>::max() - 1;
    EXPECT_TRUE(client.Receive(100).empty());
}

// The generated market streams ticks to a monitor as its clock moves on.
TEST_F(GeneratedService, StreamsLiveTicksAtTheConfiguredRate) {
    m_steadyMs = 0;
    StartService({}, std::make_unique<GeneratedMarket>(GeneratedMarketOptions{5, 20.0}));
    RawClient client;
    ASSERT_EQ(Greet(client).size(), 100u);
    ASSERT_TRUE(client.Send(RawClient::Request(50, 1, MonitorBody("ACME Stock"))));
    const std::vector<uint8_t> monitor = client.Receive();
    ASSERT_EQ(monitor.size(), 48u);
    const int32_t id = GetI32(monitor.data() + 28);
    // The clock jumps once, from 0 to 1000, so at 20 events a second they fall due together, and
    // the one message read below must hold them.
    m_steadyMs = 1000;
    const std::vector<uint8_t> ticks = client.Receive();
    StopService();
    ASSERT_GT(ticks.size(), 24u);
    EXPECT_EQ(GetI32(ticks.data() + 20), kCodeTicks);
    // A message holds whole records; byte 14 of a record is its tick type.
    EXPECT_EQ((ticks.size() - 24) % kTickRecordSize, 0u);
    size_t records = 0;
    for (size_t at = 24; at < ticks.size(); at += kTickRecordSize, ++records) {
        EXPECT_EQ(GetI32(ticks.data() + at), id);
        EXPECT_TRUE(std::set<int>({1, 2, 3, 7}).count(ticks[at + 14])) << int(ticks[at + 14]);
    }
    EXPECT_GE(records, 20u);  // twenty events in the second, trades bring a volume tick
}

// A client that stops reading costs the service a bounded queue, not its memory.
TEST_F(GeneratedService, StopsTicksToAClientThatDoesNotRead) {
    ServiceConfig config;
    // 0 means no pace: ticks come as fast as the service can make them, on the real clock, and
    // soon pass the 64 KiB backlog.
    config.ticksPerSecond = 0;
    config.tickBacklogBytes = 64 * 1024;
    StartService(config, std::make_unique<GeneratedMarket>(GeneratedMarketOptions{5, 0}),
                 ServiceClock::System());
    RawClient client;
    // The grant is left unread on purpose, so it must be the first message found after ticks were
    // dropped.
    ASSERT_TRUE(client.Connect(m_service->Port()));
    ASSERT_TRUE(client.Send(RawClient::Hello(m_service->Port(), client.LocalPort())));
    std::vector<uint8_t> tenTimes;
    AppendWord(tenTimes, 10);
    for (int i = 0; i < 10; ++i) AppendText(tenTimes, "ACME Stock");
    // Two requests of ten give twenty monitors of the same security, which multiplies the bytes
    // queued for each event.
    ASSERT_TRUE(client.Send(RawClient::Request(2, 1, tenTimes)));
    ASSERT_TRUE(client.Send(RawClient::Request(2, 2, tenTimes)));
    EXPECT_TRUE(platform::testing::Eventually([&] { return m_service->DroppedTicks() > 0; },
                                              std::chrono::seconds(30)));
    // Reading again still finds whole messages: the grant first.
    EXPECT_EQ(client.ReceiveGrant().size(), 100u);
}

// Whatever range is asked, a reply never exceeds the largest message clients take.
TEST_F(GeneratedService, LongRangesAreCutToTheLargestMessage) {
    m_steadyMs = 0;
    StartService({}, std::make_unique<GeneratedMarket>(GeneratedMarketOptions{5, 1.0}));
    RawClient client;
    Greet(client);

    // Eight securities, five fields and some 35 years of days make the answer long; the second
    // word, the point limit, is 0 here.
    std::vector<uint8_t> history = Hex("00 00 00 08 00 00 00 00 00 00 00 03 00 00 00 01");
    AppendDateSlots(history, "19900101", "20251212");
    const char* securities[] = {"ACME Stock", "BOLT Stock", "CRNX Stock", "DLTA Stock",
                                "EMBR Stock", "FJRD Stock", "GLNT Stock", "PMX Index"};
    for (const char* security : securities) AppendText(history, security);
    // Two words for each of the eight securities; a request for one security carries 730 and 1 in
    // their place.
    for (int i = 0; i < 16; ++i) AppendWord(history, 1);
    AppendWord(history, 5);
    for (uint32_t field : {1366u, 1367u, 1368u, 1u, 1369u}) AppendWord(history, field);
    ASSERT_TRUE(client.Send(RawClient::Request(61, 1, history)));
    const std::vector<uint8_t> daily = client.Receive(60000);
    // Shows that the reply really is a long one, so that the upper bound below means something.
    ASSERT_GT(daily.size(), 1000000u);
    // The reply has a compact header of 24 bytes; 64 more make the full header's 88, so it must
    // fit in that form too.
    EXPECT_LE(daily.size() + 64, size_t{kMaxMessageLength});

    std::vector<uint8_t> series;
    for (uint32_t word : {0u, 18u, 1u, 730u, 0u, uint32_t(kNow), 1u, 1u}) AppendWord(series, word);
    ASSERT_TRUE(client.Send(RawClient::Request(30, 2, series, "ACME Stock")));
    const std::vector<uint8_t> intraday = client.Receive(60000);
    ASSERT_GT(intraday.size(), 1000000u);
    EXPECT_LE(intraday.size() + 64, size_t{kMaxMessageLength});
}

}  // namespace
}  // namespace kqocomm
