/*
 * Runs EditColumnConditions against scripted dialogs and checks what reaches the caller's list.
 * Each test fills a list, queues its dialog turns, and only then makes the call, since the turns
 * supply the clicks. A return of 1 goes with changed sets and flags, 0 with an untouched list.
 */
#include "plotmere/windows/conditions/edit_column_conditions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "plotmere/dialogs/conditions/dlg_conditional_coloring.h"
#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/windows/conditions/condition_set_list.h"

namespace {

using C = CDlgConditionalColoring;

void Fill(CConditionSetList& list) {
    auto rank = std::make_unique<CConditionSet>("Option Rank");
    rank->GetConditions().AddDefaultSet(4);
    list.Add(std::move(rank));
    list.Add(std::make_unique<CConditionSet>("Change"));
    // 5 is 4 + 1: bit 1 shows as the ticked use box, and bit 4 is there to prove that other flags
    // survive.
    list.SetFlags(5);
}

TEST(EditColumnConditionsTest, OkReplacesTheSetsAndTheUseBitOnly) {
    CConditionSetList list;
    Fill(list);
    dialogs::testing::DialogTurns turns;
    turns.Then(C::IDD, [](dialogs::FakeControls& c) {
        EXPECT_EQ(c.GetCheck(C::kIdUse), 1);
        EXPECT_EQ(c.GetStrings(C::kIdList), (std::vector<std::string>{"Option Rank", "Change"}));
        c.Select(C::kIdList, 1);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdDelete);
        c.Click(C::kIdUse);
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(EditColumnConditions(list), 1);
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetAt(0)->GetName(), "Option Rank");
    EXPECT_EQ(list.GetAt(0)->GetConditions().GetCount(), 2);
    // Unticking the box clears bit 1 alone, so 5 becomes 4.
    EXPECT_EQ(list.GetFlags(), 4);
}

TEST(EditColumnConditionsTest, CancelLeavesTheListEvenAfterEdits) {
    CConditionSetList list;
    Fill(list);
    dialogs::testing::DialogTurns turns;
    turns.Then(C::IDD, [](dialogs::FakeControls& c) {
        c.Select(C::kIdList, 0);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdEdit);
        c.ClickToolButton(dialogs::kIdListToolbar, dialogs::kIdDelete);
        c.Click(dialogs::kIdCancel);
    });
    // Queued for the dialog that the edit button opens while the first turn is still in progress.
    turns.Then(CDlgConditionalColors::IDD, [](dialogs::FakeControls& c) {
        c.Select(1054, 0);
        c.Click(1011);  // delete a condition of the set
        c.Click(dialogs::kIdOk);
    });
    EXPECT_EQ(EditColumnConditions(list), 0);
    ASSERT_EQ(list.GetCount(), 2);
    // Still two although the inner dialog was confirmed: edits to a set's conditions must not
    // reach the caller's set before the outer OK.
    EXPECT_EQ(list.GetAt(0)->GetConditions().GetCount(), 2);
    EXPECT_EQ(list.GetFlags(), 5);
}

}  // namespace
