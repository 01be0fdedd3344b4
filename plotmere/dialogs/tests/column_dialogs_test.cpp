/*
 * Runs the column and colour property dialogs through scripted user input and compares what their
 * owners hold afterwards. Each DialogTurns script belongs to a dialog ID and is played when that
 * dialog opens, so scripts are listed in the order of opening, including dialogs opened by a click
 * inside another script. Values go in before the dialog runs and come back after OK, while refused
 * input leaves the dialog open and adds a message to the scripted service. Because the checks sit
 * inside the scripts, AllPlayed is what shows that the expected dialogs really opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotmere/core/series/feed_services.h"
#include "plotmere/dialogs/colors/dlg_prop_level2_colors.h"
#include "plotmere/dialogs/colors/dlg_prop_quote_colors.h"
#include "plotmere/dialogs/columns/column_control_ids.h"
#include "plotmere/dialogs/columns/dlg_prop_column.h"
#include "plotmere/dialogs/columns/dlg_prop_parser_user.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_dma.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qns.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qtd.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_qvl.h"
#include "plotmere/dialogs/columns/dlg_prop_quote_roc.h"
#include "plotmere/dialogs/conditions/condition_control_ids.h"
#include "plotmere/dialogs/conditions/dlg_condition.h"
#include "plotmere/dialogs/conditions/dlg_conditional_colors.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/engine/owner_steps.h"
#include "plotmere/dialogs/engine/property_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/scripted_services.h"
#include "plotmere/dialogs/tests/test_colors.h"

namespace dialogs {
namespace {

using namespace column_ids;
using namespace property_ids;
using platform::ui::COLORREF;
using platform::ui::kColorNone;
using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;
using Strings = std::vector<std::string>;

using testing::kGreen;
using testing::kGreenItem;
using testing::kRed;

// The feed's services are process-wide; each test says which it has and puts
// back what it found.
class ColumnDialogsTest : public ::testing::Test {
protected:
    // The old mask is saved in the initializer list, before the body replaces it with 0x7; the
    // destructor relies on that order to restore it.
    ColumnDialogsTest() : m_services(GetFeedServices()) { SetFeedServices(0x7); }
    ~ColumnDialogsTest() override { SetFeedServices(m_services); }

    ScriptedDialogService service;
    // Declared after service, so it is built later and destroyed earlier and does not outlive the
    // object it refers to.
    DialogServiceScope serviceScope{service};

private:
    uint32_t m_services;
};

TEST_F(ColumnDialogsTest, IntervalComboComesInThreeForms) {
    const Strings intraday{"1", "3", "5", "10", "15", "30", "60", "150"};
    const Strings daily{"Daily", "Weekly", "Monthly", "Quarterly"};
    // The full list is "*", then 8 intraday and 4 daily entries, 13 in all; leaving out the first
    // gives the 12 entries without a default.
    Strings withDefault{"*"};
    withDefault.insert(withDefault.end(), intraday.begin(), intraday.end());
    withDefault.insert(withDefault.end(), daily.begin(), daily.end());
    Strings withoutDefault(withDefault.begin() + 1, withDefault.end());

    DialogTurns turns;
    turns
        .Then(CDlgPropQuoteDMA::IDD,
              [&](FakeControls& c) { EXPECT_EQ(c.GetStrings(kInterval), withDefault); })
        .Then(CDlgPropQuoteQNS::IDD,
              [&](FakeControls& c) { EXPECT_EQ(c.GetStrings(kInterval), withoutDefault); })
        .Then(CDlgPropQuoteQTD::IDD,
              [&](FakeControls& c) { EXPECT_EQ(c.GetStrings(kInterval), daily); })
        .Then(CDlgPropQuoteDMA::IDD,  // a feed without intraday bars
              [&](FakeControls& c) {
                  // Only the intraday entries go; "*" and the four longer intervals stay.
                  EXPECT_EQ(c.GetStrings(kInterval),
                            (Strings{"*", "Daily", "Weekly", "Monthly", "Quarterly"}));
              });
    // The calls follow the order of the scripts above, since each opening dialog uses up the next
    // one.
    CDlgPropQuoteDMA().DoModal();
    CDlgPropQuoteQNS().DoModal();
    CDlgPropQuoteQTD().DoModal();
    // The mask has to change before the dialog opens, because the combo's entries depend on the
    // services present at that time. The fixture's destructor puts the original mask back.
    SetFeedServices(0x1);
    CDlgPropQuoteDMA().DoModal();
    EXPECT_TRUE(turns.AllPlayed());
}

TEST_F(ColumnDialogsTest, DmaChannelExchangesItsSettingsAndColours) {
    // The values differ from what the script enters, so a field that was not written back shows up
    // in the checks at the end.
    QuoteDmaValues owner{20, 3, "15", kRed, kGreen, 0, 0xFFFFFF};
    DialogTurns turns;
    turns.Then(CDlgPropQuoteDMA::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(kLength), "20");
        EXPECT_EQ(c.GetText(kOffset), "3");
        EXPECT_EQ(c.GetText(kInterval), "15");
        EXPECT_EQ(c.GetColor(kPullbackColor), kGreen);
        // 1001 is one above the upper limit of 1000. OK then reports the range and keeps the
        // dialog open, so the script can correct the length and go on.
        c.Type(kLength, "1001");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(kLength, "50");
        // One step up takes the offset from 3 to 4.
        c.SpinUp(kOffsetSpin);
        c.Select(kInterval, 0);  // "*"
        c.Select(kUpColor, kGreenItem);
        c.Click(kIdOk);
    });
    CDlgPropQuoteDMA dialog;
    // The first step loads the owner's values into the dialog before it opens, and the second
    // takes them back after OK.
    EXPECT_EQ(RunPropertyDialog(
                  dialog, [&](CDlgPropQuoteDMA& d) { d.Values() = owner; },
                  [&](CDlgPropQuoteDMA& d) { owner = d.Values(); }),
              kIdOk);
    EXPECT_EQ(service.messages, Strings{"Please enter an integer between 1 and 1000."});
    EXPECT_EQ(owner.length, 50);
    EXPECT_EQ(owner.offset, 4);
    EXPECT_EQ(owner.interval, "*");
    EXPECT_EQ(owner.above, kGreen);
    // The script never touches this colour, so it must come back exactly as it went in.
    EXPECT_EQ(owner.insideFromBelow, 0xFFFFFFu);
}

// Picking a value line sets the colour checks and the interval that suit it;
// the interval is the user's only for the intraday lines.
TEST_F(ColumnDialogsTest, ValueLineChoosesChecksAndInterval) {
    struct Row {
        int32_t line;
        int32_t above;
        int32_t below;
        const char* interval;
        bool intervalEnabled;
    };
    const Row rows[] = {
        {0, 0, 0, "Daily", false}, {1, 1, 0, "Daily", false}, {2, 0, 1, "Daily", false},
        {3, 0, 0, "60", false},    {4, 0, 0, "60", false},    {5, 0, 0, "1", true},
        {6, 0, 0, "5", true},      {7, 0, 0, "60", true},     {8, 0, 0, "60", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        QuoteQvlValues owner{row.line == 1 ? 2 : 1, "30", 1, kRed, 1, kGreen};
        DialogTurns turns;
        turns.Then(CDlgPropQuoteQVL::IDD, [&](FakeControls& c) {
            c.Select(kQvlLine, row.line);
            EXPECT_EQ(c.GetCheck(kColorAbove), row.above);
            EXPECT_EQ(c.GetCheck(kColorBelow), row.below);
            EXPECT_EQ(c.GetText(kInterval), row.interval);
            EXPECT_EQ(c.IsEnabled(kInterval), row.intervalEnabled);
            c.Click(kIdOk);
        });
        CDlgPropQuoteQVL dialog;
        RunPropertyDialog(
            dialog, [&](CDlgPropQuoteQVL& d) { d.Values() = owner; },
            [&](CDlgPropQuoteQVL& d) { owner = d.Values(); });
        EXPECT_EQ(owner.line, row.line);
        EXPECT_EQ(owner.colorAbove, row.above);
        EXPECT_EQ(owner.colorBelow, row.below);
        EXPECT_EQ(owner.interval, row.interval);  // stored although disabled
    }
}

TEST_F(ColumnDialogsTest, ValueLineOpensAsStoredAndIgnoresTheSameChoice) {
    DialogTurns turns;
    turns
        .Then(CDlgPropQuoteQVL::IDD,
              [](FakeControls& c) {
                  // Opening applies only the enable rule.
                  EXPECT_EQ(c.GetCheck(kColorAbove), 1);
                  EXPECT_EQ(c.GetText(kInterval), "30");
                  EXPECT_FALSE(c.IsEnabled(kInterval));
                  c.Click(kColorBelow);   // the user's own choice
                  c.Select(kQvlLine, 2);  // unchanged: nothing happens
                  EXPECT_EQ(c.GetCheck(kColorAbove), 1);
                  EXPECT_EQ(c.GetCheck(kColorBelow), 0);
                  EXPECT_EQ(c.GetText(kInterval), "30");
              })
        .Then(CDlgPropQuoteQVL::IDD, [](FakeControls& c) {
            EXPECT_TRUE(c.IsEnabled(kInterval));
            // "2" is not among the list's entries, so an enabled interval takes typed text as well
            // as a choice.
            EXPECT_TRUE(c.Type(kInterval, "2"));
        });
    CDlgPropQuoteQVL support;
    support.Values() = {2, "30", 1, kRed, 1, kGreen};
    support.DoModal();
    CDlgPropQuoteQVL firstClose;
    firstClose.Values() = {5, "1", 0, kRed, 0, kGreen};
    firstClose.DoModal();
    EXPECT_TRUE(turns.AllPlayed());
}

TEST_F(ColumnDialogsTest, ColumnWithoutPriceFormatDisablesTheList) {
    // -1 means that the column has no price format; 4 stands for a column that has one.
    for (const int32_t format : {-1, 4}) {
        SCOPED_TRACE(format);
        DialogTurns turns;
        turns.Then(CDlgPropColumn::IDD, [format](FakeControls& c) {
            EXPECT_EQ(c.GetStrings(kPriceFormat).size(), 12u);
            EXPECT_EQ(c.GetStrings(kPriceFormat)[11], "Nonzero Integer");
            EXPECT_EQ(c.GetStrings(kAlignment), (Strings{"Left", "Right", "Center"}));
            EXPECT_EQ(c.IsEnabled(kPriceFormat), format >= 0);
            EXPECT_EQ(c.GetCurSel(kPriceFormat), format);
            // The fake control refuses a choice in a disabled list, as a user would find, and
            // reports it by returning false. That is why -1 survives OK while 4 becomes 6.
            EXPECT_EQ(c.Select(kPriceFormat, 6), format >= 0);
            // Alignment is stored as the list index, so 2 is "Center". It can be changed whether
            // or not there is a price format.
            c.Select(kAlignment, 2);
            c.Click(kIdOk);
        });
        CDlgPropColumn dialog;
        dialog.Values().format = format;
        EXPECT_EQ(dialog.DoModal(), kIdOk);
        EXPECT_EQ(dialog.Values().format, format >= 0 ? 6 : -1);
        EXPECT_EQ(dialog.Values().alignment, 2);
    }
}

// "Edit Color Conditions..." edits the dialog's copy; the column keeps the
// edit only when the column dialog ends with OK too.
TEST_F(ColumnDialogsTest, ColumnEditsItsConditionsOnACopy) {
    namespace ids = condition_ids;
    // Both passes play the same inner dialogs; only the answer to the column dialog decides
    // whether the owner's list changes.
    for (const int32_t columnAnswer : {kIdOk, kIdCancel}) {
        SCOPED_TRACE(columnAnswer);
        CLevelSet owner;
        owner.Add(CValueCondition(CValueCondition::kGreater, 0, 0, kGreen, 0));
        DialogTurns turns;
        turns
            .Then(CDlgPropColumn::IDD,
                  [columnAnswer](FakeControls& c) {
                      // Each click runs a whole list dialog before it returns. The first uses the
                      // list script that ends with OK, the second the one that cancels.
                      c.Click(column_ids::kEditConditions);
                      c.Click(column_ids::kEditConditions);
                      c.Click(columnAnswer);
                  })
            .Then(CDlgConditionalColors::IDD,
                  [](FakeControls& c) {
                      EXPECT_EQ(c.GetText(ids::kTitle), "Conditions");
                      EXPECT_FALSE(c.IsEnabled(ids::kTitle));
                      // Opens the condition editor, whose script comes next in the order of turns
                      // although this script has not finished yet.
                      c.Click(ids::kAdd);
                      c.Click(kIdOk);
                  })
            .Then(CDlgCondition::IDD,
                  [](FakeControls& c) {
                      EXPECT_TRUE(c.IsVisible(ids::kTextColor));
                      c.Select(ids::kComparison, CValueCondition::kLess);
                      c.Click(kIdOk);
                  })
            .Then(CDlgConditionalColors::IDD, [](FakeControls& c) {
                // The second run shows what the first one kept, then cancels.
                EXPECT_EQ(c.GetCount(ids::kList), 2);
                c.Select(ids::kList, 0);
                c.Click(ids::kDelete);
                c.Click(kIdCancel);
            });
        CDlgPropColumn dialog;
        // The list is duplicated with Copy in both directions, so the dialog does not work on the
        // owner's conditions.
        RunPropertyDialog(
            dialog, [&](CDlgPropColumn& d) { d.Values().conditions.Copy(owner); },
            [&](CDlgPropColumn& d) { owner.Copy(d.Values().conditions); });
        EXPECT_TRUE(turns.AllPlayed());
        // OK gives 1 + 1 = 2 conditions, and Cancel leaves the original 1. The delete in the
        // cancelled second run counts in neither case, so the first condition is still the
        // "greater" one.
        ASSERT_EQ(owner.GetCount(), columnAnswer == kIdOk ? 2 : 1);
        EXPECT_EQ(owner.GetAt(0)->m_operator, CValueCondition::kGreater);
    }
}

TEST_F(ColumnDialogsTest, UserColumnTakesTitleAndAlignment) {
    DialogTurns turns;
    turns.Then(CDlgPropParserUser::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(column_ids::kTitle), "Notes");
        EXPECT_EQ(c.GetCurSel(kAlignment), 1);
        c.Type(column_ids::kTitle, "Targets");
        c.Select(kAlignment, 0);
        c.Click(kIdOk);
    });
    CDlgPropParserUser dialog;
    // The alignment is a list index here too: it opens as 1 and is stored as 0 after the choice.
    dialog.Values() = {"Notes", 1};
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(dialog.Values().title, "Targets");
    EXPECT_EQ(dialog.Values().alignment, 0);
}

// The plain kind has no offset: hidden, it passes through as it came, even a
// value the adjusted kind refuses.
TEST_F(ColumnDialogsTest, RateOfChangeShowsTheOffsetOnlyWhenAdjusted) {
    for (const bool adjusted : {false, true}) {
        SCOPED_TRACE(adjusted);
        // The service belongs to the fixture and lives through both passes, so messages of the
        // first would otherwise be counted in the second.
        service.messages.clear();
        DialogTurns turns;
        turns.Then(CDlgPropQuoteROC::IDD, [adjusted](FakeControls& c) {
            EXPECT_EQ(c.GetCaption(),
                      adjusted ? "Rate of Change (ROC) Adjusted" : "Rate of Change (ROC)");
            EXPECT_EQ(c.IsVisible(kOffset), adjusted);
            EXPECT_EQ(c.IsVisible(kOffsetSpin), adjusted);
            EXPECT_TRUE(c.IsVisible(kLength));
            c.Type(kLength, "12");
            c.Click(kIdOk);
            // In the plain kind the first OK has already closed the dialog. Only the adjusted kind
            // goes on, because there the visible offset of 700 was refused.
            if (!adjusted) return;
            EXPECT_FALSE(c.IsEnded());
            c.SpinUp(kOffsetSpin);  // 700 -> held at 500
            EXPECT_EQ(c.GetText(kOffset), "500");
            c.Click(kIdOk);
        });
        CDlgPropQuoteROC dialog;
        // The kind is set before the dialog opens, since the caption and the visible controls
        // depend on it.
        dialog.SetAdjusted(adjusted);
        dialog.Values() = {10, 700, "Daily"};
        EXPECT_EQ(dialog.DoModal(), kIdOk);
        EXPECT_EQ(dialog.Values().length, 12);
        // Plain: 700 comes back untouched. Adjusted: one step up is held at the limit, so 500 is
        // stored and one message was shown.
        EXPECT_EQ(dialog.Values().offset, adjusted ? 500 : 700);
        EXPECT_EQ(service.messages.size(), adjusted ? 1u : 0u);
    }
}

TEST_F(ColumnDialogsTest, QnsTakesItsCalculationAndBandsWithinRange) {
    DialogTurns turns;
    turns.Then(CDlgPropQuoteQNS::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCheck(kQnsFast), 1);
        // The radio buttons stand for one number: calculation 1 opened with kQnsFast ticked, and
        // this button stores 2.
        c.Click(kQnsObOs);
        c.Type(kUpperBand, "100.5");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(kUpperBand, "80");
        // The limits themselves are allowed: -100 is accepted, while 100.5 above was refused.
        c.Type(kLowerBand, "-100");
        // This combo has no "*" entry, so index 0 is "1" and not the default.
        c.Select(kInterval, 0);
        c.Click(kIdOk);
    });
    CDlgPropQuoteQNS dialog;
    dialog.Values() = {1, "Daily", 2, 70, kRed, -70, kGreen};
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(service.messages, Strings{"Please enter a number between -100 and 100."});
    EXPECT_EQ(dialog.Values().calculation, 2);
    EXPECT_EQ(dialog.Values().upperBand, 80);
    EXPECT_EQ(dialog.Values().lowerBand, -100);
    EXPECT_EQ(dialog.Values().interval, "1");
    EXPECT_EQ(dialog.Values().upperBandColor, kRed);
}

TEST_F(ColumnDialogsTest, QuoteSheetColorsAlternateEveryZeroToOneHundredRows) {
    DialogTurns turns;
    turns.Then(CDlgPropQuoteColors::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetText(1273), "3");
        // 101 is just past the upper limit, so OK reports the range and the dialog stays open.
        c.Type(1273, "101");
        c.Click(kIdOk);
        EXPECT_FALSE(c.IsEnded());
        c.Type(1273, "1");
        // The first step goes from 1 to 0 and the second has no effect, so the stored count is 0
        // and not -1.
        c.SpinDown(1275);
        c.SpinDown(1275);  // held at 0
        c.Select(1097, kGreenItem);
        c.Click(kIdOk);
    });
    CDlgPropQuoteColors dialog;
    dialog.Values() = {0, 0xFFFFFF, 0xC0C0C0, 3, 0x808080, 0xC0C0C0, 0xFFFFFF, kRed};
    EXPECT_EQ(dialog.DoModal(), kIdOk);
    EXPECT_EQ(service.messages, Strings{"Please enter an integer between 0 and 100."});
    EXPECT_EQ(dialog.Values().alternateEvery, 0);
    EXPECT_EQ(dialog.Values().changeBack, kGreen);
    // The script leaves this colour alone, so it shows that exchanging the others does not disturb
    // it.
    EXPECT_EQ(dialog.Values().alternate, 0xC0C0C0u);
}

TEST_F(ColumnDialogsTest, LevelTwoColorsExchangesBothSidesLevelByLevel) {
    Level2ColorsValues owner;
    for (size_t i = 0; i < 10; ++i) {
        // Bids are coloured on levels 1 to 3 and asks on 1 to 5, so a mix-up of the two sides
        // shows at levels 4 and 5.
        owner.bidLevels[i] = i < 3 ? kGreen : kColorNone;
        owner.askLevels[i] = i < 5 ? kRed : kColorNone;
    }
    DialogTurns turns;
    turns.Then(CDlgPropLevel2Colors::IDD, [](FakeControls& c) {
        // Control IDs run upwards with the level, which counts from 1, while the arrays count from
        // 0: 1101 is bid level 3 and shows bidLevels[2].
        EXPECT_EQ(c.GetColor(1101), kGreen);  // bid level 3
        EXPECT_EQ(c.GetColor(1102), kColorNone);
        EXPECT_EQ(c.GetColor(1114), kRed);  // ask level 5
        EXPECT_EQ(c.GetColor(1119), kColorNone);
        EXPECT_EQ(c.GetText(kIdStatic), "Levels will be colored up to the first Transparent Level");
        c.Select(1102, kGreenItem);  // bid level 4
        c.Click(1078);
        c.Click(kIdOk);
    });
    CDlgPropLevel2Colors dialog;
    RunPropertyDialog(
        dialog, [&](CDlgPropLevel2Colors& d) { d.Values() = owner; },
        [&](CDlgPropLevel2Colors& d) { owner = d.Values(); });
    // Bid level 4 is index 3. Its neighbour at index 4 must stay transparent, and the ask side
    // must not change.
    EXPECT_EQ(owner.bidLevels[3], kGreen);
    EXPECT_EQ(owner.bidLevels[4], kColorNone);
    EXPECT_EQ(owner.askLevels[4], kRed);
    EXPECT_EQ(owner.showOnlyColoredLevels, 1);
}

}  // namespace
}  // namespace dialogs
