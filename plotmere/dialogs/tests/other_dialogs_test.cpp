/*
 * Plays scripted users against a set of small dialogs and the conditional-coloring list, with fake
 * controls in place of real windows. A test queues callbacks with turns.Then, naming the template
 * expected to open; when DoModal or AskAgain opens that dialog, its callback inspects the
 * controls, types, and clicks a button that ends it. Turns are queued before the dialog opens and
 * in the order of the openings, including those started from inside another turn. Afterwards the
 * test compares the returned button id and the exchanged Values. The status text window is
 * modeless, so its test drives it directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plotmere/dialogs/conditions/condition_control_ids.h"
#include "plotmere/dialogs/conditions/dlg_condition.h"
#include "plotmere/dialogs/conditions/dlg_conditional_coloring.h"
#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/other/dlg_ask_again.h"
#include "plotmere/dialogs/other/dlg_fan_line.h"
#include "plotmere/dialogs/other/dlg_find.h"
#include "plotmere/dialogs/other/dlg_password.h"
#include "plotmere/dialogs/other/dlg_quick_load_tab.h"
#include "plotmere/dialogs/other/dlg_status_text.h"
#include "plotmere/dialogs/other/dlg_web_pages.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;
using namespace condition_ids;

// Member order matters here: the scope holds on to the service by reference, so the service is
// built first and, as members go in reverse order, destroyed last.
class OtherDialogsTest : public ::testing::Test {
protected:
    ScriptedDialogService service;
    DialogServiceScope scope{service};
    DialogTurns turns;
};

TEST_F(OtherDialogsTest, AskAgainAnswersYesNoOrCancelWithTheCheck) {
    struct Case {
        bool withCancel;
        int32_t click;
        bool tick;
        int32_t result;
    };
    // In each case the id of the clicked button is also the expected result. The third case ticks
    // the check and then cancels, and the tick still has to come back.
    for (const Case& k : {Case{true, 6, true, 6}, Case{true, 7, false, 7}, Case{true, 2, true, 2},
                          Case{false, 6, false, 6}, Case{false, 7, true, 7}}) {
        SCOPED_TRACE(k.click);
        // The two forms are separate templates, 215 with Cancel and 284 without, and their check
        // boxes carry different texts. Both use the same control ids for the question and the
        // check.
        const int32_t templateId = k.withCancel ? 215 : 284;
        turns.Then(templateId, [&](FakeControls& c) {
            EXPECT_EQ(c.GetCaption(), "Plotmere");
            EXPECT_EQ(c.GetText(CDlgAskAgain::kIdQuestion), "Save it?");
            EXPECT_EQ(c.Has(kIdCancel), k.withCancel);
            EXPECT_EQ(c.GetText(CDlgAskAgain::kIdDontAsk),
                      k.withCancel ? "Don't ask me this again." : "Don't Prompt Me Again");
            if (k.tick) c.Click(CDlgAskAgain::kIdDontAsk);
            c.Click(k.click);
        });
        // The flag starts as the opposite of what is expected, so a call that left it alone would
        // fail. In the second case it goes in true, nothing is ticked, and it has to come out
        // false.
        bool dontAsk = !k.tick;
        EXPECT_EQ(AskAgain("Save it?", k.withCancel, dontAsk), k.result);
        EXPECT_EQ(dontAsk, k.tick);
    }
}

TEST_F(OtherDialogsTest, QuickLoadTabLabelIsCutAtTenCharacters) {
    // The label is already cut when shown: "Technology Stocks" goes in and its first ten
    // characters, "Technology", are in the field.
    turns.Then(CDlgQuickLoadTab::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgQuickLoadTab::kIdLabel), "Technology");
        c.Click(kIdOk);
    });
    turns.Then(CDlgQuickLoadTab::IDD, [](FakeControls& c) {
        // Typing is cut as well: of the 14 characters of "Semiconductors" the first ten,
        // "Semiconduc", reach the values.
        c.Type(CDlgQuickLoadTab::kIdLabel, "Semiconductors");
        c.Click(CDlgQuickLoadTab::kIdBrowse);
        c.Click(kIdOk);
    });
    CDlgQuickLoadTab tab;
    tab.Values() = {"Technology Stocks", 0xFF6666, "/old.pmw"};
    ASSERT_EQ(tab.DoModal(), kIdOk);
    EXPECT_EQ(tab.Values().label, "Technology");

    // The scripted answer to the browse click of the second opening. The first opening doesn't
    // browse, which is why one file request is counted over both.
    service.fileAnswer = "/work/Semis.pmw";
    ASSERT_EQ(tab.DoModal(), kIdOk);
    EXPECT_EQ(tab.Values().label, "Semiconduc");
    EXPECT_EQ(tab.Values().color, 0xFF6666u);
    EXPECT_EQ(tab.Values().workspace, "/work/Semis.pmw");
    EXPECT_EQ(service.fileAsks, 1);
}

TEST_F(OtherDialogsTest, WebPagesGivesTheSelectedIndexOrMinusOne) {
    turns.Then(CDlgWebPages::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetStrings(CDlgWebPages::kIdList),
                  (std::vector<std::string>{"News", "Filings", "Profile"}));
        c.Select(CDlgWebPages::kIdList, 2);
        c.Click(kIdOk);
    });
    turns.Then(CDlgWebPages::IDD, [](FakeControls& c) { c.Click(kIdOk); });
    CDlgWebPages pages;
    pages.Values().names = {"News", "Filings", "Profile"};
    ASSERT_EQ(pages.DoModal(), kIdOk);
    EXPECT_EQ(pages.Values().selected, 2);
    // The same object is opened again and still holds 2 from the first run, so the index is put
    // back to -1. The second turn clicks OK without selecting, and -1 has to come through
    // unchanged.
    pages.Values().selected = -1;
    ASSERT_EQ(pages.DoModal(), kIdOk);
    EXPECT_EQ(pages.Values().selected, -1);
}

TEST_F(OtherDialogsTest, FanLineFindAndPasswordExchangeTheirValues) {
    turns.Then(CDlgFanLine::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgFanLine::kIdPercent), "50");
        EXPECT_TRUE(c.Has(kIdHelp));
        c.Type(CDlgFanLine::kIdPercent, "61.8");
        c.Click(CDlgFanLine::kIdDisplay);
        c.Click(kIdOk);
    });
    // No values are set, so the 50 checked in the turn is the dialog's own default. One click on
    // the display check gives 1.
    CDlgFanLine fan;
    ASSERT_EQ(fan.DoModal(), kIdOk);
    EXPECT_DOUBLE_EQ(fan.Values().percent, 61.8);
    EXPECT_EQ(fan.Values().display, 1);

    turns.Then(CDlgFind::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(kIdOk), "Find");
        c.Type(CDlgFind::kIdText, "Calculate");
        c.Click(CDlgFind::kIdWholeWord);
        c.Click(kIdOk);
    });
    CDlgFind find;
    ASSERT_EQ(find.DoModal(), kIdOk);
    EXPECT_EQ(find.Values().text, "Calculate");
    EXPECT_EQ(find.Values().matchCase, 0);
    EXPECT_EQ(find.Values().wholeWord, 1);

    // Text is typed but Cancel is clicked, so the control's content must not be carried into the
    // values.
    turns.Then(CDlgPassword::IDD, [](FakeControls& c) {
        c.Type(CDlgPassword::kIdPassword, "s3cret");
        c.Click(kIdCancel);
    });
    CDlgPassword password;
    EXPECT_EQ(password.DoModal(), kIdCancel);
    EXPECT_EQ(password.Values().password, "");
}

TEST_F(OtherDialogsTest, StatusTextShowsEachLineWhileOpen) {
    CDlgStatusText status;
    // Set before the window exists, so Create has to put the stored text into the new control.
    status.SetText("Importing...");
    status.Create();
    ASSERT_TRUE(status.IsOpen());
    EXPECT_EQ(status.Controls().GetText(CDlgStatusText::kIdText), "Importing...");
    // The same object seen as a StatusLine, the way code that merely reports progress would use
    // it.
    StatusLine& line = status;
    line.SetText("IBM");
    EXPECT_EQ(status.Controls().GetText(CDlgStatusText::kIdText), "IBM");
    status.DestroyWindow();
    EXPECT_FALSE(status.IsOpen());
    line.SetText("MSFT");  // after closing: kept, shown nowhere
    EXPECT_EQ(status.GetText(), "MSFT");
}

// The report columns' sets: one condition each, in the editor's colours.
std::unique_ptr<NamedConditionSet> SetOf(const std::string& name, double above) {
    // The threshold becomes the condition's first operand, so SetOf("Option Rank", 70) means
    // greater than 70. Ownership of the set passes to the caller.
    auto set = std::make_unique<NamedConditionSet>();
    set->name = name;
    set->conditions.Add(CValueCondition(CValueCondition::kGreater, above, 0, 0x00FF00, 0));
    return set;
}

TEST_F(OtherDialogsTest, ConditionalColoringAddsEditsAndDeletesSets) {
    using C = CDlgConditionalColoring;
    // This turn stays active while the dialogs it opens play theirs, so the queue below follows
    // its clicks: add, the condition inside that add, the cancelled add, then the edit.
    turns.Then(C::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCheck(C::kIdUse), 1);
        EXPECT_EQ(c.GetStrings(C::kIdList), (std::vector<std::string>{"Option Rank", "Change"}));
        // Nothing selected: edit and delete change nothing.
        c.ClickToolButton(kIdListToolbar, kIdEdit);
        c.ClickToolButton(kIdListToolbar, kIdDelete);
        // Add: a new set named in the list dialog's title.
        c.ClickToolButton(kIdListToolbar, kIdAdd);
        EXPECT_EQ(c.GetStrings(C::kIdList),
                  (std::vector<std::string>{"Option Rank", "Change", "Volume"}));
        EXPECT_EQ(c.GetCurSel(C::kIdList), 2);
        // Add cancelled: nothing added.
        c.ClickToolButton(kIdListToolbar, kIdAdd);
        EXPECT_EQ(c.GetCount(C::kIdList), 3);
        // Edit by double click: renamed in place.
        c.Select(C::kIdList, 1);
        c.DoubleClick(C::kIdList);
        EXPECT_EQ(c.GetStrings(C::kIdList),
                  (std::vector<std::string>{"Option Rank", "Net Change", "Volume"}));
        EXPECT_EQ(c.GetCurSel(C::kIdList), 1);
        c.Select(C::kIdList, 0);
        c.ClickToolButton(kIdListToolbar, kIdDelete);
        EXPECT_EQ(c.GetStrings(C::kIdList), (std::vector<std::string>{"Net Change", "Volume"}));
        c.Click(C::kIdUse);
        c.Click(kIdOk);
    });
    turns.Then(CDlgConditionalColors::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(condition_ids::kTitle), "");
        EXPECT_TRUE(c.IsEnabled(condition_ids::kTitle));
        c.Type(condition_ids::kTitle, "Volume");
        // Opens the condition editor, whose turn is the next one queued.
        c.Click(kAdd);
        c.Click(kIdOk);
    });
    turns.Then(CDlgCondition::IDD, [](FakeControls& c) {
        c.Select(kComparison, CValueCondition::kGreater);
        c.Type(kFirstValue, "1000000");
        c.Click(kIdOk);
    });
    turns.Then(CDlgConditionalColors::IDD, [](FakeControls& c) {
        c.Type(condition_ids::kTitle, "Ignored");
        c.Click(kIdCancel);
    });
    // Opened by the double click, so it shows the set's own title and single condition. That
    // condition is deleted before OK, and a set without conditions is accepted.
    turns.Then(CDlgConditionalColors::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(condition_ids::kTitle), "Change");
        EXPECT_EQ(c.GetCount(kList), 1);
        c.Type(condition_ids::kTitle, "Net Change");
        c.Select(kList, 0);
        c.Click(kDelete);
        c.Click(kIdOk);
    });

    ConditionalColoringValues values;
    values.use = 1;
    values.sets.push_back(SetOf("Option Rank", 70));
    values.sets.push_back(SetOf("Change", 0));
    CDlgConditionalColoring dialog;
    dialog.Values() = std::move(values);
    ASSERT_EQ(dialog.DoModal(), kIdOk);
    // Shows that the four nested dialogs opened too, not just the list. The result is then the
    // three sets minus the deleted "Option Rank": "Net Change" without conditions, followed by
    // "Volume" with its one.
    EXPECT_TRUE(turns.AllPlayed());
    const ConditionalColoringValues& out = dialog.Values();
    EXPECT_EQ(out.use, 0);
    ASSERT_EQ(out.sets.size(), 2u);
    EXPECT_EQ(out.sets[0]->name, "Net Change");
    EXPECT_EQ(out.sets[0]->conditions.GetCount(), 0);
    EXPECT_EQ(out.sets[1]->name, "Volume");
    ASSERT_EQ(out.sets[1]->conditions.GetCount(), 1);
    EXPECT_EQ(out.sets[1]->conditions.GetAt(0)->m_operator, CValueCondition::kGreater);
    EXPECT_DOUBLE_EQ(out.sets[1]->conditions.GetAt(0)->m_operandA, 1000000);
}

}  // namespace
}  // namespace dialogs
