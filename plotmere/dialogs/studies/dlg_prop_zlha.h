#pragma once

#include <cstdint>
#include <string>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct ZLHAValues {
    int32_t length = 1;
    std::string interval;
    CPlotStyle zltpLine;
    CPlotStyle zlhaLine;
};

// "Quenlor Heikin-Ashi Lines": the length, the interval and the "ZLTP" and
// "ZLHA" lines.
class CDlgPropZLHA final : public LinesStudyDialog<ZLHAValues> {
public:
    static constexpr int32_t IDD = 1558;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropZLHA();
};
