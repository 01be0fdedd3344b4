// The data-type study recalculates under its series' lock while the feed's
// thread ticks the same daily series, which takes the cache's lock and then
// the series'. Taking its array in reaches the studies built on it, and one
// that asks for a series as it calculates (a script study naming another
// symbol does) must leave that request until the lock's end, or the
// held-lock check fails the test (and without the check the two threads
// could deadlock).
#include <gtest/gtest.h>

#include <mutex>
#include <string>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core/tests/threads_beside.h"
#include "plotmere/studies/quenlor/study_quenlor.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/test_studies.h"
#include "zeb/fake/fake_adapter.h"
#include "zeb/zeb.h"

using namespace study_kit;

namespace {

constexpr const char* kOtherSymbol = "BOLT";

// Stands for a script study whose script reads another symbol: each
// calculation asks the chart's subscriber for that symbol's daily series.
class OtherSymbolStudy final : public KitStudy<CStudy> {
public:
    OtherSymbolStudy(CStudy* input, CChartData* chart, int32_t id)
        : KitStudy(input, chart, id), m_subscription(chart->subscriber.Register()) {}
    ~OtherSymbolStudy() override { m_chart->subscriber.Unsubscribe(m_subscription); }
    int32_t Subscription() const { return m_subscription; }
    void Calculate() override {
        m_chart->subscriber.Request(kOtherSymbol, -1, 0, 0, 50, m_subscription, false);
    }

private:
    const char* Name() const override { return "Other"; }

    int32_t m_subscription;
};

class DataTypeStudyLockOrder : public StudyTest {
protected:
    DataTypeStudyLockOrder() {
        zebfake::Reset();
        DataTypeEntry entry;
        entry.key = "ShortRatio";
        entry.name = "Short Ratio";
        entry.flags = 3;
        server.catalog = {entry};
    }
    ~DataTypeStudyLockOrder() override { zebfake::Reset(); }

    // The server's reply: the array filled and the series reloaded.
    void Serve(const std::string& name) {
        CDataSeries& series = *chart.Series();
        series.Lock();
        const int32_t array = series.FindArray(name);
        CSeries& values = *series.GetArray(array);
        for (int32_t i = 0; i < series.GetBarCount(); ++i) values.GetBuffer()[i] = 0.5 * i;
        values.SetCount(series.GetBarCount());
        series.SetArrayValid(array);
        series.Unlock();
        {
            std::lock_guard guard(router.cache.GetLock());
            router.cache.FindBySeries(&series)->NotifyReloaded();
        }
        chart.Pump();
    }
    // The chart's daily series gets a live quote, as the router gives one
    // to a server-filled daily series.
    void Quote(CDataSeries& series) {
        uint32_t entry = 0;
        {
            std::lock_guard guard(router.cache.GetLock());
            entry = router.cache.FindBySeries(&series)->GetId();
        }
        series.Lock();
        const int32_t lastDate = series.GetDate(series.GetBarCount() - 1);
        series.Unlock();
        zebfake::QuoteData quote;
        quote.values = {{ZEB_QF_TRADE_TIME, lastDate + 36000},
                        {ZEB_QF_OPEN, 10},
                        {ZEB_QF_HIGH, 12},
                        {ZEB_QF_LOW, 9},
                        {ZEB_QF_LAST, 11}};
        zebfake::CompleteQuote(series.GetSymbol(), quote);
        const uint32_t handle =
            ZEBQCreate(series.GetSymbol().c_str(), SeriesCacheQuoteCallback, entry);
        series.SetFeedQuote(handle);
        ZEBQInit(handle);
    }

    FakeServerServices server;
    const SyntheticBars bars = MakeSyntheticBars(80, 3);
};

TEST_F(DataTypeStudyLockOrder, AStudyOnItAsksForItsSeriesAfterTheLock) {
    auto& quenlor = chart.Add<CStudyQuenlor>(chart.AddPane(), nullptr);
    quenlor.FillFromDataType(server.catalog[0]);
    auto& other = chart.Add<OtherSymbolStudy>(chart.PaneCount() - 1, &quenlor);
    chart.Load(bars, bars.Size());
    chart.Data().subscriber.RequestAddedArrays();
    Serve("ShortRatio");
    ASSERT_EQ(quenlor.GetOutput(0)->GetCount(), bars.Size());
    CDataSeries& series = *chart.Series();
    Quote(series);
    double last = 11;
    lock_testing::RunBeside(
        [&] {
            for (int i = 0; i < 20; ++i) quenlor.Calculate();
        },
        [&] {
            last += 0.01;
            zebfake::UpdateQuote(series.GetSymbol(), {{ZEB_QF_LAST, last}});
        });
    // The study's last request went out once the lock was let go.
    const CDataSeries* asked = chart.Data().subscriber.GetPendingSeries(other.Subscription());
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->GetSymbol(), kOtherSymbol);
}

}  // namespace
