/*
 * Drives the condition editor, the conditional colours list and the line style dialog above them
 * with scripted input, then checks the conditions that the caller is left with. RunEditor opens
 * the editor alone on one condition, while EditConditionList opens the list, from which Add, Edit
 * and a double click open the editor. Scripts are used up in the order in which dialogs open, so
 * an editor's script follows the list's script that triggers it. Each level works on a copy, and a
 * change reaches the caller only if each dialog on the way ends with OK.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/window/window_messages.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/core_ui/styles/style_dialog_service.h"
#include "plotmere/dialogs/conditions/condition_control_ids.h"
#include "plotmere/dialogs/conditions/dlg_condition.h"
#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"
#include "plotmere/dialogs/engine/data_exchange.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/style/dlg_line.h"
#include "plotmere/dialogs/style/style_control_ids.h"
#include "plotmere/dialogs/style/style_dialog_service_impl.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/dialogs/tests/test_colors.h"

namespace dialogs {
namespace {

using namespace condition_ids;
using platform::ui::COLORREF;
using platform::ui::kColorNone;
using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;

using testing::kBlue;
using testing::kGreen;
using testing::kGreenItem;
using testing::kRed;

// Puts a scripted service in place for each test to collect the messages that the dialogs show.
// The scope is declared after the service it refers to, so it is destroyed first.
class ConditionDialogsTest : public ::testing::Test {
protected:
    ScriptedDialogService service;
    DialogServiceScope serviceScope{service};
};

// Opens the editor on a copy of `condition` and returns the dialog's result.
int32_t RunEditor(CValueCondition& condition, bool withTextColor = true) {
    CDlgCondition editor;
    // Set before the dialog runs, because the editor settles on opening whether the text colour
    // controls are shown.
    editor.SetWithTextColor(withTextColor);
    return RunPropertyDialog(
        editor, [&](CDlgCondition& d) { d.Condition() = condition; },
        [&](CDlgCondition& d) { condition = d.Condition(); });
}

TEST_F(ConditionDialogsTest, EditorOffersTheTwelveComparisonsInOperatorOrder) {
    DialogTurns turns;
    turns.Then(CDlgCondition::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Condition");
        // The position in this list is the operator's number, so a choice can be stored as its
        // index: "not between" is 1 and "greater than" is 4. Reordering the strings would change
        // the meaning of stored conditions. The comparison is exact, down to the double space in
        // the last entry.
        EXPECT_EQ(
            c.GetStrings(kComparison),
            (std::vector<std::string>{
                "between", "not between", "equal to", "not equal to", "greater than", "less than",
                "greater than or equal to", "less than or equal to", "greater than bar",
                "less than bar", "greater than or equal to bar", "less than or equal to  bar"}));
        EXPECT_EQ(c.GetText(kTextColorLabel), "Text Color:");
    });
    CValueCondition condition;
    RunEditor(condition);
}

// What each comparison shows after the first value, on opening and on a change.
TEST_F(ConditionDialogsTest, EachComparisonShowsTheValuesItUses) {
    // What must be seen after the first value: whether the joining text shows, what it says, and
    // whether the second value shows.
    struct Expected {
        bool joinShown;
        const char* join;
        bool secondShown;
    };
    const auto expectedFor = [](int32_t comparison) -> Expected {
        // Operators 0 and 1 need two values joined by "and", 2 to 7 need one value alone, and 8 to
        // 11 compare with an earlier bar and end in "previous.".
        if (comparison <= 1) return {true, "and", true};
        if (comparison <= 7) return {false, "", false};
        return {true, "previous.", false};
    };
    const auto check = [](FakeControls& c, const Expected& e) {
        EXPECT_EQ(c.IsVisible(kJoinText), e.joinShown);
        // The text matters only while it is visible; what a hidden label still holds is left open.
        if (e.joinShown) {
            EXPECT_EQ(c.GetText(kJoinText), e.join);
        }
        EXPECT_EQ(c.IsVisible(kSecondValue), e.secondShown);
        EXPECT_TRUE(c.IsVisible(kFirstValue));
    };
    for (int32_t comparison = 0; comparison < 12; ++comparison) {
        SCOPED_TRACE(comparison);
        DialogTurns turns;
        // Opened on the comparison; then changed to it from one of another kind.
        turns.Then(CDlgCondition::IDD, [&](FakeControls& c) { check(c, expectedFor(comparison)); })
            .Then(CDlgCondition::IDD, [&](FakeControls& c) {
                // The change has to apply the same rules as opening does, so both scripts share
                // one check.
                c.Select(kComparison, comparison);
                check(c, expectedFor(comparison));
            });
        CValueCondition opened(comparison, 1, 2, kRed);
        RunEditor(opened);
        // The start is always from another group, so the visible controls have to change.
        // Comparisons 0 and 1 start from 9, a bar comparison, and the rest from 0. For 8, the
        // joining text goes from "and" to "previous.".
        CValueCondition changed(comparison <= 1 ? 9 : 0, 1, 2, kRed);
        RunEditor(changed);
    }
}

TEST_F(ConditionDialogsTest, NoComparisonSelectedChangesNothing) {
    DialogTurns turns;
    turns.Then(CDlgCondition::IDD, [](FakeControls& c) {
        // Operator 17 lies outside 0 to 11, so nothing is selected and no comparison's rules hide
        // the joining text or the second value.
        EXPECT_EQ(c.GetCurSel(kComparison), -1);
        EXPECT_TRUE(c.IsVisible(kJoinText));
        EXPECT_TRUE(c.IsVisible(kSecondValue));
        c.Click(kIdOk);
    });
    CValueCondition damaged(17, 1, 2, kRed);  // an operator from a damaged file
    EXPECT_EQ(RunEditor(damaged), kIdOk);
    // With nothing selected there is no index to store, so OK keeps the unknown operator instead
    // of writing -1 over it.
    EXPECT_EQ(damaged.m_operator, 17);
}

TEST_F(ConditionDialogsTest, OkReadsTheConditionAndRefusesWhatIsNotANumber) {
    DialogTurns turns;
    turns.Then(CDlgCondition::IDD, [&](FakeControls& c) {
        EXPECT_EQ(c.GetText(kFirstValue), "1.5");
        EXPECT_EQ(c.GetText(kSecondValue), "2");
        // "Not between" uses both values, so both are checked on OK.
        c.Select(kComparison, CValueCondition::kNotBetween);
        c.Type(kFirstValue, "abc");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        // The focus goes to the field that was refused, so the user can correct it at once.
        EXPECT_EQ(c.GetFocus(), kFirstValue);
        c.Type(kFirstValue, "-3.25");
        // Empty text is not a number either, and it is not read as 0.
        c.Type(kSecondValue, "");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        EXPECT_EQ(c.GetFocus(), kSecondValue);
        // Exponent notation is accepted, so this is stored as 1000.
        c.Type(kSecondValue, "1e3");
        c.Select(kColor, kGreenItem);
        c.Click(kIdOk);
        EXPECT_TRUE(c.IsEnded());
    });
    CValueCondition condition(CValueCondition::kBetween, 1.5, 2, kRed, kBlue);
    EXPECT_EQ(RunEditor(condition), kIdOk);
    // OK was refused twice, and each time just one message was shown: checking stops at the first
    // bad field.
    EXPECT_EQ(service.messages, (std::vector<std::string>{kNotANumber, kNotANumber}));
    EXPECT_EQ(condition.m_operator, CValueCondition::kNotBetween);
    EXPECT_EQ(condition.m_operandA, -3.25);
    EXPECT_EQ(condition.m_operandB, 1000);
    EXPECT_EQ(condition.m_color, kGreen);
    // The script leaves the text colour alone, so it stays blue. The cast is needed because the
    // field is a signed number, with -1 for no colour.
    EXPECT_EQ(condition.m_secondColor, static_cast<int32_t>(kBlue));
}

// Text left in the second value is not what the user means once a comparison
// hides it: it neither blocks OK nor replaces the value.
TEST_F(ConditionDialogsTest, AHiddenSecondValueKeepsItsValue) {
    DialogTurns turns;
    turns.Then(CDlgCondition::IDD, [](FakeControls& c) {
        // The text has to be typed while "between" still shows the field; the choice after it
        // hides the field with the bad text inside.
        c.Type(kSecondValue, "oops");
        c.Select(kComparison, CValueCondition::kGreaterThanBar);
        c.Type(kFirstValue, "3");
        c.Click(kIdOk);
    });
    CValueCondition condition(CValueCondition::kBetween, 1, 2, kRed);
    EXPECT_EQ(RunEditor(condition), kIdOk);
    EXPECT_TRUE(service.messages.empty());
    EXPECT_EQ(condition.m_operator, CValueCondition::kGreaterThanBar);
    EXPECT_EQ(condition.m_operandA, 3);
    // Still the 2 it was opened with, ready for use if the user returns to "between".
    EXPECT_EQ(condition.m_operandB, 2);
}

// Appends the two conditions that the list tests start from. The first has a black text colour and
// the second has none, so both kinds of row are covered. The caller's set is filled in place and
// also returned.
CLevelSet& TwoConditions(CLevelSet& set) {
    set.Add(CValueCondition(CValueCondition::kGreater, 10, 0, kGreen, 0));
    set.Add(CValueCondition(CValueCondition::kLessThanBar, 2, 0, kRed));
    return set;
}

// Takes a snapshot of the row texts from top to bottom. It does not follow later changes, so
// scripts call it again after each step.
std::vector<std::string> RowTexts(const FakeControls& c) {
    std::vector<std::string> texts;
    const CColorListBox* rows = c.GetColorList(kList);
    for (int32_t i = 0; i < rows->GetCount(); ++i) texts.push_back(rows->GetItem(i)->text);
    return texts;
}

TEST_F(ConditionDialogsTest, ListShowsEachConditionInItsColours) {
    CLevelSet set;
    TwoConditions(set);
    std::string title = "RSI";
    DialogTurns turns;
    turns.Then(CDlgConditionalColors::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Conditional Colors");
        EXPECT_EQ(c.GetText(condition_ids::kTitle), "RSI");
        EXPECT_FALSE(c.IsEnabled(condition_ids::kTitle));
        EXPECT_EQ(RowTexts(c),
                  (std::vector<std::string>{"Greater Than 10", "Less Than Bar 2 Previous"}));
        const CColorListBox* rows = c.GetColorList(kList);
        EXPECT_EQ(rows->GetItem(0)->first, kGreen);
        // Black is 0 and a real text colour; it must not be confused with the missing one in the
        // next row.
        EXPECT_EQ(rows->GetItem(0)->second, 0u);
        EXPECT_EQ(rows->GetItem(1)->first, kRed);
        EXPECT_EQ(rows->GetItem(1)->second, kColorNone);  // no text colour: one swatch
        // No row is selected on opening, so Edit and Delete have nothing to act on until the user
        // picks one.
        EXPECT_EQ(c.GetCurSel(kList), -1);
    });
    // The two flags say whether the title can be edited and whether conditions have a text colour.
    // False here is why the title is disabled above.
    EditConditionList(set, title, false, true);
    EXPECT_TRUE(turns.AllPlayed());
}

TEST_F(ConditionDialogsTest, AddEditAndDeleteChangeTheListAndItsRows) {
    CLevelSet set;
    TwoConditions(set);
    std::string title = "Conditions";
    DialogTurns turns;
    turns
        .Then(CDlgConditionalColors::IDD,
              [](FakeControls& c) {
                  // The click returns only after the editor's script has ended with OK, so the new
                  // row can be checked straight away. It goes to the end and becomes selected.
                  c.Click(kAdd);
                  // Must hold before the code below indexes row 2; a failed ASSERT leaves this
                  // script only, not the whole test.
                  ASSERT_EQ(RowTexts(c).size(), 3u);
                  EXPECT_EQ(RowTexts(c)[2], "Between 5 and 7");
                  EXPECT_EQ(c.GetCurSel(kList), 2);
                  EXPECT_EQ(c.GetColorList(kList)->GetItem(2)->second, 0u);  // black text

                  c.Select(kList, 0);
                  // Edit replaces the row in place: its text changes, while the colour and the
                  // selection stay.
                  c.Click(kEdit);
                  EXPECT_EQ(RowTexts(c)[0], "Equal To 11");
                  EXPECT_EQ(c.GetColorList(kList)->GetItem(0)->first, kGreen);
                  EXPECT_EQ(c.GetCurSel(kList), 0);

                  c.Select(kList, 1);
                  // A double click opens the editor on the selected row, just as Edit does.
                  c.DoubleClick(kList);
                  EXPECT_EQ(RowTexts(c)[1], "Less Than Bar 4 Previous");

                  c.Click(kDelete);  // row 1
                  EXPECT_EQ(RowTexts(c),
                            (std::vector<std::string>{"Equal To 11", "Between 5 and 7"}));
                  // A delete clears the selection, so the next delete needs a new choice first.
                  EXPECT_EQ(c.GetCurSel(kList), -1);
                  c.Select(kList, 0);
                  // The Delete key does the same as the button. Rows go from 3 to 2 to 1, and the
                  // added condition is left.
                  c.PressKey(kList, platform::ui::kVkDelete);
                  EXPECT_EQ(RowTexts(c), (std::vector<std::string>{"Between 5 and 7"}));
                  c.Click(kIdOk);
              })
        .Then(CDlgCondition::IDD,
              [](FakeControls& c) {  // Add: a new condition, text colour black
                  EXPECT_EQ(c.GetCurSel(kComparison), 0);
                  EXPECT_EQ(c.GetColor(kTextColor), 0u);
                  EXPECT_TRUE(c.IsVisible(kTextColor));
                  c.Type(kFirstValue, "5");
                  c.Type(kSecondValue, "7");
                  c.Click(kIdOk);
              })
        .Then(CDlgCondition::IDD,
              [](FakeControls& c) {  // Edit.. on row 0
                  EXPECT_EQ(c.GetCurSel(kComparison), CValueCondition::kGreater);
                  EXPECT_EQ(c.GetText(kFirstValue), "10");
                  c.Select(kComparison, CValueCondition::kEqual);
                  c.Type(kFirstValue, "11");
                  c.Click(kIdOk);
              })
        .Then(CDlgCondition::IDD, [](FakeControls& c) {  // double click on row 1
            EXPECT_EQ(c.GetText(kJoinText), "previous.");
            c.Type(kFirstValue, "4");
            c.Click(kIdOk);
        });
    EXPECT_EQ(EditConditionList(set, title, false, true), kIdOk);
    EXPECT_TRUE(turns.AllPlayed());
    // The caller's set must match the rows: only "Between 5 and 7" remains of the three.
    ASSERT_EQ(set.GetCount(), 1);
    EXPECT_EQ(set.GetAt(0)->m_operator, CValueCondition::kBetween);
    EXPECT_EQ(set.GetAt(0)->m_operandB, 7);
}

TEST_F(ConditionDialogsTest, NothingSelectedOrEditorCancelledChangesNothing) {
    CLevelSet set;
    TwoConditions(set);
    std::string title = "Conditions";
    DialogTurns turns;
    turns
        .Then(CDlgConditionalColors::IDD,
              [](FakeControls& c) {
                  // These four actions must not open an editor. If one did, it would use up a
                  // script meant for the clicks on Add and Edit below.
                  c.Click(kEdit);  // no selection: no editor
                  c.DoubleClick(kList);
                  c.Click(kDelete);
                  c.PressKey(kList, platform::ui::kVkDelete);
                  // The cancelled editor must not leave a new row behind, so the list still has
                  // two.
                  c.Click(kAdd);  // cancelled
                  c.Select(kList, 1);
                  c.Click(kEdit);                              // cancelled after a change
                  c.PressKey(kList, platform::ui::kVkReturn);  // not a delete
                  EXPECT_EQ(RowTexts(c), (std::vector<std::string>{"Greater Than 10",
                                                                   "Less Than Bar 2 Previous"}));
                  c.Click(kIdOk);
              })
        .Then(CDlgCondition::IDD, [](FakeControls& c) { c.Click(kIdCancel); })
        .Then(CDlgCondition::IDD, [](FakeControls& c) {
            c.Type(kFirstValue, "9");
            c.Click(kIdCancel);
        });
    EXPECT_EQ(EditConditionList(set, title, false, true), kIdOk);
    EXPECT_TRUE(turns.AllPlayed());
    ASSERT_EQ(set.GetCount(), 2);
    // The operand is still 2: the 9 typed before Cancel stayed in the editor's copy.
    EXPECT_EQ(set.GetAt(1)->m_operandA, 2);
}

TEST_F(ConditionDialogsTest, WithoutTextColourTheEditorNeverShowsIt) {
    CLevelSet set;
    TwoConditions(set);
    std::string title;
    // One script serves both editor runs, for Add and for Edit. Changing the comparison runs the
    // visibility rules again, and they must not bring the text colour back.
    const auto noTextColour = [](FakeControls& c) {
        EXPECT_FALSE(c.IsVisible(kTextColor));
        EXPECT_FALSE(c.IsVisible(kTextColorLabel));
        c.Select(kComparison, CValueCondition::kLessThanBar);  // rules run again
        EXPECT_FALSE(c.IsVisible(kTextColor));
        EXPECT_FALSE(c.IsVisible(kTextColorLabel));
        c.Click(kIdOk);
    };
    DialogTurns turns;
    turns
        .Then(CDlgConditionalColors::IDD,
              [](FakeControls& c) {
                  c.Click(kAdd);
                  // Add has selected the new row, so row 0 has to be picked before Edit.
                  c.Select(kList, 0);
                  c.Click(kEdit);
                  c.Click(kIdOk);
              })
        .Then(CDlgCondition::IDD, noTextColour)
        .Then(CDlgCondition::IDD, noTextColour);
    EXPECT_EQ(EditConditionList(set, title, false, false), kIdOk);
    EXPECT_TRUE(turns.AllPlayed());
    ASSERT_EQ(set.GetCount(), 3);
    // Row 0 was edited and confirmed with the text colour hidden, yet its black must survive;
    // hiding the control must not clear the value.
    EXPECT_EQ(set.GetAt(0)->m_secondColor, 0);   // kept
    EXPECT_EQ(set.GetAt(2)->m_secondColor, -1);  // a new one has none
}

TEST_F(ConditionDialogsTest, TitleAndListGoBackOnlyOnOk) {
    for (const int32_t answer : {kIdOk, kIdCancel}) {
        SCOPED_TRACE(answer);
        CLevelSet set;
        TwoConditions(set);
        std::string title = "Old";
        DialogTurns turns;
        turns.Then(CDlgConditionalColors::IDD, [answer](FakeControls& c) {
            EXPECT_TRUE(c.IsEnabled(condition_ids::kTitle));
            // The rename and the delete are both made before the answer, so one run shows that
            // they are kept or dropped together.
            c.Type(condition_ids::kTitle, "New");
            c.Select(kList, 0);
            c.Click(kDelete);
            c.Click(answer);
        });
        EXPECT_EQ(EditConditionList(set, title, true, true), answer);
        // OK hands back "New" and 1 condition; Cancel leaves "Old" and 2.
        EXPECT_EQ(title, answer == kIdOk ? "New" : "Old");
        EXPECT_EQ(set.GetCount(), answer == kIdOk ? 1 : 2);
    }
}

// The study line's "Edit Conditions..." edits its list in "Conditional Colors",
// kept only when both dialogs end with OK.
TEST_F(ConditionDialogsTest, LineDialogEditsItsConditionsInConditionalColors) {
    // EditLineStyle reaches its dialog through the installed service, so this has to come first.
    // The last line of the test takes the service out again, so it does not stay for later tests.
    InstallStyleDialogs();
    for (const int32_t lineAnswer : {kIdOk, kIdCancel}) {
        SCOPED_TRACE(lineAnswer);
        CPlotStyle style;
        style.m_levelSet.Add(CValueCondition(CValueCondition::kLess, 0, 0, kRed));
        DialogTurns turns;
        turns
            .Then(CDlgLine::IDD,
                  [lineAnswer](FakeControls& c) {
                      // Three dialogs are nested here: line, list and editor. The inner two end
                      // with OK in both passes, so only the line dialog's answer differs.
                      c.Click(style_ids::kEditConditions);
                      c.Click(lineAnswer);
                  })
            .Then(CDlgConditionalColors::IDD,
                  [](FakeControls& c) {
                      // The line dialog supplies a fixed title, shown but not editable.
                      EXPECT_EQ(c.GetText(condition_ids::kTitle), "Line Conditions");
                      EXPECT_FALSE(c.IsEnabled(condition_ids::kTitle));
                      EXPECT_EQ(RowTexts(c), std::vector<std::string>{"Less Than 0"});
                      c.Click(kAdd);
                      c.Click(kIdOk);
                  })
            .Then(CDlgCondition::IDD, [](FakeControls& c) {
                c.Select(kComparison, CValueCondition::kGreaterOrEqual);
                c.Type(kFirstValue, "70");
                c.Select(kColor, kGreenItem);
                c.Click(kIdOk);
            });
        // The result is true only for OK, which tells the caller whether the style was changed.
        EXPECT_EQ(EditLineStyle(style), lineAnswer == kIdOk);
        EXPECT_TRUE(turns.AllPlayed());
        // OK gives the original condition plus the added one, 2 in all. After Cancel there is
        // still 1, although the list dialog itself was confirmed.
        ASSERT_EQ(style.m_levelSet.GetCount(), lineAnswer == kIdOk ? 2 : 1);
        if (lineAnswer == kIdOk) {
            EXPECT_EQ(style.m_levelSet.GetAt(1)->Format(), "Greater Than Or Equal To 70");
            EXPECT_EQ(style.m_levelSet.GetAt(1)->m_color, kGreen);
        }
    }
    SetStyleDialogService(nullptr);
}

}  // namespace
}  // namespace dialogs
