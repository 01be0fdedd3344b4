#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct QMFValues {
    int32_t length = 1;
    int32_t advanced = 0;  // "Use Advanced Calculation"
    CPlotStyle positiveLine;
    CPlotStyle negativeLine;
};

// "Quenlor Money Flow": the length (1 to 1000), the advanced calculation and
// the positive and negative flow lines.
class CDlgPropQMF final : public LinesStudyDialog<QMFValues> {
public:
    static constexpr int32_t IDD = 233;
    static constexpr int32_t kAdvanced = 1190;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQMF();
};
