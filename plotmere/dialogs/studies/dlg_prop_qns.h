#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct QNSValues {
    int32_t mode = 0;  // 0 "QNS", 1 "QNS Fast", 2 "QNS OB/OS"
    // The display list's index is the display type (0 to 6).
    dialogs::BandValues bands;
    std::string interval;  // the interval combo's text: "*", minutes, "Daily" ...
    CPlotStyle line;
};

// "QNS": the input, the band group over the seven display types with band
// values from -100 to 100, the calculation's radio buttons, the interval and
// the line.
class CDlgPropQNS final : public LineStudyDialog<QNSValues> {
public:
    static constexpr int32_t IDD = 1562;
    static constexpr int32_t kStandard = 1321;
    static constexpr int32_t kFast = 1322;
    static constexpr int32_t kOverboughtOversold = 1323;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQNS();
};
