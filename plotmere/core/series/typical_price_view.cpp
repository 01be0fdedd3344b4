#include "plotmere/core/series/typical_price_view.h"

CTypicalPriceView::CTypicalPriceView(const CSeriesView* high, const CSeriesView* low,
                                     const CSeriesView* close)
    : high_(high), low_(low), close_(close) {}

int32_t CTypicalPriceView::GetCount() const {
    return close_->GetCount();
}

// Summed in this order and multiplied by the rounded third: stored studies and
// their readers expect these exact bits, which a division by 3 may not give.
double CTypicalPriceView::GetValue(int32_t i) const {
    const double c = close_->GetValue(i);
    const double l = low_->GetValue(i);
    const double h = high_->GetValue(i);
    if (IsNoValue(c) || IsNoValue(l) || IsNoValue(h)) return kNoValue;
    return (c + l + h) * 0.3333333333333333;
}

void CTypicalPriceView::SetSources(const CSeriesView* high, const CSeriesView* low,
                                   const CSeriesView* close) {
    high_ = high;
    low_ = low;
    close_ = close;
}
