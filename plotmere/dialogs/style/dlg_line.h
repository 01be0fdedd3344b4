#pragma once

#include "plotmere/core_ui/styles/plot_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "Line": pen, marker and conditional colouring of one study output. The
// dialog edits its own record; every change shows in the sample at once.
class CDlgLine final : public dialogs::BoundDialog<CPlotStyle> {
public:
    static constexpr int32_t IDD = 185;
    static const dialogs::DialogDecl& Declaration();

    CDlgLine();
    CPlotStyle& Style() { return Values(); }

protected:
    void OnInitDone() override;
    bool OnCommand(int32_t id) override;
    void OnChanged(int32_t id) override;

private:
    void EditConditions();

    CLineSampleButton m_sample;
};
