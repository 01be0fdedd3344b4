// The chart's keys: Home and Reset, scrolling and the crosshair, and typing
// that starts a symbol entry.

#include <cctype>

#include "platform/ui/window/window_input.h"
#include "platform/ui/window/window_messages.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/view/view_services.h"
#include "plotmere/chart_window/chart/chart_wnd.h"
#include "plotmere/chart_window/chart/series_walk.h"

using namespace platform::ui;

void CChartWnd::OnKeyDown(uint32_t virtualKey, uint32_t repeat) {
    const bool control = GetKeyState(kVkControl) < 0;
    switch (virtualKey) {
        case kVkHome:
            m_commands.ResetView(control ? 1 : 0);
            return;
        case kVkLeft:
        case kVkRight:
            if (!m_timeScale) return;
            {
                const int32_t step = virtualKey == kVkLeft ? -1 : 1;
                SeriesWalk walk(m_data);
                if (control) {
                    m_timeScale->MoveCrosshairBy(step);
                } else {
                    m_timeScale->Scroll(step);
                }
            }
            if (control && m_data.dataWindow) RefillDataWindow();
            RecomputePanes();
            InvalidateAll();
            return;
        default:
            CChildView::OnKeyDown(virtualKey, repeat);
            return;
    }
}

// The key's printable character, not its key code: function keys, the
// number pad's codes and chords with Ctrl or Alt (which come as other
// messages or control characters) start nothing.
void CChartWnd::OnChar(uint32_t character, uint32_t repeat) {
    const ViewServices& services = GetViewServices();
    if (character < 0x80 && std::isgraph(static_cast<int>(character)) &&
        GetKeyState(kVkControl) >= 0 && services.startSymbolEntry) {
        services.startSymbolEntry(static_cast<char>(character));
        return;
    }
    CChildView::OnChar(character, repeat);
}
