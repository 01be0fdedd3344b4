#pragma once

#include <cstdint>

#include "platform/ui/window/tool_bar_window.h"

// The control panel's chart toolbar: a toolbar that marks each checked and
// enabled button with a small green square in its top-left corner, so a
// checked state reads at a glance.
class CPanelToolBar final : public platform::ui::ToolBarWindow {
public:
    static constexpr platform::ui::COLORREF kMarkerColor = 0x00FF00;
    static constexpr int32_t kMarkerSize = 4;

    ~CPanelToolBar() override { DestroyWindow(); }

    // The button of the command shows the image; false for no such button.
    bool SetButtonImage(uint32_t command, int32_t image);
    // Every button with a command (separators have none) enabled or not.
    void EnableAllButtons(bool enable);

protected:
    void OnPaint(platform::ui::DeviceContext& dc) override;
};
