#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/tool_level.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "Line": one level of a retracement or extension: whether it shows
// ("Display"), whether its label shows the price too, its percent of the
// leg and its line (a slope-line sample 1045 with "Edit..." 1053). The
// caller fills Level() before DoModal and reads it back after OK.
class CDlgPropLevelLine final : public dialogs::BoundDialog<CToolLevel> {
public:
    static constexpr int32_t IDD = 252;
    static constexpr int32_t kDisplay = 1078;
    static constexpr int32_t kShowPrice = 1239;
    static constexpr int32_t kPercent = 1220;
    static constexpr int32_t kSample = 1045;
    static constexpr int32_t kSampleEdit = 1053;
    // The percent a new level starts at (shown, with its price).
    static constexpr double kNewLevelPercent = 50.0;
    static const dialogs::DialogDecl& Declaration();

    CDlgPropLevelLine();
    CToolLevel& Level() { return Values(); }

protected:
    void OnInitDone() override;

private:
    CSlopeLineSampleButton m_sample;
};
