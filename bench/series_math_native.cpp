// Each series function over a million bars beside the native technical-analysis
// C library's nearest function over the same bars and beside a bare loop of its
// own recurrence over plain arrays, all in one run (time per run, per bar in
// the counter). The library sees the bars with the missing ones filled by the
// close before: it has no missing values, and the work per bar is the same.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/series_math_bare.h"
#include "bench/series_math_support.h"
#include "plotmere/core/math/aroon.h"
#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/commodity_channel.h"
#include "plotmere/core/math/directional_movement.h"
#include "plotmere/core/math/macd.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/price_bands.h"
#include "plotmere/core/math/range_oscillators.h"
#include "plotmere/core/math/rate_of_change.h"
#include "plotmere/core/math/regression.h"
#include "plotmere/core/math/relative_strength.h"
#include "plotmere/core/math/volume_oscillators.h"
#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/series/true_range_view.h"

#ifdef PM_HAVE_NATIVE_TA
#include "ta_libc.h"
#endif

namespace {

using namespace series_math_bench;
namespace bare = series_math_bare;
using bare::Values;

// Sized for MACD, the entry that writes the most arrays: slots 0 to 4 of both `out` and `plain`. A
// new entry that needs a sixth array must raise this first, because the slots are indexed without
// a check.
constexpr int kOutputs = 5;

// High, low, close and volume of a random walk with 2% of its bars missing.
struct Bars {
    Values high, low, close, volume;

    // The generator is shared by all four arrays, so the order of the calls fixes the data. A
    // present bar takes five draws (step, missing test, high, low, volume) and a missing one only
    // the first two. Reordering or adding a draw changes every bar after it and makes timings hard
    // to compare with earlier runs.
    explicit Bars(int32_t count) : high(count), low(count), close(count), volume(count) {
        RandomWalk walk;
        for (int32_t i = 0; i < count; ++i) {
            const double x = walk.Next();
            // The exact comparison works because Next() returns the kNoValue constant itself. The
            // one flag covers the whole bar, so the four arrays have their gaps at the same
            // indexes, and a present bar keeps low <= close <= high.
            const bool missing = x == kNoValue;
            close[i] = x;
            high[i] = missing ? kNoValue : x + walk.Unit();
            low[i] = missing ? kNoValue : x - walk.Unit();
            volume[i] = missing ? kNoValue : 1000.0 + 4000.0 * walk.Unit();
        }
    }

    // Every missing bar takes the bar before it (the first present bar for
    // the leading ones).
    Bars Filled() const {
        Bars f = *this;
        for (Values* v : {&f.high, &f.low, &f.close, &f.volume}) {
            // Each array starts again from this value, and gaps ahead of its first present value
            // are filled with it.
            double last = 100.0;
            // A present value is stored in `last` and written back unchanged, while a missing one
            // takes `last`. For example 101, missing, missing, 103 becomes 101, 101, 101, 103.
            for (double& x : *v) x = x == kNoValue ? last : (last = x);
        }
        return f;
    }
};

// Holds the same bars in three forms: `bars` with gaps for the bare loops, `filled` for the native
// calls, and the CSeries copies for our functions. All entries share the output slots, so a run
// overwrites what the one before it left, and no entry may rely on a slot's earlier contents.
struct Fixture {
    Fixture() : bars(kMillion), filled(bars.Filled()) {
        close = Stored(bars.close);
        high = Stored(bars.high);
        low = Stored(bars.low);
        volume = Stored(bars.volume);
        for (auto& o : out) o = Output(kMillion);
        // The native calls get raw pointers into these arrays and cannot grow them, so each must
        // already hold one value for every bar of the requested range.
        for (auto& p : plain) p.assign(kMillion, kNoValue);
    }

    Bars bars;
    // Must stay declared after `bars`: members are initialized in declaration order, and this one
    // is computed from `bars`.
    Bars filled;
    std::unique_ptr<CSeries> close, high, low, volume;
    std::unique_ptr<CSeries> out[kOutputs];
    Values plain[kOutputs];
    // Carried sums for the functions that need them: RSI passes the first two, ADX the first three
    // and TRIX the whole array. Nothing resets them between runs, and each of these calls starts
    // at bar 0.
    double state[4] = {};
};

// Built on the first call, which Time() makes before its timing loop, so creating the million bars
// is not measured and happens once for all benchmarks.
Fixture& Data() {
    static Fixture fixture;
    return fixture;
}

using Run = void (*)(Fixture&);

// One row of the table. The runs are plain function pointers, so the lambdas in kFunctions cannot
// capture anything and must reach all their data through the Fixture argument.
struct Function {
    const char* name;
    Run ours;
    Run bare;
    Run native;  // null without the library
};

#ifdef PM_HAVE_NATIVE_TA
// The argument is pasted into a lambda body, so table entries depend on the local names declared
// here; renaming one breaks the entries that use it. An entry uses only some of them, and the void
// casts keep the rest from raising warnings. The library packs its results from index 0 and
// reports in `begin` which bar the first belongs to, so o0[0] is not bar 0 when there is a
// warm-up.
#define NATIVE(...) [](Fixture& f) { \
    int begin = 0, written = 0; \
    const double *h = f.filled.high.data(), *l = f.filled.low.data(); \
    const double *c = f.filled.close.data(), *v = f.filled.volume.data(); \
    double *o0 = f.plain[0].data(), *o1 = f.plain[1].data(), *o2 = f.plain[2].data(); \
    (void)h, (void)l, (void)c, (void)v, (void)o0, (void)o1, (void)o2; \
    benchmark::DoNotOptimize(__VA_ARGS__); \
}
#else
// The argument is dropped before compilation, so the table builds without the library's header,
// and main() sees a null pointer.
#define NATIVE(...) nullptr
#endif

// The studies' default lengths; the library's nearest function where the
// conventions differ (see bench/baselines.txt).
const Function kFunctions[] = {
    {"SMA", [](Fixture& f) { CalcSMASeries(*f.close, *f.out[0], 0, 20, 0); },
     [](Fixture& f) { bare::Sma(f.bars.close, 20, f.plain[0]); },
     NATIVE(TA_SMA(0, kMillion - 1, c, 20, &begin, &written, o0))},
    {"EMA", [](Fixture& f) { CalcEMASeries(*f.close, *f.out[0], 0, 20, 0); },
     [](Fixture& f) { bare::Ema(f.bars.close, 20, f.plain[0]); },
     NATIVE(TA_EMA(0, kMillion - 1, c, 20, &begin, &written, o0))},
    {"WMA", [](Fixture& f) { CalcWMASeries(*f.close, *f.out[0], 0, 20, 0); },
     [](Fixture& f) { bare::Wma(f.bars.close, 20, f.plain[0]); },
     NATIVE(TA_WMA(0, kMillion - 1, c, 20, &begin, &written, o0))},
    {"RSI", [](Fixture& f) { CalcRSISeries(*f.close, *f.out[0], 0, 14, f.state[0], f.state[1]); },
     [](Fixture& f) { bare::Rsi(f.bars.close, 14, f.plain[0]); },
     NATIVE(TA_RSI(0, kMillion - 1, c, 14, &begin, &written, o0))},
    {"Bollinger",
     [](Fixture& f) { CalcBollingerSeries(*f.close, *f.out[0], *f.out[1], *f.out[2], 0, 20, 2.0); },
     [](Fixture& f) {
         bare::Bollinger(f.bars.close, 20, 2.0, f.plain[0], f.plain[1], f.plain[2]);
     },
     NATIVE(TA_BBANDS(0, kMillion - 1, c, 20, 2.0, 2.0, TA_MAType_SMA, &begin, &written, o0, o1,
                      o2))},
    {"StdDev",
     [](Fixture& f) { CalcStdDevSeries(*f.close, *f.out[0], 0, 20); },
     [](Fixture& f) { bare::StdDev(f.bars.close, 20, f.plain[0]); },
     NATIVE(TA_STDDEV(0, kMillion - 1, c, 20, 1.0, &begin, &written, o0))},
    {"MACD",
     [](Fixture& f) {
         CalcMACDSeries(*f.close, *f.out[0], f.out[1].get(), f.out[2].get(), *f.out[3], *f.out[4],
                        0, 12, 26, 9);
     },
     [](Fixture& f) {
         bare::Macd(f.bars.close, 12, 26, 9, f.plain[3], f.plain[4], f.plain[0], f.plain[1],
                    f.plain[2]);
     },
     NATIVE(TA_MACD(0, kMillion - 1, c, 12, 26, 9, &begin, &written, o0, o1, o2))},
    {"Stochastic",
     [](Fixture& f) {
         // Three arrays are written here and in the bare loop, but the native call fills only two.
         CalcStochasticSeries(*f.high, *f.low, *f.close, *f.out[0], *f.out[1], *f.out[2], 0, 14, 3,
                              3);
     },
     [](Fixture& f) {
         bare::Stochastic(f.bars.high, f.bars.low, f.bars.close, 14, 3, 3, f.plain[0], f.plain[1],
                          f.plain[2]);
     },
     NATIVE(TA_STOCH(0, kMillion - 1, h, l, c, 14, 3, TA_MAType_SMA, 3, TA_MAType_SMA, &begin,
                     &written, o0, o1))},
    {"WilliamsR",
     [](Fixture& f) { CalcWilliamsRSeries(*f.high, *f.low, *f.close, *f.out[0], 0, 14, false); },
     [](Fixture& f) { bare::WilliamsR(f.bars.high, f.bars.low, f.bars.close, 14, f.plain[0]); },
     NATIVE(TA_WILLR(0, kMillion - 1, h, l, c, 14, &begin, &written, o0))},
    {"CCI", [](Fixture& f) { CalcCCISeries(*f.close, *f.out[0], *f.out[1], 0, 20); },
     [](Fixture& f) { bare::Cci(f.bars.close, 20, f.plain[0], f.plain[1]); },
     NATIVE(TA_CCI(0, kMillion - 1, h, l, c, 20, &begin, &written, o0))},
    {"ATR",
     [](Fixture& f) {
         // The view is constructed inside the timed run, so its cost counts towards ATR. It feeds
         // the average directly, with no true range series in the fixture.
         const CTrueRangeView trueRange(f.high.get(), f.low.get(), f.close.get());
         CalcMASeriesByType(trueRange, *f.out[0], 0, 14, 0, 0);
     },
     [](Fixture& f) {
         bare::Atr(f.bars.high, f.bars.low, f.bars.close, 14, f.plain[1], f.plain[0]);
     },
     NATIVE(TA_ATR(0, kMillion - 1, h, l, c, 14, &begin, &written, o0))},
    {"ADX",
     [](Fixture& f) {
         // Writes three lines, while the native call returns the ADX line alone, so the two
         // timings do not cover equal output.
         CalcADXSeries(*f.high, *f.low, *f.close, *f.out[0], *f.out[1], *f.out[2], 0, 14, 14,
                       f.state[0], f.state[1], f.state[2]);
     },
     [](Fixture& f) {
         bare::Adx(f.bars.high, f.bars.low, f.bars.close, 14, 14, f.plain[0], f.plain[1],
                   f.plain[2]);
     },
     NATIVE(TA_ADX(0, kMillion - 1, h, l, c, 14, &begin, &written, o0))},
    {"Aroon", [](Fixture& f) { CalcAroonSeries(*f.high, *f.low, *f.out[0], *f.out[1], 0, 14); },
     [](Fixture& f) { bare::Aroon(f.bars.high, f.bars.low, 14, f.plain[0], f.plain[1]); },
     NATIVE(TA_AROON(0, kMillion - 1, h, l, 14, &begin, &written, o0, o1))},
    {"Momentum", [](Fixture& f) { CalcMomentumSeries(*f.close, *f.out[0], 0, 10); },
     [](Fixture& f) { bare::Momentum(f.bars.close, 10, f.plain[0]); },
     NATIVE(TA_MOM(0, kMillion - 1, c, 10, &begin, &written, o0))},
    {"ROC", [](Fixture& f) { CalcROCSeries(*f.close, *f.out[0], 0, 10); },
     [](Fixture& f) { bare::Roc(f.bars.close, 10, f.plain[0]); },
     NATIVE(TA_ROC(0, kMillion - 1, c, 10, &begin, &written, o0))},
    {"OBV", [](Fixture& f) { CalcOBVSeries(*f.volume, *f.close, *f.out[0], 0, false); },
     [](Fixture& f) { bare::Obv(f.bars.volume, f.bars.close, f.plain[0]); },
     NATIVE(TA_OBV(0, kMillion - 1, c, v, &begin, &written, o0))},
    {"TRIX",
     [](Fixture& f) {
         // The second length, 3, has no counterpart in the native call, which takes only the 9 and
         // writes one array.
         CalcTRIXSeries(*f.close, *f.out[0], *f.out[1], *f.out[2], 0, 9, 3, false, f.state);
     },
     [](Fixture& f) { bare::Trix(f.bars.close, 9, 3, f.plain[0], f.plain[1], f.plain[2]); },
     NATIVE(TA_TRIX(0, kMillion - 1, c, 9, &begin, &written, o0))},
    {"LinearRegression",
     [](Fixture& f) { CalcLinearRegressionSeries(*f.close, *f.out[0], 0, 20); },
     [](Fixture& f) { bare::LinearRegression(f.bars.close, 20, f.plain[0]); },
     NATIVE(TA_LINEARREG(0, kMillion - 1, c, 20, &begin, &written, o0))},
};

void Time(benchmark::State& state, Run run) {
    Fixture& f = Data();
    for (auto _ : state) {
        run(f);
        // The bare results are never read, so this makes the compiler treat the written memory as
        // observed and keep the stores.
        benchmark::ClobberMemory();
    }
    // Divides the time of one run by the bars: a 2 ms run shows as 2 ns per bar.
    PerBar(state, kMillion);
}

void Register(const std::string& name, Run run) {
    // `run` is captured by value because the lambda is called later, from
    // RunSpecifiedBenchmarks(), after this function has returned.
    benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State& s) { Time(s, run); })
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef PM_HAVE_NATIVE_TA
    // Has to come before any native entry runs.
    TA_Initialize();
#else
    // Goes to stderr so that results written to stdout stay parseable.
    std::fputs("native TA library not built (no npm): its benchmarks are skipped\n", stderr);
#endif
    // Registering the variants of a function together puts them next to each other in the report,
    // and the suffix lets a name filter such as "/bare" pick one variant across all functions.
    for (const Function& f : kFunctions) {
        Register(std::string(f.name) + "/ours", f.ours);
        Register(std::string(f.name) + "/bare", f.bare);
        if (f.native) Register(std::string(f.name) + "/native", f.native);
    }
    // Removes the flags it recognizes from argv, so the check after it sees only the leftovers and
    // ends with 1 before anything is timed.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
