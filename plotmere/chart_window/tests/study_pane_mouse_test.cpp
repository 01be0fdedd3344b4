#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/resources/resource_table.h"
#include "platform/ui/window/window_input.h"
#include "plotmere/chart_window/tests/pane_test_support.h"
#include "plotmere/charts/tools/line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/core_ui/styles/style_dialog_service.h"

namespace pane_test {
namespace {

class OkSlopeLineDialog final : public CStyleDialogService {
public:
    int RunSlopeLineDialog(CSlopeLineStyle& style) override {
        style.m_width = 3;
        return kIdOk;
    }
};

bool Selected(const CLineTool& tool) {
    return (tool.GetLine(0).flags & CToolLine::kSelected) != 0;
}

// The pane's study keeps a range far above its values: its own line lies
// below the pane, so nothing snaps a tool's point and nothing is drawn over
// the tools.
class PaneMouseTest : public PaneTest {
protected:
    PaneMouseTest() {
        study = &AddLine("A");
        study->fixedRange = std::make_pair(2000.0, 1000.0);
        LoadBars();
        ui::SetMenuRunner(&menus);
    }
    ~PaneMouseTest() override {
        SetCurrentLineTool(kToolPointer);
        ui::SetMenuRunner(nullptr);
        SetStyleDialogService(nullptr);
        ui::SetCursor(ui::Cursor{});
        if (ui::GetCapture() != ui::kNoWindow) ui::ReleaseCapture();
    }

    void Mouse(uint32_t message, int32_t x, int32_t y, uint32_t flags = 0) {
        ui::DispatchMouse(*pane, message, flags, {x, y});
    }
    void Press(int32_t x, int32_t y, uint32_t flags = 0) {
        Mouse(ui::kWmLButtonDown, x, y, flags | ui::kMkLButton);
    }
    void Move(int32_t x, int32_t y, uint32_t flags = 0) { Mouse(ui::kWmMouseMove, x, y, flags); }
    void Release(int32_t x, int32_t y, uint32_t flags = 0) { Mouse(ui::kWmLButtonUp, x, y, flags); }
    void RightClick(int32_t x, int32_t y) { Mouse(ui::kWmRButtonUp, x, y); }

    int32_t X(int32_t bar) const { return timeScale.BarToX(bar); }
    int32_t Y(double value) const { return pane->RightScale().ValueToY(&study->valueScale, value); }
    double V(int32_t y) const { return pane->RightScale().YToValue(&study->valueScale, y); }
    int32_t Tools() const {
        const CLineToolGroup* group = study->GetLineTools().GetList().GetCurrentGroup();
        return group ? group->GetToolCount() : 0;
    }
    CLineTool& Tool(int32_t i) const {
        return *study->GetLineTools().GetList().GetCurrentGroup()->GetTool(i);
    }
    size_t PaneNotices(uint32_t code) const {
        const std::vector<uint32_t> codes = host.CodesFrom(*pane);
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
    }
    bool Captured() const { return ui::GetCapture() == pane->GetHandle(); }

    // A trend line from bar 70 at y 50 to bar 100 at y 150 by press, drag and
    // release; the Pointer afterwards.
    CLineTool& PlaceTrendLine() {
        SetCurrentLineTool(kToolTrendLine);
        Press(X(70), 50);
        Move(X(100), 150);
        Release(X(100), 150);
        SetCurrentLineTool(kToolPointer);
        return Tool(Tools() - 1);
    }
    // A point on the placed trend line (between its anchors).
    ui::Point OnTheLine() const { return {X(85), 100}; }

    LineStudy* study = nullptr;
    RecordingMenus menus;
};

TEST_F(PaneMouseTest, APressPansByTheBarsMovedUnderCaptureAndAFixedScaleMovesToo) {
    const int32_t last = timeScale.lastVisibleBar;
    Press(200, 100);
    EXPECT_EQ(pane->panning, 1);
    EXPECT_EQ(pane->verticalPanning, 0);
    EXPECT_TRUE(Captured());
    Move(202, 100);  // within the same bar
    EXPECT_EQ(timeScale.lastVisibleBar, last);
    const int32_t bars = timeScale.XToBar(219) - timeScale.XToBar(200);
    ASSERT_GT(bars, 1);
    Move(219, 100);
    EXPECT_EQ(timeScale.lastVisibleBar, last - bars);  // new bar minus start bar
    EXPECT_EQ(pane->panStartX, 219);
    EXPECT_EQ(host.Codes(), std::vector<uint32_t>{CTimeScale::kNotifyRangeChanged});
    Release(219, 100);
    EXPECT_EQ(pane->panning, 0);
    EXPECT_FALSE(Captured());

    // A fixed range follows the mouse up and down by the value it moved.
    study->valueScale.autoScale = 0;
    const double high = study->valueScale.high;
    const double moved = V(100) - V(130);
    Press(200, 100);
    EXPECT_EQ(pane->verticalPanning, 1);
    Move(200, 130);
    EXPECT_DOUBLE_EQ(study->valueScale.high, high + moved);
    EXPECT_EQ(pane->panStartY, 130);
    Release(200, 130);
    EXPECT_EQ(pane->verticalPanning, 0);
}

TEST_F(PaneMouseTest, CtrlClickOrTheAnchorToolSetsTheAnchorBar) {
    Press(X(100), 50, ui::kMkControl);
    Release(X(100), 50, ui::kMkControl);
    EXPECT_EQ(timeScale.anchorBar, 100);
    EXPECT_EQ(pane->panning, 0);
    EXPECT_EQ(ui::GetCapture(), ui::kNoWindow);
    EXPECT_EQ(host.Codes(), std::vector<uint32_t>{CTimeScale::kNotifyAnchorChanged});

    SetCurrentLineTool(kToolAnchor);
    Press(X(90), 50);
    Release(X(90), 50);
    EXPECT_EQ(timeScale.anchorBar, 90);
    EXPECT_EQ(study->GetLineTools().GetBeingDrawn(), nullptr);
}

// Points the tool refuses (no extent yet) or off the series' bars are
// ignored; the placement goes on until a point completes it.
TEST_F(PaneMouseTest, ATrendLineIsPlacedByTwoClicksOrByADrag) {
    const CDataSeries& series = *chart.Series();
    SetCurrentLineTool(kToolTrendLine);
    Press(X(130), 50);  // past the last bar: no tool
    EXPECT_EQ(study->GetLineTools().GetBeingDrawn(), nullptr);

    Press(X(70), 50);
    ASSERT_NE(study->GetLineTools().GetBeingDrawn(), nullptr);
    EXPECT_EQ(pane->toolStudy, 0);
    Release(X(70), 50);  // no extent yet
    Move(X(100), 150);
    Move(X(130), 10);  // off the bars: the line stays where it was
    Press(X(130), 10);
    EXPECT_EQ(Tools(), 0);
    Press(X(100), 150);
    Release(X(100), 150);
    ASSERT_EQ(Tools(), 1);
    EXPECT_EQ(pane->toolStudy, -1);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 1u);
    const CToolLine& line = Tool(0).GetLine(0);
    EXPECT_EQ(line.anchor1.bar, 70);
    EXPECT_EQ(line.anchor1.time, series.GetDate(70));
    EXPECT_DOUBLE_EQ(line.anchor1.price, V(50));
    EXPECT_EQ(line.anchor2.bar, 100);
    EXPECT_DOUBLE_EQ(line.anchor2.price, V(150));
    EXPECT_FALSE(Selected(Tool(0)));

    // Press, drag with Ctrl, release: a level line at the first point's price.
    Press(X(75), 40);
    Move(X(90), 120, ui::kMkControl);
    Release(X(90), 120, ui::kMkControl);
    ASSERT_EQ(Tools(), 2);
    EXPECT_EQ(Tool(1).GetLine(0).anchor2.bar, 90);
    EXPECT_DOUBLE_EQ(Tool(1).GetLine(0).anchor2.price, V(40));
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 2u);
}

TEST_F(PaneMouseTest, APlacedTrendLineIsDrawnAtItsAnchors) {
    const CToolLine& line = PlaceTrendLine().GetLine(0);
    const ui::Bitmap picture = pane->RenderClient();
    const ui::COLORREF ink = line.style.m_fallingColor;  // y grows downwards: a falling line
    EXPECT_EQ(picture.At(X(70), Y(line.anchor1.price)), ink);
    // Along the line, one pixel either way of where its slope puts it.
    for (const int32_t bar : {75, 85, 95}) {
        const int32_t x = X(bar);
        const int32_t y =
            Y(line.anchor1.price + (line.anchor2.price - line.anchor1.price) * (bar - 70) / 30.0);
        bool inked = false;
        for (int32_t dy = -1; dy <= 1; ++dy) inked = inked || picture.At(x, y + dy) == ink;
        EXPECT_TRUE(inked) << bar;
        EXPECT_NE(picture.At(x, y + 20), ink) << bar;
    }
}

TEST_F(PaneMouseTest, AnExtensionNeedsTwoReleases) {
    SetCurrentLineTool(kToolExtension);
    Press(X(70), 150);
    Move(X(85), 50);
    Release(X(85), 50);  // its middle point: it wants the third
    ASSERT_NE(study->GetLineTools().GetBeingDrawn(), nullptr);
    EXPECT_EQ(Tools(), 0);
    Press(X(85), 50);  // no second leg yet: ignored
    Move(X(100), 120);
    Release(X(100), 120);
    ASSERT_EQ(Tools(), 1);
    EXPECT_EQ(study->GetLineTools().GetBeingDrawn(), nullptr);
    EXPECT_EQ(Tool(0).GetLine(1).anchor2.bar, 100);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 1u);
}

// The first click selects, the second lifts the tool to move it under the
// pane's capture; the release puts it down where the mouse took it.
TEST_F(PaneMouseTest, TheFirstClickSelectsTheSecondMoves) {
    CLineTool& placed = PlaceTrendLine();
    const CToolLine before = placed.GetLine(0);
    const ui::Point on = OnTheLine();
    Press(on.x, on.y);
    Release(on.x, on.y);
    EXPECT_TRUE(Selected(placed));
    EXPECT_EQ(pane->selectedToolStudy, 0);
    EXPECT_FALSE(Captured());

    Press(on.x, on.y);
    EXPECT_EQ(Tools(), 0);
    EXPECT_EQ(study->GetLineTools().GetBeingDrawn(), &placed);
    EXPECT_EQ(pane->toolStudy, 0);
    EXPECT_EQ(pane->selectedToolStudy, -1);
    EXPECT_TRUE(Captured());
    Move(on.x + 30, on.y);
    Release(on.x + 30, on.y);
    ASSERT_EQ(Tools(), 1);
    EXPECT_FALSE(Captured());
    EXPECT_FALSE(Selected(placed));
    EXPECT_EQ(placed.GetLine(0).anchor1.bar, before.anchor1.bar + 5);
    EXPECT_EQ(placed.GetLine(0).anchor2.bar, before.anchor2.bar + 5);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 2u);
}

TEST_F(PaneMouseTest, AMoveCalledOffByARightClickOrALostCapturePutsTheToolBack) {
    CLineTool& placed = PlaceTrendLine();
    PlaceTrendLine();  // a second tool after it: the first goes back to its place
    const CToolLine before = placed.GetLine(0);
    const ui::Point on = OnTheLine();
    const auto lift = [&] {
        Press(on.x, on.y);
        Release(on.x, on.y);
        Press(on.x, on.y);
        Move(on.x + 30, on.y + 40);
        ASSERT_EQ(Tools(), 1);
    };
    const auto expectBack = [&] {
        ASSERT_EQ(Tools(), 2);
        const CToolLine& line = Tool(0).GetLine(0);
        EXPECT_EQ(line.anchor1.bar, before.anchor1.bar);
        EXPECT_EQ(line.anchor2.bar, before.anchor2.bar);
        EXPECT_DOUBLE_EQ(line.anchor1.price, before.anchor1.price);
        EXPECT_DOUBLE_EQ(line.anchor2.price, before.anchor2.price);
        EXPECT_FALSE(Selected(Tool(0)));
        EXPECT_EQ(study->GetLineTools().GetBeingDrawn(), nullptr);
        EXPECT_EQ(pane->toolStudy, -1);
        EXPECT_FALSE(Captured());
    };

    lift();
    RightClick(on.x + 30, on.y + 40);
    expectBack();
    EXPECT_TRUE(menus.tracked.empty());

    lift();
    ui::SetCapture(timeScale);
    expectBack();
    ui::ReleaseCapture();
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 2u);  // the two placements

    // Released over the time scale: the pane still has the mouse and puts
    // the tool down in its group.
    lift();
    ui::DispatchMouse(timeScale, ui::kWmLButtonUp, 0, {on.x + 30, 10});
    EXPECT_EQ(Tools(), 2);
    EXPECT_EQ(study->GetLineTools().GetBeingDrawn(), nullptr);
    EXPECT_FALSE(Captured());
}

TEST_F(PaneMouseTest, ShiftPansOverAToolAndPanningDeselectsIt) {
    CLineTool& placed = PlaceTrendLine();
    const ui::Point on = OnTheLine();
    Press(on.x, on.y);
    Release(on.x, on.y);
    ASSERT_TRUE(Selected(placed));
    Press(on.x, on.y, ui::kMkShift);
    EXPECT_EQ(pane->panning, 1);
    EXPECT_FALSE(Selected(placed));
    EXPECT_EQ(study->GetLineTools().GetSelected(), nullptr);
    EXPECT_EQ(pane->selectedToolStudy, -1);
    Release(on.x, on.y, ui::kMkShift);
    EXPECT_EQ(Tools(), 1);
}

// A right click first ends the tool being drawn, then the drawing tool
// itself; only then does a menu come.
TEST_F(PaneMouseTest, RightClicksCancelTheLineThenTheToolThenShowTheMenu) {
    SetCurrentLineTool(kToolTrendLine);
    Press(X(70), 50);
    Move(X(90), 100);
    RightClick(X(90), 100);
    EXPECT_EQ(study->GetLineTools().GetBeingDrawn(), nullptr);
    EXPECT_EQ(Tools(), 0);
    EXPECT_EQ(GetCurrentLineTool(), kToolTrendLine);
    EXPECT_TRUE(menus.tracked.empty());

    ui::SetCursor(ui::Cursor{ui::kIdcCross});
    RightClick(X(90), 100);
    EXPECT_EQ(GetCurrentLineTool(), kToolPointer);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolChanged), 1u);
    EXPECT_EQ(ui::GetCursor(), ui::Cursor{});
    EXPECT_TRUE(menus.tracked.empty());

    RightClick(X(90), 100);
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(menus.tracked[0].front(), "Add Study >");
    EXPECT_EQ(host.CodesFrom(*pane), std::vector<uint32_t>{CStudyPane::kNotifyToolChanged});
}

TEST_F(PaneMouseTest, TheLineStudyMenuEditsOrRemovesTheToolUnderTheMouse) {
    CLineTool& first = PlaceTrendLine();
    const ui::Point on = OnTheLine();
    bool shownSelected = false;
    menus.during = [&] { shownSelected = Selected(first); };
    OkSlopeLineDialog styles;
    SetStyleDialogService(&styles);

    RightClick(on.x, on.y);
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(menus.tracked[0], (std::vector<std::string>{"Line Study Properties... 34874",
                                                          "Remove Line Study 34875"}));
    EXPECT_TRUE(shownSelected);
    EXPECT_FALSE(Selected(first));  // only while the menu was up
    EXPECT_EQ(pane->hitTool, 0);
    EXPECT_EQ(pane->hitToolStudy, 0);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 1u);  // nothing chosen

    menus.answer = CStudyPane::kCmdToolProperties;
    RightClick(on.x, on.y);
    EXPECT_EQ(first.GetLine(0).style.m_width, 3);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 2u);

    // A selected tool stays selected after its menu; removing it clears the
    // selection with it.
    Press(on.x, on.y);
    Release(on.x, on.y);
    menus.answer = CStudyPane::kCmdRemoveTool;
    RightClick(on.x, on.y);
    EXPECT_TRUE(shownSelected);
    EXPECT_EQ(Tools(), 0);
    EXPECT_EQ(study->GetLineTools().GetSelected(), nullptr);
    EXPECT_EQ(pane->selectedToolStudy, -1);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 3u);
}

// The menu's loop may deliver what removes the tool (a chart's "Remove All
// Study Lines"): the pane finds the tool again after it, not the freed one.
TEST_F(PaneMouseTest, AToolRemovedWhileItsMenuIsUpIsNotTouchedAfter) {
    PlaceTrendLine();
    const ui::Point on = OnTheLine();
    menus.during = [&] { pane->SendMessage(ui::kWmCommand, CStudyPane::kCmdRemoveAllTools); };
    menus.answer = CStudyPane::kCmdToolProperties;
    RightClick(on.x, on.y);
    ASSERT_EQ(menus.tracked.size(), 1u);
    EXPECT_EQ(Tools(), 0);
}

TEST_F(PaneMouseTest, RemovingToolsForTheSymbolOrForAllSymbols) {
    std::unique_ptr<CLineTool> copy = PlaceTrendLine().Clone();
    CLineToolGroup& other = study->GetLineTools().GetList().AddGroup("OTHER");
    other.AddTool(std::move(copy));
    study->OnSeriesLoaded(chart.Data().subscriptionId);  // back to the chart's symbol
    ASSERT_EQ(Tools(), 1);
    pane->SendMessage(ui::kWmCommand, CStudyPane::kCmdRemoveToolsForSymbol);
    EXPECT_EQ(Tools(), 0);
    EXPECT_EQ(other.GetToolCount(), 1);
    pane->SendMessage(ui::kWmCommand, CStudyPane::kCmdRemoveAllTools);
    EXPECT_EQ(other.GetToolCount(), 0);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyToolsEdited), 3u);
}

TEST_F(PaneMouseTest, APressOnANameLabelStartsAStudyDragTheChartReads) {
    int32_t dragged = -2;
    host.onNotice = [&](uint32_t code) {
        if (code == CStudyPane::kNotifyStudyDrag) dragged = pane->hoveredLabel;
    };
    Move(chart.Data().spaceWidth + 1, 1);
    ASSERT_EQ(pane->hoveredLabel, 0);
    EXPECT_EQ(pane->mouseTracked, 1);
    Press(chart.Data().spaceWidth + 1, 1);
    EXPECT_EQ(dragged, 0);
    EXPECT_EQ(pane->hoveredLabel, -1);
    EXPECT_EQ(pane->mouseTracked, 0);
    EXPECT_EQ(pane->panning, 0);
    EXPECT_EQ(PaneNotices(CStudyPane::kNotifyStudyDrag), 1u);
    // The leave request went with the drag: no leave clears this.
    pane->hoveredLabel = 0;
    ui::DispatchMouseLeave(*pane);
    EXPECT_EQ(pane->hoveredLabel, 0);
}

TEST_F(PaneMouseTest, MovesDriveTheCrosshairAndTheHoverAndALeaveClearsThem) {
    chart.Data().crosshairs = 1;
    Move(X(100), 120);
    // The chart hears of the crosshair's bar and passes it round.
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].code, CTimeScale::kNotifyCrosshairMoved);
    EXPECT_EQ(host.notices[0].lParam, chart.Series()->GetDate(100));
    EXPECT_NEAR(study->valueScale.Label(0).value, V(120), 1e-9);
    Move(chart.Data().spaceWidth + 1, 1);
    EXPECT_EQ(pane->hoveredLabel, 0);
    ui::DispatchMouseLeave(*pane);
    EXPECT_TRUE(IsNoValue(study->valueScale.Label(0).value));
    EXPECT_EQ(pane->hoveredLabel, -1);
    EXPECT_EQ(pane->mouseTracked, 0);
    // Names hidden: no label is hovered.
    pane->showNames = 0;
    Move(chart.Data().spaceWidth + 1, 1);
    EXPECT_EQ(pane->hoveredLabel, -1);
}

TEST_F(PaneMouseTest, TheCursorFollowsTheCurrentTool) {
    const ui::ResourceTable& resources = ui::ResourceTable::Instance();
    Move(X(90), 100);
    EXPECT_EQ(ui::GetCursor(), ui::Cursor{});
    for (const int32_t tool : {kToolTrendLine, kToolSpeedResistance, kToolAnchor}) {
        SetCurrentLineTool(tool);
        Move(X(91), 100);
        EXPECT_EQ(ui::GetCursor().picture, resources.FindCursor(tool)) << tool;
        EXPECT_NE(ui::GetCursor().picture, nullptr) << tool;
    }
}

}  // namespace
}  // namespace pane_test
