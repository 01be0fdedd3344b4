// A tick through a data column's row: the last bar of the row's series changes and the column
// recomputes the row (RecalcOnBar), for a QTD, a QNS, a DMA channel and a QVS row over 1 000 and
// 10 000 bars. Each computation resumes at the last bar, so a tick costs the same however long
// the history.
#include <benchmark/benchmark.h>

#include <memory>

#include "plotmere/core/series/data_series.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/synthetic_bars.h"
#include "plotmere/windows/quotes/column_factory.h"
#include "plotmere/windows/quotes/data_column.h"
#include "plotmere/windows/quotes/quote_item.h"

namespace {

constexpr platform::ui::WindowHandle kOwner = 1;

void Tick(benchmark::State& state, int32_t kind) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    router.useFeed = false;
    const std::unique_ptr<CQuoteColumn> column = CreateQuoteColumn(kind, kOwner);
    CQuoteItem row(kOwner);
    row.SetSymbol("BENCH");
    column->AddRow(row);
    CDataSeries* series = static_cast<const CDataColumn&>(*column).FindRow(row)->series;
    const study_kit::SyntheticBars walk = study_kit::MakeCompleteBars(bars, 17);
    study_kit::AppendBars(*series, walk, 0, bars);
    series->SetLoaded(true);
    column->OnSeriesLoaded(row, series);
    const int32_t last = bars - 1;
    const auto k = static_cast<size_t>(last);
    int64_t step = 0;
    for (auto _ : state) {
        const double close = walk.close[k] + 0.01 * static_cast<double>(++step % 50);
        series->UpdateBar(last, close, close, walk.low[k],
                          walk.volume[k] + static_cast<double>(step));
        benchmark::DoNotOptimize(column->RecalcOnBar(row));
    }
    column->RemoveAllRows();
}

void BM_TickQTD(benchmark::State& state) {
    Tick(state, 11);
}
void BM_TickQNS(benchmark::State& state) {
    Tick(state, 15);
}
void BM_TickDMA(benchmark::State& state) {
    Tick(state, 13);
}
void BM_TickQVS(benchmark::State& state) {
    Tick(state, 16);
}

BENCHMARK(BM_TickQTD)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TickQNS)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TickDMA)->Arg(1000)->Arg(10000);
BENCHMARK(BM_TickQVS)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
