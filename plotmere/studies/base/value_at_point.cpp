#include <cstdint>
#include <cstdlib>

#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/studies/base/study.h"

namespace {

// A point closer than this to a value (in pixels) takes the value.
constexpr int32_t kSnapDistance = 8;

// The output's value at the bar when it is drawn within the snap distance of y.
bool SnapsTo(const CPriceScaleWnd& scale, const CValueScale& valueScale, const CSeries& output,
             int32_t y, int32_t bar, double* value) {
    // The bar must be one of the output's values; a count equal to the bar
    // would read one past the end.
    if (output.GetCount() <= bar) return false;
    const double v = output.GetValue(bar);
    if (IsNoValue(v)) return false;
    if (std::abs(int64_t{scale.ValueToY(&valueScale, v)} - y) >= kSnapDistance) return false;
    *value = v;
    return true;
}

}  // namespace

double CStudy::ValueAtPoint(const CPriceScaleWnd& scale, int32_t y, int32_t bar) const {
    if (m_outputs.GetSize() > 0 && bar >= 0) {
        double value = 0;
        if (SnapsTo(scale, valueScale, *m_outputs.GetAt(MainOutputIndex()), y, bar, &value))
            return value;
        for (int32_t i = 0; i < m_outputs.GetSize(); ++i) {
            const CSeries& output = *m_outputs.GetAt(i);
            if (output.GetFlags() & (kMainOutput | kHiddenOutput | kNotSnapped)) continue;
            if (SnapsTo(scale, valueScale, output, y, bar, &value)) return value;
        }
    }
    return scale.YToValue(&valueScale, y);
}
