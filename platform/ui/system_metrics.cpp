/*
 * Answers layout queries with constant pixel sizes; the scroll bar metrics come from
 * kScrollBarSize, so they change with that constant, and an index without a case gives 0.
 */
#include "platform/ui/system_metrics.h"

#include "platform/ui/window/scroll_bars.h"

namespace platform::ui {

int32_t GetSystemMetrics(int32_t index) {
    switch (index) {
        case kSmCxVScroll:
        case kSmCxHScroll:
            return kScrollBarSize;
        case kSmCyCursor:
            return 32;
        case kSmCyMenu:
            return 20;
        case kSmCxEdge:
        case kSmCyEdge:
            return 2;
        case kSmCxBorder:
        case kSmCyBorder:
            return 1;
        case kSmCxSmIcon:
        case kSmCySmIcon:
            return 16;
        default:
            return 0;
    }
}

}  // namespace platform::ui
