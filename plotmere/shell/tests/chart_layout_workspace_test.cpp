/*
 * Sends a chart's layout commands through its window and watches the result in the workspace: Copy
 * Chart has to open an equal second chart, and a saved layout has to bring back a study that was
 * removed. The copy reaches the workspace manager through the newChartFrame hook, and the file
 * prompts are answered by a lambda, so no window waits for a user.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "plotmere/studies/factory/study_factory.h"
#include "plotmere/studies/oscillators/study_rsi.h"

namespace shell_test {
namespace {

namespace ui = platform::ui;

// The chart's "Layout" items with the workspace manager of the control
// panel, the chart view installed and the copy hook wired as start-up wires
// it.
class ChartLayoutWorkspaceTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        // The clone file and the saved layout both go into this folder, so it has to exist before
        // a command writes there.
        std::filesystem::create_directories(UserData());
        InstallChartView();
        GetViewServices().newChartFrame = [this] { Workspace().NewChartFrame(); };
    }
    void TearDown() override {
        InstallChildViewKind(kViewKindChart, {});
        MainFrameTest::TearDown();
    }
    CWorkspaceManager& Workspace() { return frame->GetControlPanel().Workspace(); }
    // Needs a chart in front: with no child window, or one of another kind, the dereference is
    // invalid.
    CChartWnd& FrontChart() {
        return *dynamic_cast<CChartWnd*>(Workspace().ChildrenFrontToBack().front()->GetView());
    }
};

TEST_F(ChartLayoutWorkspaceTest, CopyChartOpensTheTwinAndTheLayoutItemsRestoreAChart) {
    auto* source = dynamic_cast<CChartWnd*>(Workspace().NewChart());
    ASSERT_NE(source, nullptr);
    source->SetSymbol("IBM", -1, 0, true);
    CChartData& data = source->Data();
    // The RSI takes the prices, the first study of the bar pane, as its input, and raising
    // nextStudyId keeps the next study's id distinct.
    source->InsertStudyPane(CreateStudy(CStudyRSI::kCommand, source->GetBarPane()->FirstStudy(),
                                        &data, data.nextStudyId++));
    source->SetTitle("Twin");
    // Cleared after the set-up, so the mark found later comes from the copy.
    Workspace().SetModified(false);

    source->SendMessage(ui::kWmCommand, chart_ids::kCopyChart);
    ASSERT_EQ(Workspace().ChildrenFrontToBack().size(), 2u);
    CChartWnd& copy = FrontChart();
    ASSERT_NE(&copy, source);
    EXPECT_EQ(Workspace().ChildrenFrontToBack()[0]->GetWindowPlacement(),
              Workspace().ChildrenFrontToBack()[1]->GetWindowPlacement());
    EXPECT_EQ(copy.Data().symbol, "IBM");
    EXPECT_EQ(copy.GetTitle(), "Twin");
    EXPECT_EQ(copy.GetPaneCount(), 2);
    EXPECT_TRUE(Workspace().IsModified());
    // The copy travels through a file, which has to be gone again once the new chart has read it.
    EXPECT_FALSE(std::filesystem::exists(UserData() + "/" + CChartWnd::kCloneFile));

    // One prompt serves both saving and loading, so the two commands meet at the same path.
    dialogs.prompt = [this](ui::FileDialogRequest& request) {
        request.path = UserData() + "/mine.clo";
        return ui::kIdOk;
    };
    // Saved from the source but loaded into the copy, whose panes go from 2 to 1 and back to 2, so
    // the study can only have come from the file.
    source->SendMessage(ui::kWmCommand, chart_ids::kSaveLayout);
    copy.SendMessage(ui::kWmCommand, chart_ids::kRemoveAllStudies);
    EXPECT_EQ(copy.GetPaneCount(), 1);
    copy.SendMessage(ui::kWmCommand, chart_ids::kLoadLayout);
    EXPECT_EQ(copy.GetPaneCount(), 2);
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace shell_test
