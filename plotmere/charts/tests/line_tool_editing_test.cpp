/*
 * Drives line tools through placing and dragging and checks the anchors, derived prices and edit
 * states that result. A tool is created at its first point, follows MoveAnchor and is fixed by
 * SetAnchor, which returns 1 when the tool is complete and 0 when it needs another point. Later
 * edits begin with BeginDrag, whose press position decides between one point and the whole tool.
 * ToolScales turns bars and prices into pixels for those presses. Retracement and extension tools
 * also carry level lines, recomputed from the points on each move.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/window/window_messages.h"
#include "plotmere/charts/tests/line_tool_test_support.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"

namespace {

using namespace line_tool_testing;
using platform::ui::kMkControl;

class LineToolEditing : public ::testing::Test {
protected:
    // A tool placed by the pane's protocol: created at the first point,
    // dragged, released at the second.
    std::unique_ptr<CLineTool> Place(int32_t kind, int32_t bar1, double price1, int32_t bar2,
                                     double price2, uint32_t keys = 0) {
        auto tool = CreateLineTool(kind, s.timeScale.BarTime(bar1), price1, bar1);
        s.MoveAnchor(*tool, bar2, price2, keys);
        EXPECT_TRUE(tool->IsValid());
        EXPECT_EQ(s.SetAnchor(*tool, bar2, price2, keys), 1);
        return tool;
    }
    // Collects the prices in line order, skipping lines without a level, such as the leg and the
    // span. A level line has both anchors on the same point, so one price describes it.
    static std::vector<double> LevelPrices(const CLineTool& tool) {
        std::vector<double> prices;
        for (int32_t i = 0; i < tool.GetLineCount(); ++i) {
            const CToolLine& line = tool.GetLine(i);
            if (!line.level) continue;
            EXPECT_EQ(line.anchor1, line.anchor2);
            prices.push_back(line.anchor1.price);
        }
        return prices;
    }
    static void ExpectPrices(const std::vector<double>& actual,
                             const std::vector<double>& expected) {
        // A failed ASSERT leaves this helper but not the calling test; here it keeps the loop from
        // reading past the shorter list.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9) << i;
    }

    ToolScales s;
};

TEST_F(LineToolEditing, TrendLinePlacementFollowsTheMouseAndCtrlKeepsItHorizontal) {
    auto tool = CreateLineTool(kToolTrendLine, s.timeScale.BarTime(10), 120, 10);
    // Still on the starting point, so the line has no extent.
    s.MoveAnchor(*tool, 10, 120);
    EXPECT_FALSE(tool->IsValid());  // the pane ignores a click here
    s.MoveAnchor(*tool, 15, 130);
    EXPECT_EQ(tool->GetLine(0).anchor2, (CToolAnchor{MinuteTime(15), 130, 15}));
    EXPECT_TRUE(tool->IsValid());
    // Ctrl replaces the mouse's price of 140 with the 120 of anchor 1; the bar still follows the
    // mouse.
    EXPECT_EQ(s.SetAnchor(*tool, 20, 140, kMkControl), 1);
    EXPECT_EQ(tool->GetLine(0).anchor1, (CToolAnchor{MinuteTime(10), 120, 10}));
    EXPECT_EQ(tool->GetLine(0).anchor2, (CToolAnchor{MinuteTime(20), 120, 20}));
    EXPECT_EQ(tool->GetEditState(), CLineTool::kEditAnchor2);

    // Dragging anchor 1 with Ctrl takes anchor 2's price.
    const auto ray = Place(kToolRay, 10, 120, 20, 150);
    s.BeginDrag(*ray, s.X(10), s.Y(120));
    EXPECT_EQ(ray->GetEditState(), CLineTool::kEditAnchor1);
    EXPECT_EQ(s.SetAnchor(*ray, 5, 110, kMkControl), 1);
    EXPECT_EQ(ray->GetLine(0).anchor1, (CToolAnchor{MinuteTime(5), 150, 5}));
    EXPECT_EQ(ray->GetLine(0).anchor2.price, 150);
}

TEST_F(LineToolEditing, RetracementLevelsFollowItsLeg) {
    auto tool = CreateLineTool(kToolRetracement, s.timeScale.BarTime(10), 100, 10);
    s.MoveAnchor(*tool, 20, 150);
    // Derived lines follow every move, not only the release.
    ExpectPrices(LevelPrices(*tool), {150, 130.9, 125, 119.1, 100, 69.1});
    EXPECT_EQ(s.SetAnchor(*tool, 20, 150), 1);
    // Unlike the trend line, which stays in its anchor 2 state, this tool ends with no edit state.
    EXPECT_EQ(tool->GetEditState(), 0);
    ExpectPrices(LevelPrices(*tool), {150, 130.9, 125, 119.1, 100, 69.1});
    for (int32_t i = 2; i < tool->GetLineCount(); ++i) {
        EXPECT_EQ(tool->GetLine(i).anchor1.bar, 20);
        EXPECT_EQ(tool->GetLine(i).anchor1.time, MinuteTime(20));
    }
    // The span runs at P2 from the highest level to the lowest.
    EXPECT_EQ(tool->GetLine(1).anchor1, (CToolAnchor{MinuteTime(20), 150, 20}));
    EXPECT_NEAR(tool->GetLine(1).anchor2.price, 69.1, 1e-9);
    EXPECT_EQ(tool->GetLine(1).anchor2.bar, 20);

    // Moving P1 recomputes.
    s.BeginDrag(*tool, s.X(10), s.Y(100));
    EXPECT_EQ(tool->GetEditState(), CLineTool::kEditAnchor1);
    EXPECT_EQ(s.SetAnchor(*tool, 10, 200), 1);
    // The leg now falls from 200 to 150, so the levels rise from P2: 150 + 0.382 * 50 = 169.1.
    ExpectPrices(LevelPrices(*tool), {150, 169.1, 175, 180.9, 200, 230.9});
}

TEST_F(LineToolEditing, ExtensionNeedsTwoReleases) {
    auto tool = CreateLineTool(kToolExtension, s.timeScale.BarTime(10), 100, 10);
    s.MoveAnchor(*tool, 20, 150);
    EXPECT_EQ(s.SetAnchor(*tool, 20, 150), 0);  // P2 fixed, P3 next
    EXPECT_EQ(tool->GetEditState(), CLineTool::kEditThirdPoint);
    // Until P2 is fixed the leg stands alone; the release brings out the other lines, selected
    // like the rest.
    for (int32_t i = 1; i < tool->GetLineCount(); ++i) {
        EXPECT_EQ(tool->GetLine(i).flags, CToolLine::kVisible | CToolLine::kSelected) << i;
    }
    // Line 1 starts with no extent: the pane ignores a click at P2.
    EXPECT_FALSE(tool->IsValid());
    s.MoveAnchor(*tool, 30, 120);
    EXPECT_TRUE(tool->IsValid());
    EXPECT_EQ(s.SetAnchor(*tool, 30, 120), 1);
    EXPECT_EQ(tool->GetEditState(), 0);

    // P2 is stored twice, as the end of the leg and as the start of the line to P3, and the two
    // have to stay equal.
    EXPECT_EQ(tool->GetLine(0).anchor2, tool->GetLine(1).anchor1);
    EXPECT_EQ(tool->GetLine(1).anchor2, (CToolAnchor{MinuteTime(30), 120, 30}));
    // The leg's height of 50 is projected from P3: 120 + 0.382 * 50 = 139.1, up to 120 + 1.618 *
    // 50 = 200.9.
    ExpectPrices(LevelPrices(*tool), {120, 139.1, 145, 150.9, 170, 200.9});
    EXPECT_NEAR(tool->GetLine(2).anchor1.price, 200.9, 1e-9);
    EXPECT_EQ(tool->GetLine(2).anchor2.price, 120);
    EXPECT_EQ(tool->GetLine(2).anchor2.bar, 30);

    // Handles (side pen width 3 + 6) pick P1, P2 and P3; elsewhere the whole tool.
    const struct {
        int32_t x, y, state;
    } presses[] = {
        {s.X(10), s.Y(100), CLineTool::kEditAnchor1},
        {s.X(20) + 4, s.Y(150) - 4, CLineTool::kEditMiddle},
        {s.X(20) + 5, s.Y(150), CLineTool::kEditWholeTool},
        {s.X(30), s.Y(120), CLineTool::kEditThirdPoint},
        {s.X(40), s.Y(120), CLineTool::kEditWholeTool},
    };
    for (const auto& p : presses) {
        s.BeginDrag(*tool, p.x, p.y);
        EXPECT_EQ(tool->GetEditState(), p.state) << p.x << "," << p.y;
    }
    // A P2 drag moves the end of line 0 and the start of line 1 together.
    s.BeginDrag(*tool, s.X(20), s.Y(150));
    EXPECT_EQ(s.SetAnchor(*tool, 22, 160), 1);
    EXPECT_EQ(tool->GetLine(1).anchor1, (CToolAnchor{MinuteTime(22), 160, 22}));
    // P3 stays at 120 while the leg grows to 60, so 38.2% becomes 120 + 22.92 = 142.92.
    ExpectPrices(LevelPrices(*tool), {120, 142.92, 150, 157.08, 180, 217.08});
}

TEST_F(LineToolEditing, SpeedRaysPassAtOneAndTwoThirds) {
    const auto tool = Place(kToolSpeedResistance, 10, 100, 20, 130);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tool->GetLine(i).anchor1, (CToolAnchor{MinuteTime(10), 100, 10}));
        EXPECT_EQ(tool->GetLine(i).anchor2.bar, 20);
    }
    EXPECT_EQ(tool->GetLine(0).anchor2.price, 130);
    EXPECT_NEAR(tool->GetLine(1).anchor2.price, 120, 1e-9);
    EXPECT_NEAR(tool->GetLine(2).anchor2.price, 110, 1e-9);
}

TEST_F(LineToolEditing, BeginDragPicksAHandleByTheLinesTolerance) {
    const auto tool = Place(kToolTrendLine, 10, 150, 20, 170);
    // Width 1, no markers: t = 1, handles 7 pixels wide, from x - 3 to x + 3.
    const struct {
        int32_t dx, dy, state;
    } cases[] = {
        {0, 0, CLineTool::kEditAnchor1},    {-3, -3, CLineTool::kEditAnchor1},
        {3, 3, CLineTool::kEditAnchor1},    {4, 0, CLineTool::kEditWholeTool},
        {0, -4, CLineTool::kEditWholeTool},
    };
    for (const auto& c : cases) {
        s.BeginDrag(*tool, s.X(10) + c.dx, s.Y(150) + c.dy);
        EXPECT_EQ(tool->GetEditState(), c.state) << c.dx << "," << c.dy;
    }
    s.BeginDrag(*tool, s.X(20), s.Y(170));
    EXPECT_EQ(tool->GetEditState(), CLineTool::kEditAnchor2);

    // Markers of size 11 widen the handles to 17 pixels.
    tool->GetLine(0).style.m_markerType = 1;
    tool->GetLine(0).style.m_markerSize = 11;
    EXPECT_EQ(tool->GetLine(0).HitTolerance(), 11);
    // 17 pixels reach 8 to each side, so this is the last column that still hits.
    s.BeginDrag(*tool, s.X(10) + 8, s.Y(150));
    EXPECT_EQ(tool->GetEditState(), CLineTool::kEditAnchor1);
    // Pen style 5 counts the marker size even with no marker type set.
    tool->GetLine(0).style.m_penStyle = 5;
    tool->GetLine(0).style.m_markerType = 0;
    EXPECT_EQ(tool->GetLine(0).HitTolerance(), 11);
    tool->GetLine(0).style.m_penStyle = 0;
    // The larger of pen width and marker size wins: 20 against 11.
    tool->GetLine(0).style.m_width = 20;
    tool->GetLine(0).style.m_markerType = 2;
    EXPECT_EQ(tool->GetLine(0).HitTolerance(), 20);

    // A press elsewhere selects line 0 and moves the whole tool from there.
    tool->SetSelected(false);
    s.BeginDrag(*tool, s.X(50), s.Y(160));
    EXPECT_EQ(tool->GetEditState(), CLineTool::kEditWholeTool);
    EXPECT_TRUE(tool->GetLine(0).flags & CToolLine::kSelected);
    // 3 bars right and 5 up from the press at bar 50 and price 160.
    s.MoveAnchor(*tool, 53, 165);
    EXPECT_EQ(tool->GetLine(0).anchor1, (CToolAnchor{MinuteTime(13), 155, 13}));
    // The shift is taken from the press, not from the last move: 5 bars and no price change put
    // anchor 1 at bar 15 and 150. Adding to the previous move would give bar 18 and 155.
    EXPECT_EQ(s.SetAnchor(*tool, 55, 160), 1);
    EXPECT_EQ(tool->GetLine(0).anchor1, (CToolAnchor{MinuteTime(15), 150, 15}));
    EXPECT_EQ(tool->GetLine(0).anchor2, (CToolAnchor{MinuteTime(25), 170, 25}));
}

TEST_F(LineToolEditing, AWholeToolMoveStopsAtTheEndsOfTheSeries) {
    const auto tool = Place(kToolRetracement, 80, 100, 95, 150);
    s.BeginDrag(*tool, s.X(90), s.Y(120));
    ASSERT_EQ(tool->GetEditState(), CLineTool::kEditWholeTool);
    // Ten bars right would put P2 at bar 105 of 100: it stops at the last bar.
    s.MoveAnchor(*tool, 100, 130);
    // Both points shift by the 4 bars that P2 has left, which keeps the 15 bars between them. The
    // price isn't held back and moves the full 10.
    EXPECT_EQ(tool->GetLine(0).anchor1, (CToolAnchor{MinuteTime(84), 110, 84}));
    EXPECT_EQ(tool->GetLine(0).anchor2, (CToolAnchor{MinuteTime(99), 160, 99}));
    for (int32_t i = 1; i < tool->GetLineCount(); ++i) {
        EXPECT_EQ(tool->GetLine(i).anchor1.bar, 99);
        EXPECT_EQ(tool->GetLine(i).anchor1.time, MinuteTime(99));
    }
    // Measured from the mouse: back by 100 bars stops at bar 0.
    EXPECT_EQ(s.SetAnchor(*tool, 0, 130), 1);
    EXPECT_EQ(tool->GetLine(0).anchor1, (CToolAnchor{MinuteTime(0), 110, 0}));
    EXPECT_EQ(tool->GetLine(0).anchor2, (CToolAnchor{MinuteTime(15), 160, 15}));
    // The levels follow the moved leg from 110 to 160, each 10 above where it was placed.
    ExpectPrices(LevelPrices(*tool), {160, 140.9, 135, 129.1, 110, 79.1});
}

TEST_F(LineToolEditing, CloneCopiesEveryLine) {
    const auto tool = Place(kToolRetracement, 10, 100, 20, 150);
    const auto copy = tool->Clone();
    ASSERT_EQ(copy->GetKind(), kToolRetracement);
    ASSERT_EQ(copy->GetLineCount(), tool->GetLineCount());
    for (int32_t i = 0; i < tool->GetLineCount(); ++i) {
        EXPECT_EQ(copy->GetLine(i).anchor1, tool->GetLine(i).anchor1);
        EXPECT_EQ(copy->GetLine(i).style, tool->GetLine(i).style);
        if (tool->GetLine(i).level) {
            // Each copied level is an object of its own with equal contents; a shared one would
            // let an edit of the copy reach the original.
            EXPECT_NE(copy->GetLine(i).level.get(), tool->GetLine(i).level.get());
            EXPECT_EQ(*copy->GetLine(i).level, *tool->GetLine(i).level);
        }
    }
    // The copy is edited on its own.
    s.BeginDrag(*copy, s.X(20), s.Y(150));
    s.SetAnchor(*copy, 20, 200);
    // P2 of the copy went to 200, and the original keeps its 150.
    EXPECT_EQ(tool->GetLine(0).anchor2.price, 150);
}

}  // namespace
