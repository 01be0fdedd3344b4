// QVL: the nine series it asks for, the lines of the day they give, a new
// day, ticks against a full load, drawing, range and labels, the record,
// the dialog and the subscriptions given up when it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_qvl.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/overlays/study_qvl.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

using ValueLinesQ = CStudyQVL;

// A minute chart's bars: 390 a day from 09:30, three whole days and the
// first 40 minutes of a fourth.
constexpr int32_t kValueLinesStudyDay = 390;
constexpr int32_t kBars = 3 * kValueLinesStudyDay + 40;

class ValueLines : public ::testing::Test {
protected:
    TestSeriesRouter router;
    FakeChart chart{router, 1};
    const SyntheticBars bars = MakeCompleteBars(kBars, 71, 1);

    ValueLinesQ& AddQVL() { return chart.Add<ValueLinesQ>(0, nullptr); }
    double Value(const ValueLinesQ& qvl, int32_t line) const {
        return qvl.lines[static_cast<size_t>(line)].value;
    }
    // The highest high and lowest low of `count` minute bars from `first`.
    double High(int32_t first, int32_t count) const {
        return *std::max_element(bars.high.begin() + first, bars.high.begin() + first + count);
    }
    double Low(int32_t first, int32_t count) const {
        return *std::min_element(bars.low.begin() + first, bars.low.begin() + first + count);
    }
    // The chart loaded with its first `count` bars, every other interval
    // served from them.
    void LoadServed(int32_t count) {
        chart.ServeOtherIntervals();
        chart.Load(bars, count);
        chart.Pump();
    }
    // What every line of the day starting at bar `today` holds, the chart's
    // last bar being `last`.
    void ExpectDayLines(const ValueLinesQ& qvl, int32_t today, int32_t last) const {
        const auto at = [](int32_t i) { return static_cast<size_t>(i); };
        const int32_t yesterday = today - kValueLinesStudyDay;
        const double h = High(yesterday, kValueLinesStudyDay);
        const double l = Low(yesterday, kValueLinesStudyDay);
        const double p = (h + l + bars.close[at(today - 1)]) / 3;
        EXPECT_NEAR(Value(qvl, ValueLinesQ::kPivot), p, 1e-9);
        EXPECT_NEAR(Value(qvl, ValueLinesQ::kResistance), 2 * p - l, 1e-9);
        EXPECT_NEAR(Value(qvl, ValueLinesQ::kSupport), 2 * p - h, 1e-9);
        // Yesterday's 14:00 and 15:00 hours: its last 120 minutes.
        EXPECT_EQ(Value(qvl, ValueLinesQ::kTwoHourHigh), High(today - 120, 120));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kTwoHourLow), Low(today - 120, 120));
        // A first bar counts once the next has begun.
        const auto done = [&](int32_t minutes) { return last >= today + minutes; };
        const auto orNone = [&](bool ok, double value) { return ok ? value : kNoValue; };
        EXPECT_EQ(Value(qvl, ValueLinesQ::kCloseOne), orNone(done(1), bars.close[at(today)]));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kCloseTwo), orNone(done(5), bars.close[at(today + 4)]));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kRange1High), orNone(done(1), High(today, 1)));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kRange1Low), orNone(done(1), Low(today, 1)));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kRange2High), orNone(done(5), High(today, 5)));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kRange2Low), orNone(done(5), Low(today, 5)));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kRange3High), orNone(done(30), High(today, 30)));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kRange3Low), orNone(done(30), Low(today, 30)));
        // The 9:00 hour holds 9:30 to 9:59.
        EXPECT_EQ(Value(qvl, ValueLinesQ::kRange4High), orNone(done(30), High(today, 30)));
        EXPECT_EQ(Value(qvl, ValueLinesQ::kRange4Low), orNone(done(30), Low(today, 30)));
    }
    static std::vector<double> Values(const ValueLinesQ& qvl) {
        std::vector<double> values;
        for (const ValueLinesQ::ValueLine& line : qvl.lines) values.push_back(line.value);
        return values;
    }
};

// The nine series are the chart's symbol at 60 minutes, daily, 60 minutes,
// N1, N2 and R1 to R4 minutes, each with its interval's default bar count.
TEST_F(ValueLines, AsksForNineSeriesAndDrawsTheDaysLines) {
    ValueLinesQ& qvl = AddQVL();
    EXPECT_EQ(qvl.overlay, 1);
    EXPECT_TRUE(qvl.GetOutputs().GetSize() == 0);
    for (int32_t feed = 0; feed < ValueLinesQ::kFeedCount; ++feed)
        EXPECT_GE(chart.Data().subscriber.FindSubscription(qvl.GetSubscriptionId(feed)), 0);
    LoadServed(kBars);
    const int32_t intervals[] = {60, kIntervalDaily, 60, 1, 5, 1, 5, 30, 60};
    for (int32_t feed = 0; feed < ValueLinesQ::kFeedCount; ++feed) {
        SCOPED_TRACE(feed);
        const CDataSeries* series = chart.Data().subscriber.GetSeries(qvl.GetSubscriptionId(feed));
        ASSERT_NE(series, nullptr);
        EXPECT_EQ(series->GetSymbol(), chart.Data().symbol);
        EXPECT_EQ(series->GetInterval(), intervals[feed]);
    }
    EXPECT_EQ(qvl.GetDay(), bars.dates.back() / 86400);
    ExpectDayLines(qvl, 3 * kValueLinesStudyDay, kBars - 1);

    // Drawn in their order, each group by its flag: ranges 1 and 3 are off
    // (range 3's colour is the two-hour high's, drawn once).
    DrawingRig rig(chart);
    rig.Draw(qvl);
    std::vector<std::string> colors;
    for (const std::string& pen : rig.Context().Calls("SelectPen"))
        colors.push_back(pen.substr(pen.rfind(',') + 1));
    std::vector<std::string> expected;
    for (const int32_t line :
         {ValueLinesQ::kPivot, ValueLinesQ::kResistance, ValueLinesQ::kSupport,
          ValueLinesQ::kTwoHourHigh, ValueLinesQ::kTwoHourLow, ValueLinesQ::kRange4High,
          ValueLinesQ::kRange4Low, ValueLinesQ::kRange2High, ValueLinesQ::kRange2Low}) {
        const platform::ui::COLORREF color = qvl.lines[static_cast<size_t>(line)].style.m_penColor;
        expected.push_back(platform::ui::ColorText(color) + ")");
    }
    std::vector<std::string> linePens;
    for (const std::string& color : colors) {
        if (std::find(expected.begin(), expected.end(), color) != expected.end())
            linePens.push_back(color);
    }
    EXPECT_EQ(linePens, expected);
}

// Before the hourly series there is no day: no line, nothing drawn, no
// label, whatever else has come. Once it comes, every line is there at once.
TEST_F(ValueLines, NothingBeforeTheHourlySeries) {
    ValueLinesQ& qvl = AddQVL();
    chart.Load(bars, kBars);
    chart.Pump();
    CSeriesSubscriber& subscriber = chart.Data().subscriber;
    CDataSeries* daily =
        subscriber.GetPendingSeries(qvl.GetSubscriptionId(ValueLinesQ::kFeedPivots));
    ASSERT_NE(daily, nullptr);
    const SyntheticBars days = FoldToInterval(bars, kIntervalDaily);
    chart.Deliver(*daily, days, days.Size());
    EXPECT_EQ(qvl.GetDay(), -1);
    for (const double value : Values(qvl)) EXPECT_TRUE(IsNoValue(value));
    DrawingRig rig(chart);
    EXPECT_TRUE(rig.Draw(qvl).empty());
    qvl.ComputeValueRange(0, kBars - 1);
    EXPECT_EQ(qvl.valueScale.labelsInUse, 1);

    CDataSeries* hourly = subscriber.GetPendingSeries(qvl.GetSubscriptionId(ValueLinesQ::kFeedDay));
    ASSERT_NE(hourly, nullptr);
    const SyntheticBars hours = FoldToInterval(bars, 60);
    chart.Deliver(*hourly, hours, hours.Size());
    EXPECT_EQ(qvl.GetDay(), bars.dates.back() / 86400);
    EXPECT_FALSE(IsNoValue(Value(qvl, ValueLinesQ::kPivot)));
    EXPECT_FALSE(IsNoValue(Value(qvl, ValueLinesQ::kTwoHourHigh)));
    // The minute series was the chart's own, there from the start.
    EXPECT_EQ(Value(qvl, ValueLinesQ::kCloseOne), bars.close[3 * kValueLinesStudyDay]);
}

// The first tick of a new day moves the pivots and two-hour lines to the
// day before at once; the first bars' lines wait for their bars to end and
// have no label meanwhile.
TEST_F(ValueLines, ANewDayRecomputesAtOnce) {
    ValueLinesQ& qvl = AddQVL();
    LoadServed(3 * kValueLinesStudyDay);
    ExpectDayLines(qvl, 2 * kValueLinesStudyDay, 3 * kValueLinesStudyDay - 1);
    chart.AppendBar(bars, 3 * kValueLinesStudyDay);
    EXPECT_EQ(qvl.GetDay(), bars.dates[3 * kValueLinesStudyDay] / 86400);
    ExpectDayLines(qvl, 3 * kValueLinesStudyDay, 3 * kValueLinesStudyDay);

    qvl.ComputeValueRange(0, 3 * kValueLinesStudyDay);
    // The five, and of the shown groups' lines none has a value yet.
    EXPECT_EQ(qvl.valueScale.labelsInUse, 1 + 5);
    double max = -1e300;
    double min = 1e300;
    for (const int32_t line : {ValueLinesQ::kPivot, ValueLinesQ::kResistance, ValueLinesQ::kSupport,
                               ValueLinesQ::kTwoHourHigh, ValueLinesQ::kTwoHourLow}) {
        max = std::max(max, Value(qvl, line));
        min = std::min(min, Value(qvl, line));
    }
    EXPECT_EQ(qvl.rangeMax, max);
    EXPECT_EQ(qvl.rangeMin, min);

    for (int32_t i = 3 * kValueLinesStudyDay + 1; i < 3 * kValueLinesStudyDay + 6; ++i)
        chart.AppendBar(bars, i);
    chart.Pump();
    qvl.ComputeValueRange(0, 3 * kValueLinesStudyDay + 5);
    // Close lines one and two, range 2 (range 4's hour is still open).
    EXPECT_EQ(qvl.valueScale.labelsInUse, 1 + 5 + 2 + 2);
    EXPECT_EQ(qvl.valueScale.Label(6).value, bars.close[3 * kValueLinesStudyDay]);
}

// A minute count of 0 takes today's open from the daily series.
TEST_F(ValueLines, CloseLineOfZeroMinutesIsTodaysOpen) {
    ValueLinesQ& qvl = AddQVL();
    qvl.groups[ValueLinesQ::kGroupCloseOne].minutes = 0;
    LoadServed(3 * kValueLinesStudyDay + 1);
    const CDataSeries* feed =
        chart.Data().subscriber.GetSeries(qvl.GetSubscriptionId(ValueLinesQ::kFeedCloseOne));
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->GetInterval(), kIntervalDaily);
    // The day's first tick is its open: nothing is skipped.
    EXPECT_EQ(Value(qvl, ValueLinesQ::kCloseOne), bars.open[3 * kValueLinesStudyDay]);
}

// Ticks through the end of a day into the next give the lines a chart
// loaded once with the final bars gives.
TEST_F(ValueLines, TicksEqualAFullLoad) {
    ValueLinesQ& qvl = AddQVL();
    qvl.groups[ValueLinesQ::kRange3].shown = 1;
    chart.ServeOtherIntervals();
    TickDriver driver(chart, bars, 5);
    driver.Load(3 * kValueLinesStudyDay - 20);
    chart.Pump();
    driver.RunToEnd(2);
    chart.Pump();

    FakeChart full(router, 1);
    ValueLinesQ& once = full.Add<ValueLinesQ>(0, nullptr);
    full.ServeOtherIntervals();
    full.Load(BarsOf(*chart.Series()), chart.Series()->GetBarCount());
    full.Pump();
    const std::vector<double> ticked = Values(qvl);
    const std::vector<double> loaded = Values(once);
    ASSERT_EQ(ticked.size(), loaded.size());
    for (size_t i = 0; i < ticked.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(IsNoValue(loaded[i]));
        EXPECT_EQ(ticked[i], loaded[i]);
    }
}

TEST_F(ValueLines, RecordHoldsGroupsThenFifteenStylesAndRoundTrips) {
    ValueLinesQ& qvl = AddQVL();
    qvl.groups[ValueLinesQ::kRange3] = {1, 15};
    qvl.lines[ValueLinesQ::kSupport].style.m_penColor = 0x123456;
    std::vector<std::vector<uint8_t>> groups;
    for (const ValueLinesQ::ValueLine& line : qvl.lines) groups.push_back(SavedGroup(line.style));
    groups.push_back(SavedGroup(qvl.valueScale));
    groups.push_back(SavedGroup(qvl.GetLineTools()));
    ExpectRecordLayout(qvl,
                       TaggedBytes()
                           .Int(269, 1)
                           .Int(270, 1)
                           .Int(271, 1)
                           .Int(272, 5)
                           .Int(360, 0)
                           .Int(361, 1)
                           .Int(362, 1)
                           .Int(363, 5)
                           .Int(273, 1)
                           .Int(274, 15)
                           .Int(364, 1)
                           .Int(365, 60)
                           .Get(),
                       groups);
    ValueLinesQ loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qvl, loaded);
    EXPECT_EQ(loaded.groups[ValueLinesQ::kRange3].minutes, 15);
    EXPECT_EQ(loaded.lines[ValueLinesQ::kSupport].style.m_penColor, 0x123456u);
}

// The six groups' checks and counts, the counts checked on OK; a new count
// is asked for at once.
TEST_F(ValueLines, TheDialog) {
    ValueLinesQ& qvl = AddQVL();
    LoadServed(kBars);
    DialogDriver refused([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Quenlor Value Lines");
        EXPECT_EQ(c.GetCheck(1233), 0);
        EXPECT_EQ(c.GetText(1234), "1");
        EXPECT_EQ(c.GetCheck(1243), 1);
        EXPECT_EQ(c.GetText(1244), "60");
        EXPECT_EQ(c.GetText(1237), "1");
        c.Type(1234, "0");  // the ranges need a minute at least
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(chart.EditProperties(qvl), dialogs::kIdCancel);
    EXPECT_EQ(qvl.groups[ValueLinesQ::kRange1].minutes, 1);

    DialogDriver driver([&](FakeControls& c) {
        if (c.Decl().templateId == CDlgLine::IDD) {
            EXPECT_EQ(c.GetText(dialogs::style_ids::kThickness), "5");
            c.Type(dialogs::style_ids::kThickness, "2");
            c.Click(dialogs::kIdOk);
            return;
        }
        // The sample beside range 4's check is range 4's high.
        c.Click(CDlgPropQVL::kFirstSampleEdit + ValueLinesQ::kRange4High);
        c.Type(1237, "0");
        c.Click(1243);
        c.Click(1233);
        c.Type(1242, "15");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qvl), dialogs::kIdOk);
    EXPECT_EQ(qvl.groups[ValueLinesQ::kGroupCloseOne].minutes, 0);
    EXPECT_EQ(qvl.groups[ValueLinesQ::kRange4].shown, 0);
    EXPECT_EQ(qvl.groups[ValueLinesQ::kRange1].shown, 1);
    EXPECT_EQ(qvl.groups[ValueLinesQ::kRange3].minutes, 15);
    EXPECT_EQ(qvl.lines[ValueLinesQ::kRange4High].style.m_penWidth, 2);
    chart.Pump();
    CSeriesSubscriber& subscriber = chart.Data().subscriber;
    const auto intervalOf = [&](int32_t feed) {
        const int32_t id = qvl.GetSubscriptionId(feed);
        const CDataSeries* s = subscriber.GetPendingSeries(id);
        if (!s) s = subscriber.GetSeries(id);
        return s ? s->GetInterval() : 0;
    };
    EXPECT_EQ(intervalOf(ValueLinesQ::kFeedCloseOne), kIntervalDaily);
    EXPECT_EQ(intervalOf(ValueLinesQ::kFeedRange3), 15);
}

// Each group's check is followed by its lines' samples, before the next
// group: the study keeps the ranges' styles from range 4 down.
TEST(ValueLinesDialog, EachGroupShowsItsOwnLines) {
    const std::vector<dialogs::ControlDecl>& controls = CDlgPropQVL::Declaration().controls;
    const auto at = [&](int32_t id) {
        const auto found = std::find_if(controls.begin(), controls.end(),
                                        [id](const dialogs::ControlDecl& c) { return c.id == id; });
        return found - controls.begin();
    };
    const auto sample = [&](int32_t line) { return at(CDlgPropQVL::kFirstSample + line); };
    struct Case {
        int32_t check;
        int32_t next;  // the next group's check; 0 for the last group
        int32_t high;
        int32_t low;
    };
    const Case cases[] = {{1236, 1238, ValueLinesQ::kCloseOne, ValueLinesQ::kCloseOne},
                          {1238, 1233, ValueLinesQ::kCloseTwo, ValueLinesQ::kCloseTwo},
                          {1233, 1235, ValueLinesQ::kRange1High, ValueLinesQ::kRange1Low},
                          {1235, 1241, ValueLinesQ::kRange2High, ValueLinesQ::kRange2Low},
                          {1241, 1243, ValueLinesQ::kRange3High, ValueLinesQ::kRange3Low},
                          {1243, 0, ValueLinesQ::kRange4High, ValueLinesQ::kRange4Low}};
    const auto end = static_cast<std::ptrdiff_t>(controls.size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        const auto next = c.next ? at(c.next) : end;
        for (const int32_t line : {c.high, c.low}) {
            EXPECT_GT(sample(line), at(c.check));
            EXPECT_LT(sample(line), next);
        }
    }
}

// Its subscriptions are registered when it is made and given up when it
// goes, also when it never reached the chart (cancelled on insertion).
TEST_F(ValueLines, DeletingReleasesEverySubscription) {
    LoadServed(kBars);
    CSeriesSubscriber& subscriber = chart.Data().subscriber;
    const auto clients = [&] {
        int32_t count = 0;
        std::lock_guard guard(router.cache.GetLock());
        for (size_t i = 0; i < router.cache.GetCount(); ++i)
            count += router.cache.GetAt(i)->GetClientCount();
        return count;
    };
    const int32_t clientsBefore = clients();
    for (const bool inserted : {false, true}) {
        SCOPED_TRACE(inserted);
        std::unique_ptr<CStudy> made =
            CreateStudy(ValueLinesQ::kCommand, &chart.Root(), &chart.Data(), chart.NextStudyId());
        ASSERT_NE(made, nullptr);
        const auto& qvl = static_cast<const ValueLinesQ&>(*made);
        std::vector<int32_t> ids;
        for (int32_t feed = 0; feed < ValueLinesQ::kFeedCount; ++feed)
            ids.push_back(qvl.GetSubscriptionId(feed));
        for (const int32_t id : ids) EXPECT_GE(subscriber.FindSubscription(id), 0);
        if (inserted) {
            CStudy& study = chart.Insert(0, std::move(made));
            study.OnSeriesLoaded(chart.Data().subscriptionId);
            chart.Pump();
            EXPECT_GT(clients(), clientsBefore);
            chart.Remove(&study);
        } else {
            made.reset();
        }
        for (const int32_t id : ids) EXPECT_LT(subscriber.FindSubscription(id), 0);
        EXPECT_EQ(clients(), clientsBefore);
    }
}

}  // namespace
