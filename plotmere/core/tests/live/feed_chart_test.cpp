#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/base/tests/scoped_env.h"
#include "platform/base/wall_clock.h"
#include "platform/ui/message_queue.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/feed_services.h"
#include "services/market/bar_folding.h"
#include "services/market/scripted_market.h"
#include "zeb/adapter/zeb_adapter.h"
#include "zeb/tests/acme_market.h"
#include "zeb/tests/in_process_service.h"
#include "zeb/tests/status_log.h"
#include "zeb/time/time_value.h"
#include "zeb/zeb.h"

#include "../recording_window.h"
#include "../test_series_router.h"

// The program's series cache and data series fed by the real adapter from the stand-in service
// in this process: a daily and a five-minute chart of ACME load from the service's history, the
// last bar moves with each trade and a new bar appears at each boundary, and the chart windows
// are told so. The live chart of the program, short of the windows.
namespace {

using Codes = std::vector<uint32_t>;
using zeb::testing::Eventually;

class FeedChart : public ::testing::Test {
protected:
    void SetUp() override {
        m_zone = std::make_unique<ScopedEnv>("TZ", "UTC");
        tzset();
        // The replayed market's "today", at 10:00.
        platform::SetLocalNowForTesting(platform::SystemTime{2025, 12, 4, 11, 10, 0, 0, 0});
        market::MarketScript script;
        script[zeb::testing::kAcmeSecurity] = zeb::testing::Acme();
        ASSERT_TRUE(service.Start(std::make_unique<market::ScriptedMarket>(std::move(script))));
        zeb::TheAdapter().SetServicePort(service.Port());
        // As the program starts: the services, then the connection.
        SetFeedServices(ZEBGetServices());
        ASSERT_EQ(ZEBConnect(), 1);
    }
    void TearDown() override {
        ZEBDisconnect();
        zeb::TheAdapter().SetServicePort(zeb::CZebAdapter::kServicePort);
        platform::SetLocalNowForTesting(std::nullopt);
        m_zone.reset();
        tzset();
    }

    // Pumps the interface thread's messages until done holds.
    template <typename Done>
    static bool Pumped(Done done) {
        return Eventually([&] {
            platform::ui::PumpPostedMessages();
            return done();
        });
    }

    static bool Has(const RecordingWindow& window, uint32_t code) {
        const Codes codes = window.Codes();
        return std::find(codes.begin(), codes.end(), code) != codes.end();
    }

    zeb::testing::InProcessService service;

private:
    std::unique_ptr<ScopedEnv> m_zone;
};

TEST_F(FeedChart, DailyAndFiveMinuteChartsFillAndFollowTheTrades) {
    TestSeriesRouter router;
    RecordingWindow dailyChart;
    RecordingWindow minuteChart;
    CDataSeries* daily = router.GetSeries("ACME", -1, 0, 0, 300, dailyChart.Handle(), false);
    CDataSeries* five = router.GetSeries("ACME", 5, 34200, 57600, 200, minuteChart.Handle(), false);
    ASSERT_TRUE(daily && five);
    ASSERT_TRUE(
        Pumped([&] { return Has(dailyChart, kSeriesLoaded) && Has(minuteChart, kSeriesLoaded); }));

    // The histories as the service has them.
    const market::ScriptedSecurity acme = zeb::testing::Acme();
    ASSERT_EQ(daily->GetBarCount(), static_cast<int32_t>(acme.daily.size()));
    for (int32_t i = 0; i < daily->GetBarCount(); ++i) {
        const market::DailyBar& bar = acme.daily[static_cast<std::size_t>(i)];
        ASSERT_EQ(daily->GetDate(i), zeb::TimeValueOfDate(bar.date)) << i;
        EXPECT_EQ(daily->GetValue(CDataSeries::kClose, i), bar.close) << bar.date;
        EXPECT_EQ(daily->GetValue(CDataSeries::kVolume, i), static_cast<double>(bar.volume));
    }
    const std::vector<market::IntradayBar> minutes = market::FoldMinutes(acme.minutes, 5, 0);
    const int32_t loaded = five->GetBarCount();
    ASSERT_EQ(loaded, static_cast<int32_t>(minutes.size()));
    EXPECT_EQ(five->GetDate(loaded - 1), minutes.back().time);
    EXPECT_EQ(five->GetValue(CDataSeries::kHigh, loaded - 1), minutes.back().high);

    // The three trades: a new bar in each chart, then the last bar moves; the five-minute chart
    // gains three more bars at 10:16, two of them without trades.
    ASSERT_TRUE(Pumped([&] { return five->GetBarCount() == loaded + 4; }));
    ASSERT_TRUE(Pumped([&] { return dailyChart.Codes().size() >= 5; }));
    EXPECT_EQ(dailyChart.Codes(), (Codes{kSeriesLoaded, kSeriesTitleChanged, kSeriesNewBar,
                                         kSeriesLastBarChanged, kSeriesLastBarChanged}));
    EXPECT_EQ(minuteChart.Codes(), (Codes{kSeriesLoaded, kSeriesTitleChanged, kSeriesNewBar,
                                          kSeriesLastBarChanged, kSeriesNewBar}));
    EXPECT_EQ(daily->GetName(), "ACME INDUSTRIES");
    const int32_t today = daily->GetBarCount() - 1;
    EXPECT_EQ(daily->GetDate(today), zeb::TimeValueOfDate(zeb::testing::kToday));
    EXPECT_EQ(daily->GetValue(CDataSeries::kOpen, today), 11);
    EXPECT_EQ(daily->GetValue(CDataSeries::kHigh, today), 12);
    EXPECT_EQ(daily->GetValue(CDataSeries::kClose, today), 12);
    EXPECT_EQ(daily->GetValue(CDataSeries::kVolume, today), 5050);
    const int32_t ten = zeb::MakeTimeValue(2025, 12, 11, 10, 0, 0);
    EXPECT_EQ(five->GetDate(loaded), ten);
    EXPECT_EQ(five->GetValue(CDataSeries::kLow, loaded), 11);
    EXPECT_EQ(five->GetValue(CDataSeries::kClose, loaded + 1), kNoValue);
    EXPECT_EQ(five->GetDate(loaded + 3), ten + 900);
    EXPECT_EQ(five->GetValue(CDataSeries::kClose, loaded + 3), 12);

    router.ReleaseSeries(daily, dailyChart.Handle());
    router.ReleaseSeries(five, minuteChart.Handle());
}

}  // namespace
