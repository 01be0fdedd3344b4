#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plotmere/core/series/series.h"

namespace math_test {

inline constexpr double M = kNoValue;

// A source computed elsewhere: its values are read through the virtual call,
// not from a buffer, and it can show fewer bars than it holds, with the last
// one replaced by a passing tick.
class GrowingView : public CSeriesView {
public:
    explicit GrowingView(std::vector<double> values)
        : values_(std::move(values)), count_(static_cast<int32_t>(values_.size())) {}

    int32_t GetCount() const override { return count_; }
    double GetValue(int32_t i) const override {
        if (i < 0 || i >= count_) return kNoValue;
        return i == tickBar_ ? tickValue_ : values_[i];
    }

    void ShowBars(int32_t count) { count_ = count; }
    void SetTick(int32_t bar, double v) {
        tickBar_ = bar;
        tickValue_ = v;
    }
    void ClearTick() { tickBar_ = -1; }
    const std::vector<double>& Values() const { return values_; }

private:
    std::vector<double> values_;
    int32_t count_;
    int32_t tickBar_ = -1;
    double tickValue_ = 0.0;
};

// A stored series holding values, with exactly their number of slots.
inline std::unique_ptr<CSeries> Stored(const std::vector<double>& values) {
    auto s = std::make_unique<CSeries>("in");
    const auto n = static_cast<int32_t>(values.size());
    s->Reserve(n, 0);
    std::memcpy(s->GetBuffer(), values.data(), values.size() * sizeof(double));
    s->SetCount(n);
    return s;
}

// An empty output with capacity slots, all missing.
inline std::unique_ptr<CSeries> Output(int32_t capacity) {
    auto s = std::make_unique<CSeries>("out");
    s->Reserve(capacity, 0);
    s->ClearTail();
    return s;
}

inline std::vector<double> Slots(const CSeries& s) {
    return std::vector<double>(s.GetBuffer(), s.GetBuffer() + s.GetCapacity());
}

// Every slot of out is want's value to within tolerance, missing where want
// has the marker.
inline void ExpectSlotsNear(const CSeries& out, const std::vector<double>& want,
                            double tolerance = 1e-12) {
    const auto got = Slots(out);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        if (IsNoValue(want[i]))
            EXPECT_TRUE(IsNoValue(got[i])) << "bar " << i << " holds " << got[i];
        else
            EXPECT_NEAR(got[i], want[i], tolerance) << "bar " << i;
    }
}

inline bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The same count and the same bits in every slot.
inline void ExpectSameSlots(const CSeries& got, const CSeries& want, const std::string& what) {
    ASSERT_EQ(got.GetCount(), want.GetCount()) << what;
    for (int32_t bar = 0; bar < got.GetCapacity(); ++bar)
        ASSERT_TRUE(SameBits(got.GetBuffer()[bar], want.GetBuffer()[bar]))
            << what << " bar " << bar << ": " << got.GetBuffer()[bar] << " against "
            << want.GetBuffer()[bar];
}

// A random walk around 100 with single missing values, a run of them and,
// sometimes, a missing start.
inline std::vector<double> RandomSeriesWithGaps(std::mt19937& rng, int32_t n) {
    std::uniform_real_distribution<double> step(-1.5, 1.5);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> v(n);
    double x = 100.0;
    for (auto& value : v) {
        x += step(rng);
        value = unit(rng) < 0.12 ? kNoValue : x;
    }
    const auto gapAt = static_cast<int32_t>(unit(rng) * (n - 12));
    for (int32_t i = gapAt; i < gapAt + 9; ++i) v[i] = kNoValue;
    if (unit(rng) < 0.5)
        for (int32_t i = 0; i < 4; ++i) v[i] = kNoValue;
    return v;
}

}  // namespace math_test
