// OBV, VFI and Ease of Movement: the series math they show, their minimum
// bars, titles, flags, ranges, rows, drawing, records, script sources and
// dialogs.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/math/volume_oscillators.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/typical_price_view.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/studies/dlg_prop_eom.h"
#include "plotmere/dialogs/studies/dlg_prop_obv.h"
#include "plotmere/dialogs/studies/dlg_prop_vfi.h"
#include "plotmere/dialogs/studies/study_dialog_ids.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/sources/script_eom_source.h"
#include "plotmere/studies/sources/script_obv_source.h"
#include "plotmere/studies/sources/script_vfi_source.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_bars_needed.h"
#include "plotmere/studies/testing/expect_factory.h"
#include "plotmere/studies/testing/expect_interval_chain.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/volume/study_eom.h"
#include "plotmere/studies/volume/study_obv.h"
#include "plotmere/studies/volume/study_vfi.h"

using namespace study_kit;

namespace {

namespace ui = platform::ui;

using VolumeStudies = StudyTestWithBars<160, 52>;

// Each shows its series function bit for bit, gaps and flat runs included.
TEST_F(VolumeStudies, EachShowsItsSeriesFunction) {
    const int32_t pane = chart.AddPane();
    auto& obv = chart.Add<CStudyOBV>(pane, &chart.Root());
    auto& qvobv = chart.Add<CStudyOBV>(pane, &chart.Root());
    qvobv.risingVolume = 1;
    // The periods are shortened from the defaults because the title test shows a default period of
    // 130, which would leave few of the 160 bars past the lookback. The smoothing of 3, the cutoff
    // of 0.2 and the volume cap of 2.5 stay at their defaults and reappear as literals in the
    // reference call below.
    auto& vfi = chart.Add<CStudyVFI>(pane, &chart.Root());
    vfi.period = 20;
    vfi.volatilityPeriod = 10;
    // This one keeps the default period of 130, which does no harm: the simple variant is compared
    // with CalcVFISeriesAlt, which takes the smoothing of 3 but no period.
    auto& simple = chart.Add<CStudyVFI>(pane, &chart.Root());
    simple.simple = 1;
    auto& eom = chart.Add<CStudyEOM>(pane, &chart.Root());
    auto& weighted = chart.Add<CStudyEOM>(pane, &chart.Root());
    weighted.method = 2;
    // Parameters are set before this call because loading computes the outputs that the
    // comparisons below read.
    chart.Load(bars, bars.Size());
    const CSeries& high = Price(CStudyBars::kHigh);
    const CSeries& low = Price(CStudyBars::kLow);
    const CSeries& close = Price(CStudyBars::kClose);
    const CSeries& volume = Price(CStudyBars::kVolume);

    ExpectMatchesMath(*obv.GetOutput(0),
                      [&](CSeries& out) { CalcOBVSeries(volume, close, out, 0, false); });
    ExpectMatchesMath(*qvobv.GetOutput(0),
                      [&](CSeries& out) { CalcOBVSeries(volume, close, out, 0, true); });

    const CTypicalPriceView typical(&high, &low, &close);
    // Four working series for CalcVFISeries. They are declared outside the lambda because they are
    // compared with the study's outputs 1 to 4 once the reference run has filled them.
    std::vector<std::unique_ptr<CSeries>> scratch;
    for (int32_t i = 0; i < 4; ++i) {
        scratch.push_back(std::make_unique<CSeries>());
        scratch.back()->Reserve(bars.Size(), 64);
        scratch.back()->ClearTail();
    }
    ExpectMatchesMath(*vfi.GetOutput(0), [&](CSeries& out) {
        CalcVFISeries(typical, close, volume, out, *scratch[0], *scratch[1], *scratch[2],
                      *scratch[3], 0, 0.2, 2.5, 20, 3, 10);
    });
    // This must follow the comparison above, whose lambda fills the scratch series. The index is
    // shifted by one because output 0 is the main line: scratch[0] is checked against output 1,
    // and scratch[3] against output 4.
    for (int32_t i = 1; i < 5; ++i) ExpectSameSeries(*scratch[i - 1], *vfi.GetOutput(i));
    ExpectMatchesMath(*simple.GetOutput(0), [&](CSeries& out) {
        // Unlike the scratch series above, the flow series is not compared afterwards, so it can
        // live and die inside the lambda.
        auto flow = std::make_unique<CSeries>();
        flow->Reserve(bars.Size(), 64);
        flow->ClearTail();
        CalcVFISeriesAlt(typical, volume, out, *flow, 0, 3);
    });

    // The two studies differ in method alone, 1 by default and 2 for the weighted one, so the
    // reference call takes the method from the study and the period of 14 as a literal.
    for (CStudyEOM* study : {&eom, &weighted}) {
        auto raw = std::make_unique<CSeries>();
        raw->Reserve(bars.Size(), 64);
        raw->ClearTail();
        // One reference call yields both lines: the smoothed signal goes to out and is matched
        // with output 1, while the unsmoothed values land in raw. The check of output 0 therefore
        // has to come after this one.
        ExpectMatchesMath(*study->GetOutput(1), [&](CSeries& out) {
            CalcEOMSeries(high, low, volume, *raw, out, 0, 14, study->method);
        });
        ExpectSameSeries(*raw, *study->GetOutput(0));
    }
}

// Ticks and new bars give what a full run gives, for the studies, for
// averages on them and for weekly studies on them through their sources.
TEST_F(VolumeStudies, AllFollowTicksAndCarryStudiesOnThem) {
    // The set-up is handed over as a function of the chart, so it must build everything on the
    // chart it is given and not touch the fixture's own. The run starts from 30 bars and uses a
    // check interval of 43.
    ExpectIncrementalEqualsFull(router, bars,
                                [](FakeChart& c) {
                                    // Called before the weekly studies further down are added,
                                    // since those need bars of another interval than the chart's
                                    // own.
                                    c.ServeOtherIntervals();
                                    const int32_t pane = c.AddPane();
                                    CStudy& root = c.Root();
                                    auto& obv = c.Add<CStudyOBV>(pane, &root);
                                    auto& qvobv = c.Add<CStudyOBV>(pane, &root);
                                    qvobv.risingVolume = 1;
                                    auto& vfi = c.Add<CStudyVFI>(pane, &root);
                                    // Lookbacks of 12, 2 and 6 lie well under the 30 starting
                                    // bars. The default period of 130 would reach past them.
                                    vfi.period = 12;
                                    vfi.smoothing = 2;
                                    vfi.volatilityPeriod = 6;
                                    auto& simple = c.Add<CStudyVFI>(pane, &root);
                                    simple.simple = 1;
                                    auto& eom = c.Add<CStudyEOM>(pane, &root);
                                    eom.period = 5;
                                    auto& simpleEOM = c.Add<CStudyEOM>(pane, &root);
                                    // The other EOM keeps its default exponential method, so the
                                    // pair covers two ways of smoothing the signal.
                                    simpleEOM.method = 0;
                                    // The element type is spelled out because the pointers are to
                                    // different classes, and a plain braced list could not deduce
                                    // a common type. Adding a study here gives it both dependents
                                    // below, so the six listed bring twelve more.
                                    for (CStudy* study : std::initializer_list<CStudy*>{
                                             &obv, &qvobv, &vfi, &simple, &eom, &simpleEOM}) {
                                        c.Add<CStudyMA>(pane, study);
                                        c.Add<IntervalAverageStudy>(pane, study, 2,
                                                                    kIntervalWeekly);
                                    }
                                },
                                {.initialBars = 30, .checkEvery = 43});
}

// EOM needs more bars than its period; none computes on an input without
// volume (an RSI) or, for EOM, without a low.
TEST_F(VolumeStudies, EachWaitsForItsBarsAndForVolume) {
    // Rows give a name, a way to add the study over an input, and the fewest bars it needs. Ease
    // of Movement measures the move from one bar to the next, so the first bar has no raw value
    // and a period of 14 needs 15 bars, a period of 3 needs 4. VFI needs just one bar here
    // although its default period is 130.
    ExpectEachWaitsForItsBarsAndPrices(
        {
            {"OBV", AddOver<CStudyOBV>, 1},
            {"VFI", AddOver<CStudyVFI>, 1},
            {"EOM 14", AddOver<CStudyEOM>, 15},
            {"EOM 3", AddWith<CStudyEOM>([](auto& eom) { eom.period = 3; }), 4},
        },
        MakeCompleteBars(40, 4), Filled::kShownOutputs);
}

// OBV starts without its label and row; the titles follow the parameters
// while VFI's output keeps its lengths and EOM's signal is named by them.
TEST_F(VolumeStudies, TitlesNamesAndTheQuietNewOBV) {
    const int32_t pane = chart.AddPane();
    auto& obv = chart.Add<CStudyOBV>(pane, &chart.Root());
    auto& vfi = chart.Add<CStudyVFI>(pane, &chart.Root());
    // Set to the simple variant first, so that the title and the output name can be seen to differ
    // before the flag is cleared again further down.
    vfi.simple = 1;
    auto& eom = chart.Add<CStudyEOM>(pane, &chart.Root());
    chart.Load(bars, 80);

    EXPECT_EQ(obv.lastValueLabel, 0);
    EXPECT_EQ(obv.report, 0);
    // Labels are counted after a range computation, because that is the step that puts them in
    // use. With lastValueLabel at 0 it leaves none.
    obv.ComputeValueRange(40, 79);
    EXPECT_EQ(obv.valueScale.labelsInUse, 0);
    CReportTable& table = chart.Data().reportTable;
    // Rewinding puts the cursor at 0, so later reads of it count the rows added since.
    table.Rewind();
    // Bar 70 is the one reported and bar 60 the anchor for the comparison value. With report at 0
    // the call leaves the cursor where it was.
    obv.AddReportRows(70, 60, chart.Data());
    EXPECT_EQ(table.GetCursor(), 0);
    EXPECT_EQ(TitleOf(obv), "OBV");
    // Changed without another load: the title is built from the current flag when asked for, not
    // from anything stored by the calculation.
    obv.risingVolume = 1;
    EXPECT_EQ(TitleOf(obv), "QVOBV");
    // The same call as before now adds one row, which shows that the report flag alone held it
    // back. The row takes its name from the variant, as the title does.
    obv.report = 1;
    obv.AddReportRows(70, 60, chart.Data());
    ASSERT_EQ(table.GetCursor(), 1);
    EXPECT_EQ(table.GetRow(0).name, "QVOBV");
    EXPECT_EQ(table.GetRow(0).format, 0);

    EXPECT_EQ(TitleOf(vfi), "VFI(Simple)");
    // The output's name keeps the lengths even while the title says Simple, and the key carries no
    // parameters at all. Code that finds an output by its key is thus unaffected by edits to the
    // lengths.
    EXPECT_EQ(vfi.GetOutput(0)->GetName(), "VFI(130,3)");
    EXPECT_EQ(vfi.OutputKey(0), "VFI");
    vfi.simple = 0;
    EXPECT_EQ(TitleOf(vfi), "VFI(130,3)");

    EXPECT_EQ(TitleOf(eom), "Ease of Movement(14,Exp)");
    EXPECT_EQ(eom.GetOutput(1)->GetName(), "EOMSignal(14,Exp)");
    EXPECT_EQ(eom.OutputKey(1), "Signal");
    // The method picks the suffix: 1 gives Exp, 2 gives Wted, and 0 gives none, leaving just the
    // period in the brackets.
    eom.method = 0;
    EXPECT_EQ(TitleOf(eom), "Ease of Movement(14)");
    eom.method = 2;
    EXPECT_EQ(TitleOf(eom), "Ease of Movement(14,Wted)");
}

// Rows in each study's format, the comparison value missing without an
// anchor; ranges by rule B and over both EOM lines.
TEST_F(VolumeStudies, RowsAndRanges) {
    const int32_t pane = chart.AddPane();
    auto& vfi = chart.Add<CStudyVFI>(pane, &chart.Root());
    vfi.period = 20;
    auto& eom = chart.Add<CStudyEOM>(pane, &chart.Root());
    const SyntheticBars complete = MakeCompleteBars(80, 5);
    chart.Load(complete, 80);
    CReportTable& table = chart.Data().reportTable;
    table.Rewind();
    // INT_MAX stands for having no anchor, so the prior value of VFI's row must be the no-value
    // mark. The next call passes 60 instead, and its prior is the value at that bar.
    vfi.AddReportRows(70, INT_MAX, chart.Data());
    eom.AddReportRows(70, 60, chart.Data());
    // One row from VFI and two from EOM, in the order of the calls. The check is fatal because the
    // lines after it read rows 0 to 2.
    ASSERT_EQ(table.GetCursor(), 3);
    EXPECT_EQ(table.GetRow(0).name, "VFI");
    EXPECT_EQ(table.GetRow(0).format, 2);
    EXPECT_EQ(table.GetRow(0).value, vfi.GetOutput(0)->GetValue(70));
    EXPECT_TRUE(IsNoValue(table.GetRow(0).prior));
    EXPECT_EQ(table.GetRow(1).name, "EOM");
    EXPECT_EQ(table.GetRow(2).name, "Sig");
    EXPECT_EQ(table.GetRow(2).format, 4);
    EXPECT_EQ(table.GetRow(2).prior, eom.GetOutput(1)->GetValue(60));
    // The row is coloured like the signal line, whose pen has this same colour in the drawing
    // test.
    EXPECT_EQ(table.GetRow(2).valueColor, 0xFF00FFu);

    // The end of 200 lies beyond the 80 loaded bars on purpose. The expected extremes are taken
    // over bars 40 to 79, so the study has to stop at the last bar.
    eom.ComputeValueRange(40, 200);
    // The start values are far outside the data and the wrong way round, so the first value read
    // replaces both.
    double max = -1e300, min = 1e300;
    for (int32_t i = 0; i < 2; ++i) {
        for (int32_t bar = 40; bar < 80; ++bar) {
            max = std::max(max, eom.GetOutput(i)->GetValue(bar));
            min = std::min(min, eom.GetOutput(i)->GetValue(bar));
        }
    }
    // Compared exactly, so the range is the bare extremes of the two lines with no margin added.
    EXPECT_EQ(eom.rangeMax, max);
    EXPECT_EQ(eom.rangeMin, min);
    // Three labels for two lines, and two for VFI's single line below. The last label holds the
    // signal at bar 79, the last loaded bar, because the requested end was past it.
    ASSERT_EQ(eom.valueScale.labelsInUse, 3);
    EXPECT_EQ(eom.valueScale.Label(2).value, eom.GetOutput(1)->GetValue(79));
    vfi.ComputeValueRange(30, 60);
    ASSERT_EQ(vfi.valueScale.labelsInUse, 2);
    // Here the end of 60 is inside the data, so the label shows bar 60 and not the last loaded
    // bar, 79.
    EXPECT_EQ(vfi.valueScale.Label(1).value, vfi.GetOutput(0)->GetValue(60));
}

// OBV as a line or histogram; VFI and EOM over their zero lines; nothing
// before a calculation.
TEST_F(VolumeStudies, Drawing) {
    const int32_t pane = chart.AddPane();
    auto& obv = chart.Add<CStudyOBV>(pane, &chart.Root());
    auto& vfi = chart.Add<CStudyVFI>(pane, &chart.Root());
    vfi.period = 20;
    // The zero lines get colours that no other line here uses, so their pens can be told apart in
    // the recorded drawing.
    vfi.zeroLineColor = 0x123456;
    auto& eom = chart.Add<CStudyEOM>(pane, &chart.Root());
    eom.zeroLineColor = 0x654321;
    // The rig is created before any bars are loaded, so that the loop below can show that drawing
    // yields nothing until then.
    DrawingRig rig(chart);
    for (CStudy* study : std::initializer_list<CStudy*>{&obv, &vfi, &eom})
        EXPECT_TRUE(rig.Draw(*study).empty());
    chart.Load(bars, 80);
    using Pens = std::vector<std::string>;
    // The order of the pens matters: the zero line comes first, so the study's own line is painted
    // over it. EOM follows the same rule, with the signal drawn last.
    EXPECT_EQ(PensSelected(rig.Draw(vfi)),
              (Pens{SelectPenLine(0x123456), SelectPenLine(0x008000)}));
    EXPECT_EQ(PensSelected(rig.Draw(eom)),
              (Pens{SelectPenLine(0x654321), SelectPenLine(0xFF0000), SelectPenLine(0xFF00FF)}));
    // Kept from before the switch to a histogram. No reload is needed, as the display setting
    // changes only how the computed values are drawn; the check asks merely that the two drawings
    // differ.
    const auto lines = rig.Draw(obv);
    obv.display = CStudyOBV::kHistogram;
    EXPECT_NE(rig.Draw(obv), lines);
}

TEST_F(VolumeStudies, RecordsHoldTheirItemsInOrderAndRoundTrip) {
    const int32_t pane = chart.AddPane();
    auto& obv = chart.Add<CStudyOBV>(pane, &chart.Root());
    // Values away from the defaults are used in the three studies, so a field that was not saved
    // or not restored would show up as its default in the checks below.
    obv.display = 1;
    obv.risingVolume = 1;
    auto& vfi = chart.Add<CStudyVFI>(pane, &chart.Root());
    vfi.cutoff = 0.5;
    vfi.simple = 1;
    vfi.zeroLineColor = 0x0000FF;
    auto& eom = chart.Add<CStudyEOM>(pane, &chart.Root());
    eom.period = 9;
    eom.method = 2;
    eom.signalStyle.m_penWidth = 2;

    // Items are listed in stored order as tag and value, followed by the nested groups. Tag 132
    // holds the display here but the method in EOM's record, so a tag has a meaning only within
    // its own study.
    ExpectRecordLayout(
        obv, TaggedBytes().Int(132, 1).Int(220, 1).Get(),
        {SavedGroup(obv.style), SavedGroup(obv.valueScale), SavedGroup(obv.GetLineTools())});
    // The changed cutoff, 0.5, is followed by the untouched volume cap of 2.5. Period 130,
    // smoothing 3 and volatility period 30 come next, then the simple flag and the zero line's
    // colour.
    ExpectRecordLayout(
        vfi,
        TaggedBytes()
            .Double(221, 0.5)
            .Double(222, 2.5)
            .Int(103, 130)
            .Int(182, 3)
            .Int(173, 30)
            .Int(223, 1)
            .Int(335, 0x0000FF)
            .Get(),
        {SavedGroup(vfi.style), SavedGroup(vfi.valueScale), SavedGroup(vfi.GetLineTools())});
    // EOM stores two line styles, and their order is part of the layout: swapping them would give
    // the EOM line the signal's pen width of 2 on loading.
    ExpectRecordLayout(eom, TaggedBytes().Int(133, 9).Int(132, 2).Int(335, 0).Get(),
                       {SavedGroup(eom.eomStyle), SavedGroup(eom.signalStyle),
                        SavedGroup(eom.valueScale), SavedGroup(eom.GetLineTools())});

    // The receiving studies have no input and an id of -1, so the changed settings checked after
    // the round trip can only have come from the record.
    CStudyOBV loadedOBV(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, obv, loadedOBV);
    EXPECT_EQ(loadedOBV.display, 1);
    CStudyVFI loadedVFI(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, vfi, loadedVFI);
    EXPECT_EQ(loadedVFI.cutoff, 0.5);
    CStudyEOM loadedEOM(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, eom, loadedEOM);
    EXPECT_EQ(loadedEOM.signalStyle.m_penWidth, 2);
    // Loaded, EOM still reads the high.
    EXPECT_EQ(loadedEOM.GetInput().outputIndex, 1);
}

// From their command ids, in panes of their own; EOM reads the price
// study's high, the others its close.
TEST_F(VolumeStudies, EachComesFromTheFactoryWithItsDefaults) {
    std::vector<CStudy*> added;
    // The order of the ids fixes the order of the studies: OBV, VFI, EOM. The casts and indexes
    // below rely on it, and the fatal check stops the test before they could read a list that was
    // not filled.
    ASSERT_NO_FATAL_FAILURE(AddFromFactory(chart, {32807, 32828, 32820}, 0, added));
    const int32_t inputs[] = {3, 3, 1};
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(added[i]->GetInput().outputIndex, inputs[i]);
    EXPECT_EQ(added[0]->GetValueFormat(), 0);
    EXPECT_EQ(added[1]->GetValueFormat(), 2);
    EXPECT_EQ(added[2]->GetValueFormat(), 4);
    EXPECT_EQ(added[1]->GetColor(), 0x008000u);
    EXPECT_EQ(added[2]->GetColor(), 0xFF0000u);
    // OBV's line and EOM's signal line must start with the same number of levels.
    EXPECT_EQ(static_cast<CStudyOBV*>(added[0])->style.m_levelSet.GetCount(),
              static_cast<CStudyEOM*>(added[2])->signalStyle.m_levelSet.GetCount());
    // 300 bars are well past VFI's default period of 130, so with default settings the last bar,
    // 299, must have a value in the three studies.
    const SyntheticBars complete = MakeCompleteBars(300, 9);
    chart.Load(complete, 300);
    for (const CStudy* study : added) {
        SCOPED_TRACE(TitleOf(*study));
        EXPECT_FALSE(IsNoValue(study->GetOutput(0)->GetValue(299)));
    }
}

// A weekly study on each reads the study's script source.
TEST_F(VolumeStudies, EachBecomesItsScriptSourceInAnIntervalChain) {
    chart.ServeOtherIntervals();
    auto& obv = chart.Add<CStudyOBV>(0, &chart.Root());
    auto& vfi = chart.Add<CStudyVFI>(0, &chart.Root());
    // Short periods, because folding into weeks leaves far fewer bars than were loaded. The weekly
    // chart below must use the same 5 and 3, or the comparison would be between different studies.
    vfi.period = 5;
    auto& eom = chart.Add<CStudyEOM>(0, &chart.Root());
    eom.period = 3;
    // Filled in the order of the list below, so index 0 reads OBV, 1 reads VFI and 2 reads EOM.
    std::vector<IntervalAverageStudy*> weekly;
    for (CStudy* study : std::initializer_list<CStudy*>{&obv, &vfi, &eom})
        weekly.push_back(&chart.Add<IntervalAverageStudy>(0, study, 2, kIntervalWeekly));
    chart.Load(bars, bars.Size());

    // The expected values come from a second chart that runs the same studies directly on bars
    // folded to weeks, with no script source involved.
    FakeChart weeklyChart(router, kIntervalWeekly);
    CStudy& root = weeklyChart.Root();
    weeklyChart.Add<CStudyOBV>(0, &root);
    weeklyChart.Add<CStudyVFI>(0, &root).period = 5;
    weeklyChart.Add<CStudyEOM>(0, &root).period = 3;
    weeklyChart.Load(FoldToInterval(bars, kIntervalWeekly), bars.Size());
    // Entry 0 is the root price study, so the three added studies start at index 1 and weekly[0]
    // pairs with expected[1].
    const std::vector<CStudy*> expected = weeklyChart.Studies();
    ExpectReadsThroughSource<CScriptOBVSource>(*weekly[0], MainOutputOf(*expected[1]));
    ExpectReadsThroughSource<CScriptVFISource>(*weekly[1], MainOutputOf(*expected[2]));
    ExpectReadsThroughSource<CScriptEOMSource>(*weekly[2], MainOutputOf(*expected[3]));
}

using VolumeDialogs = VolumeStudies;

TEST_F(VolumeDialogs, TheOBVDialogEditsDisplayAndVariant) {
    auto& obv = chart.Add<CStudyOBV>(chart.AddPane(), &chart.Root());
    // The driver has to exist before EditProperties is called, since its callback plays the user
    // while the dialog is open. The later dialog tests work the same way.
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "On Balance Volume");
        EXPECT_EQ(c.GetCurSel(ids::kDisplay), 0);
        EXPECT_EQ(c.GetCheck(CDlgPropOBV::kRisingVolume), 0);
        c.Select(ids::kDisplay, 1);
        c.Click(CDlgPropOBV::kRisingVolume);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(obv), dialogs::kIdOk);
    // Both edits must reach the study: the selection as its display, and the ticked box through
    // the title, which turns to QVOBV when risingVolume is set.
    EXPECT_EQ(obv.display, CStudyOBV::kHistogram);
    EXPECT_EQ(TitleOf(obv), "QVOBV");
}

TEST_F(VolumeDialogs, TheVFIDialogChecksItsRanges) {
    auto& vfi = chart.Add<CStudyVFI>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Volume Flow Indicator");
        EXPECT_EQ(c.GetText(CDlgPropVFI::kPeriod), "130");
        EXPECT_EQ(c.GetText(CDlgPropVFI::kCutoff), "0.2");
        EXPECT_EQ(c.GetText(CDlgPropVFI::kVolumeCap), "2.5");
        // A period of 4 is out of range, so OK must leave the dialog open. The second try with 50
        // is accepted and ends it.
        c.Type(CDlgPropVFI::kPeriod, "4");
        c.Click(dialogs::kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(CDlgPropVFI::kPeriod, "50");
        c.Type(CDlgPropVFI::kVolatilityPeriod, "20");
        c.Type(CDlgPropVFI::kCutoff, "0.1");
        c.Click(CDlgPropVFI::kSimple);
        c.SetColor(CDlgPropVFI::kZeroLineColor, 0x808080);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(vfi), dialogs::kIdOk);
    // The one message comes from the refused period; the accepted OK adds none.
    EXPECT_EQ(driver.service.messages.size(), 1u);
    EXPECT_EQ(vfi.period, 50);
    EXPECT_EQ(vfi.volatilityPeriod, 20);
    EXPECT_EQ(vfi.cutoff, 0.1);
    EXPECT_EQ(vfi.simple, 1);
    EXPECT_EQ(vfi.zeroLineColor, 0x808080u);
}

TEST_F(VolumeDialogs, TheEOMDialogEditsPeriodMethodAndLines) {
    auto& eom = chart.Add<CStudyEOM>(chart.AddPane(), &chart.Root());
    DialogDriver driver([&](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Ease of Movement");
        EXPECT_EQ(c.GetText(CDlgPropEOM::kPeriod), "14");
        // Selection 1 is the exponential default. Choosing 0 drops the suffix, so the title
        // checked at the end proves the new period and the new method together.
        EXPECT_EQ(c.GetCurSel(ids::kAverageType), 1);
        c.Type(CDlgPropEOM::kPeriod, "9");
        c.Select(ids::kAverageType, 0);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(eom), dialogs::kIdOk);
    EXPECT_EQ(TitleOf(eom), "Ease of Movement(9)");
}

}  // namespace
