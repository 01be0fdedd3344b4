#pragma once

#include <cstdint>
#include <memory>

#include "plotmere/core/series/no_value.h"
#include "plotmere/core_ui/styles/slope_line_style.h"
#include "plotmere/core_ui/styles/tool_level.h"

class CTaggedFile;
class CTimeScale;

// A point of a drawing tool: a bar's time and a price, with the index of that
// bar in the series on screen.
struct CToolAnchor {
    // None: a blank anchor, or a time the shown series has no bar for.
    static constexpr int32_t kNone = -1;

    int32_t time = kNone;
    double price = kNoValue;
    int32_t bar = kNone;

    // Same time and price; the bar follows from the time.
    bool SamePoint(const CToolAnchor& o) const { return time == o.time && price == o.price; }
    bool operator==(const CToolAnchor&) const = default;
};

// One line of a drawing tool, owned by the tool.
class CToolLine {
public:
    // Line kinds.
    static constexpr int32_t kSegment = 0;   // between the anchors
    static constexpr int32_t kRay = 1;       // from anchor 1 through anchor 2
    static constexpr int32_t kExtended = 2;  // through both anchors, edge to edge
    static constexpr int32_t kLevel = 3;     // horizontal from anchor 1 to the right
    // Flags.
    static constexpr int32_t kVisible = 1;    // drawn and hit-testable
    static constexpr int32_t kSelected = 2;   // handles drawn
    static constexpr int32_t kOffSeries = 4;  // an anchor has no bar in the shown series
    // Pixels a selection handle is wider than the hit tolerance.
    static constexpr int32_t kHandleMargin = 6;

    // A blank line: a segment, no flags, both anchors none, the default style.
    CToolLine() = default;
    // A segment or ray of a tool being placed: both anchors at the point.
    CToolLine(int32_t kind, const CToolAnchor& at, const CSlopeLineStyle& style, int32_t flags);
    // A level line: a copy of the level's values, drawn in the level's style.
    static std::unique_ptr<CToolLine> ForLevel(const CToolLevel& level, int32_t flags);

    // Copies the level too.
    CToolLine(const CToolLine& other);
    CToolLine(CToolLine&&) = default;
    CToolLine& operator=(CToolLine&&) = default;

    // The hit tolerance t: the marker size when the pen draws no line (style
    // 5), else the pen width or, with markers on, the larger marker size.
    int32_t HitTolerance() const;
    // The side of the square handles drawn on a selected line's anchors, in
    // which a press drags that anchor: t + 6.
    int32_t HandleSide() const { return HitTolerance() + kHandleMargin; }
    bool IsShown() const { return (flags & kVisible) && !(flags & kOffSeries); }

    // Finds both anchors' bars in the time scale's series; the line is
    // flagged off-series while either has none.
    void BindToSeries(const CTimeScale& timeScale);

    // { {132 kind, 277 flags} style {276 time, 275 price} x 2, for a level
    // line {278, 154, 136} }. The selected and off-series flags are not
    // saved; neither are the bars, which the next BindToSeries finds.
    void Save(CTaggedFile& file) const;
    // False when the line's group is absent. A loaded line has no bars yet
    // and is flagged off-series until bound.
    bool Load(CTaggedFile& file);

    int32_t kind = kSegment;
    CSlopeLineStyle style;
    int32_t flags = 0;
    CToolAnchor anchor1;
    CToolAnchor anchor2;
    // Only for level lines. Its style is not used: the line's own draws it.
    std::unique_ptr<CToolLevel> level;
};
