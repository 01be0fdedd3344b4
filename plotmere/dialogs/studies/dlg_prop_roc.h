#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct ROCValues {
    int32_t length = 1;
    int32_t momentum = 0;  // "Calculate Momentum"
    dialogs::BandValues bands;
    platform::ui::COLORREF zeroLineColor = 0;  // kColorNone: "Transparent"
    int32_t offset = 0;
    std::string interval;
    CPlotStyle line;
};

// "Rate of Change (ROC)": the length, the input, rate of change or momentum,
// the band group over the band list, the zero line's colour (or
// "Transparent"), the interval and the line. Only the adjusted study has an
// offset (0 to 500) and the caption "Rate of Change (ROC) Adjusted"; for the
// plain one the offset, its spin and its label are hidden and the offset
// passes through as it came.
class CDlgPropROC final : public LineStudyDialog<ROCValues> {
public:
    static constexpr int32_t IDD = 192;
    static constexpr int32_t kMomentum = 1199;
    static constexpr int32_t kZeroLineColor = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropROC();
    // Set before DoModal; plain by default.
    void SetAdjusted(bool adjusted) { m_adjusted = adjusted; }

protected:
    void OnInitDone() override;

private:
    bool m_adjusted = false;
};
