/*
 * Creates a drawing tool and gives it its starting lines, all collapsed onto the point where
 * placement begins. EmptyTool picks the class; CreateLineTool then adds lines in the styles of the
 * current defaults. The order of adding matters, because the tools find their lines by index:
 * anchor lines come first, level lines after them. Flags decide which lines show during placement.
 */
#include "plotmere/charts/tools/create_line_tool.h"

#include <initializer_list>

#include "plotmere/charts/tools/extension_tool.h"
#include "plotmere/charts/tools/line_defaults.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/tools/retracement_tool.h"
#include "plotmere/charts/tools/speed_resistance_tool.h"
#include "plotmere/charts/tools/trend_line_tool.h"

namespace {

constexpr int32_t kShownAndSelected = CToolLine::kVisible | CToolLine::kSelected;

std::unique_ptr<CLineTool> EmptyTool(int32_t kind) {
    switch (kind) {
        case kToolTrendLine:
        case kToolRay:
        case kToolExtendedRay:
            return std::make_unique<CTrendLineTool>(kind);
        case kToolRetracement:
            return std::make_unique<CRetracementTool>();
        case kToolExtension:
            return std::make_unique<CExtensionTool>();
        case kToolSpeedResistance:
            return std::make_unique<CSpeedResistanceTool>();
        default:
            return nullptr;
    }
}

// A level tool has one default colour, so its anchor lines look the same rising and falling.
CSlopeLineStyle AnchorLineStyle(const CLevelToolDefaults& defaults) {
    CSlopeLineStyle style;
    style.m_risingColor = defaults.color;
    style.m_fallingColor = defaults.color;
    style.m_width = defaults.width;
    return style;
}

const CSlopeLineStyle& TrendStyle(const CLineDefaults& d, int32_t kind) {
    if (kind == kToolRay) return d.ray;
    return kind == kToolExtendedRay ? d.extendedRay : d.trendLine;
}

// The anchor lines with their flags, then a level line per default level,
// all at the point.
void AddLevelToolLines(CLineTool& tool, const CToolAnchor& at, const CLevelToolDefaults& defaults,
                       std::initializer_list<int32_t> anchorLineFlags, bool levelsShown) {
    const CSlopeLineStyle style = AnchorLineStyle(defaults);
    for (int32_t flags : anchorLineFlags) {
        tool.AddLine(std::make_unique<CToolLine>(CToolLine::kSegment, at, style, flags));
    }
    // Levels that are disabled or not yet shown still get a line, with flags 0, so they can be
    // turned on later without adding lines.
    for (const CToolLevel& level : defaults.levels) {
        auto line =
            CToolLine::ForLevel(level, levelsShown && level.enabled ? kShownAndSelected : 0);
        line->anchor1 = at;
        line->anchor2 = at;
        tool.AddLine(std::move(line));
    }
}

}  // namespace

std::unique_ptr<CLineTool> CreateLineTool(int32_t kind, int32_t time, double price, int32_t bar) {
    std::unique_ptr<CLineTool> tool = EmptyTool(kind);
    // One return serves both an unknown kind, where the pointer is null, and a tool to be loaded.
    // Below it, the tool exists and the point is real.
    if (!tool || time == CToolAnchor::kNone || IsNoValue(price)) return tool;
    const CToolAnchor at{time, price, bar};
    const CLineDefaults& d = GetLineDefaults();
    switch (kind) {
        case kToolRetracement:
            AddLevelToolLines(*tool, at, d.retracement, {kShownAndSelected, kShownAndSelected},
                              true);
            break;
        case kToolExtension:
            AddLevelToolLines(*tool, at, d.extension, {kShownAndSelected, 0, 0}, false);
            break;
        case kToolSpeedResistance:
            for (int i = 0; i < 3; ++i) {
                tool->AddLine(std::make_unique<CToolLine>(CToolLine::kRay, at, d.speedResistance,
                                                          kShownAndSelected));
            }
            break;
        default:
            // Just the three trend-line kinds get here, since EmptyTool gave null for unknown
            // ones. Their offset from kToolTrendLine is used as the line's own kind, so the tool
            // ids must stay in step with CToolLine's kinds.
            tool->AddLine(std::make_unique<CToolLine>(kind - kToolTrendLine, at,
                                                      TrendStyle(d, kind), kShownAndSelected));
            break;
    }
    return tool;
}
