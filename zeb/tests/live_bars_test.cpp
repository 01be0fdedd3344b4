#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/wall_clock.h"
#include "services/market/bar_folding.h"
#include "services/market/scripted_market.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/bars/history_request.h"
#include "zeb/tests/acme_market.h"
#include "zeb/tests/in_process_service.h"
#include "zeb/tests/read_bars.h"
#include "zeb/tests/status_log.h"
#include "zeb/tests/test_zone.h"
#include "zeb/text/interval_text.h"
#include "zeb/time/time_value.h"
#include "zeb/zeb.h"

// The exported bar-series functions on the process's adapter, fed by the stand-in service
// replaying a market made here: the histories equal the service's bars for every interval, and
// the replayed trades move the last bar and open new ones.
namespace zeb {
namespace {

using testing::Acme;
using testing::Eventually;
using testing::InProcessService;
using testing::kToday;
using testing::ReadAll;
using testing::ReadBar;

// What a series' client saw, read as the program reads: through the exports, under the lock.
struct LiveBarsSeen {
    std::int32_t reason;
    std::int32_t bars;
    std::array<double, 5> last;
};

class BarLog {
public:
    static void Record(uint32_t handle, int32_t reason, uint32_t user) {
        ZEBBSLock(handle);
        LiveBarsSeen seen{reason, ZEBBSGetBarCount(handle), {}};
        for (int column = 0; column < 5; ++column)
            ZEBBSGetRecord(handle, seen.bars - 1, column,
                           &seen.last[static_cast<std::size_t>(column)]);
        ZEBBSUnlock(handle);
        std::lock_guard lock(Mutex());
        Log()[user].push_back(seen);
    }
    static std::vector<LiveBarsSeen> Of(uint32_t user) {
        std::lock_guard lock(Mutex());
        return Log()[user];
    }
    // Each test starts with an empty log: users are numbered afresh.
    static void Clear() {
        std::lock_guard lock(Mutex());
        Log().clear();
    }
    static std::vector<std::int32_t> Reasons(uint32_t user) {
        std::vector<std::int32_t> reasons;
        for (const LiveBarsSeen& seen : Of(user)) reasons.push_back(seen.reason);
        return reasons;
    }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::map<uint32_t, std::vector<LiveBarsSeen>>& Log() {
        static std::map<uint32_t, std::vector<LiveBarsSeen>> log;
        return log;
    }
};

// The process's adapter on the in-process service, in UTC, on kToday at 10:00.
class LiveBars : public ::testing::Test {
protected:
    void SetUp() override {
        BarLog::Clear();
        market::MarketScript script;
        script[testing::kAcmeSecurity] = Acme();
        ASSERT_TRUE(service.Start(std::make_unique<market::ScriptedMarket>(std::move(script))));
        TheAdapter().SetServicePort(service.Port());
        ASSERT_EQ(ZEBConnect(), 1);
    }
    void TearDown() override {
        ZEBDisconnect();
        TheAdapter().SetServicePort(CZebAdapter::kServicePort);
    }

    static bool Loaded(uint32_t user) {
        const auto reasons = BarLog::Reasons(user);
        return std::find(reasons.begin(), reasons.end(), ZEB_REASON_HISTORY) != reasons.end();
    }

    testing::TestZone zone{"UTC", platform::SystemTime{2025, 12, 4, 11, 10, 0, 0, 0}};
    InProcessService service;
};

TEST_F(LiveBars, HistoriesEqualTheServicesBars) {
    const market::ScriptedSecurity acme = Acme();
    struct Case {
        const char* interval;
        std::int32_t bars;
        market::BarPeriod period;
    };
    const Case daily[] = {{"D", 300, market::BarPeriod::Daily},
                          {"W", 30, market::BarPeriod::Weekly},
                          {"m", 24, market::BarPeriod::Monthly}};
    std::uint32_t user = 1;
    std::vector<std::uint32_t> handles;
    for (const Case& c : daily) {
        const uint32_t handle = ZEBBSCreate("ACME", c.interval, 0, 0, c.bars, BarLog::Record, user);
        ASSERT_NE(handle, 0u);
        ASSERT_TRUE(Eventually([&] { return Loaded(user); })) << c.interval;
        // The service folds the days of the range asked for and keeps the newest.
        const DailyHistoryRequest request =
            MakeDailyHistoryRequest(ParseIntervalText(c.interval), c.bars, TimeValueNow());
        std::vector<market::DailyBar> days;
        for (const market::DailyBar& bar : acme.daily)
            if (bar.date >= std::stoi(request.startDate)) days.push_back(bar);
        std::vector<market::DailyBar> wanted = market::FoldBars(days, c.period);
        if (wanted.size() > static_cast<std::size_t>(c.bars))
            wanted.erase(wanted.begin(), wanted.end() - c.bars);
        const std::vector<ReadBar> bars = ReadAll(handle);
        ASSERT_EQ(bars.size(), wanted.size()) << c.interval;
        EXPECT_GE(bars.size(), 12u) << c.interval;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const market::DailyBar& w = wanted[i];
            EXPECT_EQ(bars[i].time, TimeValueOfDate(w.date)) << c.interval << " " << i;
            EXPECT_EQ(bars[i].values, (std::array<double, 5>{w.open, w.high, w.low, w.close,
                                                             static_cast<double>(w.volume)}))
                << c.interval << " " << w.date;
        }
        handles.push_back(handle);
        ++user;
    }

    // Five and fifteen minutes of the 09:30 to 16:00 session: D = 78 and 26 bars a day; 200 and
    // 60 bars want 3 days, so the range starts four weekdays back, on Friday 2025-12-05.
    for (const std::int32_t minutes : {5, 15}) {
        const std::string interval = std::to_string(minutes);
        const uint32_t handle = ZEBBSCreate("ACME", interval.c_str(), 34200, 57600,
                                            minutes == 5 ? 200 : 60, BarLog::Record, user);
        ASSERT_TRUE(Eventually([&] { return Loaded(user); })) << minutes;
        const std::vector<market::IntradayBar> wanted =
            market::FoldMinutes(acme.minutes, minutes, 0);
        const std::vector<ReadBar> bars = ReadAll(handle);
        ASSERT_EQ(bars.size(), wanted.size()) << minutes;
        EXPECT_GE(bars.size(), 3u * 26) << minutes;
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const market::IntradayBar& w = wanted[i];
            EXPECT_EQ(bars[i].time, w.time) << minutes << " " << i;
            EXPECT_EQ(bars[i].values, (std::array<double, 5>{w.open, w.high, w.low, w.close,
                                                             static_cast<double>(w.volume)}))
                << minutes << " " << w.time;
        }
        handles.push_back(handle);
        ++user;
    }
    for (const std::uint32_t handle : handles) ZEBBSRelease(handle);
    EXPECT_EQ(TheAdapter().BarSeries().Size(), 0u);
    EXPECT_EQ(TheAdapter().Quotes().Size(), 0u);
}

TEST_F(LiveBars, TradesMoveTheLastBarAndOpenNewOnes) {
    const uint32_t daily = ZEBBSCreate("ACME", "D", 0, 0, 300, BarLog::Record, 1);
    const uint32_t minutes = ZEBBSCreate("ACME", "5", 34200, 57600, 200, BarLog::Record, 2);
    ASSERT_TRUE(daily && minutes);
    ASSERT_TRUE(Eventually([] { return Loaded(1) && Loaded(2); }));
    const std::int32_t dailyBars = ZEBBSGetBarCount(daily);
    const std::int32_t minuteBars = ZEBBSGetBarCount(minutes);
    // Every trade has come once the five-minute series took its third.
    ASSERT_TRUE(Eventually([&] { return ZEBBSGetBarCount(minutes) == minuteBars + 4; }));
    ASSERT_TRUE(Eventually([&] { return BarLog::Of(1).size() >= 5; }));

    // The history first, then the name, then each trade: a new day, then two moves of it.
    EXPECT_EQ(BarLog::Reasons(1), (std::vector<std::int32_t>{3, 2, 5, 4, 4}));
    EXPECT_EQ(ZEBBSGetBarCount(daily), dailyBars + 1);
    const std::vector<ReadBar> day = ReadAll(daily);
    EXPECT_EQ(day.back().time, TimeValueOfDate(kToday));
    // Opened from the quote (open 11, high 11.75 after the first trade, low 10.75, volume 5000),
    // moved by the next two trades.
    EXPECT_EQ(day.back().values, (std::array<double, 5>{11, 12, 10.75, 12, 5050}));

    // The five-minute series: a bar at 10:00, moved at 10:01:40, then 10:05 and 10:10 without
    // trades and the trade's own at 10:15.
    EXPECT_EQ(BarLog::Reasons(2), (std::vector<std::int32_t>{3, 2, 5, 4, 5}));
    const std::vector<ReadBar> bars = ReadAll(minutes);
    const std::int32_t ten = MakeTimeValue(2025, 12, 11, 10, 0, 0);
    ASSERT_EQ(bars.size(), static_cast<std::size_t>(minuteBars + 4));
    const std::size_t at = bars.size() - 4;
    EXPECT_EQ(bars[at].time, ten);
    EXPECT_EQ(bars[at].values, (std::array<double, 5>{11.75, 11.75, 11, 11, 80}));
    EXPECT_EQ(bars[at + 1].time, ten + 300);
    EXPECT_EQ(bars[at + 2].values[ZEB_BS_CLOSE], ZEB_NO_VALUE);
    EXPECT_EQ(bars[at + 3].time, ten + 900);
    EXPECT_EQ(bars[at + 3].values, (std::array<double, 5>{12, 12, 12, 12, 20}));

    // What the program reads around the bars: no value is 0 with the marker, outside is 0.
    double value = 1;
    EXPECT_EQ(ZEBBSGetRecord(minutes, static_cast<std::int32_t>(at + 1), ZEB_BS_OPEN, &value), 0);
    EXPECT_EQ(value, ZEB_NO_VALUE);
    EXPECT_EQ(ZEBBSGetRecord(minutes, static_cast<std::int32_t>(bars.size()), 0, &value), 0);
    EXPECT_EQ(ZEBBSGetRecord(minutes, 0, 5, &value), 0);
    std::int32_t time = 7;
    EXPECT_EQ(ZEBBSGetTime(minutes, -1, &time), 0);
    EXPECT_EQ(time, 7);
    char text[8];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(ZEBBSGetTitle(minutes, text, 4), 1);
    EXPECT_EQ(std::string(text, 5), "ACMEx");
    EXPECT_EQ(ZEBBSGetTitle(minutes, text, sizeof text), 1);
    EXPECT_EQ(std::string(text, sizeof text), std::string("ACME IND", 8));
    EXPECT_EQ(ZEBBSGetExpr(minutes, text, sizeof text), 1);
    EXPECT_STREQ(text, "ACME");

    ZEBBSRelease(daily);
    ZEBBSRelease(minutes);
    EXPECT_EQ(ZEBBSGetBarCount(minutes), 0);
    EXPECT_EQ(ZEBBSGetTitle(minutes, text, sizeof text), 0);
    ZEBBSLock(minutes);
    ZEBBSUnlock(minutes);
    EXPECT_EQ(TheAdapter().Quotes().Size(), 0u);
}

TEST_F(LiveBars, ASeriesNeedsAConnection) {
    ZEBDisconnect();
    EXPECT_EQ(ZEBBSCreate("ACME", "D", 0, 0, 300, BarLog::Record, 1), 0u);
}

}  // namespace
}  // namespace zeb
