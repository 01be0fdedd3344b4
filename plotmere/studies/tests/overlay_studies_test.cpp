// Parabolic SAR, Horizontal Bands and Bow Tie: the series math they show,
// ticks, minimum bars, drawing, ranges, rows, records (the band list's
// nested shape and its untrusted count) and dialogs (the band list's add,
// edit and delete).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/parabolic_sar.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_band.h"
#include "plotmere/dialogs/studies/dlg_prop_bow_tie.h"
#include "plotmere/dialogs/studies/dlg_prop_horizontal_bands.h"
#include "plotmere/dialogs/studies/dlg_prop_psar.h"
#include "plotmere/dialogs/studies/level_list_dialog.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/overlays/study_bow_tie.h"
#include "plotmere/studies/overlays/study_horizontal_bands.h"
#include "plotmere/studies/overlays/study_psar.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_factory.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_layout_test.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;

using OverlayStudies = StudyTestWithBars<120, 31>;

TEST_F(OverlayStudies, PSARAndBowTieShowTheirSeriesFunctions) {
    auto& psar = chart.Add<CStudyPSAR>(0, &chart.Root());
    // A maximum of 0.3 instead of the default 0.2 shows that the calculation reads the study's
    // field. The expected call lists start, maximum and increment in that order.
    psar.maximum = 0.3;
    auto& bowTie = chart.Add<CStudyBowTie>(0, &chart.Root());
    bowTie.length2 = 7;
    chart.Load(bars, bars.Size());

    ExpectMatchesMath(*psar.GetOutput(0), [&](CSeries& out) {
        // The state is made inside the lambda, so the expected series starts from a fresh one
        // whenever it is computed.
        PSARState state;
        CalcPSARSeries(Price(CStudyBars::kHigh), Price(CStudyBars::kLow), out, 0, 0.02, 0.3, 0.02,
                       state);
    });
    // The second length is changed from 20 to 7, which makes the lengths unordered. Output i
    // therefore has to follow length i + 1 and not the order of size.
    const int32_t lengths[] = {10, 7, 30};
    for (int32_t i = 0; i < 3; ++i) {
        ExpectMatchesMath(*bowTie.GetOutput(i), [&](CSeries& out) {
            CalcEMASeries(Price(CStudyBars::kClose), out, 0, lengths[i], 0);
        });
    }
}

TEST_F(OverlayStudies, PSARAndBowTieFollowTicks) {
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) {
                                    CStudy& root = c.Root();
                                    c.Add<CStudyPSAR>(0, &root);
                                    // Larger factors let the SAR close in on the price sooner and
                                    // reverse more often, so the tick updates meet more reversals
                                    // than with the defaults alone.
                                    auto& fast = c.Add<CStudyPSAR>(0, &root);
                                    fast.start = 0.05;
                                    fast.increment = 0.05;
                                    fast.maximum = 0.5;
                                    auto& bowTie = c.Add<CStudyBowTie>(0, &root);
                                    bowTie.length1 = 3;
                                    bowTie.length2 = 5;
                                    bowTie.length3 = 8;
                                    auto& ma = c.Add<CStudyMA>(0, &root);
                                    ma.length = 4;
                                    // With the other two lengths at their defaults this makes 10,
                                    // 20 and 12: the longest is the second one, so the bars needed
                                    // cannot be taken from the last length. Its input is an
                                    // average, which starts later than the prices.
                                    c.Add<CStudyBowTie>(0, &ma).length3 = 12;
                                    // The bands have no output series to compare. They are here so
                                    // that a study without outputs goes through the same loading
                                    // and ticks as the rest.
                                    c.Add<CStudyHorizontalBands>(0, &root);
                                },
                                {.initialBars = 35, .checkEvery = 17});
}

// A weekly RSI on a PSAR rebuilds the PSAR over the weekly bars
// (CScriptPSARSource): each day shows the weekly chart's RSI of its PSAR.
TEST_F(OverlayStudies, AWeeklyStudyOnPSARReadsTheWeeklyPSAR) {
    chart.ServeOtherIntervals();
    auto& psar = chart.Add<CStudyPSAR>(0, &chart.Root());
    const int32_t pane = chart.AddPane();
    auto& rsi = chart.Add<CStudyRSI>(pane, &psar);
    rsi.interval = kIntervalWeekly;
    rsi.length = 3;
    chart.Load(bars, bars.Size());
    // The expected values come from a chart that is weekly throughout, with a PSAR of the same
    // defaults and an RSI of the same length 3.
    FakeChart weeklyChart(router, kIntervalWeekly);
    auto& weeklyPSAR = weeklyChart.Add<CStudyPSAR>(0, &weeklyChart.Root());
    auto& weeklyRSI = weeklyChart.Add<CStudyRSI>(weeklyChart.AddPane(), &weeklyPSAR);
    weeklyRSI.length = 3;
    const SyntheticBars weeks = FoldToInterval(bars, kIntervalWeekly);
    weeklyChart.Load(weeks, weeks.Size());
    // Requiring more than five weekly values keeps the comparison from passing on nearly empty
    // series. The RSI on the first chart has one value for each of that chart's bars, not one for
    // each week, so the last check matches every bar with its week.
    ASSERT_GT(weeklyRSI.GetOutput(0)->GetCount(), 5);
    ASSERT_EQ(rsi.GetOutput(0)->GetCount(), bars.Size());
    ExpectEachPeriodOnItsBars(*rsi.GetOutput(0), bars, *weeklyRSI.GetOutput(0), weeks);
}

// Bow Tie needs more bars than its longest length; PSAR starts at once but
// reads a high and a low: on an average, nothing.
TEST_F(OverlayStudies, BowTieWaitsForItsLongestLengthPlusOne) {
    auto& bowTie = chart.Add<CStudyBowTie>(0, &chart.Root());
    auto& psar = chart.Add<CStudyPSAR>(0, &chart.Root());
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& psarOnAverage = chart.Add<CStudyPSAR>(0, &ma);
    // The longest length is 30, so 30 bars are one too few, and the two shorter averages stay
    // empty with it. Bar index 30 is the 31st, and with it all three outputs are filled from the
    // first index on.
    chart.Load(bars, 30);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(bowTie.GetOutput(i)->GetCount(), 0);
    EXPECT_EQ(psar.GetOutput(0)->GetCount(), 30);
    chart.AppendBar(bars, 30);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(bowTie.GetOutput(i)->GetCount(), 31);
    EXPECT_EQ(bowTie.GetLastComputedBar(), 30);
    // The input keeps pointing at the high's index although an average has no such output. The
    // PSAR then computes nothing and does not fall back to another series.
    EXPECT_EQ(psarOnAverage.GetInput().outputIndex, CStudyBars::kHigh);
    EXPECT_EQ(psarOnAverage.GetOutput(0)->GetCount(), 0);
}

TEST_F(OverlayStudies, TitlesDefaultsAndRetitledOutputs) {
    auto& psar = chart.Add<CStudyPSAR>(0, &chart.Root());
    auto& bands = chart.Add<CStudyHorizontalBands>(0, &chart.Root());
    auto& bowTie = chart.Add<CStudyBowTie>(0, &chart.Root());
    chart.Load(bars, 60);
    EXPECT_EQ(TitleOf(psar), "Parabolic SAR(0.02,0.2,0.02)");
    // The output carries a shorter name than the title: PSAR here, and for Bow Tie one length each
    // instead of all three.
    EXPECT_EQ(psar.GetOutput(0)->GetName(), "PSAR(0.02,0.2,0.02)");
    EXPECT_EQ(TitleOf(bands), "Horizontal Bands");
    EXPECT_EQ(TitleOf(bowTie), "BT(Close,10,20,30)");
    EXPECT_EQ(bowTie.GetOutput(0)->GetName(), "BT(Close,10)");
    EXPECT_EQ(bowTie.GetOutput(2)->GetName(), "BT(Close,30)");

    EXPECT_EQ(psar.commandId, 32819);
    EXPECT_EQ(bands.commandId, 32841);
    EXPECT_EQ(bowTie.commandId, 32813);
    // The list type is written out because the three pointers have different types, and a bare
    // braced list would leave nothing to deduce.
    for (const CStudy* study : std::initializer_list<const CStudy*>{&psar, &bands, &bowTie}) {
        EXPECT_EQ(study->overlay, 1);
        EXPECT_EQ(study->GetValueFormat(), 4);
    }
    EXPECT_EQ(psar.GetInput().outputIndex, CStudyBars::kHigh);
    EXPECT_EQ(psar.style.m_penStyle, 5);
    EXPECT_EQ(psar.style.m_markerType, kMarkerCircle);
    EXPECT_EQ(psar.style.m_markerSize, 5);
    EXPECT_EQ(psar.style.m_markerColor, 0xFF0000u);
    EXPECT_EQ(bowTie.GetInput().outputIndex, CStudyBars::kClose);
    EXPECT_EQ(bowTie.style1.m_penColor, 0x00FF00u);
    EXPECT_EQ(bowTie.style2.m_penColor, 0x0000FFu);
    EXPECT_EQ(bowTie.style3.m_penColor, 0xFF0000u);
    // With no output series there is no last value to label or report, and a new study starts with
    // the label, report and title flags off.
    EXPECT_EQ(bands.GetOutputs().GetSize(), 0);
    EXPECT_EQ(bands.lastValueLabel, 0);
    EXPECT_EQ(bands.report, 0);
    EXPECT_EQ(bands.titleShown, 0);
}

// Pen style 5 draws no line: the PSAR shows as blue circles of size 5.
TEST_F(OverlayStudies, PSARDrawsOnlyItsMarkers) {
    auto& psar = chart.Add<CStudyPSAR>(0, &chart.Root());
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    const std::vector<std::string> log = rig.Draw(psar);
    EXPECT_TRUE(CallsOf(log, "LineTo").empty());
    EXPECT_TRUE(CallsOf(log, "Polyline").empty());
    const std::vector<std::string> circles = CallsOf(log, "Ellipse");
    ASSERT_FALSE(circles.empty());
    // Both ends of the visible range count, hence the + 1. There can be fewer circles than bars,
    // but never more than one for each visible bar.
    const int32_t visible = rig.TimeScale().lastVisibleBar - rig.TimeScale().firstVisibleBar + 1;
    EXPECT_LE(static_cast<int32_t>(circles.size()), visible);
    // Each circle five pixels across, filled in the marker colour.
    for (const std::string& circle : circles) {
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        // sscanf returns how many fields it read. Asserting 4 keeps the size checks from running
        // on leftovers of a line with another form.
        ASSERT_EQ(std::sscanf(circle.c_str(), "Ellipse(%d,%d,%d,%d)", &left, &top, &right, &bottom),
                  4);
        EXPECT_EQ(right - left, 5);
        EXPECT_EQ(bottom - top, 5);
    }
    EXPECT_EQ(CallsOf(log, "SelectBrush")[0], "SelectBrush(solid," + ui::ColorText(0xFF0000) + ")");

    CStudyPSAR empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

// A new Horizontal Bands draws 100, 50 and 0 top to bottom over the range of
// its values, and adds rows only once its report flag is on.
TEST_F(OverlayStudies, NewHorizontalBandsShowTheirThreeLinesAndNoRows) {
    auto& bands = chart.Add<CStudyHorizontalBands>(0, &chart.Root());
    chart.Load(bars, bars.Size());
    DrawingRig rig(chart);
    const std::vector<std::string> lines = CallsOf(rig.Draw(bands), "LineTo");
    ASSERT_EQ(lines.size(), 3u);
    const auto y = [&](double value) { return rig.Scale().ValueToY(&bands.valueScale, value); };
    // A band's line ends at the right edge of the pane, at the height of its value. Pixel rows
    // count downwards, so 100 has to give a smaller y than 50, and 50 a smaller one than 0.
    EXPECT_EQ(lines[0], "LineTo(" + std::to_string(rig.PaneRect().right) + "," +
                            std::to_string(y(100.0)) + ")");
    EXPECT_LT(y(100.0), y(50.0));
    EXPECT_LT(y(50.0), y(0.0));
    EXPECT_EQ(bands.rangeMax, 100.0);
    EXPECT_EQ(bands.rangeMin, 0.0);

    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    // The first call runs with the report flag still off and leaves the cursor at 0, so the second
    // one starts from an empty table and its three rows are exactly the bands.
    bands.AddReportRows(100, 90, chart.Data());
    EXPECT_EQ(table.GetCursor(), 0);
    bands.report = 1;
    bands.bands.GetAt(1)->style.m_penColor = 0x123456;
    bands.AddReportRows(100, 90, chart.Data());
    ASSERT_EQ(table.GetCursor(), 3);
    EXPECT_EQ(table.GetRow(1).name, "HB");
    EXPECT_EQ(table.GetRow(1).format, 4);
    EXPECT_EQ(table.GetRow(1).value, 50.0);
    // A band is a constant level, so the values at bars 100 and 90 are the same 50. The changed
    // colour of band 1 has to reach both columns of its own row.
    EXPECT_EQ(table.GetRow(1).prior, 50.0);
    EXPECT_EQ(table.GetRow(1).valueColor, 0x123456u);
    EXPECT_EQ(table.GetRow(1).priorColor, 0x123456u);

    bands.bands.Clear();
    table.Rewind();
    bands.AddReportRows(100, 90, chart.Data());
    EXPECT_EQ(table.GetCursor(), 0);
    EXPECT_TRUE(rig.Draw(bands).empty());
    // Without bands the range is left inverted, with the maximum at the lowest double and the
    // minimum at the highest. Any real value then replaces both, and the empty study adds nothing
    // to a range it is merged into.
    EXPECT_EQ(bands.rangeMax, -std::numeric_limits<double>::max());
    EXPECT_EQ(bands.rangeMin, std::numeric_limits<double>::max());
}

// Recomputing the range labels each band once, however often it runs, and
// a deleted band's label goes with it.
TEST_F(OverlayStudies, HorizontalBandsLabelsDoNotPileUp) {
    auto& bands = chart.Add<CStudyHorizontalBands>(0, &chart.Root());
    bands.lastValueLabel = 1;
    bands.bands.GetAt(2)->value = -12.5;
    chart.Load(bars, bars.Size());
    for (int i = 0; i < 3; ++i) bands.ComputeValueRange(0, 100);
    // One label is in use before the study adds its own, so it is subtracted. Three runs over
    // three bands have to give 3 and not 9.
    EXPECT_EQ(bands.valueScale.labelsInUse - 1, 3);
    EXPECT_EQ(bands.rangeMin, -12.5);
    // Band 0 is the 100. Removing it leaves 50 and -12.5, so the maximum drops to 50 and two
    // labels remain.
    bands.bands.RemoveAt(0);
    bands.ComputeValueRange(0, 100);
    EXPECT_EQ(bands.valueScale.labelsInUse - 1, 2);
    EXPECT_EQ(bands.rangeMax, 50.0);
}

// Bow Tie ranges and labels its three averages up to the last computed bar;
// three rows "BT" in their colours.
TEST_F(OverlayStudies, BowTieRangesLabelsAndRows) {
    auto& bowTie = chart.Add<CStudyBowTie>(0, &chart.Root());
    chart.Load(bars, bars.Size());
    const int32_t last = bowTie.GetLastComputedBar();
    // The range asked for ends 20 bars past the data. The loop below works out the expected limits
    // from bar 40 to the last computed one over all three outputs, leaving out bars without a
    // value.
    bowTie.ComputeValueRange(40, last + 20);
    double max = -std::numeric_limits<double>::max();
    double min = std::numeric_limits<double>::max();
    for (int32_t i = 0; i < 3; ++i) {
        for (int32_t bar = 40; bar <= last; ++bar) {
            const double v = bowTie.GetOutput(i)->GetValue(bar);
            if (IsNoValue(v)) continue;
            max = std::max(max, v);
            min = std::min(min, v);
        }
    }
    EXPECT_EQ(bowTie.rangeMax, max);
    EXPECT_EQ(bowTie.rangeMin, min);
    EXPECT_EQ(bowTie.valueScale.labelsInUse - 1, 3);
    // This range lies wholly past the computed bars, so the limits from the call before have to
    // stay.
    bowTie.ComputeValueRange(last + 1, last + 20);
    EXPECT_EQ(bowTie.rangeMax, max);

    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    bowTie.AddReportRows(100, 90, chart.Data());
    ASSERT_EQ(table.GetCursor(), 3);
    // Green, red and blue, in the order of style1, style2 and style3. Row i, output i and colour i
    // belong together.
    const ui::COLORREF colors[] = {0x00FF00, 0x0000FF, 0xFF0000};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(table.GetRow(i).name, "BT");
        EXPECT_EQ(table.GetRow(i).value, bowTie.GetOutput(i)->GetValue(100));
        EXPECT_EQ(table.GetRow(i).valueColor, colors[i]);
    }
    DrawingRig rig(chart);
    // The log may hold other pens too, so each colour is looked for anywhere in it and the drawing
    // order is not tested.
    const std::vector<std::string> pens = CallsOf(rig.Draw(bowTie), "SelectPen");
    for (ui::COLORREF color : colors) {
        const std::string pen = SelectPenLine(color);
        EXPECT_NE(std::find(pens.begin(), pens.end(), pen), pens.end()) << pen;
    }
}

TEST_F(OverlayStudies, RecordsRoundTripInTheirOrder) {
    auto& psar = chart.Add<CStudyPSAR>(0, &chart.Root());
    psar.start = 0.01;
    psar.maximum = 0.25;
    psar.increment = 0.03;
    psar.style.m_markerSize = 7;
    auto& bands = chart.Add<CStudyHorizontalBands>(0, &chart.Root());
    bands.titleShown = 1;
    bands.bands.GetAt(0)->value = 112.5;
    bands.bands.GetAt(0)->style.m_penColor = 0x0000FF;
    bands.bands.GetAt(1)->style.m_penWidth = 3;
    bands.bands.GetAt(2)->style.m_markerType = kMarkerSquare;
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    // The input is the average and not the prices, so the check on the loaded study shows that the
    // reference itself was saved and resolved.
    auto& bowTie = chart.Add<CStudyBowTie>(0, &ma);
    bowTie.length1 = 4;
    bowTie.length2 = 9;
    bowTie.length3 = 16;
    bowTie.style2.m_penWidth = 2;

    // The tags have to appear as start, maximum, increment, which is 190, 189, 191 and not numeric
    // order. The groups follow in the order given. The PSAR's list has no input reference, while
    // those of the other two studies do.
    ExpectRecordLayout(
        psar, TaggedBytes().Double(190, 0.01).Double(189, 0.25).Double(191, 0.03).Get(),
        {SavedGroup(psar.style), SavedGroup(psar.valueScale), SavedGroup(psar.GetLineTools())});
    // The band groups: the value group, then the style's own group.
    TaggedBytes expectedBands;
    // The list is one group holding two: the first has the count under tag 131, the second one
    // group for each band. Inside a band's group stand the group with the value under 147 and then
    // the style.
    expectedBands.Begin().Begin().Int(131, 3).End().Begin();
    for (const auto& band : bands.bands) {
        expectedBands.Begin().Begin().Double(147, band->value).End();
        // SavedGroup already includes the style's own begin and end, so its bytes are copied raw
        // and not wrapped again.
        for (uint8_t b : SavedGroup(band->style)) expectedBands.Raw({b});
        expectedBands.End();
    }
    expectedBands.End().End();
    EXPECT_EQ(SavedGroup(bands.bands), expectedBands.Get());
    ExpectRecordLayout(bands, TaggedBytes().Int(212, 1).Get(),
                       {expectedBands.Get(), SavedGroup(bands.valueScale), InputRefBytes(bands),
                        SavedGroup(bands.GetLineTools())});
    ExpectRecordLayout(
        bowTie, TaggedBytes().Int(133, 4).Int(151, 9).Int(181, 16).Get(),
        {SavedGroup(bowTie.style1), SavedGroup(bowTie.style2), SavedGroup(bowTie.style3),
         SavedGroup(bowTie.valueScale), InputRefBytes(bowTie), SavedGroup(bowTie.GetLineTools())});

    CStudyPSAR loadedPSAR(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, psar, loadedPSAR);
    EXPECT_EQ(loadedPSAR.increment, 0.03);
    EXPECT_EQ(loadedPSAR.style.m_markerSize, 7);
    CStudyHorizontalBands loadedBands(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, bands, loadedBands);
    // The count is asserted before the bands are read by index. The checks also cover values that
    // were not changed, 50 and 0, so a shift between neighbouring bands would show.
    ASSERT_EQ(loadedBands.bands.GetCount(), 3);
    EXPECT_EQ(loadedBands.bands.GetAt(0)->value, 112.5);
    EXPECT_EQ(loadedBands.bands.GetAt(0)->style.m_penColor, 0x0000FFu);
    EXPECT_EQ(loadedBands.bands.GetAt(1)->value, 50.0);
    EXPECT_EQ(loadedBands.bands.GetAt(1)->style.m_penWidth, 3);
    EXPECT_EQ(loadedBands.bands.GetAt(2)->value, 0.0);
    EXPECT_EQ(loadedBands.bands.GetAt(2)->style.m_markerType, kMarkerSquare);
    EXPECT_EQ(loadedBands.titleShown, 1);
    CStudyBowTie loadedBowTie(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, bowTie, loadedBowTie);
    EXPECT_EQ(loadedBowTie.GetInputStudy(), &ma);
    EXPECT_EQ(loadedBowTie.length3, 16);
    EXPECT_EQ(loadedBowTie.style2.m_penWidth, 2);
}

// A record's bytes with the study's item group replaced by `items` (the
// common items kept) and its groups by `groups`.
std::vector<uint8_t> Layout(const std::vector<uint8_t>& items,
                            const std::vector<std::vector<uint8_t>>& groups) {
    TaggedBytes bytes;
    // The first Begin opens the record and the second its item group. The items are closed before
    // the groups are added, and the final End closes the record. Both parts arrive already encoded
    // and are copied byte by byte.
    bytes.Begin().Begin();
    for (uint8_t b : items) bytes.Raw({b});
    bytes.End();
    for (const auto& group : groups)
        for (uint8_t b : group) bytes.Raw({b});
    bytes.End();
    return bytes.Get();
}

class OverlayLayouts : public StudyLayoutTest {
protected:
    // A band list claiming `count` bands and holding the values' groups.
    static std::vector<uint8_t> BandList(int32_t count, std::initializer_list<double> values) {
        // This has the shape of the saved list in the round trip test above, but the count comes
        // from the caller and need not match the number of values.
        TaggedBytes bytes;
        bytes.Begin().Begin().Int(131, count).End().Begin();
        for (double value : values) {
            // An unknown tag beside the value is skipped; the style group is
            // missing, so the band keeps a new style.
            bytes.Begin().Begin().Int(999, 7).Double(147, value).End().End();
        }
        bytes.End().End();
        return bytes.Get();
    }
};

// The count a layout claims drives nothing: the bands read are the band
// groups it holds, so a million claimed allocates nothing and a count
// below the groups loses none.
TEST_F(OverlayLayouts, TheBandCountIsNotTrusted) {
    struct Case {
        const char* name;
        int32_t count;
        std::initializer_list<double> values;
    };
    const Case cases[] = {
        {"a million claimed, two held", 1000000, {7.0, 8.0}},
        {"a million claimed, none held", 1000000, {}},
        {"one claimed, three held", 1, {1.0, 2.0, 3.0}},
        {"none claimed, one held", 0, {4.0}},
        {"a negative count", -5, {5.0}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // A new study already has three bands. The case that holds none has to end with 0, which
        // shows that loading replaces those bands and does not add to them.
        CStudyHorizontalBands bands(nullptr, &chart.Data(), -1);
        LoadRecord(bands, Layout({}, {BandList(test.count, test.values)}));
        ASSERT_EQ(bands.bands.GetCount(), static_cast<int32_t>(test.values.size()));
        int32_t i = 0;
        for (double value : test.values) {
            EXPECT_EQ(bands.bands.GetAt(i)->value, value);
            // The layout has no style group, so the colour has to equal that of a freshly made
            // style.
            EXPECT_EQ(bands.bands.GetAt(i)->style.m_penColor, CPlotStyle().m_penColor);
            ++i;
        }
    }
}

// Lengths below 1 read as 1; 146 in the item group is the input's output.
TEST_F(OverlayLayouts, BowTieLengthsAreClampedAndTakesTheOldInputIndex) {
    CStudyBowTie bowTie(nullptr, &chart.Data(), -1);
    // Lengths 0 and -40 both become 1, while 12 is kept. No groups follow, so the output index of
    // 1 can come only from item 146.
    LoadRecord(bowTie,
               Layout(TaggedBytes().Int(133, 0).Int(151, -40).Int(181, 12).Int(146, 1).Get(), {}));
    EXPECT_EQ(bowTie.length1, 1);
    EXPECT_EQ(bowTie.length2, 1);
    EXPECT_EQ(bowTie.length3, 12);
    EXPECT_EQ(bowTie.GetInput().outputIndex, 1);
}

// The three as the chart's "Add Study" makes them: from their command ids,
// over the prices, computing with the chart's bars and following a tick.
TEST_F(OverlayStudies, EachComesFromTheFactoryOntoThePricePane) {
    std::vector<CStudy*> added;
    // A failed ASSERT inside the helper returns from the helper alone. This wrapper ends the test
    // as well, which matters because the lines below index into added.
    ASSERT_NO_FATAL_FAILURE(AddFromFactory(chart, {32819, 32841, 32813}, 1, added));
    LoadThenTickLastBar(chart, bars, 80);
    EXPECT_EQ(static_cast<CStudyHorizontalBands*>(added[1])->bands.GetCount(), 3);
    // The main outputs of PSAR and Bow Tie are their first.
    ExpectEachComputedTheLastBar({added[0], added[2]}, 80);
}

using OverlayDialogs = OverlayStudies;

TEST_F(OverlayDialogs, ThePSARDialogEditsTheFactorsAndStyle) {
    auto& psar = chart.Add<CStudyPSAR>(0, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        // The line dialog opened by the click on the sample comes back through this same function,
        // and is dealt with here before the PSAR's own controls are looked up.
        if (EditLineThickness(c, "2")) return;
        EXPECT_EQ(c.GetCaption(), "Parabolic SAR");
        EXPECT_EQ(c.GetText(CDlgPropPSAR::kStart), "0.02");
        EXPECT_EQ(c.GetText(CDlgPropPSAR::kMaximum), "0.2");
        EXPECT_EQ(c.GetText(CDlgPropPSAR::kIncrement), "0.02");
        c.Type(CDlgPropPSAR::kStart, "0.04");
        c.Type(CDlgPropPSAR::kMaximum, "0.4");
        c.Type(CDlgPropPSAR::kIncrement, "0.01");
        c.Click(ids::kSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(psar), dialogs::kIdOk);
    // Comparing with == holds because the typed text and the literal are the same decimal and so
    // give the same nearest double.
    EXPECT_EQ(psar.start, 0.04);
    EXPECT_EQ(psar.maximum, 0.4);
    EXPECT_EQ(psar.increment, 0.01);
    EXPECT_EQ(psar.style.m_penWidth, 2);
    EXPECT_EQ(TitleOf(psar), "Parabolic SAR(0.04,0.4,0.01)");
}

TEST_F(OverlayDialogs, TheBowTieDialogEditsLengthsAndInput) {
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& bowTie = chart.Add<CStudyBowTie>(0, &chart.Root());
    chart.Load(bars, 60);
    const int32_t average = chart.InputsForDialog(bowTie).IndexOf(&ma, 0);
    ASSERT_GE(average, 0);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Bow Tie");
        EXPECT_EQ(c.GetText(CDlgPropBowTie::kLength1), "10");
        EXPECT_EQ(c.GetText(CDlgPropBowTie::kLength2), "20");
        EXPECT_EQ(c.GetText(CDlgPropBowTie::kLength3), "30");
        // A third length of 0 is refused with a message and the dialog stays open; the same field
        // is then given 40. The second length is never touched and has to come back as 20 in the
        // title.
        c.Type(CDlgPropBowTie::kLength3, "0");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(CDlgPropBowTie::kLength1, "5");
        c.Type(CDlgPropBowTie::kLength3, "40");
        c.Select(ids::kSource, average);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(bowTie), dialogs::kIdOk);
    EXPECT_EQ(driver.service.messages,
              std::vector<std::string>{"Please enter an integer between 1 and 1000."});
    EXPECT_EQ(bowTie.length1, 5);
    EXPECT_EQ(bowTie.length3, 40);
    EXPECT_EQ(bowTie.GetInputStudy(), &ma);
    // The input's part of the title is taken from the study, because it contains the average's
    // whole title and would otherwise tie this test to that study's defaults.
    EXPECT_EQ(TitleOf(bowTie), "BT(" + bowTie.InputOutputName() + ",5,20,40)");
}

// The band list: rows of four decimals in the bands' colours; edit and
// delete with nothing selected change nothing, Cancel after Add adds
// nothing; a band is added at 50, edited by a double click and deleted; OK
// copies the list back in order.
TEST_F(OverlayDialogs, TheHorizontalBandsDialogAddsEditsAndDeletesBands) {
    auto& bands = chart.Add<CStudyHorizontalBands>(0, &chart.Root());
    bands.bands.GetAt(0)->style.m_penColor = 0x0000FF;
    const auto rows = [](FakeControls& c) {
        std::vector<std::string> texts;
        const CColorListBox* list = c.GetColorList(dialogs::kIdLevelList);
        for (int32_t i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetItem(i)->text);
        return texts;
    };
    // The function runs for the list dialog and for each band editor opened inside it, told apart
    // by template id. The counter says which editor this is, so the order of the clicks below has
    // to match its three branches.
    int bandEditors = 0;
    DialogDriver driver([&](FakeControls& c) {
        if (c.Decl().templateId == CDlgPropBand::IDD) {
            ++bandEditors;
            EXPECT_EQ(c.GetCaption(), "Band");
            if (bandEditors == 1) {  // the Add that is cancelled
                EXPECT_EQ(c.GetText(CDlgPropBand::kPrice), "50");
                c.Type(CDlgPropBand::kPrice, "75");
                c.Click(dialogs::kIdCancel);
            } else if (bandEditors == 2) {  // the Add taken
                c.Click(dialogs::kIdOk);
            } else {  // the double click on "0.0000"
                EXPECT_EQ(c.GetText(CDlgPropBand::kPrice), "0");
                c.Type(CDlgPropBand::kPrice, "-2.5");
                c.Click(dialogs::kIdOk);
            }
            return;
        }
        EXPECT_EQ(c.GetCaption(), "Horizontal Bands");
        EXPECT_EQ(rows(c), (std::vector<std::string>{"100.0000", "50.0000", "0.0000"}));
        EXPECT_EQ(c.GetColorList(dialogs::kIdLevelList)->GetItem(0)->first, 0x0000FFu);
        EXPECT_EQ(c.GetCheck(CDlgPropHorizontalBands::kShowTitle), 0);
        EXPECT_EQ(c.GetCurSel(dialogs::kIdLevelList), -1);

        // With nothing selected, Edit must not open an editor and Delete must not remove a row, so
        // the counter stays at 0 and three rows remain.
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdEdit);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdDelete);
        EXPECT_EQ(bandEditors, 0);
        EXPECT_EQ(rows(c).size(), 3u);

        // The first Add opens editor 1, where 75 is typed and cancelled, so the list keeps three
        // rows. The second opens editor 2, whose OK puts the proposed 50 at the end and selects it
        // as row 3.
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdAdd);
        EXPECT_EQ(rows(c).size(), 3u);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdAdd);
        EXPECT_EQ(rows(c), (std::vector<std::string>{"100.0000", "50.0000", "0.0000", "50.0000"}));
        EXPECT_EQ(c.GetCurSel(dialogs::kIdLevelList), 3);

        // Row 2 is the 0, which editor 3 turns into -2.5 in place. Deleting row 0, the 100, then
        // leaves 50, -2.5, 50: the order is that of the rows, not of the values.
        c.Select(dialogs::kIdLevelList, 2);
        c.DoubleClick(dialogs::kIdLevelList);
        EXPECT_EQ(rows(c)[2], "-2.5000");
        EXPECT_EQ(c.GetCurSel(dialogs::kIdLevelList), 2);

        c.Select(dialogs::kIdLevelList, 0);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdDelete);
        EXPECT_EQ(rows(c), (std::vector<std::string>{"50.0000", "-2.5000", "50.0000"}));
        c.Click(CDlgPropHorizontalBands::kShowTitle);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(bands), dialogs::kIdOk);
    // Exactly three editors means that neither the clicks without a selection nor the delete
    // opened another one.
    EXPECT_EQ(bandEditors, 3);
    ASSERT_EQ(bands.bands.GetCount(), 3);
    EXPECT_EQ(bands.bands.GetAt(0)->value, 50.0);
    EXPECT_EQ(bands.bands.GetAt(1)->value, -2.5);
    EXPECT_EQ(bands.bands.GetAt(2)->value, 50.0);
    EXPECT_EQ(bands.titleShown, 1);
}

// Cancel keeps the study's bands whatever the dialog did to its copy.
TEST_F(OverlayDialogs, CancelKeepsTheBands) {
    auto& bands = chart.Add<CStudyHorizontalBands>(0, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        // The comma expression turns the result into void, so this return agrees with the other
        // path, which returns nothing.
        if (c.Decl().templateId == CDlgPropBand::IDD) return c.Click(dialogs::kIdOk), void();
        // The dialog's copy goes from 100, 50, 0 to 100, 0 and then 100, 0, 50. It has three bands
        // again, so the count alone would not show a leak; the value at index 1 does, being 50 in
        // the study and 0 in the copy.
        c.Select(dialogs::kIdLevelList, 1);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdDelete);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdAdd);
        c.Click(dialogs::kIdCancel);
    });
    EXPECT_EQ(chart.EditProperties(bands), dialogs::kIdCancel);
    ASSERT_EQ(bands.bands.GetCount(), 3);
    EXPECT_EQ(bands.bands.GetAt(1)->value, 50.0);
}

}  // namespace
