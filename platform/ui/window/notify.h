#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/window_handle.h"

namespace platform::ui {

// What a control tells its parent in kWmNotify: who it is and what happened.
// Records of particular notices begin with it.
struct NotifyHeader {
    WindowHandle from = kNoWindow;
    uint32_t id = 0;
    int32_t code = 0;
};

// A tooltip is about to show and asks for its text: header.id names the tool
// (for a status bar, the part). The receiver sets `text`; left empty, the
// control shows the tool's own text.
inline constexpr int32_t kTtnNeedText = -520;

struct ToolTipTextRequest {
    NotifyHeader header;
    std::string text;
};

}  // namespace platform::ui
