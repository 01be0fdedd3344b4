#include <gtest/gtest.h>

#include <cstdint>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "plotmere/chart_window/menus/chart_commands.h"
#include "plotmere/chart_window/tests/chart_test_support.h"
#include "plotmere/core/messages/program_messages.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/core/series/symbol_kind.h"
#include "plotmere/dialogs/chart/dlg_calculate_pair.h"
#include "plotmere/dialogs/tests/dialog_turns.h"
#include "plotmere/dialogs/tests/grid_rows.h"

namespace chart_test {
namespace {

using dialogs::FakeControls;
using dialogs::testing::DialogTurns;
using dialogs::testing::GridRows;
using dialogs::testing::RowsOf;

constexpr const char* kPairName = "#IBM-MSFT";

// The test router with one pair, "#IBM-MSFT", copied as the connection
// copies a pair: the legs' last closes read from their cached series under
// the cache's lock.
class PairRouter final : public ISeriesRouter {
public:
    explicit PairRouter(TestSeriesRouter& inner) : inner_(inner) { SetSeriesRouter(this); }
    ~PairRouter() override { SetSeriesRouter(&inner_); }

    CDataSeries* GetSeries(const std::string& symbol, int32_t interval, int32_t sessionStart,
                           int32_t sessionEnd, int32_t barCount, ui::WindowHandle client,
                           bool seasonal) override {
        return inner_.GetSeries(symbol, interval, sessionStart, sessionEnd, barCount, client,
                                seasonal);
    }
    void ReleaseSeries(CDataSeries* series, ui::WindowHandle client) override {
        inner_.ReleaseSeries(series, client);
    }
    void RequestFieldValues(CDataSeries* series, int32_t firstArrayIndex,
                            const std::vector<std::string>& names) override {
        inner_.RequestFieldValues(series, firstArrayIndex, names);
    }
    std::optional<PairToCalculate> CopyPair(const CDataSeries* series) override {
        ++copies;
        std::lock_guard guard(inner_.cache.GetLock());
        if (series->GetSymbol() != kPairName) return std::nullopt;
        PairToCalculate copy;
        copy.pair.name = kPairName;
        copy.pair.group = "Tech";
        copy.pair.longLegs = {{"IBM", 1}};
        copy.pair.shortLegs = {{"MSFT", 1}};
        copy.longCloses = {LastClose("IBM")};
        copy.shortCloses = {LastClose("MSFT")};
        return copy;
    }

    // Whether another thread could take the cache's lock now (it is
    // recursive, so this thread's own try would always succeed).
    bool CacheLockFree() {
        return std::async(std::launch::async,
                          [this] {
                              std::unique_lock lock(inner_.cache.GetLock(), std::try_to_lock);
                              return lock.owns_lock();
                          })
            .get();
    }

    int32_t copies = 0;

private:
    double LastClose(const std::string& symbol) const {
        const CSeriesCacheEntry* leg = inner_.cache.Find(symbol, -1, 0, 0, false);
        const CDataSeries* series = leg ? leg->GetSeries() : nullptr;
        if (!series || series->GetBarCount() == 0) return kNoValue;
        return series->GetValue(CDataSeries::kClose, series->GetBarCount() - 1);
    }

    TestSeriesRouter& inner_;
};

class ChartPairTest : public ChartTest {
protected:
    ChartPairTest() {
        for (const auto& [symbol, close] : {std::pair{"IBM", 125.0}, std::pair{"MSFT", 40.0}}) {
            CDataSeries& leg = *pairs.GetSeries(symbol, -1, 0, 0, 100, ui::kNoWindow, false);
            leg.AddPriceArrays();
            leg.Reserve(1);
            const double values[5] = {close, close, close, close, 1000};
            leg.AppendBar(2026, 1, 6, 0, 0, values, 5);
        }
    }
    // A loaded chart of the symbol, a pair chart when asked.
    void OpenChart(const std::string& symbol, bool pair) {
        Open(symbol);
        Load(50);
        if (pair) chart->Data().GetSeries()->SetKind(kKindPair);
    }

    PairRouter pairs{router};
};

// The dialog runs on the router's copy with the cache's lock free, so the
// feed keeps filling the legs while it is open.
TEST_F(ChartPairTest, APairChartCalculatesItsPairFromTheLegsLastCloses) {
    OpenChart(kPairName, true);
    DialogTurns turns;
    turns.Then(CDlgCalculatePair::IDD, [this](FakeControls& c) {
        EXPECT_TRUE(pairs.CacheLockFree());
        EXPECT_EQ(c.GetText(CDlgCalculatePair::kIdName), kPairName);
        EXPECT_EQ(RowsOf(c, CDlgCalculatePair::kIdBuyLongGrid), (GridRows{{"IBM", "1", "40"}}));
        EXPECT_EQ(RowsOf(c, CDlgCalculatePair::kIdSellShortGrid), (GridRows{{"MSFT", "1", "125"}}));
    });
    chart->SendMessage(ui::kWmCommand, chart_ids::kCalculatePair);
    EXPECT_TRUE(turns.AllPlayed());
    EXPECT_EQ(pairs.copies, 1);
}

// No dialog opens in these (the turns would fail a run without a turn).
TEST_F(ChartPairTest, OtherChartsOpenNothing) {
    struct Case {
        const char* symbol;
        bool pair;
        int32_t copies;  // whether the router was asked
    };
    const Case cases[] = {
        {"AAPL", false, 0},      // a stock chart
        {"#GONE-XYZ", true, 1},  // a pair the router no longer has
    };
    DialogTurns turns;
    for (const Case& c : cases) {
        pairs.copies = 0;
        OpenChart(c.symbol, c.pair);
        chart->SendMessage(ui::kWmCommand, chart_ids::kCalculatePair);
        EXPECT_EQ(pairs.copies, c.copies) << c.symbol;
    }
}

}  // namespace
}  // namespace chart_test
