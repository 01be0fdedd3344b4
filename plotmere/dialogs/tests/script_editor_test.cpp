// The Script Editor on fake controls: locked texts, "Hide Source", files with
// their line breaks, failed saves and opens said, protected files, find,
// the function list, watch names, the menu's states and the quote variant's
// debugger commands that do nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/clipboard.h"
#include "plotmere/core/protected_text/protected_script.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_find.h"
#include "plotmere/dialogs/other/dlg_password.h"
#include "plotmere/dialogs/script_editor/dlg_script_editor.h"
#include "plotmere/dialogs/script_editor/script_editor_services.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

namespace fs = std::filesystem;
using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;
using E = CDlgScriptEditor;

// Mixes an empty line, an indented line and a single "\r\n" among bare "\n" breaks, so a save that
// normalised line ends or trimmed blanks would change the bytes on disk.
constexpr const char* kScript = "Sub Calculate()\n\n  x = 1\r\nEnd Sub\n";

// Binary mode keeps the bytes as stored, so "\r\n" can be told from "\n" on every platform. A path
// that cannot be opened gives an empty string, not a failure.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Replaces what the editor would ask the user or the system for: file names, the function list,
// the data folder, the clipboard and modal dialogs. A test queues its turns and answers first,
// then calls DoModal, which plays the queued lambdas against the fake controls.
class ScriptEditorTest : public ::testing::Test {
protected:
    ScriptEditorTest() {
        // The process id and the test name keep the folders of tests running in parallel apart, so
        // one test's remove_all cannot take another's files.
        folder = fs::temp_directory_path() /
                 ("script_editor_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Save proposals point into "Scripts", so it has to exist before a test writes there.
        fs::create_directories(folder / "Scripts");
        platform::ui::SetClipboardService(&clipboard);
        SetScriptEditorServices({
            .promptFileName =
                [this](bool save, std::string& path, int32_t kind) {
                    // Recorded before the answer overwrites path, so a test sees the name the
                    // editor proposed, not the one that was picked.
                    prompts.push_back({save, path, kind});
                    // With no answer left the prompt counts as cancelled, though it has already
                    // been recorded.
                    if (answers.empty()) return false;
                    path = answers.front();
                    answers.erase(answers.begin());
                    return true;
                },
            .functionList =
                [] {
                    // The first text of an entry is what the function list shows and the second is
                    // what Insert puts into the script: "BarDate(Offset) As Date" inserts
                    // "BarDate(0)".
                    return std::vector<ScriptFunctionEntry>{
                        {"CalcMA(a, b) As Double", "CalcMA(a, b)"},
                        {"BarDate(Offset) As Date", "BarDate(0)"}};
                },
            .userDataFolder = [this] { return folder.string(); },
            .typeLibrary = nullptr,
        });
    }
    // The installed services capture this fixture and the clipboard is one of its members, so both
    // are taken out of the process-wide seams before the members are destroyed.
    ~ScriptEditorTest() override {
        SetScriptEditorServices({});
        platform::ui::SetClipboardService(nullptr);
        fs::remove_all(folder);
    }

    // The editor's menu command as the user chooses it.
    static bool Choose(FakeControls& c, int32_t command) {
        // The tests read the returned bool as whether the menu let the command through, not as
        // whether the command succeeded: opening with a wrong password still gives true.
        return c.ChooseMenuItem(E::kIdMenu, static_cast<uint32_t>(command));
    }
    // Queues one answer to the password dialog. These turns are queued before the editor's own
    // although the editor opens first, so turns are matched by dialog id and order counts only
    // among turns of the same dialog.
    void TypePassword(const std::string& password) {
        turns.Then(CDlgPassword::IDD, [password](FakeControls& c) {
            c.Type(CDlgPassword::kIdPassword, password);
            c.Click(kIdOk);
        });
    }

    struct Prompt {
        bool save;
        std::string path;
        int32_t kind;
    };
    fs::path folder;
    platform::ui::InMemoryClipboard clipboard;
    std::vector<Prompt> prompts;
    std::vector<std::string> answers;
    ScriptedDialogService service;
    // Declared after service and so destroyed before it: the scope's destructor shows deferred
    // messages, which still need a living service.
    DialogServiceScope scope{service};
    DialogTurns turns;
};

// The editor recognises a locked script by the marker at its start and shows a placeholder
// instead. OK must hand back the original text, never the placeholder.
TEST_F(ScriptEditorTest, AProtectedTextOpensLockedAndOkGivesItBack) {
    E editor;
    editor.Values().text = std::string(kProtectedMarker) + "x = 1\n";
    // A set value shows that the disabled check box still displays the script's state.
    editor.Values().displayOnMainChart = 1;
    turns.Then(E::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(E::kIdText), "Source Locked");
        EXPECT_FALSE(c.IsEnabled(E::kIdText));
        EXPECT_FALSE(c.IsEnabled(E::kIdHideSource));
        EXPECT_FALSE(c.IsEnabled(E::kIdDisplayOnMainChart));
        EXPECT_EQ(c.GetCheck(E::kIdDisplayOnMainChart), 1);
        // While the source is locked the menu refuses the commands that would write the script out
        // as well as those that would run it.
        for (int32_t command : {E::kCmdSave, E::kCmdSaveAs, E::kCmdSaveProtected, E::kCmdStep,
                                E::kCmdStepInto, E::kCmdRun, E::kCmdStop}) {
            EXPECT_FALSE(Choose(c, command)) << command;
        }
        // Goes past the menu and types straight into the edit control, which must refuse the input
        // by itself.
        EXPECT_FALSE(c.GetPlainScriptEdit(E::kIdText)->Type("typed"));
        c.Click(kIdOk);
    });
    ASSERT_EQ(editor.DoModal(), kIdOk);
    EXPECT_EQ(editor.Values().text, std::string(kProtectedMarker) + "x = 1\n");
    EXPECT_TRUE(turns.AllPlayed());
}

TEST_F(ScriptEditorTest, OpensWithItsListsAndHideSourceMarksTheText) {
    E editor;
    editor.Values().text = "x = 1\n";
    turns.Then(E::IDD, [](FakeControls& c) {
        EXPECT_TRUE(c.IsEnabled(E::kIdDisplayOnMainChart));  // -1: offered, unchecked
        EXPECT_EQ(c.GetCheck(E::kIdDisplayOnMainChart), 0);
        EXPECT_EQ(c.GetCount(E::kIdWatch), E::kWatchRows);
        EXPECT_EQ(c.GetStrings(E::kIdFunctions),
                  (std::vector<std::string>{"CalcMA(a, b) As Double", "BarDate(Offset) As Date"}));
        EXPECT_EQ(c.GetScriptEdit(E::kIdText)->GetOption(), 1);
        // Puts the caret before the first character, so the inserted call lands in front of "x =
        // 1".
        c.GetPlainScriptEdit(E::kIdText)->SetSel({0, 0});
        c.Select(E::kIdFunctions, 1);
        c.Click(E::kIdInsert);
        // Clicked after the insertion: the marker has to end up in front of the edited text,
        // giving marker, "BarDate(0)", then "x = 1".
        c.Click(E::kIdHideSource);
        c.Click(kIdOk);
    });
    ASSERT_EQ(editor.DoModal(), kIdOk);
    EXPECT_EQ(editor.Values().text, std::string(kProtectedMarker) + "BarDate(0)x = 1\n");
    // The undecided -1 does not survive OK; the unchecked box is read back as 0.
    EXPECT_EQ(editor.Values().displayOnMainChart, 0);
}

TEST_F(ScriptEditorTest, SaveThenOpenKeepsTheLineBreaks) {
    const fs::path saved = folder / "Scripts" / "Crossing.qbas";
    const fs::path crlf = folder / "Windows.qbas";
    // Written in binary so that the file really holds "\r\n" pairs, including an empty line
    // between two of them.
    std::ofstream(crlf, std::ios::binary) << "a = 1\r\n\r\nb = 2\r\n";
    // Used up in order: the first Save, then the two Opens. New asks for no name.
    answers = {saved.string(), saved.string(), crlf.string()};
    E editor;
    turns.Then(E::IDD, [&](FakeControls& c) {
        c.Type(E::kIdTitle, "Crossing");
        c.Type(E::kIdText, kScript);
        EXPECT_TRUE(Choose(c, E::kCmdSave));  // no path yet: Save As
        // Saving writes the text as typed, with its one "\r\n" still in place.
        EXPECT_EQ(ReadFile(saved), kScript);
        EXPECT_TRUE(Choose(c, E::kCmdNew));
        EXPECT_EQ(c.GetText(E::kIdText), E::kDefaultText);
        EXPECT_TRUE(Choose(c, E::kCmdOpen));
        // Opening turns "\r\n" into "\n" but keeps the empty line and the indentation, so the
        // shown text differs from kScript only after "x = 1".
        EXPECT_EQ(c.GetText(E::kIdText), "Sub Calculate()\n\n  x = 1\nEnd Sub\n");
        EXPECT_EQ(c.GetText(E::kIdTitle), "Crossing");
        // A newly opened script starts with the caret at the top and nothing selected.
        EXPECT_EQ(c.GetScriptEdit(E::kIdText)->GetSel(), (CharRange{0, 0}));
        EXPECT_TRUE(Choose(c, E::kCmdOpen));
        EXPECT_EQ(c.GetText(E::kIdText), "a = 1\n\nb = 2\n");
        // The title comes from the file name without its extension, since nobody typed "Windows".
        EXPECT_EQ(c.GetText(E::kIdTitle), "Windows");
        c.Click(kIdCancel);
    });
    editor.DoModal();
    ASSERT_EQ(prompts.size(), 3u);
    // Save As proposes the title in the user's Scripts folder.
    EXPECT_TRUE(prompts[0].save);
    EXPECT_EQ(prompts[0].path, saved.string());
    EXPECT_EQ(prompts[0].kind, kQuoteScriptFile);
    EXPECT_FALSE(prompts[1].save);
    // Opening takes over the path at once, so cancelling the editor afterwards does not bring the
    // earlier one back.
    EXPECT_EQ(editor.GetPath(), crlf.string());
    EXPECT_TRUE(service.messages.empty());
}

TEST_F(ScriptEditorTest, AFailedSaveOrOpenIsSaid) {
    // The folder "missing" is never created, so writing and reading the same path both fail.
    const std::string nowhere = (folder / "missing" / "x.qbas").string();
    answers = {nowhere, nowhere, nowhere};
    E editor;
    turns.Then(E::IDD, [](FakeControls& c) {
        Choose(c, E::kCmdSaveAs);
        Choose(c, E::kCmdOpen);
        EXPECT_EQ(c.GetText(E::kIdText), "");
        c.Click(kIdCancel);
    });
    editor.DoModal();
    // One message for each failed command, in the order the commands were chosen.
    EXPECT_EQ(service.messages,
              (std::vector<std::string>{"Cannot write the file \"" + nowhere + "\".",
                                        "Cannot open the file \"" + nowhere + "\"."}));
    // A failed Save As must not adopt the path; otherwise a later Save would go there without
    // asking.
    EXPECT_EQ(editor.GetPath(), "");
}

// Four file answers pair up with four passwords: save with "right", open with "wrong", open a
// missing file with "x", open with "right". Moving one entry shifts the pairs after it.
TEST_F(ScriptEditorTest, ProtectedFilesOpenOnlyWithTheirPassword) {
    const fs::path locked = folder / "Scripts" / "Secret.qbx";
    const std::string none = (folder / "none.qbx").string();
    answers = {locked.string(), locked.string(), none, locked.string()};
    TypePassword("right");
    TypePassword("wrong");
    // The missing file uses up this password, so the password is asked for before the file is
    // found to be absent. Were it not asked, the last open would receive "x" and fail.
    TypePassword("x");
    TypePassword("right");
    E editor;
    turns.Then(E::IDD, [&](FakeControls& c) {
        c.Type(E::kIdTitle, "Secret");
        c.Type(E::kIdText, "x = 1\n");
        EXPECT_TRUE(Choose(c, E::kCmdSaveProtected));
        std::string back;
        // Reads the file back without the editor. The stored text already starts with the marker,
        // which is why the editor locks it when it is opened again.
        ASSERT_TRUE(ReadProtectedScript(locked.string(), "right", back));
        EXPECT_EQ(back, std::string(kProtectedMarker) + "x = 1\n");

        // Makes the text differ from the saved one, so that a failed open can be seen to leave it
        // alone.
        c.Type(E::kIdText, "changed\n");
        EXPECT_TRUE(Choose(c, E::kCmdOpenProtected));  // wrong password
        EXPECT_EQ(c.GetText(E::kIdText), "changed\n");
        EXPECT_TRUE(c.IsEnabled(E::kIdText));
        EXPECT_TRUE(Choose(c, E::kCmdOpenProtected));  // a file that isn't there
        EXPECT_TRUE(Choose(c, E::kCmdOpenProtected));
        EXPECT_EQ(c.GetText(E::kIdText), "Source Locked");
        EXPECT_FALSE(c.IsEnabled(E::kIdText));
        c.Click(kIdOk);
    });
    ASSERT_EQ(editor.DoModal(), kIdOk);
    EXPECT_TRUE(editor.IsLocked());
    // OK returns what the last open read, neither "changed" nor the placeholder on screen.
    EXPECT_EQ(editor.Values().text, std::string(kProtectedMarker) + "x = 1\n");
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].path, locked.string());  // proposed from the title
    EXPECT_EQ(prompts[0].kind, kProtectedQuoteScriptFile);
    EXPECT_EQ(service.messages, (std::vector<std::string>{
                                    "Invalid Password", "Cannot open the file \"" + none + "\"."}));
}

// In "Sub A()\nEnd Sub\nsub\n" the word starts at 0, 12 and, in lower case, at 16. From caret 5 a
// search that matches case finds 12 to 15; the next one must pass over 16 and wrap round to 0.
TEST_F(ScriptEditorTest, FindNextGoesRoundAndSaysAMiss) {
    turns.Then(CDlgFind::IDD, [](FakeControls& c) {
        c.Type(CDlgFind::kIdText, "Sub");
        c.Click(CDlgFind::kIdMatchCase);
        c.Click(kIdOk);
    });
    turns.Then(CDlgFind::IDD, [](FakeControls& c) {
        c.Type(CDlgFind::kIdText, "nowhere");
        c.Click(kIdOk);
    });
    E editor;
    editor.Values().text = "Sub A()\nEnd Sub\nsub\n";
    turns.Then(E::IDD, [](FakeControls& c) {
        ScriptEditControl* edit = c.GetScriptEdit(E::kIdText);
        EXPECT_FALSE(Choose(c, E::kCmdFindNext));  // nothing to find yet
        edit->SetSel({5, 5});
        // Closing the find dialog with OK searches at once, without a separate Find Next.
        EXPECT_TRUE(Choose(c, E::kCmdFind));
        EXPECT_EQ(edit->GetSel(), (CharRange{12, 15}));
        // A miss after the caret, a hit before it: the earlier hit.
        c.GetPlainScriptEdit(E::kIdText)->PressKey(0x72);  // F3
        EXPECT_EQ(edit->GetSel(), (CharRange{0, 3}));
        EXPECT_TRUE(Choose(c, E::kCmdFind));
        // A miss leaves the earlier selection as it was and only adds the message.
        EXPECT_EQ(edit->GetSel(), (CharRange{0, 3}));
        c.Click(kIdCancel);
    });
    editor.DoModal();
    EXPECT_EQ(service.messages, std::vector<std::string>{"Cannot find the string \"nowhere\""});
    EXPECT_TRUE(turns.AllPlayed());
}

TEST_F(ScriptEditorTest, EditMenuFollowsTheControl) {
    E editor;
    editor.Values().text = "abc";
    turns.Then(E::IDD, [](FakeControls& c) {
        // Nothing has been edited and the in-memory clipboard is still empty, so neither command
        // is offered.
        EXPECT_FALSE(Choose(c, E::kCmdUndo));
        EXPECT_FALSE(Choose(c, E::kCmdPaste));
        // Selects "a". Cut leaves "bc" with the caret at 0, and Paste makes it "abc" again.
        c.GetScriptEdit(E::kIdText)->SetSel({0, 1});
        EXPECT_TRUE(Choose(c, E::kCmdCut));
        EXPECT_TRUE(Choose(c, E::kCmdPaste));
        EXPECT_EQ(c.GetText(E::kIdText), "abc");
        // Takes back the paste alone, not the cut before it, so "bc" remains.
        EXPECT_TRUE(Choose(c, E::kCmdUndo));
        EXPECT_EQ(c.GetText(E::kIdText), "bc");
        EXPECT_TRUE(Choose(c, E::kCmdToggleBreakpoint));
        EXPECT_TRUE(Choose(c, E::kCmdToggleBookmark));
        // Lines count from 0, and the mark lands on the line that holds the caret.
        EXPECT_EQ(c.GetScriptEdit(E::kIdText)->MarkedLines(EditMark::kBreakpoint),
                  std::vector<int32_t>{0});
        EXPECT_TRUE(Choose(c, E::kCmdClearBreakpoints));
        EXPECT_TRUE(Choose(c, E::kCmdClearBookmarks));
        EXPECT_TRUE(c.GetScriptEdit(E::kIdText)->MarkedLines(EditMark::kBookmark).empty());
        c.Click(kIdCancel);
    });
    editor.DoModal();
    EXPECT_EQ(editor.GetMenu().FindItem(E::kCmdUndo)->text, "&Undo\tCtrl+Z");
}

// Shortcut keys and the menu differ here: the edit control still reports a key as handled, while
// the menu items are disabled. Neither may write to the output list or change the text.
TEST_F(ScriptEditorTest, TheQuoteVariantHasNoDebugger) {
    E editor;
    editor.Values().text = "Sub Calculate()\nEnd Sub\n";
    turns.Then(E::IDD, [](FakeControls& c) {
        PlainScriptEdit* edit = c.GetPlainScriptEdit(E::kIdText);
        EXPECT_TRUE(edit->PressKey(0x74));  // F5: the command comes, and does nothing
        EXPECT_TRUE(edit->PressKey(0x77));  // F8
        EXPECT_FALSE(Choose(c, E::kCmdRun));
        EXPECT_FALSE(Choose(c, E::kCmdStop));
        EXPECT_EQ(c.GetCount(E::kIdOutput), 0);
        c.Click(kIdOk);
    });
    ASSERT_EQ(editor.DoModal(), kIdOk);
    EXPECT_EQ(editor.Values().text, "Sub Calculate()\nEnd Sub\n");
}

// The first edit is completed, so the second has a name to lose if cancelling were taken as
// entering an empty one.
TEST_F(ScriptEditorTest, ACancelledWatchEditKeepsTheName) {
    E editor;
    turns.Then(E::IDD, [](FakeControls& c) {
        c.Select(E::kIdWatch, 2);
        c.DoubleClick(E::kIdWatch);
        // The double click must have opened the label for editing; otherwise the next call would
        // have no edit to finish.
        ASSERT_EQ(c.EditingRow(E::kIdWatch), 2);
        c.FinishLabelEdit(E::kIdWatch, "CURRENTBAR");
        EXPECT_EQ(c.GetCellText(E::kIdWatch, 2, 0), "CURRENTBAR");
        c.DoubleClick(E::kIdWatch);
        // No text at all means the edit was cancelled, which is not the same as finishing it with
        // an empty string.
        c.FinishLabelEdit(E::kIdWatch, std::nullopt);
        EXPECT_EQ(c.GetCellText(E::kIdWatch, 2, 0), "CURRENTBAR");
        c.Click(kIdCancel);
    });
    editor.DoModal();
}

}  // namespace
}  // namespace dialogs
