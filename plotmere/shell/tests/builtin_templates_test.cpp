/*
 * Writes the built-in templates to disk, loads each kind at several intervals and compares the
 * charts that open with the table they were written from. StudiesOf reads a live chart and
 * Commands reads the table, both as a flat list of command ids, so one comparison covers which
 * studies exist and their order. The chart view has to be installed before the first load, and the
 * change hook has to be wired for the check of the modified mark to mean anything.
 */
#include <filesystem>

#include "plotmere/charts/view/child_view_kinds.h"
#include "plotmere/chart_window/chart/chart_view_kind.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/panes/bar_pane.h"
#include "plotmere/shell/templates/builtin_templates.h"
#include "plotmere/shell/tests/main_frame_fixture.h"
#include "plotmere/shell/workspace/template_files.h"
#include "plotmere/studies/base/study.h"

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
        // As the program has it: a chart's change marks the workspace.
        GetViewServices().markMainFrameModified = [this]() -> platform::ui::Window* {
            Workspace().SetModified(true);
            return frame.get();
        };
        std::string error;
        ASSERT_TRUE(WriteBuiltInTemplates(Templates(), &error)) << error;
    }
    void TearDown() override {
        // An empty entry takes the chart view out again, so the kind doesn't stay registered for
        // later tests in the process.
        InstallChildViewKind(kViewKindChart, {});
        MainFrameTest::TearDown();
    }
    static std::string Templates() { return platform::ProgramFolder() + "/Templates"; }
    // The price pane's studies after the prices, then each pane's first.
    static std::vector<int32_t> StudiesOf(const CChartWnd& chart) {
        std::vector<int32_t> studies;
        // Both loops start at 1: index 0 of the price pane is the prices themselves, and pane 0 is
        // the price pane just read.
        for (int32_t s = 1; s < chart.GetBarPane()->GetStudyCount(); ++s) {
            studies.push_back(chart.GetBarPane()->GetStudy(s)->commandId);
        }
        for (int32_t p = 1; p < chart.GetPaneCount(); ++p) {
            studies.push_back(chart.GetPane(p)->FirstStudy()->commandId);
        }
        return studies;
    }
    static std::vector<int32_t> Commands(const BuiltInChart& layout) {
        std::vector<int32_t> commands;
        for (const BuiltInStudy& study : layout.studies) commands.push_back(study.command);
        return commands;
    }
    CWorkspaceManager& Workspace() { return frame->GetControlPanel().Workspace(); }
};

TEST_F(BuiltInTemplatesTest, EveryKindHasAFileForEachIntervalThatOpensAndTakesTheInterval) {
    ASSERT_EQ(BuiltInTemplates().size(), 14u);
    for (const BuiltInTemplate& entry : BuiltInTemplates()) {
        const std::string name = TemplateName(entry.kind);
        ASSERT_FALSE(name.empty());
        // The letters are one C string, walked to its terminating zero; each letter goes between
        // the kind's name and "Pro.pmw".
        for (const char* letter = kBuiltInTemplateLetters; *letter != '\0'; ++letter) {
            EXPECT_TRUE(fs::exists(Templates() + "/" + name + *letter + "Pro.pmw"));
        }
        for (const int32_t interval : {-1, -2, -3, -4, 5, 60}) {
            SCOPED_TRACE(name + " " + std::to_string(interval));
            ASSERT_TRUE(Workspace().LoadTemplate(entry.kind, interval, 0));
            EXPECT_EQ(Workspace().GetTitle(), "Template: " + name);
            // The hook from SetUp lets a chart's change mark the workspace, so this proves that a
            // load ends with the mark cleared.
            EXPECT_FALSE(Workspace().IsModified()) << "the next tab asks nothing";
            const std::vector<CBaseFrame*> charts = Workspace().ChildrenFrontToBack();
            // Has to stop the test on a mismatch, as the loop below uses the same index for both
            // lists and so relies on the front-to-back order matching the table's.
            ASSERT_EQ(charts.size(), entry.charts.size());
            for (size_t i = 0; i < charts.size(); ++i) {
                const auto* chart = dynamic_cast<const CChartWnd*>(charts[i]->GetView());
                ASSERT_NE(chart, nullptr);
                EXPECT_EQ(chart->Data().interval, interval);
                // Every study of the table is there: none the factory refused.
                EXPECT_EQ(StudiesOf(*chart), Commands(entry.charts[i]));
            }
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

}  // namespace
}  // namespace shell_test
