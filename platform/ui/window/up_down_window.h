#pragma once

#include <cstdint>

#include "platform/ui/window/window.h"

namespace platform::ui {

// The up-down control's arrows side by side instead of one above the other.
inline constexpr uint32_t kUdsHorz = 0x0040;

// The window system's spin (up-down) control: two arrows that step a position
// within a range. The first arrow (left, or top) steps down, the second up;
// each step tells the parent with kWmHScroll (kUdsHorz) or kWmVScroll, code
// kSbThumbPosition and the new position, lParam the control's handle. A
// step past either end of the range does nothing.
class UpDownWindow final : public Window {
public:
    ~UpDownWindow() override { DestroyWindow(); }

    // A range given upside down is put the right way round; the position is
    // kept inside it.
    void SetRange(int32_t lower, int32_t upper);
    int32_t GetLower() const { return m_lower; }
    int32_t GetUpper() const { return m_upper; }
    // Kept inside the range; no notice. Returns the position set.
    int32_t SetPos(int32_t position);
    int32_t GetPos() const { return m_position; }
    // What a click on an arrow does: false when the position stays.
    bool Step(int32_t delta);

protected:
    bool OnEraseBkgnd(DeviceContext& dc) override;
    void OnPaint(DeviceContext& dc) override;
    void OnMouse(uint32_t message, uint32_t flags, Point point) override;

private:
    bool IsHorizontal() const { return (GetStyle() & kUdsHorz) != 0; }
    // The first arrow's half of the client area.
    Rect FirstHalf() const;

    int32_t m_lower = 0;
    int32_t m_upper = 0;
    int32_t m_position = 0;
};

}  // namespace platform::ui
