// A tick through a chain of studies: the chart's last bar changes and the root
// study recalculates, telling its dependent, which tells its own, twenty deep.
// Incremental recalculation makes a tick cost the same whatever the series'
// length; measured at 1 000 and 1 000 000 bars, in time per study per tick,
// beside a bare loop that moves the last value down twenty plain arrays.
//
// A tick on an interval study: its interval series' last bar and the chart's
// change, and the study recalculates on each, mapping only the chart bars of
// the interval bar it recomputed; measured at 1 000 and 1 000 000 chart bars,
// which must cost the same.
//
// A chart of the common studies (Relative Strength among them, against a
// second series of the same bars): a tick on it costs the same at 1 000 and
// 1 000 000 bars, and calculating them all from bar 0 over 1 000 000 bars
// costs little more than their series functions called alone on the same
// prices.
//
// A tick on the DMA oscillator, whose signal filters look back a few bars:
// the same at 1 000 and 1 000 000 bars.
//
// A tick on QPAS, computed from its last computed bar: the same at 1 000 and
// 1 000 000 bars.
//
// A tick on QNS OB/OS, its directional sums carried between calculations:
// the same at 1 000 and 1 000 000 bars.
//
// A tick on QBB's first index: the same at 1 000 and 1 000 000 bars.
//
// The seasonality computation on 4 200 daily bars (sixteen years): with the
// automatic choice of years beside one build of fifteen years.
//
// A tick on the shadow box, which rebuilds only the boxes that reach the
// last bar: the same at 1 000 and 1 000 000 bars.
// A tick on QVS, on the chart's bars and on an interval of its own: its
// divergences are carried from one calculation to the next, so a tick costs
// the same at 1 000 and 1 000 000 bars.
// A tick on QCL: "Two" is rescaled from the MACD's range kept bar by bar and
// both divergence sets are carried from one calculation to the next, so a
// tick costs the same at 1 000 and 1 000 000 bars.
//
// A tick on Auto Support/Resistance Lines (over RSI by thresholds, over the
// close by pivots and by thresholds): the walk takes again what its steps
// decided before the changed bar and goes on from there, so a tick costs the
// same at 1 000 and 1 000 000 bars.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "plotmere/core/cache/series_cache.h"
#include "plotmere/core/math/adaptive_average.h"
#include "plotmere/core/math/aroon.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/macd.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/parabolic_sar.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/price_channels.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/math/season_data.h"
#include "plotmere/core/math/trend_direction.h"
#include "plotmere/core/math/volume_oscillators.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/series/true_range_view.h"
#include "plotmere/core/subscriptions/series_subscriber.h"
#include "plotmere/core/tests/season_bars.h"
#include "plotmere/core/tests/test_series_router.h"
#include "plotmere/core/tests/vector_view.h"
#include "plotmere/studies/averages/study_adaptive_ma.h"
#include "plotmere/studies/averages/study_hull_ma.h"
#include "plotmere/studies/averages/study_ma.h"
#include "plotmere/studies/bands/study_bollinger.h"
#include "plotmere/studies/bands/study_envelope.h"
#include "plotmere/studies/base/interval_study.h"
#include "plotmere/studies/channels/study_donchian.h"
#include "plotmere/studies/channels/study_lrc.h"
#include "plotmere/studies/comparison/study_qbb.h"
#include "plotmere/studies/comparison/study_rel_strength.h"
#include "plotmere/studies/confirmation/study_qcl.h"
#include "plotmere/studies/confirmation/study_qsb.h"
#include "plotmere/studies/crossover/study_qpas.h"
#include "plotmere/studies/directional/study_adx.h"
#include "plotmere/studies/directional/study_aroon.h"
#include "plotmere/studies/directional/study_atr.h"
#include "plotmere/studies/momentum/study_dma_osc.h"
#include "plotmere/studies/momentum/study_macd.h"
#include "plotmere/studies/momentum/study_roc.h"
#include "plotmere/studies/momentum/study_trix.h"
#include "plotmere/studies/momentum/study_tsi.h"
#include "plotmere/studies/oscillators/study_cci.h"
#include "plotmere/studies/oscillators/study_qns.h"
#include "plotmere/studies/oscillators/study_rsi.h"
#include "plotmere/studies/oscillators/study_stochastic.h"
#include "plotmere/studies/oscillators/study_williams_r.h"
#include "plotmere/studies/overlays/study_asrl.h"
#include "plotmere/studies/overlays/study_psar.h"
#include "plotmere/studies/quenlor/study_qtd.h"
#include "plotmere/studies/quenlor/study_qvs.h"
#include "plotmere/studies/sources/script_price_source.h"
#include "plotmere/studies/testing/fake_chart.h"
#include "plotmere/studies/testing/test_studies.h"
#include "plotmere/studies/volume/study_obv.h"

namespace {

using namespace study_kit;

constexpr int32_t kChain = 20;

void PerStudy(benchmark::State& state) {
    state.counters["per_study"] = benchmark::Counter(
        kChain, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ChainTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    // Minute bars: a million daily bars would run past the last time value.
    FakeChart chart(router, 1);
    CStudy* input = &chart.Root();
    for (int32_t i = 0; i < kChain; ++i) input = &chart.Add<PassThroughStudy>(0, input);
    chart.Load(MakeSyntheticBars(bars, 1, 1), bars);
    CDataSeries& series = *chart.Series();
    double* close = series.GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = series.GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    const CSeries& end = *input->GetOutput(0);
    int64_t n = 0;
    for (auto _ : state) {
        close[last] = 100.0 + 0.01 * static_cast<double>(++n & 7);
        chart.Root().OnSeriesUpdated(mainSeries);
        benchmark::DoNotOptimize(end.GetValue(last));
    }
    if (end.GetValue(last) != close[last]) state.SkipWithError("the tick did not reach the end");
    PerStudy(state);
}
BENCHMARK(BM_ChainTick)->Arg(1000)->Arg(1000000);

// The same movement of one value through twenty arrays, each with the 64
// spare slots a study's output clears on every calculation.
void BM_BareChainTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    std::vector<std::vector<double>> chain(kChain + 1, std::vector<double>(bars + 64, 0.0));
    const auto last = static_cast<size_t>(bars - 1);
    int64_t n = 0;
    for (auto _ : state) {
        chain[0][last] = 100.0 + 0.01 * static_cast<double>(++n & 7);
        for (int32_t k = 1; k <= kChain; ++k) {
            std::vector<double>& out = chain[static_cast<size_t>(k)];
            for (size_t i = last + 1; i < out.size(); ++i) out[i] = 0.0;
            out[last] = chain[static_cast<size_t>(k) - 1][last];
        }
        benchmark::DoNotOptimize(chain[kChain][last]);
    }
    PerStudy(state);
}
BENCHMARK(BM_BareChainTick)->Arg(1000)->Arg(1000000);

// 32-bit time values end in 2038, so a million daily bars can't be dated:
// minute bars stand in for the days and 30-minute bars for the weeks. At both
// lengths the last 30-minute bar holds ten minute bars.
constexpr int32_t kStudyInterval = 30;

CDataSeries* IntervalSeries(TestSeriesRouter& router, const FakeChart& chart) {
    for (size_t i = 0; i < router.cache.GetCount(); ++i) {
        CDataSeries* series = router.cache.GetAt(i)->GetSeries();
        if (series->GetSymbol() == chart.Data().symbol && series->GetInterval() == kStudyInterval)
            return series;
    }
    return nullptr;
}

// Ticks the last bar of the study's interval series and then the chart's,
// the study recalculating on each; `out` must show the tick on the chart's
// bars of the last interval bar.
void TickIntervalAndChart(benchmark::State& state, TestSeriesRouter& router, FakeChart& chart,
                          CIntervalStudy& study, const CSeries& out) {
    CDataSeries* interval = IntervalSeries(router, chart);
    if (!interval || study.GetScriptSources().empty()) {
        state.SkipWithError("the study has no interval series");
        return;
    }
    const int32_t sourceId =
        static_cast<const CScriptPriceSource&>(*study.GetScriptSources()[0]).GetSubscriptionId();
    double* close = chart.Series()->GetArray(CDataSeries::kClose)->GetBuffer();
    double* intervalClose = interval->GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = chart.Series()->GetBarCount() - 1;
    const int32_t intervalLast = interval->GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    int64_t n = 0;
    for (auto _ : state) {
        const double value = 100.0 + 0.01 * static_cast<double>(++n & 7);
        intervalClose[intervalLast] = value;
        study.OnSeriesUpdated(sourceId);
        close[last] = value;
        chart.Root().OnSeriesUpdated(mainSeries);
        benchmark::DoNotOptimize(out.GetValue(last));
    }
    if (IsNoValue(out.GetValue(last - 9))) state.SkipWithError("the tick was not mapped");
}

void BM_IntervalTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    chart.ServeOtherIntervals();
    auto& study = chart.Add<IntervalAverageStudy>(0, &chart.Root(), 5, kStudyInterval);
    chart.Load(MakeSyntheticBars(bars, 1, 1), bars);
    TickIntervalAndChart(state, router, chart, study, *study.GetOutput(0));
}
BENCHMARK(BM_IntervalTick)->Arg(1000)->Arg(1000000);

// The second series Relative Strength compares with, once delivered.
const CDataSeries* g_comparison = nullptr;

// The common studies of a chart, each on the price study with its default
// parameters and beside the series function it computes with. Each family
// adds its studies here.
struct CommonStudy {
    std::function<void(FakeChart&)> add;
    // The study's math alone: the price study's outputs into series of its
    // own, as many as the study writes (kMathOutputs at most).
    std::function<void(const CStudyBars& price, std::span<CSeries> out)> math;
};

constexpr size_t kMathOutputs = 5;

template <class T>
T& AddOnClose(FakeChart& chart) {
    return chart.Add<T>(0, &chart.Root());
}

const CSeries& PriceOutput(const CStudyBars& price, int32_t output) {
    return *price.GetOutput(output);
}

const std::vector<CommonStudy>& CommonStudies() {
    using P = CStudyBars;
    static const std::vector<CommonStudy> studies{
        {[](FakeChart& c) { AddOnClose<CStudyMA>(c).type = CStudyMA::kSimple; },
         [](const P& p, std::span<CSeries> out) {
             CalcMASeriesByType(PriceOutput(p, P::kClose), out[0], 0, 10, 0, CStudyMA::kSimple);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyMA>(c).type = CStudyMA::kExponential; },
         [](const P& p, std::span<CSeries> out) {
             CalcMASeriesByType(PriceOutput(p, P::kClose), out[0], 0, 10, 0,
                                CStudyMA::kExponential);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyAdaptiveMA>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcAMASeries(PriceOutput(p, P::kClose), out[0], 0, 9, 2, 30);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyHullMA>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcHMASeries(PriceOutput(p, P::kClose), out[0], out[1], 0, 20);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyRSI>(c); },
         [](const P& p, std::span<CSeries> out) {
             double gain = kNoValue;
             double loss = 0.0;
             CalcRSISeries(PriceOutput(p, P::kClose), out[0], 0, 14, gain, loss);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyStochastic>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcStochasticSeries(PriceOutput(p, P::kHigh), PriceOutput(p, P::kLow),
                                  PriceOutput(p, P::kClose), out[0], out[1], out[2], 0, 14, 1, 3);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyWilliamsR>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcWilliamsRSeries(PriceOutput(p, P::kHigh), PriceOutput(p, P::kLow),
                                 PriceOutput(p, P::kClose), out[0], 0, 14, true);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyCCI>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcCCISeries(PriceOutput(p, P::kAverage), out[0], out[1], 0, 20);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyMACD>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcMACDSeries(PriceOutput(p, P::kClose), out[0], &out[1], &out[2], out[3], out[4], 0,
                            12, 26, 9);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyROC>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcROCSeries(PriceOutput(p, P::kClose), out[0], 0, 18);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyBollinger>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcBollingerSeries(PriceOutput(p, P::kClose), out[0], out[1], out[2], 0, 20, 2.0);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyEnvelope>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcEnvelopeSeries(PriceOutput(p, P::kClose), out[0], out[1], out[2], 0, 20, 0,
                                CStudyMA::kSimple, 10.0, 10.0);
         }},
        {[](FakeChart& c) { c.Add<CStudyDonchian>(0, &c.Root()); },
         [](const P& p, std::span<CSeries> out) {
             CalcDonchianSeries(PriceOutput(p, P::kHigh), PriceOutput(p, P::kLow), out[0], out[1],
                                out[2], 0, 20, 0);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyLRC>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcLinRegChannelSeries(PriceOutput(p, P::kClose), out[0], out[1], out[2], 0, 14, 2.0,
                                     -2.0);
         }},
        {[](FakeChart& c) { c.Add<CStudyPSAR>(0, &c.Root()); },
         [](const P& p, std::span<CSeries> out) {
             PSARState state;
             CalcPSARSeries(PriceOutput(p, P::kHigh), PriceOutput(p, P::kLow), out[0], 0, 0.02, 0.2,
                            0.02, state);
         }},
        {[](FakeChart& c) { c.Add<CStudyADX>(0, &c.Root()); },
         [](const P& p, std::span<CSeries> out) {
             double tr = kNoValue, plus = 0.0, minus = 0.0;
             CalcADXSeries(PriceOutput(p, P::kHigh), PriceOutput(p, P::kLow),
                           PriceOutput(p, P::kClose), out[0], out[1], out[2], 0, 14, 14, tr, plus,
                           minus);
         }},
        {[](FakeChart& c) { c.Add<CStudyATR>(0, &c.Root()); },
         [](const P& p, std::span<CSeries> out) {
             const CTrueRangeView trueRange(&PriceOutput(p, P::kHigh), &PriceOutput(p, P::kLow),
                                            &PriceOutput(p, P::kClose));
             CalcMASeriesByType(trueRange, out[0], 0, 14, 0, CStudyMA::kSimple);
         }},
        {[](FakeChart& c) { c.Add<CStudyAroon>(0, &c.Root()); },
         [](const P& p, std::span<CSeries> out) {
             CalcAroonSeries(PriceOutput(p, P::kHigh), PriceOutput(p, P::kLow), out[0], out[1], 0,
                             25);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyTRIX>(c); },
         [](const P& p, std::span<CSeries> out) {
             double state[4] = {};
             CalcTRIXSeries(PriceOutput(p, P::kClose), out[0], out[1], out[2], 0, 9, 3, false,
                            state);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyTSI>(c); },
         [](const P& p, std::span<CSeries> out) {
             double state[4] = {};
             CalcTSISeries(PriceOutput(p, P::kClose), out[0], out[1], out[2], out[3], 0, 25, 13, 5,
                           0x00FF00, -0x00FFFF, 0x800000, -0x0000FF, 0.0, state);
         }},
        {[](FakeChart& c) { c.Add<CStudyQTD>(0, &c.Root()); },
         [](const P& p, std::span<CSeries> out) {
             double state[6] = {};
             CalcQTDSeries(PriceOutput(p, P::kHigh), PriceOutput(p, P::kLow), out[0], out[1], 0, 25,
                           13, 5, 0x00FF00, 0x0000FF, -0x0000FF, -0x00FF00, 0.3, state);
         }},
        {[](FakeChart& c) { AddOnClose<CStudyOBV>(c); },
         [](const P& p, std::span<CSeries> out) {
             CalcOBVSeries(PriceOutput(p, P::kVolume), PriceOutput(p, P::kClose), out[0], 0, false);
         }},
        {[](FakeChart& c) { c.Add<CStudyRelStrength>(0, nullptr); },
         [](const P& p, std::span<CSeries> out) {
             // No series function: the ratio by date, as the study takes it.
             const CDataSeries& own = *p.GetRootSeries();
             const CSeries& close = PriceOutput(p, P::kClose);
             double* values = out[0].GetBuffer();
             for (int32_t i = 0; i < close.GetCount(); ++i) {
                 double other = kNoValue;
                 const bool found = g_comparison->GetValueAtDate(P::kClose, own.GetDate(i), other);
                 values[i] = found && other != 0 ? close.GetValue(i) / other * 100 : kNoValue;
             }
         }},
    };
    return studies;
}

// A chart of minute bars with every common study on it; Relative Strength
// against a second series of the same minutes.
struct CommonChart {
    explicit CommonChart(int32_t bars) : chart(router, 1) {
        for (const CommonStudy& study : CommonStudies()) study.add(chart);
        chart.Load(MakeSyntheticBars(bars, 3, 1), bars);
        for (CStudy* study : chart.Studies()) {
            auto* rs = dynamic_cast<CStudyRelStrength*>(study);
            if (!rs) continue;
            CDataSeries* comparison =
                chart.Data().subscriber.GetPendingSeries(rs->GetSubscriptionId());
            if (comparison) chart.Deliver(*comparison, MakeSyntheticBars(bars, 4, 1), bars);
            g_comparison = comparison;
        }
    }
    // The studies of their own series (no input), which the chart's
    // notices reach directly.
    std::vector<CStudy*> Roots() const {
        std::vector<CStudy*> roots;
        for (CStudy* study : chart.Studies())
            if (study != &chart.Root() && !study->GetInputStudy()) roots.push_back(study);
        return roots;
    }
    // Every study computed something at the last bar.
    bool Computed() const {
        const int32_t last = chart.Series()->GetBarCount() - 1;
        for (const CStudy* study : chart.Studies()) {
            if (study != &chart.Root() && study->GetOutput(0)->GetCount() <= last) return false;
        }
        return true;
    }

    TestSeriesRouter router;
    FakeChart chart;
};

void PerCommonStudy(benchmark::State& state) {
    state.counters["per_study"] = benchmark::Counter(
        static_cast<double>(CommonStudies().size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CommonStudiesTick(benchmark::State& state) {
    CommonChart common(static_cast<int32_t>(state.range(0)));
    FakeChart& chart = common.chart;
    double* close = chart.Series()->GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = chart.Series()->GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    const std::vector<CStudy*> roots = common.Roots();
    int64_t n = 0;
    for (auto _ : state) {
        close[last] = 100.0 + 0.01 * static_cast<double>(++n & 7);
        chart.Root().OnSeriesUpdated(mainSeries);
        for (CStudy* study : roots) study->OnSeriesUpdated(mainSeries);
    }
    if (!common.Computed()) state.SkipWithError("a study computed nothing");
    PerCommonStudy(state);
}
BENCHMARK(BM_CommonStudiesTick)->Arg(1000)->Arg(1000000);

// Every study from bar 0, as after a change of its properties.
void BM_CommonStudiesFull(benchmark::State& state) {
    CommonChart common(static_cast<int32_t>(state.range(0)));
    CStudy& root = common.chart.Root();
    const std::vector<CStudy*> roots = common.Roots();
    for (auto _ : state) {
        root.ResetDependents();
        root.NotifyDependents();
        for (CStudy* study : roots) {
            study->ResetCalculation();
            study->Calculate();
        }
    }
    if (!common.Computed()) state.SkipWithError("a study computed nothing");
    PerCommonStudy(state);
}
BENCHMARK(BM_CommonStudiesFull)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same series functions over the same prices into outputs of their own.
void BM_CommonStudiesMath(benchmark::State& state) {
    CommonChart common(static_cast<int32_t>(state.range(0)));
    const CStudyBars& price = common.chart.Root();
    const int32_t count = price.GetOutput(CStudyBars::kClose)->GetCount();
    const size_t kinds = CommonStudies().size();
    std::vector<CSeries> outputs(kinds * kMathOutputs);
    for (CSeries& output : outputs) output.Reserve(count, 64);
    for (auto _ : state) {
        for (size_t i = 0; i < kinds; ++i)
            CommonStudies()[i].math(price,
                                    std::span(outputs).subspan(i * kMathOutputs, kMathOutputs));
        benchmark::DoNotOptimize(outputs.back().GetValue(count - 1));
    }
    PerCommonStudy(state);
}
BENCHMARK(BM_CommonStudiesMath)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Ticks the last close of a chart loaded with `bars` intraday bars, the
// close moving around 100 by `step` in eight steps (above, between and below
// the averages in turn), or with aroundOwnClose around the bar's own close
// (so a study's range over the whole series stays where it is), and reads
// `watched` at the last bar.
void TickLastClose(benchmark::State& state, FakeChart& chart, int32_t bars, const CSeries& watched,
                   double step, const char* emptyError, bool aroundOwnClose = false) {
    chart.Load(MakeSyntheticBars(bars, 5, 1), bars);
    CDataSeries& series = *chart.Series();
    double* close = series.GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = series.GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    const double around = aroundOwnClose && !IsNoValue(close[last]) ? close[last] : 100.0;
    int64_t n = 0;
    for (auto _ : state) {
        close[last] = around + step * static_cast<double>((++n & 7) - 4);
        chart.Root().OnSeriesUpdated(mainSeries);
        benchmark::DoNotOptimize(watched.GetValue(last));
    }
    if (watched.GetCount() != bars) state.SkipWithError(emptyError);
}

// A tick on the DMA oscillator with filters: its signals read the bars
// before the last, but only as far back as the filters reach, so a tick
// costs the same at 1 000 and 1 000 000 bars.
void BM_DMAOscTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    auto& dma = chart.Add<CStudyDMAOsc>(chart.AddPane(), &chart.Root());
    dma.buyFilter = 5;
    dma.sellFilter = 5;
    TickLastClose(state, chart, bars, *dma.GetOutput(1), 4.0, "the oscillator computed nothing");
}
BENCHMARK(BM_DMAOscTick)->Arg(1000)->Arg(1000000);

// A tick on QPAS: its shadows, their averages, the oscillator and its
// signal are recomputed from the last computed bar, not over every bar, so a
// tick costs the same at 1 000 and 1 000 000 bars.
void BM_QPASTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    auto& qpas = chart.Add<CStudyQPAS>(chart.AddPane(), &chart.Root());
    TickLastClose(state, chart, bars, *qpas.GetOutput(5), 1.0, "QPAS computed nothing");
}
BENCHMARK(BM_QPASTick)->Arg(1000)->Arg(1000000);

// A tick on QNS OB/OS: the directional movement resumes from its carried
// sums and the three stochastics from the last computed bar, so a tick
// costs the same at 1 000 and 1 000 000 bars.
void BM_QNSTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    auto& qns = chart.Add<CStudyQNS>(chart.AddPane(), &chart.Root());
    qns.mode = CStudyQNS::kOverboughtOversold;
    TickLastClose(state, chart, bars, *qns.GetOutput(CStudyQNS::kQNS), 1.0, "QNS computed nothing");
}
BENCHMARK(BM_QNSTick)->Arg(1000)->Arg(1000000);

// A tick on the first index of QBB: its close is taken onto the chart bars
// from the one its last bar meets and the lines recomputed from there, so a
// tick costs the same at 1 000 and 1 000 000 bars.
void BM_QBBTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    auto& qbb = chart.Add<CStudyQBB>(chart.AddPane(), nullptr);
    chart.Load(MakeSyntheticBars(bars, 5, 1), bars);
    CSeriesSubscriber& subscriber = chart.Data().subscriber;
    for (const int32_t symbol : {0, 1}) {
        CDataSeries* index = subscriber.GetPendingSeries(qbb.GetSubscriptionId(symbol));
        if (index) chart.Deliver(*index, MakeSyntheticBars(bars, 6 + symbol, 1), bars);
    }
    CDataSeries* first = subscriber.GetSeries(qbb.GetSubscriptionId(0));
    if (!first) {
        state.SkipWithError("the first index never came");
        return;
    }
    double* close = first->GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = first->GetBarCount() - 1;
    const CSeries& watched = *qbb.GetOutput(CStudyQBB::kQBB);
    int64_t n = 0;
    for (auto _ : state) {
        close[last] = 100.0 + static_cast<double>((++n & 7) - 4);
        qbb.OnSeriesUpdated(qbb.GetSubscriptionId(0));
        benchmark::DoNotOptimize(watched.GetValue(bars - 1));
    }
    if (watched.GetCount() != bars) state.SkipWithError("QBB computed nothing");
}
BENCHMARK(BM_QBBTick)->Arg(1000)->Arg(1000000);

// 4 200 weekdays from 2010 on, the history the seasonality study asks for.
const season_test::DailyCloses& SeasonHistory() {
    static const season_test::DailyCloses bars = [] {
        season_test::DailyCloses all = season_test::MakeSeasonalCloses(2010, 1, 4, 6000, 3);
        all.times.resize(4200);
        all.closes.resize(4200);
        return all;
    }();
    return bars;
}

void BM_SeasonCompute(benchmark::State& state) {
    const season_test::DailyCloses& bars = SeasonHistory();
    const VectorView closes(bars.closes);
    SeasonSettings settings;
    settings.automaticYears = state.range(0) != 0;
    for (auto _ : state) {
        CSeasonData data;
        if (!data.Compute(bars.times, closes, settings)) state.SkipWithError("no seasonality");
        benchmark::DoNotOptimize(data.cycleR);
    }
}
BENCHMARK(BM_SeasonCompute)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A tick on QVS: its divergences are carried from the last calculation and
// only the latest pivots paired again, so a tick costs the same at 1 000 and
// 1 000 000 bars; also on 30-minute bars of a minute chart, where only the
// chart bars of the interval bars that changed are mapped again.
void BM_QVSTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    auto& qvs = chart.Add<CStudyQVS>(chart.AddPane(), &chart.Root());
    TickLastClose(state, chart, bars, *qvs.GetOutput(0), 0.01, "QVS computed nothing");
}
BENCHMARK(BM_QVSTick)->Arg(1000)->Arg(1000000);

void BM_QVSIntervalTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    chart.ServeOtherIntervals();
    auto& qvs = chart.Add<CStudyQVS>(chart.AddPane(), &chart.Root());
    qvs.interval = kStudyInterval;
    chart.Load(MakeSyntheticBars(bars, 5, 1), bars);
    TickIntervalAndChart(state, router, chart, qvs, *qvs.GetOutput(0));
}
BENCHMARK(BM_QVSIntervalTick)->Arg(1000)->Arg(1000000);

// A tick on QCL: the MACD's range up to each bar is kept, so a tick that
// leaves the range where it was (one around the bar's own close) rescales
// only the last bar, and its two divergence sets pair again only the latest
// pivots.
void BM_QCLTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    auto& qcl = chart.Add<CStudyQCL>(chart.AddPane(), &chart.Root());
    TickLastClose(state, chart, bars, *qcl.GetOutput(1), 0.01, "QCL computed nothing", true);
}
BENCHMARK(BM_QCLTick)->Arg(1000)->Arg(1000000);

// A tick on the shadow box keeping the last of each overlapping run: the
// last bar's range swings wide and narrow, so its boxes come and go.
void BM_ShadowBoxTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    auto& qsb = chart.Add<CStudyQSB>(0, &chart.Root());
    qsb.filterOverlaps = 1;
    qsb.keepLast = 1;
    chart.Load(MakeCompleteBars(bars, 6, 1), bars);
    CDataSeries& series = *chart.Series();
    double* high = series.GetArray(CDataSeries::kHigh)->GetBuffer();
    double* low = series.GetArray(CDataSeries::kLow)->GetBuffer();
    const int32_t last = series.GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    int64_t n = 0;
    for (auto _ : state) {
        const double swing = 8.0 * static_cast<double>(++n & 3);
        high[last] = 100.0 + swing;
        low[last] = 100.0 - swing;
        chart.Root().OnSeriesUpdated(mainSeries);
        benchmark::DoNotOptimize(qsb.Boxes().Boxes().size());
    }
    if (qsb.Boxes().Boxes().empty()) state.SkipWithError("no boxes");
}
BENCHMARK(BM_ShadowBoxTick)->Arg(1000)->Arg(1000000);

// The ASRL layouts measured: pivots over the close, thresholds over RSI, and
// thresholds over the close as the menu makes it (prices never inside the
// default band, so its one scan reads on across the whole series).
enum AsrlLayout : int64_t { kPivotsOverClose, kThresholdsOverRsi, kThresholdsOverClose };

void BM_ASRLTick(benchmark::State& state) {
    const auto bars = static_cast<int32_t>(state.range(0));
    const auto layout = static_cast<AsrlLayout>(state.range(1));
    TestSeriesRouter router;
    FakeChart chart(router, 1);
    CStudy* input = &chart.Root();
    if (layout == kThresholdsOverRsi) {
        auto& rsi = chart.Add<CStudyRSI>(chart.AddPane(), &chart.Root());
        rsi.length = 5;
        input = &rsi;
    }
    auto& asrl = chart.Add<CStudyASRL>(layout == kThresholdsOverRsi ? 1 : 0, input);
    asrl.method = layout == kPivotsOverClose ? CStudyASRL::kPivots : CStudyASRL::kThresholds;
    chart.Load(MakeSyntheticBars(bars, 9, 1), bars);
    CDataSeries& series = *chart.Series();
    double* close = series.GetArray(CDataSeries::kClose)->GetBuffer();
    const int32_t last = series.GetBarCount() - 1;
    const int32_t mainSeries = chart.Data().subscriptionId;
    int64_t n = 0;
    for (auto _ : state) {
        close[last] = 100.0 + 2.0 * static_cast<double>((++n & 7) - 4);
        chart.Root().OnSeriesUpdated(mainSeries);
        benchmark::DoNotOptimize(asrl.Segments().size());
    }
    if (layout != kThresholdsOverClose && asrl.Segments().size() < 10)
        state.SkipWithError("the walk found no segments");
}
BENCHMARK(BM_ASRLTick)->ArgsProduct({{1000, 1000000},
                                     {kPivotsOverClose, kThresholdsOverRsi, kThresholdsOverClose}});

}  // namespace

BENCHMARK_MAIN();
