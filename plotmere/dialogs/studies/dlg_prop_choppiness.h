#pragma once

#include <cstdint>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"
#include "plotmere/dialogs/studies/study_controls.h"

struct ChoppinessValues {
    int32_t period = 1;
    dialogs::BandValues bands;
    int32_t zoneOn = 0;  // "Display Channel"
    platform::ui::COLORREF zoneColor = 0;
    CPlotStyle line;
};

// "Choppiness": the length (its spin keeps 1..1000, OK takes any number,
// the owner keeps it at least 1), the band group over the band list, whether
// the zone between the bands shows and its colour, and the line.
class CDlgPropChoppiness final : public LineStudyDialog<ChoppinessValues> {
public:
    static constexpr int32_t IDD = 222;
    static constexpr int32_t kZoneOn = 1170;
    static constexpr int32_t kZoneColor = 1033;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropChoppiness();
};
