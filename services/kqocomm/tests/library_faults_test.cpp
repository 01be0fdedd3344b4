#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "kqoapi/api/request_exports.h"
#include "services/kqocomm/tests/library_client.h"

namespace kqocomm {
namespace {

using test::LibraryClientTest;
using test::ReplyRecord;

constexpr char kAcme[32] = "ACME Stock";
// What kqo_getsocket says of a context without a live peer.
constexpr int kNoLivePeer = -1945;

int AskHeader(kqoapi::bMonitor* context) {
    return kqo_getheaderx(context, 0, 0, 1, kAcme);
}

// A connection dropped in the middle of a message, or sent a frame no client can take, reads
// as a receive error with the peer dropped; a new connect is served as before (the fault
// happens once).
TEST_F(LibraryClientTest, DropAndMalformedEndTheConnectionAndANewOneWorks) {
    for (const FaultKind kind : {FaultKind::Drop, FaultKind::Malformed}) {
        SCOPED_TRACE(kind == FaultKind::Drop ? "drop" : "malformed");
        ServiceConfig config;
        config.fault.kind = kind;
        config.fault.afterMessages = 1;
        ASSERT_NO_FATAL_FAILURE(StartService(config));
        ASSERT_NO_FATAL_FAILURE(Connect());
        EXPECT_EQ(Answer(AskHeader(m_context)).kind, 38);
        EXPECT_EQ(Next().kind, -1930);
        EXPECT_EQ(kqo_getsocket(m_context), kNoLivePeer);
        kqo_disconnect(m_context);
        ASSERT_NO_FATAL_FAILURE(Connect());
        EXPECT_EQ(Answer(AskHeader(m_context)).kind, 38);
        kqo_disconnect(m_context);
        m_context = nullptr;
        StopService();
    }
}

// A stalled service answers nothing until the stall is over, then everything, on the same
// connection.
TEST_F(LibraryClientTest, StallDelaysThenResumes) {
    ServiceConfig config;
    config.fault.kind = FaultKind::Stall;
    config.fault.stallMs = 3000;
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_EQ(Answer(AskHeader(m_context)).kind, 38);
    m_service->InjectFault(FaultKind::Stall, 3000).wait();
    const int asked = AskHeader(m_context);
    EXPECT_EQ(Next(300).kind, 0);
    m_steadyMs += 2999;
    EXPECT_EQ(Next(300).kind, 0);
    m_steadyMs += 1;
    const ReplyRecord record = Answer(asked);
    EXPECT_EQ(record.kind, 38);
    EXPECT_EQ(kqo_getsocket(m_context) >= 0, true);
}

// A client connected asynchronously sends its hello only when the service asks for it (984):
// the library shakes hands again and its requests are served.
TEST_F(LibraryClientTest, AskingForTheHelloCompletesAnAsynchronousConnect) {
    ServiceConfig config;
    config.helloWaitMs = 0;
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    m_context = kqo_connect_asynch(m_service->Port());
    ASSERT_NE(m_context, nullptr);
    EXPECT_EQ(Next().kind, -3);  // status -6: the handshake starts again
    EXPECT_EQ(Answer(AskHeader(m_context)).kind, 38);
    const auto log = m_service->Log().Entries();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front().type, 951);
}

// Notices and refusals reach the application as status records (kind 9); a text notice with a
// request id of its own brings back the client-information answer.
TEST_F(LibraryClientTest, NoticesArriveAsStatusRecords) {
    ASSERT_NO_FATAL_FAILURE(StartService());
    ASSERT_NO_FATAL_FAILURE(Connect());
    Notice admin;
    admin.code = kNoticeAdmin;
    admin.requestId = 77;
    m_service->SendNotice(admin).wait();
    ReplyRecord record = Next();
    ASSERT_EQ(record.kind, 9);
    EXPECT_EQ(record.RequestId(), 77);
    EXPECT_EQ(record.Status(), kNoticeAdmin);
    EXPECT_EQ(static_cast<uint32_t>(record.Word(16)), 0x7F000001u);  // the address word
    EXPECT_EQ(record.Word(20), m_service->Port());
    EXPECT_EQ(record.Text(24), "Admin Notification");
    ASSERT_TRUE(test::Eventually([&] {
        const auto log = m_service->Log().Entries();
        return std::any_of(log.begin(), log.end(), [](const LoggedRequest& entry) {
            return entry.serviceCode == 17 && entry.requestId == 77;
        });
    }));

    Notice hold;
    hold.type = kTypeCommNotice;
    hold.code = kNoticeUserOnHold;
    m_service->SendNotice(hold).wait();
    record = Next();
    ASSERT_EQ(record.kind, 9);
    EXPECT_EQ(record.Status(), kNoticeUserOnHold);
    EXPECT_EQ(record.Word(20), m_service->Port());

    Notice routing;
    routing.type = kTypeServerNotice;
    routing.code = kNoticeRoutingChange;
    m_service->SendNotice(routing).wait();
    record = Next();
    ASSERT_EQ(record.kind, 9);
    EXPECT_EQ(record.Status(), kNoticeRoutingChange);
    EXPECT_EQ(record.Count(), 1);
    EXPECT_EQ(record.Word(16 + 8), 1);  // one peer: the service, up
    EXPECT_EQ(record.Word(16 + 16), m_service->Port());
    EXPECT_EQ(record.Word(16 + 20), 1);

    Notice meter;
    meter.type = kTypeMeterControl;
    m_service->SendNotice(meter).wait();
    record = Next();
    ASSERT_EQ(record.kind, 9);
    EXPECT_EQ(record.Status(), -2168);
}

// Refusals by configuration: a refused service code, a code answered with no data, and every
// request answered as from a service that refused the connection.
TEST_F(LibraryClientTest, ConfiguredRefusals) {
    ServiceConfig config;
    config.refusedCodes = {38};
    config.noDataCodes = {1};
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    ASSERT_NO_FATAL_FAILURE(Connect());
    ReplyRecord record = Answer(AskHeader(m_context));
    EXPECT_EQ(record.kind, 9);
    EXPECT_EQ(record.Status(), -2001);
    record = Answer(kqo_getheader(m_context, 1, kAcme));
    EXPECT_EQ(record.kind, 1);
    EXPECT_EQ(record.Status(), -31);
    EXPECT_EQ(record.Count(), 0);
    kqo_disconnect(m_context);
    m_context = nullptr;
    StopService();

    config = {};
    config.refuseConnections = true;
    ASSERT_NO_FATAL_FAILURE(StartService(config));
    ASSERT_NO_FATAL_FAILURE(Connect());
    record = Answer(AskHeader(m_context));
    EXPECT_EQ(record.kind, 9);
    EXPECT_EQ(record.Status(), -2189);
    EXPECT_EQ(record.Count(), 1);
}

}  // namespace
}  // namespace kqocomm
