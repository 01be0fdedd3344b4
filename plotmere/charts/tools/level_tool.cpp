/*
 * Edits and places the price level lines that follow a tool's anchor lines. An edit copies the
 * levels into a list for the dialog, then throws away the lines from index m_anchorLines on and
 * makes new ones. Those are built from a level and flags alone, so the edit has to end with
 * RecomputeDerivedLines to give them their places.
 */
#include "plotmere/charts/tools/level_tool.h"

#include <algorithm>

#include "plotmere/core_ui/styles/style_dialog_service.h"

CLevelTool::CLevelTool(int32_t kind, int32_t anchorLines)
    : CLineTool(kind, kEditMiddle), m_anchorLines(anchorLines) {}

int32_t CLevelTool::EditProperties() {
    const CSlopeLineStyle& first = GetLine(0).style;
    platform::ui::COLORREF color = first.m_risingColor;
    int32_t width = first.m_width;
    CToolLevelList levels;
    for (const auto& line : m_lines) {
        if (!line->level) continue;
        CToolLevel level = *line->level;
        level.style = line->style;
        levels.Add(level);
    }
    // The dialog works on local copies, so a cancel leaves the tool as it was.
    if (!EditExtensionLines(color, width, levels)) return CStyleDialogService::kIdCancel;

    m_lines.resize(static_cast<size_t>(m_anchorLines));
    for (const auto& line : m_lines) {
        line->style.m_risingColor = color;
        line->style.m_fallingColor = color;
        line->style.m_width = width;
    }
    for (const CToolLevel& level : levels) {
        AddLine(CToolLine::ForLevel(level, level.enabled ? CToolLine::kVisible : 0));
    }
    RecomputeDerivedLines();
    return CStyleDialogService::kIdOk;
}

void CLevelTool::PlaceLevels(const CToolAnchor& base, double leg, CToolLine& span) {
    double highest = base.price;
    double lowest = base.price;
    bool first = true;
    for (size_t i = static_cast<size_t>(m_anchorLines); i < m_lines.size(); ++i) {
        CToolLine& line = *m_lines[i];
        if (!line.level) continue;
        // With base price 50, leg 20 and levels of 50 and 100 percent, the prices are 60 and 70.
        // The first level replaces the base price in both limits, so the span runs from 70 to 60
        // and doesn't reach down to 50.
        const double price = base.price + leg * line.level->percent * 0.01;
        line.anchor1 = {base.time, price, base.bar};
        line.anchor2 = line.anchor1;
        highest = first ? price : std::max(highest, price);
        lowest = first ? price : std::min(lowest, price);
        first = false;
    }
    span.anchor1 = {base.time, highest, base.bar};
    span.anchor2 = {base.time, lowest, base.bar};
}
