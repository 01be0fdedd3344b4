/*
 * Turns the study test kit on itself: the generated bars, the folding to longer periods, the
 * comparison helpers and the drawing rig. Two deliberately faulty studies, one that leaves its
 * last bar stale and one that loses its parameter on loading, are run through the helpers, which
 * have to report them. Those reports are caught with EXPECT_NONFATAL_FAILURE, which passes only if
 * its statement raises exactly one non-fatal failure containing the given text. Sound studies go
 * through the same helpers to show that these accept correct results.
 */
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

// The kit checks the studies of every later change, so it must catch the
// faults it exists for.

using namespace study_kit;

namespace {

constexpr int32_t kDay = 86400;

// Computes only bars it has not computed yet: a passing tick's value stays.
class StaleLastBarStudy final : public KitStudy<CStudy> {
public:
    StaleLastBarStudy(CStudy* input, CChartData* chart, int32_t id) : KitStudy(input, chart, id) {
        m_outputs.Add("Out", kMainOutput);
    }
    void Calculate() override {
        const CSeries* input = BeginCalculation(1);
        if (!input) return;
        CSeries& out = *MutableOutput(0);
        // Starts behind what is already computed. With 40 bars done, from is 40, so a tick that
        // changes bar 39 leaves the loop with nothing to do and the old value stands. A full
        // calculation of the same bars gives the new one.
        const int32_t from = out.GetCount();
        for (int32_t i = from; i < input->GetCount(); ++i) out.GetBuffer()[i] = input->GetValue(i);
        out.SetCount(input->GetCount());
        FinishCalculation(input->GetCount());
    }

private:
    const char* Name() const override { return "Stale"; }
};

// Forgets its parameter when it loads.
class ForgetfulStudy final : public KitStudy<CStudy> {
public:
    using KitStudy::KitStudy;
    void Calculate() override {}
    void Load(CTaggedFile& file) override {
        // The base still reads the whole record, so the file position stays right; just the value
        // read is thrown away for the one held before.
        const int32_t kept = parameter;
        KitStudy::Load(file);
        parameter = kept;
    }

private:
    const char* Name() const override { return "Forgetful"; }
};

using TestingKit = StudyTest;

TEST(SyntheticBarsTest, GapsFlatRunsAndDatesAsAdvertised) {
    const SyntheticBars bars = MakeSyntheticBars(400, 3);
    ASSERT_EQ(bars.Size(), 400);
    // The same seed must give the same bars, or a failing run could not be repeated; another seed
    // must give others.
    const SyntheticBars again = MakeSyntheticBars(400, 3);
    EXPECT_EQ(again.close, bars.close);
    EXPECT_NE(MakeSyntheticBars(400, 4).close, bars.close);
    int32_t missing = 0, hole = 0, longestHole = 0, flat = 0, longestFlat = 0;
    for (int32_t i = 0; i < bars.Size(); ++i) {
        const auto k = static_cast<size_t>(i);
        // A bar belongs to a hole only if all five values are absent. Single absent values are
        // left out here and show up in the count of missing closes.
        const bool none = IsNoValue(bars.open[k]) && IsNoValue(bars.high[k]) &&
                          IsNoValue(bars.low[k]) && IsNoValue(bars.close[k]) &&
                          IsNoValue(bars.volume[k]);
        hole = none ? hole + 1 : 0;
        longestHole = std::max(longestHole, hole);
        // Flat runs sit at 104.0, and one price at that level is enough to count the bar, so a run
        // goes on where some of its values are absent.
        const bool flatBar = bars.high[k] == 104.0 || bars.low[k] == 104.0 ||
                             bars.open[k] == 104.0 || bars.close[k] == 104.0;
        flat = flatBar ? flat + 1 : 0;
        longestFlat = std::max(longestFlat, flat);
        missing += IsNoValue(bars.close[k]);
        if (i > 0) {
            const int32_t step = bars.dates[k] - bars.dates[k - 1];
            // One day, or Friday to Monday.
            EXPECT_TRUE(step == kDay || step == 3 * kDay) << i;
        }
        if (!IsNoValue(bars.high[k]) && !IsNoValue(bars.low[k])) {
            EXPECT_GE(bars.high[k], bars.low[k]);
        }
    }
    EXPECT_GE(longestHole, 9);
    EXPECT_GE(longestFlat, 18);
    // The nine closes of the long hole are not enough: closes must also be missing elsewhere.
    EXPECT_GT(missing, 9 + 2);

    const SyntheticBars minutes = MakeSyntheticBars(800, 3, 5);
    for (int32_t i = 0; i < minutes.Size(); ++i) {
        // Seconds since midnight. The bars must lie from 34200 (09:30) up to but not including
        // 57600 (16:00), and rise strictly across days too.
        const int32_t second = minutes.dates[static_cast<size_t>(i)] % kDay;
        EXPECT_GE(second, 9 * 3600 + 1800);
        EXPECT_LT(second, 16 * 3600);
        if (i > 0) {
            EXPECT_GT(minutes.dates[static_cast<size_t>(i)], minutes.dates[i - 1u]);
        }
    }
    EXPECT_EQ(minutes.dates[1] - minutes.dates[0], 300);
}

TEST(SyntheticBarsTest, FoldingMakesABarAPeriodFromItsPresentValues) {
    // Thursday 2020-01-02 on: a two-day week, five-day weeks, January then
    // February.
    const SyntheticBars days = MakeSyntheticBars(30, 3);
    // Thirty weekdays from a Thursday are 2 days, five full weeks (25 days) and 3 days more: 2 +
    // 25 + 3 = 30, which makes seven bars. Each weekly bar checked here is dated by its first day.
    const SyntheticBars weeks = FoldToInterval(days, -2);
    ASSERT_EQ(weeks.Size(), 7);
    EXPECT_EQ(weeks.interval, -2);
    EXPECT_EQ(weeks.dates[0], days.dates[0]);
    EXPECT_EQ(weeks.dates[1], ComposeTime(2020, 1, 6, 0, 0, 0));
    // January has 22 weekdays from the 2nd on, so the last 8 of the 30 fall in February, whose
    // first weekday is the 3rd.
    const SyntheticBars months = FoldToInterval(days, -3);
    ASSERT_EQ(months.Size(), 2);
    EXPECT_EQ(months.dates[1], ComposeTime(2020, 2, 3, 0, 0, 0));
    // Half hours from 09:30: 100 minute bars make three full ones and a tenth.
    EXPECT_EQ(FoldToInterval(MakeSyntheticBars(100, 1, 1), 30).Size(), 4);
    // Folding needs a longer period than the bars have: daily to daily and five minutes to five
    // minutes both come back empty.
    EXPECT_EQ(FoldToInterval(days, -1).Size(), 0);
    EXPECT_EQ(FoldToInterval(MakeSyntheticBars(10, 1, 5), 5).Size(), 0);

    SyntheticBars week;
    // Entry 1 of the days is Friday the 3rd and entry 2 Monday the 6th, so adding one and two days
    // gives Tuesday and Wednesday of the next week.
    week.dates = {days.dates[1], days.dates[2] + kDay, days.dates[2] + 2 * kDay};
    week.open = {kNoValue, 2.0, 3.0};
    week.high = {5.0, kNoValue, 7.0};
    week.low = {1.0, 0.5, kNoValue};
    week.close = {4.0, kNoValue, kNoValue};
    week.volume = {kNoValue, kNoValue, kNoValue};
    const SyntheticBars one = FoldToInterval(week, -2);
    ASSERT_EQ(one.Size(), 2);  // Friday, then Tuesday and Wednesday
    // The second bar folds Tuesday and Wednesday: the open is Tuesday's 2.0, the high 7.0 and the
    // low 0.5 come from the one day that has them, and a value absent on both days stays absent.
    EXPECT_EQ(one.open[1], 2.0);
    EXPECT_EQ(one.high[1], 7.0);
    EXPECT_EQ(one.low[1], 0.5);
    EXPECT_TRUE(IsNoValue(one.close[1]));
    EXPECT_TRUE(IsNoValue(one.volume[1]));
    EXPECT_EQ(one.close[0], 4.0);
}

TEST_F(TestingKit, IncrementalAgainstFullCatchesAStaleLastBar) {
    const SyntheticBars bars = MakeSyntheticBars(40, 5);
    const auto build = [](FakeChart& c) { c.Add<StaleLastBarStudy>(0, &c.Root()); };
    EXPECT_NONFATAL_FAILURE(ExpectIncrementalEqualsFull(router, bars, build), "expected");
    // With 1000 as its argument the study has no output on 40 bars. Two empty outputs would
    // compare equal, so the helper must report that case by itself.
    const auto nothing = [](FakeChart& c) { c.Add<PassThroughStudy>(0, &c.Root(), 1000); };
    EXPECT_NONFATAL_FAILURE(ExpectIncrementalEqualsFull(router, bars, nothing), "computed nothing");
}

TEST_F(TestingKit, SaveLoadRoundTripsTheKitsStudiesAndCatchesALostField) {
    CStudy& root = chart.Root();
    auto& average = chart.Add<AverageStudy>(0, &root, 9);
    auto& mid = chart.Add<MidpointStudy>(0, &root);
    auto& difference = chart.Add<DifferenceStudy>(0, &average, &mid);
    average.scaleFlags = 6;
    average.lastValueLabel = 0;
    const CStudyInputList inputs = chart.InputsForDialog(difference);
    ASSERT_TRUE(difference.SetSecondInputFromList(inputs, inputs.IndexOf(&mid, 1)));

    // The receiving studies start without an input and with id -1, so what they share with the
    // saved ones has to come out of the record.
    CStudyBars loadedRoot(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, root, loadedRoot);
    AverageStudy loadedAverage(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, average, loadedAverage);
    EXPECT_EQ(loadedAverage.parameter, 9);
    EXPECT_EQ(loadedAverage.scaleFlags, 6);
    DifferenceStudy loadedDifference(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, difference, loadedDifference);

    auto& forgetful = chart.Add<ForgetfulStudy>(0, &root);
    forgetful.parameter = 3;
    ForgetfulStudy loaded(nullptr, &chart.Data(), -1);
    // The record holds 3, but Load puts back the value from the constructor, so the comparison
    // must fail, and with a single report.
    EXPECT_NONFATAL_FAILURE(ExpectSaveLoadRoundTrip(chart, forgetful, loaded), "Bytes");
}

TEST_F(TestingKit, MatchesMathComparesBitForBit) {
    auto& average = chart.Add<AverageStudy>(0, &chart.Root(), 5);
    TickDriver driver(chart, MakeSyntheticBars(30, 2), 1);
    driver.Load(30);
    const CSeries& close = *chart.Root().GetOutput(3);
    ExpectMatchesMath(*average.GetOutput(0),
                      [&](CSeries& out) { CalcEMASeries(close, out, 0, 5, 0); });
    // Period 6 against a study using 5 differs on many bars, yet the macro accepts just one
    // failure, so the helper has to report the mismatch once and not bar by bar.
    EXPECT_NONFATAL_FAILURE(
        ExpectMatchesMath(*average.GetOutput(0),
                          [&](CSeries& out) { CalcEMASeries(close, out, 0, 6, 0); }),
        "bar");
}

TEST_F(TestingKit, TheDrawingRigLogsWhatAStudyDraws) {
    auto& pass = chart.Add<PassThroughStudy>(0, &chart.Root());
    TickDriver driver(chart, MakeSyntheticBars(20, 8), 1);
    driver.Load(20);
    DrawingRig rig(chart);
    const std::vector<std::string> log = rig.Draw(pass);
    const CSeries& out = *pass.GetOutput(0);
    // The generated bars have gaps, so the last bar may lack a value. The drawing runs from the
    // newest bar backwards, and its first point is the newest one present.
    int32_t newest = 19;
    while (IsNoValue(out.GetValue(newest))) --newest;
    const std::vector<std::string> moves = rig.Context().Calls("MoveTo");
    ASSERT_FALSE(moves.empty());
    const std::string first =
        "MoveTo(" + std::to_string(rig.TimeScale().BarToX(newest)) + "," +
        std::to_string(rig.Scale().ValueToY(&pass.valueScale, out.GetValue(newest))) + ")";
    EXPECT_EQ(moves.front(), first);
    // Every present value gives one point, either a LineTo or the MoveTo that starts a stretch
    // after a gap, so the two counts add up to the number of present values.
    EXPECT_EQ(moves.size() + rig.Context().Calls("LineTo").size(),
              static_cast<size_t>(std::count_if(out.GetBuffer(), out.GetBuffer() + 20,
                                                [](double v) { return !IsNoValue(v); })));
    // The study's range reached its value scale.
    EXPECT_EQ(pass.valueScale.high, pass.rangeMax);
    // These checks rely on the Draw above: it carries the range over to the value scale and hangs
    // the rig's time scale on the chart.
    EXPECT_EQ(pass.valueScale.low, pass.rangeMin);
    EXPECT_EQ(chart.Data().timeScale, &rig.TimeScale());
}

}  // namespace
