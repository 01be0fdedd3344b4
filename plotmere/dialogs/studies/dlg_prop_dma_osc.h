#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/dialogs/studies/study_dialog.h"

struct DMAOscValues {
    int32_t length = 1;
    int32_t offset = 0;
    std::string interval;
    int32_t showOscillator = 0;
    platform::ui::COLORREF oscillatorColor = 0;
    int32_t buyFilter = 1;
    platform::ui::COLORREF buyColor = 0;
    int32_t sellFilter = 1;
    platform::ui::COLORREF sellColor = 0;
    platform::ui::COLORREF neutralColor = 0;
};

// The DMA oscillator's dialog, without a caption: in "Oscillator" the
// length, the offset, the interval and whether the oscillator shows in its
// colour; in "Signals" the buy and sell filters (each 1 to 500) with the
// colours of their bars, and the neutral bars' colour.
class CDlgPropDMAOsc final : public StudyDialog<DMAOscValues> {
public:
    static constexpr int32_t IDD = 194;
    static constexpr int32_t kShowOscillator = 1078;
    static constexpr int32_t kOscillatorColor = 1079;
    static constexpr int32_t kBuyFilter = 1071;
    static constexpr int32_t kBuyColor = 1080;
    static constexpr int32_t kSellFilter = 1073;
    static constexpr int32_t kSellColor = 1081;
    static constexpr int32_t kNeutralColor = 1082;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropDMAOsc();
};
