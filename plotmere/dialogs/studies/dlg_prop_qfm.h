#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct QFMValues {
    int32_t rsiLength = 1;      // "QFM Length:"
    int32_t averageLength = 1;  // "Smoothing Factor:"
    dialogs::BandValues bands;
    std::string interval;
    CPlotStyle line;
};

// "QFM": the length of the RSI and of the average smoothing it (their spins
// keep 1..1000, OK takes any number, the owner keeps them at least 1), the
// band group over the band list, the interval and the line.
class CDlgPropQFM final : public LineStudyDialog<QFMValues> {
public:
    static constexpr int32_t IDD = 1575;
    static constexpr int32_t kSmoothing = 1074;
    static constexpr int32_t kSmoothingSpin = 1075;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQFM();
};
