/*
 * Checks how a pane turns the value ranges its studies report into the ranges of their scales. The
 * table test gives each study a fixed range, calls ComputeRanges directly and compares every
 * study's own range and its scale with the expected ones. The second test goes through Recalculate
 * instead, where the bars come from the time scale and the choice of joint or separate ranges from
 * the pane's common scale setting.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "plotmere/chart_window/tests/pane_test_support.h"

namespace pane_test {
namespace {

using Range = std::pair<double, double>;
constexpr int32_t kOwn = CStudy::kScaleRight | CStudy::kScaleOwnRange;

struct StudyCase {
    // High first, then low, the order in which the checks compare it with rangeMax and the scale.
    Range range;
    int32_t flags = CStudy::kScaleRight;
};

struct Case {
    const char* what;
    std::vector<StudyCase> studies;
    bool joint;
    // When false, the studies still work out their ranges but no scale changes.
    bool apply;
    // Each study's scale afterwards; every scale starts at 1 .. 0.
    std::vector<Range> scales;
};

class StudyPaneRangesTest : public PaneTest {};

TEST_F(StudyPaneRangesTest, JointAndSeparateRangesAndTheStudiesThatKeepTheirOwn) {
    const Range a{10, 0}, b{50, 20}, c{30, 5}, start{1, 0};
    // In the first "flag 4" case, a (10 .. 0) and c (30 .. 5) join to 30 .. 0, while b stays out
    // of the union and its scale gets 50 .. 20.
    const Case cases[] = {
        {"separate", {{a}, {b}}, false, true, {a, b}},
        {"joint", {{a}, {b}}, true, true, {{50, 0}, {50, 0}}},
        {"flag 4 keeps its own", {{a}, {b, kOwn}, {c}}, true, true, {{30, 0}, b, {30, 0}}},
        {"flag 4 on every study", {{a, kOwn}, {b, kOwn}}, true, true, {a, b}},
        {"flag 4 when separate", {{a}, {b, kOwn}}, false, true, {a, b}},
        {"not applied", {{a}, {b}}, true, false, {start, start}},
        {"a study with nothing visible takes the pane's", {{a}, {kNoRange}}, true, true, {a, a}},
        {"nothing visible anywhere keeps the scales",
         {{kNoRange}, {kNoRange}},
         true,
         true,
         {start, start}},
        {"nothing visible keeps its scale", {{a}, {kNoRange}}, false, true, {a, start}},
        {"an own range of nothing keeps its scale",
         {{a}, {kNoRange, kOwn}},
         true,
         true,
         {a, start}},
        {"a flat range", {{{7, 7}}}, true, true, {{7, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the pane, so each case starts with new studies whose scales are still at 1 .. 0.
        pane->RemoveStudiesFrom(0);
        std::vector<LineStudy*> studies;
        for (const StudyCase& s : c.studies) {
            LineStudy& study = AddLine("S", s.flags);
            study.fixedRange = s.range;
            studies.push_back(&study);
        }
        pane->ComputeRanges(3, 17, c.joint, c.apply);
        for (size_t i = 0; i < studies.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(studies[i]->askedFirst, 3);
            EXPECT_EQ(studies[i]->askedLast, 17);
            // The study's own range, which holds even where the scale got the joint one or was not
            // applied.
            EXPECT_EQ(studies[i]->rangeMax, c.studies[i].range.first);
            EXPECT_EQ(studies[i]->valueScale.high, c.scales[i].first);
            EXPECT_EQ(studies[i]->valueScale.low, c.scales[i].second);
        }
    }
}

// The pane window recalculates over the visible bars, joint while its common
// scale is on, and lays the changed scales' labels out.
TEST_F(StudyPaneRangesTest, RecalculateFitsTheVisibleBarsByTheCommonScale) {
    LineStudy& a = AddLine("A");
    LineStudy& b = AddLine("B", CStudy::kScaleLeft);
    // Lifts B's values well above A's, so a joint range must take its high from B and its low from
    // A, though they sit on opposite sides.
    b.offset = 1000;
    LoadBars(120);
    ASSERT_GT(timeScale.firstVisibleBar, 0);
    EXPECT_EQ(a.askedFirst, timeScale.firstVisibleBar);
    EXPECT_EQ(a.askedLast, timeScale.lastVisibleBar);
    EXPECT_EQ(a.valueScale.high, b.rangeMax);
    EXPECT_EQ(a.valueScale.low, a.rangeMin);
    EXPECT_EQ(a.valueScale.dirty, 0);
    EXPECT_EQ(b.valueScale.dirty, 0);

    pane->SetCommonScale(0);
    EXPECT_EQ(pane->RightScale().commonScale, 0);
    EXPECT_EQ(pane->LeftScale().commonScale, 0);
    pane->Recalculate(0);
    EXPECT_EQ(a.valueScale.high, a.rangeMax);
    EXPECT_EQ(b.valueScale.low, b.rangeMin);
    EXPECT_EQ(b.valueScale.dirty, 0);

    // Scrolled before the first bar, the ranges start at bar 0.
    timeScale.firstVisibleBar = -5;
    pane->Recalculate(0);
    EXPECT_EQ(a.askedFirst, 0);
}

}  // namespace
}  // namespace pane_test
