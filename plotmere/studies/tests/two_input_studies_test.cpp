// BAT and Spreader: their series functions over two inputs, ticks reaching
// either input, titles, ranges, rows, records with both input groups, the
// second input's dependents, and their dialogs with two source combos.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/series_transforms.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_bat.h"
#include "plotmere/dialogs/studies/dlg_prop_spreader.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/price/study_bars.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/two_input/study_bat.h"
#include "plotmere/studies/two_input/study_spreader.h"

using namespace study_kit;

namespace {

class TwoInputStudies : public StudyTest {
protected:
    // Shared and constant, so expectations can be computed from the same prices that were loaded.
    // Some tests load all 160 bars, others only the first 50 or 60, which leaves later bars to
    // append as ticks.
    const SyntheticBars bars = MakeSyntheticBars(160, 23);

    // Points the study's second input at the study's output.
    static void SetSecond(FakeChart& c, CTwoInputStudy& study, const CStudy& second,
                          int32_t output) {
        // The position is looked up in the same list that the study then binds from, since an
        // index means nothing without its list. A failed ASSERT here returns only from this
        // helper; the calling test carries on with the binding unproved.
        const CStudyInputList inputs = c.InputsForLoading();
        ASSERT_TRUE(study.SetSecondInputFromList(inputs, inputs.IndexOf(&second, output)));
    }
};

// BAT on the prices against an average (which has no high or low fields, so
// it is its own high and low); Spreader of the close against the average.
TEST_F(TwoInputStudies, EachShowsItsSeriesFunction) {
    const int32_t pane = chart.AddPane();
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& bat = chart.Add<CStudyBAT>(pane, &chart.Root());
    // Only the first length and the second inversion are changed, so the two sides differ in both
    // settings and a mix-up between them would alter the result.
    bat.lengthOne = 9;
    bat.invertTwo = 1;
    // Bound before the load, so that the one calculation in Load already sees both inputs.
    SetSecond(chart, bat, ma, 0);
    auto& spreader = chart.Add<CStudySpreader>(pane, &chart.Root());
    spreader.multiplierTwo = 2.0;
    spreader.logOne = 1;
    spreader.mode = CStudySpreader::kDifference;
    SetSecond(chart, spreader, ma, 0);
    chart.Load(bars, bars.Size());

    const CSeries& close = Price(CStudyBars::kClose);
    const CSeries& average = *ma.GetOutput(0);
    // The expected call takes the first input's high, low and close, then the second's three. The
    // pair 9, false belongs to the prices and 7, true to the average, the 7 being the untouched
    // second length.
    ExpectMatchesMath(*bat.GetOutput(0), [&](CSeries& out) {
        CalcQNSSeries(Price(CStudyBars::kHigh), Price(CStudyBars::kLow), close, average, average,
                      average, out, 0, 9, false, 7, true);
    });
    // 1.0 is the untouched first factor and 2.0 the changed second; true and false are the two log
    // switches. The final 1 is the difference mode, the same number that the record test finds
    // saved for it.
    ExpectMatchesMath(*spreader.GetOutput(0), [&](CSeries& out) {
        CalcPairValueSeries(close, average, out, 0, 1.0, 2.0, true, false, 1);
    });
    EXPECT_EQ(bat.GetOutput(0)->GetName(), TitleOf(bat));
    EXPECT_EQ(TitleOf(bat), "BAT(" + close.GetName() + " " + average.GetName() + ")");
    // The title carries just the inputs and the operator: neither the factor 2.0 nor the log
    // switch shows in it.
    EXPECT_EQ(TitleOf(spreader), "Spread(" + close.GetName() + " - " + average.GetName() + ")");
    // No new load follows, so the slash below proves that the title is built from the current mode
    // and not kept from the last calculation.
    spreader.mode = CStudySpreader::kRatio;
    EXPECT_EQ(TitleOf(spreader), "Spread(" + close.GetName() + " / " + average.GetName() + ")");
}

// Ticks reach the first input (the prices) and the second (an average
// computed after the study in the chart's order) alike.
TEST_F(TwoInputStudies, TicksEqualAFullRun) {
    // The setup is a function of the chart it is given, so the ticked chart and the fully loaded
    // one can be built alike. Anything it needs must be added through its parameter, not through
    // the fixture's chart.
    ExpectIncrementalEqualsFull(router, bars, [](FakeChart& c) {
        const int32_t pane = c.AddPane();
        auto& bat = c.Add<CStudyBAT>(pane, &c.Root());
        auto& spreader = c.Add<CStudySpreader>(pane, &c.Root());
        auto& ma = c.Add<CStudyMA>(0, &c.Root());
        ma.length = 4;
        SetSecond(c, bat, ma, 0);
        SetSecond(c, spreader, ma, 0);
        // The roles are swapped here: the average is the first input and the close the second.
        // This study is also added after the average, so both orders of computing are covered.
        auto& reversed = c.Add<CStudyBAT>(pane, &ma);
        reversed.invertOne = 1;
        SetSecond(c, reversed, c.Root(), CStudyBars::kClose);
    });
}

// Identical inputs give 0 wherever BAT has a value; as a histogram its
// range holds 0 even when every value lies above it.
TEST_F(TwoInputStudies, BATOfIdenticalInputsAndHistogramRanges) {
    const int32_t pane = chart.AddPane();
    // There is no SetSecond in this test, so each study reads the prices on both sides.
    auto& bat = chart.Add<CStudyBAT>(pane, &chart.Root());
    auto& ratio = chart.Add<CStudySpreader>(pane, &chart.Root());
    // The ratio is 3 * close / (1 * close), which is 3 at each bar whatever the prices are. That
    // gives a range known in advance and well away from 0.
    ratio.multiplierOne = 3.0;
    chart.Load(bars, bars.Size());
    int32_t values = 0;
    for (int32_t i = 0; i < bat.GetOutput(0)->GetCount(); ++i) {
        const double v = bat.GetOutput(0)->GetValue(i);
        // Bars without a value are skipped here, which is why the count is checked after the loop:
        // without it, an output with no values at all would pass.
        if (IsNoValue(v)) continue;
        ++values;
        EXPECT_EQ(v, 0.0) << i;
    }
    EXPECT_GT(values, 100);

    // As first displayed, the range hugs the values near 3. The display type counts only when the
    // range is computed, so it has to be computed again after the switch to a histogram, which
    // pulls the minimum down to 0 and leaves the maximum at 3.
    ratio.ComputeValueRange(20, 60);
    EXPECT_GT(ratio.rangeMin, 2.9);
    ratio.displayType = plot::kDisplayHistogram;
    ratio.ComputeValueRange(20, 60);
    EXPECT_EQ(ratio.rangeMin, 0.0);
    EXPECT_NEAR(ratio.rangeMax, 3.0, 1e-12);
}

// Removing the second input, or re-binding away from it, leaves its
// dependents; removing the study leaves the second input's.
TEST_F(TwoInputStudies, TheSecondInputsDependentsStayRight) {
    const int32_t pane = chart.AddPane();
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& other = chart.Add<CStudyMA>(0, &chart.Root());
    auto& bat = chart.Add<CStudyBAT>(pane, &chart.Root());
    SetSecond(chart, bat, ma, 0);
    // Looks at the link from the input's side. The study's own pointer could be right while the
    // input still lists a study that has moved away, so both ends need checking.
    const auto reads = [](const CStudy& input, const CStudy& study) {
        const CStudyArray& d = input.GetDependents();
        return std::find(d.begin(), d.end(), &study) != d.end();
    };
    EXPECT_TRUE(reads(ma, bat));
    SetSecond(chart, bat, other, 0);
    EXPECT_FALSE(reads(ma, bat));
    EXPECT_TRUE(reads(other, bat));
    // Loads indices 0 to 59, so the bars appended below must be 60 and then 61, in that order.
    chart.Load(bars, 60);
    chart.Remove(&other);
    EXPECT_EQ(bat.GetSecondInputStudy(), nullptr);
    chart.AppendBar(bars, 60);  // computes nothing, touches nothing gone
    // The prices are still there and have just ticked, yet the study needs both inputs: its output
    // is empty, not 61 bars long.
    EXPECT_EQ(bat.GetOutput(0)->GetCount(), 0);

    // A study that lost its second input can be bound again. The binding also gives the average a
    // dependent, without which the check after the removal would prove nothing.
    SetSecond(chart, bat, ma, 0);
    chart.Remove(&bat);
    EXPECT_TRUE(ma.GetDependents().empty());
    // The average still gets this tick. A leftover entry among its dependents would lead to the
    // study that was just removed.
    chart.AppendBar(bars, 61);
}

// The report takes one row per study output shown, with the value of the bar asked for; drawing is
// checked only for whether anything is drawn at all.
TEST_F(TwoInputStudies, RowsAndDrawing) {
    const int32_t pane = chart.AddPane();
    auto& spreader = chart.Add<CStudySpreader>(pane, &chart.Root());
    chart.Load(bars, bars.Size());
    CReportTable& table = chart.Data().reportTable;
    // Rewound first, so the study's row is row 0 and a cursor of 1 means that exactly one row was
    // added.
    table.Rewind();
    spreader.AddReportRows(100, 90, chart.Data());
    ASSERT_EQ(table.GetCursor(), 1);
    EXPECT_EQ(table.GetRow(0).name, "Spread");
    EXPECT_EQ(table.GetRow(0).format, 4);
    EXPECT_EQ(table.GetRow(0).value, spreader.GetOutput(0)->GetValue(100));
    EXPECT_EQ(table.GetRow(0).valueColor, 0x0000FFu);

    DrawingRig rig(chart);
    EXPECT_FALSE(rig.Draw(spreader).empty());
    // Has no input and was never loaded, so its output holds no bars and drawing must cope with
    // that.
    CStudySpreader empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

// The records: own items in order, then the style, the scale and both input
// groups in order; both inputs come back on loading.
TEST_F(TwoInputStudies, RecordsRoundTripWithBothInputs) {
    const int32_t pane = chart.AddPane();
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& bat = chart.Add<CStudyBAT>(pane, &chart.Root());
    bat.lengthTwo = 12;
    bat.invertOne = 1;
    bat.upperBandColor = 0x102030;
    SetSecond(chart, bat, ma, 0);
    auto& spreader = chart.Add<CStudySpreader>(pane, &ma);
    spreader.multiplierOne = 0.5;
    spreader.logTwo = 1;
    spreader.mode = CStudySpreader::kDifference;
    spreader.displayType = plot::kDisplayColumns;
    // Bound to the high, not the close that a new study starts with, so the output index has to
    // survive the record for the check after loading to pass.
    SetSecond(chart, spreader, chart.Root(), CStudyBars::kHigh);

    const auto secondRef = [](const CTwoInputStudy& study) {
        return SavedBytes([&](CTaggedFile& file) { study.SaveSecondInputRef(file); });
    };
    // The order of the items is part of the format, and it does not follow the tag numbers: 352,
    // the second inversion, comes straight after 168, the first. Changed fields (12, 1, 0x102030)
    // stand among defaults such as the first length, 7.
    ExpectRecordLayout(bat,
                       TaggedBytes()
                           .Int(133, 7)
                           .Int(151, 12)
                           .Int(168, 1)
                           .Int(352, 0)
                           .Double(147, 50.0)
                           .Double(148, -50.0)
                           .Int(149, 0x102030)
                           .Int(150, 0xC0C0C0)
                           .Int(154, 3)
                           .Get(),
                       {SavedGroup(bat.style), SavedGroup(bat.valueScale), InputRefBytes(bat),
                        secondRef(bat), SavedGroup(bat.GetLineTools())});
    // Tags 147 to 150 and 154 hold the bands, their colours and the display type, as they do for
    // BAT. The factors, log switches and mode come before them under tags of their own.
    ExpectRecordLayout(spreader,
                       TaggedBytes()
                           .Double(253, 0.5)
                           .Double(254, 1.0)
                           .Int(255, 0)
                           .Int(256, 1)
                           .Int(132, 1)
                           .Double(147, 0.0)
                           .Double(148, 0.0)
                           .Int(149, 0xC0C0C0)
                           .Int(150, 0xC0C0C0)
                           .Int(154, 6)
                           .Get(),
                       {SavedGroup(spreader.style), SavedGroup(spreader.valueScale),
                        InputRefBytes(spreader), secondRef(spreader),
                        SavedGroup(spreader.GetLineTools())});

    // Made with no input and an id of -1, so both inputs found below can only have come from the
    // record.
    CStudyBAT loadedBAT(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, bat, loadedBAT);
    EXPECT_EQ(loadedBAT.GetInputStudy(), &chart.Root());
    EXPECT_EQ(loadedBAT.GetSecondInputStudy(), &ma);
    EXPECT_EQ(loadedBAT.lengthTwo, 12);
    CStudySpreader loadedSpreader(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, spreader, loadedSpreader);
    EXPECT_EQ(loadedSpreader.GetInputStudy(), &ma);
    EXPECT_EQ(loadedSpreader.GetSecondInputStudy(), &chart.Root());
    EXPECT_EQ(loadedSpreader.GetSecondInput().outputIndex, CStudyBars::kHigh);
    EXPECT_EQ(loadedSpreader.displayType, plot::kDisplayColumns);
}

// A study fresh from the factory has both inputs bound already, the second to the close, so it can
// be computed before anyone opens its dialog.
TEST_F(TwoInputStudies, EachComesFromTheFactoryReadingThePricesTwice) {
    for (int32_t command : {CStudyBAT::kCommand, CStudySpreader::kCommand}) {
        SCOPED_TRACE(command);
        std::unique_ptr<CStudy> made =
            CreateStudy(command, &chart.Root(), &chart.Data(), chart.NextStudyId());
        ASSERT_NE(made, nullptr);
        // Ownership passes to the chart here and made is empty afterwards, so the test goes on
        // with the reference that Insert returns.
        auto& study = static_cast<CTwoInputStudy&>(chart.Insert(chart.AddPane(), std::move(made)));
        EXPECT_EQ(study.GetSecondInputStudy(), &chart.Root());
        EXPECT_EQ(study.GetSecondInput().outputIndex, CStudyBars::kClose);
    }
    chart.Load(bars, 50);
    for (CStudy* study : chart.Studies()) EXPECT_EQ(study->GetOutput(0)->GetCount() > 0, true);
}

TEST_F(TwoInputStudies, TheBATDialogEditsBothSeries) {
    const int32_t pane = chart.AddPane();
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& bat = chart.Add<CStudyBAT>(pane, &chart.Root());
    chart.Load(bars, 60);
    // The combo is set by position, so the average's place is taken from the list built for this
    // study's dialog. A negative index would mean that the average is not offered.
    const int32_t average = chart.InputsForDialog(bat).IndexOf(&ma, 0);
    ASSERT_GE(average, 0);
    // The driver must exist before EditProperties is called below, because the script runs while
    // that call has the dialog open.
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "BAT");
        EXPECT_EQ(c.GetText(CDlgPropBAT::kLengthOne), "7");
        EXPECT_EQ(c.GetCurSel(ids::kBandDisplay), 3);
        EXPECT_EQ(c.GetText(ids::kUpperBand), "50");
        // An upper band of 150 is refused: OK leaves the dialog open and gives the single message
        // counted below. The same dialog then accepts 40.
        c.Type(ids::kUpperBand, "150");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(ids::kUpperBand, "40");
        c.Type(CDlgPropBAT::kLengthTwo, "14");
        c.Click(CDlgPropBAT::kInvertTwo);
        c.Select(ids::kSecondSource, average);
        c.Select(ids::kBandDisplay, 1);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(bat), dialogs::kIdOk);
    EXPECT_EQ(driver.service.messages.size(), 1u);
    EXPECT_EQ(bat.upperBand, 40.0);
    EXPECT_EQ(bat.lengthTwo, 14);
    EXPECT_EQ(bat.invertTwo, 1);
    EXPECT_EQ(bat.displayType, plot::kDisplayHistogram);
    EXPECT_EQ(bat.GetSecondInputStudy(), &ma);
    EXPECT_EQ(bat.GetInputStudy(), &chart.Root());
}

// Complements the BAT dialog test by changing the first source and leaving the second on the
// prices. Operation 0 is the ratio the study starts with, and 1 is the difference.
TEST_F(TwoInputStudies, TheSpreaderDialogEditsFactorsLogsAndOperation) {
    const int32_t pane = chart.AddPane();
    auto& ma = chart.Add<CStudyMA>(0, &chart.Root());
    auto& spreader = chart.Add<CStudySpreader>(pane, &chart.Root());
    chart.Load(bars, 60);
    const int32_t average = chart.InputsForDialog(spreader).IndexOf(&ma, 0);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Spreader");
        EXPECT_EQ(c.GetCurSel(CDlgPropSpreader::kOperation), 0);
        c.Select(CDlgPropSpreader::kOperation, 1);
        c.Type(CDlgPropSpreader::kFactorTwo, "2.5");
        c.Click(CDlgPropSpreader::kLogOne);
        c.Select(ids::kSource, average);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(spreader), dialogs::kIdOk);
    EXPECT_EQ(spreader.mode, CStudySpreader::kDifference);
    EXPECT_EQ(spreader.multiplierTwo, 2.5);
    EXPECT_EQ(spreader.logOne, 1);
    EXPECT_EQ(spreader.GetInputStudy(), &ma);
    EXPECT_EQ(spreader.GetSecondInputStudy(), &chart.Root());
}

}  // namespace
