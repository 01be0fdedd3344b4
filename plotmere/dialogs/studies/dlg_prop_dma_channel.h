#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/lines_study_dialog.h"

struct DMAChannelValues {
    int32_t length = 1;
    int32_t offset = 0;
    int32_t showFill = 0;
    platform::ui::COLORREF fillColor = 0;
    std::string interval;
    CPlotStyle highLine;
    CPlotStyle lowLine;
};

// "DMA Channel": the length (1 to 1000) and the forward offset (0 to 500),
// whether the channel between the lines is filled and in which colour, the
// interval, and the high and low lines' styles.
class CDlgPropDMAChannel final : public LinesStudyDialog<DMAChannelValues> {
public:
    static constexpr int32_t IDD = 201;
    static constexpr int32_t kShowFill = 1170;
    static constexpr int32_t kFillColor = 1033;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropDMAChannel();
};
