// Auto Support/Resistance Lines: the threshold walk and the pivot pairing as
// tables, ticks against a full walk, drawing (the fan lines' ends and the
// lines without a slope), range, record (the fan-level group and its
// untrusted count, the common items) and the dialog's fan-level list.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "plotmere/core/series/no_value.h"
#include "plotmere/core/stream/tagged_file.h"
#include "plotmere/core/tests/tagged_bytes.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_fan_line.h"
#include "plotmere/dialogs/studies/dlg_prop_asrl.h"
#include "plotmere/dialogs/studies/level_list_dialog.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/overlays/fan_line.h"
#include "plotmere/studies/overlays/study_asrl.h"
#include "plotmere/studies/testing/dialog_driver.h"
#include "plotmere/studies/testing/drawing_rig.h"
#include "plotmere/studies/testing/expect_studies.h"
#include "plotmere/studies/testing/study_layout_test.h"
#include "plotmere/studies/testing/study_test.h"
#include "plotmere/studies/testing/tick_driver.h"

using namespace study_kit;

namespace {

constexpr double X = kNoValue;

// The values as the series holds them (room kept, as a study's output has).
void Fill(CSeries& series, const std::vector<double>& values) {
    const auto count = static_cast<int32_t>(values.size());
    series.Reserve(count, 64);
    std::copy(values.begin(), values.end(), series.GetBuffer());
    series.SetCount(count);
}

std::vector<AsrlSegment> Thresholds(const std::vector<double>& values) {
    CSeries series;
    Fill(series, values);
    CAsrlWalk walk;
    walk.UpdateThresholds(series, 80.0, 20.0, 0);
    return walk.Segments();
}

std::vector<AsrlSegment> Pivots(const std::vector<double>& values, int32_t strength) {
    CSeries series;
    Fill(series, values);
    CAsrlWalk walk;
    walk.UpdatePivots(series, strength, 0);
    return walk.Segments();
}

TEST(AsrlWalk, TheThresholdWalk) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<AsrlSegment> segments;
    };
    const Case cases[] = {
        {"never leaves the band", {50, 60, 79, 21, 50, 70}, {}},
        {"every value outside", {85, 90, 10, 95}, {}},
        // The excursion ends at 89, the last bar beyond its previous value
        // (not at 90); the trough runs until the value, after touching 20,
        // rises above 50; the peak that follows runs to the end.
        {"an extreme, a trough, a peak",
         {50, 85, 90, 88, 89, 70, 40, 15, 10, 30, 60, 85},
         {{4, 89, 8, 10}, {8, 10, 11, 85}}},
        // Back to 80 before 50 was reached: no trough.
        {"a trough above the midpoint", {50, 85, 70, 60, 85}, {}},
        {"missing values skipped",
         {50, X, 85, X, 40, 20, 55},
         {{2, 85, 5, 20}, {5, 20, 6, 55}}},
        // An excursion still running at the end has no extreme yet.
        {"an excursion at the end", {50, 85, 90, 95}, {}},
        {"no values", {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(Thresholds(test.values), test.segments);
    }
}

TEST(AsrlWalk, ThePivotPairing) {
    // Strength 1: lower pivots at 0 and 4, upper pivots at 1 and 6; the last
    // bar is never one, so the upper pivot at 6 ends no segment.
    EXPECT_EQ(Pivots({1, 3, 2, 1, 0, 2, 5, 4}, 1),
              (std::vector<AsrlSegment>{{0, 1, 1, 3}, {1, 3, 4, 0}, {4, 0, 6, 5}}));
    // Upper pivots at 1 and 3 (the flat 3, 3 is no pivot): the second stops
    // the first one's search for a lower pivot.
    EXPECT_EQ(Pivots({1, 3, 3, 5, 4}, 1), (std::vector<AsrlSegment>{{0, 1, 1, 3}}));
}

// A walk updated as values arrive one at a time, the last one re-ticked
// before the next comes, finds after every update what a walk over the same
// values from bar 0 finds: random values with missing ones, long stays
// inside and outside the band (scans that read on for many bars), and a
// rewind to an earlier bar now and then.
TEST(AsrlWalk, UpdatesEqualAFullWalk) {
    std::mt19937 random(12);
    for (int32_t round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        const int32_t method = round % 2;
        const int32_t strength = 1 + round % 4;
        std::vector<double> values;
        // Regimes: a stretch of values around a level, so excursions and
        // flat runs last.
        double level = 50.0;
        const auto next = [&] {
            if (random() % 25 == 0) level = static_cast<double>(random() % 101);
            if (random() % 17 == 0) return X;
            return std::clamp(level + static_cast<double>(random() % 41) - 20.0, 0.0, 100.0);
        };
        CAsrlWalk walk;
        CSeries series;
        int32_t lastComputed = 0;
        const auto update = [&](int32_t changedFrom) {
            Fill(series, values);
            if (method == 1) {
                walk.UpdateThresholds(series, 80.0, 20.0, changedFrom);
            } else {
                walk.UpdatePivots(series, strength, changedFrom);
            }
            const std::vector<AsrlSegment> full =
                method == 1 ? Thresholds(values) : Pivots(values, strength);
            ASSERT_EQ(walk.Segments(), full) << values.size() << " values";
            lastComputed = static_cast<int32_t>(values.size()) - 1;
        };
        for (int32_t i = 0; i < 300; ++i) {
            values.push_back(next());
            update(lastComputed);
            values.back() = next();
            update(lastComputed);
            if (random() % 50 == 0 && values.size() > 10) {
                // A dependent rewound: the bars from there computed again.
                const int32_t from = static_cast<int32_t>(random() % values.size());
                update(from);
            }
        }
    }
}

using AsrlStudy = StudyTestWithBars<400, 5>;

// A walk resumed on every tick finds the segments a walk over the final
// values finds, by either method, over an oscillator and over the prices.
TEST_F(AsrlStudy, TicksGiveTheSegmentsOfAFullWalk) {
    struct Case {
        const char* name;
        int32_t method;
        bool overRsi;
    };
    const Case cases[] = {{"thresholds over RSI", CStudyASRL::kThresholds, true},
                          {"pivots over RSI", CStudyASRL::kPivots, true},
                          {"pivots over the close", CStudyASRL::kPivots, false}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto build = [&](FakeChart& c) -> CStudyASRL& {
            CStudy* input = &c.Root();
            if (test.overRsi) {
                c.AddPane();
                auto& rsi = c.Add<CStudyRSI>(1, &c.Root());
                rsi.length = 5;
                input = &rsi;
            }
            auto& asrl = c.Add<CStudyASRL>(test.overRsi ? 1 : 0, input);
            asrl.method = test.method;
            asrl.strength = 3;
            return asrl;
        };
        FakeChart full(router);
        const CStudyASRL& expected = build(full);
        full.Load(bars, bars.Size());

        FakeChart ticked(router);
        const CStudyASRL& actual = build(ticked);
        TickDriver driver(ticked, bars, 7);
        driver.Load(30);
        driver.RunToEnd(2);
        ASSERT_GT(expected.Segments().size(), 3u);
        EXPECT_EQ(actual.Segments(), expected.Segments());
    }
}

// Trend line, box and, per shown level, the line across the box and the fan
// line; with a level at 100 percent the fan line has no slope and is not
// drawn, nor is any fan line of a segment one pixel column wide.
TEST_F(AsrlStudy, DrawsSegmentsBoxesAndFanLines) {
    SyntheticBars crafted = MakeCompleteBars(12, 3);
    crafted.close = {50, 85, 90, 88, 89, 70, 40, 15, 10, 30, 60, 85};
    chart.AddPane();
    auto& asrl = chart.Add<CStudyASRL>(0, &chart.Root());
    chart.Load(crafted, crafted.Size());
    ASSERT_EQ(asrl.Segments().size(), 2u);
    DrawingRig rig(chart);
    // Per segment: the trend line (1), the box (4) and, for the three shown
    // levels, a line across the box and a fan line each.
    EXPECT_EQ(CallsOf(rig.Draw(asrl), "LineTo").size(), 2u * (1 + 4 + 3 * 2));
    EXPECT_EQ(asrl.rangeMax, 89.0);
    EXPECT_EQ(asrl.rangeMin, 10.0);

    // The first segment falls from 89 to 10: its fan lines fall to the
    // scale's bottom, ending on the pane's bottom edge or side.
    asrl.lastOnly = 1;
    asrl.boxes = 0;
    asrl.trendLine = 0;
    const std::vector<std::string> fans = CallsOf(rig.Draw(asrl), "LineTo");
    ASSERT_EQ(fans.size(), 3u);  // the last segment only
    for (const std::string& fan : fans) {
        int32_t x = 0, y = 0;
        ASSERT_EQ(std::sscanf(fan.c_str(), "LineTo(%d,%d)", &x, &y), 2);
        EXPECT_LE(x, rig.PaneRect().right + 1);
    }

    for (int32_t i = 0; i < asrl.fanLevels.GetCount(); ++i) asrl.fanLevels.GetAt(i)->shown = 0;
    CFanLevel& full = asrl.fanLevels.Add();
    full.percent = 100.0;
    full.shown = 1;
    EXPECT_TRUE(CallsOf(rig.Draw(asrl), "LineTo").empty());
}

// The fan line's end: on the top value rising, the bottom falling; held to
// the pane's sides on its own line; none without a slope (a 100 percent
// level, a segment one pixel column wide).
TEST(AsrlFanLine, EndsAtTheScaleOrThePaneSide) {
    struct Case {
        const char* name;
        int32_t x1;
        double start;
        int32_t x2;
        double level;
        std::optional<FanLineEnd> end;
    };
    // Scale 0 .. 100, pane columns -1 .. 401.
    const Case cases[] = {
        {"rising to the top", 0, 50, 10, 60, FanLineEnd{50, 100}},
        {"falling to the bottom", 100, 50, 110, 40, FanLineEnd{150, 0}},
        {"shallow, held to the right side", 0, 50, 100, 50.01, FanLineEnd{401, 50.0401}},
        {"no slope (100 percent)", 0, 50, 10, 50, std::nullopt},
        {"one pixel column", 7, 50, 7, 80, std::nullopt},
        {"a level past any double", 0, 50, 10, std::numeric_limits<double>::infinity(),
         std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto end = FanLineEndPoint(test.x1, test.start, test.x2, test.level, 100, 0, -1, 401);
        ASSERT_EQ(end.has_value(), test.end.has_value());
        if (!end) continue;
        EXPECT_DOUBLE_EQ(end->x, test.end->x);
        EXPECT_NEAR(end->value, test.end->value, 1e-9);
    }
}

TEST_F(AsrlStudy, TitleRangeAndNothingWithoutInput) {
    auto& asrl = chart.Add<CStudyASRL>(0, &chart.Root());
    EXPECT_EQ(asrl.overlay, 1);
    EXPECT_EQ(TitleOf(asrl), "ASRL(" + chart.Root().GetOutput(3)->GetName() + ")");
    chart.Load(bars, bars.Size());
    asrl.ComputeValueRange(bars.Size(), bars.Size() + 10);
    EXPECT_EQ(asrl.rangeMax, -std::numeric_limits<double>::max());
    EXPECT_EQ(asrl.rangeMin, std::numeric_limits<double>::max());

    CStudyASRL loose(nullptr, &chart.Data(), -1);
    loose.Calculate();
    EXPECT_TRUE(loose.Segments().empty());
    EXPECT_EQ(TitleOf(loose), "ASRL()");
}

// The record in its order: the common items are written (a layout kept the
// scale flags the dialog edited), the fan-level group holds its count and
// each level's {shown, percent} before its style.
TEST_F(AsrlStudy, RecordRoundTripsInItsOrder) {
    auto& asrl = chart.Add<CStudyASRL>(0, &chart.Root());
    asrl.method = CStudyASRL::kPivots;
    asrl.upper = 75.5;
    asrl.strength = 9;
    asrl.lastOnly = 1;
    asrl.lastCount = 3;
    asrl.boxes = 0;
    asrl.scaleFlags = CStudy::kScaleLeft;
    asrl.downBox.m_penWidth = 2;
    asrl.fanLevels.GetAt(4)->shown = 1;
    asrl.fanLevels.GetAt(4)->style.m_penStyle = 2;

    TaggedBytes levels;
    levels.Begin().Int(131, 5);
    for (const auto& level : asrl.fanLevels) {
        levels.Begin().Begin().Int(154, level->shown).Double(136, level->percent).End();
        for (uint8_t b : SavedGroup(level->style)) levels.Raw({b});
        levels.End();
    }
    levels.End();
    EXPECT_EQ(SavedGroup(asrl.fanLevels), levels.Get());
    ExpectRecordLayout(asrl,
                       TaggedBytes()
                           .Int(132, 0)
                           .Double(147, 75.5)
                           .Double(148, 20.0)
                           .Int(242, 9)
                           .Int(257, 1)
                           .Int(131, 3)
                           .Int(258, 0)
                           .Int(259, 1)
                           .Get(),
                       {SavedGroup(asrl.upBox), SavedGroup(asrl.downBox),
                        SavedGroup(asrl.trendStyle), levels.Get(), SavedGroup(asrl.valueScale),
                        InputRefBytes(asrl), SavedGroup(asrl.GetLineTools())});

    CStudyASRL loaded(nullptr, &chart.Data(), -1);
    ExpectSaveLoadRoundTrip(chart, asrl, loaded);
    EXPECT_EQ(loaded.GetInputStudy(), &chart.Root());
    EXPECT_EQ(loaded.scaleFlags, CStudy::kScaleLeft);
    EXPECT_EQ(loaded.method, CStudyASRL::kPivots);
    EXPECT_EQ(loaded.downBox.m_penWidth, 2);
    ASSERT_EQ(loaded.fanLevels.GetCount(), 5);
    EXPECT_EQ(loaded.fanLevels.GetAt(1)->percent, 38.2);
    EXPECT_EQ(loaded.fanLevels.GetAt(4)->shown, 1);
    EXPECT_EQ(loaded.fanLevels.GetAt(4)->style.m_penStyle, 2);
    EXPECT_EQ(loaded.fanLevels.GetAt(3)->style.m_penColor, 0x0000FFu);
}

class AsrlLayouts : public StudyLayoutTest {
protected:
    // A record holding the items and, after the three styles, the fan-level
    // group claiming `count` levels and holding the percents.
    static std::vector<uint8_t> Record(const std::vector<uint8_t>& items, int32_t count,
                                       std::initializer_list<double> percents) {
        TaggedBytes bytes;
        bytes.Begin().Begin();
        for (uint8_t b : items) bytes.Raw({b});
        bytes.End();
        for (int i = 0; i < 3; ++i) bytes.Begin().End();
        bytes.Begin().Int(131, count);
        for (double percent : percents) bytes.Begin().Begin().Double(136, percent).End().End();
        bytes.End().End();
        return bytes.Get();
    }
};

// The count a layout claims drives nothing: the levels read are the level
// groups it holds. A layout of the old form (no common items) keeps the
// defaults for them; a pivot range outside 1-100 keeps 7.
TEST_F(AsrlLayouts, TheFanLevelCountIsNotTrusted) {
    struct Case {
        const char* name;
        int32_t count;
        std::initializer_list<double> percents;
    };
    const Case cases[] = {{"a million claimed, two held", 1000000, {33.0, 66.0}},
                          {"a million claimed, none held", 1000000, {}},
                          {"one claimed, three held", 1, {10.0, 20.0, 30.0}},
                          {"a negative count", -4, {12.5}}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        CStudyASRL asrl(nullptr, &chart.Data(), -1);
        LoadRecord(asrl, Record(TaggedBytes().Int(242, 1000000).Int(132, 0).Get(), test.count,
                                test.percents));
        ASSERT_EQ(asrl.fanLevels.GetCount(), static_cast<int32_t>(test.percents.size()));
        int32_t i = 0;
        for (double percent : test.percents) EXPECT_EQ(asrl.fanLevels.GetAt(i++)->percent, percent);
        EXPECT_EQ(asrl.strength, 7);
        EXPECT_EQ(asrl.method, CStudyASRL::kPivots);
        EXPECT_EQ(asrl.scaleFlags, CStudy::kScaleRight);
        EXPECT_EQ(asrl.lastValueLabel, 1);
    }
}

TEST_F(AsrlStudy, ComesFromTheFactoryOverThePrices) {
    std::unique_ptr<CStudy> made =
        CreateStudy(CStudyASRL::kCommand, &chart.Root(), &chart.Data(), chart.NextStudyId());
    ASSERT_NE(made, nullptr);
    auto& asrl = static_cast<CStudyASRL&>(chart.Insert(0, std::move(made)));
    asrl.method = CStudyASRL::kPivots;
    chart.Load(bars, 200);
    const size_t before = asrl.Segments().size();
    EXPECT_GT(before, 0u);
    chart.AppendBar(bars, 200);
    EXPECT_GE(asrl.Segments().size(), before);
    EXPECT_EQ(asrl.GetLastComputedBar(), 200);
}

// The fan-level list: "%g Percent (On)" rows in the levels' colours; a level
// added through "Fan Line" with its defaults, one edited by a double click,
// one deleted; the method by its radios; OK copies it all back.
TEST_F(AsrlStudy, TheDialogEditsTheMethodAndTheFanLevels) {
    auto& asrl = chart.Add<CStudyASRL>(0, &chart.Root());
    const auto rows = [](FakeControls& c) {
        std::vector<std::string> texts;
        const CColorListBox* list = c.GetColorList(dialogs::kIdLevelList);
        for (int32_t i = 0; i < list->GetCount(); ++i) texts.push_back(list->GetItem(i)->text);
        return texts;
    };
    int editors = 0;
    DialogDriver driver([&](FakeControls& c) {
        if (c.Decl().templateId == CDlgFanLine::IDD) {
            ++editors;
            EXPECT_EQ(c.GetCaption(), "Fan Line");
            if (editors == 1) {  // Add, cancelled
                c.Click(dialogs::kIdCancel);
            } else if (editors == 2) {  // Add with the dialog's defaults
                EXPECT_EQ(c.GetText(CDlgFanLine::kIdPercent), "50");
                EXPECT_EQ(c.GetCheck(CDlgFanLine::kIdDisplay), 0);
                c.Type(CDlgFanLine::kIdPercent, "88.6");
                c.Click(dialogs::kIdOk);
            } else {  // double click on 25 Percent (Off)
                EXPECT_EQ(c.GetText(CDlgFanLine::kIdPercent), "25");
                c.Click(CDlgFanLine::kIdDisplay);
                c.Click(dialogs::kIdOk);
            }
            return;
        }
        EXPECT_EQ(c.GetCaption(), "Auto Support/Resistance Lines");
        EXPECT_EQ(rows(c), (std::vector<std::string>{"25 Percent (Off)", "38.2 Percent (On)",
                                                     "50 Percent (On)", "61.8 Percent (On)",
                                                     "75 Percent (Off)"}));
        EXPECT_EQ(c.GetColorList(dialogs::kIdLevelList)->GetItem(3)->first, 0x0000FFu);
        EXPECT_EQ(c.GetCheck(CDlgPropASRL::kUseThresholds), 1);
        EXPECT_EQ(c.GetText(CDlgPropASRL::kUpper), "80");

        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdAdd);
        EXPECT_EQ(rows(c).size(), 5u);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdAdd);
        EXPECT_EQ(rows(c).back(), "88.6 Percent (Off)");
        c.Select(dialogs::kIdLevelList, 0);
        c.DoubleClick(dialogs::kIdLevelList);
        EXPECT_EQ(rows(c)[0], "25 Percent (On)");
        c.Select(dialogs::kIdLevelList, 4);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdDelete);

        c.Click(CDlgPropASRL::kUsePivots);
        c.Type(CDlgPropASRL::kPivotRange, "12");
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(chart.EditProperties(asrl), dialogs::kIdOk);
    EXPECT_EQ(editors, 3);
    EXPECT_EQ(asrl.method, CStudyASRL::kPivots);
    EXPECT_EQ(asrl.strength, 12);
    ASSERT_EQ(asrl.fanLevels.GetCount(), 5);
    EXPECT_EQ(asrl.fanLevels.GetAt(0)->shown, 1);
    EXPECT_EQ(asrl.fanLevels.GetAt(3)->percent, 61.8);
    EXPECT_EQ(asrl.fanLevels.GetAt(4)->percent, 88.6);
    EXPECT_EQ(asrl.fanLevels.GetAt(4)->shown, 0);
}

}  // namespace
