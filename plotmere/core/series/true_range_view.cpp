/*
 * Derives each bar's true range on demand from three borrowed sources, which must outlive the
 * view.
 */
#include "plotmere/core/series/true_range_view.h"

CTrueRangeView::CTrueRangeView(const CSeriesView* high, const CSeriesView* low,
                               const CSeriesView* close)
    : high_(high), low_(low), close_(close) {}

int32_t CTrueRangeView::GetCount() const {
    return close_->GetCount();
}

double CTrueRangeView::GetValue(int32_t i) const {
    // At bar 0 the close at -1 is kNoValue, which leaves high - low. High 12, low 10 and previous
    // close 9 give 3.
    return TrueRange(high_->GetValue(i), low_->GetValue(i), close_->GetValue(i - 1));
}
