#pragma once

#include <algorithm>

#include "plotmere/core/series/series_view.h"

// The range of a bar with high h and low l widened to the previous close p;
// the bar's own range when p is missing, none when h or l is.
inline double TrueRange(double h, double l, double p) {
    if (IsNoValue(h) || IsNoValue(l)) return kNoValue;
    if (IsNoValue(p)) return h - l;
    return std::max(h, p) - std::min(l, p);
}

// The bar's range widened to the previous close, as long as the close source.
class CTrueRangeView : public CSeriesView {
public:
    CTrueRangeView(const CSeriesView* high, const CSeriesView* low, const CSeriesView* close);

    int32_t GetCount() const override;
    double GetValue(int32_t i) const override;

    const CSeriesView& High() const { return *high_; }
    const CSeriesView& Low() const { return *low_; }
    const CSeriesView& Close() const { return *close_; }

private:
    const CSeriesView* high_;
    const CSeriesView* low_;
    const CSeriesView* close_;
};
