// The script study's properties in the plain script dialog, and the debug
// runs the script editor's debugger makes through the study.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "enable/session/session.h"
#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/fake_controls.h"
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"
#include "plotmere/scripting/tests/script_study_support.h"
#include "plotmere/studies/base/study_input_list.h"
#include "plotmere/studies/testing/dialog_driver.h"

using namespace script_kit;
using namespace study_kit;
namespace session = enable::session;

namespace {

// The main output goes by the study's title, which is "Script" until it is changed, so this text
// works with a study that hasn't been renamed.
constexpr const char* kCopyClose =
    "Sub Calculate()\n"
    "    GetField(\"Script\").SetValue 0, GetField(\"Close\").GetValue(0)\n"
    "End Sub\n";

class ScriptStudyProperties : public ScriptStudyTest {
protected:
    // Runs the properties with the user's part played by `play`.
    int32_t Edit(CScriptStudy& study, const dialogs::ScriptedFakeHost::Script& play) {
        // Made before the dialog is opened and kept until it closes, because `play` does its work
        // inside EditProperties.
        DialogDriver driver(play);
        CStudyInputList inputs;
        return study.EditProperties(inputs);
    }
};

TEST_F(ScriptStudyProperties, OkTakesTheTextTitleAndPlacementAndTheScriptStartsOver) {
    CScriptStudy& study = AddScript(kCopyClose);
    Load(30);
    // Makes sure the engine is running at first, so that finding it closed inside the dialog means
    // the editing closed it.
    ASSERT_TRUE(study.Instance().IsOpen());
    bool placementOffered = false;
    const int32_t result = Edit(study, [&](dialogs::FakeControls& controls) {
        EXPECT_EQ(controls.GetText(CDlgScriptEditor::kIdText), kCopyClose);
        EXPECT_EQ(controls.GetText(CDlgScriptEditor::kIdTitle), "Script");
        placementOffered = controls.IsEnabled(CDlgScriptEditor::kIdDisplayOnMainChart);
        // Nothing runs while the dialog is open.
        EXPECT_FALSE(study.Instance().IsOpen());
        // A bar that arrives during editing adds no output: the count stays at the 30 of the load.
        chart.AppendBar(bars, 30);
        EXPECT_EQ(study.GetOutput(0)->GetCount(), 30);
        controls.Type(CDlgScriptEditor::kIdTitle, "Halves");
        // The new text uses the new title as its output's name, so it works only if both are taken
        // over together.
        controls.Type(CDlgScriptEditor::kIdText,
                      "Sub Calculate()\n    GetField(\"Halves\").SetValue 0, 0.5\nEnd Sub\n");
        controls.Click(CDlgScriptEditor::kIdDisplayOnMainChart);
        controls.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(result, dialogs::kIdOk);
    EXPECT_TRUE(placementOffered);
    EXPECT_EQ(study.GetChartPlacement(), 1);
    EXPECT_EQ(study.overlay, 1);
    // As the pane applies an edit.
    study.OnSeriesLoaded(chart.Data().subscriptionId);
    EXPECT_EQ(study.GetOutput(0)->GetName(), "Halves");
    // The 30 loaded bars and the one appended during the dialog: the new script ran over them from
    // the start.
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 31);
    EXPECT_EQ(study.GetOutput(0)->GetValue(30), 0.5);

    // Placed once, the study stays where it is.
    Edit(study, [&](dialogs::FakeControls& controls) {
        // The script was placed by the first edit, so the choice is greyed out now. Cancelling
        // leaves the rest as it was.
        placementOffered = controls.IsEnabled(CDlgScriptEditor::kIdDisplayOnMainChart);
        controls.Click(dialogs::kIdCancel);
    });
    EXPECT_FALSE(placementOffered);
}

TEST_F(ScriptStudyProperties, HideSourceProtectsTheTextAndALockedTextComesBackUnchanged) {
    CScriptStudy& study = AddScript(kCopyClose);
    Edit(study, [](dialogs::FakeControls& controls) {
        controls.Click(CDlgScriptEditor::kIdHideSource);
        controls.Click(dialogs::kIdOk);
    });
    // Hiding the source puts the marker in front of the text and leaves the text itself as typed.
    EXPECT_EQ(study.GetText(), std::string(kProtectedMarker) + kCopyClose);

    // Starts as true, so the check below can only pass if the dialog was really shown.
    bool editable = true;
    const int32_t result = Edit(study, [&](dialogs::FakeControls& controls) {
        EXPECT_EQ(controls.GetText(CDlgScriptEditor::kIdText), "Source Locked");
        editable = controls.IsEnabled(CDlgScriptEditor::kIdText) ||
                   controls.IsEnabled(CDlgScriptEditor::kIdHideSource);
        // OK is pressed while the box holds "Source Locked". That placeholder must not replace the
        // script, as the text compared below shows.
        controls.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(result, dialogs::kIdOk);
    EXPECT_FALSE(editable);
    EXPECT_EQ(study.GetText(), std::string(kProtectedMarker) + kCopyClose);
    // The engine gets the plain text: the marker is a comment.
    Load(10);
    EXPECT_EQ(study.GetOutput(0)->GetValue(9), bars.close[9]);
}

TEST_F(ScriptStudyProperties, CancelKeepsEverythingButClearsAScriptError) {
    CScriptStudy& study = AddScript("Sub Calculate()\n    x = 1 / 0\nEnd Sub\n");
    Load(10);
    ASSERT_TRUE(study.HasError());
    const int32_t result =
        Edit(study, [](dialogs::FakeControls& controls) { controls.Click(dialogs::kIdCancel); });
    EXPECT_EQ(result, dialogs::kIdCancel);
    // The error goes even though the edit was cancelled, while the text that caused it stays.
    EXPECT_FALSE(study.HasError());
    EXPECT_EQ(study.GetText(), "Sub Calculate()\n    x = 1 / 0\nEnd Sub\n");
}

// The script editor as the debugger drives the study: its text, its
// breakpoints and where runs stopped.
class FakeEditor final : public session::Editor {
public:
    std::string Text() const override { return text; }
    std::vector<int> BreakpointLines() const override { return breakpoints; }
    // Notes the line and returns. The run stays stopped until the test calls session::Continue.
    void RunStopped(int line) override { stops.push_back(line); }

    std::string text;
    std::vector<int> breakpoints;
    std::vector<int> stops;
};

class ScriptStudyDebugging : public ScriptStudyTest {
protected:
    // Opens the study's debug session as the editor does: attached and
    // compiled.
    void Open(CScriptStudy& study) {
        // The editor gets the study's text before the session is opened, so that what is compiled
        // and the breakpoint lines refer to the same text.
        editor.text = study.GetText();
        ASSERT_TRUE(study.OpenDebugSession(editor));
        EXPECT_EQ(study.GetDebugEditor(), &editor);
        const session::Handle handle = study.DebugSession();
        ASSERT_NE(handle, session::kNoSession);
        // Attached before compiling, in the order the helper's name stands for. The session keeps
        // the pointer, so the editor is a member of the fixture and outlasts Open.
        ASSERT_EQ(session::AttachEditor(handle, &editor), session::kOk);
        ASSERT_EQ(session::Compile(handle), session::kOk);
    }

    FakeEditor editor;
};

TEST_F(ScriptStudyDebugging, RunsStopAtBreakpointsAndGoOnWithTheNextBar) {
    CScriptStudy& study = AddScript(
        "Sub Initialize()\n"
        "    x = 1\n"
        "End Sub\n"
        "Sub Calculate()\n"
        "    GetField(\"Script\").SetValue 0, CURRENTBAR\n"
        "End Sub\n");
    Load(5);
    // Lines count from 1 over the whole text, so 5 is the SetValue line inside Calculate.
    editor.breakpoints = {5};
    Open(study);
    // Initialize has no breakpoint in its lines, so it runs through.
    EXPECT_EQ(study.DebugInitialize(), ScriptDebugResult::Completed);
    EXPECT_EQ(study.DebugCalculate(), ScriptDebugResult::Stopped);
    EXPECT_EQ(editor.stops, (std::vector<int>{5}));
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 0);
    // Finishes the stopped run for bar 0, and its value is written now. The next DebugCalculate
    // then goes on with bar 1.
    ASSERT_EQ(session::Continue(study.DebugSession()), session::kOk);
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 1);
    EXPECT_EQ(study.DebugCalculate(), ScriptDebugResult::Stopped);
    ASSERT_EQ(session::Continue(study.DebugSession()), session::kOk);
    EXPECT_EQ(study.GetOutput(0)->GetValue(1), 1);

    editor.breakpoints.clear();
    EXPECT_EQ(study.DebugCalculate(), ScriptDebugResult::Completed);
    // With no breakpoint left, one call runs the remaining bars 2, 3 and 4. CURRENTBAR was written
    // at each, so bar 4 holds 4.
    EXPECT_EQ(study.GetOutput(0)->GetCount(), 5);
    EXPECT_EQ(study.GetOutput(0)->GetValue(4), 4);

    study.CloseDebugSession();
    EXPECT_EQ(study.DebugSession(), session::kNoSession);
    // Closing the session closes the engine instance with it.
    EXPECT_FALSE(study.Instance().IsOpen());
}

TEST_F(ScriptStudyDebugging, EveryResultOfTheDebugRuns) {
    struct Case {
        const char* text;
        bool loaded;
        ScriptDebugResult initialize;
        // Nothing when the editor would first go on with a stopped run.
        std::optional<ScriptDebugResult> calculate;
    };
    // A missing or failing Initialize doesn't keep Calculate from running, so each result stands
    // for its own sub. The Stop statement halts a run as a breakpoint does. In the last case
    // Initialize completes although it asks for a symbol that has no data yet, and the wait is
    // reported by Calculate.
    const Case cases[] = {
        {"Sub Initialize()\nEnd Sub\nSub Calculate()\nEnd Sub\n", true,
         ScriptDebugResult::Completed, ScriptDebugResult::Completed},
        {"Sub Initialize()\nEnd Sub\nSub Calculate()\nEnd Sub\n", false,
         ScriptDebugResult::NoDataSeries, ScriptDebugResult::NoDataSeries},
        {"Sub Calculate()\nEnd Sub\n", true, ScriptDebugResult::NoSuchSub,
         ScriptDebugResult::Completed},
        {"Sub Initialize()\nEnd Sub\n", true, ScriptDebugResult::Completed,
         ScriptDebugResult::NoSuchSub},
        {"Sub Initialize()\n    x = 1 / 0\nEnd Sub\nSub Calculate()\n    x = 1 / 0\nEnd Sub\n",
         true, ScriptDebugResult::RunFailed, ScriptDebugResult::RunFailed},
        {"Sub Initialize()\n    Stop\nEnd Sub\n", true, ScriptDebugResult::Stopped, {}},
        {"Sub Calculate()\n    Stop\nEnd Sub\n", true, ScriptDebugResult::NoSuchSub,
         ScriptDebugResult::Stopped},
        {"Sub Initialize()\n    Set d = Data(\"LATER\", \"D\")\nEnd Sub\n"
         "Sub Calculate()\nEnd Sub\n",
         true, ScriptDebugResult::Completed, ScriptDebugResult::DataLoading},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new chart for each case, so that one left without data isn't affected by the bars of
        // another.
        FakeChart on(router);
        on.AddPane();
        CScriptStudy& study = AddScript(c.text, on);
        if (c.loaded) on.Load(bars, 10);
        Open(study);
        EXPECT_EQ(study.DebugInitialize(), c.initialize);
        if (c.calculate) {
            EXPECT_EQ(study.DebugCalculate(), *c.calculate);
        }
        // The cases share one editor, so the session is closed before the next case attaches it
        // again.
        study.CloseDebugSession();
    }
}

}  // namespace
