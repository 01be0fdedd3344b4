#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/gdi/recording_context.h"
#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"

class CStudy;

namespace study_kit {

class FakeChart;

// A pane's drawing surface without the pane: the chart's time scale and a
// price scale window of the pane's height, and a recording device context
// that logs what a study draws, so tests assert the calls, their order and
// their coordinates whatever fonts the machine has. The chart record points
// at the time scale for the rig's life.
class DrawingRig {
public:
    explicit DrawingRig(FakeChart& chart, int32_t width = 400, int32_t height = 200);
    ~DrawingRig();
    DrawingRig(const DrawingRig&) = delete;
    DrawingRig& operator=(const DrawingRig&) = delete;

    CPriceScaleWnd& Scale() { return m_scale; }
    CTimeScale& TimeScale() { return m_timeScale; }
    platform::ui::RecordingContext& Context() { return m_dc; }
    platform::ui::Rect PaneRect() const { return {0, 0, m_width, m_height}; }

    // Lays the time scale out on the chart's series and gives the study's
    // value scale the range the study computes for the visible bars.
    void Fit(CStudy& study);
    // Fits, then logs the study's background, drawing tools and drawing, as
    // a pane paints them; returns the log of this call alone.
    std::vector<std::string> Draw(CStudy& study);

private:
    FakeChart& m_chart;
    int32_t m_width;
    int32_t m_height;
    CTimeScale m_timeScale;
    CPriceScaleWnd m_scale;
    platform::ui::RecordingContext m_dc;
};

// The log line of selecting a pen of the colour, width and style (0 solid).
std::string SelectPenLine(platform::ui::COLORREF color, int32_t width = 1, int32_t style = 0);

// The pens a drawing log selects, in order, leaving out the black hairline
// that each drawing selects back when it ends.
std::vector<std::string> PensSelected(const std::vector<std::string>& log);

// The lines of a drawing log that call the operation ("LineTo", ...), in
// order.
std::vector<std::string> CallsOf(const std::vector<std::string>& log, const std::string& operation);

}  // namespace study_kit
