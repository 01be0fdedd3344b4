/*
 * Checks the chart dialogs through scripted users and the pair arithmetic through direct calls. A
 * dialog test queues a lambda for a template id, then calls an Edit function or DoModal; the
 * lambda reads and works the controls, and the caller's variables show afterwards whether the
 * changes were stored. Messages go to the fixture's scripted service, where the tests can compare
 * them. The PairOrder tests cover the calculation without a window, and the last test shows the
 * same kind of figures on the dialog's controls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/window/window.h"
#include "plotmere/core/series/feed_services.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/dialogs/chart/dlg_calculate_pair.h"
#include "plotmere/dialogs/chart/dlg_chart_offset.h"
#include "plotmere/dialogs/chart/dlg_expression.h"
#include "plotmere/dialogs/chart/pair_order.h"
#include "plotmere/dialogs/chart/study_check_dialogs.h"
#include "plotmere/dialogs/controls/edit_grid.h"
#include "plotmere/dialogs/engine/data_exchange.h"
#include "plotmere/dialogs/engine/dialog_ids.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/grid_rows.h"
#include "plotmere/dialogs/tests/scripted_services.h"

namespace dialogs {
namespace {

using testing::DialogServiceScope;
using testing::DialogTurns;
using testing::ScriptedDialogService;
using Rows = testing::GridRows;
using testing::RowsOf;

// The feed services are one global setting. The old value is saved in the initializer list, before
// the body changes it, and put back at the end so that later tests see what they would have seen
// without this one.
class ChartDialogsTest : public ::testing::Test {
protected:
    ChartDialogsTest() : m_services(GetFeedServices()) { SetFeedServices(0x7); }
    ~ChartDialogsTest() override { SetFeedServices(m_services); }

    ScriptedDialogService service;
    DialogServiceScope serviceScope{service};

private:
    uint32_t m_services;
};

TEST_F(ChartDialogsTest, ExpressionOpensUnderItsParentsTopLeftAndLoadsTheEntry) {
    platform::ui::Window parent;
    ASSERT_TRUE(parent.Create(nullptr, {300, 200, 700, 500}, platform::ui::kWsVisible));
    DialogTurns turns;
    turns.Then(CDlgExpression::IDD, [](FakeControls& c) {
        EXPECT_EQ(c.GetCaption(), "Expression");
        // The dialog takes its parent's left edge, 300, and the parent's top plus the 24 passed to
        // EditExpression: 200 + 24 = 224.
        EXPECT_EQ(c.GetPosition(), (platform::ui::Point{300, 224}));
        const std::vector<std::string> intervals = c.GetStrings(CDlgExpression::kIdInterval);
        ASSERT_FALSE(intervals.empty());
        // The "*" interval must not be offered here, and counting "Weekly" also catches a name
        // listed twice.
        EXPECT_EQ(std::count(intervals.begin(), intervals.end(), "*"), 0);
        EXPECT_EQ(std::count(intervals.begin(), intervals.end(), "Weekly"), 1);
        EXPECT_TRUE(c.IsEnabled(CDlgExpression::kIdInterval));
        EXPECT_EQ(c.GetText(CDlgExpression::kIdSymbol), "IBM");
        EXPECT_EQ(c.GetText(CDlgExpression::kIdInterval), "Daily");
        EXPECT_EQ(c.GetText(kIdOk), "Load");
        c.Type(CDlgExpression::kIdSymbol, "MSFT");
        c.Type(CDlgExpression::kIdInterval, "Weekly");
        c.Click(CDlgExpression::kIdAllSessions);
        c.Click(kIdOk);
    });
    ExpressionEntry entry{"IBM", "Daily", 0};
    // The third argument locks the interval box; false leaves it enabled. The entry is both input
    // and result, and changes here because the script ends with OK.
    EXPECT_TRUE(EditExpression(parent.GetHandle(), 24, false, entry));
    EXPECT_EQ(entry.symbol, "MSFT");
    EXPECT_EQ(entry.interval, "Weekly");
    EXPECT_EQ(entry.allSessions, 1);
}

TEST_F(ChartDialogsTest, ExpressionWithTheIntervalLockedEndsAsCancelWhenClickedAway) {
    DialogTurns turns;
    turns.Then(CDlgExpression::IDD, [](FakeControls& c) {
        EXPECT_FALSE(c.IsEnabled(CDlgExpression::kIdInterval));
        EXPECT_EQ(c.GetText(CDlgExpression::kIdInterval), "5");
        c.Type(CDlgExpression::kIdSymbol, "MSFT");
        // Losing activation ends the dialog by itself, without a button. It counts as Cancel, so
        // the typed MSFT is dropped and the entry keeps IBM.
        c.Deactivate();
        EXPECT_TRUE(c.IsEnded());
    });
    ExpressionEntry entry{"IBM", "5", 1};
    EXPECT_FALSE(EditExpression(platform::ui::kNoWindow, 0, true, entry));
    EXPECT_EQ(entry.symbol, "IBM");
}

TEST_F(ChartDialogsTest, ChartOffsetTakesMinusOneAndRefusesWhatLiesOutside) {
    DialogTurns turns;
    turns.Then(CDlgChartOffset::IDD, [this](FakeControls& c) {
        EXPECT_EQ(c.GetText(CDlgChartOffset::kIdOffset), "5");
        // Both values lie just one outside the range -1 to 1000. A refused OK leaves the dialog
        // open, which lets the loop try the second value in the same run.
        for (const char* refused : {"-2", "1001"}) {
            c.Type(CDlgChartOffset::kIdOffset, refused);
            c.Click(kIdOk);
            EXPECT_FALSE(c.IsEnded()) << refused;
        }
        // One message for each refusal, with the same text for both ends of the range.
        EXPECT_EQ(service.messages, std::vector<std::string>(2, IntRangeMessage(Range{-1, 1000})));
        c.Type(CDlgChartOffset::kIdOffset, "0");
        // Stepping down from 0 must reach -1, so the spin control has to accept the negative lower
        // limit just as typing does.
        c.SpinDown(CDlgChartOffset::kIdOffsetSpin);
        EXPECT_EQ(c.GetText(CDlgChartOffset::kIdOffset), "-1");
        c.Click(kIdOk);
    });
    int32_t offset = 5;
    EXPECT_TRUE(EditChartOffset(offset));
    EXPECT_EQ(offset, -1);
}

// Crosshairs and Scale: the same list of the chart's studies, its checks
// stored only on OK.
TEST_F(ChartDialogsTest, StudyCheckListsStoreTheirChecksOnlyOnOk) {
    struct Case {
        int32_t templateId;
        const char* caption;
        // Both edit functions have the same signature, so a plain function pointer lets one test
        // body serve the two dialogs.
        bool (*edit)(std::vector<StudyCheck>&);
    };
    for (const Case& dialog : {Case{CDlgCrosshairs::IDD, "Crosshairs", EditCrosshairStudies},
                               Case{CDlgScale::IDD, "Scale", EditScaleStudies}}) {
        SCOPED_TRACE(dialog.caption);
        const std::vector<StudyCheck> opened{{"Moving Average (Simple,20)", 1}, {"Volume", 0}};
        // The same two toggles are made before either button, so the difference in the result
        // comes from the button alone.
        for (const int32_t button : {kIdCancel, kIdOk}) {
            DialogTurns turns;
            turns.Then(dialog.templateId, [&](FakeControls& c) {
                EXPECT_EQ(c.GetCaption(), dialog.caption);
                EXPECT_EQ(c.GetStrings(CStudyCheckDialog::kIdStudies),
                          (std::vector<std::string>{"Moving Average (Simple,20)", "Volume"}));
                EXPECT_EQ(c.GetItemCheck(CStudyCheckDialog::kIdStudies, 0), 1);
                EXPECT_EQ(c.GetItemCheck(CStudyCheckDialog::kIdStudies, 1), 0);
                c.ToggleCheck(CStudyCheckDialog::kIdStudies, 0);
                c.ToggleCheck(CStudyCheckDialog::kIdStudies, 1);
                c.Click(button);
            });
            // A new copy for each pass; otherwise the checks stored in one pass could become the
            // starting state of another.
            std::vector<StudyCheck> studies = opened;
            EXPECT_EQ(dialog.edit(studies), button == kIdOk);
            if (button == kIdCancel) {
                EXPECT_EQ(studies, opened);
            } else {
                EXPECT_EQ(studies, (std::vector<StudyCheck>{{"Moving Average (Simple,20)", 0},
                                                            {"Volume", 1}}));
            }
        }
    }
}

// Reading stops at the first character that does not belong to the number, so "12abc" gives 12. A
// result must be finite and above zero: "0", "-500", "nan" and "1e999", which is too large for a
// double, all give no amount.
TEST(PairOrderTest, TheCashAmountIsReadWithoutItsCommas) {
    const struct {
        const char* text;
        std::optional<double> amount;
    } cases[] = {
        {"1,000", 1000.0},     {"  2,500.50", 2500.5}, {"10,000.00", 10000.0},
        {"12abc", 12.0},       {"abc", std::nullopt},  {"0", std::nullopt},
        {"", std::nullopt},    {"-500", std::nullopt}, {"1e999", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadCashAmount(c.text), c.amount) << c.text;
}

// One leg a side, at closes of 100 and 50, so that expected share counts are easy to work out. The
// closes match the legs by position.
PairToCalculate IbmAgainstMsft(double longMultiplier, double shortMultiplier) {
    PairToCalculate pair;
    pair.pair.name = "#IBM-MSFT";
    pair.pair.group = "Tech";
    pair.pair.longLegs = {{"IBM", 1}};
    pair.pair.shortLegs = {{"MSFT", 1}};
    pair.pair.longMultiplier = longMultiplier;
    pair.pair.shortMultiplier = shortMultiplier;
    pair.longCloses = {100};
    pair.shortCloses = {50};
    return pair;
}

// Keeps the optionals, so a leg without a share count can be told from one with zero shares.
std::vector<std::optional<int64_t>> SharesOf(const SideOrder& side) {
    std::vector<std::optional<int64_t>> shares;
    for (const LegOrder& leg : side.legs) shares.push_back(leg.shares);
    return shares;
}

TEST(PairOrderTest, EachLegGetsItsWeightsShareOfItsSidesCash) {
    PairToCalculate pair = IbmAgainstMsft(1, 1);
    // The multipliers 1 and 1 split 10000 into 5000 a side. At a close of 100 that buys 50 IBM,
    // and at 50 it sells 100 MSFT.
    PairOrder order = CalculatePairOrder(pair, 10000, true);
    EXPECT_EQ(order.buyLong.cash, 5000.0);
    EXPECT_EQ(order.sellShort.cash, 5000.0);
    EXPECT_EQ(SharesOf(order.buyLong), (std::vector<std::optional<int64_t>>{50}));
    EXPECT_EQ(SharesOf(order.sellShort), (std::vector<std::optional<int64_t>>{100}));

    // A leg with half its side's weight gets half its cash; 2500 / 200 is
    // 12.5 shares, rounded up.
    pair.pair.longLegs = {{"IBM", 1}, {"AAPL", 0.5}, {"HPQ", 0.5}};
    // The closes must grow together with the legs. The long side now has 10000 over a total weight
    // of 2: 5000 / 100 gives 50, and 2500 / 25 gives 100.
    pair.longCloses = {100, 25, 200};
    order = CalculatePairOrder(pair, 20000, true);
    EXPECT_EQ(SharesOf(order.buyLong), (std::vector<std::optional<int64_t>>{50, 100, 13}));
}

// A blank can come from one leg or from its whole side. The long side has 4500, or 1500 a leg: IBM
// gets 1500 / 100 = 15, while a missing or zero close blanks just its own leg.
TEST(PairOrderTest, AnUndefinedShareStaysBlank) {
    PairToCalculate pair = IbmAgainstMsft(1, 1);
    pair.pair.longLegs = {{"IBM", 1}, {"NEW", 1}, {"ZERO", 1}};
    pair.longCloses = {100, kNoValue, 0};
    pair.pair.shortLegs = {{"MSFT", 1}, {"HEDGE", -1}};
    pair.shortCloses = {50, 50};
    PairOrder order = CalculatePairOrder(pair, 9000, true);
    EXPECT_EQ(SharesOf(order.buyLong),
              (std::vector<std::optional<int64_t>>{15, std::nullopt, std::nullopt}));
    // The weights 1 and -1 add up to zero, so there is no total to divide by and both legs are
    // blank although their closes are valid.
    EXPECT_EQ(SharesOf(order.sellShort),
              (std::vector<std::optional<int64_t>>{std::nullopt, std::nullopt}));

    // Multipliers that cancel leave no cash to split.
    order = CalculatePairOrder(IbmAgainstMsft(1, -1), 10000, true);
    // 1 and -1 sum to zero too, so the cash itself is absent, not zero, and the leg's shares
    // follow it.
    EXPECT_FALSE(order.buyLong.cash.has_value());
    EXPECT_EQ(SharesOf(order.buyLong), (std::vector<std::optional<int64_t>>{std::nullopt}));
}

// Runs one dialog through opening, a new amount, a change of direction and a bad amount. The steps
// build on each other, so their order matters.
TEST_F(ChartDialogsTest, CalculatePairShowsBothSidesAndExchangesThemWhenTradedShort) {
    using D = CDlgCalculatePair;
    DialogTurns turns;
    turns.Then(D::IDD, [this](FakeControls& c) {
        EXPECT_EQ(c.GetText(D::kIdName), "#IBM-MSFT");
        EXPECT_EQ(c.GetText(D::kIdFolder), "Tech");
        EXPECT_EQ(c.GetCheck(D::kIdLong), 1);
        // The figures are there before Calculate is clicked. Multipliers 3 and 1 split 10,000 into
        // 7500 and 2500, which gives 7500 / 100 = 75 and 2500 / 50 = 50 shares.
        EXPECT_EQ(c.GetText(D::kIdAmount), "10,000.00");
        EXPECT_EQ(c.GetText(D::kIdBuyLongMultiplier), "3");
        EXPECT_EQ(c.GetText(D::kIdBuyLongCash), "7500.00");
        EXPECT_EQ(c.GetText(D::kIdSellShortMultiplier), "1");
        EXPECT_EQ(c.GetText(D::kIdSellShortCash), "2500.00");
        EXPECT_EQ(RowsOf(c, D::kIdBuyLongGrid), (Rows{{"IBM", "1", "75"}}));
        EXPECT_EQ(RowsOf(c, D::kIdSellShortGrid), (Rows{{"MSFT", "1", "50"}}));

        c.Type(D::kIdAmount, "1,000");
        c.Click(D::kIdCalculate);
        EXPECT_EQ(c.GetText(D::kIdBuyLongCash), "750.00");
        EXPECT_EQ(RowsOf(c, D::kIdBuyLongGrid), (Rows{{"IBM", "1", "8"}}));  // 7.5 up

        // Trading the pair short swaps legs and multipliers together: MSFT is bought with 1000 * 1
        // / 4 = 250, or 5 shares, and IBM is sold with 750, or 7.5 rounded up to 8.
        c.Click(D::kIdShort);
        c.Click(D::kIdCalculate);
        EXPECT_EQ(c.GetText(D::kIdBuyLongMultiplier), "1");
        EXPECT_EQ(c.GetText(D::kIdBuyLongCash), "250.00");
        EXPECT_EQ(c.GetText(D::kIdSellShortMultiplier), "3");
        EXPECT_EQ(c.GetText(D::kIdSellShortCash), "750.00");
        EXPECT_EQ(RowsOf(c, D::kIdBuyLongGrid), (Rows{{"MSFT", "1", "5"}}));
        EXPECT_EQ(RowsOf(c, D::kIdSellShortGrid), (Rows{{"IBM", "1", "8"}}));

        // Not an amount: the message, and the grids as they were.
        c.Type(D::kIdAmount, "abc");
        // Long is chosen again as well, so a recalculation would show 750.00 and IBM on the buying
        // side. The old 250.00 and MSFT prove that nothing was refreshed.
        c.Click(D::kIdLong);
        c.Click(D::kIdCalculate);
        EXPECT_EQ(service.messages,
                  std::vector<std::string>{"You must enter a valid cash amount."});
        EXPECT_EQ(c.GetText(D::kIdBuyLongCash), "250.00");
        EXPECT_EQ(RowsOf(c, D::kIdBuyLongGrid), (Rows{{"MSFT", "1", "5"}}));
        EXPECT_EQ(c.GetText(kIdCancel), "Close");
        c.Click(kIdCancel);
    });
    CDlgCalculatePair dialog(IbmAgainstMsft(3, 1));
    // The button labelled "Close" carries the Cancel id, so this is the normal result after
    // calculating and not a sign of failure.
    EXPECT_EQ(dialog.DoModal(), kIdCancel);
}

}  // namespace
}  // namespace dialogs
