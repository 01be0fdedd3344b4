// A script column's row data: the row symbol's daily prices and the sources
// scripts build on them, series notices, and the runner's life with its row.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "plotmere/core/cache/series_cache_entry.h"
#include "plotmere/core/series/bar_interval.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/no_value.h"
#include "plotmere/scripting/tests/script_column_support.h"
#include "plotmere/windows/quotes/quote_item.h"

using namespace column_kit;

namespace {

using ScriptColumnData = ScriptColumnTest;

// Closes 10 .. 19 on ten daily bars.
constexpr int32_t kBars = 10;

TEST_F(ScriptColumnData, IndicatorsAndWindowFunctionsReadTheRowsDailyPricesAtTheirLastBar) {
    struct Case {
        const char* expression;
        double expected;
    };
    // The closes are 10 to 19, so offset 0 is 19. Sum with offset 1 and length 3 takes 18 + 17 +
    // 16 = 51, and Min with offset 2 and length 2 takes the smaller of 17 and 16. The deviation of
    // 17, 18 and 19 is 1 because the squares sum to 2 and are divided by n - 1 = 2; dividing by n
    // would give about 0.816.
    const Case cases[] = {
        {"MA(3, 0).Value", 18.0},                 // 17, 18, 19
        {"Sum(Data(\"*\", \"D\"), 1, 3)", 51.0},  // 16, 17, 18
        {"Max(Data(\"*\", \"*\").GetField(\"High\"), 0, 4)", 19.5},
        {"Min(Data(\"\", \"D\"), 2, 2)", 16.0},
        {"CalcStdDev(Data(\"*\", \"D\"), 0, 3)", 1.0},
        {"Data(\"*\", \"D\").GetValue(0)", 19.0},
    };
    int32_t next = 0;
    for (const Case& c : cases) {
        // A symbol of its own, whose series nothing served yet.
        const std::string symbol = "S" + std::to_string(++next);
        Quote(symbol, 19.0, 18.0);
        CScriptColumn& column = AddScriptColumn(std::string("Sub Calculate()\n    SetValue(") +
                                                c.expression + ")\nEnd Sub\n");
        SetRow(0, symbol);
        // The quote alone must not produce a value: the runner has none until Serve delivers the
        // daily bars.
        EXPECT_TRUE(IsNoValue(Runner(column, 0).GetValue())) << "waits for the daily series";
        Serve(symbol, kIntervalDaily, kBars);
        EXPECT_NEAR(Runner(column, 0).GetValue(), c.expected, 1e-9) << c.expression;
        // "*", "" and "D" all name the row's own daily prices.
        EXPECT_EQ(Runner(column, 0).GetSourceCount(), c.expected == 18.0 ? 2 : 1) << c.expression;
        // Each case adds its own column and reuses row 0, so the column is removed before the next
        // symbol goes into that row.
        sheet->DeleteColumn(sheet->GetColumnCount() - 1);
    }
}

TEST_F(ScriptColumnData, OtherSymbolsAndIntervalsGetTheirOwnSourcesOnce) {
    CScriptColumn& column = AddScriptColumn(
        "Sub Calculate()\n    SetValue(Data(\"IDX\", \"W\").Value - Data(\"*\", \"*\").Value)\n"
        "End Sub\n");
    Quote("AAA", 19.0, 18.0);
    SetRow(0, "AAA");
    // Both sources are already counted before any series is served, so the script's first run has
    // asked for them although no data was there.
    EXPECT_EQ(Runner(column, 0).GetSourceCount(), 2);
    Serve("AAA", kIntervalDaily, kBars);
    Serve("IDX", kIntervalWeekly, 5, 100.0);
    // Five weekly bars starting at 100 end at 104, and the row's own ten daily bars end at 19, so
    // the two sources must not be mixed up to reach 85.
    EXPECT_EQ(Runner(column, 0).GetValue(), 104.0 - 19.0);
    // A trade makes the script run and call Data twice more; the count staying at 2 shows that the
    // existing sources are found again.
    Trade("AAA", 19.5);
    EXPECT_EQ(Runner(column, 0).GetSourceCount(), 2) << "asked again on every run";
}

TEST_F(ScriptColumnData, ANewBarOfTheRowsSeriesRunsCalculateAgain) {
    CScriptColumn& column =
        AddScriptColumn("Sub Calculate()\n    SetValue(Data(\"*\", \"D\").Value)\nEnd Sub\n");
    Quote("AAA", 19.0, 18.0);
    SetRow(0, "AAA");
    Serve("AAA", kIntervalDaily, kBars);
    EXPECT_EQ(Runner(column, 0).GetValue(), 19.0);
    {
        // The cache lock covers the lookup and the change to the series, and the inner block ends
        // it before Pump handles the notice.
        std::lock_guard guard(router.cache.GetLock());
        CSeriesCacheEntry* entry = router.cache.Find("AAA", kIntervalDaily, 0, 0, false);
        ASSERT_NE(entry, nullptr);
        CDataSeries& series = *entry->GetSeries();
        series.Lock();
        // Room for one more bar is reserved before AppendBar, within the series' own lock.
        series.Reserve(series.GetBarCount() + 1);
        const double values[5] = {25.0, 25.5, 24.5, 25.0, 100.0};
        series.AppendBar(2024, 2, 1, 0, 0, values, 5);
        series.Unlock();
        entry->NotifyNewBar();
    }
    Pump();
    EXPECT_EQ(Runner(column, 0).GetValue(), 25.0);
    EXPECT_TRUE(Row(0).IsFlashing(sheet->GetColumnCount() - 1));
}

TEST_F(ScriptColumnData, ARemovedRowsRunnerLeavesTheListAndGivesUpItsSeries) {
    CScriptColumn& column =
        AddScriptColumn("Sub Calculate()\n    SetValue(Data(\"*\", \"D\").Value)\nEnd Sub\n");
    Quote("AAA", 19.0, 18.0);
    SetRow(0, "AAA");
    SetRow(1, "AAA");
    Serve("AAA", kIntervalDaily, kBars);
    const int32_t runners = column.GetRunnerCount();
    CSeriesCacheEntry* entry = router.cache.Find("AAA", kIntervalDaily, 0, 0, false);
    ASSERT_NE(entry, nullptr);
    const CDataSeries* series = entry->GetSeries();
    // Two rows show the same symbol, yet the cache counts one client, so the entry has to survive
    // until the last of the rows lets go.
    EXPECT_EQ(entry->GetClientCount(), 1) << "the sheet, once for each row";

    sheet->DeleteRow(0);
    EXPECT_EQ(column.GetRunnerCount(), runners - 1);
    EXPECT_EQ(entry->GetClientCount(), 1) << "the other row still holds it";
    // After the deletion the second row has moved up to index 0, and its runner must still be
    // found under that row.
    EXPECT_NE(column.FindRunner(Row(0)), nullptr);
    EXPECT_EQ(Runner(column, 0).GetValue(), 19.0);
    sheet->ClearRow(0);
    // Clearing the last row may free the entry, so the old entry pointer is not used again. The
    // series pointer serves purely as a search key, and both outcomes pass: no entry left, or one
    // without clients.
    const CSeriesCacheEntry* left = router.cache.FindBySeries(series);
    EXPECT_TRUE(left == nullptr || left->GetClientCount() == 0);
    column.RemoveAllRows();
    EXPECT_EQ(column.GetRunnerCount(), 0);
}

TEST_F(ScriptColumnData, RecalcOnBarNeverRunsAScriptOffTheInterfaceThread) {
    CScriptColumn& column = AddScriptColumn(
        "Dim n As Integer\nSub Calculate()\n    n = n + 1\n    SetValue(n)\nEnd Sub\n");
    SetRow(0, "AAA");
    Quote("AAA", 19.0, 18.0);
    Pump();
    // The script counts its own runs in n, so the cell's value is the number of Calculate runs.
    // Exactly one is required here, as the checks below build on it.
    ASSERT_EQ(Runner(column, 0).GetValue(), 1.0);
    // Starting at -1 sets a real return value of 0 apart from a call that did not happen, and the
    // join makes it sound to read the result on this thread.
    int result = -1;
    std::thread feed([&] { result = column.RecalcOnBar(Row(0)); });
    feed.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Runner(column, 0).GetValue(), 1.0);
    EXPECT_EQ(column.RecalcOnBar(Row(0)), 1) << "on the interface thread it runs Calculate";
    EXPECT_EQ(Runner(column, 0).GetValue(), 2.0);
}

}  // namespace
