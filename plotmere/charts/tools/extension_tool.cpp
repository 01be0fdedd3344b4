/*
 * Places and edits a tool of three points whose levels project the first leg's price change from
 * the third point. MoveAnchor and SetAnchor both go through Place, which moves the point chosen by
 * m_editState, and then recompute the derived lines. That state is set by BeginDrag when a handle
 * is grabbed and by SetAnchor as placement advances.
 */
#include "plotmere/charts/tools/extension_tool.h"

#include "plotmere/charts/tools/line_tool_ids.h"

namespace {

constexpr int32_t kExtensionShownAndSelected = CToolLine::kVisible | CToolLine::kSelected;

}  // namespace

CExtensionTool::CExtensionTool() : CLevelTool(kToolExtension, 3) {}

std::unique_ptr<CLineTool> CExtensionTool::Clone() const {
    return std::make_unique<CExtensionTool>(*this);
}

bool CExtensionTool::HasThirdPoint() const {
    return (GetLine(1).flags & CToolLine::kVisible) != 0;
}

void CExtensionTool::Place(const CTimeScale& timeScale, const CToolAnchor& point) {
    switch (m_editState) {
        case kEditWholeTool:
            MoveBy(timeScale, point.price, point.bar);
            break;
        case kEditAnchor1:
            GetLine(0).anchor1 = point;
            break;
        case kEditThirdPoint:
            GetLine(1).anchor2 = point;
            break;
        case kEditMiddle:
            GetLine(0).anchor2 = point;
            GetLine(1).anchor1 = point;
            break;
        default:
            break;
    }
}

void CExtensionTool::MoveAnchor(const CTimeScale& timeScale, int32_t time, double price,
                                int32_t bar, uint32_t) {
    Place(timeScale, {time, price, bar});
    RecomputeDerivedLines();
}

int32_t CExtensionTool::SetAnchor(const CTimeScale& timeScale, int32_t time, double price,
                                  int32_t bar, uint32_t) {
    const CToolAnchor point{time, price, bar};
    Place(timeScale, point);
    if (m_editState == kEditMiddle && !HasThirdPoint()) {
        GetLine(1).anchor2 = point;
        m_editState = kEditThirdPoint;
        GetLine(1).flags |= kExtensionShownAndSelected;
        GetLine(2).flags |= kExtensionShownAndSelected;
        for (const auto& line : m_lines) {
            if (line->level && line->level->enabled) line->flags |= kExtensionShownAndSelected;
        }
        RecomputeDerivedLines();
        return 0;
    }
    RecomputeDerivedLines();
    m_editState = kEditAnchor2;
    return 1;
}

bool CExtensionTool::IsValid() const {
    if (m_editState & kEditThirdPoint) return !GetLine(1).anchor1.SamePoint(GetLine(1).anchor2);
    return FirstLineHasExtent();
}

void CExtensionTool::BeginDrag(const CPriceScaleWnd& priceScale, const CTimeScale& timeScale,
                               const CValueScale& scale, int32_t x, int32_t y) {
    // The handles here follow the pen alone, markers or not.
    const int32_t side = GetLine(0).style.m_width + CToolLine::kHandleMargin;
    const auto on = [&](const CToolAnchor& anchor) {
        return OnHandle(anchor, side, priceScale, timeScale, scale, x, y);
    };
    // The first match wins, in the order P1, P2, P3: where P3 lies on P2, the grab takes P2. A
    // press off all three handles moves the whole tool.
    if (on(GetLine(0).anchor1)) {
        m_editState = kEditAnchor1;
    } else if (on(GetLine(0).anchor2)) {
        m_editState = kEditMiddle;
    } else if (on(GetLine(1).anchor2)) {
        m_editState = kEditThirdPoint;
    } else {
        StartMove(priceScale, timeScale, scale, x, y);
    }
}

void CExtensionTool::RecomputeDerivedLines() {
    if (!HasThirdPoint()) return;
    const CToolLine& first = GetLine(0);
    // The price change keeps its sign, so a falling first leg projects downwards. With P1 at 100,
    // P2 at 120 and P3 at 110 the change is 20, which puts the 50 % level at 120 and the 100 %
    // level at 130.
    PlaceLevels(GetLine(1).anchor2, first.anchor2.price - first.anchor1.price, GetLine(2));
}
