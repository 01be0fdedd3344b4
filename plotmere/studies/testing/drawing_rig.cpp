#include "plotmere/studies/testing/drawing_rig.h"

#include "plotmere/studies/base/study.h"
#include "plotmere/studies/testing/fake_chart.h"

namespace study_kit {

DrawingRig::DrawingRig(FakeChart& chart, int32_t width, int32_t height)
    : m_chart(chart),
      m_width(width),
      m_height(height),
      m_timeScale(&chart.Data()),
      m_scale(&chart.Data()) {
    m_timeScale.Create(nullptr, {0, 0, width, 28}, 0, 0, "TimeScale");
    m_scale.Create(nullptr, {0, 0, 60, height}, 0, 0, "PriceScale");
    m_chart.Data().timeScale = &m_timeScale;
}

DrawingRig::~DrawingRig() {
    m_chart.Data().timeScale = nullptr;
    m_scale.DestroyWindow();
    m_timeScale.DestroyWindow();
}

void DrawingRig::Fit(CStudy& study) {
    m_timeScale.Layout(0);
    study.ComputeValueRange(m_timeScale.firstVisibleBar, m_timeScale.lastVisibleBar);
    // A study without values keeps an empty range, which no scale can show.
    if (study.rangeMax >= study.rangeMin) study.valueScale.SetRange(study.rangeMax, study.rangeMin);
}

std::vector<std::string> DrawingRig::Draw(CStudy& study) {
    Fit(study);
    m_dc.ClearLog();
    const platform::ui::Rect rect = PaneRect();
    study.DrawBackground(m_dc, rect, m_scale, m_timeScale);
    study.DrawLineTools(m_dc, rect, m_scale, m_timeScale);
    study.Draw(m_dc, rect, m_scale, m_timeScale);
    return m_dc.Log();
}

std::string SelectPenLine(platform::ui::COLORREF color, int32_t width, int32_t style) {
    return "SelectPen(" + std::to_string(style) + "," + std::to_string(width) + "," +
           platform::ui::ColorText(color) + ")";
}

std::vector<std::string> PensSelected(const std::vector<std::string>& log) {
    std::vector<std::string> selected;
    for (const std::string& line : log)
        if (line.starts_with("SelectPen(") && line != SelectPenLine(0)) selected.push_back(line);
    return selected;
}

std::vector<std::string> CallsOf(const std::vector<std::string>& log,
                                 const std::string& operation) {
    std::vector<std::string> calls;
    for (const std::string& line : log)
        if (line.starts_with(operation + "(")) calls.push_back(line);
    return calls;
}

}  // namespace study_kit
