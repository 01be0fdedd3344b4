#include <filesystem>

#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/charts/window/chart/chart_view_kind.h"
#include "plotmere/charts/window/chart/chart_wnd.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "plotmere/shell/templates/builtin_templates.h"
#include "plotmere/shell/workspace/template_files.h"

namespace fs = std::filesystem;

namespace shell_test {
namespace {

// The templates the build writes, written by the same code into the test's
// program folder, then loaded by the panel's workspace with the real chart
// view.
class BuiltInTemplatesTest : public MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        InstallChartView();
        std::string error;
        ASSERT_TRUE(WriteBuiltInTemplates(Templates(), &error)) << error;
    }
    void TearDown() override {
        InstallChildViewKind(kViewKindChart, {});
        MainFrameTest::TearDown();
    }
    static std::string Templates() { return platform::ProgramFolder() + "/Templates"; }
    CWorkspaceManager& Workspace() { return frame->GetControlPanel().Workspace(); }
};

TEST_F(BuiltInTemplatesTest, EveryKindHasAFileForEachIntervalThatOpensAndTakesTheInterval) {
    ASSERT_EQ(BuiltInTemplates().size(), 14u);
    for (const BuiltInTemplate& entry : BuiltInTemplates()) {
        const std::string name = TemplateName(entry.kind);
        ASSERT_FALSE(name.empty());
        for (const char* letter = kBuiltInTemplateLetters; *letter != '\0'; ++letter) {
            EXPECT_TRUE(fs::exists(Templates() + "/" + name + *letter + "Pro.pmw"));
        }
        for (const int32_t interval : {-1, -2, -3, -4, 5, 60}) {
            SCOPED_TRACE(name + " " + std::to_string(interval));
            ASSERT_TRUE(Workspace().LoadTemplate(entry.kind, interval, 0));
            EXPECT_EQ(Workspace().GetTitle(), "Template: " + name);
            const std::vector<CBaseFrame*> charts = Workspace().ChildrenFrontToBack();
            ASSERT_EQ(charts.size(), entry.charts.size());
            for (CBaseFrame* child : charts) {
                const auto* chart = dynamic_cast<const CChartWnd*>(child->GetView());
                ASSERT_NE(chart, nullptr);
                EXPECT_EQ(chart->Data().interval, interval);
            }
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace shell_test
