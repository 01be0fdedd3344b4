// The moving average, adaptive and Hull studies: the series math they show,
// their minimum bars, titles, rows, ranges, records, script sources and
// dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <functional>
#include <string>
#include <vector>

#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_adaptive_ma.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/studies/averages/study_adaptive_ma.h"
#include "plotmere/studies/averages/study_hull_ma.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/price/study_volume.h"
#include "plotmere/studies/sources/script_ama_source.h"
#include "plotmere/studies/sources/script_hma_source.h"
#include "plotmere/studies/sources/script_ma_source.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_bars_needed.h"
#include "plotmere/studies/testing/expect_report_rows.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"

using namespace study_kit;

namespace {

constexpr int32_t kMovingAverageStudiesOffset = dialogs::property_ids::kOffset;

// The fields are set after Add, so the tests call this before Load, which then computes with them.
// The type is a plain number: 0 simple, 1 exponential, 2 weighted. The dialog's list and the last
// argument of CalcMASeriesByType use the same order, so changing these values breaks both.
CStudyMA& AddMA(FakeChart& chart, CStudy* input, int32_t type, int32_t length, int32_t offset) {
    auto& ma = chart.Add<CStudyMA>(0, input);
    ma.type = type;
    ma.length = length;
    ma.offset = offset;
    return ma;
}

class MovingAverageStudies : public StudyTest {
protected:
    const SyntheticBars bars = MakeSyntheticBars(100, 11);
    // Output 3 of the price study is its close; 1 is the high and 2 the low, as the titles below
    // show. The reference is bound before any bars are loaded and read after Load, so the chart
    // has to fill this same series object rather than replace it.
    const CSeries& close = *chart.Root().GetOutput(3);
};

// Each study shows its series function's values bit for bit, whatever the
// gaps and flat runs of the bars.
TEST_F(MovingAverageStudies, EachShowsItsAveragingFunction) {
    // The studies are added first and loaded once, so that single Load computes them together. The
    // adaptive and Hull averages keep their defaults, which the expected calls below spell out as
    // 9, 2, 30 and 20.
    auto& simple = AddMA(chart, &chart.Root(), CStudyMA::kSimple, 10, 0);
    auto& exponential = AddMA(chart, &chart.Root(), CStudyMA::kExponential, 12, 0);
    auto& weighted = AddMA(chart, &chart.Root(), CStudyMA::kWeighted, 8, 5);
    auto& adaptive = chart.Add<CStudyAdaptiveMA>(0, &chart.Root());
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    chart.Load(bars, bars.Size());

    // The expected call repeats the parameters as literals instead of reading them from the study,
    // so a changed default or type number fails here. The last three arguments are length, offset
    // and type: 10, 0, 0 for the simple average and 8, 5, 2 for the weighted one.
    ExpectMatchesMath(*simple.GetOutput(0),
                      [&](CSeries& out) { CalcMASeriesByType(close, out, 0, 10, 0, 0); });
    ExpectMatchesMath(*exponential.GetOutput(0),
                      [&](CSeries& out) { CalcMASeriesByType(close, out, 0, 12, 0, 1); });
    ExpectMatchesMath(*weighted.GetOutput(0),
                      [&](CSeries& out) { CalcMASeriesByType(close, out, 0, 8, 5, 2); });
    ExpectMatchesMath(*adaptive.GetOutput(0),
                      [&](CSeries& out) { CalcAMASeries(close, out, 0, 9, 2, 30); });
    // CalcHMASeries leaves its intermediate average in this second series. It lives outside the
    // lambda because it is compared afterwards with the study's output 1. That comparison has to
    // stay after the check of output 0, whose lambda fills the series.
    CSeries scratch;
    scratch.Reserve(bars.Size(), 64);
    ExpectMatchesMath(*hull.GetOutput(0),
                      [&](CSeries& out) { CalcHMASeries(close, out, scratch, 0, 20); });
    ExpectSameSeries(scratch, *hull.GetOutput(1));
}

TEST_F(MovingAverageStudies, AllFollowTicksIncrementallyAlsoInAChain) {
    // The studies are built by a function of the chart, so the helper can set up the same group on
    // whichever chart it needs. Everything a study requires has to be created inside the lambda
    // from c, never from the fixture's own chart.
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) {
                                    AddMA(c, &c.Root(), CStudyMA::kSimple, 10, 0);
                                    AddMA(c, &c.Root(), CStudyMA::kExponential, 6, 2);
                                    auto& weighted =
                                        AddMA(c, &c.Root(), CStudyMA::kWeighted, 10, 5);
                                    auto& adaptive = c.Add<CStudyAdaptiveMA>(0, &c.Root());
                                    auto& hull = c.Add<CStudyHullMA>(0, &c.Root());
                                    hull.length = 9;
                                    // Three chains hang off the first studies: a simple average on
                                    // the Hull of length 9, a Hull on the adaptive average, and an
                                    // adaptive average on the weighted one. The weighted one has
                                    // offset 5, so its reader gets an input that runs past the
                                    // last price bar.
                                    AddMA(c, &hull, CStudyMA::kSimple, 3, 0);
                                    c.Add<CStudyHullMA>(0, &adaptive);
                                    c.Add<CStudyAdaptiveMA>(0, &weighted);
                                    c.Add<CStudyVolume>(c.AddPane(), &c.Root());
                                },
                                {.initialBars = 30, .checkEvery = 9});
}

// Length + offset bars for the average; more than length for the adaptive
// and Hull averages. An offset carries the line past the last price bar.
TEST_F(MovingAverageStudies, EachWaitsForItsBarsAndTheOffsetRunsPastTheLastBar) {
    // The number after each maker is the bars needed: 10 + 0 and 10 + 5 for the average, 9 + 1 for
    // the adaptive and 20 + 1 for the Hull. The extra 20 on the offset case is 15 bars plus the 5
    // places by which the line runs ahead.
    ExpectEachWaitsForItsBars(
        {
            {"MA 10", [](FakeChart& c, CStudy& in) -> CStudy& { return AddMA(c, &in, 0, 10, 0); },
             10},
            {"MA 10 offset 5",
             [](FakeChart& c, CStudy& in) -> CStudy& { return AddMA(c, &in, 0, 10, 5); }, 15, 20},
            {"AMA 9", AddOver<CStudyAdaptiveMA>, 10},
            {"HMA 20", AddOver<CStudyHullMA>, 21},
        },
        bars);

    auto& shifted = AddMA(chart, &chart.Root(), CStudyMA::kSimple, 10, 5);
    chart.Load(bars, 100);
    const CSeries& ma = *shifted.GetOutput(0);
    // 100 bars shifted by 5 give 105 values. This is an ASSERT because the loop below reads up to
    // index 104.
    ASSERT_EQ(ma.GetCount(), 105);
    CSeries plain;
    plain.Reserve(100, 0);
    CalcSMASeries(close, plain, 0, 10, 0);
    // The shifted average at i + 5 has to be the unshifted one at i, so bar 99's average stands at
    // index 104. Bit patterns are compared because == on doubles rejects two equal NaNs and
    // accepts zeros of opposite sign.
    for (int32_t i = 0; i < 100; ++i)
        EXPECT_EQ(std::bit_cast<uint64_t>(ma.GetValue(i + 5)),
                  std::bit_cast<uint64_t>(plain.GetValue(i)))
            << i;
}

// The title names the input output and the parameters, and becomes the main
// output's name at each calculation.
TEST_F(MovingAverageStudies, TitlesNameInputAndParameters) {
    auto& simple = AddMA(chart, &chart.Root(), CStudyMA::kSimple, 10, 0);
    auto& exponential = AddMA(chart, &chart.Root(), CStudyMA::kExponential, 20, 3);
    auto& weighted = AddMA(chart, &chart.Root(), CStudyMA::kWeighted, 10, 0);
    auto& adaptive = chart.Add<CStudyAdaptiveMA>(0, &chart.Root());
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    auto& onHigh = chart.Add<CStudyHullMA>(0, &chart.Root());
    // The list holds study and output pairs, and IndexOf turns the pair of price study and output
    // 1 into the entry that SetInputFromList takes. The input is moved before Load, so the
    // calculation already names the output "HMA(High,20)".
    CStudyInputList all = chart.InputsForLoading();
    onHigh.SetInputFromList(all, all.IndexOf(&chart.Root(), 1));
    // A study with no input and no place in the chart. Its title still has to be formed, with
    // nothing where the input's name would stand.
    CStudyMA orphan(nullptr, &chart.Data(), -1);
    chart.Load(bars, 50);
    struct Case {
        const CStudy& study;
        const char* title;
    };
    // The simple type adds no suffix, while the other two end in "Exp" or "Wted"; the offset is
    // shown even when it is 0. The cases hold references, so the titles are read after Load.
    const Case cases[] = {
        {simple, "MA(Close,10,0)"},
        {exponential, "MA(Close,20,3,Exp)"},
        {weighted, "MA(Close,10,0,Wted)"},
        {adaptive, "AMA(Close,9,2,30)"},
        {hull, "HMA(Close,20)"},
        {onHigh, "HMA(High,20)"},
        {orphan, "MA(,10,0)"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(TitleOf(test.study), test.title);
        // The orphan is never computed by the chart, so its output name is not compared with its
        // title.
        if (test.study.GetInputStudy()) {
            EXPECT_EQ(test.study.GetOutput(0)->GetName(), test.title);
        }
    }
    // The title is built when asked for: a changed type shows at once, with no new calculation in
    // between.
    simple.type = CStudyMA::kWeighted;
    EXPECT_EQ(TitleOf(simple), "MA(Close,10,0,Wted)");
}

TEST_F(MovingAverageStudies, OverlaysWithTheirCommandsColourAndFormat) {
    // Braced initialisers run from left to right, so the studies are added in the order in which
    // the commands array below lists their ids. The two arrays are read with the same index and
    // have to be changed together.
    const CLineStudy* studies[] = {&AddMA(chart, &chart.Root(), 0, 10, 0),
                                   &chart.Add<CStudyAdaptiveMA>(0, &chart.Root()),
                                   &chart.Add<CStudyHullMA>(0, &chart.Root())};
    const int32_t commands[] = {32800, 32806, 32844};
    for (int32_t i = 0; i < 3; ++i) {
        const CLineStudy& study = *studies[i];
        EXPECT_EQ(study.commandId, commands[i]);
        EXPECT_EQ(study.overlay, 1);
        // Colours hold red in the low byte, so 0x0000FF is red. GetColor has to give the pen's
        // colour, which the report rows and value labels also use.
        EXPECT_EQ(study.style.m_penColor, 0x0000FFu);
        EXPECT_EQ(study.GetColor(), 0x0000FFu);
        EXPECT_EQ(study.GetValueFormat(), 4);
        EXPECT_EQ(study.MainOutputIndex(), 0);
        EXPECT_EQ(study.GetInput().outputIndex, 3);
    }
}

// The Hull study's intermediate average is never offered as an input.
TEST_F(MovingAverageStudies, TheHullStudysHiddenAverageIsNeverAnInput) {
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    auto& other = AddMA(chart, &chart.Root(), 0, 10, 0);
    chart.Load(bars, 50);
    // The name and the flag are checked first so that the -1 below means the hidden output was
    // left out, and not that output 1 is some other series.
    ASSERT_EQ(hull.GetOutput(1)->GetName(), "MA");
    EXPECT_TRUE(hull.GetOutput(1)->GetFlags() & CStudy::kHiddenOutput);
    // Both lists are tried: the one offered to a dialog editing another study and the one used
    // while loading. The main output has to be in each, which shows that it is the hidden output
    // and not the whole Hull study that is missing.
    for (const CStudyInputList& list : {chart.InputsForDialog(other), chart.InputsForLoading()}) {
        EXPECT_GE(list.IndexOf(&hull, 0), 0);
        EXPECT_EQ(list.IndexOf(&hull, 1), -1);
    }
}

TEST_F(MovingAverageStudies, RowsNameTheOutputInTheStyleColour) {
    auto& ma = AddMA(chart, &chart.Root(), CStudyMA::kExponential, 10, 0);
    auto& adaptive = chart.Add<CStudyAdaptiveMA>(0, &chart.Root());
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    // A colour other than the default shows that the row follows the style and is not fixed.
    hull.style.m_penColor = 0x00FF00;
    chart.Load(bars, 80);
    // The rows are asked for at bars 70 and 60, both inside the 80 loaded. The moving average
    // names its row with its full title, the other two with a short name without parameters.
    ExpectReportRows(chart, {&ma, &adaptive, &hull}, 70, 60,
                     {{"MA(Close,10,0,Exp)", 4, *ma.GetOutput(0), ma.GetColor()},
                      {"AMA", 4, *adaptive.GetOutput(0), adaptive.GetColor()},
                      {"HMA", 4, *hull.GetOutput(0), hull.GetColor()}});
    CReportTable& table = chart.Data().reportTable;
    // No input, no row.
    CStudyMA orphan(nullptr, &chart.Data(), -1);
    // The table still holds the rows of the check above. Rewinding puts its cursor back to 0, so
    // any row the orphan added would show as a higher cursor.
    table.Rewind();
    orphan.AddReportRows(70, 60, chart.Data());
    EXPECT_EQ(table.GetCursor(), 0);
}

// Form A (the average) labels the last computed bar whatever was scanned;
// form B (adaptive, Hull) keeps its range when nothing computed is visible.
TEST_F(MovingAverageStudies, RangesInTheirTwoForms) {
    auto& ma = AddMA(chart, &chart.Root(), CStudyMA::kSimple, 10, 5);
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    chart.Load(bars, 60);
    // No label where that bar has no value.
    const auto expectLabelAt = [](const CStudy& study, int32_t bar) {
        const double value = study.GetOutput(0)->GetValue(bar);
        if (IsNoValue(value)) {
            EXPECT_EQ(study.valueScale.labelsInUse, 1);
            return;
        }
        ASSERT_EQ(study.valueScale.labelsInUse, 2);
        EXPECT_EQ(study.valueScale.labels[1]->value, value);
        EXPECT_EQ(study.valueScale.labels[1]->background, study.GetColor());
    };
    // Sixty bars end at index 59. A range up to 200 is therefore labelled at 59, while ranges up
    // to 58 and 40 are labelled at their own last bar, although the offset gives the average
    // values beyond the last price.
    for (const int32_t last : {200, 58, 40}) {
        SCOPED_TRACE(last);
        ma.ComputeValueRange(20, last);
        expectLabelAt(ma, std::min(last, 59));
    }

    hull.ComputeValueRange(20, 40);
    const double max = hull.rangeMax;
    const double min = hull.rangeMin;
    EXPECT_LT(min, max);
    expectLabelAt(hull, 40);
    // Bars 70 to 90 lie past the 60 loaded, and 0 to -1 is an empty range. Neither holds a
    // computed value, so the limits found over bars 20 to 40 have to survive both calls.
    hull.ComputeValueRange(70, 90);
    hull.ComputeValueRange(0, -1);
    EXPECT_EQ(hull.rangeMax, max);
    EXPECT_EQ(hull.rangeMin, min);

    DrawingRig rig(chart);
    EXPECT_FALSE(rig.Draw(hull).empty());
    CStudyHullMA empty(nullptr, &chart.Data(), -1);
    EXPECT_TRUE(rig.Draw(empty).empty());
}

TEST_F(MovingAverageStudies, RecordsRoundTripWithTheirOwnItems) {
    // The saved values differ from a new study's, such as 17 against 10 and offset 4 against 0. An
    // item lost on the way would leave the default in the loaded study and fail the checks below.
    auto& ma = AddMA(chart, &chart.Root(), CStudyMA::kWeighted, 17, 4);
    ma.style.m_penWidth = 2;
    ma.scaleFlags = 6;
    auto& adaptive = chart.Add<CStudyAdaptiveMA>(0, &ma);
    adaptive.length = 12;
    adaptive.fast = 3;
    adaptive.slow = 40;
    auto& hull = chart.Add<CStudyHullMA>(0, &adaptive);
    hull.length = 33;
    CStudyInputList all = chart.InputsForLoading();
    // The Hull study was added on the adaptive average and is moved here to the price study's
    // high. Output 1 also differs from the default 3, so the check at the end shows that the
    // output index was saved as well as the study.
    hull.SetInputFromList(all, all.IndexOf(&chart.Root(), 1));

    CStudyMA loadedMA(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, ma, loadedMA);
    EXPECT_EQ(loadedMA.type, CStudyMA::kWeighted);
    EXPECT_EQ(loadedMA.length, 17);
    EXPECT_EQ(loadedMA.offset, 4);
    EXPECT_EQ(loadedMA.style.m_penWidth, 2);
    EXPECT_EQ(loadedMA.scaleFlags, 6);
    CStudyAdaptiveMA loadedAdaptive(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, adaptive, loadedAdaptive);
    EXPECT_EQ(loadedAdaptive.length, 12);
    EXPECT_EQ(loadedAdaptive.fast, 3);
    EXPECT_EQ(loadedAdaptive.slow, 40);
    // The loaded copy has to point at the very average in this chart, so a record's input is
    // resolved against the chart's studies and not copied along with it.
    EXPECT_EQ(loadedAdaptive.GetInputStudy(), &ma);
    CStudyHullMA loadedHull(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, hull, loadedHull);
    EXPECT_EQ(loadedHull.length, 33);
    EXPECT_EQ(loadedHull.GetInput().outputIndex, 1);
}

// Between the price study and a study on weekly bars, each average becomes
// the same average over the weekly bars' sources.
TEST_F(MovingAverageStudies, EachBecomesItsScriptSourceInAnIntervalChain) {
    chart.ServeOtherIntervals();
    auto& ma = AddMA(chart, &chart.Root(), CStudyMA::kExponential, 4, 0);
    auto& adaptive = chart.Add<CStudyAdaptiveMA>(0, &chart.Root());
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    // Length 6 needs 7 weekly bars where the default 20 would need 21. Folding to weeks leaves far
    // fewer bars than were loaded, and too few would leave nothing to compare.
    hull.length = 6;
    CStudy* averages[] = {&ma, &adaptive, &hull};
    std::vector<IntervalAverageStudy*> weekly;
    for (CStudy* average : averages)
        weekly.push_back(&chart.Add<IntervalAverageStudy>(0, average, 2, kIntervalWeekly));
    chart.Load(bars, bars.Size());

    // The expected values come from a second chart whose own bars are weekly, with the same three
    // studies and the same lengths. Any parameter changed on the first chart has to be changed
    // here too.
    FakeChart weeklyChart(router, kIntervalWeekly);
    auto& weeklyMA = AddMA(weeklyChart, &weeklyChart.Root(), CStudyMA::kExponential, 4, 0);
    auto& weeklyAdaptive = weeklyChart.Add<CStudyAdaptiveMA>(0, &weeklyChart.Root());
    auto& weeklyHull = weeklyChart.Add<CStudyHullMA>(0, &weeklyChart.Root());
    weeklyHull.length = 6;
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());
    const CStudy* onWeekly[] = {&weeklyMA, &weeklyAdaptive, &weeklyHull};

    // averages, weekly and onWeekly run in the same order. For each, source 0 has to be the weekly
    // prices and source 1 the average built on them, whose default field is then compared with the
    // weekly chart's output.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(TitleOf(*averages[i]));
        const auto& sources = weekly[i]->GetScriptSources();
        ASSERT_EQ(sources.size(), 2u);
        EXPECT_NE(dynamic_cast<const CScriptPriceSource*>(sources[0].get()), nullptr);
        const CSeries* field = sources[1]->GetDefaultField();
        ASSERT_NE(field, nullptr);
        ExpectSameSeries(*onWeekly[i]->GetOutput(0), *field);
    }
    // Equal values alone would not show which class produced them. A dynamic_cast on a pointer
    // gives null for another type, so these three pin the source class of each average.
    EXPECT_NE(dynamic_cast<const CScriptMASource*>(weekly[0]->GetScriptSources()[1].get()),
              nullptr);
    EXPECT_NE(dynamic_cast<const CScriptAMASource*>(weekly[1]->GetScriptSources()[1].get()),
              nullptr);
    EXPECT_NE(dynamic_cast<const CScriptHMASource*>(weekly[2]->GetScriptSources()[1].get()),
              nullptr);
}

class MovingAverageDialogs : public MovingAverageStudies {
protected:
    // The position in the input list is also the selection index of the dialog's source box. The
    // list is made for the edited study, so an index found for one study should not be used in
    // another's dialog. It is -1 when the output is not offered.
    int32_t EntryOf(const CStudy& edited, const CStudy& input, int32_t output) {
        return chart.InputsForDialog(edited).IndexOf(&input, output);
    }
};

TEST_F(MovingAverageDialogs, TheMovingAverageDialogEditsEverythingAndRebinds) {
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    auto& ma = AddMA(chart, &chart.Root(), CStudyMA::kSimple, 10, 0);
    chart.Load(bars, 60);
    // Inside this test, close is a list index and hides the fixture's series of the same name.
    const int32_t close = EntryOf(ma, chart.Root(), 3);
    const int32_t hullEntry = EntryOf(ma, hull, 0);
    ASSERT_GE(hullEntry, 0);
    // The same function serves the property dialog and the line dialog opened from it.
    // EditLineThickness handles the line dialog and returns true, so it has to come first;
    // otherwise the checks below would run against the wrong controls.
    DialogDriver driver([&](FakeControls& c) {
        if (EditLineThickness(c, "3")) return;
        EXPECT_EQ(c.GetCaption(), "Moving Average");
        EXPECT_EQ(c.GetText(kLength), "10");
        EXPECT_EQ(c.GetText(kMovingAverageStudiesOffset), "0");
        EXPECT_EQ(c.GetCurSel(ids::kSource), close);
        EXPECT_EQ(c.GetCurSel(ids::kAverageType), 0);
        EXPECT_EQ(c.GetStrings(ids::kAverageType),
                  (std::vector<std::string>{"Simple", "Exponential", "Weighted"}));
        c.Type(kLength, "20");
        c.Type(kMovingAverageStudiesOffset, "3");
        c.Select(ids::kAverageType, 2);
        c.Select(ids::kSource, hullEntry);
        // This click opens the line dialog, which runs the enclosing function again and sets the
        // thickness to 3 before OK is pressed here.
        c.Click(ids::kSampleEdit);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(ma), dialogs::kIdOk);
    EXPECT_EQ(ma.length, 20);
    EXPECT_EQ(ma.offset, 3);
    EXPECT_EQ(ma.type, CStudyMA::kWeighted);
    EXPECT_EQ(ma.style.m_penWidth, 3);
    EXPECT_EQ(ma.GetInputStudy(), &hull);
    // Choosing another source also has to register the average with its new input, which is how
    // the Hull study comes to list it as a dependent.
    EXPECT_EQ(hull.GetDependents(), CStudyArray{&ma});
    EXPECT_EQ(TitleOf(ma), "MA(HMA(Close,20),20,3,Wted)");
}

TEST_F(MovingAverageDialogs, TheAdaptiveDialogChecksItsPeriods) {
    auto& adaptive = chart.Add<CStudyAdaptiveMA>(0, &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Adaptive Moving Average");
        EXPECT_EQ(c.GetText(kLength), "9");
        EXPECT_EQ(c.GetText(CDlgPropAdaptiveMA::kFastest), "2");
        EXPECT_EQ(c.GetText(CDlgPropAdaptiveMA::kSlowest), "30");
        // OK is pressed three times. A fastest period of 0 and then a slowest of 1001 fall just
        // outside 1 to 1000, so each gives one message and leaves the dialog open. The third
        // press, with 4, 50 and 14, passes and closes it.
        c.Type(CDlgPropAdaptiveMA::kFastest, "0");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(CDlgPropAdaptiveMA::kFastest, "4");
        c.Type(CDlgPropAdaptiveMA::kSlowest, "1001");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(CDlgPropAdaptiveMA::kSlowest, "50");
        c.Type(kLength, "14");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(adaptive), dialogs::kIdOk);
    EXPECT_EQ(driver.service.messages,
              (std::vector<std::string>{"Please enter an integer between 1 and 1000.",
                                        "Please enter an integer between 1 and 1000."}));
    EXPECT_EQ(adaptive.length, 14);
    EXPECT_EQ(adaptive.fast, 4);
    EXPECT_EQ(adaptive.slow, 50);
}

TEST_F(MovingAverageDialogs, TheHullDialogEditsLengthAndSource) {
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    // Output 2 is the price study's low. No bars are loaded in this test, so the entry and the
    // final title come from the studies alone.
    const int32_t low = EntryOf(hull, chart.Root(), 2);
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Hull Moving Average");
        EXPECT_EQ(c.GetText(kLength), "20");
        c.Type(kLength, "9");
        c.Select(ids::kSource, low);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(hull), dialogs::kIdOk);
    EXPECT_EQ(hull.length, 9);
    EXPECT_EQ(hull.GetInput().outputIndex, 2);
    EXPECT_EQ(TitleOf(hull), "HMA(Low,9)");
}

// Whatever the user changed, Cancel and Remove hand their result back and
// leave the study as it was.
TEST_F(MovingAverageDialogs, CancelAndRemoveChangeNothing) {
    auto& ma = AddMA(chart, &chart.Root(), CStudyMA::kExponential, 10, 2);
    auto& adaptive = chart.Add<CStudyAdaptiveMA>(0, &chart.Root());
    auto& hull = chart.Add<CStudyHullMA>(0, &chart.Root());
    CStudy* studies[] = {&ma, &adaptive, &hull};
    // Three studies with two endings make six runs. The studies are shared between runs, so a
    // change that leaked out of one would also upset the runs after it.
    for (CStudy* study : studies) {
        for (const int32_t ending : {dialogs::kIdCancel, dialogs::kIdRemove}) {
            SCOPED_TRACE(TitleOf(*study));
            // The title covers the input and the numeric parameters at once. Pen width and scale
            // side are not part of it and are checked separately below.
            const std::string before = TitleOf(*study);
            const auto* line = static_cast<const CLineStudy*>(study);
            const int32_t width = line->style.m_penWidth;
            const int32_t high = EntryOf(*study, chart.Root(), 1);
            DialogDriver driver([&](FakeControls& c) {
                if (EditLineThickness(c, "7")) return;
                c.Type(kLength, "33");
                c.Select(ids::kSource, high);
                c.Click(ids::kSampleEdit);
                c.Click(dialogs::kIdScaleLeft);
                c.Click(ending);
            });
            // EditProperties hands back the id of the button. For Remove the study is still there
            // and unchanged afterwards, so taking it off the chart is left to the caller.
            EXPECT_EQ(chart.EditProperties(*study), ending);
            EXPECT_EQ(TitleOf(*study), before);
            EXPECT_EQ(line->style.m_penWidth, width);
            EXPECT_EQ(study->scaleFlags, CStudy::kScaleRight);
            EXPECT_EQ(study->GetInput().outputIndex, 3);
        }
    }
}

}  // namespace
