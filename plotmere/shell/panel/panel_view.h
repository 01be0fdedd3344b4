#pragma once

#include "plotmere/charts/view/buffered_wnd.h"

// What the control panel's Panels mode shows until panels exist: a grey
// field with "Coming Soon" and a cross through its centre.
class CPanelView final : public CBufferedWnd {
public:
    static constexpr const char* kCaption = "Panels";
    static constexpr platform::ui::COLORREF kBackground = 0xCCCCCC;

    ~CPanelView() override { DestroyWindow(); }
    void Draw(platform::ui::DeviceContext& dc) override;
};
