/*
 * Drives the session list dialog and the editor of a single session on fake controls, through the
 * same installed service the program calls. Each test queues turns for the dialogs it expects and
 * then runs the outer one; adding, or editing a selected entry, opens the inner editor, which
 * plays the next turn queued for its id. Edits go straight into the caller's vector, and results
 * are mostly compared as the one-line descriptions the list shows. The service and the session
 * list are process-wide, so what a test installs or changes there has to be put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/core/sessions/session_list.h"
#include "plotmere/core/sessions/sessions_dialog_service.h"
#include "plotmere/dialogs/engine/data_exchange.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/sessions/dlg_session.h"
#include "plotmere/dialogs/sessions/dlg_sessions.h"
#include "plotmere/dialogs/sessions/sessions_dialog_service_impl.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using S = CDlgSession;
using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;

// The built-in list in memory (times as loaded, unconverted).
std::vector<CTradingSession> BuiltIn() {
    // Start and end are seconds after midnight: 34200 is 9:30 and 57600 is 16:00. Globex starts at
    // 60300 (16:45) and ends at 58500 (16:15), so an end before the start must be accepted. Auto
    // has -1 for both and is described as "Auto" instead of by times.
    return {{"Default", "", -1, 34200, 57600},
            {"Auto", "", -1, -1, -1},
            {"Default Stock", "", 0, 34200, 57600},
            {"Globex", "", -1, 60300, 58500}};
}

std::vector<std::string> Lines(const std::vector<CTradingSession>& sessions) {
    std::vector<std::string> lines;
    for (const CTradingSession& session : sessions) {
        // Describe writes into the string that emplace_back has just added, so the lines keep the
        // order of the sessions.
        session.Describe(lines.emplace_back());
    }
    return lines;
}

class SessionDialogsTest : public ::testing::Test {
protected:
    SessionDialogsTest() { InstallSessionsDialog(); }
    // Takes the service out again, so that it does not stay installed after the test.
    ~SessionDialogsTest() override { SetSessionsDialogService(nullptr); }

    // Runs "Sessions" through the installed seam.
    int Run() { return GetSessionsDialogService().RunSessionsDialog(sessions); }

    std::vector<CTradingSession> sessions = BuiltIn();
    ScriptedDialogService service;
    DialogServiceScope serviceScope{service};
};

// Each refused OK gives one message and leaves the dialog open. The accepted start is 9:59 spun up
// by one hour to 10:59, and the end is 23:00.
TEST_F(SessionDialogsTest, TheSessionEditorRefusesHour24AndMinute60) {
    CTradingSession session{"Night", "", -1, 34200, 57600};
    DialogTurns turns;
    turns.Then(S::IDD, [this](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Session");
        EXPECT_EQ(c.GetText(S::kIdStartHour), "9");
        EXPECT_EQ(c.GetText(S::kIdStartMinute), "30");
        EXPECT_EQ(c.GetText(S::kIdEndHour), "16");
        EXPECT_EQ(c.GetText(S::kIdEndMinute), "0");
        EXPECT_EQ(c.GetCurSel(S::kIdAutoType), 0);  // none
        c.Type(S::kIdEndHour, "24");
        c.Click(kIdOk);
        // The end hour is corrected before the minute is spoiled, so the second message can only
        // come from the minute.
        c.Type(S::kIdEndHour, "23");
        c.Type(S::kIdStartMinute, "60");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        EXPECT_EQ(service.messages, (std::vector<std::string>{IntRangeMessage(Range{0, 23}),
                                                              IntRangeMessage(Range{0, 59})}));
        c.Type(S::kIdStartMinute, "59");
        c.SpinUp(S::kIdStartHourSpin);
        c.Type(S::kIdAutoSymbol, "ES");
        c.Select(S::kIdAutoType, 3);  // "Futures"
        c.Click(kIdOk);
    });
    CDlgSession editor;
    editor.Values() = session;
    ASSERT_EQ(editor.DoModal(), kIdOk);
    const CTradingSession& edited = editor.Values();
    EXPECT_EQ(edited.start, 10 * 3600 + 59 * 60);
    EXPECT_EQ(edited.end, 23 * 3600);
    EXPECT_EQ(edited.autoSymbol, "ES");
    EXPECT_EQ(edited.autoType, kKindFuture);
}

// Follows one list through add, edit and delete. The new session becomes the fifth entry, Globex
// at index 3 is changed where it stands, and deleting index 2 moves the later ones up, which gives
// the final order.
TEST_F(SessionDialogsTest, SessionsAddsEditsAndDeletesInPlace) {
    DialogTurns turns;
    turns.Then(CDlgSessions::IDD, [this](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Sessions");
        EXPECT_EQ(c.GetStrings(CDlgSessions::kIdList), Lines(BuiltIn()));
        c.ClickToolButton(kIdListToolbar, kIdAdd);
        EXPECT_EQ(c.GetCurSel(CDlgSessions::kIdList), 4);
        // The caller's vector already holds the new session before OK is clicked.
        EXPECT_EQ(c.GetStrings(CDlgSessions::kIdList), Lines(sessions));
        c.Select(CDlgSessions::kIdList, 3);
        c.DoubleClick(CDlgSessions::kIdList);
        // Only the start was typed; the end of 16:15 is kept from the old entry.
        EXPECT_EQ(c.GetItemText(CDlgSessions::kIdList, 3), "Globex : 18:00 - 16:15");
        EXPECT_EQ(c.GetCurSel(CDlgSessions::kIdList), 3);
        c.Select(CDlgSessions::kIdList, 2);
        c.ClickToolButton(kIdListToolbar, kIdDelete);
        EXPECT_EQ(c.GetCount(CDlgSessions::kIdList), 4);
        c.Click(kIdOk);
    });
    turns.Then(S::IDD, [](FakeControls& c) {  // the new one
        EXPECT_TRUE(c.IsEnabled(S::kIdName));
        c.Type(S::kIdName, "Early");
        c.Type(S::kIdStartHour, "4");
        c.Type(S::kIdEndHour, "9");
        c.Type(S::kIdEndMinute, "30");
        c.Click(kIdOk);
    });
    turns.Then(S::IDD, [](FakeControls& c) {  // Globex
        EXPECT_EQ(c.GetText(S::kIdName), "Globex");
        c.Type(S::kIdStartHour, "18");
        c.Type(S::kIdStartMinute, "0");
        c.Click(kIdOk);
    });
    Run();
    EXPECT_TRUE(turns.AllPlayed());
    EXPECT_EQ(Lines(sessions),
              (std::vector<std::string>{"Default : 9:30 - 16:00", "Auto : Auto",
                                        "Globex : 18:00 - 16:15", "Early : 4:00 - 9:30"}));
}

// Auto can be neither edited nor deleted, while Default can be edited but not deleted. That makes
// three messages for four refused or opened commands, and the one edit that opens is cancelled.
TEST_F(SessionDialogsTest, SessionsKeepsDefaultAndAuto) {
    DialogTurns turns;
    turns.Then(CDlgSessions::IDD, [this](FakeControls& c) {
        // Without a selection both buttons do nothing, and do not complain either.
        c.ClickToolButton(kIdListToolbar, kIdEdit);  // nothing selected
        c.ClickToolButton(kIdListToolbar, kIdDelete);
        EXPECT_TRUE(service.messages.empty());
        c.Select(CDlgSessions::kIdList, 1);  // "Auto"
        c.ClickToolButton(kIdListToolbar, kIdEdit);
        c.ClickToolButton(kIdListToolbar, kIdDelete);
        c.Select(CDlgSessions::kIdList, 0);  // "Default": its times only
        c.ClickToolButton(kIdListToolbar, kIdDelete);
        c.ClickToolButton(kIdListToolbar, kIdEdit);
        c.Click(kIdOk);
    });
    turns.Then(S::IDD, [](FakeControls& c) {
        for (const int32_t id : {S::kIdName, S::kIdAutoSymbol, S::kIdAutoType}) {
            EXPECT_FALSE(c.IsEnabled(id)) << id;
        }
        EXPECT_TRUE(c.IsEnabled(S::kIdStartHour));
        // Typed and then cancelled, so the final comparison shows that the change was dropped.
        c.Type(S::kIdEndHour, "17");
        c.Click(kIdCancel);
    });
    Run();
    EXPECT_EQ(service.messages, (std::vector<std::string>{"This session can not be edited.",
                                                          "This session can not be deleted.",
                                                          "This session can not be deleted."}));
    EXPECT_EQ(Lines(sessions), Lines(BuiltIn()));
}

// The program's "Edit..." of the Sessions menu edits the process-wide list.
TEST_F(SessionDialogsTest, EditSessionsRunsTheDialogOnTheSessionList) {
    std::vector<CTradingSession>& list = GetSessions();
    // A copy, because list refers to the process-wide vector that is overwritten next.
    const std::vector<CTradingSession> kept = list;
    list = BuiltIn();
    // Cleared first, so that a set flag afterwards can only come from the deletion in the dialog.
    SetSessionListModified(false);
    DialogTurns turns;
    turns.Then(CDlgSessions::IDD, [](FakeControls& c) {
        c.Select(CDlgSessions::kIdList, 3);
        c.ClickToolButton(kIdListToolbar, kIdDelete);
        c.Click(kIdOk);
    });
    EditSessions();
    EXPECT_EQ(list.size(), 3u);
    EXPECT_TRUE(IsSessionListModified());
    // Puts back the list and the flag for the tests that run later in the same process.
    list = kept;
    SetSessionListModified(false);
}

}  // namespace
}  // namespace dialogs
