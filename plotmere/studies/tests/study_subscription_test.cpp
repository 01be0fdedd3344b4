/*
 * Follows a series that a study loads for itself beside the chart's, from the request to its
 * release. A small study asks for a second symbol when the main series has loaded. The tests load
 * the chart, look up the entry which that request left in the router's cache, deliver bars to it,
 * and then check ids, client counts and load notices. The chart has to load first, because the
 * study's own request hangs on that notice.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/studies/base/study_subscription.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

// Loads a second symbol for itself when the chart's series loads and counts
// the notices of its own series, as the comparison studies do.
class ComparisonStudy final : public KitStudy<CStudy> {
public:
    ComparisonStudy(CStudy* input, CChartData* chart, int32_t id)
        : KitStudy(input, chart, id), own(*chart) {
        m_outputs.Add("Bars", kMainOutput);
    }
    void Calculate() override {}
    void OnSeriesLoaded(int32_t id) override {
        // The request waits for the main load and takes over the chart's interval. A notice for
        // the study's own id fails this test and is merely counted, so its own load does not start
        // another request.
        if (IsMainSeries(id)) own.Request(symbol, m_chart->interval);
        if (own.Is(id)) ++ownLoads;
        RebindLineTools();
    }
    void OnSeriesUpdated(int32_t id) override {
        if (own.Is(id)) ++ownUpdates;
    }

    StudySubscription own;
    std::string symbol = "SECOND";
    int32_t ownLoads = 0;
    int32_t ownUpdates = 0;

private:
    const char* Name() const override { return "Compare"; }
};

class StudySubscriptions : public StudyTest {
protected:
    // Goes by the symbol alone and returns the first match, so two entries for one symbol at
    // different intervals would not be told apart. Null means that nothing asked for the symbol.
    CSeriesCacheEntry* EntryOf(const std::string& symbol) {
        for (size_t i = 0; i < router.cache.GetCount(); ++i) {
            CSeriesCacheEntry* entry = router.cache.GetAt(i);
            if (entry->GetSeries()->GetSymbol() == symbol) return entry;
        }
        return nullptr;
    }
};

TEST_F(StudySubscriptions, AStudysOwnSeriesComesWithTheChartsSessionAndDefaultBarCount) {
    CChartData& data = chart.Data();
    data.interval = 5;
    data.allHours = 0;
    data.sessionStart = 34200;
    data.sessionEnd = 57600;
    data.RequestSeries();
    auto& study = chart.Add<ComparisonStudy>(0, &chart.Root());
    EXPECT_EQ(study.own.GetId(), -1);
    EXPECT_EQ(study.own.GetSeries(), nullptr);
    chart.Load(MakeSyntheticBars(20, 1, 5), 20);
    ASSERT_GT(study.own.GetId(), 0);
    CSeriesCacheEntry* entry = EntryOf("SECOND");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->GetRequestedBarCount(), GetDefaultBarCount(5));
    EXPECT_EQ(entry->GetSeries()->GetInterval(), 5);
    EXPECT_EQ(entry->GetSeries()->GetSessionStart(), 34200);
    EXPECT_EQ(entry->GetSeries()->GetSessionEnd(), 57600);
    EXPECT_EQ(entry->GetClientCount(), 1);

    // The request alone created the entry and its client; the load notice counted below comes with
    // this delivery.
    chart.Deliver(*entry->GetSeries(), MakeSyntheticBars(15, 2), 15);
    EXPECT_EQ(study.ownLoads, 1);
    EXPECT_EQ(study.own.GetSeries(), entry->GetSeries());
    // A second request through the same subscription replaces the first.
    const int32_t id = study.own.GetId();
    study.own.Request("THIRD", 5);
    // The id outlives the change of symbol: the same subscription now stands for another series.
    EXPECT_EQ(study.own.GetId(), id);
    EXPECT_EQ(EntryOf("THIRD")->GetClientCount(), 1);
}

TEST_F(StudySubscriptions, AStudyGivesUpItsSeriesWhenItGoes) {
    auto& study = chart.Add<ComparisonStudy>(0, &chart.Root());
    chart.Load(MakeSyntheticBars(20, 1), 20);
    CSeriesCacheEntry* entry = EntryOf("SECOND");
    ASSERT_NE(entry, nullptr);
    chart.Deliver(*entry->GetSeries(), MakeSyntheticBars(15, 2), 15);
    ASSERT_EQ(entry->GetClientCount(), 1);
    // Read before the removal, since the study must not be touched afterwards. The cache entry
    // stays and drops to no clients.
    const int32_t id = study.own.GetId();
    chart.Remove(&study);
    EXPECT_EQ(entry->GetClientCount(), 0);
    EXPECT_EQ(chart.Data().subscriber.FindSubscription(id), -1);
}

TEST_F(StudySubscriptions, NothingIsAskedForWithoutASymbolAndUnsubscribingIsFinal) {
    StudySubscription own(chart.Data());
    own.Request("", -1);
    EXPECT_EQ(own.GetId(), -1);
    // Registering again returns the id already held instead of taking a second one.
    EXPECT_EQ(own.Register(), own.Register());
    EXPECT_TRUE(own.Is(own.GetId()));
    EXPECT_FALSE(own.Is(chart.Data().subscriptionId));
    own.Unsubscribe();
    EXPECT_EQ(own.GetId(), -1);
    // GetId() is -1 here as well, so a bare comparison of ids would wrongly answer yes.
    EXPECT_FALSE(own.Is(-1));
    own.Unsubscribe();
}

}  // namespace
