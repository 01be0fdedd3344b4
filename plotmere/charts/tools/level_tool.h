#pragma once

#include "plotmere/charts/tools/line_tool.h"

// The tools whose lines after the anchor lines are price levels: the
// retracement and the extension. The levels lie at one bar, each a percent
// of the tool's leg away from a base point, with a vertical span line from
// the highest level to the lowest.
class CLevelTool : public CLineTool {
public:
    // The Extension Lines dialog on the anchor lines' colour and width and
    // the levels (each with its line's style). On OK the level lines are
    // replaced by one per level of the dialog, shown when enabled, and the
    // anchor lines take the colour and width.
    int32_t EditProperties() override;

protected:
    // anchorLines: the lines before the first level line.
    CLevelTool(int32_t kind, int32_t anchorLines);
    CLevelTool(const CLevelTool&) = default;

    int32_t AnchorLineCount() const { return m_anchorLines; }
    // Puts every level line at the base's time and bar, at the base price +
    // leg x percent / 100, and the span line from the highest level price
    // to the lowest (both at the base price when there are no levels).
    void PlaceLevels(const CToolAnchor& base, double leg, CToolLine& span);

private:
    int32_t m_anchorLines;
};
