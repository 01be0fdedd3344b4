#pragma once

#include <array>
#include <cstdint>

#include "plotmere/charts/data_window/data_window_table.h"
#include "plotmere/charts/view/buffered_wnd.h"

class CChartData;

// The small window of a chart that lists the values of the bar under the
// crosshair (the chart record's report table), compared with the anchor
// bar while the anchor is on (MakeDataWindowTable), and sizes itself to
// them. The chart creates it as a hidden frameless child, shows and hides
// it, refills the report table and then calls Layout.
//
// The user moves it by dragging its body with the left button, within the
// parent's client area; every move sets the moved flag. A right click on it
// (or on a frame, had it one) asks the chart for its study list.
class CDataWindow : public CBufferedWnd {
public:
    // wParam of kWmChartNotify to the parent, lParam 0: the user asks to
    // choose the studies that report.
    static constexpr uint32_t kNotifyStudyList = 7;

    // The chart record is not owned and must outlive the window.
    explicit CDataWindow(CChartData* chart);
    ~CDataWindow() override;

    // All column widths back to 0, so the next Layout fits the window to
    // its texts again (a new symbol, the anchor turned on or off).
    void ResetWidths();
    // Measures the texts with the chart font on a screen context and sizes
    // the window to them, keeping its place; then repaints it.
    void Layout();
    // The same, measuring on the given context.
    void Layout(platform::ui::DeviceContext& dc);

    // Background, cells, grid lines and frame; without report rows only
    // the background and the frame.
    void Draw(platform::ui::DeviceContext& dc) override;

    // Set once the window has been moved (by the user or its chart).
    int32_t moved = 0;

protected:
    void OnMove(platform::ui::Point clientOrigin) override;
    void OnNcRButtonUp(platform::ui::Point screen) override;
    void OnMouse(uint32_t message, uint32_t flags, platform::ui::Point point) override;

private:
    void NotifyStudyList();
    // Moves the window by the offset, kept inside the parent's client area.
    void DragBy(int32_t dx, int32_t dy);

    CChartData* m_chart;
    // Pixels, each only growing until ResetWidths.
    std::array<int32_t, DataWindowTable::kMaxColumns> m_widths{};
    platform::ui::Point m_dragFrom;
};
