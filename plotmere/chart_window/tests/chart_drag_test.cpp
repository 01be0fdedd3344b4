/*
 * Exercises mouse drags on a chart with a bar pane and two study panes: moving a study to another
 * place, moving a splitter between panes, and widening the report column. A study drag begins with
 * a notification, the other two with a button press. Moves and the release then go straight to the
 * chart window, which holds the mouse capture while it drags. Tests read the result back from the
 * panes, the layout and a count of how often the workspace was marked modified.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/chart_window/panes/study_pane_wnd.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/core/messages/program_messages.h"

namespace chart_test {
namespace {

using pane_test::LineStudy;
using Target = CChartWnd::DropTarget;

ui::Point Centre(const ui::Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class ChartDragTest : public ChartTest {
protected:
    ChartDragTest() {
        // Counts the marks instead of touching a main frame. Tests compare the exact count, so a
        // drag that marks too often fails just as one that doesn't mark at all.
        GetViewServices().markMainFrameModified = [this] {
            ++modified;
            return nullptr;
        };
        Open("IBM");
        Load(150);
        for (int32_t i = 0; i < 2; ++i) studies.push_back(&AddLine());
    }
    // The capture outlives a chart's test when a drag is left open, as in the test with the window
    // too small, which sends no button up. Letting go here keeps it from reaching the next test.
    ~ChartDragTest() override {
        if (ui::GetCapture() != ui::kNoWindow) ui::ReleaseCapture();
    }

    LineStudy& AddLine() {
        CChartData& data = chart->Data();
        auto study = std::make_unique<LineStudy>(chart->GetBarPane()->FirstStudy(), &data,
                                                 data.nextStudyId++);
        // Taken before the move: the chart then owns the study, but the object stays where it is,
        // so the reference holds while the study lives in some pane.
        LineStudy& line = *study;
        chart->InsertStudyPane(std::move(study));
        return line;
    }
    const ui::Rect& PaneRect(int32_t i) const {
        return chart->GetLayout().panes[static_cast<size_t>(i)].pane;
    }
    // The splitter bar above pane i.
    ui::Point Splitter(int32_t i) const { return {100, PaneRect(i).top - 3}; }
    void StartDrag(int32_t pane, int32_t study) {
        // The notification carries just the pane's handle. Which study is dragged comes from the
        // pane's hovered label, so it must be set before the message is sent.
        chart->GetPane(pane)->hoveredLabel = study;
        chart->SendMessage(kWmChartNotify, CChartWnd::kNotifyStudyDrag,
                           static_cast<ui::LPARAM>(chart->GetPane(pane)->GetHandle()));
    }
    void Mouse(uint32_t message, ui::Point point) { ui::DispatchMouse(*chart, message, 0, point); }
    void Drop(ui::Point point) { Mouse(ui::kWmLButtonUp, point); }
    std::vector<CStudy*> PaneStudies(int32_t index) const {
        std::vector<CStudy*> list;
        chart->GetPane(index)->CollectStudies(list);
        return list;
    }

    std::vector<LineStudy*> studies;
    int32_t modified = 0;
};

TEST_F(ChartDragTest, DropTargetsOverTheChildren) {
    const ChartLayout& layout = chart->GetLayout();
    struct Case {
        ui::Point point;
        Target expected;
    };
    // An empty target means the drop does nothing. A splitter reports the index of the pane below
    // it, the time scale reports -1 for the bottom, and a study pane reports its own index in both
    // fields. Pane 1 is passed as the source, so its own centre is no target, and neither is a
    // price scale.
    const Case cases[] = {
        {{-5, -5}, {}},
        {{kWidth + 5, 10}, {}},
        {Centre(PaneRect(0)), {CChartWnd::kDropBarPane, 0}},
        {Centre(layout.timeScale), {CChartWnd::kDropTimeScale, -1}},
        {Splitter(1), {CChartWnd::kDropSplitter, 1}},
        {Splitter(2), {CChartWnd::kDropSplitter, 2}},
        {Centre(PaneRect(2)), {2, 2}},
        {Centre(PaneRect(1)), {}},  // the source pane
        {Centre(layout.panes[2].rightScale), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chart->ClassifyDrop(c.point, 1), c.expected) << c.point.x << "," << c.point.y;
    }
}

TEST_F(ChartDragTest, AStudyDroppedOnTheBarPaneGetsAPaneBelowItAndItsEmptiedPaneGoes) {
    // Kept from the old pane because the new pane must take over its height.
    const double height = chart->GetPane(2)->heightPercentage;
    StartDrag(2, 0);
    ASSERT_TRUE(chart->IsDragging());
    Mouse(ui::kWmMouseMove, Centre(PaneRect(0)));
    Drop(Centre(PaneRect(0)));
    EXPECT_FALSE(chart->IsDragging());
    // One pane is added at index 1 and the emptied one is removed, so the count stays at three
    // while the two studies change places.
    ASSERT_EQ(chart->GetPaneCount(), 3);
    EXPECT_EQ(PaneStudies(1), std::vector<CStudy*>{studies[1]});
    EXPECT_EQ(PaneStudies(2), std::vector<CStudy*>{studies[0]});
    EXPECT_DOUBLE_EQ(chart->GetPane(1)->heightPercentage, height);
    EXPECT_EQ(modified, 1);
}

TEST_F(ChartDragTest, AStudyJoinsAnotherPaneOrGoesToTheBottomOrASplitter) {
    CChartData& data = chart->Data();
    // With a second study in pane 1, dragging one away leaves the pane occupied, so it must stay.
    chart->GetPane(1)->AddStudy(
        std::make_unique<LineStudy>(studies[0], &data, data.nextStudyId++));
    CStudy* extra = chart->GetPane(1)->GetStudy(1);

    StartDrag(1, 1);
    Drop(Centre(PaneRect(2)));
    EXPECT_EQ(PaneStudies(1), std::vector<CStudy*>{studies[0]});
    EXPECT_EQ(PaneStudies(2), (std::vector<CStudy*>{studies[1], extra}));

    StartDrag(2, 1);
    Drop(Centre(chart->GetLayout().timeScale));
    ASSERT_EQ(chart->GetPaneCount(), 4);
    EXPECT_EQ(PaneStudies(3), std::vector<CStudy*>{extra});

    // The study is alone in pane 3. Dropped on splitter 2 it gets a new pane at index 2, which
    // pushes the pane of studies[1] to 3 and its own old pane to 4; that one is empty and goes,
    // leaving four.
    StartDrag(3, 0);
    Drop(Splitter(2));
    ASSERT_EQ(chart->GetPaneCount(), 4);  // the emptied pane went
    EXPECT_EQ(PaneStudies(2), std::vector<CStudy*>{extra});
    EXPECT_EQ(PaneStudies(3), std::vector<CStudy*>{studies[1]});
}

TEST_F(ChartDragTest, NowhereTheSourceOrALostCaptureMovesNothing) {
    StartDrag(1, 0);
    Drop(Centre(PaneRect(1)));
    StartDrag(1, 0);
    Drop({-5, -5});
    StartDrag(1, 0);
    // Another window taking the capture ends the chart's drag at once. The release over the bar
    // pane that follows must then find no drag to finish.
    ui::SetCapture(*chart->GetPane(2));
    EXPECT_FALSE(chart->IsDragging());
    ui::ReleaseCapture();
    Drop(Centre(PaneRect(0)));
    StartDrag(1, 7);  // no such study
    EXPECT_FALSE(chart->IsDragging());
    EXPECT_EQ(PaneStudies(1), std::vector<CStudy*>{studies[0]});
    EXPECT_EQ(PaneStudies(2), std::vector<CStudy*>{studies[1]});
    EXPECT_EQ(modified, 0);
}

// The cursor shown now, put back.
ui::Cursor Shown() {
    // SetCursor returns the cursor it replaces, so reading the current one takes a swap and a
    // second call to undo it.
    const ui::Cursor shown = ui::SetCursor(ui::Cursor{});
    ui::SetCursor(shown);
    return shown;
}

TEST_F(ChartDragTest, CursorsOverTheSplittersAndWhereADraggedStudyWouldGo) {
    Mouse(ui::kWmMouseMove, Splitter(2));
    EXPECT_EQ(Shown(), ui::Cursor{ui::kIdcSizeNS});
    StartDrag(1, 0);
    Mouse(ui::kWmMouseMove, Centre(PaneRect(0)));
    const ui::Cursor overBars = Shown();
    // Without this check a missing resource would compare null with null below and pass.
    ASSERT_NE(overBars.picture, nullptr);
    EXPECT_EQ(overBars.picture,
              ui::ResourceTable::Instance().FindCursor(CChartWnd::kFirstStudyDragCursor + 1));
    Mouse(ui::kWmMouseMove, Centre(PaneRect(2)));
    EXPECT_EQ(Shown().picture,
              ui::ResourceTable::Instance().FindCursor(CChartWnd::kFirstStudyDragCursor + 4));
    Drop({-5, -5});
}

TEST_F(ChartDragTest, ASplitterDragResizesWithinItsLimits) {
    const int32_t top = PaneRect(2).top;
    const double before = chart->GetPane(2)->heightPercentage;
    Mouse(ui::kWmLButtonDown, Splitter(2));
    ASSERT_TRUE(chart->IsDragging());
    // The target point is worked out before the message is sent, so it is 40 pixels above the
    // splitter's old place. Pane 2 keeps its bottom edge and grows upwards by the same 40.
    Mouse(ui::kWmMouseMove, {100, Splitter(2).y - 40});
    EXPECT_GT(chart->GetPane(2)->heightPercentage, before);
    EXPECT_EQ(PaneRect(2).top, top - 40);
    EXPECT_EQ(modified, 1);
    // Under 13 pixels: refused.
    Mouse(ui::kWmMouseMove, {100, PaneRect(2).bottom - 5});
    EXPECT_EQ(PaneRect(2).top, top - 40);
    // Past 90 % together: refused.
    Mouse(ui::kWmMouseMove, {100, 20});
    EXPECT_EQ(PaneRect(2).top, top - 40);
    Mouse(ui::kWmLButtonUp, {100, 20});
    EXPECT_FALSE(chart->IsDragging());
    // The one accepted move made the one mark; the two refused moves and the release add nothing.
    EXPECT_EQ(modified, 1);
}

// With no height left for the panes the share would divide by zero or turn
// negative.
TEST_F(ChartDragTest, ASplitterDragInAWindowTooSmallIsRefused) {
    Mouse(ui::kWmLButtonDown, Splitter(2));
    ASSERT_TRUE(chart->IsDragging());
    const double before = chart->GetPane(2)->heightPercentage;
    // Two study panes need two splitters of six pixels. With the time scale's height that uses up
    // the window, leaving exactly zero pixels to divide among the panes.
    const int32_t tooSmall = chart->GetTimeScale()->GetHeight() + 6 * 2;
    // Shrunk after the button went down, so the drag starts on a normal layout and meets the small
    // one at its next move.
    chart->MoveWindow({0, 0, kWidth, tooSmall});
    Mouse(ui::kWmMouseMove, {100, 14});
    EXPECT_DOUBLE_EQ(chart->GetPane(2)->heightPercentage, before);
    EXPECT_EQ(modified, 0);
}

TEST_F(ChartDragTest, TheReportColumnDragKeepsItsWidthInBounds) {
    ScopedSpyReports reports;
    chart->AddReport(34826);
    // Adding the report may mark the workspace too, so counting starts afresh for the drag.
    modified = 0;
    const int32_t width = chart->Data().reportColumnWidth;
    // The middle of the six-pixel bar to the left of the report column.
    const int32_t splitter = kWidth - width - 3;
    Mouse(ui::kWmLButtonDown, {splitter, 100});
    ASSERT_TRUE(chart->IsDragging());
    Mouse(ui::kWmMouseMove, {splitter - 50, 100});
    EXPECT_EQ(chart->Data().reportColumnWidth, width + 50);
    Mouse(ui::kWmMouseMove, {kWidth + 500, 100});
    // The width stops at six pixels on one side and at the chart's width less twelve on the other,
    // however far outside the window the mouse goes.
    EXPECT_EQ(chart->Data().reportColumnWidth, 6);
    Mouse(ui::kWmMouseMove, {-2000, 100});
    EXPECT_EQ(chart->Data().reportColumnWidth, kWidth - 12);
    Mouse(ui::kWmLButtonUp, {0, 100});
    // Three moves changed the width, so there are three marks; the release adds none.
    EXPECT_EQ(modified, 3);
}

}  // namespace
}  // namespace chart_test
