// QNS: its three modes against the series functions, its input's high and
// low sides, too few bars, another interval, ticks against a full load,
// drawing, range, row, record and dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_qns.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/bands/study_bollinger.h"
#include "plotmere/studies/oscillators/study_qns.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/scratch_series.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

// The mode's QNS from scratch by the series functions: the directional
// movement over 14 bars, then the stochastic of the close against -DI (and
// for the fast modes against the previous step, inverted).
void QnsMath(const CSeriesView& high, const CSeriesView& low, const CSeriesView& close,
             int32_t mode, CSeries& out) {
    const int32_t n = close.GetCount();
    auto plus = MakeScratchSeries(n), minus = MakeScratchSeries(n), adx = MakeScratchSeries(n);
    auto first = MakeScratchSeries(n), second = MakeScratchSeries(n);
    double tr = kNoValue, plusDM = 0.0, minusDM = 0.0;
    CalcADXSeries(high, low, close, *plus, *minus, *adx, 0, 14, 14, tr, plusDM, minusDM);
    const auto qns = [&](const CSeriesView& x, CSeries& dst, int32_t length, bool invert) {
        CalcQNSSeries(high, low, close, x, x, x, dst, 0, length, false, length, invert);
    };
    if (mode == 0) return qns(*minus, out, 8, false);
    qns(*minus, *first, 8, false);
    if (mode == 1) return qns(*first, out, 5, true);
    qns(*first, *second, 5, true);
    qns(*second, out, 10, false);
}

using QNSStudy = StudyTestWithBars<160, 81>;

// Each mode equals the series functions, and names output 0 and the title.
TEST_F(QNSStudy, EachModeEqualsTheSeriesFunctions) {
    struct Case {
        int32_t mode;
        const char* name;
    };
    const Case cases[] = {{0, "QNS"}, {1, "QNS Fast"}, {2, "QNS OB/OS"}};
    const int32_t pane = chart.AddPane();
    std::vector<CStudyQNS*> studies;
    for (const Case& c : cases) {
        auto& qns = chart.Add<CStudyQNS>(pane, &chart.Root());
        qns.mode = c.mode;
        studies.push_back(&qns);
    }
    chart.Load(bars, bars.Size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const CStudyQNS& qns = *studies[i];
        ExpectMatchesMath(*qns.GetOutput(CStudyQNS::kQNS), [&](CSeries& out) {
            QnsMath(Price(CStudyBars::kHigh), Price(CStudyBars::kLow), Price(CStudyBars::kClose),
                    cases[i].mode, out);
        });
        EXPECT_EQ(qns.GetOutput(CStudyQNS::kQNS)->GetName(), cases[i].name);
        EXPECT_EQ(qns.OutputKey(CStudyQNS::kQNS), "QNS");
        EXPECT_EQ(TitleOf(qns), cases[i].name);
        const CSeries& values = *qns.GetOutput(CStudyQNS::kQNS);
        int32_t present = 0;
        for (int32_t bar = 0; bar < values.GetCount(); ++bar)
            present += !IsNoValue(values.GetValue(bar));
        EXPECT_GT(present, 60);
    }
}

// On a study whose outputs are flagged as the high and low sides (the
// bands of Bollinger) those are the high and low; its selected output the
// close.
TEST_F(QNSStudy, TakesTheInputsHighAndLowSides) {
    const int32_t pane = chart.AddPane();
    auto& bollinger = chart.Add<CStudyBollinger>(0, &chart.Root());
    auto& qns = chart.Add<CStudyQNS>(pane, &bollinger);
    chart.Load(bars, bars.Size());
    const CSeries* upper = bollinger.FindOutputByFlags(CStudy::kHighField);
    const CSeries* lower = bollinger.FindOutputByFlags(CStudy::kLowField);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(lower, nullptr);
    const CSeries& middle = MainOutputOf(bollinger);
    ExpectMatchesMath(*qns.GetOutput(CStudyQNS::kQNS),
                      [&](CSeries& out) { QnsMath(*upper, *lower, middle, 0, out); });
    EXPECT_GT(qns.GetLastComputedBar(), 0);
}

// 13 bars compute and draw nothing; 14 do compute.
TEST_F(QNSStudy, ThirteenBarsShowNothing) {
    auto& qns = chart.Add<CStudyQNS>(chart.AddPane(), &chart.Root());
    const SyntheticBars few = MakeCompleteBars(14, 82);
    chart.Load(few, 13);
    EXPECT_EQ(qns.GetOutput(CStudyQNS::kQNS)->GetCount(), 0);
    DrawingRig rig(chart);
    EXPECT_TRUE(rig.Draw(qns).empty());
    chart.AppendBar(few, 13);
    EXPECT_EQ(qns.GetOutput(CStudyQNS::kQNS)->GetCount(), 14);
}

// Ticks equal a full load in every mode, on the chart's bars and weekly on
// daily ones.
TEST_F(QNSStudy, TicksEqualAFullLoad) {
    for (const int32_t interval : {0, -2}) {
        SCOPED_TRACE(interval);
        ExpectIncrementalEqualsFull(router, MakeSyntheticBars(220, 83),
                                    [interval](FakeChart& c) {
                                        if (interval != 0) c.ServeOtherIntervals();
                                        const int32_t pane = c.AddPane();
                                        for (const int32_t mode : {0, 1, 2}) {
                                            auto& qns = c.Add<CStudyQNS>(pane, &c.Root());
                                            qns.mode = mode;
                                            qns.interval = interval;
                                        }
                                    },
                                    {.initialBars = 120, .checkEvery = 40});
    }
}

// Display types 0-6 as the charts draw them, 7 (not offered) as the line;
// a fixed range; one row under the mode's name.
TEST_F(QNSStudy, DrawsByDisplayTypeRangeAndRow) {
    auto& qns = chart.Add<CStudyQNS>(chart.AddPane(), &chart.Root());
    qns.mode = CStudyQNS::kFast;
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    const auto drawn = [&](int32_t type) {
        qns.displayType = type;
        return rig.Draw(qns);
    };
    const std::vector<std::string> line = drawn(0);
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(drawn(7), line);
    EXPECT_EQ(drawn(-3), line);
    for (const int32_t type : {1, 2, 3, 4, 5, 6}) EXPECT_NE(drawn(type), line) << type;
    // Equal levels draw one level line.
    const size_t twoLevels = drawn(3).size();
    qns.lowerLevel = qns.upperLevel;
    EXPECT_LT(drawn(3).size(), twoLevels);

    // The label at the last visible bar, at most the last computed one.
    const CSeries& values = *qns.GetOutput(CStudyQNS::kQNS);
    int32_t shown = qns.GetLastComputedBar();
    while (IsNoValue(values.GetValue(shown))) --shown;
    qns.ComputeValueRange(100, shown);
    EXPECT_EQ(qns.rangeMax, 100.0);
    EXPECT_EQ(qns.rangeMin, -100.0);
    ASSERT_EQ(qns.valueScale.labelsInUse, 2);
    EXPECT_EQ(qns.valueScale.Label(1).value, values.GetValue(shown));
    qns.ComputeValueRange(100, 100000);
    EXPECT_EQ(qns.valueScale.labelsInUse,
              IsNoValue(values.GetValue(qns.GetLastComputedBar())) ? 1 : 2);
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    qns.AddReportRows(150, 140, chart.Data());
    ASSERT_EQ(table.GetCursor(), 1);
    EXPECT_EQ(table.GetRow(0).name, "QNS Fast");
    EXPECT_EQ(table.GetRow(0).format, 4);
}

TEST_F(QNSStudy, RecordHoldsItsItemsInOrderAndRoundTrips) {
    auto& qns = chart.Add<CStudyQNS>(chart.AddPane(), &chart.Root());
    qns.mode = 2;
    qns.displayType = 6;
    qns.upperLevel = 40.5;
    qns.interval = -2;
    ExpectRecordLayout(qns,
                       TaggedBytes()
                           .Double(147, 40.5)
                           .Double(148, -50.0)
                           .Int(149, 0x339900)
                           .Int(150, 0x0000FF)
                           .Int(154, 6)
                           .Int(132, 2)
                           .Int(103, -2)
                           .Get(),
                       {SavedGroup(qns.style), SavedGroup(qns.valueScale), InputRefBytes(qns),
                        SavedGroup(qns.GetLineTools())});
    CStudyQNS loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, qns, loaded);
    EXPECT_EQ(TitleOf(loaded), "QNS OB/OS-Weekly");
    EXPECT_EQ(loaded.GetOutput(CStudyQNS::kQNS)->GetName(), "QNS OB/OS");
}

// The mode by its radio buttons, the display type as the seven-type list's
// index, levels checked against -100..100, the source and the interval; a
// new mode renames at once.
TEST_F(QNSStudy, TheDialog) {
    auto& qns = chart.Add<CStudyQNS>(chart.AddPane(), &chart.Root());
    chart.Load(bars, bars.Size());
    using namespace dialogs::study_ids;
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "QNS");
        EXPECT_EQ(c.GetCheck(CDlgPropQNS::kStandard), 1);
        EXPECT_EQ(c.GetCurSel(kBandDisplay), 4);
        EXPECT_EQ(c.GetText(dialogs::property_ids::kInterval), "*(Default)");
        EXPECT_GE(c.GetCurSel(kSource), 0);
        c.Type(kUpperBand, "101");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(kUpperBand, "60");
        c.Click(CDlgPropQNS::kFast);
        c.Select(kBandDisplay, 2);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(qns), dialogs::kIdOk);
    EXPECT_EQ(qns.mode, CStudyQNS::kFast);
    EXPECT_EQ(qns.displayType, 2);
    EXPECT_EQ(qns.upperLevel, 60.0);
    EXPECT_EQ(TitleOf(qns), "QNS Fast");
    EXPECT_EQ(qns.GetOutput(CStudyQNS::kQNS)->GetName(), "QNS Fast");
}

}  // namespace
