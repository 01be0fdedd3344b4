#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

// The middle line is the average.
struct EnvelopeValues : BandLines {
    int32_t averageType = 0;  // the list's index: 0 simple, 1 exponential, 2 weighted
    int32_t length = 1;
    int32_t offset = 0;
    double upperPercent = 0.0;
    double lowerPercent = 0.0;
    int32_t showAverage = 0;
};

// "Envelope": the input, the average type, the length (1 to 1000) and the
// forward offset (0 to 500), the upper band with its percent above the
// average, the lower band with its percent below, and the average line with
// whether it shows.
class CDlgPropEnvelope final : public LinesStudyDialog<EnvelopeValues> {
public:
    static constexpr int32_t IDD = 207;
    static constexpr int32_t kUpperPercent = 1131;
    static constexpr int32_t kLowerPercent = 1132;
    static constexpr int32_t kShowAverage = 1078;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropEnvelope();
};
