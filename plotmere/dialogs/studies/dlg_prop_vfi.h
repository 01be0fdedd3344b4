#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct VFIValues {
    double cutoff = 0.0;     // "Minimum Change Cutoff:"
    double volumeCap = 0.0;  // "Maximum Volume Cutoff:"
    int32_t period = 5;
    int32_t smoothing = 1;
    int32_t volatilityPeriod = 1;  // "Std Dev Period:"
    int32_t simple = 0;            // "Use Simplified Formula (for IPOs or limited data)"
    platform::ui::COLORREF zeroLineColor = 0;
    CPlotStyle line;
};

// "Volume Flow Indicator": the two cutoffs (0 to 50), the period (5 to
// 1300), smoothing and deviation period (1 to 100), the simplified formula,
// the zero line's colour and the line.
class CDlgPropVFI final : public LineStudyDialog<VFIValues> {
public:
    static constexpr int32_t IDD = 224;
    static constexpr int32_t kCutoff = 21000;
    static constexpr int32_t kVolumeCap = 21001;
    static constexpr int32_t kPeriod = 17001;
    static constexpr int32_t kPeriodSpin = 16002;
    static constexpr int32_t kSmoothing = 1069;
    static constexpr int32_t kSmoothingSpin = 1070;
    static constexpr int32_t kVolatilityPeriod = 17003;
    static constexpr int32_t kVolatilityPeriodSpin = 16005;
    static constexpr int32_t kSimple = 21002;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropVFI();
};
