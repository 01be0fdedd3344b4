#pragma once

#include <cstdint>

#include "platform/ui/gdi/device_context.h"

namespace dialogs {
class ControlAccess;
}

// An owner-drawn button that pictures a style record it does not own. It
// paints into the control it is attached to and repaints it on Invalidate.
class CSampleButton {
public:
    virtual ~CSampleButton() = default;

    void Attach(dialogs::ControlAccess& controls, int32_t id);
    void Detach();
    void Invalidate();

    virtual void DrawItem(platform::ui::DeviceContext& dc,
                          const platform::ui::Rect& item) const = 0;
    // Opens the style's editor; the modal result.
    virtual int32_t Edit() = 0;

private:
    dialogs::ControlAccess* m_controls = nullptr;
    int32_t m_id = 0;
};
