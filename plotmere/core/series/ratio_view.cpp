#include "plotmere/core/series/ratio_view.h"

CRatioView::CRatioView(const CSeriesView* a, double k1, const CSeriesView* b, double k2)
    : a_(a), k1_(k1), b_(b), k2_(k2) {}

int32_t CRatioView::GetCount() const {
    return a_->GetCount();
}

// The whole divisor is tested, so a multiplier of 0 (or a product that
// underflows to 0) gives the marker rather than an infinity.
double CRatioView::GetValue(int32_t i) const {
    const double a = a_->GetValue(i);
    const double b = b_->GetValue(i);
    if (IsNoValue(a) || IsNoValue(b)) return kNoValue;
    const double divisor = b * k2_;
    if (divisor == 0.0) return kNoValue;
    return a * k1_ / divisor;
}
