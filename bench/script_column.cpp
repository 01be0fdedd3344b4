// A quote sheet's script columns: 100 rows under 5 script columns.
//
// The first run of every row (each runner opens its engine instance, adds
// and compiles the text, runs Initialize and Calculate) beside the same with
// empty scripts, which is the engine's share alone; and one pass of a quote
// update through every row (Calculate once in each runner, as the posted
// notice does) beside empty scripts, in time per row.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "plotmere/scripting/column/script_column.h"
#include "plotmere/windows/quotes/quote_item.h"
#include "zeb/fake/fake_adapter.h"

namespace {

constexpr int32_t kRows = 100;

constexpr std::array<const char*, 5> kScripts = {
    "Sub Calculate()\n    SetDecimal(2)\n"
    "    SetValue(Quote(\"*\").GetValue(11) - Quote(\"*\").GetValue(21))\nEnd Sub\n",
    "Sub Calculate()\n    Dim q As Object\n    Set q = Quote(\"*\")\n"
    "    SetValue(q.GetValue(8) - q.GetValue(9))\nEnd Sub\n",
    "Sub Calculate()\n    Dim q As Object\n    Set q = Quote(\"*\")\n    SetDecimal(102)\n"
    "    If q.GetValue(21) <> 0 Then SetValue((q.GetValue(11) / q.GetValue(21) - 1) * 100)\n"
    "End Sub\n",
    "Sub Calculate()\n    If Quote(\"*\").GetValue(11) > Quote(\"*\").GetValue(21) Then\n"
    "        SetText(\"Up\")\n        SetCellColor(32768)\n    Else\n"
    "        SetText(\"Down\")\n        SetCellColor(255)\n    End If\nEnd Sub\n",
    "Dim n As Long\nSub Initialize()\n    n = 0\nEnd Sub\n"
    "Sub Calculate()\n    n = n + 1\n    SetValue(n + Quote(\"*\").GetValue(13) / 1000)\nEnd Sub\n",
};

constexpr const char* kEmptyScript = "Sub Calculate()\nEnd Sub\n";

// The rows' symbols with complete quotes, and the columns.
class Sheet {
public:
    explicit Sheet(bool empty) {
        zebfake::Reset();
        for (int32_t i = 0; i < kRows; ++i) {
            const std::string symbol = "B" + std::to_string(i);
            zebfake::CompleteQuote(
                symbol,
                {symbol,
                 {{11, 20.0 + i}, {8, 21.0 + i}, {9, 19.0 + i}, {13, 1000.0 * i}, {21, 19.5 + i}},
                 {}});
            auto row = std::make_unique<CQuoteItem>(platform::ui::kNoWindow);
            row->SetSymbol(symbol);
            row->SetQuote(feed::Quote::Create(symbol, nullptr, 0));
            rows.push_back(std::move(row));
        }
        for (const char* text : kScripts)
            columns.push_back(std::make_unique<CScriptColumn>(platform::ui::kNoWindow,
                                                              empty ? kEmptyScript : text));
    }
    ~Sheet() {
        columns.clear();
        rows.clear();
        zebfake::Reset();
    }

    // Every row joins every column, running at once.
    void AddRows() {
        for (auto& column : columns) {
            column->RemoveAllRows();
            for (auto& row : rows) column->AddRow(*row);
        }
    }
    void UpdatePass() {
        for (auto& row : rows) {
            for (auto& column : columns) benchmark::DoNotOptimize(column->Recalc(*row));
        }
    }
    bool AllShow() const {
        std::string text;
        for (auto& column : columns) {
            for (auto& row : rows) {
                if (column->GetText(*row, text) == 0 || text == "Err") return false;
            }
        }
        return true;
    }

    std::vector<std::unique_ptr<CQuoteItem>> rows;
    std::vector<std::unique_ptr<CScriptColumn>> columns;
};

void FirstRuns(benchmark::State& state, bool empty) {
    Sheet sheet(empty);
    for (auto _ : state) sheet.AddRows();
    if (!empty && !sheet.AllShow()) state.SkipWithError("a row shows nothing");
}

void BM_FirstRuns(benchmark::State& state) {
    FirstRuns(state, false);
}
BENCHMARK(BM_FirstRuns)->Unit(benchmark::kMillisecond);

void BM_FirstRunsEmpty(benchmark::State& state) {
    FirstRuns(state, true);
}
BENCHMARK(BM_FirstRunsEmpty)->Unit(benchmark::kMillisecond);

void UpdatePass(benchmark::State& state, bool empty) {
    Sheet sheet(empty);
    sheet.AddRows();
    for (auto _ : state) sheet.UpdatePass();
    // Time per row of a pass.
    state.counters["per_row"] = benchmark::Counter(
        kRows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    if (!empty && !sheet.AllShow()) state.SkipWithError("a row shows nothing");
}

void BM_UpdatePass(benchmark::State& state) {
    UpdatePass(state, false);
}
BENCHMARK(BM_UpdatePass)->Unit(benchmark::kMicrosecond);

void BM_UpdatePassEmpty(benchmark::State& state) {
    UpdatePass(state, true);
}
BENCHMARK(BM_UpdatePassEmpty)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
