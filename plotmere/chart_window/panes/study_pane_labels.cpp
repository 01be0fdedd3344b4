/*
 * Draws the study names in the pane's top left corner and finds the one under the mouse. Both
 * sides use the same layout, one row of lineHeight for each index in m_studies and a left margin
 * of spaceWidth, so a change to one must be made in the other. The index from the hit test is what
 * drawing compares with hoveredLabel to pick the highlight colours.
 */
#include <string>

#include "platform/ui/gdi/gui_application.h"
#include "platform/ui/gdi/image_context.h"
#include "platform/ui/gdi/system_colors.h"
#include "plotmere/chart_window/panes/study_pane.h"
#include "plotmere/charts/themes/color_themes.h"
#include "plotmere/core_ui/chart_data/chart_data.h"
#include "plotmere/studies/base/study.h"

using namespace platform::ui;

// Every study keeps a row, titled or not, so a label stays at the same height
// when a study above it hides its title.
int32_t CStudyPane::HitTestNameLabel(int32_t x, int32_t y) const {
    const Rect client = GetClientRect();
    const int32_t line = m_chart->lineHeight;
    if (line <= 0) return -1;
    // With the client top at 0 and a line height of 16, y = 35 gives row 2. A point above the
    // client area counts as row 0, and the subtraction is done in 64 bits so that extreme
    // coordinates can't overflow.
    const int64_t row = y < client.top ? 0 : (static_cast<int64_t>(y) - client.top) / line;
    if (row >= GetStudyCount()) return -1;
    const auto index = static_cast<int32_t>(row);
    const CStudy& study = *m_studies[static_cast<size_t>(index)];
    if (!study.titleShown) return -1;
    return x < client.left + m_chart->spaceWidth + TitleWidth(study) ? index : -1;
}

int32_t CStudyPane::TitleWidth(const CStudy& study) const {
    std::string title;
    study.GetTitle(title);
    if (title.empty()) return 0;
    EnsureGuiApplication();
    // Nothing is drawn here; the one-pixel image only supplies a context in which the chart's font
    // can be measured.
    ImageContext screen(1, 1);
    screen.SelectFont(m_chart->GetFont());
    return screen.GetTextExtent(title).cx;
}

void CStudyPane::DrawNameLabels(DeviceContext& dc) const {
    const Rect client = GetClientRect();
    const int32_t x = client.left + m_chart->spaceWidth;
    int32_t y = client.top;
    dc.SetBkMode(kOpaque);
    dc.SetTextAlign(kTaLeft | kTaTop);
    for (int32_t i = 0; i < GetStudyCount(); ++i, y += m_chart->lineHeight) {
        const CStudy& study = *m_studies[static_cast<size_t>(i)];
        if (!study.titleShown) continue;
        std::string title;
        study.GetTitle(title);
        if (i == hoveredLabel) {
            dc.SetTextColor(GetSysColor(kColorHighlightText));
            dc.SetBkColor(GetSysColor(kColorHighlight));
        } else {
            dc.SetTextColor(study.GetColor());
            dc.SetBkColor(m_chart->colors[kColorBackgroundStart]);
        }
        dc.TextOut(x, y, title);
    }
}
