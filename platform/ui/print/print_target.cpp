/*
 * Answers a GetDeviceCaps index from the stored capabilities; an index outside the six that
 * printing reads yields 0, the same as a field that was never filled in.
 */
#include "platform/ui/print/print_target.h"

namespace platform::ui {

int32_t PrinterCaps::Get(int32_t index) const {
    switch (index) {
        case kLogPixelsX:
            return logPixelsX;
        case kLogPixelsY:
            return logPixelsY;
        case kPhysicalWidth:
            return physicalWidth;
        case kPhysicalHeight:
            return physicalHeight;
        case kPhysicalOffsetX:
            return physicalOffsetX;
        case kPhysicalOffsetY:
            return physicalOffsetY;
        default:
            return 0;
    }
}

}  // namespace platform::ui
