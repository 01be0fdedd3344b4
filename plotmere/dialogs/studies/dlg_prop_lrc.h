#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

// The middle line is the regression line.
struct LRCValues : BandLines {
    int32_t length = 1;
    int32_t showRegression = 0;
    int32_t showChannels = 0;
    double upperDeviations = 0.0;
    double lowerDeviations = 0.0;  // negative for a channel below the line
};

// "Linear Regression Channel (LRC)": the input, the length (1 to 1000),
// whether the regression line and the channels show, the upper and lower
// channels with their standard deviations from the line, and the
// regression line's style.
class CDlgPropLRC final : public LinesStudyDialog<LRCValues> {
public:
    static constexpr int32_t IDD = 1560;
    static constexpr int32_t kShowRegression = 1131;
    static constexpr int32_t kShowChannels = 1130;
    static constexpr int32_t kUpperDeviations = 1035;
    static constexpr int32_t kLowerDeviations = 1036;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropLRC();
};
