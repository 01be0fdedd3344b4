#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/gdi/log_font.h"
#include "platform/ui/window/window.h"

namespace platform::ui {

// Button styles (the low bits of the window style).
inline constexpr uint32_t kBsPushButton = 0x0;
inline constexpr uint32_t kBsCheckBox = 0x2;
inline constexpr uint32_t kBsAutoCheckBox = 0x3;
inline constexpr uint32_t kBsTypeMask = 0xF;

inline constexpr uint32_t kBmGetCheck = 0x00F0;
inline constexpr uint32_t kBmSetCheck = 0x00F1;
inline constexpr uint32_t kBnClicked = 0;

// A push button or check box among a window's children. A click tells the
// parent with kWmCommand (wParam: id, kBnClicked in the high half; lParam:
// the button's handle); a plain check box leaves its check to its parent,
// an automatic one toggles itself first.
class ButtonWindow final : public Window {
public:
    ~ButtonWindow() override { DestroyWindow(); }

    int32_t GetCheck() const { return m_check; }
    const std::optional<LogFont>& GetFont() const { return m_font; }

protected:
    LRESULT WindowProc(uint32_t message, WPARAM wParam, LPARAM lParam) override;
    bool OnEraseBkgnd(DeviceContext& dc) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouse(uint32_t message, uint32_t flags, Point point) override;

private:
    int32_t m_check = 0;
    std::optional<LogFont> m_font;
    bool m_pressed = false;
};

}  // namespace platform::ui
