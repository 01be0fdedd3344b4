/*
 * Paints a push button in layers: the face over the whole rectangle, then two one-pixel rings on
 * top of it, so the face has to come first. The pushed state puts the dark colours at the top left
 * and the light ones at the bottom right, the reverse of the raised look. Other types and states
 * return before any drawing.
 */
#include "platform/ui/gdi/frame_control.h"

#include "platform/ui/gdi/system_colors.h"

namespace platform::ui {
namespace {

// One ring of the edge: the top and left lines in one colour, the bottom
// and right ones in another.
void Ring(DeviceContext& dc, const Rect& r, COLORREF topLeft, COLORREF bottomRight) {
    if (r.IsEmpty()) return;
    // The top and left lines stop one pixel short, leaving the top-right and bottom-left corners
    // to the second colour.
    dc.FillSolidRect({r.left, r.top, r.right - 1, r.top + 1}, topLeft);
    dc.FillSolidRect({r.left, r.top, r.left + 1, r.bottom - 1}, topLeft);
    dc.FillSolidRect({r.left, r.bottom - 1, r.right, r.bottom}, bottomRight);
    dc.FillSolidRect({r.right - 1, r.top, r.right, r.bottom}, bottomRight);
}

}  // namespace

bool DrawFrameControl(DeviceContext& dc, const Rect& rect, uint32_t type, uint32_t state) {
    if (type != kDfcButton || (state & kDfcsButtonPush) == 0) return false;
    dc.FillSolidRect(rect, GetSysColor(kColorBtnFace));
    const Rect inner{rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1};
    if (state & kDfcsPushed) {
        Ring(dc, rect, GetSysColor(kColorBtnShadow), GetSysColor(kColorBtnHighlight));
        Ring(dc, inner, GetSysColor(kColor3dDkShadow), GetSysColor(kColor3dLight));
    } else {
        Ring(dc, rect, GetSysColor(kColorBtnHighlight), GetSysColor(kColor3dDkShadow));
        Ring(dc, inner, GetSysColor(kColor3dLight), GetSysColor(kColorBtnShadow));
    }
    return true;
}

}  // namespace platform::ui
