#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/kqo_requests.h"
#include "zeb/tests/read_bars.h"
#include "zeb/tests/stand_in_service.h"
#include "zeb/tests/status_log.h"
#include "zeb/tests/test_zone.h"
#include "zeb/time/time_value.h"
#include "zeb/zeb.h"

namespace zeb {
namespace {

using testing::Eventually;
using testing::ReadAll;
using testing::ReadBar;
using testing::RequestHeader;
using testing::StatusLog;

class ServiceConnection : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.Start()); }

    testing::StandInService service;
    StatusLog statuses;
};

TEST_F(ServiceConnection, RepliesAreDrainedAndTheThreadSleepsWhenIdle) {
    CZebAdapter adapter;
    adapter.SetServicePort(service.Port());
    adapter.SetStatusCallback(StatusLog::Callback, StatusLog::kUser);
    std::mutex mutex;
    std::vector<int> answered;
    adapter.Dispatcher().SetRoute(kHeaderReply, [&](const ReplyView& reply) {
        std::lock_guard lock(mutex);
        answered.push_back(reply.RequestId());
    });
    ASSERT_EQ(adapter.Connect(), 1);
    EXPECT_EQ(statuses.Statuses(), std::vector<int32_t>{ZEB_STATUS_CONNECTED});

    std::vector<int> requested;
    for (const char* security : {"ACME Stock", "BOLT Stock", "NONE Stock"})
        requested.push_back(RequestHeader(adapter, security));
    ASSERT_TRUE(Eventually([&] {
        std::lock_guard lock(mutex);
        return answered.size() == requested.size();
    }));
    EXPECT_EQ(answered, requested);

    // Nothing is monitored, so nothing more comes, and the thread makes no more passes.
    const ReceiveCounts drained = adapter.Counts();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(adapter.Counts().passes, drained.passes);
    EXPECT_EQ(drained.replies, 3u);
    adapter.Disconnect();
}

// The exported functions over the process's adapter, put back as they were afterwards, in UTC
// (which the services started from here inherit). The service is killed while ticks and a
// history flow; the library starts it again (the test installed it as a user's is), the adapter
// reports 2, then 1, and the feed carries on as if nothing had happened.
namespace killed {

std::mutex g_mutex;
std::map<uint32_t, std::vector<int32_t>> g_reasons;
std::atomic<long> g_ticks{0};

void OnBars(uint32_t, int32_t reason, uint32_t user) {
    std::lock_guard lock(g_mutex);
    g_reasons[user].push_back(reason);
}

void OnQuote(uint32_t, int32_t reason, uint32_t) {
    if (reason == ZEB_REASON_UPDATED) ++g_ticks;
}

long Histories(uint32_t user) {
    std::lock_guard lock(g_mutex);
    const auto& reasons = g_reasons[user];
    return static_cast<long>(std::count(reasons.begin(), reasons.end(), ZEB_REASON_HISTORY));
}

bool TicksAgain() {
    const long now = g_ticks.load();
    return Eventually([&] { return g_ticks.load() > now; });
}

class KilledService : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard lock(g_mutex);
            g_reasons.clear();
        }
        ASSERT_TRUE(service.Start());
        ZEBSetStatusCallback(StatusLog::Callback, StatusLog::kUser);
        TheAdapter().SetServicePort(service.Port());
        TheAdapter().SetReconnectBackOff({std::chrono::milliseconds(50), std::chrono::seconds(1)});
    }
    void TearDown() override {
        ZEBDisconnect();
        service.Shutdown();
        ZEBSetStatusCallback(nullptr, 0);
        TheAdapter().SetServicePort(CZebAdapter::kServicePort);
        TheAdapter().SetReconnectBackOff({});
    }

    testing::TestZone zone{"UTC"};
    testing::StandInService service;
    StatusLog statuses;
};

TEST_F(KilledService, IsStartedAgainAndTheFeedCarriesOnWithNoBarLost) {
    ASSERT_EQ(ZEBConnect(), 1);
    const uint32_t quote = ZEBQCreate("ACME", OnQuote, 0);
    ZEBQInit(quote);
    const uint32_t daily = ZEBBSCreate("ACME", "D", 0, 0, 300, OnBars, 1);
    const uint32_t minutes = ZEBBSCreate("ACME", "1", 0, 0, 600, OnBars, 2);
    ASSERT_TRUE(Eventually([] { return Histories(1) == 1 && Histories(2) == 1; }));
    ASSERT_TRUE(TicksAgain());

    // A long history on its way, ticks flowing.
    const uint32_t late = ZEBBSCreate("BOLT", "1", 0, 0, 3000, OnBars, 3);
    const std::int32_t killedAt = TimeValueNow() / 60 * 60;
    service.Kill();
    ASSERT_TRUE(statuses.WaitForCount(3));
    EXPECT_EQ(statuses.Statuses(), (std::vector<int32_t>{ZEB_STATUS_CONNECTED, ZEB_STATUS_CLOSED,
                                                         ZEB_STATUS_CONNECTED}));
    EXPECT_TRUE(Eventually([] { return Histories(1) == 2 && Histories(2) == 2; }));
    EXPECT_TRUE(Eventually([] { return Histories(3) >= 1; }));
    EXPECT_TRUE(TicksAgain());

    const uint32_t freshDaily = ZEBBSCreate("ACME", "D", 0, 0, 300, OnBars, 4);
    const uint32_t freshMinutes = ZEBBSCreate("ACME", "1", 0, 0, 600, OnBars, 5);
    ASSERT_TRUE(Eventually([] { return Histories(4) == 1 && Histories(5) == 1; }));
    // Every minute before the kill as the service has it, and no gap since.
    const std::vector<ReadBar> kept = ReadAll(minutes);
    ASSERT_GE(kept.size(), 600u);
    EXPECT_GT(testing::ExpectServicesBars(kept, ReadAll(freshMinutes), 60, 0, killedAt), 0);
    // Every day but today's, which the live quote moves.
    const std::vector<ReadBar> days = ReadAll(daily);
    const std::vector<ReadBar> freshDays = ReadAll(freshDaily);
    ASSERT_EQ(days.size(), freshDays.size());
    for (std::size_t i = 0; i + 1 < days.size(); ++i) EXPECT_EQ(days[i], freshDays[i]) << i;

    for (const uint32_t handle : {daily, minutes, late, freshDaily, freshMinutes})
        ZEBBSRelease(handle);
    ZEBQRelease(quote);
    EXPECT_EQ(TheAdapter().Quotes().Size(), 0u);
}

}  // namespace killed

}  // namespace
}  // namespace zeb
