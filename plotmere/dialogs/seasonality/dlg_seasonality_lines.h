#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/engine/help_dialog.h"

// The seasonality window's lines: which show, and copies of the five
// styles (the window copies them in and, on OK, back).
struct SeasonalityLinesValues {
    int32_t showHalves = 0;
    int32_t showHistory = 0;
    int32_t onlyHighlighted = 0;
    CPlotStyle seasonality;
    CPlotStyle firstHalf;
    CPlotStyle lastHalf;
    CPlotStyle historical;
    CPlotStyle highlighted;
};

// "Seasonality Lines": a sample of each style with its "Edit..." button,
// the component halves and the history of years.
class CDlgSeasonalityLines final
    : public dialogs::BoundDialog<SeasonalityLinesValues, CHelpDialog> {
public:
    static constexpr int32_t IDD = 230;
    static constexpr int32_t kSeasonalitySample = 1116;
    static constexpr int32_t kSeasonalityEdit = 1117;
    static constexpr int32_t kShowHalves = 1185;
    static constexpr int32_t kFirstHalfSample = 1046;
    static constexpr int32_t kFirstHalfEdit = 1054;
    static constexpr int32_t kLastHalfSample = 1047;
    static constexpr int32_t kLastHalfEdit = 1055;
    static constexpr int32_t kShowHistory = 1186;
    static constexpr int32_t kOnlyHighlighted = 1187;
    static constexpr int32_t kHistoricalSample = 1048;
    static constexpr int32_t kHistoricalEdit = 1056;
    static constexpr int32_t kHighlightedSample = 1049;
    static constexpr int32_t kHighlightedEdit = 1057;
    static const dialogs::DialogDecl& Declaration();

    CDlgSeasonalityLines();

protected:
    void OnInitDone() override;

private:
    CLineSampleButton m_seasonality;
    CLineSampleButton m_firstHalf;
    CLineSampleButton m_lastHalf;
    CLineSampleButton m_historical;
    CLineSampleButton m_highlighted;
};
