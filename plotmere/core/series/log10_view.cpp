#include "plotmere/core/series/log10_view.h"

#include <cmath>

CLog10View::CLog10View(const CSeriesView* a) : a_(a) {}

int32_t CLog10View::GetCount() const {
    return a_->GetCount();
}

// Values of 0 or below take the logarithm of the marker (about -307.65), a
// floor that log-scaled panes already draw with.
double CLog10View::GetValue(int32_t i) const {
    const double a = a_->GetValue(i);
    if (IsNoValue(a)) return kNoValue;
    return std::log10(a > 0.0 ? a : kNoValue);
}
