#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "plotmere/chart_window/chart/chart_drag.h"

// The chart's drags without a window: which press starts which drag, and the
// sizes each move gives or refuses.
namespace {

namespace ui = platform::ui;

// A bar pane over two study panes 100 pixels high each, splitters between,
// and a report column right of x = 600.
ChartLayout ThreePanes(bool reports) {
    ChartLayout layout;
    layout.areaWidth = 600;
    layout.panes.resize(3);
    layout.panes[0].pane = {0, 0, 500, 200};
    layout.panes[1].pane = {0, 206, 500, 306};
    layout.panes[2].pane = {0, 312, 500, 412};
    if (reports) layout.reports.push_back({606, 0, 800, 412});
    return layout;
}

TEST(ChartDragPart, APressStartsTheDragOfWhatItIsOn) {
    struct Case {
        ui::Point point;
        bool reports;
        ChartDrag::Kind kind;
        int32_t pane;
    };
    const Case cases[] = {
        {{100, 203}, true, ChartDrag::Kind::kSplitter, 1},  // above the first study pane
        {{100, 309}, true, ChartDrag::Kind::kSplitter, 2},
        {{100, 400}, true, ChartDrag::Kind::kNone, -1},    // below every study pane's top
        {{602, 100}, true, ChartDrag::Kind::kColumn, -1},  // the report splitter
        {{602, 100}, false, ChartDrag::Kind::kNone, -1},   // no reports shown
        {{606, 100}, true, ChartDrag::Kind::kNone, -1},    // in the column itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        ChartDrag drag;
        EXPECT_EQ(drag.Press(c.point, ThreePanes(c.reports), 3, 600), c.kind);
        EXPECT_EQ(drag.GetKind(), c.kind);
        EXPECT_EQ(drag.GetPane(), c.pane);
    }
}

TEST(ChartDragPart, ASplitterMovesWithinItsLimitsFromItsLastPoint) {
    ChartDrag drag;
    ASSERT_EQ(drag.Press({100, 309}, ThreePanes(false), 3, 600), ChartDrag::Kind::kSplitter);
    const std::vector<double> heights = {60, 20, 20};
    EXPECT_FALSE(drag.MovesSplitter(309)) << "not moved";
    EXPECT_FALSE(drag.MovesSplitter(12)) << "the top edge";
    EXPECT_TRUE(drag.MovesSplitter(13));
    // 100 pixels dragged up 50 of 500: 150 / 500.
    EXPECT_EQ(drag.MoveSplitter(259, 500, heights), std::optional<double>(30.0));
    // The next move counts from there: 10 more pixels, 160 / 500.
    EXPECT_EQ(drag.MoveSplitter(249, 500, heights), std::optional<double>(32.0));
    // Under 13 pixels, past 90 % with the other pane, no room at all: the
    // drag stays where it was.
    EXPECT_EQ(drag.MoveSplitter(249 + 160 - 12, 500, heights), std::nullopt);
    EXPECT_EQ(drag.MoveSplitter(0, 500, heights), std::nullopt);
    EXPECT_EQ(drag.MoveSplitter(240, 0, heights), std::nullopt);
    EXPECT_EQ(drag.MoveSplitter(240, -30, heights), std::nullopt);
    EXPECT_EQ(drag.MoveSplitter(239, 500, heights), std::optional<double>(34.0));
}

TEST(ChartDragPart, TheColumnKeepsItsWidthInBounds) {
    ChartDrag drag;
    ASSERT_EQ(drag.Press({602, 100}, ThreePanes(true), 3, 600), ChartDrag::Kind::kColumn);
    EXPECT_EQ(drag.MoveColumn(552, 200, 800), 250);
    EXPECT_EQ(drag.MoveColumn(542, 250, 800), 260) << "from the last point";
    EXPECT_EQ(drag.MoveColumn(2000, 260, 800), 6);
    EXPECT_EQ(drag.MoveColumn(-2000, 6, 800), 788);
}

TEST(ChartDragPart, AStudyDragAndALostCapture) {
    ChartDrag drag;
    const auto source = static_cast<ui::WindowHandle>(7);
    drag.StartStudy(source, 2);
    EXPECT_EQ(drag.GetKind(), ChartDrag::Kind::kStudy);
    EXPECT_EQ(drag.GetStudySource(), source);
    EXPECT_EQ(drag.GetStudy(), 2);
    drag.Cancel();
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_EQ(drag.GetStudySource(), source) << "the drop still finds its source";
    drag.EndStudy();
    EXPECT_EQ(drag.GetStudySource(), ui::kNoWindow);
    ASSERT_EQ(drag.Press({100, 203}, ThreePanes(false), 3, 600), ChartDrag::Kind::kSplitter);
    drag.Cancel();
    EXPECT_EQ(drag.GetPane(), -1);
}

TEST(ChartDragPart, AStudyDroppedBetweenPanesFindsThePaneBelowTheSplitter) {
    const ChartLayout layout = ThreePanes(false);
    EXPECT_EQ(ChartDrag::SplitterAt(200, layout, 3), 1);
    EXPECT_EQ(ChartDrag::SplitterAt(205, layout, 3), 1);
    EXPECT_EQ(ChartDrag::SplitterAt(206, layout, 3), -1) << "the pane itself";
    EXPECT_EQ(ChartDrag::SplitterAt(199, layout, 3), -1) << "the bar pane";
    EXPECT_EQ(ChartDrag::SplitterAt(306, layout, 3), 2);
    EXPECT_EQ(ChartDrag::SplitterAt(306, layout, 2), -1) << "only panes the chart has";
}

}  // namespace
