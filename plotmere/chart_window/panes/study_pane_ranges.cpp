#include <algorithm>
#include <limits>

#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/studies/base/study.h"

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// A study without values keeps the empty range (max the lowest double, min
// the highest). Handed to a scale it would make a range of minus infinity,
// which maps every value to nonsense and lays out no labels; the scale keeps
// what it showed instead.
void ApplyRange(CValueScale& scale, double max, double min) {
    if (max >= min) scale.SetRange(max, min);
}

bool OwnRange(const CStudy& study) {
    return (study.scaleFlags & CStudy::kScaleOwnRange) != 0;
}

}  // namespace

void CStudyPane::ComputeRanges(int32_t firstBar, int32_t lastBar, bool joint, bool apply) {
    double max = -kLargest;
    double min = kLargest;
    for (const auto& study : m_studies) {
        study->ComputeValueRange(firstBar, lastBar);
        if (!joint || OwnRange(*study)) continue;
        max = std::max(max, study->rangeMax);
        min = std::min(min, study->rangeMin);
    }
    if (!apply) return;
    for (const auto& study : m_studies) {
        if (joint && !OwnRange(*study)) {
            ApplyRange(study->valueScale, max, min);
        } else {
            ApplyRange(study->valueScale, study->rangeMax, study->rangeMin);
        }
    }
}
