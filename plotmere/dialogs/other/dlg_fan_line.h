#pragma once

#include <cstdint>

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/bound_dialog.h"
#include "plotmere/dialogs/engine/help_dialog.h"

struct FanLineValues {
    double percent = 50.0;
    int32_t display = 0;
    CPlotStyle line;
};

// "Fan Line": one fan line of an Auto Support/Resistance study, its percent,
// whether it shows, and its style in the sample (edited through "Edit...").
class CDlgFanLine final : public dialogs::BoundDialog<FanLineValues, CHelpDialog> {
public:
    static constexpr int32_t IDD = 246;
    static constexpr int32_t kIdPercent = 1220;
    static constexpr int32_t kIdDisplay = 1218;
    static constexpr int32_t kIdSample = 1045;
    static constexpr int32_t kIdSampleEdit = 1053;
    static const dialogs::DialogDecl& Declaration();

    CDlgFanLine();

protected:
    void OnInitDone() override;

private:
    CLineSampleButton m_sample;
};
