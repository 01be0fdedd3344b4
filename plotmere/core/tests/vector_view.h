#pragma once

#include <vector>

#include "plotmere/core/series/series_view.h"

// A series view over a fixed list of values, for tests.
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
