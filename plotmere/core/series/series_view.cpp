/*
 * Searches downward for a present value; a start outside the sequence gives kNoValue at once
 * instead of being clamped.
 */
#include "plotmere/core/series/series_view.h"

double CSeriesView::GetLastValid(int32_t i) const {
    if (i < 0 || i >= GetCount()) return kNoValue;
    for (; i >= 0; --i) {
        const double v = GetValue(i);
        if (!IsNoValue(v)) return v;
    }
    return kNoValue;
}
