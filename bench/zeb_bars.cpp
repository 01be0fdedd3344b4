// Reading a bar series the way a chart's columns read it, one ZEBBSGetRecord call per value,
// beside a plain loop over an array of the same closes, and the bar store read directly. Then the
// writer: a day of one-minute trades applied to a series, every third opening a bar.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "zeb/adapter/zeb_adapter.h"
#include "zeb/bars/bar_series.h"
#include "zeb/bars/bar_trades.h"
#include "zeb/zeb.h"

namespace {

constexpr std::int32_t kBars = 5000;

zeb::Bar BarAt(std::int32_t i) {
    zeb::Bar bar;
    bar.time = 1765411200 + 60 * i;
    const double close = 100 + (i % 97) * 0.25;
    bar.values = {close - 0.5, close + 1, close - 1, close, 1000.0 + i};
    return bar;
}

// A series of kBars bars listed under a handle of the process's adapter, as ZEBBSCreate lists
// one (no connection needed to read it).
struct ListedSeries {
    ListedSeries() {
        series = std::make_shared<zeb::CZebBarSeries>("ACME", 1, zeb::SessionWindow{0, 86400},
                                                      kBars, nullptr, 0);
        for (std::int32_t i = 0; i < kBars; ++i) series->Bars().Append(BarAt(i));
        handle = zeb::TheAdapter().BarSeriesHandles().Add(series);
        series->SetId(handle);
    }
    ~ListedSeries() { zeb::TheAdapter().BarSeriesHandles().Remove(handle); }

    std::shared_ptr<zeb::CZebBarSeries> series;
    std::uint32_t handle = 0;
};

void BM_RawRead(benchmark::State& state) {
    std::vector<double> closes;
    for (std::int32_t i = 0; i < kBars; ++i) closes.push_back(BarAt(i).close());
    for (auto _ : state) {
        double sum = 0;
        for (std::int32_t i = 0; i < kBars; ++i) {
            benchmark::DoNotOptimize(closes.data());
            sum += closes[static_cast<std::size_t>(i)];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_RawRead);

void BM_StoreRead(benchmark::State& state) {
    const ListedSeries listed;
    const zeb::BarStore& bars = listed.series->Bars();
    for (auto _ : state) {
        double sum = 0;
        for (std::int32_t i = 0; i < kBars; ++i) sum += bars.Value(i, ZEB_BS_CLOSE);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_StoreRead);

void BM_ExportRead(benchmark::State& state) {
    const ListedSeries listed;
    for (auto _ : state) {
        double sum = 0;
        for (std::int32_t i = 0; i < kBars; ++i) {
            double value = 0;
            ZEBBSGetRecord(listed.handle, i, ZEB_BS_CLOSE, &value);
            sum += value;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBars);
}
BENCHMARK(BM_ExportRead);

void BM_TradesOfADay(benchmark::State& state) {
    const zeb::BarCalendar calendar{1, zeb::SessionWindow{0, 86400}};
    for (auto _ : state) {
        zeb::BarStore bars;
        bars.Append(BarAt(0));
        for (std::int32_t i = 1; i < 3 * 1440; ++i) {
            zeb::Trade trade;
            trade.time = BarAt(0).time + 20 * i;
            trade.price = 100 + (i % 13) * 0.125;
            trade.size = 100;
            benchmark::DoNotOptimize(zeb::ApplyTrade(bars, calendar, trade));
        }
    }
    state.SetItemsProcessed(state.iterations() * 3 * 1440);
}
BENCHMARK(BM_TradesOfADay);

}  // namespace

BENCHMARK_MAIN();
