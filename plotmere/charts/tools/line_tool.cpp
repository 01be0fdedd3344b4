#include "plotmere/charts/tools/line_tool.h"

#include <algorithm>
#include <climits>

#include "plotmere/charts/scales/price_scale_wnd.h"
#include "plotmere/charts/scales/time_scale.h"
#include "plotmere/charts/tools/line_tool_ids.h"
#include "plotmere/charts/tools/tool_line_geometry.h"
#include "plotmere/core/series/data_series.h"
#include "plotmere/core/stream/tagged_file.h"

namespace {

constexpr int32_t kTagKind = 132;
constexpr int32_t kTagEditState = 277;
constexpr int32_t kTagCount = 131;

// The lines a tool of the kind reads: its derived lines are found by index.
int32_t MinimumLines(int32_t kind) {
    switch (kind) {
        case kToolRetracement:
            return 2;
        case kToolExtension:
        case kToolSpeedResistance:
            return 3;
        default:
            return 1;
    }
}

// Gives 0 without an active series; MoveBy then finds no room to shift and changes prices only.
int32_t BarCount(const CTimeScale& timeScale) {
    const CDataSeries* series = timeScale.GetActiveSeries();
    return series ? series->GetDateCount() : 0;
}

}  // namespace

CLineTool::CLineTool(int32_t kind, int32_t editState) : m_kind(kind), m_editState(editState) {}

// Each line is copied into a new object, so the copy can be edited or dropped without touching the
// original.
CLineTool::CLineTool(const CLineTool& other)
    : m_kind(other.m_kind),
      m_editState(other.m_editState),
      m_referenceBar(other.m_referenceBar),
      m_referencePrice(other.m_referencePrice) {
    m_lines.reserve(other.m_lines.size());
    for (const auto& line : other.m_lines) m_lines.push_back(std::make_unique<CToolLine>(*line));
}

CLineTool::~CLineTool() = default;

bool CLineTool::HasShape() const {
    // Only too few lines fail this test. Extra ones pass, since the number of level lines varies
    // from tool to tool.
    if (GetLineCount() < MinimumLines(m_kind)) return false;
    return std::all_of(m_lines.begin(), m_lines.end(), [](const auto& line) {
        return line->kind >= CToolLine::kSegment && line->kind <= CToolLine::kLevel;
    });
}

void CLineTool::SetSelected(bool selected) {
    for (const auto& line : m_lines) {
        if (selected) {
            line->flags |= CToolLine::kSelected;
        } else {
            line->flags &= ~CToolLine::kSelected;
        }
    }
}

void CLineTool::MoveBy(const CTimeScale& timeScale, double price, int32_t bar) {
    int32_t lowest = INT_MAX;
    // Stays -1 when no anchor has a bar, which skips the limits below and keeps INT_MAX out of the
    // arithmetic.
    int32_t highest = -1;
    for (const auto& line : m_lines) {
        for (const CToolAnchor* a : {&line->anchor1, &line->anchor2}) {
            // A negative bar marks an anchor with no place in the series. It doesn't count towards
            // the limits, and the second loop doesn't move it.
            if (a->bar < 0) continue;
            lowest = std::min(lowest, a->bar);
            highest = std::max(highest, a->bar);
        }
    }
    // Taken in 64 bits so that the difference of two bars can't overflow.
    int64_t shift = int64_t{bar} - m_referenceBar;
    if (highest >= 0) {
        // One shift serves the whole tool, so its width in bars is kept. With 100 bars and anchors
        // at 10 and 90, the shift may run from -10 to 9, and a request for 15 becomes 9. If the
        // anchors span more bars than the series has, up falls below down; std::clamp must not be
        // called with such limits, so the shift is 0.
        const int64_t down = -int64_t{lowest};
        const int64_t up = int64_t{BarCount(timeScale)} - 1 - highest;
        // Anchors beyond a series that has since shrunk: their bars can't move.
        shift = up < down ? 0 : std::clamp(shift, down, up);
    }
    const double rise = price - m_referencePrice;
    for (const auto& line : m_lines) {
        for (CToolAnchor* a : {&line->anchor1, &line->anchor2}) {
            if (a->bar < 0) continue;
            a->price += rise;
            // The price has already changed at this point; the time is looked up again only when
            // the bar moves.
            if (shift == 0) continue;
            a->bar += static_cast<int32_t>(shift);
            a->time = timeScale.BarTime(a->bar);
        }
    }
    // The next call measures from this point, so each mouse move adds just its own step. The
    // requested bar is stored even when the shift was cut short.
    m_referenceBar = bar;
    m_referencePrice = price;
}

void CLineTool::BindToSeries(const CTimeScale& timeScale) {
    for (const auto& line : m_lines) line->BindToSeries(timeScale);
}

int32_t CLineTool::HitTest(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                           const CValueScale& scale, int32_t x, int32_t y) const {
    const ToolGeometry geometry{priceScale, timeScale, scale};
    for (int32_t i = 0; i < GetLineCount(); ++i) {
        if (HitTestToolLine(GetLine(i), geometry, x, y)) return i;
    }
    return -1;
}

void CLineTool::Draw(platform::ui::DeviceContext& dc, const platform::ui::Rect& rect,
                     const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                     const CValueScale& scale) const {
    const ToolGeometry geometry{priceScale, timeScale, scale};
    for (const auto& line : m_lines) DrawToolLine(*line, dc, rect, geometry);
}

void CLineTool::MoveFirstLineAnchor(const CTimeScale& timeScale, const CToolAnchor& point,
                                    bool horizontal) {
    CToolLine& line = *m_lines.front();
    // The whole-tool bit is tested first, then anchor 1. kEditAnchor2 is 0 and can't be tested as
    // a bit, so it and the remaining states fall to the last branch. A whole-tool move ignores
    // `horizontal`.
    if (m_editState & kEditWholeTool) {
        MoveBy(timeScale, point.price, point.bar);
    } else if (m_editState & kEditAnchor1) {
        line.anchor1 = point;
        if (horizontal) line.anchor1.price = line.anchor2.price;
    } else {
        line.anchor2 = point;
        if (horizontal) line.anchor2.price = line.anchor1.price;
    }
    RecomputeDerivedLines();
}

int32_t CLineTool::SetFirstLineAnchor(const CTimeScale& timeScale, const CToolAnchor& point,
                                      bool horizontal) {
    MoveFirstLineAnchor(timeScale, point, horizontal);
    // The value 0 clears every edit bit, so no whole-tool move or anchor 1 drag carries over into
    // the next edit.
    m_editState = kEditAnchor2;
    return 1;
}

bool CLineTool::FirstLineHasExtent() const {
    const CToolLine& line = *m_lines.front();
    return !line.anchor1.SamePoint(line.anchor2);
}

bool CLineTool::OnHandle(const CToolAnchor& anchor, int32_t side, const CPriceScaleWnd& priceScale,
                         const CTimeScale& timeScale, const CValueScale& scale, int32_t x,
                         int32_t y) {
    // The square includes its left and top edges but not the right and bottom ones. With side 9
    // and the anchor at x 100, left is 96 and the hit columns are 96 to 104, four on either side.
    const int32_t left = timeScale.BarToX(anchor.bar) - side / 2;
    const int32_t top = priceScale.ValueToY(&scale, anchor.price) - side / 2;
    return x >= left && x < left + side && y >= top && y < top + side;
}

void CLineTool::StartMove(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                          const CValueScale& scale, int32_t x, int32_t y) {
    m_editState = kEditWholeTool;
    // Both references must be set before the first MoveBy, or the tool would jump by the distance
    // from an older reference point.
    m_referenceBar = timeScale.XToBar(x);
    m_referencePrice = priceScale.YToValue(&scale, y);
}

void CLineTool::BeginDragOnFirstLine(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                                     const CValueScale& scale, int32_t x, int32_t y) {
    CToolLine& line = *m_lines.front();
    const int32_t side = line.HandleSide();
    // Anchor 1 is tested first, so it wins where the two handles overlap.
    if (OnHandle(line.anchor1, side, priceScale, timeScale, scale, x, y)) {
        m_editState = kEditAnchor1;
    } else if (OnHandle(line.anchor2, side, priceScale, timeScale, scale, x, y)) {
        m_editState = kEditAnchor2;
    } else {
        StartMove(priceScale, timeScale, scale, x, y);
    }
    line.flags |= CToolLine::kSelected;
}

void CLineTool::Save(CTaggedFile& file) const {
    // The kind stands ahead of the groups because a reader has to know which tool to create before
    // it can call Load on it.
    file.WriteInt(kTagKind, m_kind);
    file.BeginGroup();
    file.WriteInt(kTagEditState, m_editState);
    file.WriteInt(kTagCount, GetLineCount());
    file.EndGroup();
    file.BeginGroup();
    for (const auto& line : m_lines) line->Save(file);
    file.EndGroup();
}

bool CLineTool::Load(CTaggedFile& file) {
    m_lines.clear();
    bool present = false;
    int32_t count = 0;
    file.BeginGroup();
    while (const CTaggedItem* item = file.ReadItem()) {
        // Any item at all proves the record exists, even one whose tag or type isn't used here.
        present = true;
        if (item->GetType() != CTaggedItem::kInt) continue;
        if (item->GetTag() == kTagCount) count = item->GetInt();
        if (item->GetTag() == kTagEditState) m_editState = item->GetInt();
    }
    file.EndGroup();
    file.BeginGroup();
    // A missing, zero or negative count reads no lines.
    for (int32_t i = 0; present && i < count; ++i) {
        auto line = std::make_unique<CToolLine>();
        // A line that fails to load ends the reading but keeps those before it. The result is
        // still true, and HasShape is what tells whether enough lines arrived.
        if (!line->Load(file)) break;
        m_lines.push_back(std::move(line));
    }
    file.EndGroup();
    return present;
}
