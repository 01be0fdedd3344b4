// Reference values from pandas (see data/make_math3_golden.py) for TRIX
// without logarithms, the true strength index, the directional trend index
// and the money-flow ratios, over series with gaps.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "plotmere/core/math/chained_smoothing.h"
#include "plotmere/core/math/volume_flow.h"
#include "plotmere/core/tests/math_test_support.h"

namespace {

using namespace math_test;

class Math3GoldenTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto path = std::filesystem::path(__FILE__).parent_path() / "data/math3_golden.csv";
        std::ifstream file(path);
        ASSERT_TRUE(file) << path;
        std::string line;
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string name, n, bar, value;
            std::getline(fields, name, ',');
            std::getline(fields, n, ',');
            std::getline(fields, bar, ',');
            std::getline(fields, value);
            tables_[name][std::stoi(bar)] = value == "nan" ? kNoValue : std::stod(value);
        }
    }

    void SetUp() override {
        close_ = Input("close");
        ASSERT_GT(close_->GetCount(), 0);
    }

    static std::unique_ptr<CSeries> Input(const std::string& name) {
        std::vector<double> v;
        for (const auto& [bar, value] : tables_[name]) v.push_back(value);
        return Stored(v);
    }

    std::unique_ptr<CSeries> Out() const { return Output(close_->GetCount()); }

    // Every bar with a reference value has it, to 1e-9 relative, and every
    // other bar has none.
    static void Expect(const std::string& name, const CSeries& out) {
        const auto it = tables_.find(name);
        ASSERT_NE(it, tables_.end()) << name;
        for (int32_t bar = 0; bar < out.GetCount(); ++bar) {
            const double got = out.GetValue(bar);
            const auto want = it->second.find(bar);
            if (want == it->second.end()) {
                EXPECT_TRUE(IsNoValue(got)) << name << " bar " << bar << ": " << got;
                continue;
            }
            ASSERT_FALSE(IsNoValue(got)) << name << " bar " << bar;
            EXPECT_NEAR(got, want->second, 1e-9 * std::max(1.0, std::fabs(want->second)))
                << name << " bar " << bar;
        }
    }

    static inline std::map<std::string, std::map<int32_t, double>> tables_;
    std::unique_ptr<CSeries> close_;
};

TEST_F(Math3GoldenTest, Trix) {
    auto trix = Out(), signal = Out(), difference = Out();
    double state[4] = {};
    CalcTRIXSeries(*close_, *trix, *signal, *difference, 0, 9, 3, false, state);
    Expect("trix", *trix);
    Expect("trix_signal", *signal);
    Expect("trix_difference", *difference);
}

TEST_F(Math3GoldenTest, TrueStrengthIndex) {
    auto tsi = Out(), signal = Out(), histogram = Out();
    double state[4] = {};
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
    CalcQMFSeries(*Input("high"), *Input("low"), *Input("mid_close"), *Input("volume"), *positive,
                  *negative, *positiveRatio, *negativeRatio, 0, 14);
    Expect("qmf_positive", *positiveRatio);
    Expect("qmf_negative", *negativeRatio);
}

}  // namespace
