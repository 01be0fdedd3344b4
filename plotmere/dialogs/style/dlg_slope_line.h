#pragma once

#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "Line" of the line tools whose colour follows the slope: pen and marker
// with a colour for rising and one for falling lines.
class CDlgSlopeLine final : public dialogs::BoundDialog<CSlopeLineStyle> {
public:
    static constexpr int32_t IDD = 254;
    static const dialogs::DialogDecl& Declaration();

    CDlgSlopeLine();
    CSlopeLineStyle& Style() { return Values(); }

protected:
    void OnInitDone() override;
    void OnChanged(int32_t id) override;

private:
    CSlopeLineSampleButton m_sample;
};
