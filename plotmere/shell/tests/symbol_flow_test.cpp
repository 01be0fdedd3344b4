// The control panel's symbol, interval and kind without the panel: what a
// change loads, what a refused load leaves, and where an unknown symbol
// falls back to.
#include "plotmere/shell/panel/symbol_flow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDaily = 0;
constexpr int32_t kWeekly = 1;

// Loads every template except the refused kinds, and refuses any kind at
// the refused intervals; logs each load as "kind@interval/all".
class SymbolFlowTest : public ::testing::Test {
protected:
    SymbolFlowTest()
        : flow([this](int32_t kind, int32_t interval, int32_t all) {
              loads.push_back(std::to_string(kind) + "@" + std::to_string(interval) + "/" +
                              std::to_string(all));
              return !refusedKinds.contains(kind) && !refusedIntervals.contains(interval);
          }) {
        flow.Current() = {"IBM", kDaily, 0};
        flow.SetKind(3);
    }

    std::set<int32_t> refusedKinds;
    std::set<int32_t> refusedIntervals;
    std::vector<std::string> loads;
    CSymbolFlow flow;
};

TEST_F(SymbolFlowTest, AKindBecomesCurrentOnlyOnceItsTemplateLoads) {
    EXPECT_EQ(flow.SelectKind(3), CSymbolFlow::KindChange::kSame);
    EXPECT_TRUE(loads.empty());
    refusedKinds = {5};
    EXPECT_EQ(flow.SelectKind(5), CSymbolFlow::KindChange::kRefused);
    EXPECT_EQ(flow.Kind(), 3);
    EXPECT_EQ(flow.SelectKind(4), CSymbolFlow::KindChange::kChanged);
    EXPECT_EQ(flow.Kind(), 4);
    EXPECT_EQ(loads, (std::vector<std::string>{"5@0/0", "4@0/0"}));
}

// A built-in kind reloads at a new interval or "All" flag and keeps the old
// one when it can't; a quick load (or no kind) takes any without loading.
TEST_F(SymbolFlowTest, IntervalAndAllChangesReloadABuiltInKind) {
    EXPECT_TRUE(flow.ChangeInterval(kDaily));
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(flow.ChangeInterval(kWeekly));
    EXPECT_EQ(loads, (std::vector<std::string>{"3@1/0"}));

    refusedIntervals = {kDaily};
    EXPECT_FALSE(flow.ChangeInterval(kDaily));
    EXPECT_EQ(flow.Current().interval, kWeekly);
    refusedKinds = {3};
    EXPECT_FALSE(flow.ChangeAllSessions(1));
    EXPECT_EQ(flow.Current().allSessions, 0);

    for (const int32_t kind : {0, CSymbolFlow::kFirstQuickLoadId}) {
        flow.SetKind(kind);
        flow.Current().interval = kDaily;
        flow.Current().allSessions = 0;
        loads.clear();
        EXPECT_TRUE(flow.ChangeInterval(kWeekly));
        EXPECT_TRUE(flow.ChangeAllSessions(1));
        EXPECT_TRUE(loads.empty()) << kind;
    }
}

TEST_F(SymbolFlowTest, AnUnknownSymbolFallsBackToTheOneShownBeforeIt) {
    EXPECT_TRUE(flow.MarkShown());
    flow.Current().symbol = "MSFT";
    flow.MarkShown();
    flow.MarkShown();  // shown again: the previous stays
    EXPECT_EQ(flow.PreviousSymbol(), "IBM");

    // Not the current symbol: nothing falls back.
    EXPECT_FALSE(flow.ForgetUnknown("DELL"));
    EXPECT_TRUE(flow.ForgetUnknown("MSFT"));
    EXPECT_EQ(flow.Current().symbol, "IBM");
    flow.MarkShown();
    EXPECT_EQ(flow.PreviousSymbol(), "MSFT");

    // Two unknown symbols in a row: the first was never really shown.
    flow.Current().symbol = "XX";
    flow.MarkShown();
    flow.Current().symbol = "YY";
    flow.MarkShown();
    EXPECT_FALSE(flow.ForgetUnknown("XX"));
    EXPECT_FALSE(flow.ForgetUnknown("YY"));
    EXPECT_EQ(flow.Current().symbol, "YY");

    flow.Current().symbol.clear();
    EXPECT_FALSE(flow.MarkShown());
    EXPECT_EQ(flow.ShownSymbol(), "YY");
}

}  // namespace
