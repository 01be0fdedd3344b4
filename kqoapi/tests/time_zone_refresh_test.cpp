#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "kqoapi/api/request_exports.h"
#include "kqoapi/api/time_zone_refresh.h"
#include "kqoapi/base/clock.h"
#include "kqoapi/tests/reply_reading_peer.h"

namespace kqoapi::testing {
namespace {

// 2026-01-01 00:00:00 UTC; the tests read local time as UTC.
constexpr std::int64_t kDay = 1767225600;

std::int64_t g_timeZoneRefreshNow = 0;

std::int64_t At(int hour, int minute, int second = 0) {
    return kDay + 3600 * hour + 60 * minute + second;
}

// A local connection that tracks its time zone, on a pinned clock in UTC.
class TimeZoneRefreshTest : public ReplyReadingTest {
protected:
    void SetUp() override {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        ReplyReadingTest::SetUp();
        ResetTimeZoneRefresh();
        SetNowFunction([] { return g_timeZoneRefreshNow; });
        // The first request of a connection is followed by the version report: out of the way.
        const char security[32] = "IBM Stock";
        ASSERT_EQ(kqo_getheaderx(m_context, 0, 0, 1, security), 1);
        NextRequest();
        NextWireMessage();
        m_context->timeZoneFlags = kTracksTimeZone;
    }
    void TearDown() override {
        SetNowFunction(nullptr);
        ReplyReadingTest::TearDown();
    }

    // Moves the clock and lets sizing look at it; true when the library asked for the zone.
    bool AskedAt(std::int64_t now) {
        g_timeZoneRefreshNow = now;
        EXPECT_EQ(kqo_sizeof_nextmsg(m_context), 0);
        if (PeerGotNothing()) return false;
        const WireRequest request = NextRequest();
        EXPECT_EQ(request.ServiceCode(), 3);
        EXPECT_EQ(request.Description(), "USD Currency");
        EXPECT_EQ(request.RequestId(), m_context->timeZoneRequest);
        return true;
    }

    // The service's answer to the pending question.
    void Answer(const std::string& offset) {
        Bytes body;
        Net(body, {1});
        Raw(body, offset, offset.size() + 1);
        Send(WithBody(WireMessage(kTypeReply, 3, m_context->timeZoneRequest), body));
        ASSERT_EQ(Read(), 9);
        EXPECT_EQ(Word(0), kLibraryRequestId);
        EXPECT_EQ(m_context->timeZoneRequest, 0);
    }
};

TEST_F(TimeZoneRefreshTest, HalfAnHourOrAClockSetBackAsksAgain) {
    EXPECT_FALSE(AskedAt(At(1, 0)));
    EXPECT_FALSE(AskedAt(At(1, 10)));
    EXPECT_TRUE(AskedAt(At(1, 40, 1)));
    EXPECT_EQ(m_context->timeZoneFlags, kTracksTimeZone);
    // Still unanswered: nothing more is asked, whatever the clock does.
    EXPECT_FALSE(AskedAt(At(0, 30)));
    ASSERT_NO_FATAL_FAILURE(Answer("-18000"));
    EXPECT_EQ(m_context->timeZoneOffset, -18000);
    EXPECT_EQ(m_context->timeZoneFlags, kTracksTimeZone);
    EXPECT_FALSE(AskedAt(At(0, 40)));
    EXPECT_TRUE(AskedAt(At(0, 39)));
}

// Between 02:10 and 02:19, a minute the library picks once, in local time or in local time
// shifted back by the zone offset.
TEST_F(TimeZoneRefreshTest, TheNightlyMarkAsksOnce) {
    EXPECT_FALSE(AskedAt(At(2, 9)));
    EXPECT_TRUE(AskedAt(At(2, 20)));
    ASSERT_NO_FATAL_FAILURE(Answer("3600"));
    EXPECT_FALSE(AskedAt(At(2, 40)));
    EXPECT_FALSE(AskedAt(At(3, 9)));
    EXPECT_TRUE(AskedAt(At(3, 20)));
}

TEST_F(TimeZoneRefreshTest, NothingIsAskedWithoutTracking) {
    m_context->timeZoneFlags = 0;
    EXPECT_FALSE(AskedAt(At(1, 0)));
    EXPECT_FALSE(AskedAt(At(3, 0)));
}

// The application's own question comes back to it as kind 36; the library's next question
// takes that mark back off.
TEST_F(TimeZoneRefreshTest, TheApplicationsQuestionIsAnsweredAsKind36) {
    g_timeZoneRefreshNow = At(1, 0);
    const int id = kqo_gettimezone(m_context, 1);
    ASSERT_GT(id, 0);
    NextRequest();
    EXPECT_EQ(m_context->timeZoneFlags, kTracksTimeZone | kApplicationAskedTimeZone);
    Bytes body;
    Net(body, {1});
    Raw(body, "60", 3);
    Send(WithBody(WireMessage(kTypeReply, 3, id), body));
    ASSERT_EQ(Read(), 36);
    EXPECT_EQ(Word(0), id);
    EXPECT_EQ(m_context->timeZoneOffset, 60);
    EXPECT_EQ(m_context->timeZoneFlags, kTracksTimeZone);

    ASSERT_GT(kqo_gettimezone(m_context, 1), 0);
    NextRequest();
    EXPECT_EQ(kqo_gettimezone(m_context, 0), 0);
    EXPECT_EQ(m_context->timeZoneRequest, 0);
    EXPECT_EQ(m_context->timeZoneFlags, kTracksTimeZone);
    EXPECT_TRUE(AskedAt(At(2, 0)));
    EXPECT_EQ(m_context->timeZoneFlags, kTracksTimeZone);
}

TEST(TimeZoneTracking, LocalConnectionsTrackTheirZone) {
    ProcessStateGuard guard;
    GrantingPeer peer;
    bMonitor* context = kqo_connect2(peer.Port());
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->timeZoneFlags, kTracksTimeZone);
    kqo_disconnect(context);
}

}  // namespace
}  // namespace kqoapi::testing
