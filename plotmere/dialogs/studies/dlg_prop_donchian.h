#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

// The middle line is the midpoint.
struct DonchianValues : BandLines {
    int32_t length = 1;
    int32_t offset = 0;
    int32_t showChannels = 0;
    int32_t showMidpoint = 0;
};

// "Donchian Channels": the length (1 to 1000) and the forward offset (0 to
// 500), whether the channels and the midpoint show, and the upper channel's,
// the lower channel's and the midpoint's styles.
class CDlgPropDonchian final : public LinesStudyDialog<DonchianValues> {
public:
    static constexpr int32_t IDD = 206;
    static constexpr int32_t kShowChannels = 1130;
    static constexpr int32_t kShowMidpoint = 1131;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropDonchian();
};
