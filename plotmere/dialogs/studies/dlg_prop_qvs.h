#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/gdi/color_ref.h"
#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/studies/line_study_dialog.h"

struct QVSValues {
    int32_t period = 1;
    int32_t longTitle = 0;
    int32_t strength = 0;  // the divergence list's index (StrengthToIndex)
    int32_t showDivergences = 0;
    // Bearish and bullish lines, then the segments along the swing's peaks
    // and troughs.
    std::array<platform::ui::COLORREF, 4> divergenceColors{};
    int32_t divergenceWidth = 1;
    int32_t showPivotMarks = 0;
    platform::ui::COLORREF olderPivotColor = 0;
    platform::ui::COLORREF olderPricePivotColor = 0;
    platform::ui::COLORREF recentColor = 0;
    platform::ui::COLORREF zeroLineColor = 0;
    std::string interval;  // the interval combo's text
    CPlotStyle line;
};

// "Quenlor Volume Swing": the length, long title, pivot strength
// ("Tight", "Medium", "Loose"), the divergences with their colours and
// thickness (1 to 100), the pivot marks with theirs, the zero line, the
// interval and the line.
class CDlgPropQVS final : public LineStudyDialog<QVSValues> {
public:
    static constexpr int32_t IDD = 223;
    static constexpr int32_t kIdLongTitle = 1164;
    static constexpr int32_t kIdStrength = 1202;
    static constexpr int32_t kIdShowDivergences = 1203;
    static constexpr int32_t kIdShowPivotMarks = 1208;
    static constexpr int32_t kIdThickness = 1047;
    static constexpr int32_t kIdThicknessSpin = 1048;
    static constexpr int32_t kIdZeroLineColor = 1049;
    static constexpr int32_t kIdDivergenceColor1 = 1204;
    static constexpr int32_t kIdDivergenceColor2 = 1205;
    static constexpr int32_t kIdDivergenceColor3 = 1206;
    static constexpr int32_t kIdDivergenceColor4 = 1207;
    static constexpr int32_t kIdOlderPricePivotColor = 1209;
    static constexpr int32_t kIdRecentColor = 1210;
    static constexpr int32_t kIdOlderPivotColor = 1211;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropQVS();
};
