#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct VolumeValues {
    int32_t display = 0;  // the short display list's index: 0 "Line", 1 "Histogram"
    CPlotStyle line;
};

// "Volume": drawn as a line or a histogram, and its style. The study reads
// the price study's volume and offers no other input.
class CDlgPropVolume final : public LineStudyDialog<VolumeValues> {
public:
    static constexpr int32_t IDD = 221;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropVolume();
};
