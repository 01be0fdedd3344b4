#include <gtest/gtest.h>

#include <memory>

#include "plotmere/charts/tests/line_tool_test_support.h"
#include "plotmere/charts/tools/create_line_tool.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/core_ui/styles/style_dialog_service.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/dialogs/style/style_dialog_service_impl.h"

namespace {

using namespace line_tool_testing;
using dialogs::FakeControls;
using dialogs::ScriptedFakeHost;
using platform::ui::COLORREF;

constexpr COLORREF kGreen = 0x00FF00;

// The real Line dialog behind the tools, with a scripted user.
class SlopeLineDialog : public ::testing::Test {
protected:
    SlopeLineDialog() { dialogs::InstallStyleDialogs(); }
    // The destructor body runs before the members are destroyed, so the global host pointer is
    // cleared while m_host still exists.
    ~SlopeLineDialog() override {
        dialogs::SetModalHost(nullptr);
        SetStyleDialogService(nullptr);
    }
    void UserPicksGreenWidth4And(int32_t button) {
        // The script runs later, when EditProperties opens the dialog, so button is captured by
        // value. The thickness check expects a tool still in its default style, with width 1.
        m_host = std::make_unique<ScriptedFakeHost>([button](FakeControls& c) {
            using namespace dialogs::style_ids;
            EXPECT_EQ(c.GetCaption(), "Line");
            EXPECT_EQ(c.GetText(kThickness), "1");
            c.Select(kRisingColor, 3);
            c.Type(kThickness, "4");
            c.Click(button);
        });
        // Only a raw pointer is passed on; the fixture keeps the host alive. Call this helper
        // before EditProperties.
        dialogs::SetModalHost(m_host.get());
    }
    std::unique_ptr<CLineTool> Placed(int32_t kind) {
        auto tool = CreateLineTool(kind, MinuteTime(10), 100, 10);
        // One release finishes the two-point tools used here. A tool with three points would still
        // be waiting for its last one.
        s.SetAnchor(*tool, 20, 130);
        return tool;
    }

    ToolScales s;

private:
    std::unique_ptr<ScriptedFakeHost> m_host;
};

TEST_F(SlopeLineDialog, OkRestylesTheTrendLine) {
    for (int32_t kind : {kToolTrendLine, kToolRay, kToolExtendedRay}) {
        const auto tool = Placed(kind);
        UserPicksGreenWidth4And(dialogs::kIdOk);
        EXPECT_EQ(tool->EditProperties(), 1);
        EXPECT_EQ(tool->GetLine(0).style.m_risingColor, kGreen);
        EXPECT_EQ(tool->GetLine(0).style.m_width, 4);
        // The script picks only the rising colour, so the falling one must keep its default.
        EXPECT_EQ(tool->GetLine(0).style.m_fallingColor, CSlopeLineStyle().m_fallingColor);
    }
}

TEST_F(SlopeLineDialog, CancelLeavesTheStyle) {
    for (int32_t kind : {kToolTrendLine, kToolSpeedResistance}) {
        const auto tool = Placed(kind);
        UserPicksGreenWidth4And(dialogs::kIdCancel);
        // The script edits the dialog's fields before it clicks Cancel, so unchanged styles show
        // that edits reach the tool only on OK.
        EXPECT_EQ(tool->EditProperties(), 2);
        for (int32_t i = 0; i < tool->GetLineCount(); ++i) {
            EXPECT_EQ(tool->GetLine(i).style, CSlopeLineStyle());
        }
    }
}

TEST_F(SlopeLineDialog, OkGivesAllThreeSpeedRaysTheStyle) {
    const auto tool = Placed(kToolSpeedResistance);
    UserPicksGreenWidth4And(dialogs::kIdOk);
    EXPECT_EQ(tool->EditProperties(), 1);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(tool->GetLine(i).style.m_risingColor, kGreen);
        EXPECT_EQ(tool->GetLine(i).style.m_width, 4);
    }
    // The third ray rises a third of the move from 100 to 130, so it ends at 100 + 30 / 3 = 110.
    // Restyling must leave this geometry alone.
    EXPECT_NEAR(tool->GetLine(2).anchor2.price, 110, 1e-9);
}

// Stands in for the Extension Lines dialog: records what it was given and
// answers with its script.
class ExtensionLinesScript final : public CStyleDialogService {
public:
    int RunExtensionLinesDialog(COLORREF& color, int32_t& width, CToolLevelList& levels) override {
        // The arguments are references that are overwritten below, so what came in has to be
        // recorded first.
        givenColor = color;
        givenWidth = width;
        given = levels;
        // The answers are written whatever result says. With Cancel the caller therefore gets
        // changed arguments and has to discard them.
        color = 0x123456;
        width = 2;
        levels.Clear();
        CToolLevel half(50, 0x0000AA);
        levels.Add(half);
        CToolLevel hidden(100, 0x00AA00);
        hidden.enabled = 0;
        levels.Add(hidden);
        levels.Add(CToolLevel(200, 0xAA0000));
        return result;
    }

    int result = kIdOk;
    COLORREF givenColor = 0;
    int32_t givenWidth = 0;
    CToolLevelList given;
};

class ExtensionLinesDialog : public ::testing::Test {
protected:
    ExtensionLinesDialog() { SetStyleDialogService(&script); }
    // The service is a member of the fixture, so the global pointer must be cleared before the
    // member is destroyed.
    ~ExtensionLinesDialog() override { SetStyleDialogService(nullptr); }

    ToolScales s;
    ExtensionLinesScript script;
};

TEST_F(ExtensionLinesDialog, OkRebuildsTheRetracementLevels) {
    auto tool = CreateLineTool(kToolRetracement, MinuteTime(10), 100, 10);
    tool->GetLine(5).style.m_width = 3;  // the 61.8 % line
    s.SetAnchor(*tool, 20, 150);
    EXPECT_EQ(tool->EditProperties(), 1);

    EXPECT_EQ(script.givenColor, 0xFFCCCCu);
    EXPECT_EQ(script.givenWidth, 3);
    ASSERT_EQ(script.given.GetCount(), 6);
    EXPECT_DOUBLE_EQ(script.given.At(3).percent, 61.8);
    EXPECT_EQ(script.given.At(3).style.m_width, 3);
    EXPECT_EQ(script.given.At(3).style.m_risingColor, 0x008000u);

    // The leg and the span stay, and the six old level lines are replaced by the three from the
    // script: 2 + 3 = 5.
    ASSERT_EQ(tool->GetLineCount(), 5);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(tool->GetLine(i).style.m_risingColor, 0x123456u);
        EXPECT_EQ(tool->GetLine(i).style.m_fallingColor, 0x123456u);
        EXPECT_EQ(tool->GetLine(i).style.m_width, 2);
    }
    const struct {
        double percent, price;
        int32_t flags;
        // Levels are measured back from the second point over a move of 50: 150 - 25 = 125 for 50
        // %, 100 for 100 % and 50 for 200 %. The disabled level still gets its line and price,
        // only with flags 0.
        COLORREF color;
    } levels[] = {{50, 125, 1, 0x0000AA}, {100, 100, 0, 0x00AA00}, {200, 50, 1, 0xAA0000}};
    for (int32_t i = 0; i < 3; ++i) {
        const CToolLine& line = tool->GetLine(2 + i);
        EXPECT_EQ(line.kind, CToolLine::kLevel);
        ASSERT_NE(line.level, nullptr);
        EXPECT_EQ(line.level->percent, levels[i].percent);
        EXPECT_EQ(line.flags, levels[i].flags);
        EXPECT_EQ(line.style.m_risingColor, levels[i].color);
        EXPECT_EQ(line.anchor1, (CToolAnchor{MinuteTime(20), levels[i].price, 20}));
    }
    // The span is fitted to the new levels: it runs from the 50 % price to the 200 % price and no
    // longer starts at the second point's 150.
    EXPECT_EQ(tool->GetLine(1).anchor1.price, 125);
    EXPECT_EQ(tool->GetLine(1).anchor2.price, 50);
}

TEST_F(ExtensionLinesDialog, OkRestylesAllThreeExtensionAnchorLines) {
    auto tool = CreateLineTool(kToolExtension, MinuteTime(10), 100, 10);
    s.SetAnchor(*tool, 20, 150);
    s.SetAnchor(*tool, 30, 120);
    EXPECT_EQ(tool->EditProperties(), 1);
    EXPECT_EQ(script.givenColor, 0x00FFFFu);
    ASSERT_EQ(tool->GetLineCount(), 6);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(tool->GetLine(i).style.m_risingColor, 0x123456u);
    EXPECT_EQ(tool->GetLine(3).anchor1.price, 145);
    EXPECT_EQ(tool->GetLine(5).anchor1.price, 220);
    EXPECT_EQ(tool->GetLine(2).anchor1.price, 220);
    EXPECT_EQ(tool->GetLine(2).anchor2.price, 145);
}

TEST_F(ExtensionLinesDialog, CancelChangesNothing) {
    script.result = CStyleDialogService::kIdCancel;
    auto tool = CreateLineTool(kToolRetracement, MinuteTime(10), 100, 10);
    s.SetAnchor(*tool, 20, 150);
    // The clone is a separate copy, so it keeps the state from before the dialog to compare with.
    const auto before = tool->Clone();
    EXPECT_EQ(tool->EditProperties(), 2);
    ASSERT_EQ(tool->GetLineCount(), before->GetLineCount());
    for (int32_t i = 0; i < tool->GetLineCount(); ++i) {
        EXPECT_EQ(tool->GetLine(i).style, before->GetLine(i).style);
        EXPECT_EQ(tool->GetLine(i).anchor1, before->GetLine(i).anchor1);
    }

    // Without any dialog installed the tool's properties cancel too.
    SetStyleDialogService(nullptr);
    EXPECT_EQ(tool->EditProperties(), 2);
    // Two anchor lines and the six original levels: neither cancelled call has rebuilt anything.
    EXPECT_EQ(tool->GetLineCount(), 8);
}

}  // namespace
