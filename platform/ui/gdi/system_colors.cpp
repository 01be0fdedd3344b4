/*
 * A fixed table from system colour index to RGB value, in which several indexes share a colour; it
 * never asks the desktop.
 */
#include "platform/ui/gdi/system_colors.h"

namespace platform::ui {

COLORREF GetSysColor(int32_t index) {
    switch (index) {
        case kColorWindow:
        case kColorHighlightText:
        case kColorBtnHighlight:
            return MakeRgb(255, 255, 255);
        case kColorHighlight:
            return MakeRgb(10, 36, 106);
        case kColorMenu:
        case kColorBtnFace:
        case kColor3dLight:
            return MakeRgb(212, 208, 200);
        case kColorBtnShadow:
        case kColorGrayText:
        case kColorAppWorkspace:
            return MakeRgb(128, 128, 128);
        case kColor3dDkShadow:
            return MakeRgb(64, 64, 64);
        // Menu, window and button text have no case above and get their black here.
        default:
            return 0;
    }
}

}  // namespace platform::ui
