#include <gtest/gtest.h>

#include <vector>

#include "plotmere/core/series/series_view.h"

namespace {

class VectorView : public CSeriesView {
public:
    explicit VectorView(std::vector<double> v) : values_(std::move(v)) {}
    int32_t GetCount() const override { return static_cast<int32_t>(values_.size()); }
    double GetValue(int32_t i) const override {
        return i >= 0 && i < GetCount() ? values_[i] : kNoValue;
    }

private:
    std::vector<double> values_;
};

TEST(SeriesView, LastValidWalksDownToThePreviousPresentValue) {
    const VectorView v({kNoValue, kNoValue, 3.0, kNoValue, kNoValue});
    EXPECT_EQ(v.GetLastValid(0), kNoValue);  // all-missing prefix
    EXPECT_EQ(v.GetLastValid(1), kNoValue);
    EXPECT_EQ(v.GetLastValid(2), 3.0);
    EXPECT_EQ(v.GetLastValid(4), 3.0);
    EXPECT_EQ(v.GetLastValid(-1), kNoValue);
    EXPECT_EQ(v.GetLastValid(5), kNoValue);
}

}  // namespace
