// Reference values from pandas and numpy (see data/make_math_golden.py) for
// the functions that follow a textbook definition.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "plotmere/core/math/hull_average.h"
#include "plotmere/core/math/moving_averages.h"
#include "plotmere/core/math/regression.h"
#include "plotmere/core/math/triple_average.h"
#include "plotmere/core/math/window_functions.h"
#include "plotmere/core/tests/math_golden_support.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using namespace math_golden;

// Checks averages, window values and regression fits against reference tables that are read once
// into a map shared by the whole suite. Each test builds its input series from the same tables and
// then compares in one of two ways. A filled series must match at the bars that have a reference
// and be missing at its other bars, while values fetched bar by bar are checked only where a
// reference exists. Both allow a difference of 1e-9.
class GoldenTest : public testing::Test {
protected:
    static void SetUpTestSuite() { Load("math_golden.csv", tables_); }

    static std::vector<double> Input(const std::string& name) {
        return math_golden::Values(tables_[name]);
    }

    // A missing name fails the test but doesn't stop it: the lookup then adds an empty table under
    // that name, so the caller still gets a valid reference.
    static const Golden& Table(const std::string& name) {
        EXPECT_TRUE(tables_.count(name)) << name;
        return tables_[name];
    }

    // Every bar with a reference value has that value and every other bar
    // none.
    static void ExpectSeries(const std::string& name, const CSeries& out) {
        const Golden& g = Table(name);
        for (int32_t i = 0; i < out.GetCount(); ++i) {
            const auto it = g.values.find(i);
            if (it == g.values.end()) {
                EXPECT_TRUE(IsNoValue(out.GetValue(i))) << name << " bar " << i;
            } else {
                EXPECT_NEAR(out.GetValue(i), it->second, 1e-9) << name << " bar " << i;
            }
        }
    }

    template <class F>
    static void ExpectAtEveryBar(const std::string& name, F f) {
        for (const auto& [bar, want] : Table(name).values)
            EXPECT_NEAR(f(bar), want, 1e-9) << name << " bar " << bar;
    }

    static inline Tables tables_;
};

TEST_F(GoldenTest, Averages) {
    auto a = Stored(Input("a"));
    const int32_t bars = a->GetCount();
    auto out = Output(bars);
    CalcSMASeries(*a, *out, 0, Table("sma").n, 0);
    ExpectSeries("sma", *out);

    // Each average gets a fresh output, so no slot can still hold a value of the one before.
    out = Output(bars);
    CalcEMASeries(*a, *out, 0, Table("ema").n, 0);
    ExpectSeries("ema", *out);

    out = Output(bars);
    CalcWMASeries(*a, *out, 0, Table("wma").n, 0);
    ExpectSeries("wma", *out);

    out = Output(bars);
    auto scratch = Output(bars);
    CalcHMASeries(*a, *out, *scratch, 0, Table("hma").n);
    ExpectSeries("hma", *out);

    out = Output(bars);
    double state[3];
    CalcTEMASeries(*a, *out, 0, Table("tema").n, state);
    ExpectSeries("tema", *out);
}

TEST_F(GoldenTest, WindowValues) {
    auto a = Stored(Input("a"));
    ExpectAtEveryBar("stddev", [&](int32_t bar) { return SampleStdDev(*a, bar, 10); });
    auto deviations = Output(static_cast<int32_t>(Input("a").size()));
    CalcStdDevSeries(*a, *deviations, 0, 10);
    ExpectAtEveryBar("stddev", [&](int32_t bar) { return deviations->GetValue(bar); });
    ExpectAtEveryBar("sum", [&](int32_t bar) { return CalcSum(*a, bar, 10); });
    ExpectAtEveryBar("highest", [&](int32_t bar) { return CalcHighest(*a, bar, 10); });
    ExpectAtEveryBar("lowest", [&](int32_t bar) { return CalcLowest(*a, bar, 10); });
    // The function takes no bar and gives one number for the two series, so every bar in the table
    // is held to that same number.
    ExpectAtEveryBar("correlation",
                     [&](int32_t) { return CalcCorrelation(*a, *Stored(Input("b"))); });
}

TEST_F(GoldenTest, LinearRegressionOverWindowsWithoutGaps) {
    auto a = Stored(Input("a"));
    // Only the line is asked for here and only the error in the next check; the pointer for the
    // result not wanted is null.
    ExpectAtEveryBar("line_end", [&](int32_t bar) {
        double line = 0;
        CalcLinearRegression(*a, bar, 20, &line, nullptr);
        return line;
    });
    ExpectAtEveryBar("std_err", [&](int32_t bar) {
        double err = 0;
        CalcLinearRegression(*a, bar, 20, nullptr, &err);
        return err;
    });
}

}  // namespace
