/*
 * Declares the box style dialog, whose record, reached through Style(), is shared by the bound
 * controls and the sample button.
 */
#pragma once

#include "plotmere/core_ui/styles/box_style.h"
#include "plotmere/dialogs/controls/sample_buttons.h"
#include "plotmere/dialogs/engine/bound_dialog.h"

// "Box": outline and fill of a box drawing.
class CDlgBox final : public dialogs::BoundDialog<CBoxStyle> {
public:
    static constexpr int32_t IDD = 247;
    static const dialogs::DialogDecl& Declaration();

    CDlgBox();
    CBoxStyle& Style() { return Values(); }

protected:
    void OnInitDone() override;
    void OnChanged(int32_t id) override;

private:
    // Points into the base class's record, which is constructed before this member and destroyed
    // after it.
    CBoxSampleButton m_sample;
};
