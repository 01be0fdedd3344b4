/*
 * Computes the spread anew on every call from two borrowed sources, which must outlive the view.
 * Where b is shorter than a, the bars beyond it are kNoValue.
 */
#include "plotmere/core/series/spread_view.h"

CSpreadView::CSpreadView(const CSeriesView* a, double k1, const CSeriesView* b, double k2)
    : a_(a), k1_(k1), b_(b), k2_(k2) {}

int32_t CSpreadView::GetCount() const {
    return a_->GetCount();
}

double CSpreadView::GetValue(int32_t i) const {
    const double a = a_->GetValue(i);
    const double b = b_->GetValue(i);
    if (IsNoValue(a) || IsNoValue(b)) return kNoValue;
    return a * k1_ - b * k2_;
}
