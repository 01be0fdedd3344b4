#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct QCLValues {
    // "Detection Method": 0 "Tight", 1 "Medium", 2 "Loose".
    int32_t detection = 0;
    int32_t showDivergences = 0;
    platform::ui::COLORREF peakColor = 0;
    platform::ui::COLORREF unconfirmedPeakColor = 0;
    platform::ui::COLORREF valleyColor = 0;
    platform::ui::COLORREF unconfirmedValleyColor = 0;
    int32_t thickness = 1;
    int32_t showPivots = 0;
    platform::ui::COLORREF unconfirmedPivotColor = 0;
    std::string interval;
    CPlotStyle oneLine;
    CPlotStyle twoLine;
};

// "Quenlor Confirmation Lines": the detection method, the divergences'
// display, colours and thickness (1 to 100), the pivots' display and their
// unconfirmed colour, the interval, and lines one and two.
class CDlgPropQCL final : public LinesStudyDialog<QCLValues> {
public:
    static constexpr int32_t IDD = 249;
    static constexpr int32_t kDetection = 1202;
    static constexpr int32_t kShowDivergences = 1203;
    static constexpr int32_t kPeakColor = 1204;
    static constexpr int32_t kUnconfirmedPeakColor = 1205;
    static constexpr int32_t kValleyColor = 1206;
    static constexpr int32_t kUnconfirmedValleyColor = 1207;
    static constexpr int32_t kShowPivots = 1208;
    static constexpr int32_t kUnconfirmedPivotColor = 1211;
    static constexpr int32_t kThickness = 1047;
    static constexpr int32_t kThicknessSpin = 1048;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQCL();
};
