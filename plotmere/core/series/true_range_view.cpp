#include "plotmere/core/series/true_range_view.h"

#include <algorithm>

CTrueRangeView::CTrueRangeView(const CSeriesView* high, const CSeriesView* low,
                               const CSeriesView* close)
    : high_(high), low_(low), close_(close) {}

int32_t CTrueRangeView::GetCount() const {
    return close_->GetCount();
}

double CTrueRangeView::GetValue(int32_t i) const {
    const double h = high_->GetValue(i);
    const double l = low_->GetValue(i);
    if (IsNoValue(h) || IsNoValue(l)) return kNoValue;
    const double p = close_->GetValue(i - 1);
    if (IsNoValue(p)) return h - l;
    return std::max(h, p) - std::min(l, p);
}
