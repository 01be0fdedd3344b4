// The seasonality studies: the daily history Seasonality asks for and how
// its pattern lies on the chart's bars, year lines and labels, ticks,
// records and dialogs; Historical Seasonality's server arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "plotmere/core/routing/server_services.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/core/time/time_value.h"
#include "plotmere/core/tests/fake_server_services.h"
#include "plotmere/core/tests/season_bars.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_seasonality.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/seasonality/study_hist_seasonality.h"
#include "plotmere/studies/seasonality/study_seasonality.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

using S = CStudySeasonality;

// Seasonal daily bars from the date as the chart and the study read them.
SyntheticBars SeasonalBars(int32_t year, int32_t month, int32_t day, int32_t calendarDays,
                           uint32_t seed = 11) {
    const season_test::DailyCloses closes =
        season_test::MakeSeasonalCloses(year, month, day, calendarDays, seed);
    SyntheticBars bars;
    bars.dates = closes.times;
    bars.open = bars.high = bars.low = bars.close = closes.closes;
    bars.volume.assign(closes.closes.size(), 1000.0);
    return bars;
}

int32_t FirstValue(const CSeries& output) {
    for (int32_t i = 0; i < output.GetCount(); ++i)
        if (!IsNoValue(output.GetValue(i))) return i;
    return -1;
}

// Loads a record from its bytes, as a layout file holds it.
void LoadRecord(const std::vector<uint8_t>& bytes, CStudy& study) {
    const std::string path = ::testing::TempDir() + "seasonality_record.bin";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    CTaggedFile file;
    ASSERT_TRUE(file.Open(path, CTaggedFile::kModeRead));
    study.Load(file);
    std::remove(path.c_str());
}

class SeasonalityStudies : public StudyTest {
protected:
    // The history the study asks for arrives: the same bars as the chart's.
    static void DeliverHistory(FakeChart& on, const S& study, const SyntheticBars& bars) {
        CDataSeries* history = on.Data().subscriber.GetPendingSeries(study.GetSubscriptionId());
        ASSERT_NE(history, nullptr);
        EXPECT_EQ(history->GetInterval(), kIntervalDaily);
        EXPECT_EQ(history->GetKind(), kKindSeasonality);
        on.Deliver(*history, bars, bars.Size());
    }
    S& AddLoaded(const SyntheticBars& bars) {
        chart.Load(bars, bars.Size());
        S& study = chart.Add<S>(chart.AddPane(), nullptr);
        study.OnSeriesLoaded(chart.Data().subscriptionId);
        DeliverHistory(chart, study, bars);
        return study;
    }
    const SyntheticBars fifteenYears = SeasonalBars(2010, 1, 4, 15 * 365 + 100);
};

// On a daily chart the study asks for the symbol's daily history and lays
// the average year over the chart: the years averaged and the current one as
// year lines named newest first, the title's statistics, year labels oldest
// first, and each year starting the lines again.
TEST_F(SeasonalityStudies, DailyChartShowsTheAverageYear) {
    S& study = AddLoaded(fifteenYears);
    ASSERT_GE(study.GetSubscriptionId(), 0);
    ASSERT_EQ(study.RowsInUse(), 16);
    EXPECT_EQ(study.GetOutput(0)->GetName(), "2025");
    EXPECT_EQ(study.GetOutput(15)->GetName(), "2010");
    EXPECT_EQ(study.GetOutput(16)->GetName(), "Seasonality");
    std::string title;
    study.GetTitle(title);
    EXPECT_EQ(title.rfind("Seasonality(15 Years, Cycle r = ", 0), 0u) << title;
    EXPECT_NE(title.find(", 2025 r = "), std::string::npos) << title;

    const int32_t count = chart.Series()->GetBarCount();
    EXPECT_EQ(study.GetOutput(S::kSeasonality)->GetCount(), count);
    EXPECT_EQ(study.GetLastComputedBar(), count - 1);
    EXPECT_EQ(FirstValue(*study.GetOutput(S::kSeasonality)), 0);
    for (int32_t i = 0; i < count; ++i) {
        const double v = study.GetOutput(S::kSeasonality)->GetValue(i);
        if (!IsNoValue(v)) {
            ASSERT_TRUE(v >= 0.0 && v <= 100.0) << i;
        }
    }
    // Breaks at each new year's first bar: 15 of them.
    int32_t breaks = 0;
    for (int32_t i = 0; i < count; ++i) breaks += !IsNoValue(study.GetOutput(S::kBreaks)->GetValue(i));
    EXPECT_EQ(breaks, 15);
    // A label per year row, oldest first; the newest highlighted.
    ASSERT_EQ(study.valueScale.labelsInUse, 17);
    EXPECT_EQ(study.valueScale.Label(1).value, 2010);
    EXPECT_EQ(study.valueScale.Label(16).value, 2025);
    EXPECT_EQ(study.valueScale.Label(16).background, study.highlightedStyle.m_penColor);
    EXPECT_EQ(study.valueScale.Label(1).background, study.historyStyle.m_penColor);
    // Heat cells only where there is heat: no black band of empty days.
    for (int32_t i = 0; i < count; ++i) {
        const double heat = study.GetOutput(S::kHeatLong)->GetValue(i);
        if (!IsNoValue(heat)) {
            ASSERT_NE(heat, 0.0) << i;
        }
    }
    // Fixed 0 to 100.
    study.ComputeValueRange(0, count - 1);
    EXPECT_EQ(study.rangeMax, 100.0);
    EXPECT_EQ(study.rangeMin, 0.0);
    // The history is given up with the study.
    const int32_t id = study.GetSubscriptionId();
    EXPECT_GE(chart.Data().subscriber.FindSubscription(id), 0);
    chart.Remove(&study);
    EXPECT_LT(chart.Data().subscriber.FindSubscription(id), 0);
}

// Intraday charts have no year to lay the pattern on: nothing is asked.
TEST_F(SeasonalityStudies, IntradayChartAsksForNothing) {
    FakeChart intraday(router, 5);
    intraday.Load(MakeCompleteBars(200, 3, 5), 200);
    S& study = intraday.Add<S>(intraday.AddPane(), nullptr);
    const size_t cached = router.cache.GetCount();
    study.OnSeriesLoaded(intraday.Data().subscriptionId);
    intraday.Pump();
    EXPECT_EQ(intraday.Data().subscriber.GetPendingSeries(study.GetSubscriptionId()), nullptr);
    EXPECT_EQ(intraday.Data().subscriber.GetSeries(study.GetSubscriptionId()), nullptr);
    EXPECT_EQ(study.GetOutput(S::kSeasonality)->GetCount(), 0);
    EXPECT_EQ(router.cache.GetCount(), cached);
}

// With fewer years of data than asked, and with the automatic choice, the
// years in use never exceed what the data holds.
TEST_F(SeasonalityStudies, YearsNeverExceedTheData) {
    const SyntheticBars fourYears = SeasonalBars(2019, 1, 2, 4 * 365 + 40);
    for (const int32_t automatic : {0, 1}) {
        SCOPED_TRACE(automatic);
        FakeChart other(router);
        other.Load(fourYears, fourYears.Size());
        S& study = other.Add<S>(other.AddPane(), nullptr);
        study.automaticYears = automatic;
        study.OnSeriesLoaded(other.Data().subscriptionId);
        DeliverHistory(other, study, fourYears);
        EXPECT_EQ(study.RowsInUse(), 5);  // four complete years and 2023
        std::string title;
        study.GetTitle(title);
        EXPECT_EQ(title.rfind("Seasonality(4 Years,", 0), 0u) << title;
    }
}

// Bars a week apart from the date, on a weekly chart.
SyntheticBars WeeklyBars(int32_t year, int32_t month, int32_t day, int32_t weeks) {
    SyntheticBars bars;
    bars.interval = kIntervalWeekly;
    const int32_t first = ComposeTime(year, month, day, 0, 0, 0);
    for (int32_t k = 0; k < weeks; ++k) {
        bars.dates.push_back(first + k * 7 * 86400);
        for (auto* values : {&bars.open, &bars.high, &bars.low, &bars.close})
            values->push_back(100.0 + k);
        bars.volume.push_back(1000.0);
    }
    return bars;
}

// The pattern starts on the chart's first bar when that opens a month (the
// 1st, or a Monday the 2nd or 3rd) or lies in January, and otherwise at the
// next month; with "Display current year only." at the newest year. The
// weekly chart reads the daily history of a subscription of its own.
TEST_F(SeasonalityStudies, WhereThePatternStarts) {
    struct Case {
        const char* name;
        int32_t year, month, day;
        int32_t currentYearOnly;
        int32_t wantMonth;  // of the first bar with a value
        int32_t wantYear;
    };
    const Case cases[] = {
        {"Monday the 3rd starts on that bar", 2022, 10, 3, 0, 10, 2022},
        {"Tuesday the 3rd waits for the next month", 2023, 10, 3, 0, 11, 2023},
        {"mid-January starts at once", 2022, 1, 12, 0, 1, 2022},
        {"current year only", 2021, 1, 4, 1, 1, 2024},
    };
    const SyntheticBars daily = SeasonalBars(2010, 1, 4, 16 * 365 + 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSeriesRouter own;
        FakeChart weekly(own, kIntervalWeekly);
        weekly.Load(WeeklyBars(c.year, c.month, c.day, 3 * 52 + 20), 3 * 52 + 20);
        S& study = weekly.Add<S>(weekly.AddPane(), nullptr);
        study.currentYearOnly = c.currentYearOnly;
        study.OnSeriesLoaded(weekly.Data().subscriptionId);
        DeliverHistory(weekly, study, daily);
        const int32_t first = FirstValue(*study.GetOutput(S::kSeasonality));
        ASSERT_GE(first, 0);
        int32_t y, m, d, h, mi, s;
        SplitTime(weekly.Series()->GetDate(first), &y, &m, &d, &h, &mi, &s);
        EXPECT_EQ(m, c.wantMonth);
        EXPECT_EQ(y, c.wantYear);
        if (c.wantMonth == c.month && !c.currentYearOnly) {
            EXPECT_EQ(first, 0);
        }
    }
}

// Clicking a year's label toggles its highlight, its label's colour and,
// with only highlighted years shown, whether its line is drawn.
TEST_F(SeasonalityStudies, LabelClickTogglesItsYear) {
    S& study = AddLoaded(fifteenYears);
    DrawingRig rig(chart);
    const auto lines = [&] {
        int32_t n = 0;
        for (const std::string& call : rig.Draw(study)) n += call.rfind("MoveTo", 0) == 0;
        return n;
    };
    const int32_t before = lines();
    // Label 1 is the oldest year: flag 16 - 1 = 15.
    EXPECT_TRUE(study.OnScaleLabelClicked(1));
    EXPECT_EQ(study.highlighted[15], 1);
    EXPECT_EQ(study.valueScale.Label(1).background, study.highlightedStyle.m_penColor);
    EXPECT_GT(lines(), before);
    EXPECT_TRUE(study.OnScaleLabelClicked(1));
    EXPECT_EQ(study.highlighted[15], 0);
    EXPECT_EQ(lines(), before);
    // Outside the labels nothing happens.
    EXPECT_FALSE(study.OnScaleLabelClicked(0));
    EXPECT_FALSE(study.OnScaleLabelClicked(17));
}

// Ticking the chart bar by bar gives what one full calculation gives, to
// the study and to an average of its line (each tick moves the whole
// normalised pattern).
TEST_F(SeasonalityStudies, TicksEqualAFullRun) {
    const SyntheticBars bars = SeasonalBars(2019, 1, 2, 3 * 365 + 30);
    ExpectIncrementalEqualsFull(
        router, bars,
        [](FakeChart& c) {
            c.ServeOtherIntervals();
            const int32_t pane = c.AddPane();
            S& study = c.Add<S>(pane, nullptr);
            c.Add<CStudyMA>(pane, &study);
            study.OnSeriesLoaded(c.Data().subscriptionId);
        },
        {.initialBars = bars.Size() - 30});
}

// The record's items and groups in order, the sixteen flags after the value
// scale; a record with years out of range or more than sixteen flags loads
// within bounds.
TEST_F(SeasonalityStudies, RecordsRoundTripAndLoadWithinBounds) {
    S& study = AddLoaded(fifteenYears);
    study.years = 7;
    study.highlighted[3] = 1;
    TaggedBytes flags;
    flags.Int(131, 16);
    for (int32_t on : study.highlighted) flags.Int(154, on);
    ExpectRecordLayout(study,
                       TaggedBytes()
                           .Int(229, 7).Int(262, 0).Int(133, 5).Int(189, 5).Int(190, 14)
                           .Int(230, 0).Int(231, 1).Int(232, 1).Int(263, 1).Int(264, 0xFF6666)
                           .Int(265, 0x3366FF).Int(266, 1).Int(267, 0x00FF00).Int(268, 0x0000FF)
                           .Int(235, 1).Int(332, 0).Get(),
                       {SavedGroup(study.seasonalityStyle), SavedGroup(study.firstHalfStyle),
                        SavedGroup(study.lastHalfStyle), SavedGroup(study.highlightedStyle),
                        SavedGroup(study.historyStyle), SavedGroup(study.valueScale), flags.Get(),
                        SavedGroup(study.GetLineTools())});
    S loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, study, loaded);
    EXPECT_EQ(loaded.highlighted[3], 1);

    TaggedBytes record;
    record.Begin().Begin().Int(229, 40).End();
    for (int32_t g = 0; g < 6; ++g) record.Begin().End();
    record.Int(131, 30);
    for (int32_t i = 0; i < 30; ++i) record.Int(154, 1);
    record.Begin().End().End();
    S bounded(nullptr, &chart.Data(), -1);
    LoadRecord(record.Get(), bounded);
    EXPECT_EQ(bounded.years, 15);
    EXPECT_TRUE(std::all_of(bounded.highlighted.begin(), bounded.highlighted.end(),
                            [](int32_t on) { return on == 1; }));

    CStudyHistoricalSeasonality hist(nullptr, &chart.Data(), chart.NextStudyId());
    hist.showZones = 1;
    CStudyHistoricalSeasonality loadedHist(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, hist, loadedHist);
    EXPECT_EQ(loadedHist.showZones, 1);
}

// The dialog shows the study's values, keeps the years to 2..15 and puts
// the year-scale checks into the scale flags; the historical dialog edits
// the zones and heat map.
TEST_F(SeasonalityStudies, Dialogs) {
    S& study = AddLoaded(fifteenYears);
    {
        DialogDriver driver([&](FakeControls& c) {
            EXPECT_EQ(c.GetCaption(), "Seasonality Study");
            EXPECT_EQ(c.GetText(CDlgPropSeasonality::kYears), "15");
            EXPECT_EQ(c.GetCheck(CDlgPropSeasonality::kYearsRight), 1);
            EXPECT_EQ(c.GetCheck(dialogs::season_ids::kShowHeatMap), 1);
            c.Type(CDlgPropSeasonality::kYears, "16");
            c.Click(dialogs::kIdOk);
            // Refused: the value is outside 2..15.
            c.Type(CDlgPropSeasonality::kYears, "2");
            c.Click(CDlgPropSeasonality::kYearsLeft);
            c.Click(CDlgPropSeasonality::kYearsRight);
            c.Click(dialogs::season_ids::kShowHeatMap);
            c.Type(CDlgPropSeasonality::kMinimumDays, "20");
            c.Click(dialogs::kIdOk);
        });
        EXPECT_EQ(chart.EditProperties(study), dialogs::kIdOk);
    }
    EXPECT_EQ(study.years, 2);
    EXPECT_EQ(study.scaleFlags, CStudy::kScaleLeft);
    EXPECT_EQ(study.showHeatMap, 0);
    EXPECT_EQ(study.minimumDays, 20);

    CStudyHistoricalSeasonality& hist =
        chart.Add<CStudyHistoricalSeasonality>(chart.AddPane(), nullptr);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Historical Seasonality");
        EXPECT_EQ(c.GetCheck(dialogs::season_ids::kShowZones), 0);
        c.Click(dialogs::season_ids::kShowZones);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(hist), dialogs::kIdOk);
    EXPECT_EQ(hist.showZones, 1);
}

class HistoricalSeasonality : public StudyTest {
protected:
    HistoricalSeasonality() { SetServerServices(&server); }
    ~HistoricalSeasonality() override { SetServerServices(nullptr); }

    // The server's reply: the nine arrays filled and valid, the series
    // reloaded.
    void Reply(CStudyHistoricalSeasonality& study) {
        CDataSeries& series = *chart.Series();
        for (int32_t i = 0; i < CStudyHistoricalSeasonality::kArrays; ++i) {
            CSeries& array = *series.GetArray(study.ArrayIndex() + i);
            for (int32_t bar = 0; bar < series.GetBarCount(); ++bar)
                array.GetBuffer()[bar] = (bar * 7 + i * 13) % 100;
            array.SetCount(series.GetBarCount());
            series.SetArrayValid(study.ArrayIndex() + i);
        }
        study.OnSeriesReloaded(chart.Data().subscriptionId);
    }

    FakeServerServices server;
    const SyntheticBars bars = MakeCompleteBars(60, 5);
};

// The nine arrays are added once and asked of the server; the outputs take
// them when the series reloads.
TEST_F(HistoricalSeasonality, AddsTheArraysOnceAndBindsThemOnReload) {
    chart.Load(bars, bars.Size());
    server.seasonalityEntry = router.cache.GetAt(0);
    auto& study = chart.Add<CStudyHistoricalSeasonality>(chart.AddPane(), nullptr);
    const int32_t arraysBefore = chart.Series()->GetArrayCount();
    study.OnSeriesLoaded(chart.Data().subscriptionId);
    study.Calculate();
    ASSERT_EQ(server.seasonalityRequests.size(), 1u);
    EXPECT_EQ(server.seasonalityRequests[0].firstArray, arraysBefore);
    EXPECT_EQ(chart.Series()->GetArrayCount(), arraysBefore + 9);
    EXPECT_EQ(chart.Series()->GetArray(arraysBefore + 8)->GetName(), "ShortDays");
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 0);

    Reply(study);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), bars.Size());
    EXPECT_EQ(study.GetOutput(4)->GetValue(3), (3 * 7 + 4 * 13) % 100);
    EXPECT_EQ(study.GetOutput(0)->GetFlags() & CStudy::kMainOutput, CStudy::kMainOutput);
    EXPECT_EQ(study.GetLastComputedBar(), bars.Size() - 1);
    study.Calculate();
    EXPECT_EQ(server.seasonalityRequests.size(), 1u);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), bars.Size());

    study.showHeatMap = 1;
    study.showZones = 1;
    DrawingRig rig(chart);
    EXPECT_FALSE(rig.Draw(study).empty());
}

// A series the cache doesn't hold asks again at the next calculation rather
// than leaving empty arrays that would never be filled; the arrays are added
// once.
TEST_F(HistoricalSeasonality, AsksAgainUntilTheRequestIsQueued) {
    chart.Load(bars, bars.Size());
    auto& study = chart.Add<CStudyHistoricalSeasonality>(chart.AddPane(), nullptr);
    const int32_t arraysBefore = chart.Series()->GetArrayCount();
    study.Calculate();
    ASSERT_EQ(server.seasonalityRequests.size(), 1u);
    study.Calculate();
    EXPECT_EQ(server.seasonalityRequests.size(), 2u);
    server.seasonalityEntry = router.cache.GetAt(0);
    study.Calculate();
    study.Calculate();
    EXPECT_EQ(server.seasonalityRequests.size(), 3u);
    EXPECT_EQ(chart.Series()->GetArrayCount(), arraysBefore + 9);
    EXPECT_EQ(study.ArrayIndex(), arraysBefore);
}

// While the chart holds routing (it keeps the series locked) the request,
// which takes the cache's lock, waits for the hold's end.
TEST_F(HistoricalSeasonality, TheRequestWaitsForTheRoutingHold) {
    chart.Load(bars, bars.Size());
    server.seasonalityEntry = router.cache.GetAt(0);
    auto& study = chart.Add<CStudyHistoricalSeasonality>(chart.AddPane(), nullptr);
    CSeriesSubscriber& subscriber = chart.Data().subscriber;
    subscriber.HoldRouting();
    study.Calculate();
    EXPECT_TRUE(server.seasonalityRequests.empty());
    study.Calculate();
    subscriber.ResumeRouting();
    ASSERT_EQ(server.seasonalityRequests.size(), 1u);
    EXPECT_EQ(server.seasonalityRequests[0].firstArray, study.ArrayIndex());
}

}  // namespace
