// Reference values from pandas (see data/make_math3_golden.py) for TRIX
// without logarithms, the true strength index, the directional trend index
// and the money-flow ratios, over series with gaps.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/tests/math_golden_support.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;
using namespace math_golden;

class Math3GoldenTest : public testing::Test {
protected:
    // gtest runs this once before the suite's first test, so the tests share one loaded set of
    // tables.
    static void SetUpTestSuite() { Load("math3_golden.csv", tables_); }

    void SetUp() override {
        close_ = Input("close");
        // A fatal failure in SetUp keeps the test body from running, so an empty close column
        // cannot pass as a comparison over no bars.
        ASSERT_GT(close_->GetCount(), 0);
    }

    static std::unique_ptr<CSeries> Input(const std::string& name) {
        return Stored(math_golden::Values(tables_[name]));
    }

    // Needs close_ from SetUp, which fixes the length of every output.
    std::unique_ptr<CSeries> Out() const { return Output(close_->GetCount()); }

    static void Expect(const std::string& name, const CSeries& out) {
        const auto it = tables_.find(name);
        // Returns before the end iterator is dereferenced, but only from Expect: the calling test
        // goes on to its next output.
        ASSERT_NE(it, tables_.end()) << name;
        ExpectEveryBar(name, it->second, out);
    }

    static inline Tables tables_;
    std::unique_ptr<CSeries> close_;
};

TEST_F(Math3GoldenTest, Trix) {
    auto trix = Out(), signal = Out(), difference = Out();
    // The run starts at bar 0 with a zeroed state; the directional trend index below needs six
    // slots instead of four.
    double state[4] = {};
    CalcTRIXSeries(*close_, *trix, *signal, *difference, 0, 9, 3, false, state);
    Expect("trix", *trix);
    Expect("trix_signal", *signal);
    Expect("trix_difference", *difference);
}

TEST_F(Math3GoldenTest, TrueStrengthIndex) {
    auto tsi = Out(), signal = Out(), histogram = Out();
    double state[4] = {};
    // The lengths have to stay those behind the reference columns.
    CalcTSIBasicSeries(*close_, *tsi, *signal, *histogram, 0, 25, 13, 5, state);
    Expect("tsi", *tsi);
    Expect("tsi_signal", *signal);
    Expect("tsi_histogram", *histogram);
}

TEST_F(Math3GoldenTest, DirectionalTrendIndex) {
    auto dti = Out();
    double state[6] = {};
    CalcDTISeries(*Input("high"), *Input("low"), *dti, 0, 14, 10, 5, state);
    Expect("dti", *dti);
}

TEST_F(Math3GoldenTest, MoneyFlowRatios) {
    auto positive = Out(), negative = Out(), positiveRatio = Out(), negativeRatio = Out();
    // The closes come from mid_close; close_ only sizes the outputs here.
    CalcQMFSeries(*Input("high"), *Input("low"), *Input("mid_close"), *Input("volume"), *positive,
                  *negative, *positiveRatio, *negativeRatio, 0, 14);
    // Only the two ratios are compared; the raw flows are computed because the function needs
    // somewhere to write them.
    Expect("qmf_positive", *positiveRatio);
    Expect("qmf_negative", *negativeRatio);
}

}  // namespace
